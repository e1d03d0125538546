/*
 * Draws one application of the library as an icon, a name and a badge for "added", and lets the
 * user drag it out or add it. Double click, keyboard and screen reader all end in add(), while a
 * drag publishes its payload through the shared drag state. Two springs, one for the hover and one
 * for the badge, only ask for repaints; the paint methods read their values. The drag runs its own
 * event loop inside mouseMoveEvent(), so the tile must stay alive until that returns, which
 * retire() takes care of.
 */
#include "editor/LibraryTile.h"

#include "dockview/DragState.h"
#include "editor/AppLibraryFilter.h"
#include "editor/AppLibraryIconLoader.h"
#include "editor/AppLibraryLayout.h"
#include "engine/AppCatalog.h"
#include "look/AppIconView.h"
#include "look/Blur.h"
#include "look/FocusRing.h"
#include "look/Glass.h"
#include "look/Metrics.h"
#include "look/Symbols.h"
#include "look/Theme.h"
#include "look/WindowForm.h"

#include <QAccessibleWidget>
#include <QApplication>
#include <QDrag>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QTextLayout>
#include <cmath>

namespace am = Metrics::appLibrary;

namespace {

// A button to screen readers, whose press adds the application as a double click does.
class TileAccessible : public QAccessibleWidget {
public:
    explicit TileAccessible(LibraryTile* tile) : QAccessibleWidget(tile, QAccessible::Button) {}

    QStringList actionNames() const override {
        return QStringList{pressAction()} << QAccessibleWidget::actionNames();
    }
    void doAction(const QString& name) override {
        // Only the press is handled here; the other actions, such as taking the focus, stay with
        // the base class.
        if (name != pressAction()) return QAccessibleWidget::doAction(name);
        static_cast<LibraryTile*>(widget())->add();
    }
};

// Qt asks the factory about objects of other classes too; null leaves those to other factories.
// This check is also what makes the static cast in doAction() valid.
QAccessibleInterface* accessibleFor(const QString&, QObject* object) {
    if (auto* tile = qobject_cast<LibraryTile*>(object)) return new TileAccessible(tile);
    return nullptr;
}

// The square an icon not decoded yet stands in, drawn as faintly as a spacer's.
constexpr qreal iconPlaceholderOpacity = 0.06;

} // namespace

// The badge's motion starts at its final value, so a tile built for an application already added
// shows the badge without animating it.
LibraryTile::LibraryTile(InstalledApp app, bool added, QList<QColor> tint, platform::Desktop* desktop,
                         DragState& drag, AppLibraryIconLoader& icons, std::function<void()> add,
                         QWidget* parent)
    : QWidget(parent), m_app(std::move(app)), m_added(added), m_tint(std::move(tint)), m_desktop(desktop),
      m_drag(drag), m_icons(icons), m_add(std::move(add)), m_hoverMotion(Theme::quickSpring, this),
      m_addedMotion(Theme::bouncySpring, this, added ? 1 : 0) {
    // A static initialiser runs once per process, so the first tile installs the factory and later
    // ones don't repeat it.
    static const bool accessible = [] {
        QAccessible::installFactory(accessibleFor);
        return true;
    }();
    Q_UNUSED(accessible);
    setAttribute(Qt::WA_TranslucentBackground);
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    setToolTip(AppLibraryFilter::tileHelp(m_app));
    setAccessibleName(m_app.name);
    connect(&m_hoverMotion, &SpringAnimation::valueChanged, this, qOverload<>(&QWidget::update));
    connect(&m_addedMotion, &SpringAnimation::valueChanged, this, qOverload<>(&QWidget::update));
}

void LibraryTile::setAdded(bool added, bool animated) {
    if (m_added == added) return;
    m_added = added;
    m_addedMotion.animateTo(added ? 1 : 0, animated && !motionReduced());
    // paintBadge() reads m_added as well as the motion, so the repaint is not left to the spring
    // alone.
    update();
}

void LibraryTile::setTint(const QList<QColor>& tint) {
    if (m_tint == tint) return;
    m_tint = tint;
    update();
}

QSize LibraryTile::sizeHint() const {
    return QSize(int(am::columnMinimum), int(std::ceil(am::tileOverflowTop + am::tileHeight)));
}

// The widget is taller than the visible tile by a strip at the top. Painting may reach into that
// strip, but hover, presses and double clicks are tested against this rectangle and leave it out.
QRectF LibraryTile::tileRect() const {
    return QRectF(rect()).adjusted(0, am::tileOverflowTop, 0, 0);
}

// The inverse of tileRect(), for placing the widget so that its visible part lands on `tile`. With
// an overflow of 6, a tile at y 100 and 90 high needs a widget at y 94 and 96 high.
QRect LibraryTile::widgetGeometry(const QRectF& tile) {
    const QRectF widget = tile.adjusted(0, -am::tileOverflowTop, 0, 0);
    return {qRound(widget.x()), qRound(widget.y()), qRound(widget.width()), qRound(widget.height())};
}

QRectF LibraryTile::iconRect() const {
    return {width() / 2.0 - am::iconSize / 2, tileRect().top() + am::tileInsetVertical, am::iconSize,
            am::iconSize};
}

// The payload travels twice: whole in the drag state, and as text in the mime data. The caller
// owns the returned object until QDrag::setMimeData() takes it over. The drag state must be
// cleared once the drag ends, which mouseMoveEvent() does.
QMimeData* LibraryTile::beginDrag() {
    const auto payload = DragState::Payload::library(m_app);
    m_drag.setPayload(payload);
    auto* content = new QMimeData;
    content->setText(payload.text());
    return content;
}

QPixmap LibraryTile::dragImage(qreal pixelRatio) const {
    // The pixmap is sized in device pixels but painted in logical ones: a 64 point image at ratio
    // 2 has 128 pixels a side, and the painter still works in 0 to 64.
    const QSize pixels = (QSizeF(am::dragImageSize, am::dragImageSize) * pixelRatio).toSize();
    QPixmap image(pixels);
    image.setDevicePixelRatio(pixelRatio);
    // A new pixmap's contents are undefined, so it is cleared before the icon is painted over it.
    image.fill(Qt::transparent);
    QPainter p(&image);
    AppIconView::paintIcon(p, QRectF(0, 0, am::dragImageSize, am::dragImageSize), m_icons.workspace(),
                           m_app.path, m_app.id, Theme::primary(palette()));
    return image;
}

// The tile disappears at once, but the object lives until the event loop deletes it or, during a
// drag, until mouseMoveEvent() has finished with it.
void LibraryTile::retire() {
    // Hiding the focused tile would pass the focus to the next one, and the scroll area would then scroll
    // back to bring that one into view: a wheel would keep being pulled back to where the user clicked.
    if (hasFocus() && parentWidget()) parentWidget()->setFocus(Qt::OtherFocusReason);
    hide();
    // A deletion asked for inside the drag's own event loop would run there, under this tile's event
    // handler; it waits for the drag to return instead.
    if (m_dragging)
        m_retired = true;
    else
        deleteLater();
}

void LibraryTile::setHover(bool hover) {
    if (m_hover == hover) return;
    m_hover = hover;
    m_hoverMotion.animateTo(hover ? 1 : 0, !motionReduced());
}

// Entering the widget is not yet entering the tile, because of the strip above it, so the hover
// follows the position. The early return means the leftover payload is looked for only when the
// pointer crosses into the tile.
void LibraryTile::pointerAt(QPointF position) {
    const bool inside = tileRect().contains(position);
    if (inside == m_hover) return;
    setHover(inside);
    // A payload while no button is held is what a drag that ended outside every drop target leaves.
    if (inside && m_drag.payload() && QGuiApplication::mouseButtons() == Qt::NoButton) m_drag.clear();
}

void LibraryTile::enterEvent(QEnterEvent* event) {
    pointerAt(event->position());
    QWidget::enterEvent(event);
}

void LibraryTile::leaveEvent(QEvent* event) {
    setHover(false);
    QWidget::leaveEvent(event);
}

void LibraryTile::mousePressEvent(QMouseEvent* event) {
    if (!tileRect().contains(event->position())) {
        // Ignoring the event hands a press in the strip above the tile to the parent.
        event->ignore();
        return;
    }
    // The recorded point arms a drag; other buttons leave it unset, so they never start one.
    if (event->button() == Qt::LeftButton) m_pressAt = event->position().toPoint();
}

void LibraryTile::mouseMoveEvent(QMouseEvent* event) {
    if (event->buttons() == Qt::NoButton) pointerAt(event->position());
    if (!m_pressAt || !(event->buttons() & Qt::LeftButton)) return;
    // Small movements still count as a click. With a drag distance of 10, moving 5 across and 4
    // down makes 9 and waits; one more pixel starts the drag.
    if ((event->position().toPoint() - *m_pressAt).manhattanLength() < QApplication::startDragDistance())
        return;
    // The press is used up before the drag runs, so a later move cannot start a second drag from
    // it.
    m_pressAt.reset();
    auto* drag = new QDrag(this);
    drag->setMimeData(beginDrag());
    const QPixmap image = dragImage(devicePixelRatioF());
    setDragImage(m_desktop, *drag, image);
    drag->setHotSpot(QPoint(int(am::dragImageSize / 2), int(am::dragImageSize / 2)));
    // Set only around exec(), which blocks here while other events are handled; retire() reads it
    // to know that this function is still on the stack.
    m_dragging = true;
    // The drag state may go with its screen while the drag runs.
    QPointer<DragState> state(&m_drag);
    drag->exec(Qt::CopyAction | Qt::MoveAction, Qt::CopyAction);
    m_dragging = false;
    // However the drag ended, it is over: a later drag must not be read as this one.
    if (state) state->clear();
    // retire() was called during the drag and left the deletion to this point, after the last use
    // of the members.
    if (m_retired) deleteLater();
}

void LibraryTile::mouseReleaseEvent(QMouseEvent* event) {
    m_pressAt.reset();
    QWidget::mouseReleaseEvent(event);
}

void LibraryTile::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !tileRect().contains(event->position())) {
        event->ignore();
        return;
    }
    // Without a press point, moving on with the button still held after the double click starts no
    // drag.
    m_pressAt.reset();
    add();
}

void LibraryTile::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    const bool press = key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space;
    // The keypad's Enter carries the keypad modifier, so that one is let through; with Shift,
    // Control or another modifier the key goes to the base class.
    if (!press || (event->modifiers() & ~Qt::KeypadModifier)) {
        QWidget::keyPressEvent(event);
        return;
    }
    // The keyboard's double click: the tile has no single-click action to stand for.
    event->accept();
    // Repeats are accepted but do nothing, so holding the key down adds the application once.
    if (!event->isAutoRepeat()) add();
}

void LibraryTile::add() {
    if (m_add) m_add();
}

void LibraryTile::focusInEvent(QFocusEvent* event) {
    FocusRing::focusedBy(*this, event->reason());
    QWidget::focusInEvent(event);
}

void LibraryTile::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal hover = m_hoverMotion.value();
    if (hover > 0) {
        p.fillPath(roundedRect(tileRect(), am::tileRadius),
                   Theme::withOpacity(Theme::primary(palette()), am::tileHoverFillOpacity * hover));
    }
    paintIcon(p, hover);
    paintName(p, hover);
    FocusRing::paintIfShown(p, *this, tileRect(), am::tileRadius);
}

// The icon grows about its centre while the centre rises. With a hover scale of 1.1 and the hover
// at 0.5, it is drawn at 1.05 times its size and lifted by half of the full lift.
void LibraryTile::paintIcon(QPainter& p, qreal hover) {
    const QRectF base = iconRect();
    const qreal scale = 1 + (am::iconHoverScale - 1) * hover;
    const QPointF centre = base.center() - QPointF(0, am::iconHoverLift * hover);
    const QRectF icon(centre.x() - base.width() * scale / 2, centre.y() - base.height() * scale / 2,
                      base.width() * scale, base.height() * scale);
    // An empty result means the icon is not decoded yet and gets the faint square. That differs
    // from a decoded icon without an image, which AppIconView paints itself.
    const std::optional<AppIcon> ready = m_icons.icon(m_app, AppIconView::devicePixels(p, icon), this);
    const AppIcon appIcon = ready.value_or(AppIcon{});
    if (hover > 0) {
        // The shadow follows the icon's own outline, or the rounded square of an icon without an image.
        QPainterPath shape;
        if (appIcon.image.isNull())
            shape = roundedRect(icon, icon.width() * Metrics::appIcon::placeholderRadius);
        else
            shape = roundedRect(AppIconView::fitted(QSizeF(appIcon.image.size()), icon),
                                icon.width() * Metrics::appIcon::placeholderRadius);
        // Painted before the icon, which then covers the shadow's inner part.
        paintShadow(p, shape, Theme::withOpacity(Qt::black, am::iconShadowOpacity * hover),
                    am::iconShadowRadius, QPointF(0, am::iconShadowOffsetY));
    }
    if (ready)
        AppIconView::paintIcon(p, icon, appIcon, Theme::primary(palette()));
    else
        p.fillPath(roundedRect(icon, icon.width() * Metrics::appIcon::placeholderRadius),
                   Theme::withOpacity(Theme::primary(palette()), iconPlaceholderOpacity));
    // Placed on the scaled icon rather than the resting one, so the badge moves with the hover.
    paintBadge(p, icon);
}

// The badge fades and grows with one spring. With a hidden scale of 0.5, a value of 0.2 draws it
// at half size and opacity 0.2. An overshoot to 1.1 enlarges it, while the opacity is held at 1.
// For placement, a size of 18 and an offset of 4 put the centre 5 left of and 5 below the icon's
// corner, so the badge sticks out by 4 on both sides.
void LibraryTile::paintBadge(QPainter& p, const QRectF& icon) {
    const qreal shown = m_addedMotion.value();
    if (shown <= 0 && !m_added) return;
    const qreal scale = std::max(am::badgeHiddenScale, shown);
    const qreal opacity = std::clamp(shown, 0.0, 1.0);
    // Its top trailing corner on the icon's, then moved out by the offset.
    const QPointF centre =
        icon.topRight() + QPointF(am::badgeOffset - am::badgeSize / 2, am::badgeSize / 2 - am::badgeOffset);
    p.save();
    p.setOpacity(opacity);
    // Moved first and scaled second, so the badge grows about its own centre and not about the
    // widget's corner.
    p.translate(centre);
    p.scale(scale, scale);
    // The glyph is a disc with its check cut out: white behind it shows as the check.
    const qreal side = am::badgeSize;
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    // A radius of 0.3 makes the white disc 12 across for a badge of 20: enough to lie behind the
    // check while staying inside the glyph's rim.
    p.drawEllipse(QPointF(0, 0), side * 0.3, side * 0.3);
    // An empty tint falls back to the brand colours, so the gradient has colours to run through.
    const QList<QColor> tint = m_tint.isEmpty() ? Theme::brandPair : m_tint;
    QLinearGradient fill = Theme::topToBottom(tint);
    Symbols::paint(p, QPointF(0, 0), u"checkmark.circle.fill", side, QFont::Bold, QBrush(fill));
    p.restore();
}

void LibraryTile::paintName(QPainter& p, qreal hover) {
    const QRectF frame(am::tileInsetHorizontal, iconRect().bottom() + am::tileSpacing,
                       width() - 2 * am::tileInsetHorizontal, am::nameHeight);
    const QFont font = Theme::systemFont(am::nameSize);
    p.setFont(font);
    // The name goes from its resting opacity to full as the hover rises: from 0.8 at rest, half a
    // hover gives 0.9.
    p.setPen(Theme::withOpacity(Theme::primary(palette()),
                                am::nameRestOpacity + (1 - am::nameRestOpacity) * hover));

    // Two lines at most, the second cut with an ellipsis; each line centred.
    QTextLayout layout(m_app.name, font);
    QTextOption option(Qt::AlignHCenter);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    const QFontMetricsF metrics(font);
    QStringList lines;
    layout.beginLayout();
    for (int n = 0; n < am::nameMaxLines; ++n) {
        QTextLine line = layout.createLine();
        // A short name runs out of text before the line limit; the loop then ends with fewer
        // lines.
        if (!line.isValid()) break;
        line.setLineWidth(frame.width());
        // The last permitted line takes the whole rest of the name, not just what fits, so that
        // elidedText() has something to cut. "Photo Library Manager", broken after "Photo", passes
        // "Library Manager" on, and it gets an ellipsis only if it is too wide. Earlier lines are
        // trimmed because the space at the break would push the centred text aside.
        if (n == am::nameMaxLines - 1)
            lines.append(metrics.elidedText(m_app.name.mid(line.textStart()), Qt::ElideRight, frame.width()));
        else
            lines.append(m_app.name.mid(line.textStart(), line.textLength()).trimmed());
    }
    layout.endLayout();
    // Lines are stacked from the top of the frame, so a name of one line stays level with the
    // first line of its neighbours.
    qreal y = frame.top();
    for (const QString& line : lines) {
        p.drawText(QRectF(frame.left(), y, frame.width(), metrics.height()), Qt::AlignHCenter | Qt::AlignTop,
                   line);
        y += metrics.height();
    }
}
