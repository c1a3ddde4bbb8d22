#include "records/order.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "experiment/lab.h"
#include "experiment/methods.h"
#include "experiment/rhs.h"
#include "numeric/equations.h"
#include "numeric/solution.h"
#include "platform/output_file.h"
#include "plot/catalogue.h"
#include "records/picture.h"
#include "records/record_texts.h"

namespace {

// Follows a run to its last point, or for the controlled method to the
// first point at or past X1, with the largest error along the way.
struct Capture {
    double to;
    bool forwards;
    bool system;
    bool stop_at_target; // the controlled method: stop on reaching X1
    true_solution solution;
    long double from = 0; // where the reference solution starts
    bool ended = false; // the solution had no value at a point of the run
    // Where the solution is known to end: no value is asked for past it.
    bool has_last_value = false;
    long double last_value = 0;
    run_point last {};
    bool any = false;
    long rejected = 0;
    double max_error = 0;
    run_end why = run_end::steps;

    static bool on_point(void* self, const run_point& p)
    {
        auto& c = *static_cast<Capture*>(self);
        c.last = p;
        c.any = true;
        c.rejected += p.halvings;
        long double ex = 0, ey = 0;
        // Points before the reference's start (the start itself, on a
        // branch found further on) have no error of their own.
        // Once the solution has ended, it has no value further on.
        const long double at = c.at();
        const bool behind = c.forwards ? at < c.from : at > c.from;
        if (c.has_last_value && (c.forwards ? at > c.last_value : at < c.last_value))
            c.ended = true;
        if (!behind && !c.ended) {
            if (c.solution.at(at, ex, ey))
                c.max_error = std::max(c.max_error, exact_error(p.x, p.y, ex, ey));
            else
                c.ended = true;
        }
        if (!c.stop_at_target)
            return true;
        return c.forwards ? c.at() < c.to : c.at() > c.to;
    }
    static void on_end(void* self, run_end why) { static_cast<Capture*>(self)->why = why; }

    long double at() const { return system ? last.t : last.x; }
};

// The records' arithmetic of the runs: a lab's closed ranges, and the
// controlled method landing on X1.
record_arithmetic record_ends(record_arithmetic a, const OrderTable& t)
{
    a.closed_ranges = lab_open();
    a.land = true;
    a.land_at = t.target;
    return a;
}

// Runs method mt from the start point to X1: the fixed-step methods in
// `steps` steps, the controlled one until it lands on X1 in at most
// `steps`; the error at the end against the reference solution.
OrderCell measure(int mt, const OrderTable& t, long steps, record_arithmetic a)
{
    const bool forwards = !(origin.H0 < 0);
    const bool controlled = mt == 3;
    Capture c { t.target, forwards, t.system, controlled,
        true_solution(current_model(), t.branch.x0, t.branch.y0, forwards),
        t.system ? 0 : t.branch.x0 };
    c.has_last_value = t.truth_ended;
    c.last_value = t.truth_last;
    record_run(
        mt, t.x0, t.y0, steps, { &Capture::on_point, &Capture::on_end, &c }, record_ends(a, t));
    OrderCell cell;
    cell.why = c.why;
    if (!c.any)
        return cell;
    cell.x = static_cast<double>(c.last.x);
    cell.y = static_cast<double>(c.last.y);
    cell.at = static_cast<double>(c.at());
    cell.steps = c.last.step;
    cell.rejected = c.rejected;
    cell.max_error = c.max_error;
    cell.arrived = controlled ? cell.at == t.target : c.last.step == steps;
    // The controlled method stopped short by the work cap, not by the window.
    cell.capped = controlled && !cell.arrived && c.why == run_end::steps;
    if (!cell.arrived)
        return cell;
    long double ex = 0, ey = 0;
    if (t.truth_ended || c.ended || !c.solution.at(c.at(), ex, ey)) {
        cell.no_solution = true;
        return cell;
    }
    cell.reached = true;
    cell.error = exact_error(c.last.x, c.last.y, ex, ey);
    return cell;
}

// A run's floor, measured: its error against that of the same run in the
// next wider type. Where rounding does not matter the two agree to far
// better than floor_fraction.
void measure_floor(OrderCell& cell, const OrderCell& twin, bool in_double)
{
    if (!cell.reached || !twin.reached)
        return;
    cell.has_double = true;
    cell.double_error = twin.error;
    // An error within two units in the last place of the point is its
    // rounding, whatever the twin says.
    const double ulp
        = std::ldexp(std::max(std::fabs(cell.x), std::fabs(cell.y)), in_double ? -52 : -23);
    cell.floor
        = std::fabs(cell.error - twin.error) > twin.error * floor_fraction || cell.error <= 2 * ulp;
}

// (y(h) - y(h/2)) / (2^p - 1) between neighbouring rows that end at the
// same point: the error of the finer run as step halving estimates it,
// marked where either run is floor.
void estimate_errors(std::vector<OrderCell>& cells, int p)
{
    for (size_t k = 1; k < cells.size(); ++k) {
        const OrderCell& a = cells[k - 1];
        OrderCell& b = cells[k];
        if (!a.reached || !b.reached || b.steps != 2 * a.steps || a.at != b.at)
            continue;
        b.has_richardson = true;
        b.richardson
            = exact_error(a.x, a.y, static_cast<long double>(b.x), b.y) / (std::ldexp(1.0, p) - 1);
        b.richardson_floor = a.floor || b.floor;
    }
}

// log2(e(h) / e(h/2)) between neighbouring rows that end at the same x
// (or time), where both are measured and above the floor.
void observe_orders(std::vector<OrderCell>& cells, bool same_end)
{
    for (size_t k = 1; k < cells.size(); ++k) {
        const OrderCell& a = cells[k - 1];
        OrderCell& b = cells[k];
        if (a.reached && b.reached && !a.floor && !b.floor && a.error > 0 && b.error > 0
            && (!same_end || a.at == b.at)) {
            b.has_order = true;
            b.order = std::log2(a.error / b.error);
        }
    }
}

bool fits(const OrderCell& c)
{
    return c.reached && !c.floor && c.error > 0;
}

// Least-squares slope of lg e against lg h over the longest run of
// consecutive cells above the floor (the later one of two as long, nearer
// the limit h -> 0), when it has at least min_fit_cells.
SlopeFit fit_slope(const std::vector<double>& hs, const std::vector<OrderCell>& cells)
{
    SlopeFit fit;
    size_t best = 0, best_count = 0;
    for (size_t k = 0; k < cells.size();) {
        if (!fits(cells[k])) {
            ++k;
            continue;
        }
        size_t e = k;
        while (e < cells.size() && fits(cells[e]))
            ++e;
        if (e - k >= best_count) {
            best = k;
            best_count = e - k;
        }
        k = e;
    }
    if (best_count < min_fit_cells)
        return fit;
    double n = 0, sx = 0, sy = 0, sxx = 0, sxy = 0, lo = 1e300, hi = -1e300;
    for (size_t k = best; k < best + best_count; ++k) {
        const double x = std::log10(std::fabs(hs[k]));
        const double y = std::log10(cells[k].error);
        n += 1;
        sx += x;
        sy += y;
        sxx += x * x;
        sxy += x * y;
        lo = std::min(lo, x);
        hi = std::max(hi, x);
    }
    const double d = n * sxx - sx * sx;
    if (d == 0)
        return fit;
    fit = { true, (n * sxy - sx * sy) / d, sx / n, sy / n, lo, hi, best, best_count };
    return fit;
}

// What the catalogue's start lies on where its solution is not unique: the
// singular solutions y = +-1 of equation 1 and y = +-2 of equation 3, the
// envelope y = 2|x| sign y of equation 2 and the parabola y = -x^2/2 of
// equation 6 (to the closeness its closed form takes as on it).
const char* singular_set(int n, long double x, long double y)
{
    const long double ax = std::fabs(x), ay = std::fabs(y);
    switch (n) {
    case 1:
        return ay == 1 ? "the singular solution y = sign(y0)" : nullptr;
    case 2:
        return std::fabs(ay - 2 * ax) < 5e-8L ? "the envelope y = 2|x| sign(y)" : nullptr;
    case 3:
        return ay == 2 ? "the singular solution y = 2 sign(y0)" : nullptr;
    case 6:
        return std::fabs(x * x / 2 + y) < 5e-8L ? "the parabola y = -x^2/2" : nullptr;
    default:
        return nullptr;
    }
}

// Whether the right-hand side is undefined at points next to the start
// (a millionth of the ranges away) though defined at it: the start is on a
// boundary of the region.
bool on_region_boundary(const numeric::Model& m, double x, double y)
{
    const double dx = (m.ranges.max_x - m.ranges.min_x) * 1e-6;
    const double dy = (m.ranges.max_y - m.ranges.min_y) * 1e-6;
    return numeric::with_equation(m.number, [&](auto n) {
        constexpr int N = decltype(n)::value;
        auto undefined = [&](double px, double py) {
            bool u = false;
            rhs::rf_n<N, double>(m, px, py, u);
            return u;
        };
        if (undefined(x, y))
            return false;
        return undefined(x + dx, y) || undefined(x - dx, y) || undefined(x, y + dy)
            || undefined(x, y - dy);
    });
}

// Follows the finest Runge-Kutta run in long double and keeps the points
// after 1, 2, 4, ... of its steps, up to half the way.
struct BranchPoints {
    long half;
    std::vector<run_point> points;

    static bool on_point(void* self, const run_point& p)
    {
        auto& b = *static_cast<BranchPoints*>(self);
        if (p.step > 0 && (p.step & (p.step - 1)) == 0)
            b.points.push_back(p);
        return p.step < b.half;
    }
    static void on_end(void*, run_end) { }
};

// Where the start is not unique, the branch the methods follow: the
// solution through the first point of the finest long double Runge-Kutta
// run (after 1, 2, 4, ... steps) whose solution at X1 is not the one
// through the start. The errors are measured against it; a run that stays
// on the solution through the start keeps that one.
void find_branch(OrderTable& t, long finest, float h)
{
    StartBranch& b = t.branch;
    b.x0 = t.x0;
    b.y0 = t.y0;
    if (t.system)
        return;
    const numeric::Model m = current_model();
    const char* set = singular_set(m.number, t.x0, t.y0);
    if (set == nullptr && on_region_boundary(m, t.x0, t.y0))
        set = "a boundary of the region where the right-hand side is undefined";
    if (set == nullptr)
        return;
    b.not_unique = true;
    b.where = set;
    const bool forwards = !(h < 0);
    long double sx = 0, sy = 0;
    true_solution through_start(m, t.x0, t.y0, forwards);
    const bool start_has = through_start.at(t.target, sx, sy);
    BranchPoints points { std::max(1L, finest / 2), {} };
    const float saved = origin.H0;
    origin.H0 = h;
    record_arithmetic wide { true, true, true };
    wide.closed_ranges = lab_open();
    record_run(
        4, t.x0, t.y0, finest, { &BranchPoints::on_point, &BranchPoints::on_end, &points }, wide);
    origin.H0 = saved;
    for (const run_point& p : points.points) {
        long double px = 0, py = 0;
        true_solution through(m, p.x, p.y, forwards);
        const bool has = through.at(t.target, px, py);
        const bool differs
            = has != start_has || (has && std::fabs(py - sy) > 1e-9L * (1 + std::fabs(sy)));
        if (differs) {
            b.other_branch = true;
            b.x0 = p.x;
            b.y0 = p.y;
            return;
        }
    }
}

// Where the reference solution ends on the way to X1, by bisection between
// the last x (time) with a value and the first without.
void find_truth_end(OrderTable& t)
{
    const numeric::Model m = current_model();
    const bool forwards = !(origin.H0 < 0);
    auto has = [&](long double at) {
        true_solution s(m, t.branch.x0, t.branch.y0, forwards);
        long double x = 0, y = 0;
        return s.at(at, x, y);
    };
    if (has(t.target))
        return;
    t.truth_ended = true;
    // To a millionth of the way: each question integrates up to the end.
    long double lo = t.system ? 0 : t.branch.x0, hi = t.target;
    for (int k = 0; k < 20; ++k) {
        const long double mid = lo / 2 + hi / 2;
        if (mid == lo || mid == hi)
            break;
        (has(mid) ? lo : hi) = mid;
    }
    t.truth_last = lo;
    t.truth_end = static_cast<double>(lo / 2 + hi / 2);
}

const char* end_reason(run_end why)
{
    switch (why) {
    case run_end::left_window:
        return "left the window";
    case run_end::undefined:
        return "met a point where the right-hand side is undefined";
    case run_end::infinite:
        return "met an infinite slope";
    default:
        return "stopped";
    }
}

void print_cell(std::FILE* out, const OrderCell& c, bool with_order)
{
    if (c.no_solution) {
        char value[32];
        std::snprintf(value, sizeof value, "y=%.4g", c.y);
        std::fprintf(out, " %12s", value);
        if (with_order)
            std::fprintf(out, " %6s", "no sol");
        return;
    }
    if (!c.reached) {
        std::fprintf(out, " %12s", "-");
        if (with_order)
            std::fprintf(out, " %6s", "");
        return;
    }
    std::fprintf(out, " %12.4e", c.error);
    if (!with_order)
        return;
    if (c.has_order)
        std::fprintf(out, " %6.3f", c.order);
    else if (c.floor)
        std::fprintf(out, " %6s", "floor");
    else
        std::fprintf(out, " %6s", "");
}

} // namespace

Command order_command(OrderRequest& r, const std::string& data)
{
    Command c;
    c.name = "order";
    c.summary = "errors and observed orders";
    c.about = "Runs the Euler, Heun and Runge-Kutta methods of the experiment screen from\n"
              "the start point to x = X1 (to the time X1 for the systems 9-12) with\n"
              "N = round((X1 - x0) / H) steps of h = (X1 - x0) / N, then 2N of h/2, ...\n"
              "(K halvings, default 6), the n-th point at x0 + n h. It prints each\n"
              "method's global error at X1 against the solution (computed in long\n"
              "double), the observed order\n"
              "log2(e(h) / e(h/2)), the largest error along the run and the step-halving\n"
              "estimate. The controlled method's rows halve the tolerance E instead, with\n"
              "its steps, its error against E and the exponent of error against E; its\n"
              "last step is cut to end on X1. A float cell whose error differs from that\n"
              "of the same run in double (a double one's: in long double) by more than\n"
              "1/32 of it is marked \"floor\": it has no order and is left out of the\n"
              "slope, which is fitted over at least three consecutive cells above the\n"
              "floor, and an estimate from it is marked too. A run that reaches X1 after\n"
              "the solution has ended shows its value there (no sol); a start where the\n"
              "solution is not unique is named, with the branch the errors are measured\n"
              "against. The start point, step and tolerance are the catalogue's unless\n"
              "given.\n";
    c.options = run_options(r);
    c.instead = { { "--equation", "--rhs" } };
    // X1 is needed: it follows the equation in the usage line.
    c.options.insert(c.options.begin() + 1,
        { "--to", "X1", "where the runs end: x, or the time for a system",
            [&r](const std::string& v, std::string& error) {
                return parse_float("--to", v, r.to, error);
            },
            true });
    c.options.push_back({ "--halvings", "K", "how many times the step is halved (1-20)",
        [&r](const std::string& v, std::string& error) {
            return parse_count("--halvings", v, 1, 20, r.halvings, error);
        } });
    c.options.push_back({ "--method", "M", "euler, heun, controlled, rk4, all (default), a list",
        [&r](const std::string& v, std::string& error) {
            std::vector<int> methods;
            if (!methods_of(v, methods, error))
                return false;
            // The exact trace has no order of its own.
            methods.erase(std::remove(methods.begin(), methods.end(), 0), methods.end());
            if (methods.empty()) {
                error = "--method: the exact trace has no order; name a method";
                return false;
            }
            r.methods = methods;
            return true;
        } });
    c.options.push_back(precision_option(r));
    c.options.push_back(output_option(
        r, "--csv", r.csv, "CSV to FILE as well; - for the CSV alone on standard output"));
    for (CommandOption& o : picture_options(r, "the errors against h on log-log axes"))
        c.options.push_back(std::move(o));
    c.notes = "The CSV columns: method,h,steps,x_end,error,max_error,richardson,order,floor,\n"
              "estimate_floor,y_end,end, one row per method and step; the controlled\n"
              "method's h is its tolerance E; end is empty for a run measured at X1, else\n"
              "no_solution_at_x1, left_window, undefined, infinite or cap.\n"
              "One order run takes at most 100000000 steps of all its methods together\n"
              "(the twins in the wider type not counted); where that cap ends it, the\n"
              "table says so (cap).\n"
              "Bad input is reported on standard error with exit status 2.\n"
        + std::string(output_rules);
    c.check
        = [&r](const ParsedCommand&, std::string& error) { return check_run_request(r, error); };
    c.run = [&r, &data] { return run_order(r, data); };
    return c;
}

bool compute_orders(const OrderRequest& r, OrderTable& t, CommandError& error)
{
    t.equation = r.equation;
    t.to = r.to;
    t.double_precision = r.double_precision;
    if (!apply_run_request(r, t.x0, t.y0, error))
        return false;
    t.system = is_system_equation(N_prim);
    const float H = origin.H0;
    const double span = t.system ? r.to : r.to - static_cast<double>(t.x0);
    const std::string step_name = r.step_given ? "--step" : "the step of data_eq.dat";
    if (!(span / H > 0)) {
        error = { 2, "--to: X1 does not lie ahead of the start in the direction of " + step_name };
        return false;
    }
    // One step past twice the way would end the runs far beyond X1.
    if (std::lround(span / H) < 1) {
        char text[120];
        std::snprintf(text, sizeof text, "%s: the step %.9g is more than twice the way to X1",
            r.step_given ? "--step" : "data_eq.dat", static_cast<double>(H));
        error = { 2, text };
        return false;
    }
    // The smallest step must leave the run a sensible number of steps.
    constexpr double max_run = 2e8;
    if (span / H * std::ldexp(1.0, static_cast<int>(r.halvings)) > max_run) {
        error = { 2, "--step: too many steps to reach X1" };
        return false;
    }

    // The runs of the table, and each run's twin in the next wider type:
    // double for float, long double for double.
    const record_arithmetic run { r.double_precision, true };
    const record_arithmetic twin { true, true, r.double_precision };
    const float E = origin.E0;
    if (!usable_tolerance(std::ldexp(E, -static_cast<int>(r.halvings)))) {
        error = { 2,
            (r.tol_given ? "--tol" : "data_eq.dat (the tolerance)") + std::string(": halved ")
                + std::to_string(r.halvings) + " times it falls below the smallest normal float" };
        return false;
    }
    t.work_cap = r.work_cap;
    long work_left = r.work_cap;
    for (size_t m = 0; m < order_methods.size(); ++m)
        t.shown[m] = r.methods.empty()
            || std::find(r.methods.begin(), r.methods.end(), order_methods[m]) != r.methods.end();
    t.controlled_shown
        = r.methods.empty() || std::find(r.methods.begin(), r.methods.end(), 3) != r.methods.end();
    const long shown_columns = std::count(t.shown.begin(), t.shown.end(), true);
    // X1 as the runs' number type holds it: the controlled method lands there.
    t.target = t.system || r.double_precision ? r.to : static_cast<float>(r.to);
    // N = round((X1 - x0) / H) steps of h = (X1 - x0) / N end at X1; each
    // row halves h and doubles N, so that every row ends at the same x.
    const long n0 = std::lround(span / H);
    const float h0 = static_cast<float>(span / static_cast<double>(n0));
    const float finest
        = static_cast<float>(std::ldexp(static_cast<double>(h0), -static_cast<int>(r.halvings)));
    find_branch(t, n0 << r.halvings, finest);
    find_truth_end(t);
    for (long k = 0; k <= r.halvings; ++k) {
        const float h
            = static_cast<float>(std::ldexp(static_cast<double>(h0), -static_cast<int>(k)));
        const long n = n0 << k;
        // The twins are not counted: they take as long again.
        const long row_work = n * shown_columns;
        if (row_work > work_left) {
            t.capped = true;
            break;
        }
        work_left -= row_work;
        t.steps.push_back(h);
        t.counts.push_back(n);
        const long double end
            = (t.system ? 0 : static_cast<long double>(t.x0)) + n * static_cast<long double>(h);
        t.ends.push_back(t.system    ? static_cast<double>(end)
                : r.double_precision ? static_cast<double>(end)
                                     : static_cast<float>(end));
        origin.H0 = h;
        for (size_t m = 0; m < order_methods.size(); ++m) {
            OrderCell cell;
            if (t.shown[m]) {
                cell = measure(order_methods[m], t, n, run);
                measure_floor(cell, measure(order_methods[m], t, n, twin), r.double_precision);
            }
            t.cells[m].push_back(cell);
        }
        // The controlled method with E / 2^k, from the step H.
        const float e
            = static_cast<float>(std::ldexp(static_cast<double>(E), -static_cast<int>(k)));
        t.tolerances.push_back(e);
        if (!t.controlled_shown) {
            t.controlled.push_back({});
            continue;
        }
        origin.H0 = H;
        origin.E0 = e;
        // The controlled run takes what is left of the work; its twin is
        // held to the same.
        constexpr long max_controlled = 100'000'000;
        const long most = std::min(max_controlled, work_left);
        OrderCell cell = measure(3, t, most, run);
        work_left -= cell.steps;
        measure_floor(cell, measure(3, t, most, twin), r.double_precision);
        t.controlled.push_back(cell);
        origin.E0 = E;
    }
    origin.H0 = H;
    for (size_t m = 0; m < order_methods.size(); ++m) {
        observe_orders(t.cells[m], true);
        estimate_errors(t.cells[m], nominal_orders[m]);
        t.fit[m] = fit_slope(t.steps, t.cells[m]);
    }
    observe_orders(t.controlled, false);
    t.controlled_fit = fit_slope(t.tolerances, t.controlled);
    return true;
}

namespace {

// The lines under the tables that say what the marks mean and how the runs
// ended: each one printed once, where it is used.
struct Notes {
    bool floor = false;
    bool estimate_floor = false;
    bool no_slope = false;
    bool no_solution = false;
    bool capped = false;
    // The first run of each method that did not reach X1, and how it ended.
    std::vector<std::string> short_runs;
};

void note_short_run(
    Notes& notes, const char* name, const char* h_name, double h, const OrderCell& c, bool system)
{
    if (c.arrived || c.capped)
        return;
    for (const std::string& line : notes.short_runs)
        if (line.compare(0, std::strlen(name) + 1, std::string(name) + " ") == 0)
            return;
    char text[200];
    if (c.steps > 0 || c.why != run_end::none)
        std::snprintf(text, sizeof text, "%s %s at %s = %.9g (%s = %.6g, after %ld steps)", name,
            end_reason(c.why), system ? "t" : "x", c.at, h_name, h, c.steps);
    else
        std::snprintf(text, sizeof text, "%s did not start (%s = %.6g)", name, h_name, h);
    notes.short_runs.emplace_back(text);
}

const char* x_name(const OrderTable& t)
{
    return t.system ? "t" : "x";
}

} // namespace

void print_orders(const OrderTable& t, std::FILE* out)
{
    if (t.equation == 0 && lab_open())
        std::fprintf(out, "equation \"%s\"",
            current_lab.equations[static_cast<size_t>(current_lab_equation)].rhs_text.c_str());
    else
        std::fprintf(out, "equation %d", t.equation);
    std::fprintf(out, " from (%.9g, %.9g) to %s = %.9g in %s\n", static_cast<double>(t.x0),
        static_cast<double>(t.y0), x_name(t), t.to,
        t.double_precision ? "double (--precision double)" : "float (the screen's arithmetic)");
    const char* value = t.double_precision ? "%.17g" : "%.9g";
    if (t.branch.not_unique) {
        std::fprintf(out, "not unique: the start lies on %s, where more than one solution passes;",
            t.branch.where);
        if (t.branch.other_branch) {
            std::fputs(" the methods follow another branch than the exact trace: the errors are"
                       " measured against the solution through (",
                out);
            std::fprintf(out, value, static_cast<double>(t.branch.x0));
            std::fputs(", ", out);
            std::fprintf(out, value, static_cast<double>(t.branch.y0));
            std::fputs("), a point of the finest Runge-Kutta run in long double\n", out);
        } else {
            std::fputs(" the methods follow the solution through the start, which the errors are"
                       " measured against\n",
                out);
        }
    }
    if (t.truth_ended)
        std::fprintf(out,
            "no solution at X1: the solution through the start ends at %s = %.6g, before X1; a run"
            " that still reaches X1 gives its value there (y=..., no sol)\n",
            x_name(t), t.truth_end);
    std::fprintf(out,
        t.system ? "error: the distance from the solution at t_end = N h (X1 to the rounding"
                   " of h),\n       N = round(X1 / H) steps of h = X1 / N, then 2N of h/2, ...\n"
                 : "error: the distance from the solution at x_end = x0 + N h (X1 to the"
                   " rounding of h),\n       N = round((X1 - x0) / H) steps of h = (X1 - x0) /"
                   " N, then 2N of h/2, ...\n");
    Notes notes;
    std::fprintf(out, "%12s %9s %14s", "h", "N", t.system ? "t_end" : "x_end");
    const char* names[] = { "euler", "heun", "rk4" };
    for (size_t m = 0; m < t.cells.size(); ++m)
        if (t.shown[m])
            std::fprintf(out, " %12s %6s", names[m], "order");
    std::fputc('\n', out);
    for (size_t k = 0; k < t.steps.size(); ++k) {
        std::fprintf(out, "%12.6g %9ld %14.9g", t.steps[k], t.counts[k], t.ends[k]);
        for (size_t m = 0; m < t.cells.size(); ++m) {
            if (!t.shown[m])
                continue;
            const OrderCell& c = t.cells[m][k];
            print_cell(out, c, true);
            notes.floor = notes.floor || c.floor;
            notes.no_solution = notes.no_solution || c.no_solution;
            note_short_run(notes, names[m], "h", t.steps[k], c, t.system);
        }
        std::fputc('\n', out);
    }
    std::fprintf(out, "%12s %9s %14s", "slope", "", "");
    for (size_t m = 0; m < t.cells.size(); ++m) {
        if (!t.shown[m])
            continue;
        if (t.fit[m].fitted) {
            std::fprintf(out, " %12s %6.3f", "", t.fit[m].slope);
        } else {
            std::fprintf(out, " %12s %6s", "", "-");
            notes.no_slope = true;
        }
    }
    std::fputc('\n', out);

    std::fputs("\nlargest error along the run, and the step-halving estimate\n"
               "(y(2h) - y(h)) / (2^p - 1) of the error at the end, p = 1, 2, 4:\n",
        out);
    std::fprintf(out, "%12s", "h");
    for (size_t m = 0; m < t.cells.size(); ++m)
        if (t.shown[m])
            std::fprintf(
                out, " %12s %12s %5s", (std::string(names[m]) + " max").c_str(), "estimate", "");
    std::fputc('\n', out);
    for (size_t k = 0; k < t.steps.size(); ++k) {
        std::fprintf(out, "%12.6g", t.steps[k]);
        for (size_t m = 0; m < t.cells.size(); ++m) {
            if (!t.shown[m])
                continue;
            const OrderCell& c = t.cells[m][k];
            if (c.reached)
                std::fprintf(out, " %12.4e", c.max_error);
            else
                std::fprintf(out, " %12s", "-");
            if (c.has_richardson)
                std::fprintf(out, " %12.4e %5s", c.richardson, c.richardson_floor ? "floor" : "");
            else
                std::fprintf(out, " %12s %5s", "", "");
            notes.estimate_floor = notes.estimate_floor || c.richardson_floor;
        }
        std::fputc('\n', out);
    }

    if (t.controlled_shown) {
        std::fprintf(out, "\n%12s %14s %9s %9s %12s %10s %8s\n", "E", t.system ? "t_end" : "x_end",
            "accepted", "rejected", "controlled", "error/E", "exponent");
        for (size_t k = 0; k < t.tolerances.size(); ++k) {
            const OrderCell& c = t.controlled[k];
            std::fprintf(
                out, "%12.6g %14.9g %9ld %9ld", t.tolerances[k], c.at, c.steps, c.rejected);
            if (c.capped)
                std::fprintf(out, " %12s", "cap");
            else
                print_cell(out, c, false);
            if (c.reached)
                std::fprintf(out, " %10.3g", c.error / t.tolerances[k]);
            else if (c.no_solution)
                std::fprintf(out, " %10s", "no sol");
            else
                std::fprintf(out, " %10s", "");
            if (c.has_order)
                std::fprintf(out, " %8.3f", c.order);
            else if (c.floor)
                std::fprintf(out, " %8s", "floor");
            std::fputc('\n', out);
            notes.floor = notes.floor || c.floor;
            notes.no_solution = notes.no_solution || c.no_solution;
            note_short_run(notes, "controlled", "E", t.tolerances[k], c, t.system);
        }
        if (t.controlled_fit.fitted)
            std::fprintf(out, "%12s %14s %9s %9s %12s %10s %8.3f  %s\n", "exponent", "", "", "", "",
                "", t.controlled_fit.slope, text(RecordText::record_order_slope_note));
        std::fputs(
            "\nE: the controlled method halves a step whose estimate |Heun - Euler| of its\n"
            "   error is above 5 E and doubles the step after one below 0.2 E. E bounds\n"
            "   that estimate for each step, within the band; it does not bound the error\n"
            "   at X1, which adds up the errors of all the steps. Here its last step is cut\n"
            "   to end on X1 (on the screen the method steps past it).\n",
            out);
    }
    if (notes.floor)
        std::fprintf(out,
            "floor: the error differs from the error of the same run in %s by more than\n"
            "       1/32 of it: rounding, not the step, sets it; no order is given there\n"
            "       and the slope leaves it out.\n",
            t.double_precision ? "long double" : "double");
    if (notes.estimate_floor)
        std::fputs("floor (estimate): one of the two runs it compares is floor, so rounding sets"
                   " it too.\n",
            out);
    if (notes.no_slope)
        std::fputs("slope -: fewer than three consecutive cells above the floor, too few to fit"
                   " a slope.\n",
            out);
    if (notes.no_solution)
        std::fprintf(out,
            "no sol: the run reached X1 with the value y shown, but the solution through the"
            " start has none there (it ends at %s = %.6g).\n",
            x_name(t), t.truth_end);
    for (const std::string& line : notes.short_runs)
        std::fprintf(out, "-: %s, before X1.\n", line.c_str());
    bool capped = t.capped;
    for (const OrderCell& c : t.controlled)
        capped = capped || c.capped;
    if (capped)
        std::fprintf(out,
            "cap: the runs stopped at the cap on the work of one order run (%ld steps in\n"
            "     all)%s\n",
            t.work_cap, t.capped ? "; the rows of smaller steps were left out" : "");
}

void print_orders_csv(const OrderTable& t, std::FILE* out)
{
    const char* value = t.double_precision ? "%.17g" : "%.9g";
    std::fputs("method,h,steps,x_end,error,max_error,richardson,order,floor,estimate_floor,y_end,"
               "end\n",
        out);
    auto row = [&](const char* name, double h, const OrderCell& c) {
        std::fprintf(out, "%s,", name);
        std::fprintf(out, "%.9g,%ld,", h, c.steps);
        std::fprintf(out, value, c.at);
        std::fputc(',', out);
        if (c.reached)
            std::fprintf(out, "%.9g,%.9g", c.error, c.max_error);
        else
            std::fputc(',', out);
        std::fputc(',', out);
        if (c.has_richardson)
            std::fprintf(out, "%.9g", c.richardson);
        std::fputc(',', out);
        if (c.has_order)
            std::fprintf(out, "%.6g", c.order);
        std::fprintf(out, ",%d,%d,", c.floor ? 1 : 0, c.richardson_floor ? 1 : 0);
        std::fprintf(out, value, c.y);
        const char* end = c.no_solution     ? "no_solution_at_x1"
            : c.reached                     ? ""
            : c.capped                      ? "cap"
            : c.why == run_end::left_window ? "left_window"
            : c.why == run_end::undefined   ? "undefined"
            : c.why == run_end::infinite    ? "infinite"
                                            : "short";
        std::fprintf(out, ",%s\n", end);
    };
    for (size_t m = 0; m < t.cells.size(); ++m)
        if (t.shown[m])
            for (size_t k = 0; k < t.steps.size(); ++k)
                row(method_name(order_methods[m]), t.steps[k], t.cells[m][k]);
    if (t.controlled_shown)
        for (size_t k = 0; k < t.tolerances.size(); ++k)
            row("controlled", t.tolerances[k], t.controlled[k]);
}

int run_order(const OrderRequest& r, const std::string& data)
{
    CommandError error;
    auto fail = [&] { return command_failed("order", error); };
    if (!r.more_steps.empty()) {
        error = { 2, "--step: order takes one step H and halves it (--halvings)" };
        return fail();
    }
    RunOutputs outputs;
    if (r.csv != "-")
        outputs.add("the report", "-");
    if (!open_session(data, error, "order", session_needs(r))
        || !outputs.open(r, session_needs(r), error))
        return fail();
    OrderTable t;
    if (!compute_orders(r, t, error))
        return fail();
    std::string message;
    OutputFile report;
    report.open("-", message);
    if (r.csv == "-")
        print_orders_csv(t, report.stream());
    else
        print_orders(t, report.stream());
    if (!r.csv.empty() && r.csv != "-") {
        print_orders_csv(t, outputs.file("--csv").stream());
        if (!outputs.commit("--csv", error))
            return fail();
    }
    if (!r.png.empty() || !r.svg.empty()) {
        order_picture(t);
        if (!write_pictures(outputs, r, error))
            return fail();
    }
    if (!report.commit(message)) {
        error = { 1, message };
        return fail();
    }
    return 0;
}
