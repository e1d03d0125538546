#pragma once

// The curves the walkthrough's time-driven scenes are written in.

// The cubic ease-in-out: 4x³ below one half, 1 − (2 − 2x)³ / 2 from there; x is limited to 0 … 1.
double easeInOutCubic(double x);

// 0 up to `from`, 1 from `to` on, linear in between.
double ramp(double t, double from, double to);

// `x` limited to 0 … 1.
double clampUnit(double x);
