// The reference solution against closed forms, to 1e-10, forwards and
// backwards, through many short spans as a trace asks for it and in one;
// and its end where the right-hand side becomes undefined.
#include <cmath>
#include <gtest/gtest.h>
#include <string>

#include "experiment/formula.h"
#include "experiment/reference.h"
#include "experiment/rhs.h"
#include "plot/catalogue.h"

namespace {

using ld = long double;

void use(const std::string& text)
{
    formula::Error e;
    ASSERT_TRUE(formula::parse(text, formula::rhs_form(), {}, rhs::lab, e)) << e.text;
    N_prim = rhs::lab.pair ? lab_system : lab_equation;
}

struct Case {
    const char* rhs;
    ld x0, y0, to;
    int pieces; // the span cut into this many calls
    ld (*x_at)(ld t, ld x0, ld y0); // a system's x, or nothing
    ld (*y_at)(ld t, ld x0, ld y0);
};

TEST(Reference, MatchesClosedForms)
{
    const Case cases[] = {
        { "y' = y", 0, 1, 1, 1, nullptr, [](ld x, ld, ld y0) { return y0 * std::exp(x); } },
        { "y' = y", 0, 1, -2, 40, nullptr, [](ld x, ld, ld y0) { return y0 * std::exp(x); } },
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
        use(c.rhs);
        const bool system = c.x_at != nullptr;
        ld s[2] = { c.x0, c.y0 };
        ld t = system ? 0 : c.x0;
        const ld start = t;
        for (int k = 1; k <= c.pieces; ++k) {
            const ld target = start + (c.to - start) * k / c.pieces;
            ASSERT_TRUE(reference_integrate(reference_rhs, nullptr, t, s, target));
            ASSERT_EQ(t, target);
        }
        if (system) {
            EXPECT_NEAR(
                static_cast<double>(s[0]), static_cast<double>(c.x_at(t, c.x0, c.y0)), 1e-10);
            EXPECT_NEAR(
                static_cast<double>(s[1]), static_cast<double>(c.y_at(t, c.x0, c.y0)), 1e-10);
        } else {
            EXPECT_NEAR(static_cast<double>(s[0]), static_cast<double>(c.to), 1e-12);
            EXPECT_NEAR(
                static_cast<double>(s[1]), static_cast<double>(c.y_at(t, c.x0, c.y0)), 1e-10);
        }
    }
}

TEST(Reference, EndsWhereTheRightHandSideBecomesUndefined)
{
    // y' = -1/(2y) from (0, 1) is y = sqrt(1 - x), whose slope is undefined
    // (a division by zero) at x = 1.
    use("y' = -1/(2*y)");
    ld s[2] = { 0, 1 };
    ld t = 0;
    EXPECT_FALSE(reference_integrate(reference_rhs, nullptr, t, s, 2));
    // It stops at the edge, on a good point just before it.
    EXPECT_NEAR(static_cast<double>(t), 1, 1e-6);
    EXPECT_GT(s[1], 0);
    EXPECT_LT(s[1], 1e-3L);
    // Without a lab formula there is nothing to integrate.
    rhs::lab = {};
    t = 0;
    EXPECT_FALSE(reference_integrate(reference_rhs, nullptr, t, s, 1));
}

} // namespace
