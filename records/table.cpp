#include "records/table.h"

#include <algorithm>
#include <charconv>
#include <cstring>

#include "experiment/exact.h"
#include "experiment/methods.h"
#include "platform/output_file.h"
#include "plot/catalogue.h"
#include "records/decimal.h"
#include "records/picture.h"

namespace {

constexpr long max_steps = 1'000'000'000;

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
    default:
        return "";
    }
}

// The columns of this table.
struct Columns {
    bool time; // t: a system
    bool exact; // exact_x, exact_y, error
    bool control; // halvings, doubled
};

// Writes the rows of one run; the last row waits for the reason the run
// ended.
struct RowWriter {
    std::FILE* out;
    Columns cols;
    int mt;
    exact_follower follower;
    bool draw;
    char pending[320];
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

    void put(const run_point& p)
    {
        flush_pending("");
        char* at = pending;
        // Room for the end's name and the line end.
        char* const end = pending + sizeof pending - 24;
        const char* name = method_name(mt);
        const size_t name_length = std::strlen(name);
        std::memcpy(at, name, name_length);
        at += name_length;
        *at++ = ',';
        at = std::to_chars(at, end, p.step).ptr;
        *at++ = ',';
        append(at, p.x);
        append(at, p.y);
        append(at, p.h);
        if (cols.time)
            append(at, p.t);
        if (cols.exact) {
            const bool ok = mt != 0 && follower.advance(cols.time ? p.t : static_cast<double>(p.x));
            if (ok) {
                append(at, follower.x);
                append(at, follower.y);
                append(at, static_cast<float>(exact_error(p.x, p.y, follower.x, follower.y)));
            } else {
                at = std::copy_n(",,,", 3, at);
            }
        }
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
        length = static_cast<size_t>(at - pending);
        has_pending = true;
        if (draw)
            table_picture_point(mt, p, has_last ? &last : nullptr);
        last = p;
        has_last = true;
    }

    void flush_pending(const char* why)
    {
        if (!has_pending)
            return;
        const size_t why_length = std::strlen(why);
        std::memcpy(pending + length, why, why_length);
        pending[length + why_length] = '\n';
        std::fwrite(pending, 1, length + why_length + 1, out);
        has_pending = false;
    }

    static bool on_point(void* self, const run_point& p)
    {
        static_cast<RowWriter*>(self)->put(p);
        return true;
    }
    static void on_end(void* self, run_end why)
    {
        static_cast<RowWriter*>(self)->flush_pending(end_name(why));
    }
};

void write_header(std::FILE* out, const Columns& c)
{
    std::fputs("method,step,x,y,h,", out);
    if (c.time)
        std::fputs("t,", out);
    if (c.exact)
        std::fputs("exact_x,exact_y,error,", out);
    if (c.control)
        std::fputs("halvings,doubled,", out);
    std::fputs("end\n", out);
}

} // namespace

Command table_command(TableRequest& r, const std::string& data)
{
    Command c;
    c.name = "table";
    c.summary = "a CSV table of the methods' points";
    c.about = "Runs the methods of the experiment screen on equation N (1-13) and writes\n"
              "one CSV row for each point, the start point first (step 0), exactly as the\n"
              "screen computes them. The start point, step and tolerance are the\n"
              "catalogue's unless given. A run ends where the screen's would, or after K\n"
              "points (default 100000).\n";
    c.options = run_options(r);
    c.options.push_back(
        { "--method", "M", "euler, heun, controlled, rk4, exact or all (default: all)",
            [&r](const std::string& v, std::string& error) {
                if (v == "all") {
                    r.methods = { 0, 1, 2, 3, 4 };
                    return true;
                }
                const int mt = method_of(v);
                if (mt < 0) {
                    error = "--method: unknown method \"" + v
                        + "\" (euler, heun, controlled, rk4, exact, all)";
                    return false;
                }
                r.methods = { mt };
                return true;
            } });
    c.options.push_back({ "--steps", "K", "the most points of a run",
        [&r](const std::string& v, std::string& error) {
            return parse_count("--steps", v, 1, max_steps, r.steps, error);
        } });
    c.options.push_back({ "--csv", "FILE", "write the table to FILE (default: standard output)",
        [&r](const std::string& v, std::string& error) {
            r.csv = v;
            return output_name("--csv", v, error);
        } });
    c.options.push_back(
        png_option(r, "draw the trajectories and the exact solution (640x350 PNG)"));
    c.notes = "Columns: method,step,x,y,h; t (the time) for the systems 9-12;\n"
              "exact_x,exact_y,error where the equation has an exact solution (error: the\n"
              "distance from the exact point at the same x, or the same t); halvings,doubled\n"
              "for the controlled method (rejected tries before the point, whether the step\n"
              "had just doubled); end on the last row of a run: left_window, undefined,\n"
              "infinite, steps; no_solution for the exact trace of 5 and 9. Numbers are\n"
              "printed with %.9g and read back bit for bit.\n"
              "Bad input is reported on standard error with exit status 2.\n"
        + std::string(output_rules);
    c.check = [&r](const ParsedCommand&, std::string&) {
        if (r.methods.empty())
            r.methods = { 0, 1, 2, 3, 4 };
        return true;
    };
    c.run = [&r, &data] { return run_table(r, data); };
    return c;
}

bool write_table(const TableRequest& r, std::FILE* out, bool draw, CommandError& error)
{
    float x0 = 0, y0 = 0;
    if (!apply_run_request(r, x0, y0, error))
        return false;

    Columns cols { is_system_equation(N_prim), exact_at_x(N_prim) || exact_at_t(N_prim), false };
    for (int mt : r.methods)
        cols.control = cols.control || mt == 3;
    write_header(out, cols);
    if (draw)
        table_picture_begin(r.methods);

    for (int mt : r.methods) {
        RowWriter w { out, cols, mt, exact_follower(x0, y0, !(origin.H0 < 0)), draw, {} };
        const point_sink sink { &RowWriter::on_point, &RowWriter::on_end, &w };
        if (mt == 0)
            exact_trace(x0, y0, r.steps, sink);
        else
            record_run(mt, x0, y0, r.steps, sink);
    }
    if (draw)
        table_picture_end(cols.control);
    return true;
}

int run_table(const TableRequest& r, const std::string& data)
{
    CommandError error;
    auto fail = [&] { return command_failed("table", error); };
    const std::string csv_path = output_path(r.csv.empty() ? "-" : r.csv);
    std::string png;
    if (!png_place(r, png, error))
        return fail();
    if (!png.empty() && same_file(csv_path, png)) {
        error = { 2, "--csv and --png name the same file, " + png };
        return fail();
    }
    std::string message;
    OutputFile csv;
    if (!csv.open(csv_path, message)) {
        error = { 2, message };
        return fail();
    }
    if (csv.stream() == stdout)
        std::setvbuf(stdout, nullptr, _IOFBF, 1 << 16);
    if (!open_session(data, error, "table"))
        return fail();
    if (!write_table(r, csv.stream(), !png.empty(), error))
        return fail();
    if (!png.empty() && !write_screen_png(png, error))
        return fail();
    if (!csv.commit(message)) {
        error = { 1, message };
        return fail();
    }
    return 0;
}
