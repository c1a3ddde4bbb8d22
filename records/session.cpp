/*
 * Carries a record command from its parsed options to its finished files. The option builders fill
 * a RunRequest, open_session starts the program without a keyboard and reads the data files the
 * request needs, and apply_run_request puts the equation, start, step and tolerance into the
 * shared globals origin, N_prim and current_lab. RunOutputs checks and opens the output files
 * before the work and commits them one by one after it. run_rows_command shows the order for a
 * command that writes rows: session, outputs, rows, pictures, then the commit of the rows.
 */
#include "records/session.h"

#include <algorithm>
#include <cassert>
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
#include "platform/png_writer.h"
#include "platform/snapshot.h"
#include "platform/start.h"
#include "platform/texts.h"
#include "plot/catalogue.h"
#include "plot/plot_window.h"
#include "records/picture.h"
#include "records/svg.h"
#include "toolkit/font.h"
#include "toolkit/sthelp.h"
#include "toolkit/window.h"

namespace {

// Indexed by method number, 0 to 4. method_name and method_of both read this table, so the order
// here fixes what a name on the command line means.
constexpr const char* method_names[] = { "exact", "euler", "heun", "controlled", "rk4" };

// Whether the right-hand side of the current equation is defined at (x, y):
// in float as the screen computes it, or in double for a double run.
bool defined_at(double x, double y, bool in_double)
{
    // The float path reports through the global FF, not through a return value: rf leaves it at 1
    // where the formula is undefined. It is cleared afterwards so that this probe does not mark
    // the run that follows as failed.
    if (!in_double) {
        rf(static_cast<float>(x), static_cast<float>(y));
        const bool ok = FF != 1;
        FF = 0;
        return ok;
    }
    // The double path goes through the template form of the same equations. with_equation passes
    // the equation number as a type, which lets N be a compile-time constant for rf_n, and failure
    // comes back in a local flag, so FF is not touched.
    const numeric::Model m = current_model();
    return numeric::with_equation(m.number, [&](auto n) {
        constexpr int N = decltype(n)::value;
        bool undefined = false;
        rhs::rf_n<N, double>(m, x, y, undefined);
        return !undefined;
    });
}

// v as %.9g writes it.
std::string g9(double v)
{
    // Nine significant digits are enough to tell any two floats apart, so 0.1 held as a float
    // prints as 0.100000001. The longest result is well within the buffer.
    char text[32];
    std::snprintf(text, sizeof text, "%.9g", v);
    return text;
}

// The data directory, for messages.
std::string here()
{
    // An empty answer from current_directory would leave a hole in the message, so a general
    // phrase stands in for it.
    const std::string dir = current_directory();
    return dir.empty() ? "the data directory" : dir;
}

} // namespace

// The handlers hold a reference to r and write into it when an option is parsed, so r must outlive
// the returned list.
std::vector<CommandOption> run_options(RunRequest& r)
{
    std::vector<CommandOption> options {
        { "--equation", "N", { "уравнение, 1-13", "the equation, 1-13" },
            [&r](const std::string& v, std::string& error) {
                long n = 0;
                if (!parse_count("--equation", v, 1, 13, n, error))
                    return false;
                r.equation = static_cast<int>(n);
                return true;
            },
            true },
    };
    // The lab options are moved in after --equation; `more` help or parsing that depends on order
    // sees --equation first.
    for (CommandOption& o : lab_options(r, LabCommand::record))
        options.push_back(std::move(o));
    return options;
}

// Both picture files share one size, so --png-size serves --svg as well. The limits in the help
// text are built from the same constants that parse_png_size checks, so the two cannot drift
// apart.
std::vector<CommandOption> picture_options(RunRequest& r, const Bilingual& what)
{
    const std::string least = std::to_string(least_png_side);
    const std::string largest = std::to_string(largest_png_side);
    return {
        output_option(r, "--png", r.png,
            { "нарисовать " + what.ru + " (PNG 4:3)", "draw " + what.en + " (4:3 PNG)" }),
        { "--png-size", "WxH",
            { "его размер, " + least + "-" + largest
                    + " по стороне (по умолчанию 1280x960,\n1440x1080 на монохромном)",
                "its size, " + least + "-" + largest
                    + " a side (default 1280x960,\n1440x1080 monochrome)" },
            [&r](const std::string& v, std::string& error) {
                return parse_png_size(v, r.png_width, r.png_height, error);
            } },
        output_option(r, "--svg", r.svg,
            { "тот же рисунок в SVG, размером с PNG",
                "the same picture as SVG, at the PNG's size" }),
    };
}

// Splits at the first x or X and reads each side as digits alone: "1280x960" gives 1280 and 960,
// while "1280x", "-5x960" and "1x2x3" are refused, the last because its second part is "2x3". The
// caller's width and height change together, and only when both sides pass.
bool parse_png_size(const std::string& text, int& width, int& height, std::string& error)
{
    const size_t x = text.find_first_of("xX");
    const auto side = [&](const std::string& part, int& value) {
        // At most nine digits keeps the value under 999999999, which fits an int, so atoi cannot
        // overflow. Longer numbers are reported as malformed, not as out of range.
        if (part.empty() || part.size() > 9
            || part.find_first_not_of("0123456789") != std::string::npos)
            return false;
        value = std::atoi(part.c_str());
        return true;
    };
    int w = 0, h = 0;
    if (x == std::string::npos || !side(text.substr(0, x), w) || !side(text.substr(x + 1), h)) {
        error = say("--png-size: \"{1}\" - не ШИРИНАxВЫСОТА (два целых числа, как 1280x960)",
            "--png-size: \"{1}\" is not WIDTHxHEIGHT (two whole numbers, as 1280x960)", { text });
        return false;
    }
    if (w < least_png_side || w > largest_png_side || h < least_png_side || h > largest_png_side) {
        error = say("--png-size: {1} - вне {2}..{3} пикселей по стороне",
            "--png-size: {1} is outside {2}..{3} pixels a side",
            { text, std::to_string(least_png_side), std::to_string(largest_png_side) });
        return false;
    }
    width = w;
    height = h;
    return true;
}

// Both references are written during parsing and must outlive the option. `given` takes the
// parser's result, so it stays true only if the latest value was accepted.
CommandOption to_option(double& to, bool& given)
{
    return { "--to", "X1",
        { "вести каждый метод точно до x = X1 (для системы -\nдо момента X1)",
            "run each method to x = X1 (the time X1 for a system) exactly" },
        [&to, &given](const std::string& v, std::string& error) {
            given = parse_float("--to", v, to, error);
            return given;
        } };
}

// Keeps the name twice: `target` has the text as typed, which tells later code whether the output
// was asked for, and r.outputs has the resolved path that RunOutputs opens. `name` is captured as
// a pointer, so it must stay valid as long as the option; the callers here pass literals.
CommandOption output_option(
    RunRequest& r, const char* name, std::string& target, const Bilingual& help)
{
    return { name, "FILE", help, [&r, &target, name](const std::string& v, std::string& error) {
                if (!output_name(name, v, error))
                    return false;
                target = v;
                // Made absolute here: the command changes to the data
                // directory before it writes.
                const std::string path = output_path(v);
                // A repeated option replaces its earlier path, so "--png a.png --png b.png" leaves
                // one entry, for b.png. Two entries under one name would both be opened, while
                // RunOutputs::file finds just the first.
                auto given = std::find_if(r.outputs.begin(), r.outputs.end(),
                    [name](const auto& o) { return o.first == name; });
                if (given == r.outputs.end())
                    r.outputs.emplace_back(name, path);
                else
                    given->second = path;
                return true;
            } };
}

// Looks at the request alone, before any data file is read or any global is changed. An equation
// of 0 means that --equation was not given, since the option accepts 1 to 13.
bool check_run_request(const RunRequest& r, std::string& error)
{
    if (!check_lab_input(r, LabCommand::record, error))
        return false;
    if (r.rhs_given && r.equation != 0) {
        error = say(
            "--equation и --rhs вместе не даются", "--equation and --rhs cannot be used together");
        return false;
    }
    return check_picture_request(r, error);
}

// The comparison is exact, so "Double" is refused, and a refused value leaves the request as it
// was.
CommandOption precision_option(RunRequest& r)
{
    return { "--precision", "P",
        { "float (по умолчанию, как на экране) или double (те же\nформулы)",
            "float (default: the screen's) or double (the same formulas)" },
        [&r](const std::string& v, std::string& error) {
            if (v != "float" && v != "double") {
                error = say("--precision: \"{1}\" - ни float, ни double",
                    "--precision: \"{1}\" is neither float nor double", { v });
                return false;
            }
            r.double_precision = v == "double";
            return true;
        } };
}

// The first entry stands for the main step even when --step is absent: it is then 0, which
// apply_run_request reads as the equation's own step in origin.H0. With more_steps of 0.05 and
// 0.025 and no --step, the result is 0, 0.05, 0.025.
std::vector<double> request_steps(const RunRequest& r)
{
    std::vector<double> steps { r.step_given ? r.step : 0 };
    steps.insert(steps.end(), r.more_steps.begin(), r.more_steps.end());
    return steps;
}

// Loads the equation into the globals, lays the command's own values over it, then checks that a
// run can begin there. open_session must have run first. On failure the error carries status 2,
// but the globals may already be changed, so the caller should stop and not go on with them.
bool apply_run_request(const RunRequest& r, float& x0, float& y0, CommandError& error)
{
    if (r.rhs_given) {
        // The step and tolerance of a record run are any the command gives,
        // as for the catalogue's equations: the lab keeps its own bounds.
        RhsOptions o = r.rhs;
        // The start goes in with the typed equation so that the lab is built around it. `o` is a
        // copy, which leaves the request untouched.
        o.start_given = r.start_given;
        o.start[0] = r.x0;
        o.start[1] = r.y0;
        Lab lab;
        if (!typed_params(r.params, o.params, error.text) || !rhs_lab(o, lab, error.text)) {
            error.status = 2;
            return false;
        }
        // The lab is built in a local and moved in once it is complete, so a failed parse does not
        // leave half a lab in current_lab. This has to come before take_equation, which asks
        // lab_open() where to find the equation.
        current_lab = std::move(lab);
    } else if (r.lab_given) {
        Lab lab;
        if (!read_lab_file(r.lab, lab, error.text)
            || !apply_lab_params(r.params, lab, error.text)) {
            error.status = 2;
            return false;
        }
        // Equation numbers count from 1, so in a lab of three equations 3 is accepted and 4 is
        // refused. 0, meaning none was named, passes, and take_equation then picks the first.
        if (static_cast<size_t>(r.equation) > lab.equations.size()) {
            const size_t n = lab.equations.size();
            error = { 2,
                say(n == 1 ? "--equation: в работе {1} уравнение"
                           : "--equation: в работе уравнений: {1}",
                    n == 1 ? "--equation: the lab has {1} equation"
                           : "--equation: the lab has {1} equations",
                    { std::to_string(n) }) };
            return false;
        }
        current_lab = std::move(lab);
    } else {
        // Clears whatever lab was held before, so that the number is looked up in the catalogue.
        current_lab = Lab {};
    }
    // The second argument must agree with session_needs: the screen branch of take_equation works
    // on windows that open_session defines only for a session with pictures.
    take_equation(r.equation, !r.png.empty() || !r.svg.empty());
    // Given values go in after take_equation has set the equation's own conditions, so the command
    // line wins. The start stays in double in origin; x0 and y0 get it rounded to float.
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
    // The equation and where its start point came from, as the messages name them.
    const std::string n = std::to_string(r.equation);
    const std::string which = r.rhs_given ? say("набранного уравнения", "the typed equation")
        : lab_open() ? say("уравнения {1} работы", "equation {1} of the lab", { n })
                     : say("уравнения {1}", "equation {1}", { n });
    const std::string from = r.start_given ? std::string("--start")
        : lab_open() ? say("работа (начальная точка)", "the lab (the start point)")
                     : say("data_eq.dat (начальная точка)", "data_eq.dat (the start point)");
    // A run starts within the ranges of the phase window or on their edges,
    // where the screen can place its start point; the start is checked in
    // the precision of the run, and printed in it.
    const bool wide = r.double_precision;
    const double sx = wide ? origin.currentX : x0;
    const double sy = wide ? origin.currentY : y0;
    // Two doubles at 17 digits take at most 24 characters each, and the brackets, comma and space
    // add four, so 80 is ample. 17 and 9 digits identify a double and a float exactly, so the
    // message shows the very point that was tested.
    char point[80];
    std::snprintf(point, sizeof point, wide ? "(%.17g, %.17g)" : "(%.9g, %.9g)", sx, sy);
    // Written as a negated "inside" test so that a NaN start, which fails every comparison, is
    // refused too.
    if (!(origin.minX <= sx && sx <= origin.maxX && origin.minY <= sy && sy <= origin.maxY)) {
        error = { 2,
            say("{1}: {2} - вне пределов {3}: x в [{4}, {5}], y в [{6}, {7}]",
                "{1}: {2} is outside the ranges of {3}, x in [{4}, {5}] and y in [{6}, {7}]",
                { from, point, which, g9(origin.minX), g9(origin.maxX), g9(origin.minY),
                    g9(origin.maxY) }) };
        return false;
    }
    // Comes after the range check, so the formula is evaluated only at a point within the window's
    // ranges.
    if (!defined_at(sx, sy, wide)) {
        error = { 2,
            say("{1}: правая часть {2} не определена в {3}",
                "{1}: the right-hand side of {2} is undefined at {3}", { from, which, point }) };
        return false;
    }
    // A first-order run steps x from X0 (a system steps the time from 0):
    // every step must move it and keep it finite.
    for (double step : request_steps(r)) {
        // A step too small for the float spacing at the start would leave x where it is for ever.
        // At x0 = 1 neighbouring floats are about 1.2e-7 apart, so a step of 1e-9 gives moved ==
        // from and is refused; the same step is fine for a system, whose time starts at 0. A step
        // such as 1e-60 becomes 0 in float and is caught by h == 0.
        const float h = step != 0 ? static_cast<float>(step) : origin.H0;
        // A system's time starts from 0, whatever x0 is.
        const float from = is_system_equation(N_prim) ? 0 : x0;
        const float moved = from + h;
        if (!std::isfinite(h) || h == 0 || !std::isfinite(moved) || moved == from) {
            error = { 2,
                say("{1}: шаг {2} не сдвигает x от {3} в float",
                    "{1}: the step {2} cannot move x from {3} in float",
                    { r.step_given ? std::string("--step")
                                   : say("data_eq.dat (шаг)", "data_eq.dat (the step)"),
                        g9(h), g9(x0) }) };
            return false;
        }
    }
    if (!usable_tolerance(origin.E0)) {
        error = { 2,
            say("{1}: точность {2} {3} меньше наименьшего нормального float",
                "{1}: the tolerance {2} of {3} is below the smallest normal float",
                { lab_open() ? say("работа", "the lab") : std::string("data_eq.dat"), g9(origin.E0),
                    which }) };
        return false;
    }
    return true;
}

// Registers a name and path without touching the disk; `file` stays null until open fills it.
void RunOutputs::add(std::string what, std::string path)
{
    m_outputs.push_back({ std::move(what), std::move(path), nullptr });
}

// Works in two passes: every path is checked against the inputs and the other outputs before the
// first file is opened, so a clash is found before anything is created. It must follow
// open_session, because current_directory() is taken here as the folder of the data files. Either
// kind of refusal gives status 2.
bool RunOutputs::open(const RunRequest& r, SessionNeeds needs, CommandError& error)
{
    for (const auto& [what, path] : r.outputs)
        add(what, path);
    RunFiles files;
    if (r.lab_given)
        files.input("--lab", r.lab);
    // The session has entered the data directory when it reads from it.
    if (needs != SessionNeeds::nothing)
        files.input_folder(say("файл данных", "the data file"), current_directory());
    for (const Output& o : m_outputs)
        files.output(o.what, o.path);
    if (!files.check(error.text)) {
        error.status = 2;
        return false;
    }
    for (Output& o : m_outputs) {
        o.file = std::make_unique<OutputFile>();
        if (!o.file->open(o.path, error.text)) {
            error.status = 2;
            return false;
        }
    }
    return true;
}

// The returned reference stays good if more outputs are added, because each OutputFile lives
// behind its own unique_ptr. An unknown name is a programming error; abort stops the program even
// in a build where assert is compiled out.
OutputFile& RunOutputs::file(const std::string& what)
{
    for (Output& o : m_outputs)
        if (o.what == what && o.file)
            return *o.file;
    // Only outputs that were given and opened are asked for.
    assert(false && "an output that was not opened");
    std::abort();
}

// Unlike file(), this needs the output to be registered but not opened.
const std::string& RunOutputs::path(const std::string& what) const
{
    for (const Output& o : m_outputs)
        if (o.what == what)
            return o.path;
    assert(false && "an output that was not given");
    std::abort();
}

// Separates the two ways of failing: 2 when the target itself was refused, 1 when writing it
// failed. These are the statuses that output_rules promises to the user.
bool RunOutputs::commit(const std::string& what, CommandError& error)
{
    OutputFile& out = file(what);
    if (out.commit(error.text))
        return true;
    error.status = out.refused() ? 2 : 1;
    return false;
}

// A size of 0 means that --png-size was not given, since parse_png_size stores no side below the
// least one.
bool check_picture_request(const RunRequest& r, std::string& error)
{
    if (r.png_width != 0 && r.png.empty() && r.svg.empty()) {
        error = say("--png-size нужен с --png или --svg", "--png-size needs --png or --svg");
        return false;
    }
    return true;
}

// Expects the picture to have been drawn already: the PNG is taken from the screen in memory, the
// SVG from the figure recorded beside it. Each file is committed before the next is begun, so if
// the SVG fails, a finished PNG stays in place.
bool write_pictures(RunOutputs& outputs, const RunRequest& r, CommandError& error)
{
    const bool monochrome = graph_monochrome();
    // Width and height are set together, so testing the width covers both. Without --png-size the
    // size follows from the screen's width, and the SVG gets the same one.
    const PictureSize size = r.png_width > 0 ? PictureSize { r.png_width, r.png_height }
                                             : snapshot_size(screen().width());
    std::string message;
    if (!r.png.empty()) {
        OutputFile& out = outputs.file("--png");
        const SnapshotPicture picture = snapshot_picture(screen(), monochrome, size);
        if (!write_rgb_png(out.stream(), picture.width, picture.height, picture.rgb, &message)) {
            out.discard();
            error = { 1, "cannot write " + outputs.path("--png") + ": " + message };
            return false;
        }
        if (!outputs.commit("--png", error))
            return false;
    }
    if (!r.svg.empty()) {
        OutputFile& out = outputs.file("--svg");
        if (!write_svg(out.stream(), picture_figure(), monochrome, size.w, size.h, message)) {
            out.discard();
            error = { 1, "cannot write " + outputs.path("--svg") + ": " + message };
            return false;
        }
        if (!outputs.commit("--svg", error))
            return false;
    }
    return true;
}

// Runs a whole command and returns its exit status. `csv` is tested just for being empty: a name
// that was given already stands in r.outputs, and without one the rows go to "-", standard output.
// `write` produces the rows and, when `draw` is true, must also draw the picture that
// write_pictures then saves.
int run_rows_command(const char* command, const RunRequest& r, const std::string& csv,
    const std::string& data,
    const std::function<bool(std::FILE* out, bool draw, CommandError& error)>& write)
{
    CommandError error;
    auto fail = [&] { return command_failed(command, error); };
    RunOutputs outputs;
    if (csv.empty())
        outputs.add("--csv", "-");
    // The order matters: outputs.open compares the outputs with the data folder, which is the
    // current directory only after open_session has entered it.
    if (!open_session(data, error, command, session_needs(r))
        || !outputs.open(r, session_needs(r), error))
        return fail();
    std::FILE* out = outputs.file("--csv").stream();
    // Full buffering with 64 KiB spares a system call for each row. setvbuf has to come before the
    // first write to the stream.
    if (out == stdout)
        std::setvbuf(stdout, nullptr, _IOFBF, 1 << 16);
    const bool draw = !r.png.empty() || !r.svg.empty();
    if (!write(out, draw, error))
        return fail();
    if (draw && !write_pictures(outputs, r, error))
        return fail();
    // The rows are committed last, so a failure while drawing or saving a picture returns before a
    // named CSV file takes its final place.
    if (!outputs.commit("--csv", error))
        return fail();
    return 0;
}

// Help text shown to the user. The statuses it states are set in RunOutputs::open,
// RunOutputs::commit and write_pictures, so a change there has to be repeated here in both
// languages.
const Bilingual output_rules {
    "Выводы: - - стандартный вывод. Файл заменяется, только когда он записан\n"
    "целиком, с сохранением прав, владельца, ACL и расширенных атрибутов (если\n"
    "новому файлу их не дать, файл пишется на месте). Символическая ссылка\n"
    "проходится так, как правило ядра protected_symlinks: в каталоге со\n"
    "sticky-битом, куда могут писать все (/tmp), - только ссылка самого\n"
    "вызывающего или владельца каталога; ссылка в никуда не проходится никогда.\n"
    "Файл или ссылка, поставленные на место вывода во время работы, отвергаются.\n"
    "Файл с другими жёсткими ссылками заменяется только под данным именем.\n"
    "В символьное устройство или FIFO пишется прямо (FIFO ждёт читателя 10 с);\n"
    "блочное устройство, сокет, каталог и неизменяемый файл или файл только для\n"
    "дописывания отвергаются. Вывод, который совпадает со входом (--lab, файл\n"
    "данных) или с другим выводом, отвергается. Отвергнутый вывод кончает работу\n"
    "кодом 2 до начала счёта; неудачная запись - кодом 1.\n",
    "Outputs: - is standard output. A file is replaced only once all of it is\n"
    "written, keeping its permissions, owner, ACLs and extended attributes (where\n"
    "the new file cannot have them, the file is written in place). A symbolic\n"
    "link is followed as the kernel's protected_symlinks rule follows one: in a\n"
    "sticky folder that all may write to (/tmp) only a link of the caller or of\n"
    "the folder's owner; a link to nothing is never followed. A file or link\n"
    "put in an output's place during the run is refused. A file with other hard\n"
    "links is replaced under the name given alone. A character device or a FIFO\n"
    "is written directly (a FIFO is waited for 10 s to get a reader); a block\n"
    "device, a socket, a directory and an immutable or append-only file are\n"
    "refused. An output that is an input (--lab, a data file) or another output\n"
    "is refused. A refused output ends with status 2 before the work; a failed\n"
    "write ends with status 1.\n"
};

// Refuses just the empty name; "-" passes like any other. Whether the path can be written is
// settled later, in RunOutputs::open.
bool output_name(const std::string& name, const std::string& value, std::string& error)
{
    if (!value.empty())
        return true;
    error = say("после {1} нужно имя файла (- - стандартный вывод)",
        "{1} needs a file name (- for standard output)", { name });
    return false;
}

// Returns the status it was given, so a command can report and leave in one statement.
int command_failed(const char* command, const CommandError& error)
{
    std::fprintf(stderr, "odelab %s: %s\n", command, error.text.c_str());
    return error.status;
}

// Accepts a decimal number that fills the text to its end: "12" passes, "12x" and "" do not. Both
// bounds are inclusive, and `value` is written only on success.
bool parse_count(const std::string& name, const std::string& text, long lo, long hi, long& value,
    std::string& error)
{
    // strtol does not clear errno when it succeeds, so an old ERANGE would otherwise make a good
    // number look too large.
    errno = 0;
    char* end = nullptr;
    const long v = std::strtol(text.c_str(), &end, 10);
    if (text.empty() || end == text.c_str() || *end != '\0' || errno == ERANGE) {
        error = say(
            "{1}: \"{2}\" - не целое число", "{1}: \"{2}\" is not a whole number", { name, text });
        return false;
    }
    if (v < lo || v > hi) {
        error = say("{1}: {2} - вне {3}..{4}", "{1}: {2} is outside {3}..{4}",
            { name, text, std::to_string(lo), std::to_string(hi) });
        return false;
    }
    value = v;
    return true;
}

// Decides how much open_session loads. A picture needs the screen, its fonts and its windows
// whatever the equation's source, so that is tested first: --rhs with --png gives screen, --rhs
// alone gives nothing. A plain catalogue equation needs data_eq.dat.
SessionNeeds session_needs(const RunRequest& r)
{
    if (!r.png.empty() || !r.svg.empty())
        return SessionNeeds::screen;
    return r.rhs_given || !r.lab.empty() ? SessionNeeds::nothing : SessionNeeds::catalogue;
}

// Starts the program to the depth that `needs` asks for and fails with a message of its own where
// it can. It changes the current directory except for SessionNeeds::nothing, so relative output
// paths must be resolved before this call, as output_option does. A null `command` gives the bare
// program name as the title.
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
    // The picture files are listed only for a session with a screen, so a command that writes rows
    // alone works in a folder that holds no fonts.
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
        // The position in this list becomes the font number: 0 for 8x8.fnt and 1 for 8x14lab.fnt.
        // The picture code asks for its fonts by these numbers, so the order must not change.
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

// Makes equation n current, from the open lab or else from the catalogue. Labs index from 0, so n
// = 3 takes entry 2, and n = 0 takes the first. With `screen` false no window is touched, which is
// what lets a session without fonts and windows use it.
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

// Gives "" for a number outside 0 to 4. Method 0 has two names, depending on whether the open lab
// supplies an exact formula, so the answer can change with the current equation.
const char* method_name(int mt)
{
    // A lab's equation without an exact formula is traced by the reference solution.
    if (mt == 0 && lab_open() && lab_exact() == nullptr)
        return "reference";
    return mt >= 0 && mt <= 4 ? method_names[mt] : "";
}

// Reads back what method_name writes: "reference" and "exact" both give 0. An unknown name, the
// empty one included, gives -1.
int method_of(const std::string& name)
{
    if (name == "reference")
        return 0;
    for (int mt = 0; mt <= 4; ++mt)
        if (name == method_names[mt])
            return mt;
    return -1;
}

// Keeps the order in which methods are first named and drops repeats, so "rk4,all" gives 4, 0, 1,
// 2, 3. An empty item, as in "euler," or an empty list, is an unknown method. On failure `methods`
// holds the ones read before the bad name.
bool methods_of(const std::string& list, std::vector<int>& methods, std::string& error)
{
    methods.clear();
    size_t from = 0;
    while (true) {
        // For "euler,rk4" the first pass finds the comma at 5 and takes five characters, then goes
        // on from 6; the second finds none and takes the rest. The test for npos keeps the
        // subtraction away from it, and the same test ends the loop below.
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
                error = say(
                    "--method: неизвестный метод \"{1}\" (euler, heun, controlled, rk4, exact, "
                    "all или их список через запятую)",
                    "--method: unknown method \"{1}\" (euler, heun, controlled, rk4, exact, all, "
                    "or "
                    "a comma list of them)",
                    { name });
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
