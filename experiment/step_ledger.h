// The step-control ledger: every trial step of the controlled method's run
// from a start point with the current step and tolerance, accepted or
// rejected, with the estimate |Heun - Euler| that decided it. The run is
// the records' (record_run, float), which ends where the screen's would, or
// after ledger_points points: `odelab table --method controlled --trials
// --steps 5000` writes the same trials as rows, and `odelab order` with an
// X1 beyond the window counts the same accepted and rejected steps. The
// ledger view (F4) draws it.
#pragma once

#include <vector>

#include "numeric/run.h"

// The most accepted points of a ledger's run after the start point.
constexpr long ledger_points = 5000;

// One trial step: accepted, its point the run's next one, or rejected, its
// point where the Euler step reached while the run stays where it was.
struct LedgerTrial {
    bool accepted = true;
    long double from_x = 0, from_y = 0; // the point it was tried from
    long double x = 0, y = 0; // the point it reached
    long double h = 0; // its step
    double from_at = 0, at = 0; // x (a system: the time) there and where it reached
    double estimate = 0; // |Heun - Euler| of the step
};

struct StepLedger {
    float x0 = 0, y0 = 0;
    float tolerance = 0; // E
    bool system = false;
    std::vector<LedgerTrial> trials; // in the order they were tried
    long accepted = 0; // accepted steps
    long rejected = 0; // rejected trials
    long double h_min = 0, h_max = 0; // of the accepted steps
    run_end why = run_end::none;
    run_point last {}; // the run's last point
    bool has_error = false; // the solution has a value at the last point
    double error = 0; // the distance from it there
};

// A rejected trial as it reached: the run's point q that it leaves (its
// origin, with the halved step) and the point of its step of twice q.h.
LedgerTrial rejected_trial(const run_point& q, bool system);

// The ledger of the current equation from (x0, y0) with the step and
// tolerance of `origin`.
StepLedger step_ledger(float x0, float y0);
