// Runs the screen tour does not make, as stored pictures: the methods and
// the exact solution from start points moved with the start-point entry,
// forwards and, with the step turned round by Grey+, backwards. Each
// screen is rendered by the scripted display and compared with its
// reference in runs_data/expected/NAME.png by decoded pixels; a mismatch
// leaves RunsTest.<test>-NAME-actual.png and -diff.png in test-output/.
//
// After a reviewed change of behaviour,
//     ODELAB_UPDATE_REFERENCES=1 ctest -R RunsTest
// (in the build directory) writes the screens that differ into
// tests/e2e/runs_data/expected/; commit them with the change.
#include <gtest/gtest.h>
#include <ostream>
#include <set>
#include <string>

#include "tests/support/references.h"
#include "tests/support/test_support.h"

namespace {

using testing_support::shell_quote;

const std::string kExpected = std::string(ODELAB_TEST_DATA) + "/runs_data/expected";

// The runs of the experiment menu one after another, from the Euler method
// (the menu on the start point's item): Euler, Heun, the controlled method,
// Runge-Kutta and, when `count` is 5, the exact solution, each with `sign`
// for the step's sign (Enter keeps it, "Grey+ Enter" turns it round and the
// later runs keep that) and `stop` after it (the key that takes the end
// message, held back from the poll until the run has ended, or the Esc keys
// that pause and end a run that goes on).
std::string runs(const std::string& sign, const std::string& stop, int count = 5)
{
    std::string keys = "Down Down Down Enter " + sign + " " + stop;
    for (int run = 2; run <= count; ++run)
        keys += " Down Enter Enter " + stop;
    return keys;
}

// The experiment on equation `eq` (1-12), the field drawn, the start-point
// entry open.
std::string start_point_entry(int eq)
{
    std::string keys = "x Down Down Enter";
    for (int i = 1; i < eq; ++i)
        keys += " Down";
    return keys + " Enter Down Enter Down Enter";
}

struct Case {
    const char* name;
    std::string keys;
};

void PrintTo(const Case& c, std::ostream* os)
{
    *os << c.name;
}

const std::string kHeld = "poll:100000000 Esc";
const std::string kGoesOn = "poll:300000 Esc Esc";

const Case kCases[] = {
    // Equation 4 from the right half, backwards to the left edge: the four
    // methods alone, so that no exact solution hides their points.
    { "experiment-4-backwards",
        start_point_entry(4)
            + " Ctrl+PgDn Ctrl+PgDn Ctrl+PgDn Ctrl+PgDn Ctrl+Right Ctrl+Right Ctrl+Right "
              "Ctrl+Right Enter "
            + runs("Grey+ Enter", kHeld, 4) },
    // Equation 2 from above the envelope beside the y axis: the runs meet
    // the axis, where the slope is infinite.
    { "experiment-2-beside-the-axis",
        start_point_entry(2)
            + " Ctrl+PgUp Ctrl+PgUp Ctrl+PgUp Ctrl+PgUp Ctrl+PgUp Ctrl+PgUp Ctrl+PgUp Ctrl+PgUp "
              "Ctrl+Right Ctrl+Right Enter "
            + runs("Enter", kHeld) },
    // The focus of system 10 backwards: the spiral outwards.
    { "experiment-10-backwards",
        start_point_entry(10) + " Ctrl+Right Ctrl+Right Ctrl+Right Enter "
            + runs("Grey+ Enter", kGoesOn) },
};

class RunsTest : public testing::TestWithParam<Case> { };

TEST_P(RunsTest, ScreenIsItsReferencePicture)
{
    const Case& c = GetParam();
    testing_support::TempDir dir;
    const std::string png = dir.file("screen.png");
    const auto run = testing_support::run_command(shell_quote(ODELAB_BINARY) + " --headless --data "
        + shell_quote(ODELAB_DATA_DIR) + " --keys " + shell_quote(c.keys) + " --out "
        + shell_quote(png) + " 2>&1");
    ASSERT_EQ(run.status, 0) << run.out;
    EXPECT_TRUE(
        testing_support::same_picture_as_reference(png, kExpected + "/" + c.name + ".png", c.name));
}

INSTANTIATE_TEST_SUITE_P(
    Screens, RunsTest, testing::ValuesIn(kCases), [](const testing::TestParamInfo<Case>& info) {
        std::string name = info.param.name;
        for (char& ch : name)
            if (ch == '-')
                ch = '_';
        return name;
    });

// Every reference belongs to a case.
TEST(RunsSetTest, EveryReferenceIsOfACase)
{
    std::set<std::string> files;
    for (const Case& c : kCases)
        files.insert(std::string(c.name) + ".png");
    for (const std::string& file : testing_support::files_ending_in(kExpected, ""))
        EXPECT_TRUE(files.count(file))
            << "the reference " << file << " in " << kExpected << " is of no case";
}

} // namespace
