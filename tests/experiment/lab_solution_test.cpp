// The solution of a lab's equation in long double, which the records
// measure against and the screen traces: without an exact formula the
// integration of its right-hand side, checked against closed forms to
// 1e-10, forwards and backwards, asked along a run and at once; with one,
// the formula from the start point; and its end where the right-hand side
// becomes undefined.
#include <cmath>
#include <gtest/gtest.h>
#include <string>

#include "experiment/lab.h"
#include "experiment/reset.h"
#include "experiment/rhs.h"
#include "numeric/formula.h"
#include "numeric/solution.h"
#include "plot/catalogue.h"

namespace {

using ld = long double;

class LabSolution : public ::testing::Test {
protected:
    void SetUp() override { experiment_reset(); }
    void TearDown() override { experiment_reset(); }

    int use(const std::string& text, const formula::Parameters& params = {})
    {
        formula::Error e;
        EXPECT_TRUE(formula::parse(text, formula::rhs_form(), params, rhs::lab, e)) << e.text;
        N_prim = rhs::lab.pair ? lab_system : lab_equation;
        return N_prim;
    }
};

struct Case {
    const char* rhs;
    ld x0, y0, to;
    int pieces; // asked at this many points along the way
    ld (*x_at)(ld t, ld x0, ld y0); // a system's x, or nothing
    ld (*y_at)(ld t, ld x0, ld y0);
};

TEST_F(LabSolution, IntegrationMatchesClosedForms)
{
    const Case cases[] = {
        { "y' = y", 0, 1, 1, 1, nullptr, [](ld x, ld x0, ld y0) { return y0 * std::exp(x - x0); } },
        { "y' = y", 0, 1, -2, 40, nullptr,
            [](ld x, ld x0, ld y0) { return y0 * std::exp(x - x0); } },
        { "y' = -2*x*y", -1, 0.5, 2, 1, nullptr,
            [](ld x, ld x0, ld y0) { return y0 * std::exp(x0 * x0 - x * x); } },
        { "y' = -2*x*y", -1, 0.5, 2, 60, nullptr,
            [](ld x, ld x0, ld y0) { return y0 * std::exp(x0 * x0 - x * x); } },
        { "x' = y; y' = -x", 1, 0.5, 6.5, 1,
            [](ld t, ld x0, ld y0) { return x0 * std::cos(t) + y0 * std::sin(t); },
            [](ld t, ld x0, ld y0) { return y0 * std::cos(t) - x0 * std::sin(t); } },
        { "x' = -x + 2*y; y' = -2*x - y", 0.3, -0.8, 4, 80,
            [](ld t, ld x0, ld y0) {
                return std::exp(-t) * (x0 * std::cos(2 * t) + y0 * std::sin(2 * t));
            },
            [](ld t, ld x0, ld y0) {
                return std::exp(-t) * (y0 * std::cos(2 * t) - x0 * std::sin(2 * t));
            } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.rhs) + " to " + std::to_string(static_cast<double>(c.to))
            + " in " + std::to_string(c.pieces));
        const int n = use(c.rhs);
        ASSERT_TRUE(true_solution::known(n));
        const bool system = c.x_at != nullptr;
        const ld start = system ? 0 : c.x0;
        true_solution s(current_model(), c.x0, c.y0, c.to > start);
        for (int k = 1; k <= c.pieces; ++k) {
            const ld t = start + (c.to - start) * k / c.pieces;
            ld x = 0, y = 0;
            ASSERT_TRUE(s.at(t, x, y));
            if (system) {
                EXPECT_NEAR(
                    static_cast<double>(x), static_cast<double>(c.x_at(t, c.x0, c.y0)), 1e-10);
            } else {
                EXPECT_EQ(x, t);
            }
            EXPECT_NEAR(static_cast<double>(y), static_cast<double>(c.y_at(t, c.x0, c.y0)), 1e-10);
        }
    }
}

TEST_F(LabSolution, ExactFormulaFromTheStartPoint)
{
    use("y' = a*y*(1 - y)", { { "a", 1.5 } });
    current_lab.equations.emplace_back();
    LabEquation& e = current_lab.equations.back();
    formula::Error error;
    ASSERT_TRUE(formula::parse("y = 1/(1 + (1/y0 - 1)*exp(-a*(x - x0)))", formula::exact_form(),
        { { "a", 1.5 } }, e.exact, error))
        << error.text;
    e.has_exact = true;
    true_solution s(current_model(), -1.5, 0.2, true);
    ld x = 0, y = 0;
    ASSERT_TRUE(s.at(0.5, x, y));
    EXPECT_EQ(x, 0.5L);
    const ld want
        = 1 / (1 + (1 / 0.2L - 1) * static_cast<ld>(std::exp(static_cast<double>(-1.5L * 2))));
    EXPECT_NEAR(static_cast<double>(y), static_cast<double>(want), 1e-15);
}

TEST_F(LabSolution, EndsWhereTheRightHandSideBecomesUndefined)
{
    // y' = -1/(2y) from (0, 1) is y = sqrt(1 - x), whose slope is undefined
    // (a division by zero) at x = 1.
    use("y' = -1/(2*y)");
    true_solution s(current_model(), 0, 1, true);
    ld x = 0, y = 0;
    ASSERT_TRUE(s.at(0.99L, x, y));
    EXPECT_NEAR(static_cast<double>(y), 0.1, 1e-10);
    EXPECT_FALSE(s.at(2, x, y));
    // Without a lab formula there is nothing to integrate.
    rhs::lab = {};
    N_prim = lab_equation;
    true_solution none(current_model(), 0, 1, true);
    EXPECT_FALSE(none.at(1, x, y));
}

} // namespace
