// The command line of the program.
#include "platform/options.h"

#ifndef __EMSCRIPTEN__
#include <fstream>
#include <sstream>
#include <vector>

#include "platform/scripted/scripted_display.h"
#endif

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

#ifndef __EMSCRIPTEN__
bool read_whole_file(const std::string& path, std::string& text)
{
    std::ifstream f(path, std::ios::binary);
    if (!f)
        return false;
    std::stringstream ss;
    ss << f.rdbuf();
    if (f.bad())
        return false;
    text = ss.str();
    return true;
}
#endif

} // namespace

const char* options_help_text()
{
    return "usage: odelab [options]\n"
           "       odelab table --equation N [options]   a CSV table of the methods' points\n"
           "       odelab order --equation N --to X1 [options]   errors and observed orders\n"
           "                     (each has its own --help)\n"
           "Runs the laboratory in a window. The data files are read from --data DIR,\n"
           "else from the current directory if it holds bgi_way.dat, else from the\n"
           "installed share/odelab or the build tree's data/ beside the program.\n"
           "\n"
           "  --data DIR         read the data files from DIR\n"
           "  --pace N           kbhit polls a second in the window (default 1000,\n"
           "                     0 runs computations at full speed)\n"
           "  --headless         no window: run on the scripted display\n"
           "  --keys \"TOKENS\"    the keys of the scripted display\n"
           "  --keys-file FILE   the same, read from FILE\n"
           "  --out FILE.png     where the scripted display writes the screen\n"
           "  -h, --help         this text\n"
           "  --version          the program's version\n"
           "\n"
           "Key tokens are separated by blanks: Enter Esc Up Down Left Right Home End\n"
           "PgUp PgDn F1 F9 F10 Grey+ Ctrl+Left Ctrl+Right Ctrl+Home Ctrl+End\n"
           "Ctrl+PgUp Ctrl+PgDn; any other single character is that key (a Russian\n"
           "letter gives its code page 866 code); poll:N holds the next key back from\n"
           "kbhit until kbhit has been asked N more times.\n"
           "The screen is written to FILE.png when a key is read after the last one or\n"
           "when the program ends: exit status 0 when the program ends normally, 1 when\n"
           "it ends on an error; the PNG is still written. A program that only polls\n"
           "kbhit after the last key ends after 50000000 polls with status 3.\n"
           "--keys-file and --out name files relative to the directory odelab was\n"
           "started from, even with --data. In the window, PrintScreen or F12 saves\n"
           "the screen there as odelab-YYYYMMDD-HHMMSS.png and Alt+Enter toggles full\n"
           "screen.\n";
}

bool parse_options(int argc, char** argv, Options& options, std::string& error)
{
    options = Options {};
    bool keys_given = false;
    bool data_given = false;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        std::string value;
        bool has_inline_value = false;
        if (arg.rfind("--", 0) == 0) {
            const size_t eq = arg.find('=');
            if (eq != std::string::npos) {
                value = arg.substr(eq + 1);
                arg.resize(eq);
                has_inline_value = true;
            }
        }
        const bool takes_value = arg == "--keys" || arg == "--keys-file" || arg == "--out"
            || arg == "--data" || arg == "--pace";
        if (takes_value && !has_inline_value) {
            if (i + 1 >= argc) {
                error = arg + " needs a value";
                return false;
            }
            value = argv[++i];
        } else if (!takes_value && has_inline_value) {
            error = arg + " takes no value";
            return false;
        }
        if (arg == "--headless") {
            options.headless = true;
        } else if (arg == "--help" || arg == "-h") {
            options.help = true;
        } else if (arg == "--version") {
            options.version = true;
        } else if (arg == "--keys") {
            options.keys = value;
            keys_given = true;
        } else if (arg == "--keys-file") {
            options.keys_file = value;
        } else if (arg == "--out") {
            options.out = value;
        } else if (arg == "--data") {
            options.data = value;
            data_given = true;
        } else if (arg == "--pace") {
            if (!parse_count(value, options.pace)) {
                error = "--pace needs a number of polls a second (0 for no pacing), not \"" + value
                    + "\"";
                return false;
            }
        } else {
            error = "unknown option \"" + std::string(argv[i]) + "\" (try --help)";
            return false;
        }
    }
    if (options.help || options.version)
        return true;
    if (data_given && options.data.empty()) {
        error = "--data needs a directory";
        return false;
    }
    if (keys_given && !options.keys_file.empty()) {
        error = "--keys and --keys-file cannot be used together";
        return false;
    }
    if (!options.headless) {
        if (keys_given || !options.keys_file.empty() || !options.out.empty()) {
            error = "--keys, --keys-file and --out belong to the scripted display: add --headless";
            return false;
        }
        return true;
    }
#ifdef __EMSCRIPTEN__
    // The web page has no scripted display: it cannot write the picture.
    error = "the web page has no scripted display (--headless)";
    return false;
#else
    if (options.out.empty()) {
        error = "--headless needs --out FILE.png for the screen";
        return false;
    }
    if (!options.keys_file.empty() && !read_whole_file(options.keys_file, options.keys)) {
        error = "cannot read the key script " + options.keys_file;
        return false;
    }
    std::vector<ScriptKey> script;
    if (!parse_script(options.keys, script, error))
        return false;
    return true;
#endif
}
