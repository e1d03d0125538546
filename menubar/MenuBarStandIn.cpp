/*
 * Draws a small button that mirrors a label's text and switching state and pins it to the
 * top-right corner of the primary screen. A change in the label leads to a new size, a new
 * position and a repaint, while a change of primary screen or of its available area only moves the
 * strip. Painting reads the label directly, and a click reports the last placed frame as the
 * anchor.
 */
#include "menubar/MenuBarStandIn.h"

#include "look/Glass.h"
#include "look/Theme.h"
#include "look/WindowForm.h"
#include "menubar/MenuBarLabel.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QScreen>
#include <QtMath>

namespace m = Metrics::menuBarStandIn;

QRect menuBarStandInGeometry(const QRect& area, const QSize& size) {
    // Adds x and width because QRect::right() is one less than that sum: for an area from x 0,
    // 1920 wide, and a strip 120 wide, x is 1800 and the last column 1919.
    return QRect(QPoint(area.x() + area.width() - size.width(), area.y()), size);
}

namespace {
QFont textFont() {
    return Theme::systemFont(m::textSize, QFont::Medium);
}
} // namespace

MenuBarStandIn::MenuBarStandIn(MenuBarLabel& label, platform::Desktop* desktop, QWidget* parent)
    : QAbstractButton(parent), m_label(label) {
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                   Qt::WindowDoesNotAcceptFocus);
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setWindowTitle(QStringLiteral("Quorvane"));
    setPalette(Theme::darkPalette());
    // Its rounded corner would show black where nothing blends.
    new WindowForm(*this, Theme::backdropBase, desktop);
    keepOutOfTaskList(desktop, *this);
    connect(this, &QAbstractButton::clicked, this, [this] {
        // m_placed stays invalid until place() has found a screen; until then the anchor is worked
        // out from the widget itself.
        emit activated(m_placed.isValid() ? m_placed : QRect(mapToGlobal(QPoint(0, 0)), size()));
    });
    connect(&label, &MenuBarLabel::changed, this, &MenuBarStandIn::follow);
    connect(qApp, &QGuiApplication::primaryScreenChanged, this, &MenuBarStandIn::followScreen);
    // The signal only tells of later changes, so the current screen is hooked up by hand.
    followScreen(QGuiApplication::primaryScreen());
    follow();
}

void MenuBarStandIn::follow() {
    setText(m_label.text());
    setAccessibleName(m_label.text());
    setToolTip(m_label.text());
    // Must come before place(), which reads size() to align the right edge.
    resize(sizeHint());
    place();
    // The switching state can change while the text and size do not, so a repaint is requested
    // regardless.
    update();
}

void MenuBarStandIn::followScreen(QScreen* screen) {
    // Drops the previous screen's connection; on the first call it is empty and this does nothing.
    disconnect(m_screenArea);
    if (screen)
        m_screenArea = connect(screen, &QScreen::availableGeometryChanged, this, &MenuBarStandIn::place);
    place();
}

QSize MenuBarStandIn::sizeHint() const {
    const int text = QFontMetrics(textFont()).horizontalAdvance(m_label.text());
    return {m::padding + qCeil(Metrics::menuBarGlyph::width) + m::glyphSpacing + text + m::padding,
            m::height};
}

void MenuBarStandIn::place() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    // With no screen, the last placed frame is kept.
    if (!screen) return;
    // Kept as placed: once a window manager has reparented the strip into its frame, the toolkit may
    // report its position in the frame rather than on the screen.
    m_placed = menuBarStandInGeometry(screen->availableGeometry(), size());
    setGeometry(m_placed);
}

void MenuBarStandIn::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Flush with the screen's corner: only the lower-left corner is rounded.
    const QRectF r(rect());
    QPainterPath clip;
    clip.addRect(r);
    // The rounded shape reaches 8 above and 8 right of the strip, so clipping cuts off its other
    // three corners.
    const QPainterPath shape =
        roundedRect(r.adjusted(0, -m::cornerRadius, m::cornerRadius, 0), m::cornerRadius).intersected(clip);
    p.fillPath(shape, Theme::withOpacity(Theme::backdropBase, m::backgroundOpacity));
    paintGlass(p, shape, std::nullopt, 0);

    const qreal glyphTop = (height() - Metrics::menuBarGlyph::height) / 2;
    p.drawImage(QPointF(m::padding, glyphTop),
                MenuBarGlyph::image(m_label.isSwitching(), devicePixelRatioF(), Theme::primary(palette())));
    p.setFont(textFont());
    p.setPen(Theme::primary(palette()));
    const qreal textLeft = m::padding + Metrics::menuBarGlyph::width + m::glyphSpacing;
    p.drawText(QRectF(textLeft, 0, width() - textLeft - m::padding, height()),
               Qt::AlignVCenter | Qt::AlignLeft, m_label.text());
}

void MenuBarStandIn::keyPressEvent(QKeyEvent* event) {
    // Space is the button's own; Return and Enter act as they do on the panel's buttons.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // Emits clicked, so the keys take the same path to activated as the pointer.
        click();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}
