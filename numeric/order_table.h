// The errors and observed orders of the methods as `odelab order` and the
// experiment's accuracy view give them: one run's result at X1 (a cell),
// the table of every method's cells for the step H, H/2, ... (the
// controlled method's for E, E/2, ...), and what is worked out from the
// cells alone: the floor, the observed orders, the step-halving estimates
// and the fitted slopes. The runs that fill the table are the experiment's
// (experiment/orders.h).
#pragma once

#include <array>
#include <cstddef>
#include <vector>

#include "numeric/run.h"

// The most steps of all the runs of one `order` command together, the
// twins in the wider type not counted (a few seconds each way); the rows
// beyond it are left out, and the table says so.
constexpr long order_work_cap = 100'000'000;

// A cell is floor where its error and the error of the same run in the
// next wider type differ by more than this fraction of the wider one. With
// both neighbours within it, an observed order is within
// log2((1 + f) / (1 - f)) = 0.09 of the wider type's.
constexpr double floor_fraction = 1.0 / 32;

// One run's result at X1.
struct OrderCell {
    bool arrived = false; // the run got to X1 (its point is x, y)
    bool reached = false; // it got there and the solution has a value there
    bool no_solution = false; // it got there after the solution had ended
    run_end why = run_end::none; // how a run that did not arrive ended
    double x = 0, y = 0; // its last point
    double at = 0; // where that is: x, or the time of a system (x_end)
    double error = 0; // distance from the solution there
    double max_error = 0; // the largest distance along the run
    long steps = 0; // accepted steps
    long rejected = 0; // the controlled method's rejected tries
    bool has_richardson = false; // against the row before, at the same x_end
    double richardson = 0; // |y(h) - y(h/2)| / (2^p - 1)
    bool richardson_floor = false; // one of its two runs is floor
    bool has_double = false; // a float run's double-precision twin
    double double_error = 0;
    // The two errors differ by more than floor_fraction, or the error is
    // within two units in the last place of the point.
    bool floor = false;
    bool has_order = false; // log2(e(h) / e(h/2)) against the row before
    double order = 0;
    bool capped = false; // stopped by the cap on the work of one order run
};

// The fixed-step methods in their columns: Euler, Heun, Runge-Kutta, and
// their orders p.
constexpr std::array<int, 3> order_methods { 1, 2, 4 };
constexpr std::array<int, 3> nominal_orders { 1, 2, 4 };

// A least-squares line of lg e against lg h over the longest run of at
// least min_fit_cells consecutive cells above the floor: its slope, the
// centre of the points it was fitted to, their range of lg h and the rows.
constexpr size_t min_fit_cells = 3;
struct SlopeFit {
    bool fitted = false;
    double slope = 0;
    double cx = 0, cy = 0;
    double lo = 0, hi = 0;
    size_t first = 0, count = 0;
};

// Where the solution through the start is not unique (on a boundary of the
// region where the right-hand side is undefined, or on a singular solution
// of the catalogue), and which branch the errors are measured against.
struct StartBranch {
    bool not_unique = false;
    const char* where = ""; // what the start lies on
    bool other_branch = false; // the methods leave the solution through the start
    long double x0 = 0, y0 = 0; // the point the reference solution starts from
};

struct OrderTable {
    int equation = 0;
    float x0 = 0, y0 = 0;
    double to = 0;
    // X1 as the runs hold it (float's rounding of X1 for a float run): the
    // controlled method's last step ends there.
    double target = 0;
    std::array<bool, 3> shown { true, true, true }; // the columns asked for
    bool controlled_shown = true;
    StartBranch branch;
    bool truth_ended = false; // the reference solution has no value at X1
    double truth_end = 0; // the x (a system: the time) where it ends
    long double truth_last = 0; // the last x (time) found with a value
    bool system = false;
    bool double_precision = false;
    std::vector<double> steps; // h, h/2, ...
    std::vector<long> counts; // N of each step
    std::vector<double> ends; // x0 + N h (N h for a system) as the runs compute it
    std::array<std::vector<OrderCell>, 3> cells; // [method column][row]
    std::array<SlopeFit, 3> fit {}; // fitted to the rows above the floor
    std::vector<double> tolerances; // E, E/2, ... for the controlled method
    std::vector<OrderCell> controlled;
    SlopeFit controlled_fit; // lg e against lg E
    bool capped = false; // rows of smaller steps left out by the work cap
    long work_cap = order_work_cap;
};

// What the runs of one table are: X1 (x, or the time of a system), how many
// times the step is halved, which methods, the arithmetic and the cap on
// the work.
struct OrderSettings {
    double to = 0;
    long halvings = 6;
    // 1..4 of the methods to run (empty: all four).
    std::vector<int> methods;
    bool double_precision = false;
    long work_cap = order_work_cap;
    // Each cell's largest error along its run (the records print it; the
    // accuracy view, which does not, is spared its cost).
    bool largest_error = true;
};

// A run's floor, measured: its error against that of the same run in the
// next wider type (`in_double`: the run itself is double).
void measure_floor(OrderCell& cell, const OrderCell& twin, bool in_double);
// The step-halving estimates of a method of order p between neighbouring rows.
void estimate_errors(std::vector<OrderCell>& cells, int p);
// The observed orders between neighbouring rows (`same_end`: only where both
// end at the same x or time).
void observe_orders(std::vector<OrderCell>& cells, bool same_end);
// The least-squares slope of lg e against lg h (hs: the rows' h or E).
SlopeFit fit_slope(const std::vector<double>& hs, const std::vector<OrderCell>& cells);
