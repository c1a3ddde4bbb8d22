/*
 * Builds the `stability` command and carries it out: a CSV table of solution points with the
 * eigenvalues of the right-hand side, h times them and the growth factors of five methods, and a
 * picture if one is asked for. stability_command binds the options to the caller's request; its
 * run hook goes through run_stability to run_rows_command, which calls write_stability back with
 * an open output. write_stability fills one numeric::RunSetup and uses it for four runs in turn.
 * The equation and its step arrive through shared program state (N_prim, origin, current_model),
 * so apply_run_request must come before they are read.
 */
#include "records/stability.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "experiment/rhs.h"
#include "experiment/stability_view.h"
#include "numeric/stability.h"
#include "numeric/stability_run.h"
#include "platform/output_file.h"
#include "plot/catalogue.h"
#include "plot/plot_window.h"

namespace {

using numeric::StabilityMethod;

// Bounds both --steps and the number of steps that --to works out to.
constexpr long max_steps = 10'000'000;

// The order must match the R_ columns of write_header, and the count must equal
// numeric::stability_method_count, which write_run uses for blank cells. The trapezoid has a
// growth column here but no run of its own.
constexpr StabilityMethod kMethods[] = { StabilityMethod::euler, StabilityMethod::heun,
    StabilityMethod::rk4, StabilityMethod::implicit_euler, StabilityMethod::trapezoid };

// The number of implicit Euler is tested first because it is not among the methods that
// method_name covers.
const char* run_name(int mt)
{
    return mt == numeric::implicit_euler_method ? "implicit_euler" : method_name(mt);
}

const char* end_name(run_end why)
{
    switch (why) {
    case run_end::left_window:
        return "left_window";
    case run_end::undefined:
        return "undefined";
    case run_end::infinite:
        return "infinite";
    case run_end::steps:
        return "steps";
    default:
        return "";
    }
}

// Gives 19 columns for a system (5 + 8 + 5 + 1) and 13 for a single equation (5 + 2 + 5 + 1);
// write_run must produce the same number of cells.
void write_header(std::FILE* out, bool system)
{
    std::fputs("method,step,x,y,h,", out);
    std::fputs(system ? "lambda1_re,lambda1_im,lambda2_re,lambda2_im,hl1_re,hl1_im,hl2_re,hl2_im,"
                      : "lambda,hl,",
        out);
    std::fputs("R_euler,R_heun,R_rk4,R_implicit_euler,R_trapezoid,end\n", out);
}

// Writes one row for each stored point; a run without points writes nothing, not even its end.
void write_run(std::FILE* out, const numeric::StabilityRun& r, bool system)
{
    for (size_t k = 0; k < r.points.size(); ++k) {
        const numeric::StabilityPoint& p = r.points[k];
        std::fprintf(out, "%s,%ld,%.17g,%.17g,%.17g,", run_name(r.method), p.step, p.x, p.y, p.h);
        const int cells = system ? 8 : 2;
        if (!p.defined) {
            // Each blank cell is just its comma: 8 + 5 = 13 for a system, 2 + 5 = 7 for an
            // equation. The end cell therefore stays in its column.
            for (int i = 0; i < cells + numeric::stability_method_count; ++i)
                std::fputc(',', out);
        } else {
            if (system) {
                for (int i = 0; i < 2; ++i)
                    std::fprintf(
                        out, "%.17g,%.17g,", p.lambdas.value[i].real(), p.lambdas.value[i].imag());
                // The product is complex: h = 0.5 and lambda = -2 + 4i print as -1,2.
                for (int i = 0; i < 2; ++i) {
                    const numeric::complex z = p.h * p.lambdas.value[i];
                    std::fprintf(out, "%.17g,%.17g,", z.real(), z.imag());
                }
            } else {
                // A single equation has one real lambda, so only the real part of the first value
                // is used.
                std::fprintf(out, "%.17g,%.17g,", p.lambdas.value[0].real(),
                    p.h * p.lambdas.value[0].real());
            }
            for (const StabilityMethod m : kMethods)
                std::fprintf(out, "%.17g,", numeric::growth(m, p.lambdas, p.h));
        }
        std::fputs(k + 1 == r.points.size() ? end_name(r.end) : "", out);
        std::fputc('\n', out);
    }
}

} // namespace

// The hooks keep references to `r` and `data`, so both must outlive the returned Command. Parsing
// fills `r`, which check and run then read.
Command stability_command(StabilityRequest& r, const std::string& data)
{
    Command c;
    c.name = "stability";
    c.summary = { "лямбды, h lambda и |R(h lambda)| по ходу счёта методов",
        "the lambdas, h lambda and |R(h lambda)| along the methods' runs" };
    c.about = { "Считает явным методом Эйлера, методами Хойна и Рунге-Кутты и неявным\n"
                "методом Эйлера (метод Ньютона на производной правой части) уравнение N\n"
                "(1-13) от начальной точки и пишет по строке CSV на каждую точку: точку,\n"
                "lambda = df/dy в ней (для системы - два собственных значения якобиана),\n"
                "h lambda и |R(h lambda)| методов вида устойчивости (F3 на экране\n"
                "эксперимента). Счёт кончается, где точка выходит из фазового окна, или\n"
                "после K точек (по умолчанию 1000). С --to X1 каждый метод делает\n"
                "N = round((X1 - x0) / H) шагов h = (X1 - x0) / N.\n",
        "Runs explicit Euler, Heun, Runge-Kutta and implicit Euler (Newton's method on\n"
        "the derivative of the right-hand side) on equation N (1-13) from the start\n"
        "point and writes one CSV row for each point: the point, lambda = df/dy there\n"
        "(for a system the two eigenvalues of the Jacobian), h lambda and |R(h lambda)|\n"
        "of the methods of the stability view (F3 on the experiment screen). A run\n"
        "ends where the point leaves the phase window, or after K points (default\n"
        "1000). With --to X1 each method makes N = round((X1 - x0) / H) steps of\n"
        "h = (X1 - x0) / N.\n" };
    c.options = run_options(r);
    c.instead = { { "--equation", "--rhs" } };
    c.options.push_back(
        { "--steps", "K", { "наибольшее число точек счёта", "the most points of a run" },
            [&r](const std::string& v, std::string& error) {
                return parse_count("--steps", v, 1, max_steps, r.steps, error);
            } });
    c.options.push_back(to_option(r.to, r.to_given));
    c.options.push_back(output_option(r, "--csv", r.csv,
        { "записать таблицу в FILE (по умолчанию - в стандартный\nвывод)",
            "write the table to FILE (default: standard output)" }));
    // The view is drawn on the screen alone: a PNG, no SVG.
    for (CommandOption& o :
        picture_options(r, { "картину вида устойчивости", "the stability view's picture" }))
        if (o.name != "--svg")
            c.options.push_back(std::move(o));
    c.notes = { "Столбцы: method (euler, heun, rk4, implicit_euler); step,x,y,h; для\n"
                "уравнения lambda,hl (df/dy и h df/dy); для систем 9-12\n"
                "lambda1_re,lambda1_im,lambda2_re,lambda2_im и hl1_re,...,hl2_im\n"
                "(собственные значения и они, умноженные на h); R_euler,R_heun,R_rk4,\n"
                "R_implicit_euler,R_trapezoid: |R(h lambda)| каждого метода, для системы -\n"
                "большее из двух (больше 1 - малое возмущение растёт на каждом шаге); end в\n"
                "последней строке счёта: left_window, undefined, infinite, steps. Клетки\n"
                "lambda пусты, где правая часть не определена. Явные методы считают в\n"
                "арифметике float экрана, неявный метод Эйлера - в double; числа\n"
                "печатаются по %.17g. О неверных данных сообщается в стандартный поток\n"
                "ошибок с кодом выхода 2.\n"
            + output_rules.ru,
        "Columns: method (euler, heun, rk4, implicit_euler); step,x,y,h; for an\n"
        "equation lambda,hl (df/dy and h df/dy); for the systems 9-12\n"
        "lambda1_re,lambda1_im,lambda2_re,lambda2_im and hl1_re,...,hl2_im (the\n"
        "eigenvalues and h times them); R_euler,R_heun,R_rk4,R_implicit_euler,\n"
        "R_trapezoid: |R(h lambda)| of each method, the larger of the two for a\n"
        "system (above 1 a small disturbance grows at each step); end on the last\n"
        "row of a run: left_window, undefined, infinite, steps. The lambda cells are\n"
        "empty where the right-hand side is undefined. The explicit runs are the\n"
        "screen's float arithmetic, implicit Euler runs in double; numbers are\n"
        "printed with %.17g. Bad input is reported on standard error with exit\n"
        "status 2.\n"
            + output_rules.en };
    c.check = [&r](const ParsedCommand&, std::string& error) {
        if (!check_run_request(r, error))
            return false;
        // A run setup holds a single step, so a repeated --step is refused here instead of being
        // dropped silently.
        if (!r.more_steps.empty()) {
            error = say("--step: stability берёт один шаг", "--step: stability takes one step");
            return false;
        }
        return true;
    };
    c.run = [&r, &data] { return run_stability(r, data); };
    return c;
}

// Every refusal comes before write_header, so a failed call leaves no partial table in `out`.
bool write_stability(const StabilityRequest& r, std::FILE* out, bool draw, CommandError& error)
{
    float x0 = 0, y0 = 0;
    // Makes the equation current; the globals read below belong to this request only after it
    // succeeds.
    if (!apply_run_request(r, x0, y0, error))
        return false;
    const bool system = is_system_equation(N_prim);
    numeric::RunSetup s;
    s.model = current_model();
    s.x0 = x0;
    s.y0 = y0;
    s.H0 = origin.H0;
    s.E0 = origin.E0;
    s.yy_step = phase_pixel_height();
    s.max_points = r.steps;
    if (r.to_given) {
        // A system runs in time from 0, so its span is X1 itself; for an equation it is the
        // distance from x0.
        const double span = system ? r.to : r.to - static_cast<double>(x0);
        // The quotient is positive only when span and step have the same sign: from x0 = 1 to X1 =
        // 0, H = -0.1 passes and H = 0.1 is refused. X1 equal to x0 gives 0 and is refused; the
        // negated test also catches a NaN.
        if (!(span / s.H0 > 0)) {
            error = { 2,
                say("--to: X1 не лежит впереди начальной точки по направлению шага",
                    "--to: X1 does not lie ahead of the start in the direction of the step") };
            return false;
        }
        // Tested before rounding, so that the quotient surely fits the long that lround returns.
        if (span / s.H0 > static_cast<double>(max_steps)) {
            error
                = { 2, say("--to: до X1 слишком много шагов", "--to: too many steps to reach X1") };
            return false;
        }
        // N = round((X1 - x0) / h) steps of (X1 - x0) / N, the step that ends on X1.
        const long n = std::max(1L, std::lround(span / s.H0));
        // From x0 = 0 to X1 = 1 with H = 0.3, the quotient 3.33 gives n = 3 and h of about 0.3333.
        // A span under half a step would round to 0 steps; the minimum of 1 keeps this division
        // valid.
        s.H0 = static_cast<float>(span / static_cast<double>(n));
        // Replaces the value of --steps, so --to wins when both are given.
        s.max_points = n;
        s.arithmetic.grid = true;
    }
    write_header(out, system);
    // Only the method changes between runs, so all four share the start point, step and limits,
    // and their rows follow one another in this order.
    for (const int mt : { 1, 2, 4, numeric::implicit_euler_method }) {
        s.method = mt;
        write_run(out, numeric::stability_run(s), system);
    }
    if (draw)
        draw_stability_view(stability_scene(s.model, x0, y0, origin.H0, phase_pixel_height()));
    // Failed writes to `out` are not tested here; they are reported when the output is committed.
    return true;
}

int run_stability(const StabilityRequest& r, const std::string& data)
{
    // Capturing `r` by reference is enough, since the whole run is finished when this call returns
    // its exit status.
    return run_rows_command(
        "stability", r, r.csv, data, [&r](std::FILE* out, bool draw, CommandError& error) {
            return write_stability(r, out, draw, error);
        });
}
