// The step-by-step demonstration of one method step: the construction of a
// step of method N_met (Euler, Heun, Euler with step control, Runge-Kutta)
// drawn phase by phase in the phase window (window 5), with the helpers that
// map its world points to pixels and draw its lines, slope segments, delta
// sign and step-ratio read-out.
#pragma once

#include <cstdint>

// Outcome of a step: 0 the point is inside the plot ranges, 3 a point left
// them, 2 a stop was asked for (set by the demonstration screen only).
extern int Fl;
// Step ratio of method 3 as powers of two: after net doublings LU is 2, 4,
// 8 ..., after net halvings LD is 2, 4, 8 ...; at most one exceeds 1.
extern int16_t LU;
extern int16_t LD;

// One step of method N_met from (currentX, currentY) of `origin`, pausing
// t_stop milliseconds between its phases; leaves the new point there and
// the cursor of window 5 on its pixel, and sets Fl.
void afto_meth(int t_stop);

// The segment between two world points in window 5: priz 0 a solid solution
// line in ShtCol, 1 the dotted step line in cr1 of window 5, 2 a solid line
// in the window's background (erasing).
void take_line(float x1, float y1, float x2, float y2, int priz);
// The slope segment of slope k through (x, y), from x - H0/2 to x + H0/2,
// solid in cr1 of window 5 (priz 0) or in its background (any other priz).
// 1 with Fl = 3 and nothing drawn when an end lies outside the plot ranges.
int take_shift(float x, float y, float k, int priz);
// The delta sign (an upward triangle 9 x 7 in ExCol) 8 pixels right of the
// world point (x, y) in window num, and its erasing.
void window_bar_dalta(int num, float x, float y);
void deact_bar_dalta(int num, float x, float y);
// Fl = 3 when (x, y) lies outside the plot ranges (bounds inside), else 0.
void if_out(float x, float y);
// Shows the step ratio in window num at offset (x, y): "= H / inval" for
// priz 0, "= inval * H" otherwise. The status of UseWind (0 after drawing).
int display_take(int num, int x, int y, int inval, int priz);

// Pixel of a world point in window num with the demonstration's scale: the
// x range over 374 pixels, the y range over 211, cut toward zero.
int take_pixel_x(int num, float x);
int take_pixel_y(int num, float y);

// Fl, LU and LD back to their initial values, for tests.
void afto_meth_reset();
