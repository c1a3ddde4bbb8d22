// The step-control ledger (F4) through the whole program: its read-out
// counts the rows of `odelab table --method controlled --trials` for the
// same equation, and F4 or Esc puts the experiment screen back pixel for
// pixel.
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

#include "tests/records/csv_reader.h"
#include "tests/support/screen_texts.h"
#include "tests/support/test_support.h"

namespace {

using testing_support::run_command;
using testing_support::run_odelab;
using testing_support::shell_quote;

// The experiment screen of catalogue equation n with its direction field.
std::string with_field(int n)
{
    std::string keys = "x Down Down Enter";
    for (int i = 1; i < n; ++i)
        keys += " Down";
    return keys + " Enter Down Enter";
}

// The strings on the screen after `keys`, in the order drawn.
std::vector<std::string> strings_after(const std::string& keys)
{
    return testing_support::screen_strings(keys, ODELAB_DATA_DIR, "--lang en");
}

// The string drawn right after `label`: its value in the read-out.
std::string value_of(const std::vector<std::string>& strings, const std::string& label)
{
    for (size_t i = 0; i + 1 < strings.size(); ++i)
        if (strings[i] == label)
            return strings[i + 1];
    return "";
}

TEST(LedgerView, ReadOutCountsTheTrialsRows)
{
    for (int eq : { 3, 7, 9 }) {
        SCOPED_TRACE("equation " + std::to_string(eq));
        const auto table = run_command(std::string(ODELAB_BINARY) + " --data "
            + shell_quote(ODELAB_DATA_DIR) + " table --equation " + std::to_string(eq)
            + " --method controlled --trials --steps 5000");
        ASSERT_EQ(table.status, 0);
        const csv::Table rows = csv::parse(table.out);
        ASSERT_EQ(rows.column.count("accepted"), 1u);
        // The start point's row counts as no step.
        long accepted = -1, rejected = 0;
        for (size_t i = 0; i < rows.rows.size(); ++i)
            (rows.cell(i, "accepted") == "1" ? accepted : rejected) += 1;
        ASSERT_GT(rejected, 0);
        const std::vector<std::string> strings = strings_after(with_field(eq) + " F4");
        EXPECT_EQ(value_of(strings, "accepted"), std::to_string(accepted));
        EXPECT_EQ(value_of(strings, "rejected"), std::to_string(rejected));
        EXPECT_EQ(value_of(strings, "E ="), "0.02");
    }
}

TEST(LedgerView, LeavingPutsTheScreenBack)
{
    const auto plain = run_odelab(with_field(3), ODELAB_DATA_DIR, "--lang en");
    ASSERT_TRUE(plain.has_image);
    for (const char* key : { "Esc", "F4" }) {
        SCOPED_TRACE(key);
        const auto view = run_odelab(with_field(3) + " F4", ODELAB_DATA_DIR, "--lang en");
        const auto back = run_odelab(with_field(3) + " F4 " + key, ODELAB_DATA_DIR, "--lang en");
        ASSERT_TRUE(view.has_image && back.has_image);
        EXPECT_FALSE(testing_support::same_picture(view.image, plain.image));
        EXPECT_TRUE(testing_support::same_picture(back.image, plain.image));
    }
}

} // namespace
