// The command line of the program.
#include "platform/options.h"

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

bool check_options(Options& options, const ParsedCommand& parsed, std::string& error)
{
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
        if (!options.audio_log.empty()) {
            error = "--audio-log belongs to the scripted display: add --headless";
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
            "the language of the screens, texts and pictures:\n"
            "ru Russian, en English (default: the locale's,\n"
            "LC_ALL, LC_MESSAGES, LANG, LANGUAGE; ru for none or C)",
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
            "how many times a second the program may look for a\n"
            "key in the window (default 1000; 0: at full speed)",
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
        { "--audio-log", "FILE",
            "with --out, also every tone played, one line each:\n"
            "time frequency pan voice length",
            store_file(o.audio_log, "--audio-log", "a file name") },
        { "--version", "", "the program's version", set(o.version) },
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
