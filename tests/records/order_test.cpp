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
// equation 4 (3.91 to 3.99); the spiral in float. In float Runge-Kutta
// keeps one or two orders above the floor of 1/32. The last `last` orders
// of the column are checked, and the fitted slope where `slope` is set.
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
        { 1, 1, 0.15, false, 2, 1, 4, 0.15, false },
        { 1, 1, 0.15, false, 0, 6, 1, 0.1, true },
        { 1, 0.9, 0, false, 0, 3, 1, 0.07, false },
        { 1, 0.9, 0, false, 1, 5, 2, 0.12, true },
        { 1, 0.9, 0, true, 2, 6, 4, 0.02, true },
        { 12, 3, 0, true, 2, 6, 4, 0.04, true },
        { 12, 3, 0, true, 1, 6, 2, 0.03, true },
        { 4, 1, 0, true, 2, 6, 4, 0.1, true },
        { 10, 8, 0.5, false, 1, 6, 2, 0.05, true },
        { 10, 8, 0.5, false, 2, 2, 4, 0.05, true },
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
        if (c.slope) {
            ASSERT_TRUE(t.fit[c.column].fitted);
            EXPECT_NEAR(t.fit[c.column].slope, c.order, c.within + 0.1);
        }
    }
}

// The floor is measured against the same run in double: a cell is floor
// where the two errors differ by more than 1/32 of the double one.
// Equation 13's Runge-Kutta float error at h = 0.066 differs from double's
// by 12 % (it carried the order 3.00 where double gives 2.81) and is floor
// now; on equation 6's straight-line solution every float cell is rounding
// alone, so no slope is fitted (it was -0.97). A flagged cell never carries
// an order, and an estimate from a flagged cell is flagged.
TEST_F(OrderTest, FloorIsTheDifferenceFromDouble)
{
    const OrderTable t13 = orders(13, 0.5);
    const OrderCell& c = t13.cells[2][2];
    EXPECT_NEAR(t13.steps[2], 0.066, 0.001);
    ASSERT_TRUE(c.reached && c.has_double);
    EXPECT_TRUE(c.floor);
    EXPECT_GT(std::fabs(c.error - c.double_error), c.double_error / 32);
    EXPECT_TRUE(t13.cells[2][3].richardson_floor);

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

    for (const OrderTable* t : { &t13, &t6, &t6d })
        for (const auto& column : t->cells)
            for (size_t k = 0; k < column.size(); ++k) {
                const OrderCell& cell = column[k];
                if (cell.floor) {
                    EXPECT_FALSE(cell.has_order);
                }
                if (cell.has_double && cell.error > 1e-5) {
                    EXPECT_EQ(cell.floor,
                        std::fabs(cell.error - cell.double_error) > cell.double_error / 32);
                }
                if (cell.has_richardson) {
                    EXPECT_EQ(cell.richardson_floor, cell.floor || column[k - 1].floor);
                }
            }

    std::FILE* f = std::tmpfile();
    print_orders(t6, f);
    const std::string text = csv::read_all(f);
    std::fclose(f);
    EXPECT_NE(text.find("floor: the error differs from the error of the same run in double by more"
                        " than\n       1/32 of it"),
        std::string::npos)
        << text;
    EXPECT_NE(
        text.find("slope -: fewer than three consecutive cells above the floor"), std::string::npos)
        << text;
}

// The floor catches rounding: on every catalogue equation (to an X1 its
// catalogue start reaches) and on every equation of the example labs, every
// order of a float cell that is not flagged is within 0.1 of the order of
// the same cell in double, and every fitted slope rests on at least three
// consecutive cells above the floor, none of them flagged.
TEST_F(OrderTest, UnflaggedFloatOrdersAreDoubleOrders)
{
    struct Case {
        const char* lab; // a file of data/labs, or null for the catalogue
        int eq;
        double to;
    };
    const Case cases[] = {
        { nullptr, 1, 0.5 },
        { nullptr, 1, 0.9 },
        { nullptr, 2, 2 },
        { nullptr, 3, -0.5 },
        { nullptr, 4, 1 },
        { nullptr, 5, -1.95 },
        { nullptr, 6, 0.2 },
        { nullptr, 7, -1.5 },
        { nullptr, 8, 1 },
        { nullptr, 8, 2 },
        { nullptr, 9, 2 },
        { nullptr, 10, 8 },
        { nullptr, 11, 5 },
        { nullptr, 12, 3 },
        { nullptr, 13, 0.5 },
        { "limit_cycle", 1, 5 },
        { "logistic", 1, 1 },
        { "logistic", 2, 2 },
        { "pendulum", 1, 5 },
        { "pendulum", 2, 5 },
        { "stiff", 1, 1 },
    };
    size_t compared = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.lab ? c.lab : "catalogue") + " equation " + std::to_string(c.eq)
            + " to " + std::to_string(c.to));
        OrderTable in_float, in_double;
        for (bool wide : { false, true }) {
            OrderRequest r;
            r.equation = c.eq;
            r.to = c.to;
            r.double_precision = wide;
            if (c.lab != nullptr) {
                r.lab_given = true;
                r.lab = std::string(ODELAB_SOURCE_DIR) + "/data/labs/" + c.lab + ".toml";
            }
            CommandError error;
            ASSERT_TRUE(compute_orders(r, wide ? in_double : in_float, error)) << error.text;
        }
        auto columns = [](const OrderTable& t) {
            std::vector<const std::vector<OrderCell>*> all;
            for (const auto& column : t.cells)
                all.push_back(&column);
            all.push_back(&t.controlled);
            return all;
        };
        const auto f = columns(in_float);
        const auto d = columns(in_double);
        for (size_t m = 0; m < f.size(); ++m) {
            ASSERT_EQ(f[m]->size(), d[m]->size());
            for (size_t k = 1; k < f[m]->size(); ++k) {
                const OrderCell& a = (*d[m])[k - 1];
                const OrderCell& b = (*d[m])[k];
                if (!(*f[m])[k].has_order || !a.reached || !b.reached)
                    continue;
                EXPECT_NEAR((*f[m])[k].order, std::log2(a.error / b.error), 0.1)
                    << "column " << m << ", row " << k;
                ++compared;
            }
        }
        for (const OrderTable* t : { &in_float, &in_double }) {
            std::vector<SlopeFit> fits(t->fit.begin(), t->fit.end());
            fits.push_back(t->controlled_fit);
            const auto cells = columns(*t);
            for (size_t m = 0; m < fits.size(); ++m) {
                if (!fits[m].fitted)
                    continue;
                EXPECT_GE(fits[m].count, 3u) << "column " << m;
                for (size_t k = fits[m].first; k < fits[m].first + fits[m].count; ++k)
                    EXPECT_TRUE((*cells[m])[k].reached && !(*cells[m])[k].floor)
                        << "column " << m << ", row " << k;
            }
        }
    }
    // The test compares a good share of the cells, not a few survivors.
    EXPECT_GT(compared, 250u);
}

// Where the solution through the start is not unique, the table says so in
// one line and measures against the branch the methods follow: from
// equation 6's parabola the methods take its tangent y = 0.5 - x, which
// they follow to double's rounding (the errors were 0.5 with order 0);
// from equation 1's y = 1 they stay on it, as the solution the errors are
// measured against does.
TEST_F(OrderTest, NonUniqueStartsAreNamedAndMeasuredOnTheirBranch)
{
    struct Case {
        int eq;
        double x0, y0, to;
        bool other_branch;
    };
    const Case cases[] = {
        { 6, 1, -0.5, 2, true },
        { 1, 0, 1, 1, false },
        { 1, 0, -1, 1, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("equation " + std::to_string(c.eq) + " from y0 " + std::to_string(c.y0));
        for (bool wide : { false, true }) {
            OrderRequest r;
            r.equation = c.eq;
            r.to = c.to;
            r.double_precision = wide;
            r.start_given = true;
            r.x0 = c.x0;
            r.y0 = c.y0;
            OrderTable t;
            CommandError error;
            ASSERT_TRUE(compute_orders(r, t, error)) << error.text;
            EXPECT_TRUE(t.branch.not_unique);
            EXPECT_EQ(t.branch.other_branch, c.other_branch);
            for (const auto& column : t.cells)
                for (const OrderCell& cell : column) {
                    ASSERT_TRUE(cell.reached);
                    EXPECT_LT(cell.error, wide ? 1e-12 : 1e-3);
                    EXPECT_FALSE(cell.has_order && std::fabs(cell.order) < 0.5);
                }
            std::FILE* f = std::tmpfile();
            print_orders(t, f);
            const std::string text = csv::read_all(f);
            std::fclose(f);
            const size_t line = text.find("\nnot unique: the start lies on ");
            ASSERT_NE(line, std::string::npos) << text;
            EXPECT_EQ(text.find("branch", line) < text.find('\n', line + 1), c.other_branch);
            EXPECT_EQ(text.find(" 0.000 "), std::string::npos) << text;
        }
    }
    // A start off the singular sets is unique.
    EXPECT_FALSE(orders(6, 0.2).branch.not_unique);
}

// A run that reaches X1 after the solution has ended shows its value there
// and says so: y' = y^2 from y(0) = 1 has its pole at x = 1, and Euler
// with h = 0.01 still gives y = 415 at x = 1.05.
TEST_F(OrderTest, RunsPastTheEndOfTheSolutionSaySo)
{
    OrderRequest r;
    r.rhs_given = true;
    r.rhs.rhs = "y' = y^2";
    r.rhs.x_given = r.rhs.y_given = true;
    r.rhs.x[0] = -1;
    r.rhs.x[1] = 3;
    r.rhs.y[0] = -1e30;
    r.rhs.y[1] = 1e30;
    r.start_given = true;
    r.x0 = 0;
    r.y0 = 1;
    r.step_given = true;
    r.step = 0.01;
    r.to = 1.05;
    r.halvings = 1;
    OrderTable t;
    CommandError error;
    ASSERT_TRUE(compute_orders(r, t, error)) << error.text;
    EXPECT_TRUE(t.truth_ended);
    EXPECT_NEAR(t.truth_end, 1, 2e-6);
    const OrderCell& euler = t.cells[0][0];
    ASSERT_TRUE(euler.arrived && euler.no_solution);
    EXPECT_FALSE(euler.reached);
    EXPECT_NEAR(euler.y, 415.1, 0.1);
    std::FILE* f = std::tmpfile();
    print_orders(t, f);
    const std::string text = csv::read_all(f);
    std::fclose(f);
    EXPECT_NE(text.find("\nno solution at X1: the solution through the start ends at x = 1,"),
        std::string::npos)
        << text;
    EXPECT_NE(text.find("y=415.1 no sol"), std::string::npos) << text;
    // Every "-" is explained, by method.
    for (const char* name : { "heun", "rk4" })
        EXPECT_NE(text.find(std::string("\n-: ") + name + " "), std::string::npos) << name;
}

// The controlled method's last step is cut to end on X1: its x_end is X1
// (in the run's number type), in float and in double alike.
TEST_F(OrderTest, ControlledMethodEndsOnX1)
{
    struct Case {
        int eq;
        double to;
    };
    for (const Case& c : { Case { 6, 0 }, Case { 4, 1 }, Case { 13, 0.5 }, Case { 10, 3 } })
        for (bool wide : { false, true }) {
            SCOPED_TRACE("equation " + std::to_string(c.eq) + (wide ? " in double" : ""));
            const OrderTable t = orders(c.eq, c.to, 0, wide);
            const double x1 = wide || t.system ? c.to : static_cast<float>(c.to);
            for (const OrderCell& cell : t.controlled) {
                ASSERT_TRUE(cell.reached);
                EXPECT_EQ(cell.at, x1);
            }
        }
}

// --method: only the columns asked for are run and printed.
TEST_F(OrderTest, MethodChoosesTheColumns)
{
    OrderRequest r;
    r.equation = 13;
    r.to = 0.5;
    r.methods = { 4 };
    OrderTable t;
    CommandError error;
    ASSERT_TRUE(compute_orders(r, t, error)) << error.text;
    EXPECT_FALSE(t.shown[0] || t.shown[1] || t.controlled_shown);
    ASSERT_TRUE(t.shown[2]);
    EXPECT_TRUE(t.cells[2][0].reached);
    EXPECT_FALSE(t.cells[0][0].reached || t.controlled[0].reached);
    std::FILE* f = std::tmpfile();
    print_orders(t, f);
    const std::string text = csv::read_all(f);
    std::fclose(f);
    EXPECT_NE(text.find(" rk4 "), std::string::npos);
    EXPECT_EQ(text.find("euler"), std::string::npos) << text;
    EXPECT_EQ(text.find("accepted"), std::string::npos) << text;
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
