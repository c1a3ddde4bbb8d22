// The layout check of the screen tour's strings, on small records that show
// each fault.
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "tests/support/screen_texts.h"

namespace {

using testing_support::ScreenEntry;

struct Case {
    const char* name;
    const char* log;
    // One entry per expected fault, in the order layout_faults gives them: for each string its
    // window first, then later covers, then overlaps. An empty list means a clean layout.
    std::vector<std::string> faults; // the start of each fault line
};

TEST(ScreenTexts, LayoutFaultsNameEachStringOutOfPlace)
{
    const Case cases[] = {
        { "inside its window", "F 1 0 0 99 49\nT 2 10 10 40 20 Step\n", {} },
        { "past the right edge", "F 1 0 0 99 49\nT 2 60 10 100 20 Tolerance\n",
            { "\"Tolerance\" (60,10)-(100,20) leaves its window (0,0)-(99,49)" } },
        { "its window is the last fill under its first pixel",
            "F 1 0 0 639 349\nF 2 10 10 50 30\nT 3 20 15 60 25 Euler\n",
            { "\"Euler\" (20,15)-(60,25) leaves its window (10,10)-(50,30)" } },
        { "a fill drawn after the string does not hold it",
            "F 1 0 0 99 49\nT 2 10 10 40 20 Step\nF 3 200 200 300 300\n", {} },
        { "on no window", "T 1 10 10 40 20 Step\n",
            { "\"Step\" (10,10)-(40,20) stands on no window" } },
        { "two strings overlap", "F 1 0 0 99 49\nT 2 10 10 40 20 Step\nT 3 40 15 60 25 Heun\n",
            { "\"Step\" (10,10)-(40,20) overlaps \"Heun\" (40,15)-(60,25)" } },
        { "strings that only touch rows do not overlap",
            "F 1 0 0 99 49\nT 2 10 10 40 20 Step\nT 3 10 21 40 31 Heun\n", {} },
        { "a later window cuts a string", "F 1 0 0 99 49\nT 2 10 10 40 20 Step\nF 3 30 0 99 49\n",
            { "\"Step\" (10,10)-(40,20) is partly covered by (30,0)-(99,49)" } },
    };
    for (const Case& c : cases) {
        // Fresh for each case, because the parser appends to what it is given.
        std::vector<ScreenEntry> entries;
        std::string error;
        ASSERT_TRUE(testing_support::parse_screen_texts(c.log, entries, error)) << c.name;
        const std::vector<std::string> faults = testing_support::layout_faults(entries);
        // Must stop the test on a mismatch, since the loop below indexes both lists with the same
        // counter.
        ASSERT_EQ(faults.size(), c.faults.size()) << c.name;
        // rfind with position 0 can match only at the start, which makes this a prefix test: the
        // tail of a fault line may change without failing the case.
        for (size_t i = 0; i < faults.size(); ++i)
            EXPECT_EQ(faults[i].rfind(c.faults[i], 0), 0u) << c.name << ": " << faults[i];
    }
}

TEST(ScreenTexts, AMalformedRecordIsRefused)
{
    // In turn: an unknown kind, a box with one number missing, a word in place of the drawing
    // order, and a string record that ends before its text.
    for (const char* log : { "X 1 0 0 9 9\n", "T 1 0 0 9\n", "F one 0 0 9 9\n", "T 1 0 0 9 9\n" }) {
        std::vector<ScreenEntry> entries;
        std::string error;
        EXPECT_FALSE(testing_support::parse_screen_texts(log, entries, error)) << log;
        EXPECT_FALSE(error.empty()) << log;
    }
}

} // namespace
