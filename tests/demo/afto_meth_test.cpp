// One step of the demonstration: the pixel mapping, the range test, the
// slope segments and the ratio read-out, and the step of each method checked
// against values computed here, with its pauses and what stays on screen.
#include <cmath>
#include <cstring>
#include <gtest/gtest.h>
#include <limits>
#include <string>
#include <vector>

#include "demo/afto_meth.h"
#include "tests/demo/demo_harness.h"
#include "tests/support/rounding.h"

namespace {

using namespace demo_harness;
using ld = long double;

constexpr Rect kWholeScreen = { 0, 0, 639, 349 };

using testing_support::F;

// Equation 13, y' = -x y (1 - x^2), as the right-hand side evaluates it.
float f13(float x, float y)
{
    return F((-static_cast<ld>(x) * y) * (1 - static_cast<ld>(x) * x));
}

constexpr int background = 7; // cf of the phase window
constexpr int outline = 8; // cr1 of the phase window: step lines and slopes
constexpr int text_colour = 14;

class AftoMethTest : public DemoTest {
protected:
    void SetUp() override
    {
        DemoTest::SetUp();
        N_prim = 13;
        origin.minX = -3;
        origin.maxX = 1;
        origin.minY = -1;
        origin.maxY = 5;
        origin.H0 = 0.25f;
        origin.E0 = static_cast<float>(0.05);
        ASSERT_EQ(UseWind(5), 0);
        out_wind();
        frame[5].middlex = 306;
        frame[5].middley = 215;
        N_Kadr = 0;
        N_met = 1;
        UseFont(1, text_colour);
    }

    static void start_at(float x, float y)
    {
        origin.currentX = x;
        origin.currentY = y;
    }

    // Pixel of a world point with the scale computed here.
    static int px(float x)
    {
        const float step = F((static_cast<ld>(origin.maxX) - origin.minX) / 374);
        return static_cast<int>(static_cast<ld>(x) / step + frame[5].middlex);
    }
    static int py(float y)
    {
        const float step = F((static_cast<ld>(origin.maxY) - origin.minY) / 211);
        return static_cast<int>(frame[5].middley - static_cast<ld>(y) / step);
    }

    // The text as long as `like` drawn on the ratio's row from x.
    static std::string text_at(int x, const char* like, int spacing = 0)
    {
        return read_text(x, 302, static_cast<int>(std::strlen(like)), text_colour, spacing);
    }

    static void expect_marker_at(float x, float y)
    {
        EXPECT_EQ(frame[5].cursorx, px(x));
        EXPECT_EQ(frame[5].cursory, py(y));
        for (int dy = -2; dy <= 2; ++dy)
            for (int dx = -2; dx <= 2; ++dx)
                EXPECT_EQ(getpixel(px(x) + dx, py(y) + dy), 1u) << dx << "," << dy;
    }
};

// ---------------------------------------------------------------------------
// Mapping and range test

TEST_F(AftoMethTest, MapsTheYRangeOnto211RowsAndCutsTowardZero)
{
    frame[5].middlex = 200;
    frame[5].middley = 140;
    origin.minX = -2;
    origin.maxX = 2;
    // 6 / 211 held as a float is a little below the exact quotient, so the
    // full range comes out as 211.000006 rows.
    struct Case {
        float x, y;
        int px, py;
    } const cases[] = {
        { 0, 0, 200, 140 },
        { 1, 3, 293, 34 }, // 93.49999 columns, 105.5000003 rows
        { -1, -3, 106, 245 },
        { 0, 6, 200, -71 }, // 140 - 211.000006, cut toward zero
        { 0, -6, 200, 351 },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(take_pixel_x(5, c.x), c.px) << c.x;
        EXPECT_EQ(take_pixel_y(5, c.y), c.py) << c.y;
    }
}

TEST_F(AftoMethTest, ADegenerateRangeGivesPixelsFarOffTheScreen)
{
    origin.minX = origin.maxX = 0;
    origin.minY = origin.maxY = 0;
    EXPECT_GT(take_pixel_x(5, 1), 100000);
    EXPECT_LT(take_pixel_y(5, 1), -100000);
    // 0 / 0 is no number at all; it still maps to a pixel far outside.
    const int x = take_pixel_x(5, 0);
    EXPECT_TRUE(x > 100000 || x < -100000);
}

TEST_F(AftoMethTest, TheBoundsAreInsideAndANanIsOutside)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        float x, y;
        int fl;
    } const cases[] = {
        { -3, -1, 0 },
        { 1, 5, 0 },
        { 0, 0, 0 },
        { std::nextafter(1.0f, 2.0f), 0, 3 },
        { std::nextafter(-3.0f, -4.0f), 0, 3 },
        { 0, std::nextafter(5.0f, 6.0f), 3 },
        { 0, std::nextafter(-1.0f, -2.0f), 3 },
        { nan, 0, 3 },
        { 0, nan, 3 },
    };
    for (const Case& c : cases) {
        Fl = 7;
        if_out(c.x, c.y);
        EXPECT_EQ(Fl, c.fl) << c.x << "," << c.y;
    }
}

TEST_F(AftoMethTest, ASlopeSegmentSpansOneStepAndIsErasedInTheBackground)
{
    // Slope 2 through (0, 1): ends at (-0.125, 0.75) and (0.125, 1.25).
    EXPECT_EQ(take_shift(0, 1, 2, 0), 0);
    EXPECT_EQ(Fl, 0);
    EXPECT_EQ(getpixel(px(-0.125f), py(0.75f)), static_cast<unsigned>(outline));
    EXPECT_EQ(getpixel(px(0.125f), py(1.25f)), static_cast<unsigned>(outline));
    EXPECT_EQ(getpixel(px(0.125f) + 1, py(1.25f) - 1), static_cast<unsigned>(background));

    EXPECT_EQ(take_shift(0, 1, 2, 1), 0);
    EXPECT_EQ(count_colour(outline), 0);
}

TEST_F(AftoMethTest, ASlopeSegmentReachingOutsideDrawsNothing)
{
    // The right end lies at x = 1.025, past maxX; then one below minY.
    for (const float x : { 0.9f, 0.0f }) {
        Fl = 0;
        EXPECT_EQ(take_shift(x, x == 0 ? -0.9f : 1.0f, 2, 0), 1);
        EXPECT_EQ(Fl, 3);
    }
    EXPECT_EQ(count_colour(outline), 0);
}

TEST_F(AftoMethTest, TheRatioReadOutHasTwoForms)
{
    // Window 25 runs from x 130; the text stands on row 311 (cells from 302).
    struct Case {
        int value, form;
        int x1;
        const char* text1;
        int x2;
        const char* text2;
        int x3;
        const char* text3;
    } const cases[] = {
        { 4, 0, 135, "= H /", 185, "4", 0, nullptr },
        { 4, 1, 135, "=", 150, "4", 165, "* H" },
        { 16, 1, 135, "=", 150, "16", 181, "H" },
    };
    for (const Case& c : cases) {
        ASSERT_EQ(UseWind(25), 0);
        out_wind();
        UseFont(1, text_colour);
        EXPECT_EQ(display_take(25, 5, 19, c.value, c.form), 0);
        EXPECT_EQ(text_at(c.x1, c.text1), c.text1);
        EXPECT_EQ(text_at(c.x2, c.text2, 1), c.text2);
        if (c.text3) {
            EXPECT_EQ(text_at(c.x3, c.text3), c.text3);
        }
    }
    EXPECT_EQ(display_take(50, 5, 19, 2, 0), 70);
}

// ---------------------------------------------------------------------------
// Whole steps

TEST_F(AftoMethTest, EulerStepsAlongTheFirstSlope)
{
    start_at(-1.6f, 4);
    const float x0 = -1.6f, y0 = 4, H = 0.25f;
    const float k1 = f13(x0, y0);
    const float y1 = F(static_cast<ld>(y0) + static_cast<ld>(k1) * H);
    const float x1 = F(static_cast<ld>(x0) + H);

    std::vector<long> dotted;
    keys().on_delay = [&] { dotted.push_back(count_colour(outline)); };
    afto_meth(700);

    EXPECT_EQ(Fl, 0);
    EXPECT_EQ(origin.currentX, x1);
    EXPECT_EQ(origin.currentY, y1);
    EXPECT_EQ(keys().delays, (std::vector<unsigned> { 700, 700 }));
    // The dotted step line shows during the pauses and is gone afterwards.
    ASSERT_EQ(dotted.size(), 2u);
    EXPECT_GT(dotted[0], 5);
    EXPECT_EQ(count_colour(outline), 0);
    EXPECT_EQ(getpixel(px(x0), py(y0)), static_cast<unsigned>(solution_colour));
    EXPECT_EQ(getpixel((px(x0) + px(x1)) / 2, py(y0)), static_cast<unsigned>(background));
    expect_marker_at(x1, y1);
}

TEST_F(AftoMethTest, RungeKuttaBuildsTheFourPiecePolygon)
{
    start_at(-1.6f, 4);
    const float x0 = -1.6f, y0 = 4, H = 0.25f;
    const float x1 = F(static_cast<ld>(x0) + static_cast<ld>(H) / 6);
    const float x2 = F(static_cast<ld>(x0) + static_cast<ld>(H) / 2);
    const float x3 = F(static_cast<ld>(x0) + static_cast<ld>(H) / 2 + static_cast<ld>(H) / 3);
    const float x4 = F(static_cast<ld>(x0) + H);
    const float k1 = f13(x0, y0);
    const float ya = F(static_cast<ld>(y0) + static_cast<ld>(k1) * H / 2);
    const float k2 = f13(x2, ya);
    const float yb = F(static_cast<ld>(y0) + static_cast<ld>(k2) * H / 2);
    const float k3 = f13(x2, yb);
    const float yc = F(static_cast<ld>(y0) + static_cast<ld>(k3) * H);
    const float k4 = f13(x4, yc);
    const float p1 = F(static_cast<ld>(y0) + static_cast<ld>(k1) * H / 6);
    const float p2 = F(static_cast<ld>(p1) + static_cast<ld>(k2) * H / 3);
    const float p3 = F(static_cast<ld>(p2) + static_cast<ld>(k3) * H / 3);
    const float p4 = F(static_cast<ld>(p3) + static_cast<ld>(k4) * H / 6);
    // The classical formula agrees with the polygon's end.
    EXPECT_NEAR(p4, y0 + H * (k1 + 2 * k2 + 2 * k3 + k4) / 6, 1e-5);

    N_met = 4;
    std::vector<long> slopes;
    keys().on_delay = [&] { slopes.push_back(count_colour(outline)); };
    afto_meth(500);

    EXPECT_EQ(Fl, 0);
    EXPECT_EQ(origin.currentX, x4);
    EXPECT_EQ(origin.currentY, p4);
    EXPECT_EQ(keys().delays, std::vector<unsigned>(8, 500));
    ASSERT_EQ(slopes.size(), 8u);
    EXPECT_GT(slopes[0], 5); // the slope of k2 while the first pause lasts
    EXPECT_EQ(count_colour(outline), 0);
    // The polygon's corners stay; the end of the first half step along k1,
    // 15 rows away from it, is erased.
    for (const auto& [x, y] : { std::pair { x0, y0 }, { x1, p1 }, { x2, p2 }, { x3, p3 } })
        EXPECT_EQ(getpixel(px(x), py(y)), static_cast<unsigned>(solution_colour)) << x;
    EXPECT_EQ(getpixel(px(x2), py(ya)), static_cast<unsigned>(background));
    expect_marker_at(x4, p4);
}

TEST_F(AftoMethTest, EachMethodPausesItsOwnNumberOfTimes)
{
    struct Case {
        int method;
        float x0, y0;
        float H;
        unsigned pauses;
    } const cases[] = {
        { 1, -1.6f, 4, 0.25f, 2 },
        { 2, -1.6f, 4, 0.25f, 4 },
        { 3, -1.6f, 4, 0.25f, 6 }, // rejected
        { 3, -1.6f, 4, 0.0625f, 6 }, // accepted
        { 3, 0, 0.01f, 0.25f, 6 }, // accepted and doubled
        { 4, -1.6f, 4, 0.25f, 8 },
    };
    for (const Case& c : cases) {
        keys().delays.clear();
        N_met = c.method;
        origin.H0 = c.H;
        start_at(c.x0, c.y0);
        afto_meth(1);
        EXPECT_EQ(Fl, 0) << c.method;
        EXPECT_EQ(keys().delays.size(), c.pauses) << c.method;
        EXPECT_EQ(count_colour(outline), 0) << c.method;
        EXPECT_EQ(count_colour(delta_colour), 0) << c.method;
    }
}

TEST_F(AftoMethTest, HeunEndsOnTheCorrectedValue)
{
    N_met = 2;
    start_at(-1.6f, 4);
    const float x0 = -1.6f, y0 = 4, H = 0.25f;
    const float k1 = f13(x0, y0);
    const float x1 = F(static_cast<ld>(x0) + H);
    const float k2 = f13(x1, F(static_cast<ld>(y0) + static_cast<ld>(H) * k1));
    const float half = F(static_cast<ld>(y0) + static_cast<ld>(k1) * H / 2);
    const float y1 = F(static_cast<ld>(half) + static_cast<ld>(k2) * H / 2);
    afto_meth(1);
    EXPECT_EQ(origin.currentX, x1);
    EXPECT_EQ(origin.currentY, y1);
    EXPECT_NEAR(y1, y0 + H * (k1 + k2) / 2, 1e-5);
    expect_marker_at(x1, y1);
}

// Method 3 from a start ratio: the outcome, the step and the read-out.
TEST_F(AftoMethTest, StepControlDoublesHalvesAndShowsTheRatio)
{
    struct Case {
        const char* what;
        float x0, y0, H;
        int16_t lu, ld;
        int16_t want_lu, want_ld;
        float want_H;
        bool moves;
        const char* readout; // the text from x 135, with the number read apart
        int number_x;
        const char* number;
    } const cases[] = {
        { "rejected", -1.6f, 4, 0.25f, 1, 1, 1, 2, 0.125f, false, "=", 150, "2" },
        { "rejected again", -1.6f, 4, 0.125f, 1, 2, 1, 4, 0.0625f, false, "=", 150, "4" },
        { "accepted", -1.6f, 4, 0.0625f, 1, 1, 1, 1, 0.0625f, true, nullptr, 0, nullptr },
        { "doubled", 0, 0.01f, 0.25f, 1, 1, 2, 1, 0.5f, true, "= H /", 185, "2" },
        { "doubled after a halving", 0, 0.01f, 0.25f, 1, 2, 1, 1, 0.5f, true, "=", 150, "1" },
        { "halved after a doubling", -1.6f, 4, 0.25f, 4, 1, 2, 1, 0.125f, false, "= H /", 185,
            "2" },
    };
    N_met = 3;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(UseWind(5), 0);
        out_wind();
        ASSERT_EQ(UseWind(25), 0);
        out_wind();
        UseFont(1, text_colour);
        start_at(c.x0, c.y0);
        origin.H0 = c.H;
        LU = c.lu;
        LD = c.ld;
        const float x1 = F(static_cast<ld>(c.x0) + c.H);
        const float y2 = F(static_cast<ld>(c.y0) + static_cast<ld>(c.H) * f13(c.x0, c.y0));
        afto_meth(1);
        EXPECT_EQ(LU, c.want_lu);
        EXPECT_EQ(LD, c.want_ld);
        EXPECT_EQ(origin.H0, c.want_H);
        if (c.moves) {
            // Accepted: Euler's value, with the marker there.
            EXPECT_EQ(origin.currentX, x1);
            EXPECT_EQ(origin.currentY, y2);
            expect_marker_at(x1, y2);
        } else {
            // Rejected: the point stays, the marker at Euler's point is gone
            // and nothing of the construction is left.
            EXPECT_EQ(origin.currentX, c.x0);
            EXPECT_EQ(origin.currentY, c.y0);
            EXPECT_EQ(frame[5].cursorx, px(x1));
            EXPECT_EQ(count_colour(1, px(x1) - 2, py(y2) - 2, px(x1) + 2, py(y2) + 2), 0);
            EXPECT_EQ(count_colour(solution_colour), 0);
        }
        if (c.readout) {
            EXPECT_EQ(text_at(135, c.readout), c.readout);
            EXPECT_EQ(text_at(c.number_x, c.number), c.number);
        } else {
            EXPECT_EQ(count_colour(text_colour, 130, 292, 190, 312), 0);
        }
    }
}

TEST_F(AftoMethTest, ARejectedStepPutsThePointBackAsFloats)
{
    N_met = 3;
    origin.currentX = -1.6;
    origin.currentY = 4.1;
    afto_meth(1);
    EXPECT_EQ(LD, 2);
    EXPECT_EQ(origin.currentX, static_cast<double>(-1.6f));
    EXPECT_EQ(origin.currentY, static_cast<double>(4.1f));
}

TEST_F(AftoMethTest, AStepThatCannotBeBuiltDrawsNothing)
{
    struct Case {
        const char* what;
        int equation, method;
        float x0, y0;
        int fl;
    } const cases[] = {
        { "start right of the range", 13, 1, 1.01f, 2, 3 },
        { "start above the range", 13, 4, 0, 5.01f, 3 },
        { "new Euler point past maxX", 13, 1, 0.9f, 2, 3 },
        { "Heun's points below the range", 13, 2, -1.6f, 0.3f, 3 },
        { "undefined slope (equation 1 above y = 1)", 1, 1, 0, 2, 0 },
        { "undefined slope for Runge-Kutta", 1, 4, 0, 2, 0 },
        { "no such method", 13, 5, 0, 2, 0 },
    };
    origin.minY = 0.2;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        N_prim = static_cast<int16_t>(c.equation);
        N_met = c.method;
        start_at(c.x0, c.y0);
        keys().delays.clear();
        const IndexedImage before = capture(kWholeScreen);
        afto_meth(1);
        EXPECT_EQ(Fl, c.fl);
        EXPECT_EQ(origin.currentX, c.x0);
        EXPECT_EQ(origin.currentY, c.y0);
        EXPECT_TRUE(keys().delays.empty());
        EXPECT_TRUE(same_picture(capture(kWholeScreen), before));
    }
}

TEST_F(AftoMethTest, RungeKuttaStopsWhenItsLastSlopeReachesPastTheRange)
{
    // The new point x0 + H lies inside, the last slope segment ends at
    // x0 + 1.5 H, past maxX = 1.
    N_met = 4;
    start_at(0.7f, 2);
    afto_meth(1);
    EXPECT_EQ(Fl, 3);
    EXPECT_EQ(origin.currentX, 0.7f);
    EXPECT_EQ(origin.currentY, 2.0);
    EXPECT_EQ(keys().delays.size(), 6u);
    // What was drawn stays: the polygon so far and the full step along k3.
    EXPECT_GT(count_colour(solution_colour), 20);
}

} // namespace
