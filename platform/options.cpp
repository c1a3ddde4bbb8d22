// The command line of the program.
#include "platform/options.h"

#include "platform/start.h"
#include "platform/texts.h"

namespace {

// Accepts decimal digits only, so a sign, a blank or a point makes it fail. value is written only
// on success, and a caller's default survives bad input.
bool parse_count(const std::string& text, int& value)
{
    // Nine digits give at most 999999999, which fits a 32-bit int, so the sum below cannot
    // overflow.
    if (text.empty() || text.size() > 9)
        return false;
    int v = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return false;
        // For "25", v goes from 0 to 2 and then to 2 * 10 + 5 = 25.
        v = v * 10 + (c - '0');
    }
    value = v;
    return true;
}

// An option that stores its value as it is.
TakeOption store(std::string& target)
{
    // The returned function refers to the caller's string, not to a copy, so that string must
    // outlive it. Any value is taken, even an empty one, which is why check_options asks was_given
    // about --keys instead of testing the string.
    return [&target](const std::string& value, std::string&) {
        target = value;
        return true;
    };
}

// An option that names a file: an empty name is refused.
TakeOption store_file(std::string& target, const char* name, Bilingual what)
{
    // name is kept as a bare pointer and must stay valid as long as the function does; the callers
    // pass string literals. what is copied, and its text is asked for only when an error is
    // reported, not when the option list is built.
    return [&target, name, what](const std::string& value, std::string& error) {
        if (value.empty()) {
            error = say("после {1} нужно {2}", "{1} needs {2}", { name, what.text() });
            return false;
        }
        // Reached only with a non-empty name, so an empty target means that the option was not
        // given. check_options relies on this.
        target = value;
        return true;
    };
}

TakeOption set(bool& target)
{
    // A flag has no use for the value or the error text. It can only be switched on, so giving it
    // twice changes nothing.
    return [&target](const std::string&, std::string&) {
        target = true;
        return true;
    };
}

// Judges the options together, which the single take functions cannot do. It stops at the first
// conflict, so error holds one message, and it returns true without touching error when the window
// is to be used and no scripted option was given.
bool check_options(Options& options, const ParsedCommand& parsed, std::string& error)
{
    // A request for the version overrides the remaining checks: --version with --out but without
    // --headless is accepted.
    if (options.version)
        return true;
    // An explicitly empty --keys "" still counts as given, and looking at the stored string would
    // miss it.
    const bool keys_given = parsed.was_given("--keys");
    if (keys_given && parsed.was_given("--keys-file")) {
        error = say("--keys и --keys-file вместе не даются",
            "--keys and --keys-file cannot be used together");
        return false;
    }
    // Without --headless the scripted options are refused instead of being silently ignored. For
    // the file options a non-empty name is proof enough that they were given.
    if (!options.headless) {
        if (keys_given || !options.keys_file.empty() || !options.out.empty()) {
            error
                = say("--keys, --keys-file и --out - ключи экрана по сценарию: добавьте --headless",
                    "--keys, --keys-file and --out belong to the scripted display: add --headless");
            return false;
        }
        if (!options.text_log.empty()) {
            error = say("--text-log - ключ экрана по сценарию: добавьте --headless",
                "--text-log belongs to the scripted display: add --headless");
            return false;
        }
        if (!options.audio_log.empty()) {
            error = say("--audio-log - ключ экрана по сценарию: добавьте --headless",
                "--audio-log belongs to the scripted display: add --headless");
            return false;
        }
        return true;
    }
    // Whether this build has a scripted display, and the script itself, are
    // the back ends' business.
    return check_scripted_display_options(options, error);
}

} // namespace

// Builds the description of the command: help texts, options and the final check. The functions
// stored in it hold references to o, so o must outlive the returned Command. Building it changes
// nothing in o; values arrive when the functions are called.
Command program_command(Options& o)
{
    Command c;
    // In each pair of texts the Russian comes first and the English second. Both carry the same
    // facts and have to be changed together.
    c.about = { "Запускает лабораторную работу в окне. Файлы данных читаются из --data DIR,\n"
                "иначе из текущего каталога, если в нём есть bgi_way.dat, иначе из\n"
                "установленного share/odelab или из data/ сборки рядом с программой;\n"
                "файлы английского издания (--lang en) - из их папки en/.\n",
        "Runs the laboratory in a window. The data files are read from --data DIR,\n"
        "else from the current directory if it holds bgi_way.dat, else from the\n"
        "installed share/odelab or the build tree's data/ beside the program;\n"
        "those of the English edition (--lang en) from its en/ folder.\n" };
    // Each entry gives the option's spelling, the placeholder for its value, its help in both
    // languages and the function that takes the value. The placeholder is empty for --headless and
    // --version, whose functions ignore the value.
    c.options = {
        { "--data", "DIR", { "читать файлы данных из DIR", "read the data files from DIR" },
            [&o](const std::string& value, std::string& error) {
                // Only an empty name is refused at this point; whether the directory exists is not
                // looked at here.
                if (value.empty()) {
                    error = say("после --data нужен каталог", "--data needs a directory");
                    return false;
                }
                o.data = value;
                return true;
            },
            false, true },
        { "--lang", "ru|en",
            { "язык экранов, текстов, рисунков и сообщений:\n"
              "ru русский, en английский (по умолчанию - язык\n"
              "локали: LC_ALL, LC_MESSAGES, LANG, LANGUAGE;\n"
              "ru, если её нет или она C)",
                "the language of the screens, texts, pictures and\n"
                "messages: ru Russian, en English (default: the\n"
                "locale's, LC_ALL, LC_MESSAGES, LANG, LANGUAGE;\n"
                "ru for none or C)" },
            [](const std::string& value, std::string& error) {
                // Just a starting value for language_named to overwrite; it is not used as a
                // fallback, because a name that is not recognised ends in the error below.
                Language l = Language::ru;
                if (!language_named(value, l)) {
                    error = say("--lang - это ru или en, а не \"{1}\"",
                        "--lang takes ru or en, not \"{1}\"", { value });
                    return false;
                }
                // The language goes to set_language instead of into Options, so it takes effect as
                // soon as this function runs and not after the whole command line has been
                // checked.
                set_language(l);
                return true;
            },
            false, true, true },
        { "--pace", "N",
            { "сколько раз в секунду программа может проверить\n"
              "в окне, не нажата ли клавиша (по умолчанию 1000;\n"
              "0 - с полной скоростью)",
                "how many times a second the program may look for a\n"
                "key in the window (default 1000; 0: at full speed)" },
            [&o](const std::string& value, std::string& error) {
                // Zero passes as a valid count and stands for full speed. An empty value, "-5" or
                // "1.5" is refused and leaves o.pace as it was.
                if (parse_count(value, o.pace))
                    return true;
                error = say("после --pace нужно целое число: сколько раз в секунду проверять "
                            "клавиатуру (0 - без ограничения), а не \"{1}\"",
                    "--pace needs a whole number of times a second to look for a key (0: no "
                    "limit), not \"{1}\"",
                    { value });
                return false;
            } },
        { "--headless", "",
            { "без окна: работать на экране по сценарию",
                "no window: run on the scripted display" },
            set(o.headless) },
        { "--keys", "\"TOKENS\"",
            { "клавиши экрана по сценарию", "the keys of the scripted display" }, store(o.keys) },
        { "--keys-file", "FILE", { "то же, из файла FILE", "the same, read from FILE" },
            store_file(o.keys_file, "--keys-file", { "имя файла", "a file name" }) },
        { "--out", "FILE.png",
            { "куда экран по сценарию записывает экран",
                "where the scripted display writes the screen" },
            store_file(o.out, "--out",
                { "имя файла (- - стандартный вывод)", "a file name (- for standard output)" }) },
        { "--text-log", "FILE",
            { "с --out ещё и строки на экране, их рамки\n"
              "и окна под ними",
                "with --out, also the strings on the screen, their\n"
                "boxes and the windows under them" },
            store_file(o.text_log, "--text-log", { "имя файла", "a file name" }) },
        { "--audio-log", "FILE",
            { "с --out ещё и каждый сыгранный звук, по строке:\n"
              "время частота панорама голос длительность",
                "with --out, also every tone played, one line each:\n"
                "time frequency pan voice length" },
            store_file(o.audio_log, "--audio-log", { "имя файла", "a file name" }) },
        { "--version", "", { "версия программы", "the program's version" }, set(o.version) },
    };
    // These notes are plain text: the limits, exit statuses and key names in them are not taken
    // from the code that applies them, so a change there has to be repeated here in both
    // languages.
    c.notes = { "Клавиши сценария разделяются пробелами: Enter Esc Up Down Left Right Home\n"
                "End PgUp PgDn F1 F9 F10 Grey+ Ctrl+Left Ctrl+Right Ctrl+Home Ctrl+End\n"
                "Ctrl+PgUp Ctrl+PgDn; любой другой одиночный символ - эта клавиша (русская\n"
                "буква даёт свой код в кодовой странице 866); poll:N придерживает\n"
                "следующую клавишу, пока программа ещё N раз не спросит, нажата ли\n"
                "клавиша (не больше 50000000).\n"
                "Экран записывается в FILE.png, когда после последней клавиши читается ещё\n"
                "одна или когда программа кончает работу: код выхода 0 при обычном конце,\n"
                "1 при конце по ошибке; PNG записывается и тогда. Программа, которая после\n"
                "последней клавиши только спрашивает клавиатуру, кончает работу после\n"
                "50000000 вопросов с кодом 3.\n"
                "Файл клавиш - обычный файл не больше 1 МБ. --out записывается так же, как\n"
                "выводы команд записей (odelab table --help), и проверяется первым.\n"
                "--keys-file и --out называют файлы относительно каталога, из которого\n"
                "запущен odelab, даже с --data. В окне PrintScreen или F12 сохраняет\n"
                "экран туда же как odelab-YYYYMMDD-HHMMSS.png, а Alt+Enter включает и\n"
                "выключает полный экран. Неверная командная строка кончается кодом 2.\n",
        "Key tokens are separated by blanks: Enter Esc Up Down Left Right Home End\n"
        "PgUp PgDn F1 F9 F10 Grey+ Ctrl+Left Ctrl+Right Ctrl+Home Ctrl+End\n"
        "Ctrl+PgUp Ctrl+PgDn; any other single character is that key (a Russian\n"
        "letter gives its code page 866 code); poll:N holds the next key back until\n"
        "the program has asked N more times whether a key is waiting (at most\n"
        "50000000).\n"
        "The screen is written to FILE.png when a key is read after the last one or\n"
        "when the program ends: exit status 0 when the program ends normally, 1 when\n"
        "it ends on an error; the PNG is still written. A program that only asks\n"
        "for a key after the last one ends after 50000000 questions with status 3.\n"
        "The key file is a regular file of at most 1 MB. --out is written as the\n"
        "record commands' outputs are (odelab table --help) and tried first.\n"
        "--keys-file and --out name files relative to the directory odelab was\n"
        "started from, even with --data. In the window, PrintScreen or F12 saves\n"
        "the screen there as odelab-YYYYMMDD-HHMMSS.png and Alt+Enter toggles full\n"
        "screen. A bad command line ends with status 2.\n" };
    // The check receives only the parsed command and the error string, so the wrapper brings in
    // the Options that the take functions have filled. It therefore has to run after them.
    c.check = [&o](const ParsedCommand& parsed, std::string& error) {
        return check_options(o, parsed, error);
    };
    // Returning the Command by value is no danger to the stored functions, since they refer to the
    // caller's o and to nothing local to this function.
    return c;
}
