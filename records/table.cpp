/*
 * Runs the chosen methods from one start point, for each step asked for, and writes their points
 * as one CSV table, with a picture if wanted. table_command binds the options to a request, and
 * run_table hands write_table to the runner shared by row-writing commands. write_table checks all
 * steps, writes the header, then starts each run with a RowWriter behind its callbacks. The writer
 * holds back the newest row until the next one or the run's end arrives, because the reason for
 * the end belongs on the last row. The step travels through the shared origin.H0, which is changed
 * for each block and put back after the last.
 */
#include "records/table.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "experiment/exact.h"
#include "experiment/methods.h"
#include "experiment/rhs.h"
#include "experiment/step_ledger.h"
#include "numeric/solution.h"
#include "platform/output_file.h"
#include "plot/catalogue.h"
#include "records/decimal.h"
#include "records/picture.h"

namespace {

// Bounds both --steps and the number of steps that --to may ask for.
constexpr long max_steps = 1'000'000'000;

// These words are part of the table's format and are listed in the command's notes. A reason
// without a case leaves the end cell empty.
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
    case run_end::no_solution:
        return "no_solution";
    case run_end::stopped:
        return "stopped";
    default:
        return "";
    }
}

// The columns of this table.
struct Columns {
    bool time; // t: a system
    bool exact; // exact_x, exact_y, error
    bool control; // halvings, doubled
    bool trials = false; // accepted, estimate: the rejected trials are rows too
    bool h0 = false; // the run's step, when the table has more than one
    bool wide = false; // double values: %.17g
};

// Writes the rows of one run; the last row waits for the reason the run
// ended.
struct RowWriter {
    std::FILE* out;
    Columns cols;
    // The method's number: 0 is the exact trace and 3 the method with step control, both of which
    // are treated apart below.
    int mt;
    true_solution solution;
    bool draw;
    double h0 = 0;
    double to = 0; // with `stop`, the x (a system: the time) that ends the run
    bool stop = false;
    bool forwards = true;
    // With --to: the points of a fixed-step run to X1 (0: the run stops on
    // reaching `to`), and whether the last row had the solution's value.
    bool to_given = false;
    long count = 0;
    // Set by accepted rows when there are exact columns; on_end reads it to tell whether the
    // solution still existed at the last point.
    bool last_exact = false;
    // The waiting row as text, ending in a comma and without its end cell or line end; `length`
    // says how much of it is filled.
    char pending[400];
    size_t length = 0;
    bool has_pending = false;
    run_point last {};
    bool has_last = false;

    // v as printf's %.9g writes it, then a comma.
    template <typename T> static void append(char*& at, T v)
    {
        at = write_g9(at, v);
        *at++ = ',';
    }
    // A value of the run: a float's nine digits, a double's seventeen.
    void value(char*& at, double v) const
    {
        // 26 bytes are just enough for the longest double: sign, 17 digits, point, a
        // five-character exponent, comma and terminating zero. Without `wide` the value is first
        // narrowed to float, for which nine digits read back exactly.
        if (cols.wide)
            at += std::snprintf(at, 26, "%.17g,", v);
        else
            append(at, static_cast<float>(v));
    }

    // One row of the run; a rejected trial's (accepted false) has no exact
    // values, and no picture.
    struct Row {
        long step;
        long double x, y, h;
        double t;
        int halvings;
        bool doubled;
        bool accepted;
        double estimate;
    };

    void put(const run_point& p)
    {
        // The row is written and the picture drawn before `last` is replaced, since the picture
        // takes the previous point too; the run's first point has none and passes null.
        write({ p.step, p.x, p.y, p.h, p.t, p.halvings, p.doubled, true, p.estimate });
        if (draw)
            table_picture_point(mt, p, has_last ? &last : nullptr);
        last = p;
        has_last = true;
    }

    // A rejected trial: the row of the point it reached, its step the
    // number of the step it tried.
    void put_trial(const run_point& q)
    {
        // `q` is the point the trial started from, so a trial after step 7 is numbered 8. `last`
        // is left alone: the run goes on from the accepted point, and at_x1 must not look at a
        // rejected one.
        const LedgerTrial trial = rejected_trial(q, cols.time);
        write({ q.step + 1, trial.x, trial.y, trial.h, static_cast<double>(q.t + trial.h),
            q.halvings, false, false, trial.estimate });
    }

    void write(const Row& p)
    {
        // A further row shows that the waiting one was not the last, so that one goes out with an
        // empty end cell.
        flush_pending("");
        char* at = pending;
        // Room for the end's name and the line end.
        char* const end = pending + sizeof pending - 24;
        const char* name = method_name(mt);
        const size_t name_length = std::strlen(name);
        std::memcpy(at, name, name_length);
        at += name_length;
        *at++ = ',';
        if (cols.h0)
            value(at, h0);
        at = std::to_chars(at, end, p.step).ptr;
        *at++ = ',';
        value(at, p.x);
        value(at, p.y);
        value(at, p.h);
        if (cols.time)
            value(at, p.t);
        // A rejected trial gets three empty cells and leaves last_exact as the accepted point
        // before it set it.
        if (cols.exact && !p.accepted) {
            at = std::copy_n(",,,", 3, at);
        } else if (cols.exact) {
            // Cleared before the lookup, so that it speaks of this row and not of an earlier one.
            // For a system the solution is looked up by time, otherwise by x.
            last_exact = false;
            long double ex = 0, ey = 0;
            if (solution.at(cols.time ? p.t : p.x, ex, ey)) {
                last_exact = true;
                value(at, static_cast<double>(ex));
                value(at, static_cast<double>(ey));
                value(at, exact_error(p.x, p.y, ex, ey));
            } else {
                at = std::copy_n(",,,", 3, at);
            }
        }
        // The other methods write empty cells here, and below for the trials, so that all rows of
        // the table have as many cells as the header.
        if (cols.control) {
            if (mt == 3) {
                at = std::to_chars(at, end, p.halvings).ptr;
                *at++ = ',';
                *at++ = p.doubled ? '1' : '0';
                *at++ = ',';
            } else {
                at = std::copy_n(",,", 2, at);
            }
        }
        if (cols.trials) {
            if (mt == 3) {
                *at++ = p.accepted ? '1' : '0';
                *at++ = ',';
                // The start point was reached by no step, so its estimate cell stays empty.
                if (p.step != 0)
                    value(at, p.estimate);
                else
                    *at++ = ',';
            } else {
                at = std::copy_n(",,", 2, at);
            }
        }
        length = static_cast<size_t>(at - pending);
        has_pending = true;
    }

    void flush_pending(const char* why)
    {
        // Nothing waits before a run's first row, nor at the end of a run that gave no point.
        if (!has_pending)
            return;
        const size_t why_length = std::strlen(why);
        // The end cell is the last in the row, so the line end follows it directly without a
        // comma.
        std::memcpy(pending + length, why, why_length);
        pending[length + why_length] = '\n';
        std::fwrite(pending, 1, length + why_length + 1, out);
        has_pending = false;
    }

    static void on_rejected(void* self, const run_point& q)
    {
        static_cast<RowWriter*>(self)->put_trial(q);
    }
    static bool on_point(void* self, const run_point& p)
    {
        auto& w = *static_cast<RowWriter*>(self);
        // The point is written before the test, so that the one that reaches X1 is in the table
        // too.
        w.put(p);
        if (!w.stop)
            return true;
        // True lets the run go on. Forwards to 2, a point at 1.9 continues and one at 2 stops;
        // backwards the comparison is turned round.
        const double at = w.cols.time ? p.t : p.x;
        return w.forwards ? at < w.to : at > w.to;
    }
    // Whether the run's last point is at X1: the count of a fixed-step run,
    // at or past `to` for the others.
    bool at_x1() const
    {
        if (!has_last)
            return false;
        // Steps are counted rather than x compared, because rounding may leave the last x a little
        // off X1. A run cut short by --steps has a smaller number here and does not count as
        // arrived.
        if (count > 0)
            return last.step == count;
        const double at = cols.time ? last.t : static_cast<double>(last.x);
        return forwards ? at >= to : at <= to;
    }
    static void on_end(void* self, run_end why)
    {
        auto& w = *static_cast<RowWriter*>(self);
        // A run to X1 that got there is stopped at X1; where the solution
        // has no value there (it ended on the way), the row says so.
        if (w.to_given && w.at_x1())
            why = run_end::stopped;
        // The solution can be missed only if the table has exact columns and the run gave a point;
        // a table without them reports plain "stopped".
        const bool no_solution
            = why == run_end::stopped && w.to_given && w.cols.exact && w.has_last && !w.last_exact;
        w.flush_pending(no_solution ? "no_solution_at_x1" : end_name(why));
    }
};

// The groups of columns must stand in the order in which RowWriter::write fills them, under the
// same flags; nothing else ties the header to the rows.
void write_header(std::FILE* out, const Columns& c)
{
    std::fputs(c.h0 ? "method,h0,step,x,y,h," : "method,step,x,y,h,", out);
    if (c.time)
        std::fputs("t,", out);
    if (c.exact)
        std::fputs("exact_x,exact_y,error,", out);
    if (c.control)
        std::fputs("halvings,doubled,", out);
    if (c.trials)
        std::fputs("accepted,estimate,", out);
    std::fputs("end\n", out);
}

} // namespace

// The option, check and run functions keep references to `r` and `data`, so both must outlive the
// returned command.
Command table_command(TableRequest& r, const std::string& data)
{
    Command c;
    c.name = "table";
    c.summary = { "таблица CSV точек методов", "a CSV table of the methods' points" };
    c.about = { "Считает методами экрана эксперимента уравнение N (1-13) и пишет по строке\n"
                "CSV на каждую точку, первой - начальную (шаг 0), в точности как их считает\n"
                "экран. Начальная точка, шаг и точность - из каталога, если не даны. Счёт\n"
                "кончается там же, где на экране, или после K точек (по умолчанию 100000).\n"
                "С --to X1 каждый метод идёт точно до X1: N = round((X1 - x0) / H) шагов\n"
                "h = (X1 - x0) / N, n-я точка при x = x0 + n h.\n",
        "Runs the methods of the experiment screen on equation N (1-13) and writes\n"
        "one CSV row for each point, the start point first (step 0), exactly as the\n"
        "screen computes them. The start point, step and tolerance are the\n"
        "catalogue's unless given. A run ends where the screen's would, or after K\n"
        "points (default 100000). With --to X1 each method runs to X1 exactly:\n"
        "N = round((X1 - x0) / H) steps of h = (X1 - x0) / N, the n-th point at\n"
        "x = x0 + n h.\n" };
    c.options = run_options(r);
    c.instead = { { "--equation", "--rhs" } };
    c.options.push_back({ "--method", "M",
        { "euler, heun, controlled, rk4, exact, all (по умолчанию),\nсписок",
            "euler, heun, controlled, rk4, exact, all (default), a list" },
        [&r](const std::string& v, std::string& error) {
            return methods_of(v, r.methods, error);
        } });
    c.options.push_back(
        { "--steps", "K", { "наибольшее число точек счёта", "the most points of a run" },
            [&r](const std::string& v, std::string& error) {
                // Noted apart from the value, because with --to a limit that was asked for cuts
                // the run short, while the default one does not.
                r.steps_given = true;
                return parse_count("--steps", v, 1, max_steps, r.steps, error);
            } });
    c.options.push_back(to_option(r.to, r.to_given));
    c.options.push_back({ "--trials", "",
        { "и отвергнутые пробы метода с контролем шага строками\n(столбцы accepted 0/1, estimate)",
            "the controlled method's rejected trials as rows too\n(columns accepted 0/1, "
            "estimate)" },
        [&r](const std::string&, std::string&) {
            r.trials = true;
            return true;
        } });
    c.options.push_back(precision_option(r));
    c.options.push_back(output_option(r, "--csv", r.csv,
        { "записать таблицу в FILE (по умолчанию - в стандартный\nвывод)",
            "write the table to FILE (default: standard output)" }));
    for (CommandOption& o : picture_options(
             r, { "траектории и точное решение", "the trajectories and the exact solution" }))
        c.options.push_back(std::move(o));
    // The notes describe the columns and the end words, so a change in write_header,
    // RowWriter::write or end_name has to be made here as well, in both languages.
    c.notes = { "Столбцы: method; h0 (заданный шаг; h - сделанный), если --step дан не раз:\n"
                "по блоку строк на каждый шаг; step,x,y,h; t (время) для систем 9-12;\n"
                "exact_x,exact_y,error: решение через начальную точку при том же x (том же\n"
                "t), посчитанное в long double по формуле или интегрированием высокой\n"
                "точности, и расстояние до него; halvings,doubled для метода с контролем\n"
                "шага (отвергнутые попытки перед точкой; удвоился ли только что шаг); с\n"
                "--trials accepted,estimate: строка и на каждую отвергнутую пробу метода с\n"
                "контролем шага (accepted 0: точка, куда пришёл её шаг, с номером шага,\n"
                "который она пробовала, её шаг h и без точных значений; счёт идёт дальше от\n"
                "строки перед ней) и оценка |Heun - Euler| каждого шага против полосы\n"
                "[0.2 E, 5 E] (выше неё шаг делится пополам, ниже - удваивается); end в\n"
                "последней строке счёта: left_window, undefined, infinite, steps, stopped\n"
                "(в X1); no_solution_at_x1 для счёта, дошедшего до X1 после конца решения;\n"
                "no_solution для точного следа 5 и 9. С --to последний шаг метода с\n"
                "контролем шага урезается, чтобы кончиться в X1, а --steps по-прежнему\n"
                "кончает счёт после K точек. Счёт уравнения работы кончается на том краю\n"
                "её пределов по x, до которого доходит. Строки метода exact - след,\n"
                "рисуемый на экране. Числа печатаются по %.9g (с --precision double -\n"
                "%.17g) и читаются обратно бит в бит. О неверных данных сообщается в\n"
                "стандартный поток ошибок с кодом выхода 2.\n"
            + output_rules.ru,
        "Columns: method; h0 (the step asked for; h is the step taken) when --step\n"
        "is given more than once, one block of rows for each step; step,x,y,h; t\n"
        "(the time) for the systems 9-12; exact_x,exact_y,error: the solution through\n"
        "the start point at the same x (the same t), computed in long double from its\n"
        "closed form or by a high-accuracy integration, and the distance from it;\n"
        "halvings,doubled for the controlled method (rejected tries before the point,\n"
        "whether the step had just doubled); with --trials accepted,estimate: a row\n"
        "for each rejected trial of the controlled method too (accepted 0: the\n"
        "point its step reached, with the number of the step it tried, its step h\n"
        "and no exact values; the run goes on from the row before it) and the\n"
        "estimate |Heun - Euler| of each step against the band [0.2 E, 5 E] (a\n"
        "step is halved above it, doubled below); end on the last row of a run:\n"
        "left_window, undefined, infinite, steps, stopped (at X1); no_solution_at_x1\n"
        "for a run that reached X1 after the solution had ended; no_solution for the\n"
        "exact trace of 5 and 9. With --to the controlled method's last step is cut\n"
        "to end on X1 and --steps still ends a run after K points. A lab's run ends\n"
        "on the edge of its x range that it reaches. The exact method's rows are the\n"
        "screen's drawn trace. Numbers are printed with %.9g (with --precision double\n"
        "%.17g) and read back bit for bit. Bad input is reported on standard error\n"
        "with exit status 2.\n"
            + output_rules.en };
    c.check = [&r](const ParsedCommand&, std::string& error) {
        if (!check_run_request(r, error))
            return false;
        // The default list is filled in before the test for trials, so that --trials without
        // --method is accepted: method 3 is in the list.
        if (r.methods.empty())
            r.methods = { 0, 1, 2, 3, 4 };
        if (r.trials && std::find(r.methods.begin(), r.methods.end(), 3) == r.methods.end()) {
            error = say("--trials: пробы бывают только у метода с контролем шага",
                "--trials: only the controlled method has trials");
            return false;
        }
        return true;
    };
    c.run = [&r, &data] { return run_table(r, data); };
    return c;
}

bool write_table(const TableRequest& r, std::FILE* out, bool draw, CommandError& error)
{
    float x0 = 0, y0 = 0;
    // The start point comes from here, and the equation and the step read below are those in force
    // after this call.
    if (!apply_run_request(r, x0, y0, error))
        return false;
    // Kept before the loop overwrites it, both for requests whose step is 0, meaning the
    // catalogue's own, and to be put back at the end.
    const float catalogue_step = origin.H0;
    const bool system = is_system_equation(N_prim);
    const std::vector<double> steps = request_steps(r);
    // Every step is checked before a row is written.
    for (double step : steps) {
        const double h = step != 0 ? static_cast<float>(step) : catalogue_step;
        // A system's --to is a time counted from 0, so the span is the value itself; otherwise it
        // is the distance from x0.
        const double span = system ? r.to : r.to - static_cast<double>(x0);
        // The quotient must be positive: X1 at the start or behind it fails, such as from 0 to -1
        // with a step of 0.1, which gives -10. Written as a negation, the test turns away a NaN as
        // well.
        if (r.to_given && !(span / h > 0)) {
            error = { 2,
                say("--to: X1 не лежит впереди начальной точки по направлению шага",
                    "--to: X1 does not lie ahead of the start in the direction of the step") };
            return false;
        }
        // This also keeps the rounding to a whole number of steps below within the range of long.
        if (r.to_given && span / h > static_cast<double>(max_steps)) {
            error
                = { 2, say("--to: до X1 слишком много шагов", "--to: too many steps to reach X1") };
            return false;
        }
    }

    Columns cols { system, true_solution::known(N_prim), false };
    // The methods share one header, so a single controlled run among them gives the whole table
    // these columns.
    for (int mt : r.methods)
        cols.control = cols.control || mt == 3;
    cols.trials = r.trials;
    cols.h0 = steps.size() > 1;
    cols.wide = r.double_precision;
    write_header(out, cols);
    if (draw)
        table_picture_begin(r.methods);

    // A lab's ranges are its problem's: its runs end on an edge of the x
    // range they reach (the catalogue's end where the screen's do). The
    // controlled method's last step to X1 is cut to end on it.
    record_arithmetic arithmetic { r.double_precision, r.to_given };
    arithmetic.closed_ranges = lab_open();
    arithmetic.land = r.to_given;
    // A single-precision run has float x, so X1 is rounded the same way. As a float 0.7 is about
    // 0.69999999, and a run ending exactly there would still seem short of the double 0.7. A
    // system is compared by its double time and needs no rounding.
    arithmetic.land_at = system || r.double_precision ? r.to : static_cast<float>(r.to);
    for (double step : steps) {
        // The runs below get no step as an argument; origin.H0 carries it to them.
        origin.H0 = step != 0 ? static_cast<float>(step) : catalogue_step;
        // The h0 column: the step asked for; h is the one the run takes.
        const double asked = origin.H0;
        const bool forwards = !(origin.H0 < 0);
        const double span = system ? r.to : r.to - static_cast<double>(x0);
        // To X1: N = round((X1 - x0) / h) steps of (X1 - x0) / N, the step
        // that ends on X1.
        const long n = r.to_given ? std::max(1L, std::lround(span / origin.H0)) : 0;
        if (r.to_given)
            origin.H0 = static_cast<float>(span / static_cast<double>(n));
        for (int mt : r.methods) {
            // The fixed steps reach X1 in a count of steps; the controlled
            // method and the trace stop on reaching it.
            const bool stop = r.to_given && (mt == 0 || mt == 3);
            // --steps K with --to: at most K points, short of X1 if it takes more.
            long points = r.steps;
            // For fixed steps N replaces the default limit, even when it is larger. If N is 2000
            // and --steps 500 was given, the run ends after 500 and does not reach X1. Methods
            // that stop by position keep r.steps as their limit.
            if (r.to_given && !stop)
                points = r.steps_given ? std::min(n, r.steps) : n;
            // A new writer for each run, so that no waiting row or last point passes from one run
            // to the next. The values are given by position and must follow the order of the
            // fields.
            RowWriter w { out, cols, mt, true_solution(current_model(), x0, y0, forwards), draw,
                asked, static_cast<double>(arithmetic.land_at), stop, forwards, r.to_given,
                r.to_given && !stop ? n : 0, false, {} };
            // The sink holds a bare pointer to `w`, which lives until the run below has returned.
            point_sink sink { &RowWriter::on_point, &RowWriter::on_end, &w };
            // Set only on request: without --trials the table has no column to tell a rejected row
            // from an accepted one.
            if (r.trials)
                sink.on_rejected = &RowWriter::on_rejected;
            if (mt == 0)
                exact_trace(x0, y0, points, sink);
            else
                record_run(mt, x0, y0, points, sink, arithmetic);
        }
    }
    // Puts the catalogue's step back for whatever reads it next. The early returns above all come
    // before the first change, so they need no such step.
    origin.H0 = catalogue_step;
    if (draw)
        table_picture_end(cols.control);
    return true;
}

int run_table(const TableRequest& r, const std::string& data)
{
    // The stream and the wish for a picture come from the runner through the callback, so
    // write_table does not know whether it writes to a file or to standard output.
    return run_rows_command(
        "table", r, r.csv, data, [&r](std::FILE* out, bool draw, CommandError& error) {
            return write_table(r, out, draw, error);
        });
}
