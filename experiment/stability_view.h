// The stability view, opened by F3 on the experiment screen for the current
// equation, start point and step: the plane of z = h lambda with the
// stability regions of the methods, h lambda at the start point and along
// explicit Euler's run, beside it the phase window with explicit and
// implicit Euler at that step, and a read-out of |R(h lambda)| and the
// largest stable step of each method. The `stability` record command draws
// the same picture from the same computation (numeric/stability_run.h).
#pragma once

#include "numeric/model.h"
#include "numeric/stability_run.h"

// What the view shows: the equation, its start point and step, the
// lambdas at the start point and the runs of explicit and implicit Euler.
struct StabilityScene {
    numeric::Model model;
    float x0 = 0, y0 = 0;
    float h = 0;
    bool defined = false; // whether the lambdas are defined at the start point
    numeric::Lambdas lambdas;
    numeric::StabilityRun euler, implicit;
};

// The most points of each of the view's runs after the start point.
constexpr long stability_view_points = 1000;

// Computes the scene of model m from (x0, y0) at step h; yy_step is the
// height of a pixel of the phase window (equation 6's end test).
StabilityScene stability_scene(const numeric::Model& m, float x0, float y0, float h, float yy_step);

// Draws the whole view of `scene` (the program's windows and fonts must be
// loaded), without its status line.
void draw_stability_view(const StabilityScene& scene);

// The view for the current equation, start point and step of the
// experiment screen: PgUp doubles the step, PgDn halves it, Esc puts the
// screen back as it was. Nothing of the experiment's state changes.
void stability_view();

// The colour of the view's methods (numeric::StabilityMethod) in the plane,
// the phase window and the read-out.
int stability_colour(numeric::StabilityMethod m);
