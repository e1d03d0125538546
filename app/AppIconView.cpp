/*
 * Draws one Dock item: an application's icon, or the dashed box of a spacer. workspaceIcon looks
 * the image up when the view is made and again when setItem brings a different item, so painting
 * never queries the workspace. The size is fixed for the view's life, and frameSize is the one
 * source of its width for both the size hint and the placeholder. setIcon can replace the image,
 * which then stays until a different item arrives.
 */
#include "app/AppIconView.h"

#include "app/Glass.h"
#include "app/Metrics.h"
#include "app/Symbols.h"
#include "app/Theme.h"
#include "platform/Platform.h"

#include <QPainter>
#include <cmath>

namespace m = Metrics::appIcon;

QImage workspaceIcon(const DockItem& item) {
    if (item.kind != DockItem::Kind::app || !platform::installed()) return {};
    const platform::Workspace& workspace = *platform::current().workspace;
    // A path that yields no image is not final: the lookup goes on to the bundle identifier, which
    // covers an application that has moved from its recorded path.
    if (item.path && !item.path->isEmpty())
        if (QImage icon = workspace.icon(*item.path); !icon.isNull()) return icon;
    if (item.bundleID)
        if (const std::optional<QString> path = workspace.applicationPath(*item.bundleID))
            return workspace.icon(*path);
    return {};
}

// m_icon is looked up from m_item, not from the moved-from parameter, which relies on m_item being
// declared before m_icon.
AppIconView::AppIconView(DockItem item, qreal size, QWidget* parent)
    : QWidget(parent), m_item(std::move(item)), m_size(size), m_icon(workspaceIcon(m_item)) {
    setAttribute(Qt::WA_TranslucentBackground);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void AppIconView::setItem(const DockItem& item) {
    // Equal items return early, which also keeps an image given through setIcon from being
    // overwritten.
    if (m_item == item) return;
    const bool sameKind = m_item.kind == item.kind;
    m_item = item;
    m_icon = workspaceIcon(m_item);
    // Only the kind affects the size hint, so a new item of the same kind needs a repaint but no
    // new layout.
    if (!sameKind) updateGeometry();
    update();
}

void AppIconView::setIcon(const QImage& icon) {
    m_icon = icon;
    update();
}

QSizeF AppIconView::frameSize(DockItem::Kind kind, qreal size) {
    return {kind == DockItem::Kind::smallSpacer ? size * m::smallSpacerWidth : size, size};
}

QRectF AppIconView::placeholderRect(DockItem::Kind kind, qreal size, const QRectF& frame) {
    const QSizeF box(frameSize(kind, size).width(), size * m::placeholderHeight);
    return {frame.center().x() - box.width() / 2, frame.center().y() - box.height() / 2, box.width(),
            box.height()};
}

// Rounded up so that a fractional width is not cut: a small spacer at size 45 is 22.5 wide and
// asks for 23.
QSize AppIconView::sizeHint() const {
    const QSizeF s = frameSize(m_item.kind, m_size);
    return {int(std::ceil(s.width())), int(std::ceil(s.height()))};
}

void AppIconView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF frame = rect();

    if (m_item.kind == DockItem::Kind::app) {
        const QRectF square(frame.center().x() - m_size / 2, frame.center().y() - m_size / 2, m_size, m_size);
        if (m_icon.isNull()) {
            Symbols::paint(p, square.center(), u"app.dashed", m_size * m::fallbackSymbolFactor, QFont::Normal,
                           Theme::secondary(palette()));
            return;
        }
        // Keeps the proportions: a 128 by 64 image in a 64 square becomes 64 by 32, with 16 free
        // above and below.
        const QSizeF fitted = QSizeF(m_icon.size()).scaled(square.size(), Qt::KeepAspectRatio);
        const QRectF target(square.center().x() - fitted.width() / 2,
                            square.center().y() - fitted.height() / 2, fitted.width(), fitted.height());
        p.drawImage(target, m_icon);
        return;
    }

    const QRectF box = placeholderRect(m_item.kind, m_size, frame);
    const qreal radius = m_size * m::placeholderRadius;
    p.fillPath(roundedRect(box, radius),
               Theme::withOpacity(Theme::primary(palette()), m::placeholderFillOpacity));
    // The dashes lie inside the edge, so they are drawn on a rectangle inset by half the line.
    QPen dash(Theme::withOpacity(Theme::secondary(palette()), m::dashOpacity), m::dashWidth,
              Qt::CustomDashLine, Qt::FlatCap, Qt::MiterJoin);
    dash.setDashPattern({m::dashOn / m::dashWidth, m::dashOff / m::dashWidth});
    dash.setDashOffset(0);
    dash.setMiterLimit(m::dashMiterLimit);
    p.setPen(dash);
    p.setBrush(Qt::NoBrush);
    const qreal inset = m::dashWidth / 2;
    p.drawPath(roundedRect(box.adjusted(inset, inset, -inset, -inset), radius - inset));
}
