// Right-hand sides at their edge points and the direction field's pixels.
#include <cmath>
#include <gtest/gtest.h>

#include "core/config.h"
#include "experiment/reset.h"
#include "experiment/rhs.h"
#include "platform/graphics.h"
#include "plot/catalogue.h"
#include "tests/support/screen_fixture.h"
#include "toolkit/window.h"

namespace {

// The float nearest to 1e11, written out in full because the tests compare it exactly. It is the
// slope expected from rf where there is no usable one.
constexpr float marker = 99999997952.0f;

// One call of rf: the equation, the point, and the two results to check, the returned slope and
// the flag left in FF.
struct RfCase {
    int eq;
    float x, y;
    float slope;
    // Expected FF. The marker alone does not settle it: equation 1 beyond its envelope gives the
    // marker with FF 1, while the singular points of equations 5 and 7 give the marker with FF 0.
    int ff;
    const char* what;
};

TEST(Rf, SlopesAndUndefinedPoints)
{
    // Points come in groups around each domain's edge: inside, on it, just past it within the
    // tolerance, and clearly beyond. For equation 2 at (1, 3) the slope is 3 + sqrt(9 - 4); at (1,
    // 1.99995) the root of a slightly negative number counts as 0, which leaves y / x = 1.99995.
    const RfCase cases[] = {
        { 1, 0, 0, -1, 0, "eq 1 on the axis" },
        { 1, 0, 0.6f, static_cast<float>(-std::sqrt(1 - double(0.6f) * double(0.6f))), 0,
            "eq 1 inside" },
        { 1, 0, 1, 0, 0, "eq 1 on its envelope" },
        { 1, 0, 1.00005f, 0, 0, "eq 1 within Eps above 1" },
        { 1, 0, 1.001f, marker, 1, "eq 1 beyond" },
        { 1, 0, -1.001f, marker, 1, "eq 1 beyond, below" },
        { 2, 0.0005f, 0, marker, 1, "eq 2 near x = 0 on the axis" },
        { 2, 0.0005f, 1, 1e21f, 0, "eq 2 near x = 0 above" },
        { 2, 0.0005f, -1, 0, 0, "eq 2 near x = 0 below" },
        { 2, 1, 2, 2, 0, "eq 2 on the boundary y = 2x" },
        { 2, 1, 3, static_cast<float>(3 + std::sqrt(5.0)), 0, "eq 2 inside" },
        { 2, -1, 3, static_cast<float>(-(3 + std::sqrt(5.0))), 0, "eq 2 inside, x < 0" },
        { 2, 1, 1.99995f, 1.99995f, 0, "eq 2 within Eps outside" },
        { 2, 1, 1.9f, marker, 1, "eq 2 outside" },
        { 3, 1, 0, 2e6f, 0, "eq 3 on the axis" },
        { 3, 1, -0.00005f, -2e6f, 0, "eq 3 just below the axis" },
        { 3, 0, 1, static_cast<float>(std::sqrt(3.0)), 0, "eq 3 inside" },
        { 3, 0, 2, 0, 0, "eq 3 on y = 2" },
        { 3, 0, 2.00005f, 0, 0, "eq 3 within Eps above 2" },
        { 3, 0, -2.001f, marker, 1, "eq 3 beyond" },
        { 4, 5, 3, 4, 0, "eq 4" },
        { 5, 2, 0.5f, 2 / 0.75f, 0, "eq 5 regular" },
        { 5, 2, 1, 1e6f, 0, "eq 5 on y = 1" },
        { 5, -2, 1, -1e6f, 0, "eq 5 on y = 1, x < 0" },
        { 5, 2, -1, 1e6f, 0, "eq 5 on y = -1: x y (2y + 1) > 0" },
        { 5, 0, 1, marker, 0, "eq 5 singular point" },
        { 6, 0, 0, 0, 0, "eq 6 at the origin" },
        { 6, 0, 2, 2, 0, "eq 6 inside" },
        { 6, 1, -0.50001f, -1, 0, "eq 6 just below the parabola" },
        { 6, 1, -0.6f, marker, 1, "eq 6 below the parabola" },
        { 7, 2, 0, 2, 0, "eq 7 regular" },
        { 7, 3, 1, 3e6f, 0, "eq 7 on y = 1" },
        { 7, 0, -1, marker, 0, "eq 7 singular point" },
        { 8, 7, 0, 1, 0, "eq 8 on y = 0" },
        { 8, 0, 2, -15, 0, "eq 8 at y = 2" },
        { 9, 1, 0.5f, 1 / 0.75f, 0, "system 9" },
        { 9, 1, 1, marker, 0, "system 9 where x' = 0" },
        { 10, 1, 0, static_cast<float>(-1.0L / static_cast<long double>(-0.1f)), 0, "system 10" },
        { 11, 1, 0, 1, 0, "system 11" },
        { 11, 0, 0, marker, 0, "system 11 at rest" },
        { 12, 1, 0, 2, 0, "system 12" },
        { 13, 2, 1, 6, 0, "eq 13" },
        { 0, 1, 1, marker, 0, "no equation" },
        { 14, 1, 1, marker, 0, "no equation" },
    };
    for (const RfCase& c : cases) {
        N_prim = static_cast<int16_t>(c.eq);
        FF = static_cast<int16_t>(1 - c.ff); // rf must set the flag itself
        // Equality is exact, so a change in rf's intermediate precision or in where it rounds to
        // float can fail here even if the formula stays right.
        EXPECT_EQ(rf(c.x, c.y), c.slope) << c.what;
        EXPECT_EQ(FF, c.ff) << c.what;
    }
}

TEST(Rf, SystemComponents)
{
    struct Case {
        int eq;
        float x, y;
        float fx, fy;
    };
    // Equation 12 at (3, 1) gives -3 + 2 = -1 and -6 + 1 = -5. The 0.1 of system 10 is the double
    // constant widened to long double, so the sum is rounded to float just once. Equations 13 and
    // 4 are not systems and must give 0 for both components.
    const Case cases[] = {
        { 9, 2, 0.5f, 0.75f, 2 },
        { 10, 1, 2, static_cast<float>(2 - static_cast<long double>(0.1)),
            static_cast<float>(-1 - static_cast<long double>(0.1) * 2) },
        { 11, 1, 2, 2 - 5, -1 - 10 },
        { 12, 3, 1, -1, -5 },
        { 13, 3, 1, 0, 0 },
        { 4, 3, 1, 0, 0 },
    };
    for (const Case& c : cases) {
        N_prim = static_cast<int16_t>(c.eq);
        EXPECT_EQ(funcx(c.x, c.y), c.fx) << c.eq;
        EXPECT_EQ(funcy(c.x, c.y), c.fy) << c.eq;
    }
}

TEST(Rf, AbsoluteValue)
{
    EXPECT_EQ(abs_f(-2.5f), 2.5f);
    EXPECT_EQ(abs_f(3.0f), 3.0f);
    EXPECT_EQ(abs_f(0.0f), 0.0f);
}

// The phase window on an EGA screen, with square cells and simple scales.
class FieldTest : public testing_support::ScreenFixture {
protected:
    void reset_layers() override { experiment_reset(); }
    void SetUp() override
    {
        ScreenFixture::SetUp();
        // The centre of the plot area, columns 18 to 392 and rows 35 to 245. The pixel helpers
        // below use the same 205 and 140.
        frame[5].middlex = 205;
        frame[5].middley = 140;
        set_ranges(-12, 12, -12, 12);
    }

    static void set_ranges(double x0, double x1, double y0, double y1)
    {
        origin.minX = x0;
        origin.maxX = x1;
        origin.minY = y0;
        origin.maxY = y1;
    }
    // Pixels of the field colour inside the box of half size r around (x, y).
    static int lit_near(int x, int y, int r)
    {
        // Both ends are inclusive, so r = 0 tests a single pixel and r = 3 a 7 x 7 box.
        int n = 0;
        for (int j = y - r; j <= y + r; ++j)
            for (int i = x - r; i <= x + r; ++i)
                n += getpixel(i, j) == 8;
        return n;
    }
    // Screen pixel of a model point, as the phase window maps it.
    static int px(double x) { return 205 + static_cast<int>(x * 374 / 24); }
    // Model y grows upwards and rows grow downwards, hence the subtraction. Like px, this has the
    // 24-unit range built in and holds only for set_ranges(-12, 12, -12, 12); py(-6) is 140 + 52 =
    // 192.
    static int py(double y) { return 140 - static_cast<int>(y * 210 / 24); }
};

TEST_F(FieldTest, LinePictMapsModelPointsTruncatingTowardZero)
{
    // 374 pixels over 7.48 units and 210 over 4.2, so (1, 1) lands at (205 + 50, 140 - 50).
    set_ranges(-3.74, 3.74, -2.1, 2.1); // 50 pixels per unit both ways
    N_prim = 4;
    line_pict(1, 1, 1, 1);
    EXPECT_EQ(getpixel(255, 90), 8u);
    // Rounding down instead of toward zero would light (204, 141), which is why that pixel is
    // checked too.
    line_pict(-0.019f, -0.019f, -0.019f, -0.019f); // -0.95 pixels: no move
    EXPECT_EQ(getpixel(205, 140), 8u);
    EXPECT_EQ(getpixel(204, 141), 0u);

    N_prim = 8; // centred on y = 1
    // The model origin lies one unit, 50 pixels, below the centre row: 140 + 50 = 190.
    line_pict(0, 0, 0, 0);
    EXPECT_EQ(getpixel(205, 190), 8u);
}

TEST_F(FieldTest, SystemFieldSegmentsAreCentredOnTheGrid)
{
    // Equation 12: cells of 2 x 2 units, segments of half length 2 / 8.
    N_prim = 12;
    field_direct();
    struct Point {
        double x, y;
    };
    const Point points[] = { { -1, -1 }, { 5, -3 }, { 11, 7 }, { -11, 11 } };
    for (const Point& p : points) {
        // The slope is y' / x' of system 12. The divisor cannot be 0 here, as x is odd and 2y is
        // even. At (-1, -1) the slope is 1 / -1 = -1, giving dx = 0.177 and dy = -0.177.
        const double slope = (-2 * p.x + p.y) / (-p.x + 2 * p.y);
        const double a = std::atan(slope);
        const double dx = 0.25 * std::cos(a);
        const double dy = 0.25 * std::sin(a);
        EXPECT_GT(lit_near(px(p.x + dx), py(p.y + dy), 0), 0) << p.x << ", " << p.y;
        EXPECT_GT(lit_near(px(p.x - dx), py(p.y - dy), 0), 0) << p.x << ", " << p.y;
        // The segment ends where it should: nothing a pixel beyond either end.
        EXPECT_EQ(lit_near(px(p.x + 2 * dx), py(p.y + 2 * dy), 0), 0) << p.x << ", " << p.y;
        // These probes lie a further half length out, for (-1, -1) about 2.8 pixels across and 1.5
        // vertically from the segment's end.
        EXPECT_EQ(lit_near(px(p.x - 2 * dx), py(p.y - 2 * dy), 0), 0) << p.x << ", " << p.y;
    }
    // Cell corners stay empty.
    EXPECT_EQ(lit_near(px(0), py(0), 3), 0);
    // Even coordinates are cell corners, a whole unit from the nearest grid points, about 15
    // columns and 8 rows. Segments reach at most 4 columns and 2 rows, so the box stays clear of
    // them.
    EXPECT_EQ(lit_near(px(4), py(-6), 3), 0);
}

TEST_F(FieldTest, DomainsLimitTheField)
{
    struct Case {
        int eq;
        double half_range; // the range is [-h, h] on both axes
        double x, y; // a grid point
        // Whether a segment is expected at the point. Equation 6 at x = 3 has its parabola at y =
        // -4.5, so -3 is drawn and -5 is not.
        bool drawn;
    };
    // Grid points of a [-12, 12] square have odd coordinates; those of a
    // [-4, 4] square lie at odd thirds.
    const Case cases[] = {
        { 1, 4, 3, 1.0 / 3, true },
        { 1, 12, -5, 3, false },
        { 1, 12, 3, -1, false }, // a level segment on |y| = 1
        { 2, 12, 1, 3, true },
        { 2, 12, 1, 1, false },
        { 3, 12, 7, 1, true },
        { 3, 12, 7, 3, false },
        { 6, 12, 3, -3, true },
        { 6, 12, 3, -5, false },
        { 4, 12, 9, 9, true },
    };
    for (const Case& c : cases) {
        // Segments left from the previous case could otherwise light a point that must stay empty.
        cleardevice();
        set_ranges(-c.half_range, c.half_range, -c.half_range, c.half_range);
        N_prim = static_cast<int16_t>(c.eq);
        field_direct();
        // px and py do not fit here because the range varies. With h = 4, the point (3, 1/3) maps
        // to 205 + 140 = 345 and 140 - 8 = 132.
        const int x = 205 + static_cast<int>(c.x * 374 / (2 * c.half_range));
        const int y = 140 - static_cast<int>(c.y * 210 / (2 * c.half_range));
        // The box of half size 2 absorbs rounding at the segment's centre, yet is far smaller than
        // the grid spacing of about 31 by 17 pixels, so a neighbour's segment cannot be counted.
        EXPECT_EQ(lit_near(x, y, 2) > 0, c.drawn) << c.eq << ": " << c.x << ", " << c.y;
    }
}

TEST_F(FieldTest, NothingDrawnWithoutFieldOrRanges)
{
    const auto plot_area_lit = [] {
        int n = 0;
        for (int y = 35; y <= 245; ++y)
            for (int x = 18; x <= 392; ++x)
                n += getpixel(x, y) == 8;
        return n;
    };
    // Equation 13 has a slope in rf, but no direction field is drawn for it.
    N_prim = 13;
    field_direct();
    EXPECT_EQ(plot_area_lit(), 0);

    // No catalogue: every range is zero.
    set_ranges(0, 0, 0, 0);
    // A scale computed from these ranges would divide by zero. The screen is not cleared between
    // equations, so the single check after the loop catches a pixel drawn by any of them.
    for (int eq = 1; eq <= 13; ++eq) {
        N_prim = static_cast<int16_t>(eq);
        field_direct();
        line_pict(1, 1, 2, 2);
    }
    EXPECT_EQ(plot_area_lit(), 0);

    // A range of almost no width maps points far off the screen; the line clips.
    set_ranges(-1e-30, 1e-30, -1, 1);
    N_prim = 4;
    // At about 1.9e32 pixels per unit both ends lie far beyond the right edge and beyond the range
    // of an int. No part of the line crosses the plot area, so nothing may be lit.
    line_pict(1, 0, 2, 0);
    EXPECT_EQ(plot_area_lit(), 0);
}

} // namespace
