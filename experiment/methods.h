// The four numerical methods of the experiment: explicit Euler, Heun, the
// step-controlled Euler method and the classical Runge-Kutta method. A run
// integrates the current equation from the start point of `origin` and plots
// every new point in the phase window (window 5).
#pragma once

#include <cstdint>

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
};

// Receives the points of a run made without a screen, in order, then once
// the reason it ended, which belongs to the last point given (a point the
// screen's run would not draw is not given). on_point returns false to stop
// the run after that point.
struct point_sink {
    bool (*on_point)(void* context, const run_point& p);
    void (*on_end)(void* context, run_end why);
    void* context;
};

// Hands a record run's start point to the sink. False, with the sink told
// that the run stopped, when it wants no more.
inline bool record_start(const point_sink& sink, const run_point& p)
{
    if (sink.on_point(sink.context, p))
        return true;
    sink.on_end(sink.context, run_end::stopped);
    return false;
}

// Why a record run ends after a stored point: the step's own verdict first,
// then leaving the window, then the sink asking to stop; none to go on.
constexpr run_end record_end(run_end verdict, bool left, bool more)
{
    if (verdict != run_end::none)
        return verdict;
    if (left)
        return run_end::left_window;
    return more ? run_end::none : run_end::stopped;
}

// Runs method mt (1..4) on N_prim from (x0, y0) with the step, tolerance and
// ranges of `origin`, exactly as meth does, but with no drawing, no keys and
// no messages: every stored point goes to `sink` (the start point first),
// at most `max_points` points after the start. Rejected tries of method 3
// give no point. KKK starts from 0. Unlike meth, which takes the system
// branch for equation 13 and so never moves, equation 13 is stepped as the
// first-order equation it is.
run_end record_run(int mt, float x0, float y0, long max_points, const point_sink& sink);

// How a record run computes: the screen's float values (the default), or
// the same formulas with double values (long double ones with `extended`,
// the twin that shows where a double run's rounding matters); and with
// `grid` the fixed-step methods on a first-order equation put the n-th
// point at x = x0 + n h (rounded once) rather than adding the step to x n
// times.
struct record_arithmetic {
    bool double_precision = false;
    bool grid = false;
    bool extended = false;
};
run_end record_run(
    int mt, float x0, float y0, long max_points, const point_sink& sink, record_arithmetic a);

// The colour of method mt's points in the phase window.
int16_t method_colour(int mt);

// KKK back to 0, for tests.
void methods_reset();
