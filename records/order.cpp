#include "records/order.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "experiment/exact.h"
#include "experiment/methods.h"
#include "platform/output_file.h"
#include "plot/catalogue.h"
#include "records/picture.h"

namespace {

// Float keeps about 7 digits: a point rounded to float at every step carries
// a rounding error near 6e-8 of its size per step, growing like the square
// root of the number of steps. An error within a few times that has stopped
// falling with the step and gives no order.
constexpr double float_unit = 5.96e-8;
constexpr double floor_margin = 4;

double rounding_floor(double size, long steps)
{
    return floor_margin * float_unit * std::max(size, 1e-30)
        * std::sqrt(static_cast<double>(steps));
}

// Follows a run to its last point, or to the first point at or past X1.
struct Capture {
    double to;
    bool forwards;
    bool system;
    bool stop_at_target; // the controlled method: stop on reaching X1
    run_point last {};
    bool any = false;
    run_end why = run_end::steps;

    static bool on_point(void* self, const run_point& p)
    {
        auto& c = *static_cast<Capture*>(self);
        c.last = p;
        c.any = true;
        if (!c.stop_at_target)
            return true;
        return c.forwards ? c.at() < c.to : c.at() > c.to;
    }
    static void on_end(void* self, run_end why) { static_cast<Capture*>(self)->why = why; }

    double at() const { return system ? last.t : static_cast<double>(last.x); }
};

// The error of a run's point at X1 against the exact solution there.
OrderCell measure(const Capture& c, float x0, float y0, long want_steps)
{
    OrderCell cell;
    if (!c.any)
        return cell;
    cell.x = c.last.x;
    cell.y = c.last.y;
    cell.steps = c.last.step;
    const bool arrived = want_steps > 0 ? c.last.step == want_steps
                                        : (c.forwards ? c.at() >= c.to : c.at() <= c.to);
    if (!arrived)
        return cell;
    exact_follower f(x0, y0, c.forwards);
    if (!f.advance(c.at()))
        return cell;
    cell.reached = true;
    cell.error = exact_error(cell.x, cell.y, f.x, f.y);
    const double size = std::hypot(static_cast<double>(f.x), static_cast<double>(f.y));
    // A first-order run rounds x as well: its error shifts the point along
    // the solution.
    const double scale = c.system
        ? size
        : std::max(std::fabs(static_cast<double>(f.y)), std::fabs(static_cast<double>(f.x)));
    cell.floor = cell.error <= rounding_floor(scale, cell.steps);
    return cell;
}

// log2(e(h) / e(h/2)) between neighbouring rows, where both are measured
// and above the floor.
void observe_orders(std::vector<OrderCell>& cells)
{
    for (size_t k = 1; k < cells.size(); ++k) {
        const OrderCell& a = cells[k - 1];
        OrderCell& b = cells[k];
        if (a.reached && b.reached && !a.floor && !b.floor && a.error > 0 && b.error > 0) {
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
              "the start point to x = X1 (to the time X1 for the systems 10-12) with the\n"
              "step H, H/2, ... (K halvings, default 6), and prints each method's global\n"
              "error at X1 against the exact solution and the observed order\n"
              "log2(e(h) / e(h/2)). The controlled method's rows halve the tolerance E\n"
              "instead, with its error and number of steps. Where rounding to float stops\n"
              "the error from falling, the order column says \"floor\". The start point,\n"
              "step and tolerance are the catalogue's unless given.\n";
    c.options = run_options(r);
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
    c.options.push_back(png_option(r, "draw the errors against h on log-log axes (640x350 PNG)"));
    c.notes = "One order run takes at most 100000000 steps of all its methods together;\n"
              "where that cap ends it, the table says so (cap).\n"
              "Bad input is reported on standard error with exit status 2.\n"
        + std::string(output_rules);
    c.run = [&r, &data] { return run_order(r, data); };
    return c;
}

bool compute_orders(const OrderRequest& r, OrderTable& t, CommandError& error)
{
    t.equation = r.equation;
    t.to = r.to;
    if (!apply_run_request(r, t.x0, t.y0, error))
        return false;
    t.system = is_system_equation(N_prim);
    if (!(t.system ? exact_at_t(N_prim) : exact_at_x(N_prim))) {
        error = { 2,
            "--equation: equation " + std::to_string(r.equation)
                + " has no exact solution to measure errors against" };
        return false;
    }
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
    const bool forwards = H > 0;
    // The smallest step must leave the run a sensible number of steps.
    constexpr double max_run = 2e8;
    if (span / H * std::ldexp(1.0, static_cast<int>(r.halvings)) > max_run) {
        error = { 2, "--step: too many steps to reach X1" };
        return false;
    }

    const float E = origin.E0;
    if (!usable_tolerance(std::ldexp(E, -static_cast<int>(r.halvings)))) {
        error = { 2,
            (r.tol_given ? "--tol" : "data_eq.dat (the tolerance)") + std::string(": halved ")
                + std::to_string(r.halvings) + " times it falls below the smallest normal float" };
        return false;
    }
    t.work_cap = r.work_cap;
    long work_left = r.work_cap;
    for (long k = 0; k <= r.halvings; ++k) {
        const float h
            = static_cast<float>(std::ldexp(static_cast<double>(H), -static_cast<int>(k)));
        const long n = std::max(1L, std::lround(span / h));
        if (n * static_cast<long>(order_methods.size()) > work_left) {
            t.capped = true;
            break;
        }
        work_left -= n * static_cast<long>(order_methods.size());
        t.steps.push_back(h);
        origin.H0 = h;
        for (size_t m = 0; m < order_methods.size(); ++m) {
            Capture c { r.to, forwards, t.system, false };
            record_run(
                order_methods[m], t.x0, t.y0, n, { &Capture::on_point, &Capture::on_end, &c });
            t.cells[m].push_back(measure(c, t.x0, t.y0, n));
        }
        // The controlled method with E / 2^k, from the step H.
        const float e
            = static_cast<float>(std::ldexp(static_cast<double>(E), -static_cast<int>(k)));
        t.tolerances.push_back(e);
        origin.H0 = H;
        origin.E0 = e;
        Capture c { r.to, forwards, t.system, true };
        constexpr long max_controlled = 100'000'000;
        const long most = std::min(max_controlled, work_left);
        record_run(3, t.x0, t.y0, most, { &Capture::on_point, &Capture::on_end, &c });
        t.controlled.push_back(measure(c, t.x0, t.y0, 0));
        work_left -= c.any ? c.last.step : 0;
        t.controlled.back().capped = !t.controlled.back().reached && c.why == run_end::steps;
        origin.E0 = E;
    }
    origin.H0 = H;
    for (size_t m = 0; m < order_methods.size(); ++m) {
        observe_orders(t.cells[m]);
        t.fit[m] = fit_slope(t.steps, t.cells[m]);
    }
    return true;
}

void print_orders(const OrderTable& t, std::FILE* out)
{
    std::fprintf(out, "equation %d from (%.9g, %.9g) to %s = %.9g\n", t.equation,
        static_cast<double>(t.x0), static_cast<double>(t.y0), t.system ? "t" : "x", t.to);
    std::fprintf(out, "%12s %12s %6s %12s %6s %12s %6s\n", "h", "euler", "order", "heun", "order",
        "rk4", "order");
    bool floor_seen = false;
    for (size_t k = 0; k < t.steps.size(); ++k) {
        std::fprintf(out, "%12.6g", t.steps[k]);
        for (const auto& column : t.cells) {
            print_cell(out, column[k], true);
            floor_seen = floor_seen || (column[k].reached && column[k].floor);
        }
        std::fputc('\n', out);
    }
    std::fprintf(out, "%12s", "slope");
    for (size_t m = 0; m < t.cells.size(); ++m) {
        if (t.fit[m].fitted)
            std::fprintf(out, " %12s %6.3f", "", t.fit[m].slope);
        else
            std::fprintf(out, " %12s %6s", "", "-");
    }
    std::fputc('\n', out);
    std::fprintf(out, "\n%12s %12s %10s\n", "E", "controlled", "steps");
    for (size_t k = 0; k < t.tolerances.size(); ++k) {
        std::fprintf(out, "%12.6g", t.tolerances[k]);
        if (t.controlled[k].capped)
            std::fprintf(out, " %12s", "cap");
        else
            print_cell(out, t.controlled[k], false);
        std::fprintf(out, " %10ld", t.controlled[k].steps);
        if (t.controlled[k].reached && t.controlled[k].floor) {
            std::fputs("  floor", out);
            floor_seen = true;
        }
        std::fputc('\n', out);
    }
    if (floor_seen)
        std::fputs("\nfloor: the error is within the rounding of float (about 1e-7 of the"
                   " solution's size\n       times the root of the number of steps); it no"
                   " longer falls with h,\n       so no order is given there.\n",
            out);
    std::fputs("-: the run did not reach X1 (it left the window or met an undefined point)\n", out);
    bool capped = t.capped;
    for (const OrderCell& c : t.controlled)
        capped = capped || c.capped;
    if (capped)
        std::fprintf(out,
            "cap: the runs stopped at the cap on the work of one order run (%ld steps in\n"
            "     all)%s\n",
            t.work_cap, t.capped ? "; the rows of smaller steps were left out" : "");
}

int run_order(const OrderRequest& r, const std::string& data)
{
    CommandError error;
    auto fail = [&] { return command_failed("order", error); };
    std::string png;
    if (!png_place(r, png, error))
        return fail();
    if (!png.empty() && same_file(png, "-")) {
        error = { 2, "--png and the report name the same file, standard output" };
        return fail();
    }
    if (!open_session(data, error, "order"))
        return fail();
    OrderTable t;
    if (!compute_orders(r, t, error))
        return fail();
    OutputFile report;
    std::string message;
    report.open("-", message);
    print_orders(t, report.stream());
    if (!png.empty()) {
        order_picture(t);
        if (!write_screen_png(png, error))
            return fail();
    }
    if (!report.commit(message)) {
        error = { 1, message };
        return fail();
    }
    return 0;
}
