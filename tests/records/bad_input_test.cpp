// Bad input to the record commands: one line on standard error naming the
// problem, exit status 2, and nothing written where the output should go.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "tests/support/test_support.h"

namespace fs = std::filesystem;

namespace {

using testing_support::read_file;
using testing_support::RunResult;
using testing_support::shell_quote;
using testing_support::TempDir;

// Starts the built program through the shell and judges it from outside: by its exit status, its
// two streams and the names left in a fresh output directory. The tests reach it through run(),
// which fixes the language and the data directory, so the English phrases they expect don't hang
// on the machine's locale. googletest makes a new fixture for each test, so tests share no files,
// but the runs inside one test share `dir`, where a file left by one row would also fail the rows
// after it.
class BadInputTest : public ::testing::Test {
protected:
    // Runs odelab with `args`; its standard error goes to a directory of its
    // own, so that `dir` holds only what the command wrote.
    RunResult run(const std::string& args)
    {
        // `args` is pasted in unquoted so that one string can hold several words; a row with
        // spaces or an apostrophe in a value must bring its own shell quotes.
        return testing_support::run_command_apart(shell_quote(ODELAB_BINARY) + " --lang en " + args
            + " --data " + shell_quote(ODELAB_DATA_DIR));
    }

    // The files in the output directory.
    std::vector<std::string> files() const { return testing_support::file_names(dir); }

    TempDir output;
    // Must stay declared below `output`: members are initialised in order of declaration, and this
    // one reads the directory's path.
    const fs::path dir = output.path();
};

TEST_F(BadInputTest, EachProblemIsOneLineWithStatusTwoAndNoFile)
{
    struct Case {
        std::string args;
        std::string named; // a part of the message
    };
    // Columns in the --rhs messages count from 1: in "y' = z" the z is character 6, and "y' = (x"
    // has 7 characters, so the missing ")" is expected at column 8, just past the end. The
    // right-hand sides stand in double quotes because the shell sees these strings and the
    // apostrophe would open a quotation. The row ending in --csv still lacks its value after the
    // loop adds more words, since the next word is then --png, an option.
    const Case cases[] = {
        { "table --equation 0", "--equation" },
        { "table --equation 14", "--equation" },
        { "table --equation four", "not a whole number" },
        { "table", "--equation N is needed" },
        { "table --equation 1 --start 0,1.1", "undefined at" }, // |y| > 1
        { "table --equation 4 --start 100,100", "outside the ranges" },
        { "order --equation 4 --to 1 --start 0,3", "outside the ranges" },
        { "table --equation 4 --start 0,5,1,5", "decimal point" },
        { "table --equation 4 --to -5", "ahead of the start" },
        { "table --equation 6 --start 0,-1", "undefined at" }, // below the parabola
        { "table --equation 4 --start 1", "not a point" },
        { "table --equation 4 --start a,b", "not a number" },
        { "table --equation 4 --step 0", "must not be zero" },
        { "table --equation 4 --step 1e-50", "must not be zero" }, // zero as a float
        { "table --equation 4 --step x", "not a number" },
        { "table --equation 4 --step nan", "not a number" },
        { "table --equation 4 --tol 0", "above zero" },
        { "table --equation 4 --tol -1", "above zero" },
        { "table --equation 4 --steps 0", "outside" },
        { "table --equation 4 --steps -5", "outside" },
        { "table --equation 4 --steps 2.5", "not a whole number" },
        { "table --equation 4 --method midpoint", "unknown method" },
        { "table --equation 4 --colour red", "unknown option" },
        { "table --equation 4 --csv", "needs a value" },
        { "order --equation 13", "--to X1 is needed" },
        { "order --equation 13 --to 0.5 --halvings -1", "outside" },
        { "order --equation 13 --to 0.5 --halvings 0", "outside" },
        { "order --equation 13 --to -3", "ahead of the start" },
        { "order --equation 13 --to 0,5", "decimal point" },
        { "order --equation 13 --to 0.5 --step 0.1 --step 0.05", "one step" },
        { "order --equation 99 --to 1", "--equation" },
        { "table --rhs \"y' = z\"", "--rhs: column 6: unknown name \"z\"" },
        { "table --rhs \"y' = (x\"", "--rhs: column 8: expected \")\"" },
        { "table --rhs \"y' = x\" --equation 4", "cannot be used together" },
        { "table --rhs \"y' = x\" --x 1,-1", "--x: the range [1, -1] needs min < max" },
        { "table --rhs \"y' = x\" --y 0", "--y: \"0\" is not a point" },
        { "table --rhs \"y' = x\" --start 5,0", "--start: (5, 0) is not inside the ranges" },
        { "table --rhs \"y' = sqrt(y)\" --start 0,-1", "undefined at" },
        { "order --rhs \"y' = 1/x\" --start 0,0 --to 1", "undefined at" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        // Each would write here, were the input good.
        const std::string target = (dir / "result").string();
        // With position 0, rfind can match at the very start alone, so this asks whether the row
        // begins with "table". Those rows get a --csv target besides the --png one.
        const bool is_table = c.args.rfind("table", 0) == 0;
        const RunResult r = run(c.args + " --png " + shell_quote(target + ".png")
            + (is_table ? " --csv " + shell_quote(target + ".csv") : std::string()));
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.out, "");
        // Has to come before the newline check: for an empty string find gives npos and size() - 1
        // wraps round to the same value, so silence would pass as one line.
        ASSERT_FALSE(r.err.empty());
        // The first newline is also the last character, which means exactly one line, and a
        // finished one.
        EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err;
        EXPECT_NE(r.err.find(c.named), std::string::npos) << r.err;
        EXPECT_EQ(files(), std::vector<std::string> {});
    }
}

// An output place that cannot be written: reported before any work, and a
// file that was there is left as it was.
TEST_F(BadInputTest, UnwritableOutputIsReportedAndNothingIsHalfWritten)
{
    const fs::path old = dir / "old.csv";
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before the program runs.
    std::ofstream(old) << "kept\n";
    // The parent directory doesn't exist, so the file can't be created whatever rights the user
    // running the test has.
    const std::string missing = (dir / "no-such-dir" / "t").string();
    const std::string cases[] = {
        "table --equation 4 --csv " + shell_quote(missing + ".csv"),
        "table --equation 4 --png " + shell_quote(missing + ".png"),
        "order --equation 13 --to 0.5 --png " + shell_quote(missing + ".png"),
        "order --equation 13 --to 0.5 --csv " + shell_quote(missing + ".csv"),
        // A directory in place of a file: refused before any row is out.
        "table --equation 4 --png " + shell_quote(dir.string()),
        "order --equation 13 --to 0.5 --csv " + shell_quote(dir.string()),
        // Bad input with a good target: the old file stays.
        "table --equation 4 --steps 0 --csv " + shell_quote(old.string()),
    };
    for (const std::string& args : cases) {
        SCOPED_TRACE(args);
        const RunResult r = run(args);
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err;
        // The whole listing is compared, so a partial output or a temporary file under another
        // name fails here too.
        EXPECT_EQ(files(), std::vector<std::string> { "old.csv" });
        EXPECT_EQ(read_file(old.string()), "kept\n");
    }
}

// Good input writes whole files and leaves no temporary file beside them.
TEST_F(BadInputTest, GoodInputWritesTheFilesWhole)
{
    const std::string csv = (dir / "t.csv").string(), png = (dir / "t.png").string();
    const RunResult t
        = run("table --equation 4 --csv " + shell_quote(csv) + " --png " + shell_quote(png));
    EXPECT_EQ(t.status, 0) << t.err;
    EXPECT_EQ(t.err, "");
    const std::string text = read_file(csv);
    // The expected text includes the newline, so the header must match to its end: a further
    // column after "end" would fail.
    EXPECT_EQ(text.rfind("method,step,x,y,h,exact_x,exact_y,error,halvings,doubled,end\n", 0), 0u);
    EXPECT_EQ(text.back(), '\n');
    const RunResult o
        = run("order --equation 13 --to 0.5 --png " + shell_quote((dir / "o.png").string()));
    EXPECT_EQ(o.status, 0) << o.err;
    EXPECT_NE(o.out.find("rk4"), std::string::npos);
    // Equality of vectors depends on order, so the names must stand here in the order in which
    // files() gives them.
    EXPECT_EQ(files(), (std::vector<std::string> { "o.png", "t.csv", "t.png" }));
}

TEST_F(BadInputTest, HelpTextsNameTheCommandsAndTheirOptions)
{
    const RunResult main_help = run("--help");
    EXPECT_EQ(main_help.status, 0);
    EXPECT_NE(main_help.out.find("odelab table"), std::string::npos);
    EXPECT_NE(main_help.out.find("odelab order"), std::string::npos);
    const RunResult table = run("table --help");
    EXPECT_EQ(table.status, 0);
    // "halvings" has no dashes because it is the CSV column of that name, which the help has to
    // mention, not an option of table.
    for (const char* word : { "--equation", "--csv", "--png", "--steps", "--method", "halvings" })
        EXPECT_NE(table.out.find(word), std::string::npos) << word;
    const RunResult order = run("order --help");
    EXPECT_EQ(order.status, 0);
    for (const char* word : { "--to", "--halvings", "floor", "--png" })
        EXPECT_NE(order.out.find(word), std::string::npos) << word;
}

} // namespace
