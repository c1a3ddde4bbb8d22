// The solutions the records measure against, checked against 40-digit values
// computed independently with mpmath (solution_data/values.py): a Taylor
// series integration of each right-hand side, or equation 2's parabola from
// its own constant. Long double keeps about 19 digits; the closed forms and
// the integration must agree to 1e-12 of the size of the solution.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <gtest/gtest.h>
#include <numbers>
#include <ostream>
#include <string>

#include "numeric/formula.h"
#include "numeric/solution.h"

namespace {

struct Case {
    int n;
    float x0, y0;
    long double at; // the time of a system (a first-order equation: x)
    const char* x; // the solution there, 40 digits
    const char* y;
};

const Case kCases[] = {
    // Equation 1 from the catalogue's start, past the row where the screen's
    // trace has already dropped to y = -1, and backwards.
    { 1, -1.62566841f, 0.948571444f, -0.0256682932L, "-0.0256682932376861572265625",
        "-0.3441260896776599995408055250681297051964" },
    { 1, -1.62566841f, 0.948571444f, 0.974331677L, "0.974331676959991455078125",
        "-0.9760089486735634984895542407080632255136" },
    { 1, 2.0f, -0.5f, 0.5L, "0.5", "0.8284873977128780023914293561878228133855" },
    // Equation 2 a float unit from x = 0, where the constant cancels when it
    // is taken from there, and beyond.
    { 2, -3.0f, -6.5f, -5.96046448e-07L, "-5.9604644775390625e-7",
        "-4.500000000000078949192862233353985680474" },
    { 2, -3.0f, -6.5f, 1.5L, "1.5", "-5.0" },
    { 2, -3.04812837f, -6.19047642f, 1.0L, "1.0", "-3.908448170235469642359549460651509722381" },
    { 3, -2.02139044f, 0.0914285779f, -1.5L, "-1.5", "1.349033953989259079646540166769723754899" },
    { 4, -1.62566841f, 0.933333337f, 1.0L, "1.0", "0.3547032797367030189893707594591274355759" },
    { 4, 1.0f, 0.5f, -2.0L, "-2.0", "0.9673504626704918212276317767580152742709" },
    // Integrated: 5, 7 and 9.
    { 5, -2.02139044f, 1.08571434f, -1.0L, "-1.0", "5.410383741076768796159780676590749921754" },
    { 6, -1.52406418f, -1.12380958f, 0.0L, "0.0", "1.616768299253820770842616491216558205148" },
    { 7, -2.02139044f, 0.933333337f, -1.5L, "-1.5", "-0.2616602834692588914230424316976323268196" },
    { 7, 0.5f, 0.5f, 0.699999988079071044921875L, "0.699999988079071044921875",
        "0.6858922403700373643260591743029271175292" },
    // Equation 8's implicit solution, close to the level y = 1 and below it.
    { 8, -0.064171128f, 1.0004952f, 3.0L, "3.0", "1.000000002352034128352092827569935480208" },
    { 8, 0.0f, 0.5f, -2.0L, "-2.0", "-0.9763861304623620110709269020804647123774" },
    { 9, -2.02139044f, 1.08571434f, 1.0L, "-1.151380740209877946917026269503687665063",
        "0.07730900594829784451009792051019281033416" },
    // The systems at the times where the screen's trace has drifted.
    { 10, 0.298395723f, 0.297142863f, 5.0L, "-0.1214844044574220055120834020180729753197",
        "0.2246753911134036228636633298538201478419" },
    { 11, 0.298395723f, 0.297142863f, 10.0L, "-0.1932319571915339403075809262375116941505",
        "-0.04079669275289633951841420202113308516383" },
    { 12, 0.988235354f, 0.0190476198f, 3.0L, "0.9452585421157593090424979352347302147364",
        "1.009297802546692202220790562754605145497" },
    { 13, -1.61229944f, 3.98200011f, 0.5L, "0.5", "2.417663506173059043565965350716656166279" },
};

void PrintTo(const Case& c, std::ostream* os)
{
    *os << "equation " << c.n << " from (" << c.x0 << ", " << c.y0 << ") at "
        << static_cast<double>(c.at);
}

class SolutionTest : public testing::TestWithParam<Case> { };

TEST_P(SolutionTest, AgreesWithFortyDigits)
{
    const Case& c = GetParam();
    const bool system = c.n >= 9 && c.n <= 12;
    const bool forwards = system || c.at >= c.x0;
    true_solution s(numeric::Model { c.n }, c.x0, c.y0, forwards);
    long double x = 0, y = 0;
    const long double ex = std::strtold(c.x, nullptr);
    // x is the float of a run's row, written out in full.
    ASSERT_TRUE(s.at(system ? c.at : ex, x, y));
    const long double ey = std::strtold(c.y, nullptr);
    const long double size = std::max({ 1.0L, std::fabs(ex), std::fabs(ey) });
    EXPECT_LE(std::fabs(x - ex), 1e-12L * size) << static_cast<double>(x - ex);
    EXPECT_LE(std::fabs(y - ey), 1e-12L * size) << static_cast<double>(y - ey);
}

INSTANTIATE_TEST_SUITE_P(Equations, SolutionTest, testing::ValuesIn(kCases));

// Where a solution ends it has no value, rather than a number: past the
// pole of equation 4, behind the end of equation 3's circle, system 11
// backwards beyond its blow-up, equation 5 at its vertical slope.
TEST(SolutionEnds, NoValueWhereTheSolutionHasEnded)
{
    struct End {
        int n;
        float x0, y0;
        long double before, after; // a point with a value, one past the end
    };
    const End ends[] = {
        // y = (3 + e^x... ) / ...: from (0, 3) the pole is at x = ln 2.
        { 4, 0.0f, 3.0f, 0.69L, 0.70L },
        // The circle through (1, 1), centred at x = 1 + sqrt(3), ends
        // (vertically) at x = sqrt(3) - 1.
        { 3, 1.0f, 1.0f, 0.74L, 0.72L },
        // r^2 = 1 at t = 0 blows up backwards at t = -1/2.
        { 11, 1.0f, 0.0f, -0.49L, -0.51L },
        // From (0, 0.5) the solution of 5 reaches |y| = 1 before x = 2.
        { 5, 0.0f, 0.5f, 0.1L, 3.0L },
    };
    for (const End& e : ends) {
        SCOPED_TRACE("equation " + std::to_string(e.n));
        const bool forwards = e.after > (e.n == 11 ? 0 : e.x0);
        true_solution s(numeric::Model { e.n }, e.x0, e.y0, forwards);
        long double x = 0, y = 0;
        EXPECT_TRUE(s.at(e.before, x, y));
        EXPECT_TRUE(std::isfinite(y));
        EXPECT_FALSE(s.at(e.after, x, y));
    }
}

// The integrated equations advance from the last point: asked along a run
// and asked once, the value at the end is the same to the integration's
// accuracy; asked behind the last point, it starts again.
TEST(SolutionIntegration, AlongARunAsAtOnce)
{
    for (int n : { 5, 7, 9 }) {
        SCOPED_TRACE("equation " + std::to_string(n));
        const float x0 = n == 7 ? 0.5f : -2.02139044f;
        const float y0 = n == 7 ? 0.5f : 1.08571434f;
        const long double from = n == 9 ? 0 : x0;
        const long double to = from + 0.2L;
        true_solution along(numeric::Model { n }, x0, y0, true),
            once(numeric::Model { n }, x0, y0, true);
        long double x = 0, y = 0, ox = 0, oy = 0;
        for (int k = 1; k <= 100; ++k)
            ASSERT_TRUE(along.at(from + (to - from) * k / 100, x, y)) << k;
        ASSERT_TRUE(once.at(to, ox, oy));
        EXPECT_NEAR(static_cast<double>(y), static_cast<double>(oy), 1e-13);
        EXPECT_NEAR(static_cast<double>(x), static_cast<double>(ox), 1e-13);
        // Behind: the start point itself again.
        ASSERT_TRUE(along.at(from, x, y));
        EXPECT_EQ(y, static_cast<long double>(y0));
    }
}

// A typed right-hand side as the records and the screen hand it over: a
// lab's equation (or system) with the window's ranges.
struct Typed {
    formula::Formula f;
    numeric::Model model;

    Typed(const char* text, numeric::Ranges r)
    {
        formula::Error e;
        EXPECT_TRUE(formula::parse(text, formula::rhs_form(), { { "k", 1e7 } }, f, e)) << e.text;
        model = numeric::Model(f.pair ? lab_system : lab_equation, &f, nullptr, r);
    }
};

constexpr numeric::Ranges kSquare { -2, 2, -2, 2 };

// The integration's work is bounded: a solution that needs ever more steps
// without getting anywhere runs out of its budget (a fast oscillation, a
// tower of powers whose slope explodes near x = 1.4488), or ends where its
// step falls below the least relative to x (also far from zero, where an
// absolute least step would add nothing to x and never end); a solution
// that keeps moving through the window refills its budget and goes on (the
// pendulum swinging for a thousand time units on a budget of a few swings).
TEST(SolutionWork, BoundedWhereItGetsNowhereUnboundedWhereItMoves)
{
    std::string tower = "y' = x";
    for (int i = 1; i < 49; ++i)
        tower += "^x";
    struct Case {
        std::string rhs;
        numeric::Ranges ranges;
        long double x0, y0, to;
        long long budget;
        solution_end end;
    };
    const Case cases[] = {
        { "y' = sin(1e6*x)", kSquare, 0, 0, 1, 20'000'000, solution_end::work },
        { tower, { 0, 3, -2, 2 }, 1, 0, 2, 20'000'000, solution_end::work },
        { "y' = 1/(x - 100000000.5)", { 99999998, 100000002, -2, 2 }, 100000000, 0, 100000001,
            solution_work::default_budget, solution_end::ended },
        { "x' = y; y' = -sin(x)", { -4, 4, -3, 3 }, 1, 0, 1000, 20'000'000, solution_end::none },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rhs);
        const Typed t(c.rhs.c_str(), c.ranges);
        solution_work work(c.budget);
        true_solution s(t.model, c.x0, c.y0, true, &work);
        long double x = 0, y = 0;
        EXPECT_EQ(s.at(c.to, x, y), c.end == solution_end::none);
        EXPECT_EQ(s.why(), c.end);
        EXPECT_EQ(work.why(), c.end == solution_end::work ? c.end : solution_end::none);
        if (c.end == solution_end::none) {
            // The pendulum keeps its energy 1 - cos(1): the swings are real.
            EXPECT_NEAR(static_cast<double>(y * y / 2 - std::cos(x)), -std::cos(1.0), 1e-10);
        } else {
            // Once ended it stays so, also asked again further on.
            EXPECT_FALSE(s.at(c.to + 1, x, y));
            EXPECT_EQ(s.why(), c.end);
        }
    }
}

// Every so much work the integration asks whether to go on: a poll that
// says no stops it, and every solution sharing the work with it; one that
// says yes changes nothing in the result.
TEST(SolutionWork, PollStopsEverySolutionSharingTheWork)
{
    const Typed t("y' = sin(1e6*x)", kSquare);
    struct Counter {
        int calls = 0;
        int stop_at = 0; // 0: never
    };
    const auto poll = [](void* c) {
        auto& counter = *static_cast<Counter*>(c);
        return ++counter.calls != counter.stop_at;
    };
    Counter stopping { 0, 3 };
    solution_work work;
    work.poll_with(poll, &stopping);
    true_solution s(t.model, 0, 0, true, &work);
    long double x = 0, y = 0;
    EXPECT_FALSE(s.at(1, x, y));
    EXPECT_EQ(s.why(), solution_end::stopped);
    EXPECT_EQ(stopping.calls, 3);
    true_solution other(t.model, 0.5L, 0, true, &work);
    EXPECT_FALSE(other.at(0.5001L, x, y));
    EXPECT_EQ(other.why(), solution_end::stopped);
    EXPECT_EQ(stopping.calls, 3);

    // Asked and answered yes: the same value as without a poll.
    Counter going;
    solution_work polled;
    polled.poll_with(poll, &going);
    true_solution a(t.model, 0, 0, true, &polled), b(t.model, 0, 0, true);
    long double ax = 0, ay = 0, bx = 0, by = 0;
    ASSERT_TRUE(a.at(0.001L, ax, ay));
    ASSERT_TRUE(b.at(0.001L, bx, by));
    EXPECT_GT(going.calls, 0);
    EXPECT_EQ(ay, by);
    // The integral of sin(1e6 x) from 0 to 0.001: (1 - cos(1000)) / 1e6.
    EXPECT_NEAR(static_cast<double>(ay), (1 - std::cos(1000.0)) / 1e6, 1e-15);
}

// The step never grows past a part of the window, so a feature narrower than
// the rows' spacing is integrated, not stepped over: the Gaussian bump of
// width 3e-4 at 0.523 gives its area sqrt(pi/1e7) asked at rows 0.1 apart
// as at rows 0.01 apart.
TEST(SolutionStep, NarrowFeatureIsNotSteppedOver)
{
    const Typed t("y' = exp(-1e7*(x-0.523)^2)", kSquare);
    const double area = std::sqrt(std::numbers::pi / 1e7);
    for (int rows : { 1, 10, 100 }) {
        SCOPED_TRACE(rows);
        true_solution s(t.model, 0, 0, true);
        long double x = 0, y = 0;
        for (int k = 1; k <= rows; ++k)
            ASSERT_TRUE(s.at(static_cast<long double>(k) / rows, x, y));
        EXPECT_NEAR(static_cast<double>(y), area, 1e-15);
    }
}

// A stiff lab (k = 1e7, drawn onto y = cos x) against its closed form: the
// implicit steps follow it to 1e-12 over the window on a small budget of
// work, where explicit steps held below 2.8/k would need some 1e7 of them.
TEST(SolutionStep, StiffEquationByImplicitSteps)
{
    const Typed t("y' = -k*(y - cos(x))", { 0, 4, -2, 2 });
    const long double k = 1e7L, x0 = 0.1L, y0 = 1.05L;
    const auto smooth
        = [&](long double x) { return (k * k * std::cos(x) + k * std::sin(x)) / (k * k + 1); };
    solution_work work(20'000'000);
    true_solution s(t.model, x0, y0, true, &work);
    for (long double at : { 0.1000001L, 0.100001L, 0.15L, 1.0L, 2.5L, 3.9L }) {
        SCOPED_TRACE(static_cast<double>(at));
        long double x = 0, y = 0;
        ASSERT_TRUE(s.at(at, x, y)) << static_cast<int>(s.why());
        const long double want = smooth(at) + (y0 - smooth(x0)) * std::exp(-k * (at - x0));
        EXPECT_NEAR(static_cast<double>(y), static_cast<double>(want), 1e-12);
    }
}

} // namespace
