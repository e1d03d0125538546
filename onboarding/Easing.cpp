/*
 * Pure timing functions that hold input outside their range at its ends.
 */
#include "onboarding/Easing.h"

#include <algorithm>

double clampUnit(double x) {
    return std::clamp(x, 0.0, 1.0);
}

double easeInOutCubic(double x) {
    const double u = clampUnit(x);
    if (u < 0.5) return 4 * u * u * u;
    const double r = 2 - 2 * u;
    return 1 - r * r * r / 2;
}

double ramp(double t, double from, double to) {
    // With `from` equal to `to`, one of these tests returns before the division.
    if (t <= from) return 0;
    if (t >= to) return 1;
    return (t - from) / (to - from);
}
