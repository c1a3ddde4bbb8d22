#include "app/lab_start.h"

#include <algorithm>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include "experiment/lab.h"
#include "experiment/parameter_view.h"
#include "numeric/lab_file.h"
#include "numeric/lab_texts.h"
#include "platform/backend.h"
#include "platform/console.h"
#include "platform/cp866.h"
#include "platform/keyboard.h"
#include "platform/regular_file.h"

bool open_start_lab(const LabInput& input, std::string& error)
{
    Lab lab;
    if (!build_program_lab(input, lab, error))
        return false;
    if (lab.equations.empty())
        return true;
    current_lab = std::move(lab);
    return true;
}

void show_start_lab_error(const std::string& error)
{
    platform_set_failed();
    // The text screen shows code page 866: the message's own words and the
    // file's Cyrillic in it are shown as themselves, any other character as "?".
    const std::string line = "odelab: " + cp866::from_utf8(error) + "\n";
    console::write(line.c_str());
    getch();
    platform_exit(1);
}

std::string check_lab_arguments(const std::vector<std::string>& arguments)
{
    LabInput input;
    const CommandLine line { "odelab", with_lab_options(Command {}, input), {} };
    std::vector<std::string> args { "odelab" };
    args.insert(args.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    ParsedCommand parsed;
    std::string error;
    if (!parse_command_line(line, static_cast<int>(argv.size()), argv.data(), parsed, error))
        return error;
    Lab lab;
    build_program_lab(input, lab, error);
    return error;
}

std::string check_lab_text(const std::string& text)
{
    // The page hands the file to the program as /lab.toml, which the
    // program reads as any lab file: the same limit, the same words.
    if (text.size() > max_lab_file)
        return "lab.toml: " + lab_text(LabText::cannot_read, { larger_than(max_lab_file) });
    Lab lab;
    std::string error;
    read_lab(text, "lab.toml", lab, error);
    return error;
}

#ifdef __EMSCRIPTEN__
// The page's calls: the running program answers between its turns, and
// nothing of its own state changes.
namespace {

std::string checked;

} // namespace

extern "C" EMSCRIPTEN_KEEPALIVE const char* odelab_check_lab(const char* text)
{
    checked = check_lab_text(text ? text : "");
    return checked.c_str();
}

extern "C" EMSCRIPTEN_KEEPALIVE const char* odelab_check_rhs(const char* rhs, const char* x,
    const char* y, const char* start, const char* params, const char* step, const char* tol)
{
    // The form's fields as the program's options; an empty field is the
    // default. `params` holds one NAME=VALUE a line.
    std::vector<std::string> arguments { std::string("--rhs=") + (rhs ? rhs : "") };
    const std::pair<const char*, const char*> fields[] = { { "--x=", x }, { "--y=", y },
        { "--start=", start }, { "--step=", step }, { "--tol=", tol } };
    for (const auto& [option, value] : fields)
        if (value && *value)
            arguments.push_back(option + std::string(value));
    const std::string lines = params ? params : "";
    for (size_t at = 0; at < lines.size();) {
        const size_t end = std::min(lines.find('\n', at), lines.size());
        if (end > at)
            arguments.push_back("--param=" + lines.substr(at, end - at));
        at = end + 1;
    }
    checked = check_lab_arguments(arguments);
    return checked.c_str();
}

// The page's sliders: the current lab equation's parameters that turn, and
// a value for one of them (parameter_view.h).
extern "C" EMSCRIPTEN_KEEPALIVE const char* odelab_parameters()
{
    checked = turnable_parameters_text();
    return checked.c_str();
}

extern "C" EMSCRIPTEN_KEEPALIVE int odelab_turn_parameter(const char* name, double value)
{
    return static_cast<int>(page_turn_parameter(name ? name : "", value));
}
#endif
