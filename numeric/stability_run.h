// The computation that the stability view and the `stability` record
// command share: a run of one method from a start point, each point with
// the lambdas of the equation there. The explicit methods are the numerical
// core's run (numeric/run.h); implicit Euler steps by Newton's method
// (numeric/stability.h).
#pragma once

#include <vector>

#include "numeric/run.h"
#include "numeric/stability.h"

namespace numeric {

// The method number of implicit Euler in a stability run, beside 1 Euler,
// 2 Heun and 4 Runge-Kutta of RunSetup.
constexpr int implicit_euler_method = 5;

// One point of a run with its lambdas; `defined` is false where they are
// not (the right-hand side undefined or vertical there).
struct StabilityPoint {
    long step;
    double x, y;
    double h; // the step that made the point (the run's step for the start)
    bool defined;
    Lambdas lambdas;
};

struct StabilityRun {
    int method = 0;
    std::vector<StabilityPoint> points;
    run_end end = run_end::none;
};

// Runs setup.method (1, 2, 4 or implicit_euler_method) from the start
// point with setup's step, at most max_points points after the start. The
// explicit methods run as numeric::run runs them (setup.arithmetic, the
// end tests of the equation); implicit Euler runs in double and ends when
// the point leaves the ranges or Newton's method fails (undefined).
StabilityRun stability_run(const RunSetup& setup);

} // namespace numeric
