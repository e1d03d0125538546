#include "look/SwerlButtonStyle.h"

#include "look/Blur.h"
#include "look/Glass.h"
#include "look/Layer.h"
#include "look/Metrics.h"
#include "look/Mix.h"
#include "look/Symbols.h"
#include "look/Theme.h"

#include <QBoxLayout>
#include <QEvent>
#include <QPainter>
#include <cmath>

namespace m = Metrics::swerlButton;

namespace {

QFont titleFont() {
    return Theme::systemFont(m::textSize, QFont::DemiBold);
}

// The look's ease-out: quick at first, slowing into its end.
QEasingCurve easeOut() {
    QEasingCurve curve(QEasingCurve::BezierSpline);
    curve.addCubicBezierSegment(QPointF(0, 0), QPointF(0.58, 1), QPointF(1, 1));
    return curve;
}

} // namespace

SwerlButtonStyle::Look SwerlButtonStyle::look(const State& s) {
    return {
        .scale = mix(mix(1.0, m::hoverScale, s.hover), m::pressedScale, s.press),
        .opacity = s.enabled ? 1.0 : m::disabledOpacity,
        .symbolShift = m::symbolHoverShift * s.hover,
    };
}

QSizeF SwerlButtonStyle::capsuleSize(const ButtonLabel& label) const {
    QSizeF content = label.size(titleFont());
    if (symbol)
        content = {content.width() + m::spacing + m::symbolSize, qMax(content.height(), m::symbolSize)};
    return {content.width() + 2 * m::insetHorizontal, content.height() + 2 * m::insetVertical};
}

qreal SwerlButtonStyle::shadowRoom() {
    // Two standard deviations of the widest shadow hold all of it that shows.
    return std::ceil(2 * m::shadowHoverRadius * Metrics::blurSigmaPerRadius + m::shadowOffsetY);
}

QRectF SwerlButtonStyle::sheenRect(const QRectF& capsule, qreal sheen) {
    return {capsule.left() + capsule.width() * sheen, capsule.top(), capsule.width() * m::sheenWidth,
            capsule.height()};
}

void SwerlButtonStyle::paint(QPainter& painter, const QRectF& capsuleRect, const ButtonLabel& label,
                             const State& state) const {
    Q_ASSERT_X(!tint.isEmpty(), "SwerlButtonStyle::paint", "a tint needs at least one colour");
    if (tint.isEmpty()) return;
    const Look l = look(state);
    const QPainterPath shape = capsule(capsuleRect);

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const QPointF c = capsuleRect.center();
    painter.translate(c);
    painter.scale(l.scale, l.scale);
    painter.translate(-c);

    // The shadow blends its resting and hovered drawings, so each is blurred once and cached.
    const QColor shadow = tint.last();
    const QPointF offset(0, m::shadowOffsetY);
    const qreal hover = qBound(0.0, state.hover, 1.0);
    const qreal base = painter.opacity();
    painter.setOpacity(base * (1 - hover));
    paintShadow(painter, shape, Theme::withOpacity(shadow, m::shadowOpacity), m::shadowRadius, offset);
    painter.setOpacity(base * hover);
    paintShadow(painter, shape, Theme::withOpacity(shadow, m::shadowHoverOpacity), m::shadowHoverRadius,
                offset);
    painter.setOpacity(base);

    painter.save();
    painter.setClipPath(shape, Qt::IntersectClip);
    painter.fillPath(shape, Theme::leadingToTrailing(tint));
    if (const QRectF light = sheenRect(capsuleRect, state.sheen); light.intersects(capsuleRect)) {
        QLinearGradient sweep(light.topLeft(), light.topRight());
        sweep.setStops(
            Theme::evenStops({Theme::clear(Qt::white), Theme::withOpacity(Qt::white, m::sheenPeakOpacity),
                              Theme::clear(Qt::white)}));
        painter.setCompositionMode(QPainter::CompositionMode_Plus);
        painter.fillRect(light, sweep);
    }
    painter.restore();

    const QFont font = titleFont();
    const QSizeF labelSize = label.size(font);
    const qreal contentWidth = labelSize.width() + (symbol ? m::spacing + m::symbolSize : 0);
    const qreal left = c.x() - contentWidth / 2;
    label.paint(painter, QRectF(left, capsuleRect.top(), labelSize.width(), capsuleRect.height()), font,
                Qt::white);
    if (symbol) {
        const QPointF at(left + labelSize.width() + m::spacing + m::symbolSize / 2 + l.symbolShift, c.y());
        Symbols::paint(painter, at, *symbol, m::symbolSize, QFont::Bold, QBrush(Qt::white));
    }
    painter.restore();
}

SwerlButton::SwerlButton(const QString& text, SwerlButtonStyle style, QWidget* parent)
    : AnimatedButton(Theme::quickSpring, parent), m_style(std::move(style)) {
    setText(text);
    const int room = int(SwerlButtonStyle::shadowRoom());
    setContentsMargins(room, room, room, room);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // Hover follows the pointer over the capsule only, not over the shadow's room around it.
    setMouseTracking(true);
    m_sheen.setParent(this);
    m_sheen.setObjectName(QStringLiteral("sheen"));
    m_sheen.setDuration(m::sheenDuration);
    m_sheen.setEasingCurve(easeOut());
    connect(&m_sheen, &platform::Timeline::changed, this, qOverload<>(&QWidget::update));
}

void SwerlButton::setButtonStyle(SwerlButtonStyle style) {
    m_style = std::move(style);
    updateGeometry();
    update();
}

void SwerlButton::setLabelSymbol(const std::optional<QString>& symbol) {
    if (m_labelSymbol == symbol) return;
    m_labelSymbol = symbol;
    updateGeometry();
    update();
}

qreal SwerlButton::sheen() const {
    // A finished sweep leaves the light past the trailing edge, where it draws nothing.
    if (m_sheen.isRunning() || m_sheen.currentTime() > platform::Millis::zero())
        return m::sheenStart + (m::sheenEnd - m::sheenStart) * m_sheen.progress();
    return m::sheenRest;
}

SwerlButtonStyle::State SwerlButton::state() const {
    return {hoverProgress(), pressProgress(), sheen(), isEnabled()};
}

QSize SwerlButton::sizeHint() const {
    const QMargins margins = contentsMargins();
    const QSizeF capsule = m_style.capsuleSize({text(), m_labelSymbol});
    return QSize(int(std::ceil(capsule.width())) + margins.left() + margins.right(),
                 int(std::ceil(capsule.height())) + margins.top() + margins.bottom());
}

QSize SwerlButton::capsuleSizeHint() const {
    const QMargins margins = contentsMargins();
    return sizeHint().shrunkBy(margins);
}

void SwerlButton::setCapsuleGeometry(const QRect& capsule) {
    setGeometry(capsule.marginsAdded(contentsMargins()));
}

bool SwerlButton::hitButton(const QPoint& pos) const {
    return capsule(capsuleRect()).contains(QPointF(pos) + QPointF(0.5, 0.5));
}

void SwerlButton::hoverChanged(bool hovered) {
    if (!hovered || motionReduced()) return;
    // Entering starts the sweep again from just before the leading edge.
    m_sheen.stop();
    m_sheen.setCurrentTime(platform::Millis::zero());
    m_sheen.start();
}

void SwerlButton::changeEvent(QEvent* event) {
    if (event->type() == QEvent::EnabledChange) update();
    AnimatedButton::changeEvent(event);
}

void SwerlButton::paintEvent(QPaintEvent*) {
    const SwerlButtonStyle::State s = state();
    const ButtonLabel label{text(), m_labelSymbol};
    QPainter p(this);
    // Disabled, the whole body fades as one layer, not each of its overlapping parts.
    paintAsLayer(p, size(), SwerlButtonStyle::look(s).opacity,
                 [&](QPainter& layer) { m_style.paint(layer, capsuleRect(), label, s); });
    paintFocusRing(p);
}

SwerlButtonItem::SwerlButtonItem(SwerlButton* button) : OverhangItem(button) {}

void SwerlButtonItem::placeContents(const QRect& capsule) {
    static_cast<SwerlButton*>(widget())->setCapsuleGeometry(capsule);
}

void addSwerlButton(QBoxLayout& layout, SwerlButton* button, Qt::Alignment alignment) {
    // Added as a widget first, so the layout makes it a child of its widget as it does for any other.
    layout.addWidget(button);
    delete layout.takeAt(layout.count() - 1);
    auto* item = new SwerlButtonItem(button);
    item->setAlignment(alignment);
    layout.addItem(item);
}
