/*
 * Paints and runs a window's own close, minimise and zoom buttons, and turns presses on the band
 * around them into window moves. The band filters its buttons' enter and leave events to switch
 * their glyphs together, and connects their clicks to the top-level window. A left press is only
 * recorded; the move that passes the drag distance offers it to the window system, and if that
 * refuses, later moves shift the window until release. A double click toggles between maximised
 * and normal.
 */
#include "app/TitleBand.h"

#include "look/FocusRing.h"
#include "look/KeyboardNavigation.h"
#include "look/Metrics.h"
#include "look/Theme.h"

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWindow>
#include <QtMath>

namespace m = Metrics::titleBand;

namespace {

QString buttonName(WindowButton::Kind kind) {
    switch (kind) {
    case WindowButton::Kind::close:
        return QStringLiteral("Cerrar");
    case WindowButton::Kind::minimize:
        return QStringLiteral("Minimizar");
    case WindowButton::Kind::zoom:
        return QStringLiteral("Zoom");
    }
    return {};
}

} // namespace

WindowButton::WindowButton(Kind kind, QWidget* parent) : QAbstractButton(parent), m_kind(kind) {
    // Reached by Tab, not by a click: minimising or closing with the pointer leaves the keyboard where
    // the user was typing.
    setFocusPolicy(Qt::TabFocus);
    setAttribute(Qt::WA_TranslucentBackground);
    setAccessibleName(buttonName(kind));
    // The size is fixed because no layout manages the buttons: placeButtons centres each one by
    // the size it has here.
    setFixedSize(sizeHint());
}

QSize WindowButton::sizeHint() const {
    // Room for the focus ring around the disc; the buttons' pitch leaves it.
    const int side = qCeil(m::buttonDiameter + 2 * (m::focusRingGap + Metrics::focusRing::width));
    return {side, side};
}

bool WindowButton::hitButton(const QPoint& at) const {
    // The disc, and its antialiased edge: the ring's room around it is no part of the button.
    const QPointF d = QPointF(at) + QPointF(0.5, 0.5) - QRectF(rect()).center();
    // With a diameter of 12 the radius is 7: the disc's 6 and one pixel for its soft edge. The
    // half pixel added above measures from the middle of the clicked pixel.
    const qreal r = m::buttonDiameter / 2 + 1;
    return d.x() * d.x() + d.y() * d.y() <= r * r;
}

void WindowButton::keyPressEvent(QKeyEvent* event) {
    // The band moves among its buttons by the arrows.
    if (!KeyboardNavigation::buttonKey(*this, *event)) QAbstractButton::keyPressEvent(event);
}

void WindowButton::focusInEvent(QFocusEvent* event) {
    FocusRing::focusedBy(*this, event->reason());
    QAbstractButton::focusInEvent(event);
}

void WindowButton::setGlyphShown(bool shown) {
    if (m_glyphShown == shown) return;
    m_glyphShown = shown;
    update();
}

void WindowButton::changeEvent(QEvent* event) {
    // The fill depends on whether the window is active, so a change of activation needs a repaint.
    if (event->type() == QEvent::ActivationChange) update();
    QAbstractButton::changeEvent(event);
}

QColor WindowButton::fill() const {
    // Hovering the group brings the colours back even in an inactive window, since the glyphs are
    // shown then.
    if (!isActiveWindow() && !m_glyphShown) return Theme::withOpacity(Qt::white, m::inactiveOpacity);
    switch (m_kind) {
    case Kind::close:
        return m::closeColor;
    case Kind::minimize:
        return m::minimizeColor;
    case Kind::zoom:
        return m::zoomColor;
    }
    return m::closeColor;
}

void WindowButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QPointF c = QRectF(rect()).center();
    const qreal r = m::buttonDiameter / 2;
    QColor disc = fill();
    if (isDown()) disc = disc.darker(115);
    // QColor::darker takes a percentage and divides the brightness by it: a rimDarkening of 0.12
    // gives int(100 / 0.88) = 113, so the rim has about 88% of the disc's brightness.
    p.setPen(QPen(disc.darker(int(100 / (1 - m::rimDarkening))), m::rimWidth));
    p.setBrush(disc);
    // The pen straddles the outline, so half its width comes off the radius: 6 - 0.25 = 5.75, and
    // the rim's outer edge lands on 6.
    p.drawEllipse(c, r - m::rimWidth / 2, r - m::rimWidth / 2);
    const qreal ring = r + m::focusRingGap + Metrics::focusRing::width;
    FocusRing::paintIfShown(p, *this, QRectF(c - QPointF(ring, ring), QSizeF(2 * ring, 2 * ring)), ring);
    if (!m_glyphShown) return;

    const qreal h = m::glyphSize / 2;
    p.setPen(QPen(m::glyphColor, m::glyphWidth, Qt::SolidLine, Qt::RoundCap));
    switch (m_kind) {
    case Kind::close:
        // The diagonals are shortened so the cross doesn't look larger than the other glyphs: with
        // h = 3 each arm reaches 2.25 along both axes, about 3.2 from the centre.
        p.drawLine(c + QPointF(-h, -h) * 0.75, c + QPointF(h, h) * 0.75);
        p.drawLine(c + QPointF(-h, h) * 0.75, c + QPointF(h, -h) * 0.75);
        break;
    case Kind::minimize:
        p.drawLine(c + QPointF(-h, 0), c + QPointF(h, 0));
        break;
    case Kind::zoom:
        p.drawLine(c + QPointF(-h, 0), c + QPointF(h, 0));
        p.drawLine(c + QPointF(0, -h), c + QPointF(0, h));
        break;
    }
}

TitleBand::TitleBand(QWidget* parent)
    : QWidget(parent), m_close(new WindowButton(WindowButton::Kind::close, this)),
      m_minimize(new WindowButton(WindowButton::Kind::minimize, this)),
      m_zoom(new WindowButton(WindowButton::Kind::zoom, this)) {
    setAttribute(Qt::WA_TranslucentBackground);
    for (WindowButton* button : {m_close, m_minimize, m_zoom})
        button->installEventFilter(this);
    connect(m_close, &QAbstractButton::clicked, this, [this] { window()->close(); });
    connect(m_minimize, &QAbstractButton::clicked, this, [this] { window()->showMinimized(); });
    connect(m_zoom, &QAbstractButton::clicked, this, &TitleBand::toggleZoom);
    placeButtons();
}

void TitleBand::toggleZoom() {
    QWidget* w = window();
    if (w->isMaximized())
        w->showNormal();
    else
        w->showMaximized();
}

void TitleBand::placeButtons() {
    const qreal y = height() / 2.0;
    // x is the centre of a disc, not the widget's left edge: 12 + 6 = 18 for the first, then 38
    // and 58. The room for the focus ring therefore doesn't shift the discs.
    qreal x = m::buttonsLeading + m::buttonDiameter / 2;
    for (WindowButton* button : {m_close, m_minimize, m_zoom}) {
        const QSize size = button->size();
        button->move(qRound(x - size.width() / 2.0), qRound(y - size.height() / 2.0));
        x += m::buttonPitch;
    }
}

void TitleBand::showGlyphs(bool shown) {
    for (WindowButton* button : {m_close, m_minimize, m_zoom})
        button->setGlyphShown(shown);
}

bool TitleBand::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Enter) showGlyphs(true);
    // Leaving one button for the next enters that one after: the glyphs stay while any is hovered.
    if (event->type() == QEvent::Leave)
        showGlyphs(m_close->underMouse() || m_minimize->underMouse() || m_zoom->underMouse());
    // The events are only observed; the base filter lets them through, so the buttons still get
    // their own hover handling.
    return QWidget::eventFilter(watched, event);
}

void TitleBand::resizeEvent(QResizeEvent*) {
    placeButtons();
}

void TitleBand::keyPressEvent(QKeyEvent* event) {
    if (!KeyboardNavigation::moveFocus({m_close, m_minimize, m_zoom}, *event)) QWidget::keyPressEvent(event);
}

bool TitleBand::startSystemMove() {
    // The handle is null until the window has a native counterpart; that counts as a refusal, and
    // the caller moves the window by hand.
    QWindow* handle = window()->windowHandle();
    return handle && handle->startSystemMove();
}

void TitleBand::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
    event->accept();
    // Not handed to the window system yet: it would take the pointer, and the second click of a double
    // click would never come here.
    m_press = Press{event->globalPosition().toPoint(), window()->pos()};
}

void TitleBand::mouseMoveEvent(QMouseEvent* event) {
    if (!m_press || !(event->buttons() & Qt::LeftButton)) return QWidget::mouseMoveEvent(event);
    const QPoint moved = event->globalPosition().toPoint() - m_press->pointer;
    if (!m_press->byHand) {
        // Below the drag distance the press stays pending, so a slightly shaky click doesn't move
        // the window.
        if (moved.manhattanLength() < QApplication::startDragDistance()) return;
        if (startSystemMove()) {
            // The window system has the pointer now; forgetting the press keeps later move events
            // from moving the window a second time.
            m_press.reset();
            return;
        }
        // No window manager to move it: the band moves the window itself, following the pointer.
        m_press->byHand = true;
    }
    // Both positions date from the press, so rounding can't build up: a window at (100, 50) whose
    // pointer went from (300, 60) to (320, 65) goes to (120, 55).
    window()->move(m_press->window + moved);
}

void TitleBand::mouseReleaseEvent(QMouseEvent* event) {
    m_press.reset();
    QWidget::mouseReleaseEvent(event);
}

void TitleBand::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return QWidget::mouseDoubleClickEvent(event);
    // No press remains after a double click, so moving with the button still held doesn't drag the
    // window just zoomed.
    m_press.reset();
    toggleZoom();
}
