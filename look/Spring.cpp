#include "look/Spring.h"

#include <cmath>
#include <numbers>

namespace {

// Longest settle a spring of this program can need; a degenerate spring stops here instead of running on.
constexpr double maxSettle = 10.0;
constexpr double settleStep = 0.001;

struct Oscillator {
    double omega;  // undamped angular frequency
    double zeta;   // damping fraction
    double x0, v0; // start displacement from the target, and velocity

    // Largest displacement the motion can still reach from time t on: the decaying envelope.
    double envelope(double t) const {
        if (zeta < 1) {
            const double decay = zeta * omega;
            const double wd = omega * std::sqrt(1 - zeta * zeta);
            const double b = (v0 + decay * x0) / wd;
            return std::hypot(x0, b) * std::exp(-decay * t);
        }
        if (zeta == 1) {
            const double b = v0 + omega * x0;
            return (std::abs(x0) + std::abs(b) * t) * std::exp(-omega * t);
        }
        const double root = omega * std::sqrt(zeta * zeta - 1);
        const double r1 = -zeta * omega + root, r2 = -zeta * omega - root;
        const double c2 = (v0 - r1 * x0) / (r2 - r1), c1 = x0 - c2;
        return std::abs(c1) * std::exp(r1 * t) + std::abs(c2) * std::exp(r2 * t);
    }

    SpringState at(double t) const {
        if (zeta < 1) {
            const double decay = zeta * omega;
            const double wd = omega * std::sqrt(1 - zeta * zeta);
            const double a = x0, b = (v0 + decay * x0) / wd;
            const double e = std::exp(-decay * t), c = std::cos(wd * t), s = std::sin(wd * t);
            return {e * (a * c + b * s), e * ((b * wd - decay * a) * c - (a * wd + decay * b) * s)};
        }
        if (zeta == 1) {
            const double b = v0 + omega * x0;
            const double e = std::exp(-omega * t);
            return {e * (x0 + b * t), e * (v0 - omega * b * t)};
        }
        const double root = omega * std::sqrt(zeta * zeta - 1);
        const double r1 = -zeta * omega + root, r2 = -zeta * omega - root;
        const double c2 = (v0 - r1 * x0) / (r2 - r1), c1 = x0 - c2;
        const double e1 = std::exp(r1 * t), e2 = std::exp(r2 * t);
        return {c1 * e1 + c2 * e2, c1 * r1 * e1 + c2 * r2 * e2};
    }
};

Oscillator oscillator(const Spring& spring, double from, double to, double velocity) {
    const double response = spring.response > 0 ? spring.response : settleStep;
    return {2 * std::numbers::pi / response, spring.dampingFraction > 0 ? spring.dampingFraction : 0.0,
            from - to, velocity};
}

} // namespace

SpringState springState(const Spring& spring, double from, double to, double velocity, double t) {
    if (t <= 0) return {from, velocity};
    const Oscillator o = oscillator(spring, from, to, velocity);
    // An undamped spring would never settle; it is held at its target once its settle time is up.
    if (o.zeta == 0 && t >= maxSettle) return {to, 0};
    const SpringState s = o.at(t);
    return {to + s.value, s.velocity};
}

double springSettleTime(const Spring& spring, double from, double to, double velocity) {
    const Oscillator o = oscillator(spring, from, to, velocity);
    if (o.envelope(0) <= springTolerance && std::abs(velocity) <= springTolerance) return 0;
    if (o.zeta == 0) return maxSettle;
    if (o.zeta < 1) {
        const double decay = o.zeta * o.omega;
        return std::min(maxSettle, std::max(0.0, std::log(o.envelope(0) / springTolerance) / decay));
    }
    // The envelope of a critically damped or overdamped spring has no closed inverse and may rise before
    // it falls (a fast start), so the settle time is the last step at which it is still out of tolerance.
    double last = 0;
    for (double t = 0; t < maxSettle; t += settleStep)
        if (o.envelope(t) > springTolerance) last = t + settleStep;
    return last;
}
