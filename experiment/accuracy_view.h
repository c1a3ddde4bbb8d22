// The accuracy view, opened by F2 on the experiment screen for the current
// equation, start point, step and tolerance: the four methods run from the
// start point to X1 at twice the current step h, at h and at 5-8 halvings
// of h (the controlled method at E, E/2, ...), their errors against the
// reference solution drawn as lg |error| against lg h with reference lines
// of slope 1, 2 and 4, and a read-out of each method's fitted order, its
// error at h and the step-halving estimate of that error. The runs and the
// numbers are `odelab order`'s (experiment/orders.h): for the same
// arguments (its --step is 2h, its --halvings one more than the view's) the
// two give the same table.
#pragma once

#include "experiment/orders.h"

// What the view shows: the current step h, X1, the arithmetic, the
// halvings of h and the table (its first row is 2h, its second h).
struct AccuracyScene {
    float h = 0;
    double to = 0;
    bool double_precision = false;
    long halvings = 0; // of h; the table has one more, of 2h
    OrderProblem problem = OrderProblem::none;
    OrderTable table;
};

// The halvings of h the view takes: as many as 8 while the finest run
// has at most this many steps, never fewer than 5.
constexpr long accuracy_least_halvings = 5, accuracy_most_halvings = 8;
constexpr long accuracy_finest_steps = 1L << 17;

// X1 where the view starts: the phase window's edge in the direction of
// the step; for a system, the time 2 in the direction of the step.
double accuracy_default_end(float x0, float h);

// Computes the scene of the current equation from (x0, y0) at the step h
// (the tolerance of `origin`) to X1 = `to`; origin is left as it was.
AccuracyScene accuracy_scene(float x0, float y0, float h, double to, bool double_precision);

// Draws the whole view of `scene` (the program's windows and fonts must be
// loaded), without its status line.
void draw_accuracy_view(const AccuracyScene& scene);

// The view for the current equation, start point, step and tolerance of
// the experiment screen: PgUp doubles the step, PgDn halves it, Enter
// switches float and double, Left and Right move X1 by a tenth of the
// way, Home puts it back at the edge, Esc puts the screen back as it was.
// Nothing of the experiment's state changes.
void accuracy_view();
