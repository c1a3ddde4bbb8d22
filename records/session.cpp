#include "records/session.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "core/config.h"
#include "core/errors.h"
#include "experiment/rhs.h"
#include "numeric/equations.h"
#include "numeric/lab_file.h"
#include "platform/console.h"
#include "platform/data_dir.h"
#include "platform/dostext.h"
#include "platform/graphics.h"
#include "platform/output_file.h"
#include "platform/paths.h"
#include "platform/start.h"
#include "plot/catalogue.h"
#include "plot/plot_window.h"
#include "toolkit/font.h"
#include "toolkit/sthelp.h"
#include "toolkit/window.h"

namespace {

constexpr const char* method_names[] = { "exact", "euler", "heun", "controlled", "rk4" };

// Whether the right-hand side of the current equation is defined at (x, y):
// in float as the screen computes it, or in double for a double run.
bool defined_at(double x, double y, bool in_double)
{
    if (!in_double) {
        rf(static_cast<float>(x), static_cast<float>(y));
        const bool ok = FF != 1;
        FF = 0;
        return ok;
    }
    const numeric::Model m = current_model();
    return numeric::with_equation(m.number, [&](auto n) {
        constexpr int N = decltype(n)::value;
        bool undefined = false;
        rhs::rf_n<N, double>(m, x, y, undefined);
        return !undefined;
    });
}

// The data directory, for messages.
std::string here()
{
    const std::string dir = current_directory();
    return dir.empty() ? "the data directory" : dir;
}

} // namespace

std::vector<CommandOption> run_options(RunRequest& r)
{
    std::vector<CommandOption> options {
        { "--equation", "N", "the equation, 1-13",
            [&r](const std::string& v, std::string& error) {
                long n = 0;
                if (!parse_count("--equation", v, 1, 13, n, error))
                    return false;
                r.equation = static_cast<int>(n);
                return true;
            },
            true },
    };
    for (CommandOption& o : lab_options(r, LabCommand::record))
        options.push_back(std::move(o));
    return options;
}

CommandOption png_option(RunRequest& r, const char* help)
{
    return { "--png", "FILE", help, [&r](const std::string& v, std::string& error) {
                r.png = v;
                return output_name("--png", v, error);
            } };
}

bool check_run_request(const RunRequest& r, std::string& error)
{
    if (!check_lab_input(r, LabCommand::record, error))
        return false;
    if (r.rhs_given && r.equation != 0) {
        error = "--equation and --rhs cannot be used together";
        return false;
    }
    return true;
}

CommandOption precision_option(RunRequest& r)
{
    return { "--precision", "P", "float (default: the screen's) or double (the same formulas)",
        [&r](const std::string& v, std::string& error) {
            if (v != "float" && v != "double") {
                error = "--precision: \"" + v + "\" is neither float nor double";
                return false;
            }
            r.double_precision = v == "double";
            return true;
        } };
}

std::vector<double> request_steps(const RunRequest& r)
{
    std::vector<double> steps { r.step_given ? r.step : 0 };
    steps.insert(steps.end(), r.more_steps.begin(), r.more_steps.end());
    return steps;
}

bool apply_run_request(const RunRequest& r, float& x0, float& y0, CommandError& error)
{
    if (r.rhs_given) {
        // The step and tolerance of a record run are any the command gives,
        // as for the catalogue's equations: the lab keeps its own bounds.
        RhsOptions o = r.rhs;
        o.start_given = r.start_given;
        o.start[0] = r.x0;
        o.start[1] = r.y0;
        Lab lab;
        if (!rhs_lab(o, lab, error.text)) {
            error.status = 2;
            return false;
        }
        current_lab = std::move(lab);
    } else if (r.lab_given) {
        Lab lab;
        if (!read_lab_file(r.lab, lab, error.text)) {
            error.status = 2;
            return false;
        }
        if (static_cast<size_t>(r.equation) > lab.equations.size()) {
            error = { 2,
                "--equation: the lab has " + std::to_string(lab.equations.size()) + " equation"
                    + (lab.equations.size() == 1 ? "" : "s") };
            return false;
        }
        current_lab = std::move(lab);
    } else {
        current_lab = Lab {};
    }
    take_equation(r.equation, !r.png.empty());
    if (r.start_given) {
        origin.currentX = r.x0;
        origin.currentY = r.y0;
    }
    if (r.step_given)
        origin.H0 = static_cast<float>(r.step);
    if (r.tol_given)
        origin.E0 = static_cast<float>(r.tol);
    x0 = static_cast<float>(origin.currentX);
    y0 = static_cast<float>(origin.currentY);
    char text[400];
    // The equation and where its start point came from, as the messages name them.
    const std::string which = r.rhs_given ? std::string("the typed equation")
        : lab_open()                      ? "equation " + std::to_string(r.equation) + " of the lab"
                                          : "equation " + std::to_string(r.equation);
    const char* from = r.start_given ? "--start"
        : lab_open()                 ? "the lab (the start point)"
                                     : "data_eq.dat (the start point)";
    // A run starts within the ranges of the phase window or on their edges,
    // where the screen can place its start point; the start is checked in
    // the precision of the run, and printed in it.
    const bool wide = r.double_precision;
    const double sx = wide ? origin.currentX : x0;
    const double sy = wide ? origin.currentY : y0;
    char point[80];
    std::snprintf(point, sizeof point, wide ? "(%.17g, %.17g)" : "(%.9g, %.9g)", sx, sy);
    if (!(origin.minX <= sx && sx <= origin.maxX && origin.minY <= sy && sy <= origin.maxY)) {
        std::snprintf(text, sizeof text,
            "%s: %s is outside the ranges of %s, x in [%.9g, %.9g] and y in [%.9g, %.9g]", from,
            point, which.c_str(), origin.minX, origin.maxX, origin.minY, origin.maxY);
        error = { 2, text };
        return false;
    }
    if (!defined_at(sx, sy, wide)) {
        std::snprintf(text, sizeof text, "%s: the right-hand side of %s is undefined at %s", from,
            which.c_str(), point);
        error = { 2, text };
        return false;
    }
    // A first-order run steps x from X0 (a system steps the time from 0):
    // every step must move it and keep it finite.
    for (double step : request_steps(r)) {
        const float h = step != 0 ? static_cast<float>(step) : origin.H0;
        // A system's time starts from 0, whatever x0 is.
        const float from = is_system_equation(N_prim) ? 0 : x0;
        const float moved = from + h;
        if (!std::isfinite(h) || h == 0 || !std::isfinite(moved) || moved == from) {
            std::snprintf(text, sizeof text, "%s: the step %.9g cannot move x from %.9g in float",
                r.step_given ? "--step" : "data_eq.dat (the step)", static_cast<double>(h),
                static_cast<double>(x0));
            error = { 2, text };
            return false;
        }
    }
    if (!usable_tolerance(origin.E0)) {
        std::snprintf(text, sizeof text,
            "%s: the tolerance %.9g of %s is below the smallest normal float",
            lab_open() ? "the lab" : "data_eq.dat", static_cast<double>(origin.E0), which.c_str());
        error = { 2, text };
        return false;
    }
    return true;
}

bool png_place(const RunRequest& r, std::string& path, CommandError& error)
{
    path.clear();
    if (r.png.empty())
        return true;
    path = output_path(r.png);
    std::string message;
    if (!check_output(path, message)) {
        error = { 2, message };
        return false;
    }
    return true;
}

bool write_screen_png(const std::string& path, CommandError& error)
{
    std::string message;
    if (write_png_file(path, screen(), graph_monochrome(), message))
        return true;
    error = { 1, message };
    return false;
}

const char* const output_rules
    = "Outputs: - is standard output. A file is replaced only once all of it is\n"
      "written, keeping its permissions; a symbolic link is followed, and a file\n"
      "with other hard links is replaced under the name given alone (the other\n"
      "names keep the old file). A device or a FIFO is written directly. The same\n"
      "file twice is refused. A failed write ends with status 1.\n";

bool output_name(const std::string& name, const std::string& value, std::string& error)
{
    if (!value.empty())
        return true;
    error = name + " needs a file name (- for standard output)";
    return false;
}

int command_failed(const char* command, const CommandError& error)
{
    std::fprintf(stderr, "odelab %s: %s\n", command, error.text.c_str());
    return error.status;
}

bool parse_count(const std::string& name, const std::string& text, long lo, long hi, long& value,
    std::string& error)
{
    errno = 0;
    char* end = nullptr;
    const long v = std::strtol(text.c_str(), &end, 10);
    if (text.empty() || end == text.c_str() || *end != '\0' || errno == ERANGE) {
        error = name + ": \"" + text + "\" is not a whole number";
        return false;
    }
    if (v < lo || v > hi) {
        error
            = name + ": " + text + " is outside " + std::to_string(lo) + ".." + std::to_string(hi);
        return false;
    }
    value = v;
    return true;
}

SessionNeeds session_needs(const RunRequest& r)
{
    if (!r.png.empty())
        return SessionNeeds::screen;
    return r.rhs_given || !r.lab.empty() ? SessionNeeds::nothing : SessionNeeds::catalogue;
}

bool open_session(
    const std::string& data, CommandError& error, const char* command, SessionNeeds needs)
{
    // A record command's output is its file: the PC's console report stays
    // off standard output, and its lines begin with the command's name.
    const std::string title = command ? std::string("odelab ") + command : "odelab";
    set_report_title(title.c_str());
    console::set_echo(nullptr);
    // A typed equation with no picture reads no data file at all.
    if (needs == SessionNeeds::nothing) {
        platform_start_keyless(title + ": no data files are read");
        return true;
    }
    std::string message;
    if (!enter_data_dir(data, message)) {
        error = { 2, message };
        return false;
    }
    // The configuration reports a missing file by waiting for a key; the
    // files are looked at first so that a missing one gets its own line.
    const bool screen = needs == SessionNeeds::screen;
    const std::vector<const char*> files = screen ? std::vector<const char*> { "bgi_way.dat",
        "kadr.dat", "data_eq.dat", "8x8.fnt", "8x14lab.fnt" }
                                                  : std::vector<const char*> { "data_eq.dat" };
    for (const char* name : files) {
        std::vector<uint8_t> bytes;
        if (read_dos_text(name, bytes) != DosReadResult::ok) {
            error = { 1, std::string("cannot read the data file ") + name + " in " + here() };
            return false;
        }
    }
    // No keys ever: a blocking read can only come from a data file the
    // configuration could not take, which it has reported on standard error.
    platform_start_keyless(title + ": the data files in " + here() + " cannot be used");
    if (screen) {
        if (configure() != 0) {
            error = { 1,
                "the configuration files bgi_way.dat and kadr.dat in " + here()
                    + " cannot be used" };
            return false;
        }
        int font = 0;
        for (const char* name : { "8x8.fnt", "8x14lab.fnt" }) {
            if (LoadFont(name, font++) != 0) {
                error = { 1,
                    std::string("the font file ") + name + " in " + here() + " cannot be used" };
                return false;
            }
        }
        define_program_windows();
        define_program_help_lines();
    }
    origin_conditions(13);
    return true;
}

void take_equation(int n, bool screen)
{
    N_Kadr = 1;
    if (lab_open()) {
        take_lab_equation(n > 0 ? n - 1 : 0);
    } else {
        N_prim = static_cast<int16_t>(n);
        init_current_conditions(N_prim);
    }
    if (!screen) {
        place_start_value();
        return;
    }
    window_22_30(kPhase);
    // As on the experiment screen: the run plots around the window's middle.
    place_phase_origin();
}

double exact_error(long double x, long double y, long double ex, long double ey)
{
    const long double dx = x - ex;
    const long double dy = y - ey;
    return static_cast<double>(std::sqrt(dx * dx + dy * dy));
}

const char* method_name(int mt)
{
    // A lab's equation without an exact formula is traced by the reference solution.
    if (mt == 0 && lab_open() && lab_exact() == nullptr)
        return "reference";
    return mt >= 0 && mt <= 4 ? method_names[mt] : "";
}

int method_of(const std::string& name)
{
    if (name == "reference")
        return 0;
    for (int mt = 0; mt <= 4; ++mt)
        if (name == method_names[mt])
            return mt;
    return -1;
}

bool methods_of(const std::string& list, std::vector<int>& methods, std::string& error)
{
    methods.clear();
    size_t from = 0;
    while (true) {
        const size_t comma = list.find(',', from);
        const std::string name
            = list.substr(from, comma == std::string::npos ? comma : comma - from);
        if (name == "all") {
            for (int mt : { 0, 1, 2, 3, 4 })
                if (std::find(methods.begin(), methods.end(), mt) == methods.end())
                    methods.push_back(mt);
        } else {
            const int mt = method_of(name);
            if (mt < 0) {
                error = "--method: unknown method \"" + name
                    + "\" (euler, heun, controlled, rk4, exact, all, or a comma list of them)";
                return false;
            }
            if (std::find(methods.begin(), methods.end(), mt) == methods.end())
                methods.push_back(mt);
        }
        if (comma == std::string::npos)
            return true;
        from = comma + 1;
    }
}
