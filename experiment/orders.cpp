#include "experiment/orders.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "experiment/lab.h"
#include "experiment/lab_options.h"
#include "experiment/methods.h"
#include "experiment/rhs.h"
#include "numeric/equations.h"
#include "numeric/solution.h"
#include "plot/catalogue.h"

namespace {

// Follows a run to its last point, or for the controlled method to the
// first point at or past X1, with the largest error along the way.
struct Capture {
    double to;
    bool forwards;
    bool system;
    bool stop_at_target; // the controlled method: stop on reaching X1
    bool along; // measure the largest error along the way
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
        if (c.along && !behind && !c.ended) {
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

// The reference solution at the ends of the runs. The runs that arrive
// end within a rounding of X1, so the reference is integrated once to a
// point nine tenths of the way and from there, in a copy, to each end:
// the value at an end does not depend on which runs asked before it (an
// end behind that point is integrated from the start).
class EndTruths {
public:
    bool at(const OrderTable& t, bool forwards, long double s, long double& x, long double& y)
    {
        for (const Known& k : m_known)
            if (k.s == s) {
                x = k.x;
                y = k.y;
                return k.has;
            }
        if (!m_near) {
            m_near.emplace(current_model(), t.branch.x0, t.branch.y0, forwards);
            const long double from = t.system ? 0 : t.branch.x0;
            long double nx = 0, ny = 0;
            m_near->at(from + (static_cast<long double>(t.target) - from) * 0.9L, nx, ny);
        }
        true_solution from_near = *m_near;
        Known k { s, from_near.at(s, x, y), x, y };
        m_known.push_back(k);
        return k.has;
    }

private:
    struct Known {
        long double s;
        bool has;
        long double x, y;
    };
    std::optional<true_solution> m_near;
    std::vector<Known> m_known;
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
// `steps`; the error at the end against the reference solution, and with
// `along` the largest error along the way.
OrderCell measure(
    int mt, const OrderTable& t, long steps, record_arithmetic a, bool along, EndTruths& truths)
{
    const bool forwards = !(origin.H0 < 0);
    const bool controlled = mt == 3;
    Capture c { t.target, forwards, t.system, controlled, along,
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
    // The reference at the end is integrated straight from its start, so
    // that the error at the end does not depend on the points asked for
    // on the way.
    long double ex = 0, ey = 0;
    if (t.truth_ended || c.ended || !truths.at(t, forwards, c.at(), ex, ey)) {
        cell.no_solution = true;
        return cell;
    }
    cell.reached = true;
    cell.error = exact_error(c.last.x, c.last.y, ex, ey);
    return cell;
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
    // The solution integrated to the last point found with a value: each
    // question goes on from there in a copy, so that the bisection costs
    // about two integrations to the end.
    true_solution reached(m, t.branch.x0, t.branch.y0, forwards);
    auto has = [&](long double at) {
        true_solution further = reached;
        long double x = 0, y = 0;
        if (!further.at(at, x, y))
            return false;
        reached = further;
        return true;
    };
    if (has(t.target))
        return;
    t.truth_ended = true;
    // To a millionth of the way.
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

// The smallest step must leave the run a sensible number of steps.
constexpr double max_run = 2e8;

double span_of(const OrderSettings& s, float x0)
{
    return is_system_equation(N_prim) ? s.to : s.to - static_cast<double>(x0);
}

} // namespace

OrderProblem order_problem(const OrderSettings& s, float x0)
{
    const float H = origin.H0;
    const double span = span_of(s, x0);
    if (!(span / H > 0))
        return OrderProblem::behind;
    // One step past twice the way would end the runs far beyond X1.
    if (std::lround(span / H) < 1)
        return OrderProblem::step_too_long;
    if (span / H * std::ldexp(1.0, static_cast<int>(s.halvings)) > max_run)
        return OrderProblem::too_many_steps;
    if (!usable_tolerance(std::ldexp(origin.E0, -static_cast<int>(s.halvings))))
        return OrderProblem::tolerance;
    return OrderProblem::none;
}

void fill_orders(const OrderSettings& s, float x0, float y0, OrderTable& t)
{
    t.to = s.to;
    t.double_precision = s.double_precision;
    t.x0 = x0;
    t.y0 = y0;
    t.system = is_system_equation(N_prim);
    const float H = origin.H0;
    const double span = span_of(s, x0);
    // The runs of the table, and each run's twin in the next wider type:
    // double for float, long double for double.
    const record_arithmetic run { s.double_precision, true };
    const record_arithmetic twin { true, true, s.double_precision };
    const float E = origin.E0;
    t.work_cap = s.work_cap;
    long work_left = s.work_cap;
    for (size_t m = 0; m < order_methods.size(); ++m)
        t.shown[m] = s.methods.empty()
            || std::find(s.methods.begin(), s.methods.end(), order_methods[m]) != s.methods.end();
    t.controlled_shown
        = s.methods.empty() || std::find(s.methods.begin(), s.methods.end(), 3) != s.methods.end();
    const long shown_columns = std::count(t.shown.begin(), t.shown.end(), true);
    // X1 as the runs' number type holds it: the controlled method lands there.
    t.target = t.system || s.double_precision ? s.to : static_cast<float>(s.to);
    // N = round((X1 - x0) / H) steps of h = (X1 - x0) / N end at X1; each
    // row halves h and doubles N, so that every row ends at the same x.
    const long n0 = std::lround(span / H);
    const float h0 = static_cast<float>(span / static_cast<double>(n0));
    const float finest
        = static_cast<float>(std::ldexp(static_cast<double>(h0), -static_cast<int>(s.halvings)));
    find_branch(t, n0 << s.halvings, finest);
    find_truth_end(t);
    EndTruths truths;
    for (long k = 0; k <= s.halvings; ++k) {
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
                : s.double_precision ? static_cast<double>(end)
                                     : static_cast<float>(end));
        origin.H0 = h;
        for (size_t m = 0; m < order_methods.size(); ++m) {
            OrderCell cell;
            if (t.shown[m]) {
                cell = measure(order_methods[m], t, n, run, s.largest_error, truths);
                // A floor is measured only on a run that reached the solution.
                if (cell.reached)
                    measure_floor(cell, measure(order_methods[m], t, n, twin, false, truths),
                        s.double_precision);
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
        OrderCell cell = measure(3, t, most, run, s.largest_error, truths);
        work_left -= cell.steps;
        if (cell.reached)
            measure_floor(cell, measure(3, t, most, twin, false, truths), s.double_precision);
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
}
