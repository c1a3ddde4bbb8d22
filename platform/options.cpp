// The command line of the program.
#include "platform/options.h"

#include <cmath>
#include <cstdlib>
#include <vector>

#include "platform/start.h"
#include "platform/texts.h"

namespace {

bool parse_count(const std::string& text, int& value)
{
    if (text.empty() || text.size() > 9)
        return false;
    int v = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return false;
        v = v * 10 + (c - '0');
    }
    value = v;
    return true;
}

// An option that stores its value as it is.
TakeOption store(std::string& target)
{
    return [&target](const std::string& value, std::string&) {
        target = value;
        return true;
    };
}

// An option that names a file: an empty name is refused.
TakeOption store_file(std::string& target, const char* name, const char* what)
{
    return [&target, name, what](const std::string& value, std::string& error) {
        if (value.empty()) {
            error = std::string(name) + " needs " + what;
            return false;
        }
        target = value;
        return true;
    };
}

TakeOption set(bool& target)
{
    return [&target](const std::string&, std::string&) {
        target = true;
        return true;
    };
}

// An option of `count` numbers separated by commas.
TakeOption numbers(const char* name, size_t count, std::vector<double>& target)
{
    return [name, count, &target](const std::string& value, std::string& error) {
        std::vector<double> v;
        size_t at = 0;
        for (size_t i = 0; i < count; ++i) {
            const size_t comma = i + 1 < count ? value.find(',', at) : value.size();
            const std::string part = value.substr(at, comma == std::string::npos ? 0 : comma - at);
            char* end = nullptr;
            const double d = std::strtod(part.c_str(), &end);
            if (comma == std::string::npos || part.empty() || *end != '\0' || !std::isfinite(d)) {
                error = std::string(name) + ": \"" + value + "\" is not "
                    + (count == 1 ? "a number" : "two numbers A,B");
                return false;
            }
            v.push_back(d);
            at = comma + 1;
        }
        target = v;
        return true;
    };
}

bool check_options(Options& options, const ParsedCommand& parsed, std::string& error)
{
    if (!options.lab.empty() && !options.rhs.empty()) {
        error = "--lab and --rhs cannot be used together";
        return false;
    }
    for (const char* name : { "--x", "--y", "--start", "--step", "--tol" }) {
        if (options.rhs.empty() && parsed.was_given(name)) {
            error = std::string(name) + " belongs to --rhs";
            return false;
        }
    }
    if (options.version)
        return true;
    const bool keys_given = parsed.was_given("--keys");
    if (keys_given && parsed.was_given("--keys-file")) {
        error = "--keys and --keys-file cannot be used together";
        return false;
    }
    if (!options.headless) {
        if (keys_given || !options.keys_file.empty() || !options.out.empty()) {
            error = "--keys, --keys-file and --out belong to the scripted display: add --headless";
            return false;
        }
        if (!options.text_log.empty()) {
            error = "--text-log belongs to the scripted display: add --headless";
            return false;
        }
        return true;
    }
    // Whether this build has a scripted display, and the script itself, are
    // the back ends' business.
    return check_scripted_display_options(options, error);
}

} // namespace

Command program_command(Options& o)
{
    Command c;
    c.about = "Runs the laboratory in a window. The data files are read from --data DIR,\n"
              "else from the current directory if it holds bgi_way.dat, else from the\n"
              "installed share/odelab or the build tree's data/ beside the program;\n"
              "those of the English edition (--lang en) from its en/ folder.\n";
    c.options = {
        { "--data", "DIR", "read the data files from DIR",
            [&o](const std::string& value, std::string& error) {
                if (value.empty()) {
                    error = "--data needs a directory";
                    return false;
                }
                o.data = value;
                return true;
            },
            false, true },
        { "--lang", "ru|en",
            "the language of the screens, texts and pictures\n"
            "(default ru: Russian, en: English)",
            [](const std::string& value, std::string& error) {
                Language l = Language::ru;
                if (!language_named(value, l)) {
                    error = "--lang takes ru or en, not \"" + value + "\"";
                    return false;
                }
                set_language(l);
                return true;
            },
            false, true },
        { "--pace", "N",
            "kbhit polls a second in the window (default 1000,\n"
            "0 runs computations at full speed)",
            [&o](const std::string& value, std::string& error) {
                if (parse_count(value, o.pace))
                    return true;
                error = "--pace needs a number of polls a second (0 for no pacing), not \"" + value
                    + "\"";
                return false;
            } },
        { "--headless", "", "no window: run on the scripted display", set(o.headless) },
        { "--keys", "\"TOKENS\"", "the keys of the scripted display", store(o.keys) },
        { "--keys-file", "FILE", "the same, read from FILE",
            store_file(o.keys_file, "--keys-file", "a file name") },
        { "--out", "FILE.png", "where the scripted display writes the screen",
            store_file(o.out, "--out", "a file name (- for standard output)") },
        { "--text-log", "FILE",
            "with --out, also the strings on the screen, their\n"
            "boxes and the windows under them",
            store_file(o.text_log, "--text-log", "a file name") },
        { "--version", "", "the program's version", set(o.version) },
        { "--lab", "FILE", "the equations of a lab file in place of the catalogue's",
            store(o.lab) },
        { "--rhs", "FORMULA",
            "a lab of one typed equation: \"y' = EXPR\" or\n\"x' = EXPR; y' = EXPR\"",
            store(o.rhs) },
        { "--x", "A,B", "its x range (default -2,2)", numbers("--x", 2, o.x) },
        { "--y", "C,D", "its y range (default -2,2)", numbers("--y", 2, o.y) },
        { "--start", "X,Y", "its start point (default: the centre of the ranges)",
            numbers("--start", 2, o.start) },
        { "--step", "H", "its step (default 0.1, within 0.01..1)", numbers("--step", 1, o.step) },
        { "--tol", "E", "its tolerance (default 0.05, within 0.001..0.5)",
            numbers("--tol", 1, o.tol) },
    };
    c.notes = "Key tokens are separated by blanks: Enter Esc Up Down Left Right Home End\n"
              "PgUp PgDn F1 F9 F10 Grey+ Ctrl+Left Ctrl+Right Ctrl+Home Ctrl+End\n"
              "Ctrl+PgUp Ctrl+PgDn; any other single character is that key (a Russian\n"
              "letter gives its code page 866 code); poll:N holds the next key back from\n"
              "kbhit until kbhit has been asked N more times (at most 50000000).\n"
              "The screen is written to FILE.png when a key is read after the last one or\n"
              "when the program ends: exit status 0 when the program ends normally, 1 when\n"
              "it ends on an error; the PNG is still written. A program that only polls\n"
              "kbhit after the last key ends after 50000000 polls with status 3.\n"
              "The key file is a regular file of at most 1 MB. --out is written as the\n"
              "record commands' outputs are (odelab table --help) and tried first.\n"
              "--keys-file and --out name files relative to the directory odelab was\n"
              "started from, even with --data. In the window, PrintScreen or F12 saves\n"
              "the screen there as odelab-YYYYMMDD-HHMMSS.png and Alt+Enter toggles full\n"
              "screen. A bad command line ends with status 2.\n";
    c.check = [&o](const ParsedCommand& parsed, std::string& error) {
        return check_options(o, parsed, error);
    };
    return c;
}
