// The four methods: single steps against values worked out here, whole runs
// against a re-computation of the trajectory pixel for pixel, the messages
// that end a run, pausing, and the orders of convergence.
#include <array>
#include <cmath>
#include <gtest/gtest.h>
#include <vector>

#include "experiment/methods.h"
#include "tests/experiment/run_harness.h"
#include "tests/support/rounding.h"

namespace {

using ld = long double;
using harness::Range;
using keys::enter;
using keys::esc;
using testing_support::test_ranges;

using testing_support::F;

// ---------------------------------------------------------------------------
// An independent re-computation of a run: the steps of the four methods as
// defined, the tests of each equation after a step, and the pixels they light.
// It is a regression oracle: it holds whole runs to the pixel, while the
// single steps against worked-out values and the orders of convergence
// below say that the methods are right.

struct Dot {
    int x, y, colour;
};

struct RefRun {
    std::vector<Dot> dots;
    int message = 0; // 13, 15 or 17; 0 when the run was stopped at a pause
    int16_t kkk = 0;
};

bool defined_slope(float x, float y, float& f)
{
    f = rf(x, y);
    return FF == 0;
}

// One step; false when the right-hand side was undefined.
bool ref_step(int mt, float& x, float& y, float& H, int16_t& kkk)
{
    const ld h = origin.H0;
    const bool sys = N_prim >= 9;
    switch (mt) {
    case 1:
        if (sys) {
            const float u = funcx(x, y), v = funcy(x, y);
            y = F(h * v + y);
            x = F(h * u + x);
        } else {
            float f;
            if (!defined_slope(x, y, f))
                return false;
            y = F(h * f + y);
            x = F(x + h);
        }
        return true;
    case 2:
        if (sys) {
            const float u = funcx(x, y), v = funcy(x, y);
            const float x0 = x, y0 = y;
            y = F(h * v + y0);
            x = F(h * u + x0);
            const float v1 = funcy(x, y), u1 = funcx(x, y);
            y = F(((static_cast<ld>(v) + v1) * h) / 2 + y0);
            x = F(((static_cast<ld>(u) + u1) * h) / 2 + x0);
        } else {
            float f, f1;
            if (!defined_slope(x, y, f))
                return false;
            const float y0 = y;
            y = F(h * f + y0);
            if (!defined_slope(F(x + h), y, f1))
                return false;
            y = F((h * f + y0) + ((static_cast<ld>(f1) - f) * h) / 2);
            x = F(x + h);
        }
        return true;
    case 3: {
        const float x0 = x, y0 = y;
        float di;
        if (sys) {
            const float u = funcx(x, y), v = funcy(x, y);
            x = F(static_cast<ld>(H) * u + x);
            y = F(static_cast<ld>(H) * v + y);
            const float v1 = funcy(x, y), u1 = funcx(x, y);
            const double a = static_cast<double>((static_cast<ld>(v1) - v) * 0.5 * H);
            const double b = static_cast<double>((static_cast<ld>(u1) - u) * (H * 0.5L));
            di = F(std::sqrt(static_cast<double>(
                static_cast<ld>(std::pow(a, 2.0)) + static_cast<ld>(std::pow(b, 2.0)))));
        } else {
            float f, f1;
            if (!defined_slope(x, y, f))
                return false;
            x = F(static_cast<ld>(x) + H);
            y = F(static_cast<ld>(H) * f + y);
            if (!defined_slope(x, y, f1))
                return false;
            di = std::fabs(F((static_cast<ld>(f1) - f) * (H * 0.5L)));
        }
        const ld E0 = origin.E0;
        if (static_cast<ld>(0.2f) * E0 > di) {
            H = F(2.0L * H);
            --kkk;
        } else if (static_cast<ld>(5.0f) * E0 < di && kkk < 30) {
            x = x0;
            y = y0;
            H = F(H / 2.0L);
            ++kkk;
        }
        return true;
    }
    case 4:
        if (sys) {
            const float x0 = x, y0 = y;
            const float k1 = F(funcx(x0, y0) * h), l1 = F(funcy(x0, y0) * h);
            const float xa = F(x0 + k1 / 2.0L), ya = F(y0 + l1 / 2.0L);
            const float k2 = F(funcx(xa, ya) * h), l2 = F(funcy(xa, ya) * h);
            const float xb = F(x0 + k2 / 2.0L), yb = F(y0 + l2 / 2.0L);
            const float k3 = F(funcx(xb, yb) * h), l3 = F(funcy(xb, yb) * h);
            const float xc = F(static_cast<ld>(x0) + k3), yc = F(static_cast<ld>(y0) + l3);
            const float k4 = F(funcx(xc, yc) * h), l4 = F(funcy(xc, yc) * h);
            y = F(((static_cast<ld>(l2) + l3) * 2 + l1 + l4) / 6 + y0);
            x = F(((static_cast<ld>(k2) + k3) * 2 + k1 + k4) / 6 + x0);
        } else {
            const float x0 = x, y0 = y;
            float s;
            if (!defined_slope(x0, y0, s))
                return false;
            const float k1 = F(s * h);
            const float xm = F(x0 + h / 2);
            if (!defined_slope(xm, F(y0 + k1 / 2.0L), s))
                return false;
            const float k2 = F(s * h);
            if (!defined_slope(xm, F(y0 + k2 / 2.0L), s))
                return false;
            const float k3 = F(s * h);
            const float xe = F(x0 + h);
            if (!defined_slope(xe, F(static_cast<ld>(y0) + k3), s))
                return false;
            const float k4 = F(s * h);
            y = F(((static_cast<ld>(k2) + k3) * 2 + k1 + k4) / 6 + y0);
            x = xe;
        }
        return true;
    }
    return true;
}

// The pixel of a model point in the phase window (strictly inside its outer
// rectangle), or false.
bool pixel_of(float x, float y, float xx, float yy, int& px, int& py)
{
    const window_frame& w = frame[5];
    const ld sx = static_cast<ld>(x) / xx;
    const ld sy = N_prim == 8 ? (1 - static_cast<ld>(y)) / yy : static_cast<ld>(y) / yy;
    if (!(std::fabs(sx) < 1e6L) || !(std::fabs(sy) < 1e6L))
        return false;
    px = static_cast<int>(sx) + w.middlex;
    py = N_prim == 8 ? w.middley + static_cast<int>(sy) : w.middley - static_cast<int>(sy);
    return 10 < px && px < 400 && 30 < py && py < 250;
}

// The message of the tests after a step (0 none); `drawn` tells whether the
// point is drawn.
int ref_checks(float x, float y, float yy, bool& drawn)
{
    const float ax = std::fabs(x), ay = std::fabs(y);
    drawn = true;
    int m = 0;
    switch (N_prim) {
    case 1:
        if (ay > 1 && std::fabs(F(static_cast<ld>(ay) - 1)) > 1e-4f)
            m = 15;
        drawn = m == 0;
        break;
    case 2:
        if (static_cast<ld>(ay) - 2.0L * ax <= -static_cast<ld>(1e-4f) || (x == 0 && y == 0))
            m = 15;
        else if (y > 0 && ax < 0.001)
            m = 13;
        drawn = m == 0;
        break;
    case 3:
        if (ay < 1e-4)
            m = 13;
        break;
    case 5:
    case 7: {
        const ld d = std::fabs(static_cast<ld>(ay) - 1);
        if (d < 1e-4L && ax < 1e-4)
            m = 15;
        else if (d < 1e-4L && ax > 1e-4)
            m = 13;
        break;
    }
    case 6:
        if (-0.5L * x * x > y && std::fabs(0.5L * x * x + y) >= yy)
            m = 15;
        break;
    default:
        break;
    }
    return m;
}

RefRun reference(int mt, int max_steps)
{
    RefRun r;
    r.kkk = KKK;
    float x = static_cast<float>(origin.currentX);
    float y = static_cast<float>(origin.currentY);
    float H = origin.H0;
    const int colour = kcr == 0 ? 3 : std::array<int, 5> { 0, 9, 10, 5, 15 }[mt];
    rf(x, y);
    if (FF == 1) {
        r.message = 15;
        return r;
    }
    for (int n = 0; n < max_steps; ++n) {
        if (!ref_step(mt, x, y, H, r.kkk)) {
            r.message = 15;
            return r;
        }
        const float xx = F((static_cast<ld>(origin.maxX) - origin.minX) / 374);
        const float yy = F((static_cast<ld>(origin.maxY) - origin.minY) / 210);
        bool drawn;
        const int m = ref_checks(x, y, yy, drawn);
        int px, py;
        if (drawn && pixel_of(x, y, xx, yy, px, py))
            r.dots.push_back({ px, py, colour });
        if (m != 0) {
            r.message = m;
            return r;
        }
        if (!(origin.minX < x && x < origin.maxX && origin.minY < y && y < origin.maxY)) {
            r.message = 17;
            return r;
        }
    }
    return r;
}

// ---------------------------------------------------------------------------

class MethodsTest : public harness::RunTest {
protected:
    // Runs meth(mt) with Enter for the step sign and Esc for the end; a run
    // still going after max_steps steps is paused and ended there. Compares
    // the picture, the last message and KKK with the re-computation.
    RefRun run_and_compare(int mt, int max_steps = 600)
    {
        const RefRun ref = reference(mt, max_steps);
        const IndexedImage before = harness::capture();
        keys().keys = { enter, esc };
        keys().at_poll[max_steps + 1] = testing_support::letter('a');
        meth(mt);
        const IndexedImage actual = harness::capture();
        EXPECT_FALSE(keys().overrun);
        EXPECT_TRUE(keys().keys.empty());
        EXPECT_EQ(shown_help(), ref.message == 0 ? 11 : ref.message);
        EXPECT_EQ(KKK, ref.kkk);

        harness::restore(before);
        for (const Dot& d : ref.dots)
            putpixel(d.x, d.y, d.colour);
        EXPECT_TRUE(same_phase_picture(actual, harness::capture()));
        harness::restore(actual);
        return ref;
    }
};

// Regression oracle: every method on every equation, forwards and backwards,
// from the default start point and from points chosen to meet the
// equations' special lines, pixel for pixel as the re-computation draws it.
TEST_F(MethodsTest, EveryMethodOnEveryEquationMatchesRecomputation)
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
                keys().polls = 0;
                const RefRun ref = run_and_compare(mt);
                ++messages[ref.message];
                long_runs += ref.dots.size() >= 10;
            }
    // The runs meet every way a run can end.
    EXPECT_GT(messages[0], 0);
    EXPECT_GT(messages[13], 0);
    EXPECT_GT(messages[15], 0);
    EXPECT_GT(messages[17], 0);
    EXPECT_GT(long_runs, static_cast<int>(starts.size()) * 4);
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
        const float want = F(1.0L + n * 0.01L);
        ASSERT_TRUE(method_step(3, x, y, H));
        EXPECT_NEAR(x, want, 1e-6);
        EXPECT_EQ(H, 0.01f);
        EXPECT_EQ(KKK, 30);
    }

    // The whole run: the rejected tries redraw the start point, then the
    // trajectory goes on to the window's edge with the halved step.
    KKK = 0;
    origin.currentX = -3.9;
    origin.currentY = 0.5;
    run_and_compare(3, 1000);
    EXPECT_EQ(KKK, 30);
}

TEST_F(MethodsTest, ControlledEulerDoublesEveryStepWithLargeTolerance)
{
    prepare(4, test_ranges[4], 0.001f, 1e30f);
    float x = 0, y = 0, H = 0.001f;
    float want_x = 0;
    for (int n = 1; n <= 5; ++n) {
        want_x = F(static_cast<ld>(want_x) + H);
        ASSERT_TRUE(method_step(3, x, y, H));
        EXPECT_EQ(x, want_x);
        EXPECT_EQ(H, std::ldexp(0.001f, n));
        EXPECT_EQ(KKK, -n);
    }

    KKK = 0;
    origin.currentX = -3.9;
    origin.currentY = 0;
    run_and_compare(3);
    // One doubling for every step of the run.
    EXPECT_LT(KKK, -5);
    EXPECT_EQ(KKK, -keys().polls);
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
    // An asymmetric range puts the bound x = 2 well inside the window: the
    // point on it is drawn and ends the run, the next one is never made.
    prepare(4, { -4, 2, -3, 3 }, 0.5f);
    origin.currentX = 1.0;
    origin.currentY = 0;
    const RefRun ref = run_and_compare(1);
    EXPECT_EQ(ref.message, 17);
    ASSERT_EQ(ref.dots.size(), 2u);
    EXPECT_EQ(keys().polls, 2);
}

TEST_F(MethodsTest, NegativeStepIntegratesTowardsDecreasingX)
{
    prepare(4, test_ranges[4], 0.05f);
    origin.hmin = 0.01f;
    origin.hmax = 0.5f;
    origin.step = 0.01f;
    origin.currentX = 3.0;
    origin.currentY = 0.5;
    origin.H0 = -origin.H0;
    const RefRun ref = reference(1, 600);
    origin.H0 = -origin.H0;

    // Grey "+" in the step-sign routine turns the step round.
    const IndexedImage before = harness::capture();
    keys().keys = { keys::grey_plus, enter, esc };
    meth(1);
    EXPECT_EQ(origin.H0, -0.05f);
    EXPECT_EQ(shown_help(), 17);
    IndexedImage actual = harness::capture();
    harness::restore(before);
    for (const Dot& d : ref.dots)
        putpixel(d.x, d.y, d.colour);
    EXPECT_TRUE(same_phase_picture(actual, harness::capture()));
    ASSERT_GT(ref.dots.size(), 10u);
    EXPECT_LT(ref.dots.back().x, ref.dots.front().x);
}

TEST_F(MethodsTest, KeyPausesRunOtherKeyResumesEscEnds)
{
    prepare(4, test_ranges[4], 0.05f);
    origin.currentX = -3.9;
    origin.currentY = 0.5;
    const RefRun whole = reference(2, 1000);
    ASSERT_GT(whole.dots.size(), 20u);
    // The read-outs of the current point are redrawn at the pause.
    setfillstyle(SOLID_FILL, 0);
    bar(445, 197, 630, 250);
    const IndexedImage before = harness::capture();

    // Resumed: the same picture as without the pause.
    keys().keys = { enter, testing_support::letter('b'), esc };
    keys().at_poll[10] = testing_support::letter('a');
    meth(2);
    EXPECT_TRUE(keys().keys.empty());
    EXPECT_EQ(shown_help(), 17);
    IndexedImage resumed = harness::capture();
    EXPECT_EQ(getpixel(515, 210), 7u); // window 19 cleared in its colour
    EXPECT_EQ(getpixel(515, 240), 7u); // window 20

    harness::restore(before);
    for (const Dot& d : whole.dots)
        putpixel(d.x, d.y, d.colour);
    EXPECT_TRUE(same_phase_picture(resumed, harness::capture()));

    // Esc at the pause ends the run there, without a message; the key that
    // caused the pause (Esc too) only pauses.
    harness::restore(before);
    keys().polls = 0;
    keys().keys = { enter, esc };
    keys().at_poll[10] = esc;
    meth(2);
    EXPECT_TRUE(keys().keys.empty());
    EXPECT_EQ(shown_help(), 11);
    const IndexedImage stopped = harness::capture();
    harness::restore(before);
    for (int i = 0; i < 9; ++i)
        putpixel(whole.dots[i].x, whole.dots[i].y, whole.dots[i].colour);
    EXPECT_TRUE(same_phase_picture(stopped, harness::capture()));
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
    const RefRun ref = run_and_compare(4);
    ASSERT_FALSE(ref.dots.empty());
    EXPECT_EQ(ref.dots.front().colour, 3);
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
