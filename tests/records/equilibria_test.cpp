// `odelab equilibria`: the equilibria of the catalogue's systems and of typed
// ones with their eigenvalues and types to 1e-9, the equilibrium solutions of
// an equation in x, and the nullclines' points in the CSV.
#include <cmath>
#include <cstdlib>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "tests/records/csv_reader.h"
#include "tests/support/references.h"
#include "tests/support/test_support.h"

namespace {

using testing_support::run_command_apart;
using testing_support::shell_quote;

// Runs the built program's equilibria command in a child process and checks what it prints or
// draws. For the numeric checks, the command line goes through one helper that asks for CSV on
// standard output and parses it. The rows are then picked by their "kind" cell, since equilibria,
// equilibrium solutions and nullcline points can share one table. The report, refusal and picture
// tests build their own command lines, because they look at plain text, the exit status or a PNG.
struct Result {
    int status;
    csv::Table table;
    std::string err;
};

Result equilibria(const std::string& args)
{
    // "--csv -" sends the table to standard output, and standard error is captured apart so that a
    // message cannot end up among the rows. English is fixed because the tests compare type names
    // such as "saddle" as text.
    const testing_support::RunResult r = run_command_apart(shell_quote(ODELAB_BINARY)
        + " --lang en equilibria " + args + " --csv - --data " + shell_quote(ODELAB_DATA_DIR));
    // Parsing happens even after a failed run, where empty output gives an empty table, so callers
    // check the status before they read cells.
    return { r.status, csv::parse(r.out), r.err };
}

double value(const csv::Table& t, size_t row, const char* column)
{
    // Read as double, since Table::number goes through float: sqrt(2) would come back about 2.4e-8
    // off, beyond the 1e-9 tolerance.
    return std::strtod(t.cell(row, column).c_str(), nullptr);
}

// One expected row. The eigenvalue pairs are compared by position, so they follow the command's
// order: the larger real part first, or for a conjugate pair the positive imaginary part first.
struct Want {
    double x, y;
    const char* type;
    double re1, im1, re2, im2;
};

void expect_equilibria(const std::string& args, const std::vector<Want>& want)
{
    SCOPED_TRACE(args);
    const Result r = equilibria(args);
    ASSERT_EQ(r.status, 0) << r.err;
    // Indices into the full table, so that the k-th equilibrium can be matched with want[k]
    // whatever other rows lie between.
    std::vector<size_t> rows;
    for (size_t i = 0; i < r.table.rows.size(); ++i)
        if (r.table.cell(i, "kind") == "equilibrium")
            rows.push_back(i);
    // Stops this helper before rows[k] could run past the end; the calling test still goes on to
    // its next system.
    ASSERT_EQ(rows.size(), want.size());
    for (size_t k = 0; k < want.size(); ++k) {
        const size_t i = rows[k];
        EXPECT_NEAR(value(r.table, i, "x"), want[k].x, 1e-9);
        EXPECT_NEAR(value(r.table, i, "y"), want[k].y, 1e-9);
        EXPECT_EQ(r.table.cell(i, "type"), want[k].type);
        EXPECT_NEAR(value(r.table, i, "re1"), want[k].re1, 1e-9);
        EXPECT_NEAR(value(r.table, i, "im1"), want[k].im1, 1e-9);
        EXPECT_NEAR(value(r.table, i, "re2"), want[k].re2, 1e-9);
        EXPECT_NEAR(value(r.table, i, "im2"), want[k].im2, 1e-9);
    }
}

TEST(EquilibriaCommand, CatalogueAndTypedSystems)
{
    const double s2 = std::sqrt(2.0), s3 = std::sqrt(3.0), s6 = std::sqrt(6.0);
    expect_equilibria(
        "--equation 9", { { 0, -1, "saddle", s2, 0, -s2, 0 }, { 0, 1, "centre", 0, s6, 0, -s6 } });
    expect_equilibria("--equation 10", { { 0, 0, "stable_focus", -0.1, 1, -0.1, -1 } });
    expect_equilibria("--equation 11", { { 0, 0, "centre", 0, 1, 0, -1 } });
    expect_equilibria("--equation 12", { { 0, 0, "centre", 0, s3, 0, -s3 } });
    // The Jacobian is [0 1; 1-3x^2 0]: at x = 0 the eigenvalues are +-1, at x = +-1 they are
    // +-i*sqrt(2). The equilibria are listed by rising x, as the rows are expected.
    expect_equilibria("--rhs \"x' = y; y' = x - x^3\" --x -2,2 --y -2,2",
        { { -1, 0, "centre", 0, s2, 0, -s2 }, { 0, 0, "saddle", 1, 0, -1, 0 },
            { 1, 0, "centre", 0, s2, 0, -s2 } });
    // At (1, 1) the Jacobian is [0 -1; 1 0], giving +-i; at the origin it is diagonal with 1 and
    // -1.
    expect_equilibria("--rhs \"x' = x*(1 - y); y' = y*(x - 1)\" --x -1,3 --y -1,3",
        { { 0, 0, "saddle", 1, 0, -1, 0 }, { 1, 1, "centre", 0, 1, 0, -1 } });
}

TEST(EquilibriaCommand, ReportNamesTheRuleAndTheCentresNote)
{
    const testing_support::RunResult r = run_command_apart(shell_quote(ODELAB_BINARY)
        + " equilibria --equation 11 --data " + shell_quote(ODELAB_DATA_DIR));
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("(0, 0)  centre"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("the nonlinear terms decide"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("det < 0 saddle"), std::string::npos) << r.out;
}

TEST(EquilibriaCommand, EquationsInXAndTheirNullclines)
{
    const Result r = equilibria("--equation 4");
    ASSERT_EQ(r.status, 0) << r.err;
    std::vector<double> solutions;
    size_t points = 0;
    for (size_t i = 0; i < r.table.rows.size(); ++i) {
        const std::string& kind = r.table.cell(i, "kind");
        if (kind == "equilibrium_solution")
            solutions.push_back(value(r.table, i, "y"));
        if (kind == "y_nullcline") {
            ++points;
            // The zero isocline of (y^2 - 1)/2 is y = +-1.
            EXPECT_NEAR(std::fabs(value(r.table, i, "y")), 1, 1e-12);
        }
        // An equation in x has no x' that could vanish, so this kind must not appear.
        EXPECT_NE(kind, "x_nullcline");
    }
    // Exact comparison, in both value and order: the roots must print as -1 and 1 without rounding
    // residue.
    EXPECT_EQ(solutions, (std::vector<double> { -1, 1 }));
    // Without a minimum count, the check inside the loop would pass on a table with no nullcline
    // points.
    EXPECT_GT(points, 300u);
}

TEST(EquilibriaCommand, TakesNoRunOptions)
{
    for (const char* args : { "--equation 9 --start 0,0", "--equation 9 --step 0.1" }) {
        const testing_support::RunResult r = run_command_apart(shell_quote(ODELAB_BINARY)
            + " equilibria " + args + " --data " + shell_quote(ODELAB_DATA_DIR));
        EXPECT_EQ(r.status, 2) << args;
        // A refusal must leave standard output empty, not follow a partly printed report.
        EXPECT_EQ(r.out, "");
    }
}

// --png draws the phase window with its field, the nullclines in their two
// colours and the read-out, in the 4:3 shape of the other record pictures.
TEST(EquilibriaCommand, PictureDrawsTheNullclines)
{
    testing_support::TempDir dir;
    const testing_support::RunResult r = run_command_apart(shell_quote(ODELAB_BINARY)
        + " --lang en equilibria --equation 12 --png " + shell_quote(dir.file("e.png")) + " --data "
        + shell_quote(ODELAB_DATA_DIR));
    ASSERT_EQ(r.status, 0) << r.err;
    int width = 0, height = 0;
    std::vector<uint8_t> rgb;
    ASSERT_TRUE(testing_support::read_rgb_png(dir.file("e.png"), width, height, rgb));
    EXPECT_EQ(width, 1280);
    EXPECT_EQ(height, 960);
    // EGA light red (x' = 0) and green (y' = 0).
    long red = 0, green = 0;
    // Three bytes a pixel; writing the bound as i + 2 avoids the unsigned wrap that size() - 2
    // would give on an empty buffer.
    for (size_t i = 0; i + 2 < rgb.size(); i += 3) {
        // Each comparison adds 0 or 1, and only exact colour matches count.
        red += rgb[i] == 0xff && rgb[i + 1] == 0x55 && rgb[i + 2] == 0x55;
        green += rgb[i] == 0x00 && rgb[i + 1] == 0xaa && rgb[i + 2] == 0x00;
    }
    EXPECT_GT(red, 200);
    EXPECT_GT(green, 200);
}

} // namespace
