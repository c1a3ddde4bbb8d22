// The output of the record commands as stored references: each case of the
// table runs `odelab table` or `odelab order` with the built program, and
// its standard output (and its --png picture, by pixels, and its --svg)
// must be the file of the same name in outputs_data/expected/, byte for
// byte. The pictures are 4:3, as the window saves the screen: 1280 x 960,
// 1440 x 1080 on the monochrome display. The cases keep
// to few steps, so that each file stays a few kilobytes; besides the
// catalogue's start points they take other start points, backward steps and
// the controlled method's halvings and doublings.
//
// A change of these outputs is a reviewed change of the references: after
// it,
//     ODELAB_UPDATE_REFERENCES=1 ctest -R RecordOutputs
// (in the build directory) writes the outputs that differ into
// tests/records/outputs_data/expected/; look at them and commit them with
// the change.
#include <algorithm>
#include <gtest/gtest.h>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "tests/support/references.h"
#include "tests/support/test_support.h"

namespace {

using testing_support::shell_quote;

const std::string kExpected = std::string(ODELAB_TEST_DATA) + "/outputs_data/expected";

struct Case {
    const char* name; // the references NAME.txt (and NAME.png with a picture)
    const char* arguments;
    bool picture = false; // with --png FILE
    bool monochrome = false; // the monochrome display's data files
    bool svg = false; // with --svg FILE too: NAME.svg
};

const Case kCases[] = {
    // Without --method: every method and the exact trace.
    { "table-4-all", "table --equation 4 --steps 5" },
    { "table-2-towards-the-axis", "table --equation 2 --start -2,5 --steps 400" },
    { "table-1-backwards", "table --equation 1 --start 0,0.99 --step -0.05 --steps 400" },
    { "table-11-backwards", "table --equation 11 --start 0.9,0 --step -0.05 --steps 12" },
    { "table-3-exact-backwards",
        "table --equation 3 --start 1,1 --step -0.05 --method exact --steps 400" },
    { "table-7-rk4", "table --equation 7 --start 0.5,0.5 --method rk4 --steps 40" },
    { "table-4-halvings",
        "table --equation 4 --start 1,0.5 --tol 1e-30 --method controlled --steps 33" },
    { "table-4-doublings",
        "table --equation 4 --start -3.9,0 --step 0.001 --tol 1e30 --method controlled --steps "
        "12" },
    { "table-6-picture", "table --equation 6 --start 1,-0.4 --steps 12", true, false, true },
    { "order-4", "order --equation 4 --to 1 --halvings 3" },
    { "order-10", "order --equation 10 --to 8 --step 0.5 --halvings 3" },
    { "order-13-picture", "order --equation 13 --to 0.5", true, false, true },
    // A spreadsheet's table: two methods, two steps, each run to X1; and
    // the orders in double as CSV.
    { "table-13-to-x1",
        "table --equation 13 --start 0,1 --method euler,rk4 --step 0.1 --step 0.05 --to 0.5" },
    { "order-12-double-csv", "order --equation 12 --to 3 --precision double --halvings 4 --csv -" },
    // The English edition: the same records, the pictures' captions in English.
    { "table-6-picture-en", "table --equation 6 --start 1,-0.4 --steps 12 --lang en", true },
    { "order-13-picture-en", "--lang en order --equation 13 --to 0.5", true, false, true },
    // The monochrome display: its 720 x 348 screen saved at 1440 x 1080.
    { "table-6-picture-mono", "table --equation 6 --start 1,-0.4 --steps 12", true, true },
    { "order-13-picture-mono-en", "--lang en order --equation 13 --to 0.5", true, true, true },
};

void PrintTo(const Case& c, std::ostream* os)
{
    *os << "odelab " << c.arguments << (c.picture ? " --png FILE" : "")
        << (c.svg ? " --svg FILE" : "") << (c.monochrome ? " (monochrome)" : "");
}

class RecordOutputsTest : public testing::TestWithParam<Case> { };

TEST_P(RecordOutputsTest, OutputIsItsReference)
{
    const Case& c = GetParam();
    testing_support::TempDir dir;
    const std::string png = dir.file("picture.png");
    const std::string svg = dir.file("picture.svg");
    const std::string data
        = c.monochrome ? std::string(ODELAB_BUILD_DIR) + "/data-mono" : ODELAB_DATA_DIR;
    std::string command
        = shell_quote(ODELAB_BINARY) + " " + c.arguments + " --data " + shell_quote(data);
    if (c.picture)
        command += " --png " + shell_quote(png);
    if (c.svg)
        command += " --svg " + shell_quote(svg);
    const auto run = testing_support::run_command(command + " 2>" + shell_quote(dir.file("err")));
    ASSERT_EQ(run.status, 0) << command << "\n" << testing_support::read_file(dir.file("err"));
    EXPECT_EQ(testing_support::read_file(dir.file("err")), "");
    EXPECT_TRUE(testing_support::same_text_as_reference(
        run.out, kExpected + "/" + c.name + ".txt", c.name));
    if (c.picture) {
        int width = 0, height = 0;
        std::vector<uint8_t> rgb;
        ASSERT_TRUE(testing_support::read_rgb_png(png, width, height, rgb)) << png;
        EXPECT_EQ(width, c.monochrome ? 1440 : 1280);
        EXPECT_EQ(height, c.monochrome ? 1080 : 960);
        EXPECT_TRUE(testing_support::same_rgb_picture_as_reference(
            png, kExpected + "/" + c.name + ".png", c.name));
    }
    if (c.svg) {
        EXPECT_TRUE(testing_support::same_text_as_reference(
            testing_support::read_file(svg), kExpected + "/" + c.name + ".svg", c.name));
    }
}

INSTANTIATE_TEST_SUITE_P(Records, RecordOutputsTest, testing::ValuesIn(kCases),
    [](const testing::TestParamInfo<Case>& info) {
        std::string name = info.param.name;
        std::replace(name.begin(), name.end(), '-', '_');
        return name;
    });

// Every reference belongs to a case: a case taken out takes its files along.
TEST(RecordOutputsSetTest, EveryReferenceIsOfACase)
{
    std::set<std::string> files;
    for (const Case& c : kCases) {
        files.insert(std::string(c.name) + ".txt");
        if (c.picture)
            files.insert(std::string(c.name) + ".png");
        if (c.svg)
            files.insert(std::string(c.name) + ".svg");
    }
    for (const std::string& file : testing_support::files_ending_in(kExpected, ""))
        EXPECT_TRUE(files.count(file))
            << "the reference " << file << " in " << kExpected << " is of no case";
}

} // namespace
