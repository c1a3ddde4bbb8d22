// The command line, the start of the chosen back end and the program's end.
#include "platform/backend.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <unistd.h>

#include "platform/data_dir.h"
#include "platform/scripted_display.h"
#include "platform/sdl_window.h"

namespace {

std::unique_ptr<Backend> g_backend;
bool g_failed = false;
bool g_exiting = false;

// Names the start directory gives a relative path, so that it still means
// the same file after the change to the data directory.
std::string absolute_from(const std::string& dir, const std::string& path)
{
    if (path.empty() || path[0] == '/' || dir.empty())
        return path;
    return dir + "/" + path;
}

std::string current_directory()
{
    std::string dir(PATH_MAX, '\0');
    if (!getcwd(dir.data(), dir.size()))
        return ".";
    dir.resize(std::char_traits<char>::length(dir.c_str()));
    return dir;
}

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

} // namespace

const char* options_help_text()
{
    return "usage: odelab [options]\n"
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
           "  --help             this text\n"
           "  --version          the program's version\n"
           "\n"
           "Key tokens are separated by blanks: Enter Esc Up Down Left Right Home End\n"
           "PgUp PgDn F1 F9 F10 Grey+ Ctrl+Left Ctrl+Right Ctrl+Home Ctrl+End\n"
           "Ctrl+PgUp Ctrl+PgDn; any other single character is that key (a Russian\n"
           "letter gives its code page 866 code); poll:N holds the next key back from\n"
           "kbhit until kbhit has been asked N more times.\n"
           "The screen is written to FILE.png when a key is read after the last one or\n"
           "when the program ends (status 0); a program that only polls kbhit after\n"
           "the last key ends after 50000000 polls with status 3.\n"
           "--keys-file and --out name files relative to the directory odelab was\n"
           "started from, even with --data. In the window, PrintScreen saves the\n"
           "screen there as odelab-YYYYMMDD-HHMMSS.png and Alt+Enter toggles full\n"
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
        } else if (arg == "--help") {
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
}

bool platform_start(const Options& options, std::string& error)
{
    const std::string start_dir = current_directory();
    const std::string data = choose_data_dir(options.data);
    if (!data.empty() && chdir(data.c_str()) != 0) {
        error = "cannot change to the data directory " + data + ": " + std::strerror(errno);
        return false;
    }
    if (options.headless) {
        std::vector<ScriptKey> script;
        if (!parse_script(options.keys, script, error))
            return false;
        set_backend(std::make_unique<ScriptedDisplay>(
            std::move(script), absolute_from(start_dir, options.out)));
        return true;
    }
    std::unique_ptr<SdlWindow> window = SdlWindow::open(options.pace, start_dir, error);
    if (!window)
        return false;
    set_backend(std::move(window));
    return true;
}

void platform_set_failed()
{
    g_failed = true;
}

void platform_exit(int status)
{
    // A back end that ends the program while it writes its output (the
    // window closed during the last frame) must not run the end twice.
    if (!g_exiting) {
        g_exiting = true;
        if (g_backend)
            g_backend->finish();
        std::fflush(stdout);
        g_backend.reset();
    }
    std::fflush(stdout);
    std::fflush(stderr);
    std::exit(g_failed ? 1 : status);
}

Backend* backend()
{
    return g_backend.get();
}

void set_backend(std::unique_ptr<Backend> b)
{
    g_backend = std::move(b);
}
