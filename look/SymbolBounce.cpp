#include "look/SymbolBounce.h"

#include "look/Metrics.h"
#include "look/SpringAnimation.h"

SymbolBounce::SymbolBounce(QObject* parent) : QObject(parent) {
    namespace m = Metrics::symbol;
    m_animation.setDuration(int(m::bounceDuration.count()));
    m_animation.setKeyValueAt(0, 1.0);
    m_animation.setKeyValueAt(0.3, m::bounceDip);
    m_animation.setKeyValueAt(0.65, m::bounceOvershoot);
    m_animation.setKeyValueAt(1, 1.0);
    m_animation.setEasingCurve(QEasingCurve::InOutSine);
    connect(&m_animation, &QVariantAnimation::valueChanged, this, &SymbolBounce::changed);
    connect(&m_animation, &QAbstractAnimation::finished, this, &SymbolBounce::changed);
}

void SymbolBounce::play() {
    if (motionReduced()) return;
    m_animation.stop();
    m_animation.start();
}

qreal SymbolBounce::scale() const {
    return isPlaying() ? m_animation.currentValue().toReal() : 1.0;
}
