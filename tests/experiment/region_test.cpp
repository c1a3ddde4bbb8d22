// The region shading: which parts of the phase window the hatch covers, the
// boundary it stops at, and the equations without a region.
#include <cmath>
#include <gtest/gtest.h>

#include "experiment/region.h"
#include "tests/experiment/run_harness.h"

namespace {

using harness::Range;
using testing_support::test_ranges;

// Inner outline of the phase window: columns 18 and 392, rows 35 and 245.
constexpr int in_x0 = 18, in_x1 = 392, in_y0 = 35, in_y1 = 245;

class RegionTest : public harness::RunTest {
protected:
    // Pixels of colour c in the inclusive rectangle.
    static long count(int x0, int y0, int x1, int y1, unsigned c)
    {
        long n = 0;
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x)
                n += getpixel(x, y) == c;
        return n;
    }
    // The window background is colour 7 and so is the hatch: the fill shows
    // as the pattern's clear bits, colour 0.
    static bool hatched(int x0, int y0, int x1, int y1) { return count(x0, y0, x1, y1, 0) > 0; }

    // Row of model ordinate y on the phase window (origin pixel row 140).
    static int row_of(double y)
    {
        const double sy = static_cast<float>(210 / (origin.maxY - origin.minY));
        return 140 - static_cast<int>(static_cast<float>(y) * sy);
    }
};

TEST_F(RegionTest, HorizontalBoundsOfEquations1And3)
{
    struct Case {
        int eq;
        Range r;
        double level;
    };
    for (const Case& c : { Case { 1, test_ranges[1], 1 }, Case { 3, test_ranges[3], 2 } }) {
        SCOPED_TRACE(c.eq);
        prepare(c.eq, c.r);
        reg_yes();
        const int top = row_of(c.level), bottom = row_of(-c.level);
        // Both boundaries run from outline to outline in colour 1.
        EXPECT_EQ(count(in_x0, top, in_x1, top, 1), in_x1 - in_x0 + 1);
        EXPECT_EQ(count(in_x0, bottom, in_x1, bottom, 1), in_x1 - in_x0 + 1);
        EXPECT_TRUE(hatched(in_x0 + 1, in_y0 + 1, in_x1 - 1, top - 1));
        EXPECT_TRUE(hatched(in_x0 + 1, bottom + 1, in_x1 - 1, in_y1 - 1));
        EXPECT_FALSE(hatched(in_x0 + 1, top + 1, in_x1 - 1, bottom - 1));
        // Every pixel of the bands is either background or hatch.
        EXPECT_EQ(count(in_x0 + 1, in_y0 + 1, in_x1 - 1, top - 1, 7)
                + count(in_x0 + 1, in_y0 + 1, in_x1 - 1, top - 1, 0),
            (in_x1 - in_x0 - 1) * (top - in_y0 - 1));
    }
}

TEST_F(RegionTest, Equation2FillsLeftAndRightSectors)
{
    prepare(2, test_ranges[2]);
    reg_yes();
    // The diagonals cross at the window centre and reach the outline corners.
    EXPECT_EQ(getpixel(205, 140), 1u);
    EXPECT_EQ(getpixel(in_x0, in_y0), 1u);
    EXPECT_EQ(getpixel(in_x1, in_y1), 1u);
    EXPECT_TRUE(hatched(in_x0 + 1, 120, 60, 160)); // left sector
    EXPECT_TRUE(hatched(350, 120, in_x1 - 1, 160)); // right sector
    EXPECT_FALSE(hatched(185, in_y0 + 1, 225, 100)); // top sector
    EXPECT_FALSE(hatched(185, 180, 225, in_y1 - 1)); // bottom sector
}

TEST_F(RegionTest, Equation6FillsBelowParabola)
{
    prepare(6, { -3, 3, -2, 2 });
    reg_yes();
    // The chain of chords passes through the origin pixel and (+-2, -2) on
    // the bottom outline.
    EXPECT_EQ(getpixel(205, 140), 1u);
    EXPECT_TRUE(hatched(190, 200, 220, in_y1 - 1)); // below the vertex
    EXPECT_FALSE(hatched(in_x0 + 1, in_y0 + 1, in_x1 - 1, 130)); // above it
    EXPECT_FALSE(hatched(in_x0 + 1, 200, 70, in_y1 - 1)); // beside the left branch
    EXPECT_FALSE(hatched(340, 200, in_x1 - 1, in_y1 - 1)); // beside the right branch
    // Along the centre column the hatch starts right below the vertex.
    for (int y = 150; y < in_y1; y += 8)
        EXPECT_TRUE(hatched(200, y, 210, y + 7)) << y;
}

TEST_F(RegionTest, MonochromeUsesWideDotsInColour1)
{
    kcr = 0;
    window_reset();
    define_program_windows();
    prepare(1, test_ranges[1]);
    reg_yes();
    // A monochrome window is dark; the hatch lights the wide dots, one
    // pixel in 16, anchored to the screen (bit 7 is the leftmost pixel of
    // an 8-pixel cell). Close dots would light twice as many.
    constexpr uint8_t wide_dots[8] = { 0x80, 0x00, 0x08, 0x00, 0x80, 0x00, 0x08, 0x00 };
    const int top = row_of(1), bottom = row_of(-1);
    long wrong = 0, lit = 0;
    for (int y = in_y0 + 1; y < in_y1; ++y)
        for (int x = in_x0 + 1; x < in_x1; ++x) {
            if (y >= top && y <= bottom)
                continue; // the boundaries and the band between them
            const unsigned want = wide_dots[y & 7] >> (7 - (x & 7)) & 1;
            lit += want;
            if (getpixel(x, y) != want && ++wrong <= 8)
                ADD_FAILURE() << "(" << x << "," << y << ") is " << getpixel(x, y) << ", want "
                              << want;
        }
    EXPECT_EQ(wrong, 0);
    EXPECT_GT(lit, 100);
    // Between the boundaries nothing is lit.
    EXPECT_EQ(count(in_x0 + 1, top + 1, in_x1 - 1, bottom - 1, 1), 0);
}

TEST_F(RegionTest, OtherEquationsLeaveWindowUnchanged)
{
    for (int eq : { 4, 5, 7, 8, 9, 10, 11, 12, 13 }) {
        SCOPED_TRACE(eq);
        prepare(eq, { -3, 3, -3, 3 });
        const IndexedImage before = harness::capture();
        reg_yes();
        EXPECT_EQ(harness::differing_pixels(before, harness::capture()), 0);
    }
}

} // namespace
