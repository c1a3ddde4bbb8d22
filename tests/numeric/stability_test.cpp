// The stability functions and limits of the methods, the lambdas of the
// catalogue's equations and systems and of a typed stiff equation against
// their closed forms, and the implicit steppers against the test equation's
// exact one-step factors and a known solution.
#include <cmath>
#include <complex>
#include <gtest/gtest.h>
#include <string>

#include "numeric/formula.h"
#include "numeric/model.h"
#include "numeric/stability.h"
#include "numeric/stability_run.h"
#include "plot/catalogue.h"

namespace {

using numeric::complex;
using numeric::Lambdas;
using numeric::Model;
using numeric::StabilityMethod;

formula::Formula parse_rhs(const std::string& text, const formula::Parameters& p = {})
{
    formula::Formula f;
    formula::Error e;
    EXPECT_TRUE(formula::parse(text, formula::rhs_form(), p, f, e)) << e.text;
    return f;
}

// R(z) against the methods' own steps on y' = lambda y, computed here
// stage by stage: k1 = z y, k2 = z (y + k1/2), ...
TEST(Stability, EachFunctionIsOneStepOfItsMethodOnTheTestEquation)
{
    const complex zs[] = { { -0.5, 0 }, { -2.5, 0.3 }, { 0.2, 1.7 }, { -1, -1 }, { 3, 0 } };
    for (const complex z : zs) {
        SCOPED_TRACE(std::to_string(z.real()) + "+" + std::to_string(z.imag()) + "i");
        const complex euler = 1.0 + z;
        const complex predictor = 1.0 + z;
        const complex heun = 1.0 + (z + z * predictor) / 2.0;
        const complex k1 = z, k2 = z * (1.0 + k1 / 2.0), k3 = z * (1.0 + k2 / 2.0),
                      k4 = z * (1.0 + k3);
        const complex rk4 = 1.0 + (k1 + 2.0 * k2 + 2.0 * k3 + k4) / 6.0;
        // y1 = y0 + z y1; y1 = y0 + z/2 (y0 + y1)
        const complex implicit = 1.0 / (1.0 - z);
        const complex trapezoid = (1.0 + z / 2.0) / (1.0 - z / 2.0);
        const struct {
            StabilityMethod m;
            complex want;
        } cases[] = { { StabilityMethod::euler, euler }, { StabilityMethod::heun, heun },
            { StabilityMethod::rk4, rk4 }, { StabilityMethod::implicit_euler, implicit },
            { StabilityMethod::trapezoid, trapezoid } };
        for (const auto& c : cases) {
            const complex got = numeric::stability_function(c.m, z);
            EXPECT_NEAR(std::abs(got - c.want), 0, 1e-13 * std::abs(c.want));
            EXPECT_EQ(numeric::stable_at(c.m, z), std::abs(c.want) <= 1);
        }
    }
}

TEST(Stability, RealAxisLimitsAndTheRungeKuttaRoot)
{
    EXPECT_DOUBLE_EQ(numeric::real_axis_limit(StabilityMethod::euler), 2);
    EXPECT_DOUBLE_EQ(numeric::real_axis_limit(StabilityMethod::heun), 2);
    // The root of 1 - s + s^2/2 - s^3/6 + s^4/24 = 1 beyond 0 (mpmath): R(-s) = 1.
    const double s = numeric::real_axis_limit(StabilityMethod::rk4);
    EXPECT_NEAR(s, 2.785293563405282, 1e-12);
    EXPECT_NEAR(std::real(numeric::stability_function(StabilityMethod::rk4, -s)), 1, 1e-12);
    EXPECT_TRUE(std::isinf(numeric::real_axis_limit(StabilityMethod::implicit_euler)));
    EXPECT_TRUE(std::isinf(numeric::real_axis_limit(StabilityMethod::trapezoid)));
    // Along the imaginary axis Euler and Heun leave at once, RK4 at 2 sqrt 2.
    const complex up(0, 1);
    EXPECT_EQ(numeric::ray_limit(StabilityMethod::euler, up), 0);
    EXPECT_EQ(numeric::ray_limit(StabilityMethod::heun, up), 0);
    EXPECT_NEAR(numeric::ray_limit(StabilityMethod::rk4, up), 2 * std::sqrt(2.0), 1e-12);
    // Euler's disk: the ray at 135 degrees leaves where |1 + s d| = 1, s = sqrt 2.
    EXPECT_NEAR(numeric::ray_limit(StabilityMethod::euler, std::polar(1.0, 0.75 * M_PI)),
        std::sqrt(2.0), 1e-12);
}

TEST(Stability, LambdasOfTheCatalogueAgainstTheirClosedForms)
{
    const double points[][2] = { { 0.3, 0.3 }, { -1.25, 0.7 }, { 2, -1.5 } };
    for (const auto& p : points) {
        const double x = p[0], y = p[1];
        SCOPED_TRACE(std::to_string(x) + ", " + std::to_string(y));
        Lambdas l;
        // Equation 4, y' = (y^2 - 1)/2: df/dy = y.
        ASSERT_TRUE(numeric::lambdas_at(Model(4), x, y, l));
        ASSERT_EQ(l.count, 1);
        EXPECT_NEAR(l.value[0].real(), y, 1e-12);
        EXPECT_EQ(l.value[0].imag(), 0);
        // System 10, x' = y - 0.1x, y' = -x - 0.1y: -0.1 +- i.
        ASSERT_TRUE(numeric::lambdas_at(Model(10), x, y, l));
        ASSERT_EQ(l.count, 2);
        EXPECT_NEAR(std::abs(l.value[0] - complex(-0.1, 1)), 0, 1e-12);
        EXPECT_NEAR(std::abs(l.value[1] - complex(-0.1, -1)), 0, 1e-12);
        // System 12, x' = -x + 2y, y' = -2x + y: +- i sqrt 3.
        ASSERT_TRUE(numeric::lambdas_at(Model(12), x, y, l));
        EXPECT_NEAR(std::abs(l.value[0] - complex(0, std::sqrt(3.0))), 0, 1e-12);
        EXPECT_NEAR(std::abs(l.value[1] - complex(0, -std::sqrt(3.0))), 0, 1e-12);
        // System 9, x' = 1 - y^2, y' = xy(2y + 1): J = [0, -2y; y(2y+1), x(4y+1)].
        ASSERT_TRUE(numeric::lambdas_at(Model(9), x, y, l));
        const double a = 0, b = -2 * y, c = y * (2 * y + 1), d = x * (4 * y + 1);
        EXPECT_NEAR(std::abs(l.value[0] + l.value[1] - (a + d)), 0, 1e-12);
        EXPECT_NEAR(std::abs(l.value[0] * l.value[1] - (a * d - b * c)), 0, 1e-12);
    }
}

// The stiff lab's equation, y' = -k (y - cos x) with k = 50.
struct Stiff {
    formula::Formula f = parse_rhs("y' = -k*(y - cos(x))", { { "k", 50 } });
    Model m { lab_equation, &f, nullptr, { 0, 4, -2, 2 } };
};

TEST(Stability, TheStiffEquationsLargestStableSteps)
{
    Stiff s;
    Lambdas l;
    ASSERT_TRUE(numeric::lambdas_at(s.m, 0.1, 1.05, l));
    EXPECT_NEAR(l.value[0].real(), -50, 1e-12);
    EXPECT_NEAR(numeric::largest_stable_step(StabilityMethod::euler, l), 0.04, 1e-15);
    EXPECT_NEAR(
        numeric::largest_stable_step(StabilityMethod::rk4, l), 2.785293563405282 / 50, 1e-13);
    EXPECT_TRUE(std::isinf(numeric::largest_stable_step(StabilityMethod::implicit_euler, l)));
    EXPECT_NEAR(numeric::growth(StabilityMethod::euler, l, 0.05), 1.5, 1e-12);
    EXPECT_NEAR(numeric::growth(StabilityMethod::euler, l, 0.03), 0.5, 1e-12);
}

// On y' = lambda y implicit Euler multiplies by 1/(1 - h lambda) and the
// trapezoid by (1 + h lambda/2)/(1 - h lambda/2), for an equation and,
// component by component, for a diagonal system.
TEST(Stability, ImplicitStepsOnLinearEquationsAreTheirStabilityFunctions)
{
    formula::Formula eq = parse_rhs("y' = -30*y");
    formula::Formula sys = parse_rhs("x' = -30*x; y' = 0.5*y");
    const Model e(lab_equation, &eq, nullptr, { -10, 10, -10, 10 });
    const Model s(lab_system, &sys, nullptr, { -10, 10, -10, 10 });
    for (const StabilityMethod m :
        { StabilityMethod::implicit_euler, StabilityMethod::trapezoid }) {
        for (const double h : { 0.01, 0.1, 0.5 }) {
            SCOPED_TRACE(h);
            double x = 0.5, y = 1.25;
            ASSERT_TRUE(numeric::implicit_step(m, e, x, y, h));
            EXPECT_DOUBLE_EQ(x, 0.5 + h);
            EXPECT_NEAR(y, 1.25 * numeric::stability_function(m, -30 * h).real(), 1e-12);
            x = 0.5;
            y = 1.25;
            ASSERT_TRUE(numeric::implicit_step(m, s, x, y, h));
            EXPECT_NEAR(x, 0.5 * numeric::stability_function(m, -30 * h).real(), 1e-12);
            EXPECT_NEAR(y, 1.25 * numeric::stability_function(m, 0.5 * h).real(), 1e-12);
        }
    }
}

// On a nonlinear equation Newton's solution satisfies the implicit
// equation, and the trapezoid's error falls as h^2 (implicit Euler's as h).
TEST(Stability, ImplicitMethodsOnEquationFourConverge)
{
    const Model m(4, nullptr, nullptr, { -10, 10, -10, 10 });
    // y' = (y^2 - 1)/2 through (0, 0): y = -tanh(x/2).
    auto error_at_one = [&](StabilityMethod method, int n) {
        double x = 0, y = 0;
        for (int i = 0; i < n; ++i)
            EXPECT_TRUE(numeric::implicit_step(method, m, x, y, 1.0 / n));
        return std::fabs(y + std::tanh(0.5));
    };
    const double e1 = error_at_one(StabilityMethod::implicit_euler, 100);
    const double e2 = error_at_one(StabilityMethod::implicit_euler, 200);
    EXPECT_NEAR(std::log2(e1 / e2), 1, 0.05);
    const double t1 = error_at_one(StabilityMethod::trapezoid, 100);
    const double t2 = error_at_one(StabilityMethod::trapezoid, 200);
    EXPECT_NEAR(std::log2(t1 / t2), 2, 0.05);
    double x = 0, y = 0.3;
    ASSERT_TRUE(numeric::implicit_step(StabilityMethod::implicit_euler, m, x, y, 0.4));
    EXPECT_NEAR(y, 0.3 + 0.4 * (y * y - 1) / 2, 1e-13);
}

// A run at h = 0.05 on the stiff equation lies outside Euler's region at
// every point, one at h = 0.03 inside; implicit Euler stays in the window
// at the larger step, explicit Euler leaves it.
TEST(Stability, StiffRunsInsideAndOutsideEulersRegion)
{
    Stiff s;
    for (const float h : { 0.05f, 0.03f }) {
        SCOPED_TRACE(h);
        numeric::RunSetup setup;
        setup.method = 1;
        setup.model = s.m;
        setup.x0 = 0.1f;
        setup.y0 = 1.05f;
        setup.H0 = h;
        setup.max_points = 60;
        const numeric::StabilityRun euler = numeric::stability_run(setup);
        ASSERT_GT(euler.points.size(), 5u);
        for (const numeric::StabilityPoint& p : euler.points) {
            ASSERT_TRUE(p.defined);
            EXPECT_EQ(
                numeric::stable_at(StabilityMethod::euler, p.h * p.lambdas.value[0]), h < 0.04f);
        }
        EXPECT_EQ(euler.end, h < 0.04f ? run_end::steps : run_end::left_window);
        setup.method = numeric::implicit_euler_method;
        const numeric::StabilityRun implicit = numeric::stability_run(setup);
        EXPECT_EQ(implicit.end, run_end::steps);
        EXPECT_EQ(implicit.points.size(), 61u);
        EXPECT_LT(std::fabs(implicit.points.back().y - std::cos(implicit.points.back().x)), 0.05);
    }
}

} // namespace
