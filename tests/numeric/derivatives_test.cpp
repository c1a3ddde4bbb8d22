// The dual numbers through the right-hand sides: the Jacobians of the
// catalogue's systems and of a typed system, and the partial derivatives of
// the equations' slopes, against their closed forms.
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <random>
#include <string>

#include "numeric/derivatives.h"
#include "numeric/formula.h"
#include "numeric/model.h"
#include "plot/catalogue.h"

namespace {

using numeric::Jacobian;
using numeric::Model;

// Agreement to 1e-12, relative to the size of the value.
void expect_close(double got, double want, const char* what)
{
    EXPECT_NEAR(got, want, 1e-12 * std::max(1.0, std::fabs(want))) << what;
}

formula::Formula parse_rhs(const std::string& text)
{
    formula::Formula f;
    formula::Error e;
    EXPECT_TRUE(formula::parse(text, formula::rhs_form(), {}, f, e)) << e.text;
    return f;
}

struct SystemCase {
    const char* name;
    std::function<Jacobian(double, double)> closed;
};

// 100 points of the square [-2, 2]^2 from a fixed seed.
template <typename F> void at_points(F&& f)
{
    std::mt19937 random(20270103);
    std::uniform_real_distribution<double> coordinate(-2, 2);
    for (int i = 0; i < 100; ++i) {
        const double x = coordinate(random);
        const double y = coordinate(random);
        SCOPED_TRACE("at " + std::to_string(x) + ", " + std::to_string(y));
        f(x, y);
    }
}

void expect_jacobian(const Model& m, const std::function<Jacobian(double, double)>& closed)
{
    at_points([&](double x, double y) {
        Jacobian j;
        double fx = 0, fy = 0;
        ASSERT_TRUE(numeric::jacobian(m, x, y, j, fx, fy));
        const Jacobian want = closed(x, y);
        expect_close(j.xx, want.xx, "dx'/dx");
        expect_close(j.xy, want.xy, "dx'/dy");
        expect_close(j.yx, want.yx, "dy'/dx");
        expect_close(j.yy, want.yy, "dy'/dy");
    });
}

TEST(Derivatives, JacobiansOfTheCatalogueSystems)
{
    const std::pair<int, std::function<Jacobian(double, double)>> cases[] = {
        // x' = 1 - y^2, y' = x y (2y + 1)
        { 9,
            [](double x, double y) {
                return Jacobian { 0, -2 * y, y * (2 * y + 1), x * (4 * y + 1) };
            } },
        // x' = y - 0.1 x, y' = -x - 0.1 y
        { 10,
            [](double, double) {
                return Jacobian { -0.1, 1, -1, -0.1 };
            } },
        // x' = y - (x^2 + y^2) x, y' = -x - (x^2 + y^2) y
        { 11,
            [](double x, double y) {
                return Jacobian { -(3 * x * x + y * y), 1 - 2 * x * y, -1 - 2 * x * y,
                    -(x * x + 3 * y * y) };
            } },
        // x' = -x + 2y, y' = -2x + y
        { 12,
            [](double, double) {
                return Jacobian { -1, 2, -2, 1 };
            } },
    };
    for (const auto& [n, closed] : cases) {
        SCOPED_TRACE("system " + std::to_string(n));
        expect_jacobian(Model(n), closed);
    }
}

TEST(Derivatives, JacobianOfATypedSystem)
{
    // Every function of the formula language, a power and a parameter-free
    // constant, in one system.
    const formula::Formula f = parse_rhs("x' = sin(x)*y + exp(-x*y) - 2^x; "
                                         "y' = x^3 - sqrt(x*x + y*y + 1) + atan(y)/(1 + x*x) "
                                         "+ cos(y)*log(2 + x*x) + tan(0.3*x) + abs(x - y)");
    expect_jacobian(Model(lab_system, &f), [](double x, double y) {
        const double r = std::sqrt(x * x + y * y + 1);
        const double sec2 = 1 / (std::cos(0.3 * x) * std::cos(0.3 * x));
        const double sign = x - y < 0 ? -1 : 1;
        return Jacobian {
            std::cos(x) * y - y * std::exp(-x * y) - std::log(2.0) * std::pow(2.0, x),
            std::sin(x) - x * std::exp(-x * y),
            3 * x * x - x / r - 2 * x * std::atan(y) / ((1 + x * x) * (1 + x * x))
                + std::cos(y) * 2 * x / (2 + x * x) + 0.3 * sec2 + sign,
            -y / r + 1 / ((1 + y * y) * (1 + x * x)) - std::sin(y) * std::log(2 + x * x) - sign,
        };
    });
}

TEST(Derivatives, UndefinedWhereTheFormulaIs)
{
    const formula::Formula f = parse_rhs("x' = sqrt(x); y' = 1/y");
    const Model m(lab_system, &f);
    Jacobian j;
    double fx = 0, fy = 0;
    EXPECT_FALSE(numeric::jacobian(m, -1, 1, j, fx, fy));
    EXPECT_FALSE(numeric::jacobian(m, 1, 0, j, fx, fy));
    ASSERT_TRUE(numeric::jacobian(m, 4, 2, j, fx, fy));
    expect_close(fx, 2, "x'");
    expect_close(j.xx, 0.25, "dx'/dx");
    expect_close(j.yy, -0.25, "dy'/dy");
    // An equation in x has no Jacobian, a system no slope.
    EXPECT_FALSE(numeric::jacobian(Model(4), 0, 0, j, fx, fy));
    double s = 0, sx = 0, sy = 0;
    EXPECT_FALSE(numeric::slope_derivatives(Model(9), 0, 0, s, sx, sy));
}

struct SlopeCase {
    int n;
    // A point where the equation's formula is smooth.
    double x, y;
    double f, by_x, by_y;
};

TEST(Derivatives, SlopesOfTheEquationsInX)
{
    auto s1 = [](double y) { return std::sqrt(1 - y * y); };
    const double x2 = 0.3, y2 = 1.7, r2 = std::sqrt(y2 * y2 - 4 * x2 * x2);
    const double y3 = 1.2, r3 = std::sqrt(4 - y3 * y3);
    const double x5 = 0.7, y5 = 0.4, d5 = 1 - y5 * y5;
    const double x6 = 0.5, y6 = 0.3, r6 = std::sqrt(x6 * x6 + 2 * y6);
    const double x13 = 0.6, y13 = -0.8;
    const SlopeCase cases[] = {
        // y' = -sqrt(1 - y^2)
        { 1, 0.2, 0.5, -s1(0.5), 0, 0.5 / s1(0.5) },
        // y' = (y + sqrt(y^2 - 4x^2)) / x
        { 2, x2, y2, (y2 + r2) / x2, -(y2 + r2) / (x2 * x2) - 4 / r2, (1 + y2 / r2) / x2 },
        // y' = sqrt(4 - y^2) / y
        { 3, 0.1, y3, r3 / y3, 0, -4 / (y3 * y3 * r3) },
        // y' = (y^2 - 1) / 2
        { 4, -1.3, 0.6, (0.36 - 1) / 2, 0, 0.6 },
        // y' = x y (2y + 1) / (1 - y^2)
        { 5, x5, y5, x5 * y5 * (2 * y5 + 1) / d5, y5 * (2 * y5 + 1) / d5,
            x5 * (y5 * y5 + 4 * y5 + 1) / (d5 * d5) },
        // y' = sqrt(x^2 + 2y) - x
        { 6, x6, y6, r6 - x6, x6 / r6 - 1, 1 / r6 },
        // y' = x / (1 - y^2)
        { 7, x5, y5, x5 / d5, 1 / d5, 2 * x5 * y5 / (d5 * d5) },
        // y' = 1 - y^4
        { 8, 0.4, 1.1, 1 - std::pow(1.1, 4), 0, -4 * std::pow(1.1, 3) },
        // y' = -x y (1 - x^2)
        { 13, x13, y13, -x13 * y13 * (1 - x13 * x13), -y13 * (1 - 3 * x13 * x13),
            -x13 * (1 - x13 * x13) },
    };
    for (const SlopeCase& c : cases) {
        SCOPED_TRACE("equation " + std::to_string(c.n));
        double f = 0, by_x = 0, by_y = 0;
        ASSERT_TRUE(numeric::slope_derivatives(Model(c.n), c.x, c.y, f, by_x, by_y));
        // The slopes are stored as doubles on the way: a few ulps apart.
        EXPECT_NEAR(f, c.f, 1e-14 * std::max(1.0, std::fabs(c.f)));
        expect_close(by_x, c.by_x, "df/dx");
        expect_close(by_y, c.by_y, "df/dy");
    }
    // Equation 1 beyond |y| = 1 is undefined.
    double f = 0, by_x = 0, by_y = 0;
    EXPECT_FALSE(numeric::slope_derivatives(Model(1), 0, 1.5, f, by_x, by_y));
}

TEST(Derivatives, TypedEquationInXMatchesTheCatalogue)
{
    // Equation 4 typed in the catalogue's grouping: the same slope and the
    // same derivatives.
    const formula::Formula f = parse_rhs("y' = (y*y - 1)*0.5");
    at_points([&](double x, double y) {
        double a = 0, ax = 0, ay = 0, b = 0, bx = 0, by = 0;
        ASSERT_TRUE(numeric::slope_derivatives(Model(4), x, y, a, ax, ay));
        ASSERT_TRUE(numeric::slope_derivatives(Model(lab_equation, &f), x, y, b, bx, by));
        EXPECT_EQ(a, b);
        EXPECT_EQ(ax, bx);
        EXPECT_EQ(ay, by);
        expect_close(ay, y, "df/dy");
    });
}

} // namespace
