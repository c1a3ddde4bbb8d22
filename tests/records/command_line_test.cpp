// The program's whole command line: each row an argv, and what the reading
// made of it, or the error line the program prints.
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

#include "platform/texts.h"
#include "records/commands.h"

namespace {

std::vector<std::string> words(const std::string& line)
{
    std::istringstream in(line);
    std::vector<std::string> all { "odelab" };
    for (std::string w; in >> w;)
        all.push_back(w == "''" ? "" : w);
    return all;
}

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

std::string run_part(const RunRequest& r)
{
    std::ostringstream s;
    s << "equation=" << r.equation;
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

// What was read, in one line: the command and the values it was given.
std::string outcome(const std::string& argv_line)
{
    std::vector<std::string> args = words(argv_line);
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    set_language(Language::ru);
    Options o;
    LabInput lab;
    RecordRequests records;
    const CommandLine line = odelab_command_line(o, lab, records);
    ParsedCommand parsed;
    std::string error;
    if (!parse_command_line(line, static_cast<int>(argv.size()), argv.data(), parsed, error))
        return command_title(line, parsed.command) + ": " + error;
    std::ostringstream s;
    if (parsed.help)
        return "help of " + command_title(line, parsed.command);
    if (!parsed.command) {
        s << "odelab pace=" << o.pace;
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
        const OrderRequest& r = records.order;
        s << "order " << run_part(r) << " to=" << r.to << " halvings=" << r.halvings;
    }
    if (!o.data.empty())
        s << " data=" << o.data;
    if (language() == Language::en)
        s << " lang=en";
    return s.str();
}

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
        { "table --equation 99 --help", "odelab table: --equation: 99 is outside 1..13" },
        // Unknown options and arguments, for the command they were given to.
        { "--bogus", "odelab: unknown option \"--bogus\" (try odelab --help)" },
        { "-x", "odelab: unknown option \"-x\" (try odelab --help)" },
        { "extra", "odelab: unexpected argument \"extra\" (try odelab --help)" },
        { "table --equation 4 --colour red",
            "odelab table: unknown option \"--colour\" (try odelab table --help)" },
        { "table --equation 4 table",
            "odelab table: unexpected argument \"table\" (try "
            "odelab table --help)" },
        { "table --headless --equation 4",
            "odelab table: unknown option \"--headless\" (try odelab table --help)" },
        { "order --steps=5",
            "odelab order: unknown option \"--steps=5\" (try odelab "
            "order --help)" },
        // Missing values; an option is never taken for a value.
        { "--keys", "odelab: --keys needs a value" },
        { "--headless --keys --out s.png", "odelab: --keys needs a value" },
        { "--data", "odelab: --data needs a value" },
        { "table --equation 4 --csv", "odelab table: --csv needs a value" },
        { "table --equation --step 1", "odelab table: --equation needs a value" },
        { "table --data", "odelab table: --data needs a value" },
        { "--headless=1", "odelab: --headless takes no value" },
        { "table", "odelab table: --equation N is needed" },
        { "order --equation 13", "odelab order: --to X1 is needed" },
        // Bad values.
        { "--pace fast",
            "odelab: --pace needs a number of polls a second (0 for no pacing), not \"fast\"" },
        { "--pace=-5",
            "odelab: --pace needs a number of polls a second (0 for no pacing), not \"-5\"" },
        { "--data ''", "odelab: --data needs a directory" },
        { "--lang de", "odelab: --lang takes ru or en, not \"de\"" },
        { "table --equation 4 --lang", "odelab table: --lang needs a value" },
        { "table --data= --equation 4", "odelab table: --data needs a directory" },
        { "table --equation 0", "odelab table: --equation: 0 is outside 1..13" },
        { "table --equation=four", "odelab table: --equation: \"four\" is not a whole number" },
        { "table --equation 4 --start 1", "odelab table: --start: \"1\" is not a point X,Y" },
        { "table --equation 4 --step=1e-50", "odelab table: --step: the step must not be zero" },
        { "table --equation 4 --tol 0", "odelab table: --tol: the tolerance must be above zero" },
        { "table --equation 4 --steps 0", "odelab table: --steps: 0 is outside 1..1000000000" },
        { "table --equation 4 --method midpoint",
            "odelab table: --method: unknown method \"midpoint\" (euler, heun, controlled, "
            "rk4, exact, all, or a comma list of them)" },
        { "table --equation 4 --method rk4,midpoint",
            "odelab table: --method: unknown method \"midpoint\" (euler, heun, controlled, "
            "rk4, exact, all, or a comma list of them)" },
        { "table --equation 4 --step 0,1",
            "odelab table: --step: \"0,1\" is not a number (write a decimal point, not a "
            "comma: 0.1)" },
        { "table --equation 4 --precision quad",
            "odelab table: --precision: \"quad\" is neither float nor double" },
        { "order --equation 13 --to x", "odelab order: --to: \"x\" is not a number" },
        { "order --equation 13 --to 1 --halvings=21",
            "odelab order: --halvings: 21 is outside "
            "1..20" },
        // The program's checks of the whole line.
        { "--keys Enter --out s.png",
            "odelab: --keys, --keys-file and --out belong to the scripted display: add "
            "--headless" },
        { "--headless --keys a --keys-file k --out s.png",
            "odelab: --keys and --keys-file cannot be used together" },
        { "--headless", "odelab: --headless needs --out FILE.png for the screen" },
        { "--text-log t.txt",
            "odelab: --text-log belongs to the scripted display: add --headless" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(outcome(c.argv), c.outcome) << "odelab " << c.argv;
}

// --help is made from the tables that read the line: every option of a
// command is in its help, within 79 columns.
TEST(CommandLine, HelpListsEveryOptionOfItsCommand)
{
    Options o;
    LabInput lab;
    RecordRequests records;
    const CommandLine line = odelab_command_line(o, lab, records);
    std::vector<const Command*> commands { nullptr };
    for (const Command& c : line.commands)
        commands.push_back(&c);
    for (const Command* command : commands) {
        const std::string help = command_help(line, command);
        SCOPED_TRACE(help);
        const Command& c = command ? *command : line.main;
        for (const CommandOption& option : c.options)
            EXPECT_NE(help.find("\n  " + option.name + (option.value.empty() ? "" : " ")
                          + option.value + "  "),
                std::string::npos)
                << option.name;
        // The global --data, and the commands in the program's help.
        EXPECT_NE(help.find("\n  --data DIR  "), std::string::npos);
        EXPECT_NE(help.find("\n  -h, --help  "), std::string::npos);
        if (!command) {
            for (const Command& sub : line.commands)
                EXPECT_NE(
                    help.find("\n       odelab " + sub.name + " --equation N"), std::string::npos);
        }
        std::istringstream in(help);
        for (std::string text; std::getline(in, text);)
            EXPECT_LE(text.size(), 79u) << text;
    }
}

} // namespace
