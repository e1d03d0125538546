#pragma once

// A spring animation as the look names it: how long one undamped swing takes and how much of the swing
// the damping eats. Values move as a damped harmonic oscillator towards their target.
struct Spring {
    double response = 0.5;        // seconds of one undamped oscillation
    double dampingFraction = 1.0; // 1 settles without overshoot, below 1 overshoots and rings
    // Kept for the interactive spring's description; a retarget here always carries the velocity over,
    // which is what blending amounts to.
    double blendDuration = 0;
    bool interactive = false;
};

// The oscillator's position and velocity at one instant.
struct SpringState {
    double value = 0;
    double velocity = 0; // units per second
};

// Within this distance of its target, and staying there, a spring counts as settled.
inline constexpr double springTolerance = 1e-3;

// Where a spring released at `from` with `velocity`, pulled towards `to`, is after `t` seconds.
SpringState springState(const Spring& spring, double from, double to, double velocity, double t);

// Seconds after which the same motion stays within `springTolerance` of `to`; 0 when it starts there at rest.
double springSettleTime(const Spring& spring, double from, double to, double velocity = 0);
