// The CSV table: its columns for each kind of equation, floats that read
// back bit for bit, the controlled method's step record, and errors against
// closed forms worked out here independently.
#include <cmath>
#include <cstdio>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "experiment/methods.h"
#include "plot/catalogue.h"
#include "records/session.h"
#include "records/table.h"
#include "tests/records/csv_reader.h"

namespace {

class TableTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        CommandError error;
        ASSERT_TRUE(open_session(ODELAB_DATA_DIR, error)) << error.text;
    }
    static TableRequest request(int eq, std::vector<int> methods, long steps = 100000)
    {
        TableRequest r;
        r.equation = eq;
        r.methods = std::move(methods);
        r.steps = steps;
        return r;
    }
};

TEST_F(TableTest, ColumnsFollowTheKindOfEquation)
{
    struct Case {
        int eq;
        std::vector<int> methods;
        std::vector<std::string> header;
    };
    const Case cases[] = {
        { 4, { 1 }, { "method", "step", "x", "y", "h", "exact_x", "exact_y", "error", "end" } },
        { 5, { 2 }, { "method", "step", "x", "y", "h", "exact_x", "exact_y", "error", "end" } },
        { 10, { 4 },
            { "method", "step", "x", "y", "h", "t", "exact_x", "exact_y", "error", "end" } },
        { 9, { 3 },
            { "method", "step", "x", "y", "h", "t", "exact_x", "exact_y", "error", "halvings",
                "doubled", "end" } },
        { 13, { 1, 3 },
            { "method", "step", "x", "y", "h", "exact_x", "exact_y", "error", "halvings", "doubled",
                "end" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("equation " + std::to_string(c.eq));
        const csv::Table t = csv::written(request(c.eq, c.methods, 20));
        ASSERT_EQ(t.column.size(), c.header.size());
        for (size_t i = 0; i < c.header.size(); ++i)
            EXPECT_EQ(t.column.at(c.header[i]), i) << c.header[i];
        for (const auto& row : t.rows)
            EXPECT_EQ(row.size(), c.header.size());
    }
}

// What record_run hands out, collected without the CSV.
struct Collected {
    std::vector<run_point> points;
    run_end end = run_end::none;
    static bool on_point(void* self, const run_point& p)
    {
        static_cast<Collected*>(self)->points.push_back(p);
        return true;
    }
    static void on_end(void* self, run_end why) { static_cast<Collected*>(self)->end = why; }
};

TEST_F(TableTest, RowsReadBackAsTheSameFloatsWithTheEndOnTheLastRow)
{
    struct Case {
        int eq;
        int mt;
        const char* end;
    };
    const Case cases[] = { { 4, 1, "left_window" }, { 3, 4, "undefined" }, { 12, 2, "left_window" },
        { 9, 3, "left_window" }, { 11, 4, "steps" }, { 7, 3, "left_window" } };
    for (const Case& c : cases) {
        SCOPED_TRACE("equation " + std::to_string(c.eq) + ", method " + std::to_string(c.mt));
        const csv::Table t = csv::written(request(c.eq, { c.mt }, 6000));
        Collected direct;
        record_run(c.mt, static_cast<float>(origin.currentX), static_cast<float>(origin.currentY),
            6000, { &Collected::on_point, &Collected::on_end, &direct });
        ASSERT_EQ(t.rows.size(), direct.points.size());
        for (size_t i = 0; i < t.rows.size(); ++i) {
            const run_point& p = direct.points[i];
            ASSERT_EQ(t.whole(i, "step"), p.step);
            // Bit for bit: -0 and 0 are told apart too.
            ASSERT_EQ(std::signbit(t.number(i, "x")), std::signbit(p.x));
            ASSERT_EQ(t.number(i, "x"), p.x) << "row " << i;
            ASSERT_EQ(t.number(i, "y"), p.y) << "row " << i;
            ASSERT_EQ(t.number(i, "h"), p.h) << "row " << i;
            EXPECT_EQ(t.cell(i, "method"), method_name(c.mt));
            EXPECT_EQ(t.cell(i, "end"), i + 1 == t.rows.size() ? c.end : "");
        }
    }
}

// Each step of the controlled method is the previous one halved once for
// every rejected try and doubled when the step before was doubled.
TEST_F(TableTest, ControlledStepsChangeAsTheirHalvingsAndDoublingsSay)
{
    for (const double tol : { 1e-3, 1e-5 }) {
        for (int eq : { 4, 10, 13 }) {
            SCOPED_TRACE("equation " + std::to_string(eq) + ", tol " + std::to_string(tol));
            TableRequest r = request(eq, { 3 }, 5000);
            r.tol_given = true;
            r.tol = tol;
            const csv::Table t = csv::written(r);
            ASSERT_GT(t.rows.size(), 2u);
            long halved = 0;
            for (size_t i = 1; i < t.rows.size(); ++i) {
                const long k = t.whole(i, "halvings");
                const bool d = t.whole(i, "doubled") == 1;
                halved += k;
                const double expected = std::ldexp(
                    static_cast<double>(t.number(i - 1, "h")), (d ? 1 : 0) - static_cast<int>(k));
                EXPECT_EQ(static_cast<double>(t.number(i, "h")), expected) << "row " << i;
            }
            // The small tolerance makes the method halve its step.
            if (tol < 1e-4) {
                EXPECT_GT(halved, 0);
            }
        }
    }
}

// The error column against the closed forms, written out here: equation 13,
// y = y0 exp(((1 - x^2)^2 - (1 - x0^2)^2) / 4), and the spiral of system 10,
// rotation by t shrunk by exp(-0.1 t).
TEST_F(TableTest, ErrorIsTheDistanceFromTheClosedForm)
{
    struct Case {
        int eq;
        int mt;
    };
    for (const Case c : { Case { 13, 1 }, Case { 13, 4 }, Case { 10, 2 }, Case { 10, 4 } }) {
        SCOPED_TRACE("equation " + std::to_string(c.eq) + ", method " + std::to_string(c.mt));
        const csv::Table t = csv::written(request(c.eq, { c.mt }, 400));
        ASSERT_GT(t.rows.size(), 10u);
        const double x0 = t.number(0, "x"), y0 = t.number(0, "y");
        double largest = 0;
        for (size_t i = 0; i < t.rows.size(); ++i) {
            const double x = t.number(i, "x"), y = t.number(i, "y");
            double ex, ey;
            if (c.eq == 13) {
                ex = x;
                const double a = 1 - x * x, a0 = 1 - x0 * x0;
                ey = y0 * std::exp((a * a - a0 * a0) / 4);
            } else {
                const double s = t.number(i, "t");
                const double k = std::exp(-0.1 * s);
                ex = k * (x0 * std::cos(s) + y0 * std::sin(s));
                ey = k * (y0 * std::cos(s) - x0 * std::sin(s));
            }
            const double scale = 1 + std::fabs(ey);
            EXPECT_NEAR(t.number(i, "exact_x"), ex, 2e-5 * scale) << "row " << i;
            EXPECT_NEAR(t.number(i, "exact_y"), ey, 2e-5 * scale) << "row " << i;
            EXPECT_NEAR(t.number(i, "error"), std::hypot(x - ex, y - ey), 3e-5 * scale)
                << "row " << i;
            largest = std::max(largest, static_cast<double>(t.number(i, "error")));
        }
        EXPECT_EQ(t.number(0, "error"), 0);
        // The methods do err: a column of zeros would pass the checks above.
        EXPECT_GT(largest, 1e-6);
    }
}

} // namespace
