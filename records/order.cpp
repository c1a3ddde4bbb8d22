/*
 * Turns a filled order request into a table of errors and observed orders, and prints that table
 * as aligned text or CSV or hands it on to be drawn. order_command ties the options to one request
 * object; run_order later opens the session and the outputs, lets compute_orders fill the table,
 * and passes it to the printers, which only read it. The session must be open before
 * compute_orders, which applies the request to it and takes the start point from it. Problems
 * travel upwards as a CommandError, an exit status with a message, and run_order reports them in
 * one place.
 */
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
#include "platform/texts.h"
#include "plot/catalogue.h"
#include "records/picture.h"
#include "records/record_texts.h"

namespace {

// Each phrase starts with a verb because note_short_run puts the method's name before it and the
// place after it. The default also serves a run that took steps but carries no particular reason.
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

// Fills the same width in every branch, a space and 12 characters for the value and a space and 6
// for the order, so that the columns to the right stay aligned. The controlled table passes
// with_order false because it has its own exponent column. A cell without a solution is tested
// first: it has a value to show but no error.
void print_cell(std::FILE* out, const OrderCell& c, bool with_order)
{
    if (c.no_solution) {
        // The value is joined to its "y=" first so that the two are padded as one field: 0.123456
        // becomes "y=0.1235", set to the right in 12 columns.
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
    // An order wins over the floor mark, and a cell with neither still prints six blanks to hold
    // the column.
    if (c.has_order)
        std::fprintf(out, " %6.3f", c.order);
    else if (c.floor)
        std::fprintf(out, " %6s", "floor");
    else
        std::fprintf(out, " %6s", "");
}

} // namespace

// Computes nothing: it builds the option table and the help text. The handlers below hold r and
// data by reference, so both must outlive the returned Command; the option handlers write into r,
// and check and run read it afterwards.
Command order_command(OrderRequest& r, const std::string& data)
{
    Command c;
    c.name = "order";
    c.summary = { "ошибки и наблюдаемые порядки", "errors and observed orders" };
    c.about = { "Считает методами Эйлера, Хойна и Рунге-Кутты экрана эксперимента от\n"
                "начальной точки до x = X1 (до момента X1 для систем 9-12) за\n"
                "N = round((X1 - x0) / H) шагов h = (X1 - x0) / N, потом 2N шагов h/2, ...\n"
                "(K делений пополам, по умолчанию 6), n-я точка при x0 + n h. Печатает\n"
                "глобальную ошибку каждого метода в X1 против решения (посчитанного в long\n"
                "double), наблюдаемый порядок log2(e(h) / e(h/2)), наибольшую ошибку по\n"
                "ходу счёта и оценку по делению шага пополам. Строки метода с контролем\n"
                "шага вместо шага делят пополам точность E: его шаги, его ошибка против E\n"
                "и показатель степени ошибки против E; последний его шаг урезается, чтобы\n"
                "кончиться в X1. Клетка float, ошибка которой отличается от ошибки того же\n"
                "счёта в double (клетка double - в long double) больше чем на 1/32 её,\n"
                "помечается \"floor\": у неё нет порядка, и она не входит в наклон, который\n"
                "подбирается не меньше чем по трём идущим подряд клеткам выше этого\n"
                "предела; оценка по ней помечается тоже. Счёт, дошедший до X1 после конца\n"
                "решения, показывает своё значение там (no sol); начальная точка, где\n"
                "решение не единственно, называется, с ветвью, против которой меряются\n"
                "ошибки. Начальная точка, шаг и точность - из каталога, если не даны.\n",
        "Runs the Euler, Heun and Runge-Kutta methods of the experiment screen from\n"
        "the start point to x = X1 (to the time X1 for the systems 9-12) with\n"
        "N = round((X1 - x0) / H) steps of h = (X1 - x0) / N, then 2N of h/2, ...\n"
        "(K halvings, default 6), the n-th point at x0 + n h. It prints each method's\n"
        "global error at X1 against the solution (computed in long double), the\n"
        "observed order log2(e(h) / e(h/2)), the largest error along the run and the\n"
        "step-halving estimate. The controlled method's rows halve the tolerance E\n"
        "instead, with its steps, its error against E and the exponent of error\n"
        "against E; its last step is cut to end on X1. A float cell whose error\n"
        "differs from that of the same run in double (a double one's: in long\n"
        "double) by more than 1/32 of it is marked \"floor\": it has no order and is\n"
        "left out of the slope, which is fitted over at least three consecutive\n"
        "cells above the floor, and an estimate from it is marked too. A run that\n"
        "reaches X1 after the solution has ended shows its value there (no sol); a\n"
        "start where the solution is not unique is named, with the branch the errors\n"
        "are measured against. The start point, step and tolerance are the\n"
        "catalogue's unless given.\n" };
    // The insertion below at begin() + 1 needs this list to hold at least one entry, and puts --to
    // straight after the first.
    c.options = run_options(r);
    c.instead = { { "--equation", "--rhs" } };
    // X1 is needed: it follows the equation in the usage line.
    c.options.insert(c.options.begin() + 1,
        { "--to", "X1",
            { "где кончается счёт: x, или момент времени для системы",
                "where the runs end: x, or the time for a system" },
            [&r](const std::string& v, std::string& error) {
                return parse_float("--to", v, r.to, error);
            },
            true });
    c.options.push_back({ "--halvings", "K",
        { "сколько раз шаг делится пополам (1-20)", "how many times the step is halved (1-20)" },
        [&r](const std::string& v, std::string& error) {
            // At least one halving is required, since an order compares two neighbouring rows.
            // Twenty halvings already multiply the first row's step count by 2^20 = 1048576.
            return parse_count("--halvings", v, 1, 20, r.halvings, error);
        } });
    c.options.push_back({ "--method", "M",
        { "euler, heun, controlled, rk4, all (по умолчанию), список",
            "euler, heun, controlled, rk4, all (default), a list" },
        [&r](const std::string& v, std::string& error) {
            // Parsed into a local list, so that a refused value leaves the request's methods as
            // they were.
            std::vector<int> methods;
            if (!methods_of(v, methods, error))
                return false;
            // The exact trace has no order of its own.
            methods.erase(std::remove(methods.begin(), methods.end(), 0), methods.end());
            // An empty list in the request means all four methods, so a value naming just the
            // exact trace has to be refused here; passed on, it would run everything.
            if (methods.empty()) {
                error = say("--method: у точного следа нет порядка; назовите метод",
                    "--method: the exact trace has no order; name a method");
                return false;
            }
            r.methods = methods;
            return true;
        } });
    c.options.push_back(precision_option(r));
    c.options.push_back(output_option(r, "--csv", r.csv,
        { "ещё и CSV в FILE; - - только CSV в стандартный вывод",
            "CSV to FILE as well; - for the CSV alone on standard output" }));
    // The returned list lives until the loop ends, so its entries can be moved out instead of
    // copied.
    for (CommandOption& o : picture_options(r,
             { "ошибки против h в логарифмических осях", "the errors against h on log-log axes" }))
        c.options.push_back(std::move(o));
    c.notes = { "Столбцы CSV: method,h,steps,x_end,error,max_error,richardson,order,floor,\n"
                "estimate_floor,y_end,end, по строке на метод и шаг; h метода с контролем\n"
                "шага - его точность E; end пуст для счёта, измеренного в X1, иначе\n"
                "no_solution_at_x1, left_window, undefined, infinite или cap.\n"
                "Один расчёт порядков делает не больше 100000000 шагов всех своих методов\n"
                "вместе (двойники в более широком типе не в счёт); где этот предел его\n"
                "кончает, таблица так и говорит (cap).\n"
                "О неверных данных сообщается в стандартный поток ошибок с кодом выхода 2.\n"
            + output_rules.ru,
        "The CSV columns: method,h,steps,x_end,error,max_error,richardson,order,floor,\n"
        "estimate_floor,y_end,end, one row per method and step; the controlled\n"
        "method's h is its tolerance E; end is empty for a run measured at X1, else\n"
        "no_solution_at_x1, left_window, undefined, infinite or cap.\n"
        "One order run takes at most 100000000 steps of all its methods together\n"
        "(the twins in the wider type not counted); where that cap ends it, the\n"
        "table says so (cap).\n"
        "Bad input is reported on standard error with exit status 2.\n"
            + output_rules.en };
    // The parsed line itself is ignored: the option handlers have already put its values into r.
    c.check
        = [&r](const ParsedCommand&, std::string& error) { return check_run_request(r, error); };
    c.run = [&r, &data] { return run_order(r, data); };
    return c;
}

// Applies the request to the session, has the settings checked, and starts the runs only when no
// problem is found, so bad input costs no steps. After a false return the table holds no results
// and is not to be printed; the error then carries status 2 for the problems found here.
bool compute_orders(const OrderRequest& r, OrderTable& t, CommandError& error)
{
    t.equation = r.equation;
    // The start is held in float even when the runs are in double, so both precisions begin at the
    // same point.
    float x0 = 0, y0 = 0;
    if (!apply_run_request(r, x0, y0, error))
        return false;
    // Initialised by position: the values must stay in the order of the fields of OrderSettings.
    const OrderSettings s { r.to, r.halvings, r.methods, r.double_precision, r.work_cap };
    switch (order_problem(s, x0)) {
    case OrderProblem::behind:
        error = { 2,
            r.step_given ? say("--to: X1 не лежит впереди начальной точки по направлению --step",
                "--to: X1 does not lie ahead of the start in the direction of --step")
                         : say("--to: X1 не лежит впереди начальной точки по направлению шага "
                               "data_eq.dat",
                             "--to: X1 does not lie ahead of the start in the direction of the "
                             "step of data_eq.dat") };
        return false;
    // Such a step would round to no steps at all: with X1 - x0 = 1 and H = 2.5 the quotient is
    // 0.4, N becomes 0, and h = (X1 - x0) / N has no value.
    case OrderProblem::step_too_long: {
        char h[32];
        // By now the session holds the step in force, whether it was given or came from the data
        // file, so the message can quote it either way and name its source. Nine significant
        // digits tell any two floats apart.
        std::snprintf(h, sizeof h, "%.9g", static_cast<double>(origin.H0));
        error = { 2,
            say("{1}: шаг {2} больше удвоенного пути до X1",
                "{1}: the step {2} is more than twice the way to X1",
                { r.step_given ? "--step" : "data_eq.dat", h }) };
        return false;
    }
    case OrderProblem::too_many_steps:
        error
            = { 2, say("--step: до X1 слишком много шагов", "--step: too many steps to reach X1") };
        return false;
    // The last tolerance is the smallest, so it decides. From E = 1e-36 six halvings give about
    // 1.56e-38, still above the smallest normal float of about 1.18e-38; a seventh gives 7.8e-39
    // and is refused.
    case OrderProblem::tolerance:
        error = { 2,
            say("{1}: после {2} делений пополам она меньше наименьшего нормального float",
                "{1}: halved {2} times it falls below the smallest normal float",
                { r.tol_given ? std::string("--tol")
                              : say("data_eq.dat (точность)", "data_eq.dat (the tolerance)"),
                    std::to_string(r.halvings) }) };
        return false;
    case OrderProblem::none:
        break;
    }
    // Reached only through the none case; each of the other cases above returns with its message.
    fill_orders(s, x0, y0, t);
    return true;
}

namespace {

// The lines under the tables that say what the marks mean and how the runs
// ended: each one printed once, where it is used.
struct Notes {
    // The flags are raised while the rows are printed and not lowered again, so one marked cell
    // anywhere is enough for its explanation after the last table.
    bool floor = false;
    bool estimate_floor = false;
    bool no_slope = false;
    bool no_solution = false;
    bool capped = false;
    // The first run of each method that did not reach X1, and how it ended.
    std::vector<std::string> short_runs;
};

// Adds a line such as "euler left the window at x = 1.5 (h = 0.25, after 6 steps)". Rows are
// passed in table order, so the line kept for a method belongs to its largest step or tolerance
// that fell short.
void note_short_run(
    Notes& notes, const char* name, const char* h_name, double h, const OrderCell& c, bool system)
{
    // A run stopped by the cap is left to the cap note, which speaks for all methods at once.
    if (c.arrived || c.capped)
        return;
    // The search includes the space after the name, so a name that merely begins with another one
    // would not count as already noted.
    for (const std::string& line : notes.short_runs)
        if (line.compare(0, std::strlen(name) + 1, std::string(name) + " ") == 0)
            return;
    // The longest reason with the widest numbers comes to roughly 140 characters, so the line
    // fits; longer wording in end_reason has to be weighed against this size.
    char text[200];
    // A run that failed within its first step has no steps but does have a reason, and is still
    // described by it. Only a run with neither is said not to have started.
    if (c.steps > 0 || c.why != run_end::none)
        std::snprintf(text, sizeof text, "%s %s at %s = %.9g (%s = %.6g, after %ld steps)", name,
            end_reason(c.why), system ? "t" : "x", c.at, h_name, h, c.steps);
    else
        std::snprintf(text, sizeof text, "%s did not start (%s = %.6g)", name, h_name, h);
    notes.short_runs.emplace_back(text);
}

// Systems run in time, so their independent variable is labelled t in the headings and notes.
const char* x_name(const OrderTable& t)
{
    return t.system ? "t" : "x";
}

} // namespace

// Prints the start, the fixed-step errors, the largest errors with the estimates, and the
// controlled method's table, then explains just the marks that occurred. The arrays run in
// parallel: counts, ends and each shown method's cells need an entry for every step, and
// controlled one for every tolerance.
void print_orders(const OrderTable& t, std::FILE* out)
{
    // Number 0 stands for an equation entered as text, which can be quoted only while the lab is
    // open; otherwise the bare number is printed.
    if (t.equation == 0 && lab_open())
        std::fprintf(out, "equation \"%s\"",
            current_lab.equations[static_cast<size_t>(current_lab_equation)].rhs_text.c_str());
    else
        std::fprintf(out, "equation %d", t.equation);
    std::fprintf(out, " from (%.9g, %.9g) to %s = %.9g in %s\n", static_cast<double>(t.x0),
        static_cast<double>(t.y0), x_name(t), t.to,
        t.double_precision ? "double (--precision double)" : "float (the screen's arithmetic)");
    // Enough digits to read back the same number: 17 for a double, 9 for a float. The float
    // nearest 0.1 prints as 0.100000001.
    const char* value = t.double_precision ? "%.17g" : "%.9g";
    // At such a start the errors depend on the solution chosen as the reference, so the heading
    // names it before any number appears. On another branch the reference is fixed by a point that
    // the methods themselves reached.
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
    // The h in the rows is fitted to the interval and can differ from the step asked for: from 0
    // to 1 with H = 0.3, N = round(3.33) = 3 and h = 0.333333, and the next row has N = 6 and h =
    // 0.166667.
    std::fprintf(out,
        t.system ? "error: the distance from the solution at t_end = N h (X1 to the rounding"
                   " of h),\n       N = round(X1 / H) steps of h = X1 / N, then 2N of h/2, ...\n"
                 : "error: the distance from the solution at x_end = x0 + N h (X1 to the"
                   " rounding of h),\n       N = round((X1 - x0) / H) steps of h = (X1 - x0) /"
                   " N, then 2N of h/2, ...\n");
    Notes notes;
    std::fprintf(out, "%12s %9s %14s", "h", "N", t.system ? "t_end" : "x_end");
    // Indexed like the table's cells, so the order here must match order_methods, which names the
    // same cells in the CSV. The controlled method is absent because its rows go by tolerance and
    // not by step.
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
            // Gathered for shown methods only, so no note explains a mark that the reader cannot
            // find.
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
        // The slope stands under the order column, with the error column left blank, so it can be
        // compared with the orders above it.
        if (t.fit[m].fitted) {
            std::fprintf(out, " %12s %6.3f", "", t.fit[m].slope);
        } else {
            std::fprintf(out, " %12s %6s", "", "-");
            notes.no_slope = true;
        }
    }
    std::fputc('\n', out);

    // Why the divisor is 2^p - 1: if the error falls by 2^p per halving, the difference of the two
    // runs is that many times the finer run's error. For p = 2 and errors of 0.04 and 0.01, the
    // difference 0.03 divided by 3 gives back 0.01.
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
            // The estimate needs a run at 2h as well, so a cell without one leaves both fields
            // blank but keeps their width.
            if (c.has_richardson)
                std::fprintf(out, " %12.4e %5s", c.richardson, c.richardson_floor ? "floor" : "");
            else
                std::fprintf(out, " %12s %5s", "", "");
            notes.estimate_floor = notes.estimate_floor || c.richardson_floor;
        }
        std::fputc('\n', out);
    }

    // This method chooses its own steps, so it cannot share the rows above: each row is one
    // tolerance, with the accepted and rejected steps in place of N.
    if (t.controlled_shown) {
        std::fprintf(out, "\n%12s %14s %9s %9s %12s %10s %8s\n", "E", t.system ? "t_end" : "x_end",
            "accepted", "rejected", "controlled", "error/E", "exponent");
        for (size_t k = 0; k < t.tolerances.size(); ++k) {
            const OrderCell& c = t.controlled[k];
            std::fprintf(
                out, "%12.6g %14.9g %9ld %9ld", t.tolerances[k], c.at, c.steps, c.rejected);
            // Tested before print_cell, which knows nothing of the cap and would show a run that
            // did not reach X1 as a plain dash.
            if (c.capped)
                std::fprintf(out, " %12s", "cap");
            else
                print_cell(out, c, false);
            // The error as a multiple of the tolerance: 3e-4 at E = 1e-4 prints 3. The division is
            // sound because compute_orders refuses tolerances that fall below the smallest normal
            // float.
            if (c.reached)
                std::fprintf(out, " %10.3g", c.error / t.tolerances[k]);
            else if (c.no_solution)
                std::fprintf(out, " %10s", "no sol");
            else
                std::fprintf(out, " %10s", "");
            // The last column needs no padding when it is empty, as nothing follows it.
            if (c.has_order)
                std::fprintf(out, " %8.3f", c.order);
            else if (c.floor)
                std::fprintf(out, " %8s", "floor");
            std::fputc('\n', out);
            notes.floor = notes.floor || c.floor;
            notes.no_solution = notes.no_solution || c.no_solution;
            note_short_run(notes, "controlled", "E", t.tolerances[k], c, t.system);
        }
        // Without a fit the whole row is left out, and the note about missing slopes is not raised
        // for it.
        if (t.controlled_fit.fitted)
            std::fprintf(out, "%12s %14s %9s %9s %12s %10s %8.3f  %s\n", "exponent", "", "", "", "",
                "", t.controlled_fit.slope, text(RecordText::record_order_slope_note));
        // For E = 0.001 the band runs from 0.0002 to 0.005: an estimate above it halves the step,
        // one below it doubles the next.
        std::fputs(
            "\nE: the controlled method halves a step whose estimate |Heun - Euler| of its\n"
            "   error is above 5 E and doubles the step after one below 0.2 E. E bounds\n"
            "   that estimate for each step, within the band; it does not bound the error\n"
            "   at X1, which adds up the errors of all the steps. Here its last step is cut\n"
            "   to end on X1 (on the screen the method steps past it).\n",
            out);
    }
    // The comparison type is the next wider one, hence the choice of word. A float error of 1e-6
    // against 1.05e-6 in double differs by 5e-8, more than 1e-6 / 32 = 3.1e-8, and is marked.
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
    // The stored text breaks off after the steps, and the ending here completes the sentence.
    for (const std::string& line : notes.short_runs)
        std::fprintf(out, "-: %s, before X1.\n", line.c_str());
    // The cap can strike in two places: t.capped covers the fixed-step rows, while the controlled
    // method records it in its own cells. Only the first leaves rows out, so only then does the
    // note say so.
    bool capped = t.capped;
    for (const OrderCell& c : t.controlled)
        capped = capped || c.capped;
    if (capped)
        std::fprintf(out,
            "cap: the runs stopped at the cap on the work of one order run (%ld steps in\n"
            "     all)%s\n",
            t.work_cap, t.capped ? "; the rows of smaller steps were left out" : "");
}

// Writes 12 fields in every row, whatever is known: a missing value is an empty field and its
// comma stays, so a reader can go by position.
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
        // The single comma in the else branch separates two empty fields, error and max_error.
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
        // The order of the tests matters: a run that got to X1 after the solution ended must be
        // named before the plain success, which leaves the field empty, and the cap comes before
        // the reasons kept in why. What none of them describes is "short".
        const char* end = c.no_solution     ? "no_solution_at_x1"
            : c.reached                     ? ""
            : c.capped                      ? "cap"
            : c.why == run_end::left_window ? "left_window"
            : c.why == run_end::undefined   ? "undefined"
            : c.why == run_end::infinite    ? "infinite"
                                            : "short";
        std::fprintf(out, ",%s\n", end);
    };
    // All steps of one method come before the next method, whereas the text table puts the methods
    // side by side in one row per step.
    for (size_t m = 0; m < t.cells.size(); ++m)
        if (t.shown[m])
            for (size_t k = 0; k < t.steps.size(); ++k)
                row(method_name(order_methods[m]), t.steps[k], t.cells[m][k]);
    if (t.controlled_shown)
        for (size_t k = 0; k < t.tolerances.size(); ++k)
            row("controlled", t.tolerances[k], t.controlled[k]);
}

// Opens the session and the outputs before the long computation, so a bad path or missing data is
// reported at once. Returns 0 on success, otherwise what command_failed gives for the error.
int run_order(const OrderRequest& r, const std::string& data)
{
    CommandError error;
    // Holds error by reference, so it reports whatever the failing call has just put there.
    auto fail = [&] { return command_failed("order", error); };
    // The shared run options can take several steps, but here the series comes from halving one: H
    // with the default six halvings already makes up to seven rows.
    if (!r.more_steps.empty()) {
        error = { 2,
            say("--step: order берёт один шаг H и делит его пополам (--halvings)",
                "--step: order takes one step H and halves it (--halvings)") };
        return fail();
    }
    RunOutputs outputs;
    // Standard output belongs to the report unless --csv is "-", when the CSV takes it over.
    if (r.csv != "-")
        outputs.add(say("отчёт", "the report"), "-");
    // The session comes first, and its failure skips opening the outputs.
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
    // An empty name means that no CSV was asked for, and "-" was served above; only a real file is
    // written and committed here.
    if (!r.csv.empty() && r.csv != "-") {
        print_orders_csv(t, outputs.file("--csv").stream());
        if (!outputs.commit("--csv", error))
            return fail();
    }
    // The picture is drawn once from the finished table, and must be drawn before write_pictures
    // writes the requested PNG and SVG.
    if (!r.png.empty() || !r.svg.empty()) {
        order_picture(t);
        if (!write_pictures(outputs, r, error))
            return fail();
    }
    if (!report.commit(message)) {
        // Status 1 marks a failure to write, as against 2 for bad input.
        error = { 1, message };
        return fail();
    }
    return 0;
}
