// The four numerical methods of the experiment on the current equation:
// explicit Euler, Heun, the step-controlled Euler method and the classical
// Runge-Kutta method. A run integrates the current equation from the start
// point of `origin` and plots every new point in the phase window (window
// 5); the steppers and the run loop are the numerical core's
// (numeric/run.h), these are the screen's and the records' callers.
#pragma once

#include <cstdint>

#include "numeric/run.h"

// Net number of step halvings of method 3 (each halving adds 1, each
// doubling subtracts 1); halving is allowed only while it is below 30. The
// experiment screen sets it to 0 before every run of method 3.
extern int16_t KKK;

// Runs method mt (1 Euler, 2 Heun, 3 step-controlled Euler, 4 Runge-Kutta)
// until the trajectory leaves the window, the right-hand side turns
// undefined or infinite, or Esc is pressed at a pause. Offers the sign
// change of the step first; leaves the start point as it is.
void meth(int mt);

// One step of method mt from (x, y) for the current equation, as a run makes
// it: methods 1, 2 and 4 step by origin.H0, method 3 by H, which it doubles
// or halves (changing KKK); a rejected step of method 3 leaves (x, y) as it
// was. False when the right-hand side was undefined at a point of the step
// (the run then ends with its message).
bool method_step(int mt, float& x, float& y, float& H);

// Plots model point (x, y) in the phase window in colour col, xx_step and
// yy_step being model units per pixel. 0 when drawn, 1 when the pixel falls
// outside the window (not drawn).
int16_t putp(float x, float y, float xx_step, float yy_step, int16_t col);

// Runs method mt (1..4) on N_prim from (x0, y0) with the step, tolerance and
// ranges of `origin`, exactly as meth does, but with no drawing, no keys and
// no messages: every stored point goes to `sink` (the start point first),
// at most `max_points` points after the start. Rejected tries of method 3
// give no point; its halvings count from 0 (KKK is left as it is). Unlike
// meth, which takes the system branch for equation 13 and so never moves,
// equation 13 is stepped as the first-order equation it is.
run_end record_run(int mt, float x0, float y0, long max_points, const point_sink& sink);

run_end record_run(
    int mt, float x0, float y0, long max_points, const point_sink& sink, record_arithmetic a);

// The colour of method mt's points in the phase window.
int16_t method_colour(int mt);

// KKK back to 0, for tests.
void methods_reset();
