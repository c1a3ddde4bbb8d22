// Exact solutions: the trace of the solution through the start point of the
// current equation in the phase window, segment by segment, from the closed
// form of each equation (or the exact flow of the linear and rotational
// systems).
#pragma once

#include "experiment/methods.h"

// Traces the exact solution through (currentX, currentY) of `origin` in the
// exact-solution colour, forwards or backwards by the sign of H0, until it
// nears the edge of the plot range, a stop rule ends it, or Esc is pressed
// at a pause. Offers the sign change of the step first.
void exsol();

// Draws the segment from model point (xp, yp) to (x, y) in window num, with
// the phase window's scale and origin pixel, in colour co; nothing when an
// end pixel lies outside the window's outer rectangle (bounds included).
void display_faza_window(int num, float x, float y, float xp, float yp, int co);

// -1, 0 or 1: 0 when -Dalta <= xi <= Dalta; 1 when xi < -Dalta and r > 1 or
// xi > Dalta and r < 1; else -1. With Dalta 0 and r = |y| it is the sign of
// the slope x / (1 - y^2) of equation 7.
int usl(float xi, float Dalta, float r);

// Whether the closed form of equation n gives the solution at a later x
// (1, 2, 3, 4, 6, 13), or for a system at a later time (10, 11, 12); a lab's
// equation and system always have one, their exact formula or the
// reference solution.
bool exact_at_x(int n);
bool exact_at_t(int n);

// The exact trace of exsol from (x0, y0), forwards or backwards by the sign
// of origin.H0, with no drawing and no keys: each point to `sink` (the start
// point first; h is the trace's step, t the time of a system), at most
// `max_points` after the start. The end is run_end::left_window when the
// trace nears the edge of the range (exsol's message), else why it stopped
// (no_solution for an equation without a closed form).
run_end exact_trace(float x0, float y0, long max_points, const point_sink& sink);
