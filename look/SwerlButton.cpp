#include "look/SwerlButton.h"

#include "look/Glass.h"
#include "look/Layer.h"
#include "look/Metrics.h"
#include "look/Theme.h"

#include <QEvent>
#include <QPainter>
#include <cmath>

namespace m = Metrics::swerlButton;

namespace {

// The look's ease-out: quick at first, slowing into its end.
QEasingCurve easeOut() {
    QEasingCurve curve(QEasingCurve::BezierSpline);
    curve.addCubicBezierSegment(QPointF(0, 0), QPointF(0.58, 1), QPointF(1, 1));
    return curve;
}

} // namespace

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
