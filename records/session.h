// What the two record commands share: their command-line values, and the
// program state a run needs without a screen (data files, windows, the
// catalogue, the current equation with the experiment screen's start point).
#pragma once

#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "experiment/lab.h"
#include "experiment/lab_options.h"
#include "numeric/solution.h"
#include "platform/command_line.h"
#include "platform/output_file.h"
#include "platform/run_files.h"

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
    // The output options given, by name, with their values as given: every
    // output option of output_option is one, and is checked with the others.
    std::vector<std::pair<std::string, std::string>> outputs;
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
std::vector<CommandOption> picture_options(RunRequest& request, const Bilingual& what);
// The limits of --png-size, each side.
constexpr int least_png_side = 64;
constexpr int largest_png_side = 6400;
// "WxH": two whole numbers within the limits. False with a one-line message.
bool parse_png_size(const std::string& text, int& width, int& height, std::string& error);
// --precision float|double.
CommandOption precision_option(RunRequest& request);
// --to X1: each method run to x = X1 (a system: the time X1) exactly.
CommandOption to_option(double& to, bool& given);

// The steps of a request: the catalogue's (0 here) or each --step in turn.
std::vector<double> request_steps(const RunRequest& request);

// Makes the request's equation current with its start point, step and
// tolerance applied, and gives the start point as a run takes it. False when
// the start point lies outside the equation's ranges, the right-hand side is
// undefined there, a step cannot move x in float or the tolerance is not a
// normal float; the message names the option, or data_eq.dat when the value
// is the catalogue's.
bool apply_run_request(const RunRequest& request, float& x0, float& y0, CommandError& error);

// An output option: stores its value in `target` and makes it one of the
// request's outputs. An empty value is refused.
CommandOption output_option(
    RunRequest& request, const char* name, std::string& target, const Bilingual& help);

// --png-size without a picture to size is refused.
bool check_picture_request(const RunRequest& request, std::string& error);

// How the outputs are written, for --help (the rules of platform/output_file.h).
extern const Bilingual output_rules;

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

// The name of the method: euler, heun, controlled, rk4, exact (0 exact; a
// lab's equation without an exact formula: reference).
const char* method_name(int mt);
// The method of a name (reference is 0 too), or -1.
int method_of(const std::string& name);
// The methods of a comma list of names (each once, in the order given);
// `all` is every method and the exact trace. False with the problem.
bool methods_of(const std::string& list, std::vector<int>& methods, std::string& error);

// The outputs of a run, opened before the work and kept until written: their
// places are tried at the start (a refused one is status 2 before anything is
// computed), and a file or link put in one's place during the run is refused
// at the end.
class RunOutputs {
public:
    // An output the command itself uses, not an option (its report on
    // standard output: "-").
    void add(std::string what, std::string path);
    // Checks every output of the request and those added against each other
    // and against the inputs (--lab; the data directory's files, once the
    // session has entered it for `needs`), then opens them. Call after
    // open_session. Status 2 with one line.
    bool open(const RunRequest& request, SessionNeeds needs, CommandError& error);
    // The open output of an option or an added name.
    OutputFile& file(const std::string& what);
    // Its path, absolute (or "-").
    const std::string& path(const std::string& what) const;
    // Commits one output: status 1 for a failed write, 2 for a target that
    // changed during the run.
    bool commit(const std::string& what, CommandError& error);

private:
    struct Output {
        std::string what, path;
        std::unique_ptr<OutputFile> file;
    };
    std::vector<Output> m_outputs;
};

// Writes the picture drawn on the screen in memory to the request's --png
// and --svg and commits them: the PNG as the window saves the screen, 4:3
// (1280 x 960, 1440 x 1080 monochrome) or the --png-size asked; the SVG from
// the picture's figure at the same size.
bool write_pictures(RunOutputs& outputs, const RunRequest& request, CommandError& error);

// The whole run of a command that writes rows to its --csv (`csv`, standard
// output when empty) and may draw its picture: the session, the outputs
// checked and opened, `write` (told whether to draw), the pictures, the
// rows committed. Returns the exit status.
int run_rows_command(const char* command, const RunRequest& request, const std::string& csv,
    const std::string& data,
    const std::function<bool(std::FILE* out, bool draw, CommandError& error)>& write);
