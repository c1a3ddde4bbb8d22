// A catalogue equation typed with --rhs in the same grouping gives the
// catalogue's rows: every point, step and the reason each run ends, for
// every method; its reference solution follows the catalogue's closed form.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "tests/records/csv_reader.h"
#include "tests/support/test_support.h"

namespace {

using testing_support::run_command;
using testing_support::shell_quote;

csv::Table table(const std::string& args)
{
    const testing_support::RunResult r = run_command(shell_quote(ODELAB_BINARY) + " table " + args
        + " --method all --steps 400 --data " + shell_quote(ODELAB_DATA_DIR));
    EXPECT_EQ(r.status, 0) << args;
    return csv::parse(r.out);
}

TEST(RhsTable, RestatedCatalogueEquationsGiveItsRows)
{
    struct Case {
        int equation;
        const char* rhs;
        const char* ranges; // the catalogue's own
        const char* run; // start, step, tolerance, given to both
    };
    const Case cases[] = {
        { 4, "y' = (y*y - 1)*0.5", "--x -4,4 --y -2,2", "--start -1,0.5 --step 0.05 --tol 0.02" },
        { 8, "y' = 1 - y^4", "--x -2.4,2.4 --y 0.998,1.002",
            "--start -2,1.0015 --step 0.2 --tol 0.00002" },
        { 13, "y' = (-x*y)*(1 - x*x)", "--x -2.06,0.94 --y -0.88,4.55",
            "--start -1.5,1 --step 0.01 --tol 0.05" },
        { 10, "x' = y - 0.1*x; y' = -x - 0.1*y", "--x -0.9,0.9 --y -0.6,0.6",
            "--start 0.5,0.3 --step 0.25 --tol 0.1" },
        { 12, "x' = -x + 2*y; y' = -2*x + y", "--x -2.4,2.4 --y -2,2",
            "--start 0.1,0.1 --step 0.1 --tol 0.1" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rhs);
        const csv::Table want = table("--equation " + std::to_string(c.equation) + " " + c.run);
        const csv::Table got = table("--rhs " + shell_quote(c.rhs) + " " + c.ranges + " " + c.run);
        std::vector<std::string> names { "method", "step", "x", "y", "h", "end" };
        if (want.column.count("t"))
            names.push_back("t");
        if (want.column.count("halvings")) {
            names.push_back("halvings");
            names.push_back("doubled");
        }
        // The methods' rows are the same, but for the last step of a typed
        // first-order equation that leaves the window, which is cut to end
        // on the edge of the x range (its ranges are its problem's); the
        // catalogue's exact trace is its closed form, the typed equation's
        // the reference solution, which must lie close to it.
        auto rows_of = [](const csv::Table& t, bool methods) {
            std::vector<size_t> rows;
            for (size_t i = 0; i < t.rows.size(); ++i) {
                const std::string& m = t.cell(i, "method");
                if ((m == "exact" || m == "reference") != methods)
                    rows.push_back(i);
            }
            return rows;
        };
        const std::vector<size_t> want_rows = rows_of(want, true);
        const std::vector<size_t> got_rows = rows_of(got, true);
        ASSERT_EQ(want_rows.size(), got_rows.size());
        size_t compared = 0;
        const bool system = want.column.count("t") > 0;
        for (size_t i = 0; i < got_rows.size(); ++i) {
            if (!system && got.cell(got_rows[i], "end") == "left_window") {
                EXPECT_EQ(want.cell(want_rows[i], "end"), "left_window") << "row " << i;
                const double x = got.number(got_rows[i], "x");
                const double beyond = want.number(want_rows[i], "x");
                EXPECT_LT(std::fabs(x), std::fabs(beyond)) << "row " << i;
                double lo = 0, hi = 0;
                ASSERT_EQ(std::sscanf(c.ranges, "--x %lf,%lf", &lo, &hi), 2);
                EXPECT_TRUE(x == static_cast<float>(lo) || x == static_cast<float>(hi))
                    << "row " << i << ": x " << x << " is not an edge of " << c.ranges;
                continue;
            }
            for (const std::string& n : names)
                ASSERT_EQ(want.cell(want_rows[i], n), got.cell(got_rows[i], n))
                    << "row " << i << " " << n;
            ++compared;
        }
        const std::vector<size_t> exact = rows_of(want, false);
        const std::vector<size_t> reference = rows_of(got, false);
        // Equation 8's closed form steps in y: only traces stepped alike meet.
        size_t met = 0;
        for (size_t i = 0; i < std::min<size_t>({ exact.size(), reference.size(), 40 }); ++i) {
            EXPECT_EQ(got.cell(reference[i], "method"), "reference");
            if (want.cell(exact[i], "x") != got.cell(reference[i], "x"))
                continue;
            EXPECT_NEAR(want.number(exact[i], "y"), got.number(reference[i], "y"), 1e-5);
            ++met;
        }
        if (c.equation == 4 || c.equation == 13) {
            EXPECT_GT(met, 20u);
        }
        EXPECT_GT(compared, 20u);
    }
}

TEST(RhsTable, LabFileEquationsWithTheirExactFormula)
{
    // The logistic lab's first equation: its exact formula restarted at each
    // step of the trace is the closed form through the start point.
    const csv::Table t
        = table("--lab " + shell_quote(std::string(ODELAB_SOURCE_DIR) + "/data/labs/logistic.toml")
            + " --equation 1");
    ASSERT_GT(t.rows.size(), 50u);
    size_t exact_rows = 0;
    for (size_t i = 0; i < t.rows.size(); ++i) {
        const double x = t.number(i, "x");
        const double want = 1 / (1 + (1 / 0.2 - 1) * std::exp(-1.5 * (x + 1.5)));
        if (t.cell(i, "method") == "exact") {
            EXPECT_NEAR(t.number(i, "y"), want, 2e-6) << i;
            ++exact_rows;
        } else if (t.cell(i, "method") == "rk4" && !t.cell(i, "exact_y").empty()) {
            EXPECT_NEAR(t.number(i, "exact_y"),
                1 / (1 + 4 * std::exp(-1.5 * (t.number(i, "exact_x") + 1.5))), 2e-6)
                << i;
        }
    }
    EXPECT_GT(exact_rows, 20u);
    // The second equation is picked by --equation 2, and a third is not there.
    EXPECT_EQ(
        table("--lab " + shell_quote(std::string(ODELAB_SOURCE_DIR) + "/data/labs/logistic.toml")
            + " --equation 2")
            .number(0, "y"),
        0.05f);
    const testing_support::RunResult r
        = run_command(shell_quote(ODELAB_BINARY) + " --lang en table --lab "
            + shell_quote(std::string(ODELAB_SOURCE_DIR) + "/data/labs/logistic.toml")
            + " --equation 3 --data " + shell_quote(ODELAB_DATA_DIR) + " 2>&1");
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.out.find("--equation: the lab has 2 equations"), std::string::npos) << r.out;
}

// A typed equation reads no data file: its rows come from an empty data
// directory in either language; a catalogue equation needs only the
// catalogue, a picture the screen's files. A start on the edge of the
// ranges is a start like any other.
TEST(RhsTable, NeedsOnlyTheDataItUses)
{
    testing_support::TempDir empty;
    testing_support::TempDir catalogue;
    testing_support::write_file(catalogue.file("data_eq.dat"),
        testing_support::read_file(std::string(ODELAB_DATA_DIR) + "/data_eq.dat"));
    struct Case {
        std::string dir, args;
        int status;
        const char* says; // on standard error, or the rows' first method
    };
    const std::string typed = "--rhs \"y' = -y\" --x 0,2 --y 0,2 --start 0,1 --steps 2";
    const Case cases[] = {
        { empty.path(), typed, 0, "reference" },
        { empty.path(), "--lang en " + typed + " --method rk4", 0, "rk4" },
        { empty.path(), "--equation 4 --steps 1", 1, "cannot read the data file data_eq.dat" },
        { catalogue.path(), "--equation 4 --steps 1", 0, "exact" },
        { catalogue.path(), typed + " --png " + shell_quote(empty.file("p.png")), 1,
            "cannot read the data file bgi_way.dat" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        const testing_support::RunResult r = testing_support::run_command_apart(
            shell_quote(ODELAB_BINARY) + " --data " + shell_quote(c.dir) + " table " + c.args);
        EXPECT_EQ(r.status, c.status) << r.err;
        if (c.status != 0) {
            EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
            continue;
        }
        const csv::Table t = csv::parse(r.out);
        ASSERT_FALSE(t.rows.empty());
        EXPECT_EQ(t.cell(0, "method"), c.says);
        // The same rows as with every data file at hand.
        EXPECT_EQ(r.out,
            testing_support::run_command_apart(shell_quote(ODELAB_BINARY) + " --data "
                + shell_quote(ODELAB_DATA_DIR) + " table " + c.args)
                .out);
    }
    // The edge start runs: x grows from 0, inside [0, 2].
    const testing_support::RunResult r
        = testing_support::run_command_apart(shell_quote(ODELAB_BINARY) + " --data "
            + shell_quote(empty.path()) + " table " + typed + " --method euler");
    ASSERT_EQ(r.status, 0) << r.err;
    const csv::Table t = csv::parse(r.out);
    ASSERT_EQ(t.rows.size(), 3u);
    EXPECT_EQ(t.number(2, "x"), 0.2f);
    EXPECT_EQ(t.cell(2, "end"), "steps");
}

// A start on the edges of the ranges, each of the four, runs from there:
// y(0) = 1 on [0, 1] is the textbook's first problem.
TEST(RhsTable, StartsOnTheEdgesOfTheRangesRun)
{
    const struct {
        const char* args;
        float x, y;
    } cases[] = {
        { "--rhs \"y' = y\" --x 0,1 --y 0,3 --start 0,1", 0, 1 },
        { "--rhs \"y' = -y\" --x 0,1 --y 0,3 --start 1,3", 1, 3 },
        { "--rhs \"y' = -1\" --x -1,1 --y -1,1 --start 0.5,-1", 0.5f, -1 },
        { "--rhs \"y' = 1\" --x -1,1 --y -1,1 --start -0.5,1", -0.5f, 1 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args);
        const csv::Table t = table(c.args);
        ASSERT_FALSE(t.rows.empty());
        EXPECT_EQ(t.number(0, "x"), c.x);
        EXPECT_EQ(t.number(0, "y"), c.y);
    }
}

} // namespace
