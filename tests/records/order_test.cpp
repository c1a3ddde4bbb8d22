// Observed orders: 1, 2 and 4 where the arithmetic leaves room to see them,
// at the grid point nearest X1, and the floor, measured against the same
// run in double, in place of an order where it does not.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>
#include <string>

#include "records/order.h"
#include "records/session.h"
#include "tests/records/csv_reader.h"

namespace {

class OrderTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        CommandError error;
        ASSERT_TRUE(open_session(ODELAB_DATA_DIR, error)) << error.text;
    }

    static OrderTable orders(int eq, double to, double step = 0, bool in_double = false)
    {
        OrderRequest r;
        r.equation = eq;
        r.to = to;
        r.double_precision = in_double;
        if (step != 0) {
            r.step_given = true;
            r.step = step;
        }
        OrderTable t;
        CommandError error;
        EXPECT_TRUE(compute_orders(r, t, error)) << error.text;
        return t;
    }
};

// Observed orders of the measured cases, every run ending at X1: equation
// 1 to x = 1 from the step 0.15 (Runge-Kutta's "order" was 9.62 against the
// screen's trace) and to x = 0.9 (Euler's were 3.70, -0.74, 1.93 with the
// errors taken at different x; at X1 its first halvings are still short of
// the asymptotic 1, in double alike, and the later ones reach it); in
// double, Runge-Kutta's 4 on equation 12 for all six halvings and on
// equation 4 (3.91 to 3.99); the spiral in float. The last `last` orders of
// the column are checked, and the fitted slope where `slope` is set.
TEST_F(OrderTest, OrdersOfTheMeasuredCases)
{
    struct Case {
        int eq;
        double to;
        double step; // 0: the catalogue's
        bool in_double;
        size_t column; // Euler, Heun, Runge-Kutta
        size_t last;
        double order, within;
        bool slope;
    };
    const Case cases[] = {
        { 1, 1, 0.15, false, 2, 3, 4, 0.65, true },
        { 1, 1, 0.15, false, 0, 6, 1, 0.1, true },
        { 1, 0.9, 0, false, 0, 3, 1, 0.07, false },
        { 1, 0.9, 0, false, 1, 6, 2, 0.12, true },
        { 1, 0.9, 0, true, 2, 6, 4, 0.02, true },
        { 12, 3, 0, true, 2, 6, 4, 0.04, true },
        { 12, 3, 0, true, 1, 6, 2, 0.03, true },
        { 4, 1, 0, true, 2, 6, 4, 0.1, true },
        { 10, 8, 0.5, false, 1, 6, 2, 0.05, true },
        { 10, 8, 0.5, false, 2, 3, 4, 0.3, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("equation " + std::to_string(c.eq) + " to " + std::to_string(c.to)
            + (c.in_double ? " in double" : " in float") + ", column " + std::to_string(c.column));
        const OrderTable t = orders(c.eq, c.to, c.step, c.in_double);
        std::vector<double> given;
        for (const OrderCell& cell : t.cells[c.column])
            if (cell.has_order)
                given.push_back(cell.order);
        ASSERT_GE(given.size(), c.last);
        for (size_t k = given.size() - c.last; k < given.size(); ++k)
            EXPECT_NEAR(given[k], c.order, c.within) << "order " << k;
        ASSERT_TRUE(t.fit[c.column].fitted);
        if (c.slope) {
            EXPECT_NEAR(t.fit[c.column].slope, c.order, c.within + 0.1);
        }
    }
}

// The floor is measured against the same run in double: equation 13's
// Runge-Kutta at the third step (h = 0.066, the old h = 0.0625, which was
// flagged though still truncation) agrees with double and is not flagged; on equation 6's
// straight-line solution every float cell is rounding alone, so no slope is fitted (it was -0.97);
// equation 13 to x = 0 from 0.1 fits Runge-Kutta's slope on the cells above the floor (it was
// -0.33). A flagged cell never carries an order.
TEST_F(OrderTest, FloorIsTheDifferenceFromDouble)
{
    const OrderTable t13 = orders(13, 0.5);
    const OrderCell& c = t13.cells[2][2];
    EXPECT_NEAR(t13.steps[2], 0.066, 0.001);
    ASSERT_TRUE(c.reached && c.has_double);
    EXPECT_FALSE(c.floor);
    EXPECT_NEAR(c.error, c.double_error, 0.2 * c.double_error);

    const OrderTable t6 = orders(6, 0);
    for (size_t m = 0; m < 3; ++m) {
        for (const OrderCell& cell : t6.cells[m]) {
            EXPECT_TRUE(cell.floor);
            EXPECT_LT(cell.double_error, 1e-12);
        }
        EXPECT_FALSE(t6.fit[m].fitted) << "column " << m;
    }

    // In double the twin is long double: equation 6's errors are double's
    // rounding, every one of them flagged too.
    const OrderTable t6d = orders(6, 0, 0, true);
    for (size_t m = 0; m < 3; ++m) {
        for (const OrderCell& cell : t6d.cells[m])
            EXPECT_TRUE(cell.floor) << cell.error << " against " << cell.double_error;
        EXPECT_FALSE(t6d.fit[m].fitted) << "column " << m;
    }

    const OrderTable t0 = orders(13, 0, 0.1);
    ASSERT_TRUE(t0.fit[2].fitted);
    EXPECT_GT(t0.fit[2].slope, 3);

    for (const OrderTable* t : { &t13, &t6, &t0 })
        for (const auto& column : t->cells)
            for (const OrderCell& cell : column) {
                if (cell.floor) {
                    EXPECT_FALSE(cell.has_order);
                }
                if (cell.has_double) {
                    EXPECT_EQ(cell.floor,
                        std::fabs(cell.error - cell.double_error) > cell.double_error / 2);
                }
            }

    std::FILE* f = std::tmpfile();
    print_orders(t6, f);
    const std::string text = csv::read_all(f);
    std::fclose(f);
    EXPECT_NE(text.find("floor: the float error differs from the error of the same run in double"),
        std::string::npos)
        << text;
}

// Every fixed-step run ends at X1: N = round((X1 - x0) / H) steps of
// h = (X1 - x0) / N in the first row, then 2N of h/2 and so on, x_end being
// X1 to float's rounding of h; the step-halving estimate compares every row
// with the one before.
TEST_F(OrderTest, RunsEndAtX1)
{
    for (int eq : { 13, 1, 4, 10 }) {
        SCOPED_TRACE("equation " + std::to_string(eq));
        const double to = eq == 10 ? 3 : 0.5;
        const OrderTable t = orders(eq, to);
        const double span = eq == 10 ? to : to - static_cast<double>(t.x0);
        for (size_t k = 0; k < t.steps.size(); ++k) {
            EXPECT_EQ(t.counts[k], t.counts[0] << k);
            EXPECT_EQ(t.steps[k], static_cast<float>(span / static_cast<double>(t.counts[k])));
            EXPECT_NEAR(t.ends[k], to, 1e-6);
            EXPECT_EQ(t.ends[k], t.ends[0]);
            for (const auto& column : t.cells) {
                ASSERT_TRUE(column[k].reached) << "row " << k;
                EXPECT_EQ(column[k].steps, t.counts[k]);
                EXPECT_EQ(column[k].at, t.ends[k]);
                EXPECT_GE(column[k].max_error, column[k].error);
                EXPECT_EQ(column[k].has_richardson, k > 0);
                EXPECT_GE(column[k].richardson, 0);
            }
        }
    }
}

// The controlled rows halve the tolerance: the error at X1 shrinks and the
// method needs more steps.
TEST_F(OrderTest, ControlledRowsHalveTheTolerance)
{
    const OrderTable t = orders(13, 0.5);
    ASSERT_EQ(t.tolerances.size(), 7u);
    for (size_t k = 1; k < t.tolerances.size(); ++k) {
        EXPECT_EQ(t.tolerances[k], t.tolerances[k - 1] / 2);
        ASSERT_TRUE(t.controlled[k].reached);
        EXPECT_GE(t.controlled[k].steps, t.controlled[k - 1].steps);
    }
    EXPECT_LT(t.controlled.back().error, t.controlled.front().error / 4);
    EXPECT_GT(t.controlled.back().steps, 2 * t.controlled.front().steps);
    // E bounds each step's estimate, not the error at X1: on this case the
    // error stays well above E, and falls more slowly than E (an exponent
    // below 1), with rejected steps on the way.
    long rejected = 0;
    for (size_t k = 0; k < t.tolerances.size(); ++k) {
        EXPECT_GT(t.controlled[k].error, t.tolerances[k]);
        rejected += t.controlled[k].rejected;
    }
    EXPECT_GT(rejected, 0);
    ASSERT_TRUE(t.controlled_fit.fitted);
    EXPECT_GT(t.controlled_fit.slope, 0.2);
    EXPECT_LT(t.controlled_fit.slope, 1);
}

// --csv: one row per method and step, the columns a spreadsheet reads.
TEST_F(OrderTest, CsvHasARowPerMethodAndStep)
{
    const OrderTable t = orders(13, 0.5);
    std::FILE* f = std::tmpfile();
    print_orders_csv(t, f);
    const csv::Table c = csv::parse(csv::read_all(f));
    std::fclose(f);
    const std::vector<std::string> names { "method", "h", "steps", "x_end", "error", "max_error",
        "richardson", "order", "floor" };
    for (size_t i = 0; i < names.size(); ++i)
        EXPECT_EQ(c.column.at(names[i]), i);
    ASSERT_EQ(c.rows.size(), 4 * t.steps.size());
    for (size_t k = 0; k < t.steps.size(); ++k) {
        const size_t rk = 2 * t.steps.size() + k;
        EXPECT_EQ(c.cell(rk, "method"), "rk4");
        EXPECT_EQ(c.number(rk, "h"), static_cast<float>(t.steps[k]));
        EXPECT_EQ(c.whole(rk, "steps"), t.cells[2][k].steps);
        EXPECT_EQ(c.number(rk, "error"), static_cast<float>(t.cells[2][k].error));
        EXPECT_EQ(c.whole(rk, "floor"), t.cells[2][k].floor ? 1 : 0);
        EXPECT_EQ(c.cell(rk, "order").empty(), !t.cells[2][k].has_order);
    }
    EXPECT_EQ(c.cell(3 * t.steps.size(), "method"), "controlled");
}

} // namespace

// The cap on one order run's work ends it where it is reached, and the
// table says so: rows of smaller steps left out, or the controlled method's
// cell marked "cap" instead of "-" (which says the run left the window).
TEST_F(OrderTest, WorkCapEndsTheRunAndTheTableSaysSo)
{
    struct Case {
        int eq;
        double to;
        double tol; // 0: the catalogue's
        long cap;
        bool rows_left_out;
        bool controlled_capped;
    };
    const Case cases[] = {
        { 13, 0.5, 0, 200, true, false },
        { 1, 1, 1e-30, 2000, true, true },
        { 13, 0.5, 0, order_work_cap, false, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.eq) + " cap " + std::to_string(c.cap));
        OrderRequest r;
        r.equation = c.eq;
        r.to = c.to;
        r.halvings = 6;
        r.work_cap = c.cap;
        if (c.tol > 0) {
            r.tol_given = true;
            r.tol = c.tol;
        }
        OrderTable t;
        CommandError error;
        ASSERT_TRUE(compute_orders(r, t, error)) << error.text;
        EXPECT_EQ(t.capped, c.rows_left_out);
        EXPECT_EQ(t.steps.size() < 7u, c.rows_left_out);
        EXPECT_EQ(t.steps.size(), t.tolerances.size());
        bool capped_cell = false;
        for (const OrderCell& cell : t.controlled)
            capped_cell = capped_cell || cell.capped;
        EXPECT_EQ(capped_cell, c.controlled_capped);
        char* text = nullptr;
        size_t size = 0;
        std::FILE* out = open_memstream(&text, &size);
        ASSERT_NE(out, nullptr);
        print_orders(t, out);
        std::fclose(out);
        const std::string printed(text, size);
        std::free(text);
        EXPECT_EQ(
            printed.find("\ncap: ") != std::string::npos, c.rows_left_out || c.controlled_capped)
            << printed;
        EXPECT_EQ(printed.find("rows of smaller steps were left out") != std::string::npos,
            c.rows_left_out);
        EXPECT_EQ(printed.find("          cap ") != std::string::npos, c.controlled_capped)
            << printed;
    }
}

// The cap is the most work a run may take: a first row that takes exactly
// that much is kept, and the rows after it are left out.
TEST_F(OrderTest, ARowThatExactlyFitsTheCapIsKept)
{
    OrderRequest r;
    r.equation = 13;
    r.to = 0.5;
    r.halvings = 6;
    OrderTable full;
    CommandError error;
    ASSERT_TRUE(compute_orders(r, full, error)) << error.text;
    ASSERT_FALSE(full.counts.empty());
    r.work_cap = full.counts[0] * static_cast<long>(order_methods.size());
    OrderTable t;
    ASSERT_TRUE(compute_orders(r, t, error)) << error.text;
    EXPECT_EQ(t.steps.size(), 1u);
    EXPECT_TRUE(t.capped);
}
