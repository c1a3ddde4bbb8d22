// The program's whole command line: each row an argv, and what the reading
// made of it, or the error line the program prints.
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

#include "platform/texts.h"
#include "records/commands.h"

namespace {

// Feeds command lines to the parser inside the test process and compares one line of text for
// each: a summary of the values read, or the error. A row's string is split into an argv, parsed
// into fresh request objects, and printed in a fixed order, so rows written in different ways can
// expect the same text. The current language is global to the process and --lang changes it, so it
// is set anew before each parse. The last test asks the same tables for their help and checks it
// against the options they hold.
std::vector<std::string> words(const std::string& line)
{
    std::istringstream in(line);
    std::vector<std::string> all { "odelab" };
    // Splits at white space and knows no shell quoting, so the apostrophe in y'=y stays part of
    // its word. As >> never yields an empty word, a lone '' stands for an empty argument: "--keys
    // '' --out=x.png" becomes --keys, an empty string and --out=x.png.
    for (std::string w; in >> w;)
        all.push_back(w == "''" ? "" : w);
    return all;
}

// Joins the names in the order of the list, with no comma at either end; an empty list gives an
// empty string. The order is thus part of what a row expects: "--method euler --method all" must
// come out as exact,euler,heun,controlled,rk4, with euler there once.
std::string methods_of(const std::vector<int>& methods)
{
    std::string text;
    for (int mt : methods) {
        if (!text.empty())
            text += ',';
        text += method_name(mt);
    }
    return text;
}

// Prints the values that table and order have in common. The order is fixed here, not taken from
// the argv: "--to=-3 --halvings=2 --equation=10 --png o.png" still begins "equation=10 png=o.png".
// Optional values appear only when given, so a row also shows that nothing was set unasked.
std::string run_part(const RunRequest& r)
{
    std::ostringstream s;
    s << "equation=" << r.equation;
    // The flag decides, not the value, since 0,0 is a start one may well ask for. Numbers go
    // through the stream's default format, so a tolerance written 1e-3 is expected back as 0.001.
    if (r.start_given)
        s << " start=" << r.x0 << "," << r.y0;
    if (r.step_given)
        s << " step=" << r.step;
    if (r.tol_given)
        s << " tol=" << r.tol;
    if (!r.png.empty())
        s << " png=" << r.png;
    return s.str();
}

// What was read, in one line: the command and the values it was given. The
// language is `environment`'s until the line says otherwise.
std::string outcome(const std::string& argv_line, Language environment = Language::ru)
{
    // The pointers in argv lead into these strings, so `args` must outlive the parse and must not
    // grow or shrink once argv is filled.
    std::vector<std::string> args = words(argv_line);
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    // An earlier call may have left another language behind through --lang. Without this line a
    // row's result would depend on the rows before it.
    set_language(environment);
    // The tables built below are tied to these three objects, and parsing writes the values into
    // them, so they have to live as long as `line`. Being new in each call, they also show the
    // defaults: a pace of 1000, 100000 steps, 6 halvings.
    Options o;
    LabInput lab;
    RecordRequests records;
    const CommandLine line = odelab_command_line(o, lab, records);
    ParsedCommand parsed;
    std::string error;
    // parsed.command is used even after a failure, so the parser must have set it by then: "order
    // --steps=5" is refused under the title "odelab order", while "--bogus" gets plain "odelab".
    if (!parse_command_line(line, static_cast<int>(argv.size()), argv.data(), parsed, error))
        return command_title(line, parsed.command) + ": " + error;
    std::ostringstream s;
    // Comes before the values are looked at, because help ends the reading and may leave them
    // incomplete: "--data d order -h" gives just "help of odelab order". The language is still
    // reported, as "--help --lang en" has to be obeyed.
    if (parsed.help)
        return "help of " + command_title(line, parsed.command)
            + (language() == Language::en ? " lang=en" : "");
    // A null command means that the line named none and is for the program itself.
    if (!parsed.command) {
        s << "odelab pace=" << o.pace;
        // The brackets make an empty key script visible as keys=[].
        if (o.headless)
            s << " headless keys=[" << o.keys << "] out=" << o.out;
        if (o.version)
            s << " version";
    } else if (parsed.command->name == "table") {
        const TableRequest& t = records.table;
        s << "table " << run_part(t) << " methods=" << methods_of(t.methods)
          << " steps=" << t.steps;
        if (!t.csv.empty())
            s << " csv=" << t.csv;
    } else {
        // Whatever isn't table is printed as order. A row for another command that is to be read
        // without error needs a branch of its own first; the stability and equilibria rows below
        // are refusals and return earlier.
        const OrderRequest& r = records.order;
        s << "order " << run_part(r) << " to=" << r.to << " halvings=" << r.halvings;
    }
    // There is one data directory, whichever side of the command's name it was given on, and the
    // later one wins: "--data=DIR table --data OTHER" ends as data=OTHER.
    if (!o.data.empty())
        s << " data=" << o.data;
    if (language() == Language::en)
        s << " lang=en";
    return s.str();
}

// The rows run with Russian as the environment's language, so " lang=en" appears only where the
// line itself asked for English, and "--lang=ru" leaves no mark.
TEST(CommandLine, ReadsEachArgvOrSaysWhyNot)
{
    const struct {
        const char* argv;
        const char* outcome;
    } cases[] = {
        // The program itself; both forms of a value.
        { "", "odelab pace=1000" },
        { "--pace 0 --data d", "odelab pace=0 data=d" },
        { "--pace=250 --data=d", "odelab pace=250 data=d" },
        { "--headless --keys=Esc --out x.png", "odelab pace=1000 headless keys=[Esc] out=x.png" },
        { "--headless --keys '' --out=x.png", "odelab pace=1000 headless keys=[] out=x.png" },
        { "--version", "odelab pace=1000 version" },
        // The record commands, both forms, the global --data before or after
        // the command's name.
        { "table --equation 4",
            "table equation=4 methods=exact,euler,heun,controlled,rk4 "
            "steps=100000" },
        { "table --equation=4 --data=DIR",
            "table equation=4 methods=exact,euler,heun,"
            "controlled,rk4 steps=100000 data=DIR" },
        { "--data DIR table --equation 4",
            "table equation=4 methods=exact,euler,heun,"
            "controlled,rk4 steps=100000 data=DIR" },
        { "--data=DIR table --data OTHER --equation 4",
            "table equation=4 methods=exact,euler,heun,controlled,rk4 steps=100000 "
            "data=OTHER" },
        { "table --equation 13 --start=-1,2 --step -0.5 --tol=1e-3 --method rk4 --steps=20 "
          "--csv t.csv --png=t.png",
            "table equation=13 start=-1,2 step=-0.5 tol=0.001 png=t.png methods=rk4 steps=20 "
            "csv=t.csv" },
        { "table --method euler --method all --equation 2",
            "table equation=2 methods=exact,euler,heun,controlled,rk4 steps=100000" },
        { "order --equation 13 --to 0.5", "order equation=13 to=0.5 halvings=6" },
        { "order --to=-3 --halvings=2 --equation=10 --png o.png --data d",
            "order equation=10 png=o.png to=-3 halvings=2 data=d" },
        // The language, global as --data.
        { "--lang en", "odelab pace=1000 lang=en" },
        { "--lang=ru", "odelab pace=1000" },
        { "table --lang=en --equation 4",
            "table equation=4 methods=exact,euler,heun,controlled,rk4 steps=100000 lang=en" },
        { "--lang en order --equation 13 --to 0.5", "order equation=13 to=0.5 halvings=6 lang=en" },
        // Help: of the command named so far, and it ends the reading.
        { "--help", "help of odelab" },
        { "-h --bogus", "help of odelab" },
        { "table --help", "help of odelab table" },
        { "--data d order -h", "help of odelab order" },
        { "--help --lang en", "help of odelab lang=en" },
    };
    // The left side is a std::string, so this compares the text and not two pointers.
    for (const auto& c : cases)
        EXPECT_EQ(outcome(c.argv), c.outcome) << "odelab " << c.argv;
}

// Every refusal in the language of the edition: the environment's (as the
// locale gives it), unless --lang, anywhere on the line, names another.
TEST(CommandLine, RefusesABadLineInTheEditionsLanguage)
{
    // Reading goes from left to right and the first problem wins: "table --equation 99 --help"
    // reports the 99 and gives no help. A leading dash alone doesn't make a word an option:
    // "--step -0.5" is read as a value in the test above, while "--equation --step 1" lacks one.
    // The limits follow from float: 1e39 is above its largest value, about 3.4e38, and 1e-50 is
    // below its smallest, so it rounds to a zero step.
    const struct {
        const char* argv;
        const char* en;
        const char* ru;
    } cases[] = {
        // Unknown options and arguments, for the command they were given to.
        { "--bogus", "odelab: unknown option \"--bogus\" (try odelab --help)",
            "odelab: неизвестный ключ \"--bogus\" (см. odelab --help)" },
        { "-x", "odelab: unknown option \"-x\" (try odelab --help)",
            "odelab: неизвестный ключ \"-x\" (см. odelab --help)" },
        { "extra", "odelab: unexpected argument \"extra\" (try odelab --help)",
            "odelab: лишний аргумент \"extra\" (см. odelab --help)" },
        { "table --equation 4 --colour red",
            "odelab table: unknown option \"--colour\" (try odelab table --help)",
            "odelab table: неизвестный ключ \"--colour\" (см. odelab table --help)" },
        { "table --equation 4 table",
            "odelab table: unexpected argument \"table\" (try odelab table --help)",
            "odelab table: лишний аргумент \"table\" (см. odelab table --help)" },
        { "table --headless --equation 4",
            "odelab table: unknown option \"--headless\" (try odelab table --help)",
            "odelab table: неизвестный ключ \"--headless\" (см. odelab table --help)" },
        { "order --steps=5", "odelab order: unknown option \"--steps=5\" (try odelab order --help)",
            "odelab order: неизвестный ключ \"--steps=5\" (см. odelab order --help)" },
        // Missing values; an option is never taken for a value.
        { "--keys", "odelab: --keys needs a value", "odelab: после --keys нужно значение" },
        { "--headless --keys --out s.png", "odelab: --keys needs a value",
            "odelab: после --keys нужно значение" },
        { "--data", "odelab: --data needs a value", "odelab: после --data нужно значение" },
        { "table --equation 4 --csv", "odelab table: --csv needs a value",
            "odelab table: после --csv нужно значение" },
        { "table --equation --step 1", "odelab table: --equation needs a value",
            "odelab table: после --equation нужно значение" },
        { "table --data", "odelab table: --data needs a value",
            "odelab table: после --data нужно значение" },
        { "--headless=1", "odelab: --headless takes no value",
            "odelab: --headless не принимает значения" },
        { "table", "odelab table: --equation N is needed",
            "odelab table: нужен ключ --equation N" },
        { "order --equation 13", "odelab order: --to X1 is needed",
            "odelab order: нужен ключ --to X1" },
        // Bad values: numbers, pairs, ranges, names.
        { "--pace fast",
            "odelab: --pace needs a whole number of times a second to look for a key (0: no "
            "limit), not \"fast\"",
            "odelab: после --pace нужно целое число: сколько раз в секунду проверять клавиатуру "
            "(0 - без ограничения), а не \"fast\"" },
        { "--pace=-5",
            "odelab: --pace needs a whole number of times a second to look for a key (0: no "
            "limit), not \"-5\"",
            "odelab: после --pace нужно целое число: сколько раз в секунду проверять клавиатуру "
            "(0 - без ограничения), а не \"-5\"" },
        { "--data ''", "odelab: --data needs a directory", "odelab: после --data нужен каталог" },
        { "--lang de", "odelab: --lang takes ru or en, not \"de\"",
            "odelab: --lang - это ru или en, а не \"de\"" },
        { "table --equation 4 --lang", "odelab table: --lang needs a value",
            "odelab table: после --lang нужно значение" },
        { "table --data= --equation 4", "odelab table: --data needs a directory",
            "odelab table: после --data нужен каталог" },
        { "table --equation 0", "odelab table: --equation: 0 is outside 1..13",
            "odelab table: --equation: 0 - вне 1..13" },
        { "table --equation 99 --help", "odelab table: --equation: 99 is outside 1..13",
            "odelab table: --equation: 99 - вне 1..13" },
        { "table --equation=four", "odelab table: --equation: \"four\" is not a whole number",
            "odelab table: --equation: \"four\" - не целое число" },
        { "table --equation 4 --start 1", "odelab table: --start: \"1\" is not a point X,Y",
            "odelab table: --start: \"1\" - не точка X,Y" },
        { "table --equation 4 --start 0,5,1",
            "odelab table: --start: \"0,5,1\" is not a point X,Y (write a decimal point, not a "
            "comma: 0.5,1.5)",
            "odelab table: --start: \"0,5,1\" - не точка X,Y (пишите десятичную точку, а не "
            "запятую: 0.5,1.5)" },
        { "table --equation 4 --start 1,1e39",
            "odelab table: --start: 1e39 is beyond the range of float",
            "odelab table: --start: 1e39 - за пределами чисел float" },
        { "table --equation 4 --step=1e-50", "odelab table: --step: the step must not be zero",
            "odelab table: --step: шаг не может быть нулём" },
        { "table --equation 4 --tol 0", "odelab table: --tol: the tolerance must be above zero",
            "odelab table: --tol: точность должна быть больше нуля" },
        { "table --equation 4 --steps 0", "odelab table: --steps: 0 is outside 1..1000000000",
            "odelab table: --steps: 0 - вне 1..1000000000" },
        { "table --equation 4 --method rk4,midpoint",
            "odelab table: --method: unknown method \"midpoint\" (euler, heun, controlled, "
            "rk4, exact, all, or a comma list of them)",
            "odelab table: --method: неизвестный метод \"midpoint\" (euler, heun, controlled, "
            "rk4, exact, all или их список через запятую)" },
        { "table --equation 4 --step 0,1",
            "odelab table: --step: \"0,1\" is not a number (write a decimal point, not a "
            "comma: 0.1)",
            "odelab table: --step: \"0,1\" - не число (пишите десятичную точку, а не запятую: "
            "0.1)" },
        { "table --equation 4 --precision quad",
            "odelab table: --precision: \"quad\" is neither float nor double",
            "odelab table: --precision: \"quad\" - ни float, ни double" },
        { "table --equation 4 --png p.png --png-size 10x10",
            "odelab table: --png-size: 10x10 is outside 64..6400 pixels a side",
            "odelab table: --png-size: 10x10 - вне 64..6400 пикселей по стороне" },
        { "table --equation 4 --trials --method rk4",
            "odelab table: --trials: only the controlled method has trials",
            "odelab table: --trials: пробы бывают только у метода с контролем шага" },
        { "order --equation 13 --to x", "odelab order: --to: \"x\" is not a number",
            "odelab order: --to: \"x\" - не число" },
        { "order --equation 13 --to 1 --halvings=21",
            "odelab order: --halvings: 21 is outside 1..20",
            "odelab order: --halvings: 21 - вне 1..20" },
        { "order --equation 13 --to 1 --method exact",
            "odelab order: --method: the exact trace has no order; name a method",
            "odelab order: --method: у точного следа нет порядка; назовите метод" },
        { "stability --equation 4 --step 0.1 --step 0.2",
            "odelab stability: --step: stability takes one step",
            "odelab stability: --step: stability берёт один шаг" },
        { "equilibria --equation 9 --rhs y'=y",
            "odelab equilibria: --equation and --rhs cannot be used together",
            "odelab equilibria: --equation и --rhs вместе не даются" },
        // The program's checks of the whole line.
        { "--keys Enter --out s.png",
            "odelab: --keys, --keys-file and --out belong to the scripted display: add "
            "--headless",
            "odelab: --keys, --keys-file и --out - ключи экрана по сценарию: добавьте "
            "--headless" },
        { "--headless --keys a --keys-file k --out s.png",
            "odelab: --keys and --keys-file cannot be used together",
            "odelab: --keys и --keys-file вместе не даются" },
        { "--headless", "odelab: --headless needs --out FILE.png for the screen",
            "odelab: с --headless нужен --out FILE.png для экрана" },
        { "--text-log t.txt", "odelab: --text-log belongs to the scripted display: add --headless",
            "odelab: --text-log - ключ экрана по сценарию: добавьте --headless" },
        { "--x 1,2", "odelab: --x belongs to --rhs", "odelab: --x - ключ --rhs" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("odelab ") + c.argv);
        // The environment's language.
        EXPECT_EQ(outcome(c.argv, Language::en), c.en);
        EXPECT_EQ(outcome(c.argv, Language::ru), c.ru);
        // --lang wins over it, at the end of the line as at its start,
        // after the problem as before it.
        const std::string line = c.argv;
        // Rows that carry their own --lang are about that option; a second one would change what
        // they check.
        if (line.find("--lang") == std::string::npos) {
            // The environment holds the opposite language in both calls, so the right text can
            // come only from --lang. Here the option follows the problem, and the parser has to
            // find it although reading failed earlier. A row that ends in an option without its
            // value, such as "--keys", keeps its error, because --lang isn't taken for the value.
            EXPECT_EQ(outcome(line + " --lang en", Language::ru), c.en);
            EXPECT_EQ(outcome("--lang=ru " + line, Language::en), c.ru);
        }
    }
}

// The characters of a UTF-8 line.
size_t width_of(const std::string& text)
{
    // Counts the bytes that begin a character and skips the continuation bytes, which have the
    // bits 10xxxxxx. "Шаг" is 6 bytes, D0 A8 D0 B0 D0 B3; A8, B0 and B3 are skipped, which leaves
    // 3.
    size_t n = 0;
    for (const char c : text)
        n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return n;
}

// Looks at single bytes, which is enough: continuation bytes lie in 0x80..0xBF, so 0xD0 and 0xD1
// can't turn up in the middle of another character. The casts are needed where char is signed,
// since there the byte 0xD0 is -48 and would never equal 0xD0.
bool has_cyrillic(const std::string& text)
{
    // Every Cyrillic letter of the help is 0xD0 or 0xD1 then a continuation byte.
    for (const char c : text)
        if (static_cast<unsigned char>(c) == 0xD0 || static_cast<unsigned char>(c) == 0xD1)
            return true;
    return false;
}

// --help is made from the tables that read the line, in the language the
// line names whatever the environment's: every option of a command is in
// its help, within 79 columns.
TEST(CommandLine, HelpListsEveryOptionOfItsCommandInEachLanguage)
{
    for (const Language l : { Language::ru, Language::en }) {
        const std::string lang = l == Language::en ? "en" : "ru";
        Options o;
        LabInput lab;
        RecordRequests records;
        // Built while the language is still whatever the previous round left, and set to the wrong
        // one before parsing. The help can come out right only if its texts are chosen when they
        // are asked for, not when the tables are made.
        const CommandLine line = odelab_command_line(o, lab, records);
        // The null entry stands for the program itself. The others point at the elements of
        // line.commands, so `line` must stay in place and unchanged while they are used.
        std::vector<const Command*> commands { nullptr };
        for (const Command& c : line.commands)
            commands.push_back(&c);
        for (const Command* command : commands) {
            // --lang after --help, and the other language in the environment.
            std::vector<std::string> args { "odelab" };
            if (command)
                args.push_back(command->name);
            args.insert(args.end(), { "--help", "--lang", lang });
            std::vector<char*> argv;
            for (std::string& a : args)
                argv.push_back(a.data());
            set_language(l == Language::en ? Language::ru : Language::en);
            ParsedCommand parsed;
            std::string error;
            ASSERT_TRUE(
                parse_command_line(line, static_cast<int>(argv.size()), argv.data(), parsed, error))
                << error;
            ASSERT_TRUE(parsed.help);
            // Compares addresses: the parser must hand back the very entry of line.commands, or
            // null for the program, not a copy.
            ASSERT_EQ(parsed.command, command);
            ASSERT_EQ(language(), l);
            const std::string help = command_help(line, command);
            SCOPED_TRACE(help);
            // Works in both directions: Russian help must have at least one Cyrillic letter, and
            // English help must have none, so a single text left in Russian fails it.
            EXPECT_EQ(has_cyrillic(help), l == Language::ru);
            EXPECT_EQ(help.rfind(l == Language::en ? "usage: odelab" : "вызов: odelab", 0), 0u);
            const Command& c = command ? *command : line.main;
            // Expects each option at the start of a line, indented by two spaces, with its value
            // if it takes one and two spaces before the description: "  --data DIR  ", or "
            // --headless  " without a value. What follows the name keeps --png from being found in
            // --png-size, or --keys in --keys-file.
            for (const CommandOption& option : c.options)
                EXPECT_NE(help.find("\n  " + option.name + (option.value.empty() ? "" : " ")
                              + option.value + "  "),
                    std::string::npos)
                    << option.name;
            // The global --data, and the commands in the program's help.
            EXPECT_NE(help.find("\n  --data DIR  "), std::string::npos);
            EXPECT_NE(help.find("\n  --lang ru|en  "), std::string::npos);
            EXPECT_NE(help.find("\n  -h, --help  "), std::string::npos);
            // The commands stand under the first usage line. Seven spaces put "odelab" below the
            // one above, as both "usage: " and "вызов: " are seven characters wide.
            if (!command) {
                for (const Command& sub : line.commands)
                    EXPECT_NE(help.find("\n       odelab " + sub.name + " --equation N"),
                        std::string::npos);
            }
            std::istringstream in(help);
            // Measured in characters, not bytes: Cyrillic letters take two bytes each, so a
            // Russian line well within the limit can be far longer than 79 bytes. getline drops
            // the newline, which therefore isn't counted.
            for (std::string text; std::getline(in, text);)
                EXPECT_LE(width_of(text), 79u) << text;
        }
    }
}

} // namespace
