/*
 * Draws a Dock item as an icon or a dashed placeholder, through static functions that get
 * everything they need as arguments and so work without a view. paintEvent passes the view's state
 * to paintItem, which branches on the item's kind. An app goes to the paintIcon that looks the
 * icon up at its device size, then to the one that draws it; other kinds get a filled and outlined
 * placeholder.
 */
#include "look/AppIconView.h"

#include "look/Glass.h"
#include "look/Metrics.h"
#include "look/Symbols.h"
#include "look/Theme.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

namespace m = Metrics::appIcon;

AppIconView::AppIconView(const platform::Workspace& workspace, DockItem item, qreal size, QWidget* parent)
    : QWidget(parent), m_workspace(workspace), m_item(std::move(item)), m_size(size) {
    setAttribute(Qt::WA_TranslucentBackground);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void AppIconView::setItem(const DockItem& item) {
    if (m_item == item) return;
    const bool sameKind = m_item.kind == item.kind;
    m_item = item;
    // The size hint depends on the kind and the fixed size alone, so another app in the same place
    // needs a repaint but no new layout.
    if (!sameKind) updateGeometry();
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

QRectF AppIconView::fitted(const QSizeF& content, const QRectF& frame) {
    // Content without width or height has no ratio to scale by. The empty result also lets
    // paintIcon skip its division by the outline's size.
    if (content.isEmpty()) return {frame.center(), QSizeF(0, 0)};
    // Small content is enlarged too: 200 by 100 in a 64 square becomes 64 by 32, starting 16 below
    // the top.
    const QSizeF size = content.scaled(frame.size(), Qt::KeepAspectRatio);
    return {frame.center().x() - size.width() / 2, frame.center().y() - size.height() / 2, size.width(),
            size.height()};
}

void AppIconView::paintIcon(QPainter& painter, const QRectF& square, const AppIcon& icon,
                            const QColor& symbolColor) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    if (!icon.image.isNull()) {
        painter.drawImage(fitted(QSizeF(icon.image.size()), square), icon.image);
    } else if (!icon.symbol.isEmpty()) {
        // The symbol stands in for the image, so its drawing fills the square as an image would.
        const QPainterPath outline = Symbols::path(icon.symbol, square.height());
        const QRectF ink = outline.boundingRect();
        const QRectF target = fitted(ink.size(), square);
        if (!target.isEmpty()) {
            QTransform place;
            // Read upwards: the outline's corner moves to the origin, is scaled, then moves to the
            // target. An outline of 20 by 10 at (2, 3), fitted into a 40 square at the origin,
            // doubles in size and its corner lands on (0, 10).
            place.translate(target.left(), target.top());
            place.scale(target.width() / ink.width(), target.height() / ink.height());
            place.translate(-ink.left(), -ink.top());
            painter.fillPath(place.map(outline), symbolColor);
        }
    }
    painter.restore();
}

void AppIconView::paintIcon(QPainter& painter, const QRectF& square, const platform::Workspace& workspace,
                            const std::optional<QString>& path, const std::optional<QString>& bundleID,
                            const QColor& symbolColor) {
    paintIcon(painter, square, AppCatalog::icon(workspace, path, bundleID, devicePixels(painter, square)),
              symbolColor);
}

int AppIconView::devicePixels(const QPainter& painter, const QRectF& square) {
    // The painter's combined transform already holds the device's pixel ratio.
    const QRectF drawn = painter.combinedTransform().mapRect(square);
    // Rounded up so that the request never falls short of the drawn size: 33 units at a scale of
    // 1.25 cover 41.25 pixels and give 42.
    return int(std::ceil(std::max(drawn.width(), drawn.height())));
}

QSize AppIconView::sizeHint() const {
    const QSizeF s = frameSize(m_item.kind, m_size);
    return {int(std::ceil(s.width())), int(std::ceil(s.height()))};
}

void AppIconView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    paintItem(p, rect(), m_workspace, m_item, m_size, palette());
}

void AppIconView::paintItem(QPainter& p, const QRectF& frame, const platform::Workspace& workspace,
                            const DockItem& item, qreal size, const QPalette& palette) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    if (item.kind == DockItem::Kind::app) {
        // The square comes from `size`, not from the frame, so a wider frame only adds room around
        // the icon.
        const QRectF square(frame.center().x() - size / 2, frame.center().y() - size / 2, size, size);
        paintIcon(p, square, workspace, item.path, item.bundleID, Theme::primary(palette));
        p.restore();
        return;
    }

    const QRectF box = placeholderRect(item.kind, size, frame);
    const qreal radius = size * m::placeholderRadius;
    p.fillPath(roundedRect(box, radius),
               Theme::withOpacity(Theme::primary(palette), m::placeholderFillOpacity));
    // The dashes lie inside the edge, so they are drawn on a rectangle inset by half the line.
    QPen dash(Theme::withOpacity(Theme::secondary(palette), m::dashOpacity), m::dashWidth, Qt::CustomDashLine,
              Qt::FlatCap, Qt::MiterJoin);
    // Qt counts dash lengths in pen widths, hence the divisions: a dash 6 long with a pen 2 wide
    // is given as 3.
    dash.setDashPattern({m::dashOn / m::dashWidth, m::dashOff / m::dashWidth});
    dash.setDashOffset(0);
    dash.setMiterLimit(m::dashMiterLimit);
    p.setPen(dash);
    p.setBrush(Qt::NoBrush);
    const qreal inset = m::dashWidth / 2;
    // The radius shrinks by the same inset, which keeps the corners of the line concentric with
    // those of the fill.
    p.drawPath(roundedRect(box.adjusted(inset, inset, -inset, -inset), radius - inset));
    p.restore();
}
