// What the two record commands share: their command-line values, and the
// program state a run needs without a screen (data files, windows, the
// catalogue, the current equation with the experiment screen's start point).
#pragma once

#include <string>
#include <vector>

#include "experiment/lab.h"
#include "experiment/lab_options.h"
#include "platform/command_line.h"

// A command's problem: exit status 2 for bad input, 1 for a program that
// cannot start (missing data files).
struct CommandError {
    int status = 2;
    std::string text;
};

// The options both commands take; each command's request adds its own. The
// lab options (--rhs with --x and --y, --lab, --start, --step, --tol) are
// the experiment's, read as the program reads them.
struct RunRequest : LabInput {
    int equation = 0;
    bool double_precision = false; // --precision double
    std::string png;
    std::string svg;
    int png_width = 0, png_height = 0; // --png-size; 0: the saved picture's size
};

// The command's choice of equation is one: --equation (of the catalogue or
// of --lab) or --rhs; and the lab options together are right
// (check_lab_input).
bool check_run_request(const RunRequest& request, std::string& error);

// The options of both commands, writing into `request`: --equation (needed)
// and the lab options; and the picture's, which each command lists after
// its own: --png FILE, --png-size WxH and --svg FILE, `what` naming what the
// picture draws.
std::vector<CommandOption> run_options(RunRequest& request);
std::vector<CommandOption> picture_options(RunRequest& request, const char* what);
// The limits of --png-size, each side.
constexpr int least_png_side = 64;
constexpr int largest_png_side = 6400;
// "WxH": two whole numbers within the limits. False with a one-line message.
bool parse_png_size(const std::string& text, int& width, int& height, std::string& error);
// --precision float|double.
CommandOption precision_option(RunRequest& request);

// The steps of a request: the catalogue's (0 here) or each --step in turn.
std::vector<double> request_steps(const RunRequest& request);

// Makes the request's equation current with its start point, step and
// tolerance applied, and gives the start point as a run takes it. False when
// the start point lies outside the equation's ranges, the right-hand side is
// undefined there, a step cannot move x in float or the tolerance is not a
// normal float; the message names the option, or data_eq.dat when the value
// is the catalogue's.
bool apply_run_request(const RunRequest& request, float& x0, float& y0, CommandError& error);

// A command's other output, for the check that no two outputs are one file:
// its option (or "the report") and its absolute path ("-" standard output).
struct NamedOutput {
    const char* name;
    std::string path;
};

// The pictures a request asks for: absolute paths (empty when not asked)
// and the size of the PNG (and of the SVG's page).
struct PictureOutputs {
    std::string png, svg;
    int width = 0, height = 0; // 0: the saved picture's size for the screen
    bool any() const { return !png.empty() || !svg.empty(); }
};

// The request's --png and --svg made absolute, their places tried before
// the work starts; refused when one names the same file as the other or as
// one of `before` (named first in the message) or `after` (named second),
// and --png-size without a picture.
bool picture_places(const RunRequest& request, const std::vector<NamedOutput>& before,
    const std::vector<NamedOutput>& after, PictureOutputs& out, CommandError& error);
// Writes the picture drawn on the screen in memory: the PNG as the window
// saves the screen, 4:3 (1280 x 960, 1440 x 1080 monochrome) or the size
// asked; the SVG from the picture's figure at the same size.
bool write_pictures(const PictureOutputs& outputs, CommandError& error);

// How the outputs are written, for --help (the rules of platform/output_file.h).
extern const char* const output_rules;

// An output option's value: a file name, or - for standard output; an empty
// one is refused.
bool output_name(const std::string& name, const std::string& value, std::string& error);

// Reports a command's problem on standard error; returns its exit status.
int command_failed(const char* command, const CommandError& error);

// The numbers of the options are read by parse_number, parse_float and
// parse_point of experiment/lab_options.h.
// A whole number within [lo, hi].
bool parse_count(const std::string& name, const std::string& text, long lo, long hi, long& value,
    std::string& error);

// What a command reads from the data directory: the screen in memory with
// the program's windows and fonts (for a picture), the catalogue alone (a
// catalogue equation with no picture), or nothing (a typed equation or a
// lab's, with no picture).
enum class SessionNeeds { nothing, catalogue, screen };

// The needs of a request: a picture needs the screen, a catalogue equation
// the catalogue.
SessionNeeds session_needs(const RunRequest& request);

// Changes to the data directory (enter_data_dir: `data`, else where the
// program finds its own) and reads what `needs` asks for: the catalogue,
// and for the screen the fonts and the configuration too, setting up the
// screen in memory with the program's windows. Paths given on the command
// line must be made absolute first. `command` ("table") begins the data
// files' report lines with its name.
bool open_session(const std::string& data, CommandError& error, const char* command = nullptr,
    SessionNeeds needs = SessionNeeds::screen);

// Makes equation n current as the experiment screen does: the catalogue's
// ranges, step and tolerance, its start point and, with `screen`, the phase
// window's origin pixel.
void take_equation(int n, bool screen = true);

// The error of a method's point (x, y) against the solution's (ex, ey):
// the distance between them, evaluated in long double.
double exact_error(long double x, long double y, long double ex, long double ey);

// The name of the method: euler, heun, controlled, rk4, exact (0 exact; a
// lab's equation without an exact formula: reference).
const char* method_name(int mt);
// The method of a name (reference is 0 too), or -1.
int method_of(const std::string& name);
// The methods of a comma list of names (each once, in the order given);
// `all` is every method and the exact trace. False with the problem.
bool methods_of(const std::string& list, std::vector<int>& methods, std::string& error);
