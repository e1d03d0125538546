#include "menubar/MenuBarStandIn.h"

#include "look/Glass.h"
#include "look/Theme.h"
#include "menubar/MenuBarLabel.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QtMath>

namespace m = Metrics::menuBarStandIn;

QRect menuBarStandInGeometry(const QRect& screen, const QSize& size) {
    return QRect(QPoint(screen.x() + screen.width() - size.width(), screen.y()), size);
}

namespace {
QFont textFont() {
    return Theme::systemFont(m::textSize, QFont::Medium);
}
} // namespace

MenuBarStandIn::MenuBarStandIn(MenuBarLabel& label, QWidget* parent) : QWidget(parent), m_label(label) {
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                   Qt::WindowDoesNotAcceptFocus);
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setWindowTitle(QStringLiteral("Quorvane"));
    setPalette(Theme::darkPalette());
    setToolTip(label.text());
    connect(&label, &MenuBarLabel::changed, this, [this] {
        setToolTip(m_label.text());
        resize(sizeHint());
        place();
        update();
    });
    resize(sizeHint());
}

QSize MenuBarStandIn::sizeHint() const {
    const int text = QFontMetrics(textFont()).horizontalAdvance(m_label.text());
    return {m::padding + qCeil(Metrics::menuBarGlyph::width) + m::glyphSpacing + text + m::padding,
            m::height};
}

void MenuBarStandIn::place() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) return;
    setGeometry(menuBarStandInGeometry(screen->geometry(), size()));
}

void MenuBarStandIn::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Flush with the screen's corner: only the lower-left corner is rounded.
    const QRectF r(rect());
    QPainterPath clip;
    clip.addRect(r);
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

void MenuBarStandIn::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit activated(QRect(mapToGlobal(QPoint(0, 0)), size()));
    QWidget::mouseReleaseEvent(event);
}
