// A run: one loop that steps a method over a model until an end test in
// model units (the ranges left, an undefined or infinite right-hand side,
// a count of points, the sink's wish) and hands every point, and every
// rejected trial of the controlled method, to a sink. The experiment
// screen's drawing, the records' rows, the traces and the views are sinks.
#pragma once

#include <cstdint>

#include "numeric/model.h"

// Why a run ended.
enum class run_end {
    none, // still running
    left_window, // the point left the ranges of the phase window
    undefined, // the right-hand side is undefined at the point
    infinite, // the slope is infinite there
    steps, // the caller's limit of points was reached
    stopped, // the sink asked to stop
    no_solution, // an exact trace of an equation without a closed form
};

// One point of a run as it is stored: the point, the step that made it, the
// time of a system, and for method 3 how the step changed before it: the
// rejected tries with halved steps, and whether the step had just doubled.
// The values are long doubles so that a run of any number type fits; a
// float or double run's values are held exactly.
struct run_point {
    long step; // 0 for the start point
    long double x, y;
    long double h;
    double t;
    int halvings;
    bool doubled;
    // The controlled method's estimate |Heun - Euler| of the step that gave
    // the point (accepted or, for a rejected trial, refused); 0 for others.
    double estimate = 0;
    // A rejected trial's Euler point, where its step of twice h reached.
    long double trial_x = 0, trial_y = 0;
};

// Receives the points of a run in order, then once the reason it ended,
// which belongs to the last point given (a point that the end tests do not
// show is not given). on_point returns false to stop the run after that
// point. The optional members: before_step is asked before every step with
// the current point and may pause; false ends the run (run_end::stopped).
// on_rejected receives the point a rejected trial of the controlled method
// leaves, which is the point it started from.
struct point_sink {
    bool (*on_point)(void* context, const run_point& p);
    void (*on_end)(void* context, run_end why);
    void* context;
    bool (*before_step)(void* context, long double x, long double y) = nullptr;
    void (*on_rejected)(void* context, const run_point& p) = nullptr;
};

// Hands a run's start point to the sink. False, with the sink told that the
// run stopped, when it wants no more.
inline bool record_start(const point_sink& sink, const run_point& p)
{
    if (sink.on_point(sink.context, p))
        return true;
    sink.on_end(sink.context, run_end::stopped);
    return false;
}

// Why a run ends after a stored point: the step's own verdict first, then
// leaving the window, then the sink asking to stop; none to go on.
constexpr run_end record_end(run_end verdict, bool left, bool more)
{
    if (verdict != run_end::none)
        return verdict;
    if (left)
        return run_end::left_window;
    return more ? run_end::none : run_end::stopped;
}

// How a run computes: float values (the default, the screen's), or the same
// formulas with double values (long double ones with `extended`, the twin
// that shows where a double run's rounding matters); and with `grid` the
// fixed-step methods on a first-order equation put the n-th point at
// x = x0 + n h (rounded once) rather than adding the step to x n times.
struct record_arithmetic {
    bool double_precision = false;
    bool grid = false;
    bool extended = false;
    // The records' own ends, which the screen never asks for. With `land`
    // the controlled method's step that would carry it past land_at (x, or
    // the time of a system) is cut to end there, so that its last point is
    // at land_at itself. With `closed_ranges` a point on an edge of the
    // ranges is inside, and a step of a first-order equation that would
    // carry x past an edge of the x range is cut to end on that edge, where
    // the run ends (left_window).
    bool land = false;
    long double land_at = 0;
    bool closed_ranges = false;
};

namespace numeric {

// What a run starts from.
struct RunSetup {
    int method = 0; // 1 Euler, 2 Heun, 3 step-controlled Euler, 4 Runge-Kutta
    Model model;
    float x0 = 0, y0 = 0;
    float H0 = 0; // the step
    float E0 = 0; // the tolerance of the controlled method
    // The controlled method's net halvings before the first step.
    int kkk = 0;
    // The height of a pixel of the phase window in model units: equation
    // 6's boundary is found to within it.
    float yy_step = 0;
    long max_points = 0; // points after the start point
    record_arithmetic arithmetic;
    // The screen's branches: equation 13 is stepped as a system (and so
    // never moves), as on the experiment screen.
    bool screen = false;
};

// Runs setup's method: the start point first to the sink, then every stored
// point, at most max_points of them. The controlled method's net halvings
// at the end go to *kkk when it is given.
run_end run(const RunSetup& setup, const point_sink& sink, int* kkk = nullptr);

// One step of method mt on model m from (x, y), with the screen's branches:
// methods 1, 2 and 4 step by H0, method 3 by H, which it doubles or halves
// (changing kkk); a rejected step of method 3 leaves (x, y) as it was.
// False when the right-hand side was undefined at a point of the step.
bool step(int mt, const Model& m, float& x, float& y, float& H, float H0, float E0, int& kkk);

} // namespace numeric
