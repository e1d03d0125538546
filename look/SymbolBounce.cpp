/*
 * Plays a timed change of scale: the timeline supplies eased progress, scale() maps it through the
 * key sizes, and each change is passed on so that the owner can read the scale again.
 */
#include "look/SymbolBounce.h"

#include "look/Metrics.h"
#include "look/SpringAnimation.h"

namespace {
namespace m = Metrics::symbol;

// The scale along the bounce's eased progress: straight lines between its key sizes.
qreal bounceScale(qreal progress) {
    struct Key {
        qreal at, scale;
    };
    const Key keys[] = {{0, 1.0}, {0.3, m::bounceDip}, {0.65, m::bounceOvershoot}, {1, 1.0}};
    // Finds the first key at or past the progress and blends from the one before it. Progress
    // 0.475 lies between 0.3 and 0.65, so the scale is halfway from the dip to the overshoot.
    for (std::size_t i = 1; i < std::size(keys); ++i)
        if (progress <= keys[i].at) {
            const Key& a = keys[i - 1];
            const Key& b = keys[i];
            return a.scale + (b.scale - a.scale) * (progress - a.at) / (b.at - a.at);
        }
    return 1.0;
}
} // namespace

SymbolBounce::SymbolBounce(QObject* parent) : QObject(parent) {
    m_animation.setDuration(m::bounceDuration);
    m_animation.setEasingCurve(QEasingCurve::InOutSine);
    connect(&m_animation, &platform::Timeline::changed, this, &SymbolBounce::changed);
}

void SymbolBounce::play() {
    if (motionReduced()) return;
    m_animation.stop();
    m_animation.start();
}

qreal SymbolBounce::scale() const {
    return isPlaying() ? bounceScale(m_animation.progress()) : 1.0;
}
