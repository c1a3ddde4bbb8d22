// The lab options on the program's and on a record command's line: each row
// an argv and what the reading made of it, or the one line that refuses it;
// and the program's lab built from them.
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

#include "experiment/lab_options.h"
#include "platform/paths.h"
#include "platform/texts.h"

namespace {

// Reads `line` (blank-separated words, '' an empty one) as the options of
// `who`, with the checks of the options together.
bool read(const std::string& line, LabCommand who, LabInput& in, std::string& error)
{
    std::istringstream words(line);
    // The first word stands in the place of the program's name, as in main's argv, so the options
    // start at index 1.
    std::vector<std::string> args { "odelab" };
    for (std::string w; words >> w;)
        args.push_back(w == "''" ? "" : w);
    std::vector<char*> argv;
    // The pointers are taken only once args is complete: a later push_back could move the strings
    // and leave them dangling. The words stay owned by args, which outlives the parse, and no null
    // pointer ends the array, so its size goes along as the count.
    for (std::string& a : args)
        argv.push_back(a.data());
    Command c;
    // Either way the options are made over the caller's `in`, which is where the values are found
    // after the parse; `parsed` is dropped.
    if (who == LabCommand::program) {
        c = with_lab_options(Command {}, in);
    } else {
        c.options = lab_options(in, LabCommand::record);
        // The check looks at `in`, not at the parsed command it is handed, and holds it by
        // reference, so the command must not outlive the caller's LabInput.
        c.check = [&in](const ParsedCommand&, std::string& e) {
            return check_lab_input(in, LabCommand::record, e);
        };
    }
    // The messages these tests read are the English edition's.
    set_language(Language::en);
    const CommandLine command_line { "odelab", c, {} };
    ParsedCommand parsed;
    return parse_command_line(
        command_line, static_cast<int>(argv.size()), argv.data(), parsed, error);
}

// What was read, in one line, or the problem.
std::string outcome(const std::string& line, LabCommand who)
{
    // A fresh input for each line keeps the given flags of one row from showing in the next.
    LabInput in;
    std::string error;
    if (!read(line, who, in, error))
        return error;
    std::ostringstream s;
    // The given flag decides, not the value: "--lab=" prints lab=[] though the name is empty, and
    // a line without --lab prints nothing for it.
    if (in.lab_given)
        s << " lab=[" << in.lab << "]";
    if (in.rhs_given)
        s << " rhs=[" << in.rhs.rhs << "]";
    if (in.rhs.x_given)
        s << " x=" << in.rhs.x[0] << "," << in.rhs.x[1];
    if (in.rhs.y_given)
        s << " y=" << in.rhs.y[0] << "," << in.rhs.y[1];
    if (in.start_given)
        s << " start=" << in.x0 << "," << in.y0;
    // The first --step is in step and the later ones in more_steps, so "--step 0.1 --step 0.05"
    // prints step=0.1,0.05.
    if (in.step_given) {
        s << " step=" << in.step;
        for (double h : in.more_steps)
            s << "," << h;
    }
    if (in.tol_given)
        s << " tol=" << in.tol;
    // Each part starts with a blank, and substr(1) drops the first one. The empty case is taken
    // apart because substr(1) of an empty string throws.
    return s.str().empty() ? "none" : s.str().substr(1);
}

TEST(LabOptions, EachCommandReadsTheSameValuesWithTheSameWords)
{
    const std::string comma_step
        = "--step: \"0,1\" is not a number (write a decimal point, not a comma: 0.1)";
    // The option's name is left out here, since the rows put "--x: " or "--start: " in front.
    const std::string comma_point
        = "\"1,5,2\" is not a point X,Y (write a decimal point, not a comma: 0.5,1.5)";
    // An empty record can mean "as the program" because a successful outcome is never empty: no
    // options give "none". The tiny numbers part by what float makes of them: 1e-50 rounds to zero
    // and is refused as a zero step, while -1e-40 is still nonzero but below the normal floats, so
    // it gets the other message.
    const struct {
        std::string argv;
        std::string program;
        std::string record; // empty: as the program
    } cases[] = {
        { "", "none", "" },
        { "--rhs y'=x --x -1,3 --y=0.5,2 --start 0,1 --step 0.2 --tol=1e-3",
            "rhs=[y'=x] x=-1,3 y=0.5,2 start=0,1 step=0.2 tol=0.001", "" },
        { "--rhs=", "rhs=[]", "" },
        // The numbers: the decimal comma named, everywhere.
        { "--rhs y --step 0,1", comma_step, "" },
        { "--rhs y --step=0,1", comma_step, "" },
        { "--rhs y --x 1,5,2", "--x: " + comma_point, "" },
        { "--rhs y --start 1,5,2", "--start: " + comma_point, "" },
        { "--rhs y --y 1", "--y: \"1\" is not a point X,Y", "" },
        { "--rhs y --x 1,", "--x: \"\" is not a number", "" },
        { "--rhs y --x a,1", "--x: \"a\" is not a number", "" },
        { "--rhs y --start 1e39,0", "--start: 1e39 is beyond the range of float", "" },
        { "--rhs y --step nan", "--step: \"nan\" is not a number", "" },
        { "--rhs y --step 1e-50", "--step: the step must not be zero", "" },
        { "--rhs y --step -1e-40",
            "--step: -1e-40 is below the smallest normal float, 1.17549435e-38", "" },
        // What the line gave is shown with its control characters escaped.
        { "--rhs y --step \x1b[2J", "--step: \"\\x1b[2J\" is not a number", "" },
        { "--rhs y --x 1\x7f,2", "--x: \"1\\x7f\" is not a number", "" },
        { "--rhs y --tol -1", "--tol: the tolerance must be above zero", "" },
        { "--rhs y --tol 1e-45", "--tol: 1e-45 is below the smallest normal float, 1.17549435e-38",
            "" },
        { "--rhs y --tol 1e39", "--tol: 1e39 is beyond the range of float", "" },
        // A record command runs once for each step; the program takes one.
        { "--rhs y --step 0.1 --step 0.05", "--step: the program takes one step",
            "rhs=[y] step=0.1,0.05" },
        // --start, --step and --tol set a record run on any equation.
        { "--start 1,2 --step 0.5 --tol 0.01", "--start belongs to --rhs",
            "start=1,2 step=0.5 tol=0.01" },
        { "--step -0.5", "--step belongs to --rhs", "step=-0.5" },
        { "--tol 0.01", "--tol belongs to --rhs", "tol=0.01" },
        { "--x 1,2", "--x belongs to --rhs", "" },
        { "--lab l.toml --y 1,2", "--y belongs to --rhs", "" },
        { "--lab l.toml --rhs y", "--lab and --rhs cannot be used together", "" },
        { "--rhs y --lab=", "--lab and --rhs cannot be used together", "" },
        // An empty name is kept for the reading to refuse.
        { "--lab=", "lab=[]", "" },
        { "--lab", "--lab needs a value", "" },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(outcome(c.argv, LabCommand::program), c.program) << "odelab " << c.argv;
        // The word "table" only labels a failure; the command itself is chosen by
        // LabCommand::record.
        EXPECT_EQ(outcome(c.argv, LabCommand::record), c.record.empty() ? c.program : c.record)
            << "odelab table " << c.argv;
    }
}

TEST(LabOptions, ARecordCommandsLabFileIsMadeAbsolute)
{
    // The record commands change to the data directory before they read it.
    EXPECT_EQ(outcome("--lab l.toml", LabCommand::program), "lab=[l.toml]");
    // The expected path is worked out in the same working directory as the reading, so the test
    // holds wherever it is run. No lab file is opened at this stage, so the names need not exist.
    EXPECT_EQ(outcome("--lab l.toml", LabCommand::record), "lab=[" + absolute_path("l.toml") + "]");
    EXPECT_EQ(outcome("--lab /a/l.toml", LabCommand::record), "lab=[/a/l.toml]");
}

TEST(LabOptions, HelpOfEachCommandInItsOwnOrderAndWords)
{
    LabInput in;
    std::vector<std::string> names;
    for (const CommandOption& o : lab_options(in, LabCommand::program))
        names.push_back(o.name);
    // Comparing whole vectors checks the order as well as the names: the program lists --lab
    // first, a record command --rhs.
    EXPECT_EQ(names,
        (std::vector<std::string> {
            "--lab", "--rhs", "--x", "--y", "--start", "--step", "--tol", "--param" }));
    // Without this the record names would be added after the program's eight.
    names.clear();
    for (const CommandOption& o : lab_options(in, LabCommand::record)) {
        names.push_back(o.name);
        EXPECT_FALSE(o.help.ru.empty()) << o.name;
        EXPECT_FALSE(o.help.en.empty()) << o.name;
        EXPECT_FALSE(o.value.empty()) << o.name;
    }
    EXPECT_EQ(names,
        (std::vector<std::string> {
            "--rhs", "--lab", "--x", "--y", "--start", "--step", "--tol", "--param" }));
}

TEST(LabOptions, TheProgramsLabIsBuiltFromItsOptions)
{
    // The messages of the English edition.
    set_language(Language::en);
    LabInput in;
    std::string error;
    ASSERT_TRUE(read("--rhs y'=x*y --x -1,3 --y 0,2 --start 0.5,1.5 --step 0.2 --tol 0.01",
        LabCommand::program, in, error))
        << error;
    Lab lab;
    ASSERT_TRUE(build_program_lab(in, lab, error)) << error;
    // This must stop the test on failure, since the next line takes the first element.
    ASSERT_EQ(lab.equations.size(), 1u);
    const LabEquation& e = lab.equations[0];
    EXPECT_EQ(e.rhs_text, "y'=x*y");
    EXPECT_EQ(e.min_x, -1);
    EXPECT_EQ(e.max_x, 3);
    EXPECT_EQ(e.min_y, 0);
    EXPECT_EQ(e.max_y, 2);
    EXPECT_EQ(e.start_x, 0.5);
    EXPECT_EQ(e.start_y, 1.5);
    // The f matters: 0.2 has no exact binary form, so its nearest float and nearest double differ
    // and a plain 0.2 would not compare equal. Values such as 0.5 and 1.5 are exact in both.
    EXPECT_EQ(e.step, 0.2f);
    EXPECT_EQ(e.tol, 0.01f);

    // A start on the edges of the ranges is inside them: y(0) = 1 on [0, 1].
    for (const char* edge : { "--rhs y'=y --x 0,1 --y 0,3 --start 0,1", "--rhs y'=1 --start 2,-2",
             "--rhs y'=1 --start -2,2.00000001" }) {
        // The last edge passes through rounding: floats just above 2 lie about 2.4e-7 apart, so
        // 2.00000001 becomes 2, while 2.000001 in the refusals below stays above 2 and is outside.
        LabInput b;
        ASSERT_TRUE(read(edge, LabCommand::program, b, error)) << edge << ": " << error;
        EXPECT_TRUE(build_program_lab(b, lab, error)) << edge << ": " << error;
    }

    // Without a lab option: no lab, whatever `lab` held.
    ASSERT_TRUE(build_program_lab(LabInput {}, lab, error));
    // `lab` still held the equation of the last edge, so this shows that the build empties it.
    EXPECT_TRUE(lab.equations.empty());

    // These lines all pass the reading and are refused only by the build. Some turn on float: 1
    // and 1.0000000001 round to the same value; -3e38 and 3e38 each fit, but their distance of
    // 6e38 does not; near 1e6 floats are 0.0625 apart, so adding 0.01 rounds back to the same x.
    const struct {
        const char* argv;
        const char* error;
    } bad[] = {
        { "--rhs=", "--rhs: column 1: the formula is empty" },
        { "--rhs y'=z",
            "--rhs: column 4: unknown name \"z\" (known: x, y, pi and the functions sqrt, exp, "
            "log, sin, cos, tan, atan, asin, acos, abs)" },
        { "--rhs y'=1 --x 1,-1", "--x: the range [1, -1] needs min < max" },
        { "--rhs y'=1 --step 5", "--step: 5 is outside [0.01, 1]" },
        { "--rhs y'=1 --tol 0.9", "--tol: 0.9 is outside [0.001, 0.5]" },
        { "--rhs y'=1 --start 3,0", "--start: (3, 0) is not inside the ranges" },
        { "--rhs y'=1 --start 2.000001,0", "--start: (2.000001, 0) is not inside the ranges" },
        { "--rhs y'=1 --x 1,1.0000000001 --start 1,0",
            "--x: the range [1, 1.0000000001] is too narrow for float: it must hold 640 distinct "
            "floats, one for each pixel" },
        { "--rhs y'=1 --y -3e38,3e38", "--y: the range [-3e+38, 3e+38] is wider than float holds" },
        { "--rhs y'=1 --x -1e6,1e6",
            "--step: the smallest step 0.01 cannot move x at 1e+06 in float" },
        { "--rhs y'=\x1b", "--rhs: column 4: unexpected \"\\x1b\"" },
        { "--lab=", "cannot read the lab file: the file name is empty" },
        { "--lab /no/such.toml",
            "/no/such.toml: cannot read the lab file: No such file or directory" },
    };
    for (const auto& c : bad) {
        LabInput b;
        // A line refused already here would never reach the build under test, so the test stops.
        ASSERT_TRUE(read(c.argv, LabCommand::program, b, error)) << c.argv << ": " << error;
        // Cleared so that the text compared below can only come from this build, not from an
        // earlier row.
        error.clear();
        EXPECT_FALSE(build_program_lab(b, lab, error)) << c.argv;
        EXPECT_EQ(error, c.error) << c.argv;
    }
}

} // namespace
