// The four methods: single steps against values worked out here, the orders
// of convergence on equations with known solutions, and what a run on the
// screen must look like whatever its numbers: its points in the method's
// colour strictly inside the phase window, on the side of the start its
// step points to, near the closed form where there is one, and the messages
// that end it, pausing, the step's halvings and doublings. The trajectories
// themselves are held pixel for pixel by the stored screen tour
// (tests/e2e/tour_test.cpp) and their numbers by the stored record outputs
// (tests/records/outputs_test.cpp).
#include <algorithm>
#include <array>
#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "experiment/methods.h"
#include "tests/experiment/run_harness.h"

namespace {

using harness::changed;
using harness::Lit;
using harness::Range;
using keys::enter;
using keys::esc;
using testing_support::kPhaseWindow;
using testing_support::test_ranges;

// The colours of the methods in the legend: light blue, light green,
// magenta, white.
constexpr std::array<int, 5> kMethodColour = { 0, 9, 10, 5, 15 };

// The messages that end a run.
constexpr int kPaused = 11; // stopped at a pause: the help line of the run
constexpr int kInfinite = 13;
constexpr int kUndefined = 15;
constexpr int kLeftWindow = 17;

struct ScreenRun {
    int message;
    long polls;
    std::vector<Lit> lit;
};

class MethodsTest : public harness::RunTest {
protected:
    // Runs meth(mt) with Enter for the step sign and Esc for the end; a run
    // still going after max_steps steps is paused and ended there.
    ScreenRun run_on_screen(int mt, int max_steps = 600)
    {
        const IndexedImage before = harness::capture();
        keys().keys = { enter, esc };
        keys().polls = 0;
        keys().at_poll[max_steps + 1] = testing_support::letter('a');
        meth(mt);
        EXPECT_FALSE(keys().overrun);
        EXPECT_TRUE(keys().keys.empty());
        keys().at_poll.clear();
        return { shown_help(), keys().polls, changed(before, harness::capture()) };
    }

    // The screen column of x and row of y, by the window's scale: 374 pixels
    // across the x range and 210 down the y range, the origin (y = 1 for
    // equation 8) at the window's centre pixel.
    static int column_of(double x)
    {
        return frame[5].middlex + static_cast<int>(x * 374 / (origin.maxX - origin.minX));
    }
    static int row_of(double y)
    {
        const double v = N_prim == 8 ? y - 1 : y;
        return frame[5].middley - static_cast<int>(v * 210 / (origin.maxY - origin.minY));
    }
};

// Every method on every equation, forwards and backwards, from the default
// start point and from points chosen to meet the equations' special lines:
// what it draws is in its colour and strictly inside the phase window; on
// the equations of y(x) it moves right with a positive step and left with a
// negative one; every way a run can end occurs.
TEST_F(MethodsTest, EveryRunDrawsInItsColourInsideTheWindowOnItsStepsSide)
{
    struct Start {
        int eq;
        bool by_default;
        double x, y;
        float h = 0.05f;
    };
    std::vector<Start> starts;
    for (int eq = 1; eq <= 13; ++eq)
        starts.push_back({ eq, true, 0, 0 });
    const Start special[] = {
        { 1, false, 0, 0.99 },
        { 2, false, -2, 5 }, // reaches x = 0 above the axis: infinite slope
        { 2, false, 1, -2.5 },
        { 3, false, -1, 1.5 },
        { 5, false, 0.5, -0.2 },
        { 6, false, 1, -0.4 }, // just above the parabola y = -x^2/2
        { 7, false, 0.5, 0.5 },
        { 8, false, 0, 1 }, // the level y = 1: the centre row
        { 9, false, 0.5, 0.5 },
        { 11, false, 0.9, 0 },
        // Tiny steps from beside the singular lines land within 1e-4 of them.
        { 2, false, 0.0005, 1, 1e-22f },
        { 3, false, 0, 2e-5, 1e-11f },
        { 5, false, 0.00011, 1, 1e-11f },
        { 7, false, 0.00011, 1, 1e-7f },
        { 7, false, 0.00005, 1, 1e-17f },
    };
    starts.insert(starts.end(), std::begin(special), std::end(special));

    int messages[18] = {};
    int long_runs = 0;
    for (const Start& st : starts)
        for (int mt = 1; mt <= 4; ++mt)
            for (float h : { st.h, -st.h }) {
                SCOPED_TRACE("equation " + std::to_string(st.eq) + " from "
                    + (st.by_default ? std::string("default")
                                     : std::to_string(st.x) + ", " + std::to_string(st.y))
                    + " method " + std::to_string(mt) + " step " + std::to_string(h));
                prepare(st.eq, test_ranges[st.eq], h, 0.001f);
                if (!st.by_default) {
                    origin.currentX = st.x;
                    origin.currentY = st.y;
                }
                KKK = 0;
                const int start_column = column_of(origin.currentX);
                const ScreenRun run = run_on_screen(mt);
                ASSERT_TRUE(run.message == kPaused || run.message == kInfinite
                    || run.message == kUndefined || run.message == kLeftWindow)
                    << run.message;
                ++messages[run.message];
                long_runs += run.lit.size() >= 10;
                for (const Lit& p : run.lit) {
                    ASSERT_EQ(p.colour, kMethodColour[mt]) << p.x << ", " << p.y;
                    ASSERT_TRUE(kPhaseWindow.x0 < p.x && p.x < kPhaseWindow.x1
                        && kPhaseWindow.y0 < p.y && p.y < kPhaseWindow.y1)
                        << p.x << ", " << p.y;
                    if (st.eq <= 8) {
                        ASSERT_TRUE(h > 0 ? p.x >= start_column - 1 : p.x <= start_column + 1)
                            << "column " << p.x << ", start column " << start_column;
                    }
                }
            }
    EXPECT_GT(messages[kPaused], 0);
    EXPECT_GT(messages[kInfinite], 0);
    EXPECT_GT(messages[kUndefined], 0);
    EXPECT_GT(messages[kLeftWindow], 0);
    EXPECT_GT(long_runs, static_cast<int>(starts.size()) * 4);
}

// Equation 4, y' = (y^2 - 1) / 2, has the solutions
// y = (1 + C e^x) / (1 - C e^x): every method's run from (-3.9, 0.5), and
// with a negative step from (3, 0.5), stays within two pixels of the one
// through its start in every column it lights.
TEST_F(MethodsTest, RunsOnEquation4FollowItsClosedForm)
{
    for (const float h : { 0.05f, -0.05f })
        for (int mt = 1; mt <= 4; ++mt) {
            SCOPED_TRACE("method " + std::to_string(mt) + " step " + std::to_string(h));
            prepare(4, test_ranges[4], h, 1e-4f);
            origin.currentX = h > 0 ? -3.9 : 3.0;
            origin.currentY = 0.5;
            const double c = (0.5 - 1) / (0.5 + 1) * std::exp(-origin.currentX);
            KKK = 0;
            const ScreenRun run = run_on_screen(mt);
            EXPECT_EQ(run.message, kLeftWindow);
            ASSERT_GT(run.lit.size(), 50u);
            int checked = 0;
            for (int column = column_of(-3.5); column <= column_of(3.5); ++column) {
                std::vector<int> rows;
                for (const Lit& p : run.lit)
                    if (p.x == column)
                        rows.push_back(p.y);
                if (rows.empty())
                    continue;
                // The column's x, at the middle of the column.
                const double x
                    = (column - frame[5].middlex + 0.5) * (origin.maxX - origin.minX) / 374;
                const double e = c * std::exp(x);
                const int want = row_of((1 + e) / (1 - e));
                for (int row : rows)
                    EXPECT_NEAR(row, want, 2) << "column " << column;
                ++checked;
            }
            EXPECT_GT(checked, 50);
        }
}

TEST_F(MethodsTest, EulerStepsOnEquation4)
{
    // y' = (y^2 - 1) / 2 with steps of 1/2 from (0, 0): every value is exact.
    prepare(4, test_ranges[4], 0.5f);
    float x = 0, y = 0, H = 0;
    const std::array<std::array<float, 2>, 3> want
        = { { { 0.5f, -0.25f }, { 1.0f, -0.484375f }, { 1.5f, -0.67572021484375f } } };
    for (const auto& w : want) {
        ASSERT_TRUE(method_step(1, x, y, H));
        EXPECT_EQ(x, w[0]);
        EXPECT_EQ(y, w[1]);
    }
}

TEST_F(MethodsTest, RungeKuttaStepOnSystem10)
{
    // x' = y - 0.1x, y' = -x - 0.1y: one classical step worked out in double.
    prepare(10, test_ranges[10], 0.1f);
    const double h = 0.1f;
    auto fx = [](double x, double y) { return y - 0.1 * x; };
    auto fy = [](double x, double y) { return -x - 0.1 * y; };
    double ex = 0.5, ey = 0.25;
    float x = 0.5f, y = 0.25f, H = 0;
    for (int n = 0; n < 3; ++n) {
        const double k1 = fx(ex, ey), l1 = fy(ex, ey);
        const double k2 = fx(ex + h * k1 / 2, ey + h * l1 / 2);
        const double l2 = fy(ex + h * k1 / 2, ey + h * l1 / 2);
        const double k3 = fx(ex + h * k2 / 2, ey + h * l2 / 2);
        const double l3 = fy(ex + h * k2 / 2, ey + h * l2 / 2);
        const double k4 = fx(ex + h * k3, ey + h * l3), l4 = fy(ex + h * k3, ey + h * l3);
        ex += h * (k1 + 2 * k2 + 2 * k3 + k4) / 6;
        ey += h * (l1 + 2 * l2 + 2 * l3 + l4) / 6;
        ASSERT_TRUE(method_step(4, x, y, H));
        EXPECT_NEAR(x, ex, 1e-6);
        EXPECT_NEAR(y, ey, 1e-6);
    }
}

// The controlled method estimates a step's error as
// d = |f(x + H, y + H f(x, y)) - f(x, y)| H / 2 and compares it with the
// tolerance E: over 5 E the step is rejected and the next try halved, under
// E / 5 it is taken and the next step doubled, between the two taken as it
// is. Tolerances just either side of each bound, on equation 4.
TEST_F(MethodsTest, ControlledEulerJudgesEachStepByFiveTimesTheTolerance)
{
    const auto f = [](double y) { return (y * y - 1) / 2; };
    const double x0 = 0.5, y0 = 0.25, h = 0.1f;
    const double d = std::fabs(f(y0 + h * f(y0)) - f(y0)) * h / 2;
    struct Case {
        double ratio; // d / E
        bool taken;
        float next_h;
        int kkk;
    };
    const Case cases[] = {
        { 5.2, false, 0.05f, 1 },
        { 4.8, true, 0.1f, 0 },
        { 0.21, true, 0.1f, 0 },
        { 0.19, true, 0.2f, -1 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ratio);
        prepare(4, test_ranges[4], 0.1f, static_cast<float>(d / c.ratio));
        KKK = 0;
        float x = static_cast<float>(x0), y = static_cast<float>(y0), H = 0.1f;
        ASSERT_TRUE(method_step(3, x, y, H));
        EXPECT_EQ(H, c.next_h);
        EXPECT_EQ(KKK, c.kkk);
        if (c.taken) {
            EXPECT_NEAR(x, x0 + h, 1e-6);
            EXPECT_NEAR(y, y0 + h * f(y0), 1e-6);
        } else {
            EXPECT_EQ(x, static_cast<float>(x0));
            EXPECT_EQ(y, static_cast<float>(y0));
        }
    }
}

TEST_F(MethodsTest, ControlledEulerHalvesThirtyTimesThenGoesOn)
{
    // A tolerance far below any difference: every try is rejected until the
    // step has been halved 30 times; from then on every step is accepted.
    const float h0 = std::ldexp(0.01f, 30);
    prepare(4, test_ranges[4], h0, 1e-30f);
    float x = 1, y = 0.5f, H = h0;
    for (int n = 1; n <= 30; ++n) {
        ASSERT_TRUE(method_step(3, x, y, H));
        EXPECT_EQ(x, 1.0f);
        EXPECT_EQ(y, 0.5f);
        EXPECT_EQ(KKK, n);
    }
    EXPECT_EQ(H, 0.01f);
    for (int n = 1; n <= 3; ++n) {
        const float want = static_cast<float>(1.0L + n * 0.01L);
        ASSERT_TRUE(method_step(3, x, y, H));
        EXPECT_NEAR(x, want, 1e-6);
        EXPECT_EQ(H, 0.01f);
        EXPECT_EQ(KKK, 30);
    }

    // The whole run: the rejected tries stay at the start point, then the
    // trajectory goes on with the halved step, a pixel a column, to the
    // window's edge: 790 steps of 0.01 from x = -3.9 to 4, each polled.
    KKK = 0;
    origin.currentX = -3.9;
    origin.currentY = 0.5;
    const ScreenRun run = run_on_screen(3, 1000);
    EXPECT_EQ(KKK, 30);
    EXPECT_EQ(run.message, kLeftWindow);
    EXPECT_NEAR(run.polls, 30 + 790, 2);
    int left = 1000, right = 0;
    for (const Lit& p : run.lit) {
        left = std::min(left, p.x);
        right = std::max(right, p.x);
    }
    EXPECT_LE(left, column_of(-3.85));
    EXPECT_GE(right, column_of(3.95));
}

TEST_F(MethodsTest, ControlledEulerDoublesEveryStepWithLargeTolerance)
{
    prepare(4, test_ranges[4], 0.001f, 1e30f);
    float x = 0, y = 0, H = 0.001f;
    float want_x = 0;
    for (int n = 1; n <= 5; ++n) {
        want_x = static_cast<float>(static_cast<long double>(want_x) + H);
        ASSERT_TRUE(method_step(3, x, y, H));
        EXPECT_EQ(x, want_x);
        EXPECT_EQ(H, std::ldexp(0.001f, n));
        EXPECT_EQ(KKK, -n);
    }

    // The whole run: one doubling for every step, so that from 0.001 the
    // window's 7.9 units are crossed in 13 steps (0.001 (2^13 - 1) > 7.9).
    KKK = 0;
    origin.currentX = -3.9;
    origin.currentY = 0;
    const ScreenRun run = run_on_screen(3);
    EXPECT_EQ(run.message, kLeftWindow);
    EXPECT_EQ(KKK, -run.polls);
    EXPECT_EQ(run.polls, 13);
}

TEST_F(MethodsTest, StartOutsideDomainShowsMessage15BeforeAnyPoint)
{
    prepare(1, test_ranges[1]);
    origin.currentY = 1.5;
    const IndexedImage before = harness::capture();
    keys().keys = { enter, esc };
    meth(1);
    EXPECT_EQ(shown_help(), 15);
    EXPECT_EQ(keys().polls, 0);
    EXPECT_TRUE(keys().keys.empty());
    EXPECT_EQ(harness::differing_pixels(before, harness::capture()), 0);
}

TEST_F(MethodsTest, PointExactlyOnBoundEndsWithMessage17)
{
    // An asymmetric range puts the bound x = 2 well inside the window: from
    // x = 1 two Euler steps of 1/2 reach it; the point on it is drawn and
    // ends the run, the next one is never made.
    prepare(4, { -4, 2, -3, 3 }, 0.5f);
    origin.currentX = 1.0;
    origin.currentY = 0;
    const ScreenRun run = run_on_screen(1);
    EXPECT_EQ(run.message, kLeftWindow);
    EXPECT_EQ(run.lit.size(), 2u);
    EXPECT_EQ(run.polls, 2);
}

TEST_F(MethodsTest, NegativeStepIntegratesTowardsDecreasingX)
{
    prepare(4, test_ranges[4], 0.05f);
    origin.hmin = 0.01f;
    origin.hmax = 0.5f;
    origin.step = 0.01f;
    origin.currentX = 3.0;
    origin.currentY = 0.5;

    // Grey "+" in the step-sign routine turns the step round.
    const IndexedImage before = harness::capture();
    keys().keys = { keys::grey_plus, enter, esc };
    meth(1);
    EXPECT_EQ(origin.H0, -0.05f);
    EXPECT_EQ(shown_help(), kLeftWindow);
    const std::vector<Lit> lit = changed(before, harness::capture());
    ASSERT_GT(lit.size(), 100u);
    // From x = 3 down to the left edge: 140 steps of 0.05, one point each.
    EXPECT_NEAR(keys().polls, 140, 1);
    for (const Lit& p : lit)
        ASSERT_LE(p.x, column_of(3.0)) << p.x;
    EXPECT_LE(std::min_element(lit.begin(), lit.end(), [](Lit a, Lit b) { return a.x < b.x; })->x,
        column_of(-3.85));
}

TEST_F(MethodsTest, KeyPausesRunOtherKeyResumesEscEnds)
{
    prepare(4, test_ranges[4], 0.05f);
    origin.currentX = -3.9;
    origin.currentY = 0.5;
    // The read-outs of the current point are redrawn at the pause.
    setfillstyle(SOLID_FILL, 0);
    bar(445, 197, 630, 250);
    const IndexedImage before = harness::capture();

    // Without a pause.
    keys().keys = { enter, esc };
    meth(2);
    EXPECT_EQ(shown_help(), kLeftWindow);
    const IndexedImage whole = harness::capture();
    const long steps = keys().polls;
    ASSERT_GT(steps, 20);
    EXPECT_EQ(getpixel(515, 210), 0u); // no pause, no read-outs

    // Paused at the 10th step and resumed: the same picture.
    harness::restore(before);
    keys().polls = 0;
    keys().keys = { enter, testing_support::letter('b'), esc };
    keys().at_poll[10] = testing_support::letter('a');
    meth(2);
    EXPECT_TRUE(keys().keys.empty());
    EXPECT_EQ(shown_help(), kLeftWindow);
    EXPECT_EQ(getpixel(515, 210), 7u); // window 19 cleared in its colour
    EXPECT_EQ(getpixel(515, 240), 7u); // window 20
    EXPECT_TRUE(same_phase_picture(harness::capture(), whole));

    // Esc at the pause ends the run there, without a message; the key that
    // caused the pause (Esc too) only pauses. The nine points before the
    // pause are part of the whole run and the rest is not there.
    harness::restore(before);
    keys().polls = 0;
    keys().keys = { enter, esc };
    keys().at_poll[10] = esc;
    meth(2);
    EXPECT_TRUE(keys().keys.empty());
    EXPECT_EQ(shown_help(), kPaused);
    const std::vector<Lit> stopped = changed(before, harness::capture());
    const std::vector<Lit> all = changed(before, whole);
    EXPECT_GT(stopped.size(), 0u);
    EXPECT_LE(stopped.size(), 9u);
    for (const Lit& p : stopped)
        EXPECT_TRUE(std::any_of(all.begin(), all.end(),
            [&](Lit q) { return q.x == p.x && q.y == p.y && q.colour == p.colour; }))
            << p.x << ", " << p.y;
    for (const Lit& p : stopped)
        EXPECT_LE(p.x, column_of(-3.9 + 9 * 0.05) + 1);
}

TEST_F(MethodsTest, PutpDrawsStrictlyInsideTheWindow)
{
    // Scale 1 unit per pixel, origin pixel at the window centre (205, 140).
    prepare(4, { -187, 187, -105, 105 });
    struct Case {
        float x, y;
        int px, py;
        int16_t result;
    };
    const Case cases[] = {
        { 0, 0, 205, 140, 0 },
        { 194, 0, 399, 140, 0 },
        { 195, 0, 400, 140, 1 }, // on the outer rectangle
        { -194.5f, 0, 11, 140, 0 }, // cut toward zero
        { -195, 0, 10, 140, 1 },
        { 0, 109.9f, 205, 31, 0 },
        { 0, 110, 205, 30, 1 },
        { 0, -109, 205, 249, 0 },
        { 0, -110, 205, 250, 1 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + ", " + std::to_string(c.y));
        const IndexedImage before = harness::capture();
        EXPECT_EQ(putp(c.x, c.y, 1, 1, 12), c.result);
        if (c.result == 0) {
            EXPECT_EQ(getpixel(c.px, c.py), 12u);
        }
        EXPECT_EQ(harness::differing_pixels(before, harness::capture()), c.result == 0 ? 1 : 0);
    }
    // Equation 8 shows y = 1 on the centre row.
    N_prim = 8;
    EXPECT_EQ(putp(0, 1, 1, 1, 12), 0);
    EXPECT_EQ(getpixel(205, 140), 12u);
    EXPECT_EQ(putp(0, -1, 1, 1, 13), 0);
    EXPECT_EQ(getpixel(205, 142), 13u);
    // A zero range has no scale: nothing is drawn.
    EXPECT_EQ(putp(0, 0, 0, 0, 12), 1);
}

TEST_F(MethodsTest, ZeroRangesDrawNothing)
{
    // Without a catalogue every range is zero: the first step is outside.
    prepare(4, { 0, 0, 0, 0 });
    const IndexedImage before = harness::capture();
    keys().keys = { enter, esc };
    meth(1);
    EXPECT_EQ(shown_help(), 17);
    EXPECT_EQ(keys().polls, 1);
    EXPECT_EQ(harness::differing_pixels(before, harness::capture()), 0);
}

TEST_F(MethodsTest, MonochromeRunDrawsInColour3)
{
    prepare(4, test_ranges[4]);
    kcr = 0;
    origin.currentX = -3.9;
    origin.currentY = 0.5;
    for (int mt = 1; mt <= 4; ++mt) {
        SCOPED_TRACE(mt);
        KKK = 0;
        const ScreenRun run = run_on_screen(mt);
        EXPECT_EQ(run.message, kLeftWindow);
        ASSERT_GT(run.lit.size(), 20u);
        for (const Lit& p : run.lit)
            ASSERT_EQ(p.colour, 3) << p.x << ", " << p.y;
        UseWind(5);
        out_wind();
    }
}

// ---------------------------------------------------------------------------
// Orders of convergence, on problems with known solutions: the error at a
// fixed end point shrinks by 2^p when the step is halved.

struct Problem {
    int eq;
    float x0, y0;
    double end; // end of the interval (x, or time for a system)
};

// Exact solution at `end` of the problem: equation 4, y' = (y^2 - 1)/2 from
// x = 0, or system 12 (a centre of frequency sqrt 3) from t = 0.
std::array<double, 2> exact_at(const Problem& p)
{
    if (p.eq == 4) {
        const double c = (p.y0 - 1.0) / (p.y0 + 1.0);
        const double e = std::exp(p.end) * c;
        return { p.end, (1 + e) / (1 - e) };
    }
    const double w = std::sqrt(3.0);
    const double c = (2.0 * p.y0 - p.x0) / w;
    const double x = p.x0 * std::cos(w * p.end) + c * std::sin(w * p.end);
    const double dx = -p.x0 * w * std::sin(w * p.end) + c * w * std::cos(w * p.end);
    return { x, (dx + x) / 2 };
}

double error_with_step(const Problem& p, int mt, double h)
{
    N_prim = static_cast<int16_t>(p.eq);
    origin.H0 = static_cast<float>(h);
    float x = p.x0, y = p.y0, H = origin.H0;
    const int n = static_cast<int>(std::lround(p.end / h));
    for (int i = 0; i < n; ++i)
        EXPECT_TRUE(method_step(mt, x, y, H));
    const auto e = exact_at(p);
    if (p.eq == 4)
        return std::fabs(y - e[1]);
    return std::hypot(x - e[0], y - e[1]);
}

TEST_F(MethodsTest, OrdersOfConvergence)
{
    struct Case {
        int mt;
        Problem p;
        double h; // the step, then its half
        double order;
    };
    const Case cases[] = {
        { 1, { 4, 0, 0, 1 }, 1.0 / 64, 1 },
        { 2, { 4, 0, -3, 1 }, 1.0 / 32, 2 },
        { 4, { 4, 0, -3, 2 }, 1.0 / 4, 4 },
        { 1, { 12, 1, 0, 1 }, 1.0 / 128, 1 },
        { 2, { 12, 1, 0, 1 }, 1.0 / 32, 2 },
        { 4, { 12, 1, 0, 6 }, 1.0 / 8, 4 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("method " + std::to_string(c.mt) + " equation " + std::to_string(c.p.eq));
        const double e1 = error_with_step(c.p, c.mt, c.h);
        const double e2 = error_with_step(c.p, c.mt, c.h / 2);
        EXPECT_GT(e2, 1e-6); // well above the rounding of float arithmetic
        EXPECT_NEAR(std::log2(e1 / e2), c.order, 0.25);
    }
}

} // namespace
