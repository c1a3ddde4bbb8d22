#include "records/order.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "experiment/lab.h"
#include "experiment/methods.h"
#include "experiment/rhs.h"
#include "numeric/solution.h"
#include "platform/output_file.h"
#include "plot/catalogue.h"
#include "records/picture.h"

namespace {

// Follows a run to its last point, or for the controlled method to the
// first point at or past X1, with the largest error along the way.
struct Capture {
    double to;
    bool forwards;
    bool system;
    bool stop_at_target; // the controlled method: stop on reaching X1
    true_solution solution;
    run_point last {};
    bool any = false;
    bool lost = false; // the solution had no value at a point of the run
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
        if (c.solution.at(c.at(), ex, ey))
            c.max_error = std::max(c.max_error, exact_error(p.x, p.y, ex, ey));
        else
            c.lost = true;
        if (!c.stop_at_target)
            return true;
        return c.forwards ? c.at() < c.to : c.at() > c.to;
    }
    static void on_end(void* self, run_end why) { static_cast<Capture*>(self)->why = why; }

    long double at() const { return system ? last.t : last.x; }
};

// Runs method mt from the start point to X1: the fixed-step methods in
// `steps` steps, the controlled one until it reaches X1 in at most `steps`;
// the error at the end against the solution.
OrderCell measure(int mt, const OrderTable& t, long steps, record_arithmetic a)
{
    const bool forwards = !(origin.H0 < 0);
    const bool controlled = mt == 3;
    Capture c { t.to, forwards, t.system, controlled,
        true_solution(current_model(), t.x0, t.y0, forwards) };
    record_run(mt, t.x0, t.y0, steps, { &Capture::on_point, &Capture::on_end, &c }, a);
    OrderCell cell;
    if (!c.any)
        return cell;
    cell.x = static_cast<double>(c.last.x);
    cell.y = static_cast<double>(c.last.y);
    cell.at = static_cast<double>(c.at());
    cell.steps = c.last.step;
    cell.rejected = c.rejected;
    cell.max_error = c.max_error;
    const bool arrived
        = controlled ? (forwards ? cell.at >= t.to : cell.at <= t.to) : c.last.step == steps;
    // The controlled method stopped short by the work cap, not by the window.
    cell.capped = controlled && !arrived && c.why == run_end::steps;
    long double ex = 0, ey = 0;
    if (!arrived || c.lost || !c.solution.at(c.at(), ex, ey))
        return cell;
    cell.reached = true;
    cell.error = exact_error(c.last.x, c.last.y, ex, ey);
    return cell;
}

// A run's floor, measured: its error against that of the same run in the
// next wider type. Where rounding does not matter the two agree to far
// better than half.
void measure_floor(OrderCell& cell, const OrderCell& twin)
{
    if (!cell.reached || !twin.reached)
        return;
    cell.has_double = true;
    cell.double_error = twin.error;
    cell.floor = std::fabs(cell.error - twin.error) > twin.error / 2;
}

// (y(h) - y(h/2)) / (2^p - 1) between neighbouring rows that end at the
// same point: the error of the finer run as step halving estimates it.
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

// Least-squares slope of lg e against lg h over the rows above the floor.
SlopeFit fit_slope(const std::vector<double>& hs, const std::vector<OrderCell>& cells)
{
    SlopeFit fit;
    double n = 0, sx = 0, sy = 0, sxx = 0, sxy = 0, lo = 1e300, hi = -1e300;
    for (size_t k = 0; k < cells.size(); ++k) {
        if (!cells[k].reached || cells[k].floor || !(cells[k].error > 0))
            continue;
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
    if (n < 2 || d == 0)
        return fit;
    fit = { true, (n * sxy - sx * sy) / d, sx / n, sy / n, lo, hi };
    return fit;
}

void print_cell(std::FILE* out, const OrderCell& c, bool with_order)
{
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
              "the start point to x = X1 (to the time X1 for the systems 9-12) with the\n"
              "N = round((X1 - x0) / H) steps of h = (X1 - x0) / N, then 2N of h/2, ...\n"
              "(K halvings, default 6), the n-th point at x0 + n h. It prints each\n"
              "method's global error at X1 against the solution (computed in long\n"
              "double), the observed order\n"
              "log2(e(h) / e(h/2)), the largest error along the run and the step-halving\n"
              "estimate. The controlled method's rows halve the tolerance E instead, with\n"
              "its steps, its error against E and the exponent of error against E. A\n"
              "float cell whose error differs from that of the same run in double by more\n"
              "than half is marked \"floor\" and left out of the slope. The start point,\n"
              "step and tolerance are the catalogue's unless given.\n";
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
    c.options.push_back(precision_option(r));
    c.options.push_back(output_option(
        r, "--csv", r.csv, "CSV to FILE as well; - for the CSV alone on standard output"));
    for (CommandOption& o : picture_options(r, "the errors against h on log-log axes"))
        c.options.push_back(std::move(o));
    c.notes = "The CSV columns: method,h,steps,x_end,error,max_error,richardson,order,floor,\n"
              "one row per method and step; the controlled method's h is its tolerance E.\n"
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
    // N = round((X1 - x0) / H) steps of h = (X1 - x0) / N end at X1; each
    // row halves h and doubles N, so that every row ends at the same x.
    const long n0 = std::lround(span / H);
    const float h0 = static_cast<float>(span / static_cast<double>(n0));
    for (long k = 0; k <= r.halvings; ++k) {
        const float h
            = static_cast<float>(std::ldexp(static_cast<double>(h0), -static_cast<int>(k)));
        const long n = n0 << k;
        // The twins are not counted: they take as long again.
        const long row_work = n * static_cast<long>(order_methods.size());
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
            OrderCell cell = measure(order_methods[m], t, n, run);
            measure_floor(cell, measure(order_methods[m], t, n, twin));
            t.cells[m].push_back(cell);
        }
        // The controlled method with E / 2^k, from the step H.
        const float e
            = static_cast<float>(std::ldexp(static_cast<double>(E), -static_cast<int>(k)));
        t.tolerances.push_back(e);
        origin.H0 = H;
        origin.E0 = e;
        // The controlled run takes what is left of the work; its twin is
        // held to the same.
        constexpr long max_controlled = 100'000'000;
        const long most = std::min(max_controlled, work_left);
        OrderCell cell = measure(3, t, most, run);
        work_left -= cell.steps;
        measure_floor(cell, measure(3, t, most, twin));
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

void print_orders(const OrderTable& t, std::FILE* out)
{
    if (t.equation == 0 && lab_open())
        std::fprintf(out, "equation \"%s\"",
            current_lab.equations[static_cast<size_t>(current_lab_equation)].rhs_text.c_str());
    else
        std::fprintf(out, "equation %d", t.equation);
    std::fprintf(out, " from (%.9g, %.9g) to %s = %.9g in %s\n", static_cast<double>(t.x0),
        static_cast<double>(t.y0), t.system ? "t" : "x", t.to,
        t.double_precision ? "double (--precision double)" : "float (the screen's arithmetic)");
    std::fprintf(out,
        t.system ? "error: the distance from the solution at t_end = N h (X1 to the rounding"
                   " of h),\n       N = round(X1 / H) steps of h = X1 / N, then 2N of h/2, ...\n"
                 : "error: the distance from the solution at x_end = x0 + N h (X1 to the"
                   " rounding of h),\n       N = round((X1 - x0) / H) steps of h = (X1 - x0) /"
                   " N, then 2N of h/2, ...\n");
    std::fprintf(out, "%12s %9s %14s %12s %6s %12s %6s %12s %6s\n", "h", "N",
        t.system ? "t_end" : "x_end", "euler", "order", "heun", "order", "rk4", "order");
    bool floor_seen = false;
    bool lost = false;
    for (size_t k = 0; k < t.steps.size(); ++k) {
        std::fprintf(out, "%12.6g %9ld %14.9g", t.steps[k], t.counts[k], t.ends[k]);
        for (const auto& column : t.cells) {
            print_cell(out, column[k], true);
            floor_seen = floor_seen || column[k].floor;
            lost = lost || !column[k].reached;
        }
        std::fputc('\n', out);
    }
    std::fprintf(out, "%12s %9s %14s", "slope", "", "");
    for (size_t m = 0; m < t.cells.size(); ++m) {
        if (t.fit[m].fitted)
            std::fprintf(out, " %12s %6.3f", "", t.fit[m].slope);
        else
            std::fprintf(out, " %12s %6s", "", "-");
    }
    std::fputc('\n', out);

    std::fputs("\nlargest error along the run, and the step-halving estimate\n"
               "(y(2h) - y(h)) / (2^p - 1) of the error at the end, p = 1, 2, 4:\n",
        out);
    std::fprintf(out, "%12s %12s %12s %12s %12s %12s %12s\n", "h", "euler max", "estimate",
        "heun max", "estimate", "rk4 max", "estimate");
    for (size_t k = 0; k < t.steps.size(); ++k) {
        std::fprintf(out, "%12.6g", t.steps[k]);
        for (const auto& column : t.cells) {
            const OrderCell& c = column[k];
            if (c.reached)
                std::fprintf(out, " %12.4e", c.max_error);
            else
                std::fprintf(out, " %12s", "-");
            if (c.has_richardson)
                std::fprintf(out, " %12.4e", c.richardson);
            else
                std::fprintf(out, " %12s", "");
        }
        std::fputc('\n', out);
    }

    std::fprintf(out, "\n%12s %14s %9s %9s %12s %10s %8s\n", "E", t.system ? "t_end" : "x_end",
        "accepted", "rejected", "controlled", "error/E", "exponent");
    for (size_t k = 0; k < t.tolerances.size(); ++k) {
        const OrderCell& c = t.controlled[k];
        std::fprintf(out, "%12.6g %14.9g %9ld %9ld", t.tolerances[k], c.at, c.steps, c.rejected);
        if (c.capped)
            std::fprintf(out, " %12s", "cap");
        else
            print_cell(out, c, false);
        if (c.reached)
            std::fprintf(out, " %10.3g", c.error / t.tolerances[k]);
        else
            std::fprintf(out, " %10s", "");
        if (c.has_order)
            std::fprintf(out, " %8.3f", c.order);
        else if (c.floor)
            std::fprintf(out, " %8s", "floor");
        std::fputc('\n', out);
        floor_seen = floor_seen || c.floor;
        lost = lost || (!c.reached && !c.capped);
    }
    if (t.controlled_fit.fitted)
        std::fprintf(out, "%12s %14s %9s %9s %12s %10s %8.3f  (slope of lg e against lg E)\n",
            "exponent", "", "", "", "", "", t.controlled_fit.slope);
    std::fputs("\nE: the controlled method halves a step whose estimate |Heun - Euler| of its\n"
               "   error is above 5 E and doubles the step after one below 0.2 E. E bounds\n"
               "   that estimate for each step, within the band; it does not bound the error\n"
               "   at X1, which adds up the errors of all the steps.\n",
        out);
    if (floor_seen)
        std::fputs(t.double_precision
                ? "floor: the error differs from the error of the same run in long double by\n"
                  "       more than half of it: rounding, not the step, sets it; no order is\n"
                  "       given there and the slope leaves it out.\n"
                : "floor: the float error differs from the error of the same run in double by\n"
                  "       more than half of it: rounding, not the step, sets it; no order is\n"
                  "       given there and the slope leaves it out.\n",
            out);
    if (lost)
        std::fputs(
            "-: the run did not reach X1 (it left the window or met an undefined point)\n", out);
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
    std::fputs("method,h,steps,x_end,error,max_error,richardson,order,floor\n", out);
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
        std::fprintf(out, ",%d\n", c.floor ? 1 : 0);
    };
    for (size_t m = 0; m < t.cells.size(); ++m)
        for (size_t k = 0; k < t.steps.size(); ++k)
            row(method_name(order_methods[m]), t.steps[k], t.cells[m][k]);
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
