// The pixel of a point is cut toward zero from the long-double quotient, also
// where that quotient lies closer to an integer than a double can tell apart.
#include <cmath>
#include <gtest/gtest.h>
#include <string>

#include "experiment/methods.h"
#include "tests/experiment/run_harness.h"

namespace {

class MethodsPixelTest : public harness::RunTest { };

TEST_F(MethodsPixelTest, CutTowardZeroFromTheLongDoubleQuotient)
{
    // Equation 8 maps (1 - y) / yy_step to rows below the centre row 140.
    // With y = 2^-60, 1 - y is just below 1 in long double but rounds to 1.0
    // in double; a reversed range (yy_step < 0) gives the mirror case.
    prepare(8, { -187, 187, -105, 105 });
    const float tiny = std::ldexp(1.0f, -60);
    struct Case {
        float y, yy_step;
        int row;
    };
    const Case cases[] = {
        { tiny, 1, 140 }, // 1 - 2^-60: row offset 0, not 1
        { -tiny, 1, 141 }, // 1 + 2^-60: offset 1
        { tiny, -1, 140 }, // -(1 - 2^-60): offset 0, not -1
        { -tiny, -1, 139 }, // -(1 + 2^-60): offset -1
        { 0, 1, 141 },
        { 1, 1, 140 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.y) + " / " + std::to_string(c.yy_step));
        const IndexedImage before = harness::capture();
        ASSERT_EQ(putp(0, c.y, 1, c.yy_step, 12), 0);
        EXPECT_EQ(getpixel(205, c.row), 12u);
        EXPECT_EQ(harness::differing_pixels(before, harness::capture()), 1);
        putpixel(205, c.row, 0);
    }
}

TEST_F(MethodsPixelTest, HugeAndUndefinedQuotientsDrawNothing)
{
    prepare(4, { -187, 187, -105, 105 });
    const IndexedImage before = harness::capture();
    const float cases[][2] = {
        { 2e6f, 0 },
        { -2e6f, 0 },
        { 0, 1e30f },
        { INFINITY, 0 },
        { NAN, 0 },
        { 0, NAN },
    };
    for (const auto& c : cases)
        EXPECT_EQ(putp(c[0], c[1], 1, 1, 12), 1) << c[0] << ", " << c[1];
    EXPECT_EQ(harness::differing_pixels(before, harness::capture()), 0);
}

} // namespace
