// Observed orders: 1, 2 and 4 where float leaves room to see them, and the
// rounding floor said in place of an order where it does not.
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

    static OrderTable orders(int eq, double to, double step = 0)
    {
        OrderRequest r;
        r.equation = eq;
        r.to = to;
        if (step != 0) {
            r.step_given = true;
            r.step = step;
        }
        OrderTable t;
        CommandError error;
        EXPECT_TRUE(compute_orders(r, t, error)) << error.text;
        return t;
    }

    // The last two orders measured above the floor in a column.
    static std::vector<double> last_orders(const std::vector<OrderCell>& column)
    {
        std::vector<double> out;
        for (const OrderCell& c : column)
            if (c.has_order)
                out.push_back(c.order);
        if (out.size() > 2)
            out.erase(out.begin(), out.end() - 2);
        return out;
    }
};

struct Expect {
    size_t column; // Euler, Heun, Runge-Kutta
    double order;
};

TEST_F(OrderTest, SmallerStepsShowEachMethodsOrder)
{
    struct Case {
        int eq;
        double to;
        double step; // 0: the catalogue's
        std::vector<Expect> expect;
    };
    const Case cases[] = {
        // Equation 13 from its catalogue start to x = 0.5.
        { 13, 0.5, 0, { { 0, 1 }, { 1, 2 } } },
        // The spiral at a time where the Runge-Kutta error stays above the
        // floor for two halvings, and the centre of system 12.
        { 10, 8, 0.5, { { 0, 1 }, { 1, 2 }, { 2, 4 } } },
        { 12, 3, 0.3, { { 0, 1 }, { 1, 2 } } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("equation " + std::to_string(c.eq));
        const OrderTable t = orders(c.eq, c.to, c.step);
        ASSERT_EQ(t.steps.size(), 7u);
        for (const Expect& e : c.expect) {
            const auto seen = last_orders(t.cells[e.column]);
            ASSERT_EQ(seen.size(), 2u) << "column " << e.column;
            for (double o : seen)
                EXPECT_NEAR(o, e.order, 0.1) << "column " << e.column;
        }
    }
}

// Equation 13's Runge-Kutta error reaches the float floor after one halving
// of the catalogue's step: the rows below it carry no order but the floor,
// and the one order seen is at least 4.
TEST_F(OrderTest, RoundingFloorReplacesAMeaninglessOrder)
{
    const OrderTable t = orders(13, 0.5);
    const auto& rk = t.cells[2];
    ASSERT_EQ(rk.size(), 7u);
    size_t floors = 0;
    for (size_t k = 0; k < rk.size(); ++k) {
        ASSERT_TRUE(rk[k].reached);
        if (rk[k].floor) {
            ++floors;
            EXPECT_FALSE(rk[k].has_order) << "row " << k;
            // At the floor the error is a few float units of y, near 2.4.
            EXPECT_LT(rk[k].error, 2e-5);
        }
        if (rk[k].has_order) {
            EXPECT_GT(rk[k].order, 3.9) << "row " << k;
        }
    }
    EXPECT_GE(floors, 4u);
    // Well above the floor nothing is flagged.
    for (const OrderCell& c : t.cells[0])
        EXPECT_FALSE(c.floor);

    std::FILE* f = std::tmpfile();
    print_orders(t, f);
    const std::string text = csv::read_all(f);
    std::fclose(f);
    EXPECT_NE(text.find("floor"), std::string::npos) << text;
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
