// The pixel cut and the float roundings of plotted values.
#include <cmath>
#include <gtest/gtest.h>
#include <limits>

#include "plot/pixel.h"

namespace {

TEST(TruncPx, CutsTowardZeroAndPinsWhatNoIntHolds)
{
    const long double inf = std::numeric_limits<long double>::infinity();
    struct Case {
        long double v;
        int px;
    } const cases[] = {
        { 0.0L, 0 },
        { 0.75L, 0 },
        { -0.75L, 0 },
        { 3.0L, 3 },
        { -3.0L, -3 },
        // Just short of an integer: the nearest double is the integer itself.
        { std::nextafter(3.0L, 0.0L), 2 },
        { std::nextafter(-3.0L, 0.0L), -2 },
        { std::nextafter(999999.0L, 0.0L), 999998 },
        { std::nextafter(3.0L, 4.0L), 3 },
        { 999999.5L, 999999 },
        { -999999.5L, -999999 },
        // Pinned on its own side, far outside every screen.
        { 1.0e6L, 1000000 },
        { -1.0e6L, -1000000 },
        { 3.0e9L, 1000000 },
        { -3.0e9L, -1000000 },
        { inf, 1000000 },
        { -inf, -1000000 },
        { std::numeric_limits<long double>::quiet_NaN(), -1000000 },
    };
    for (const Case& c : cases)
        EXPECT_EQ(trunc_px(c.v), c.px) << static_cast<double>(c.v);
}

// Two neighbouring doubles rounded to float and stored back: the shape in
// which GCC's basic-block vectoriser loses the rounding. Not inlined, so
// that the values are unknown to the compiler.
[[gnu::noinline]] void round_pair(double* p)
{
    const float x = narrow(p[0]);
    const float y = narrow(p[1]);
    p[0] = x;
    p[1] = y;
}

TEST(Narrow, RoundsEachOfTwoNeighboursStoredBack)
{
    const double pairs[][2] = { { 1.6, 2.6 }, { -1.6, 4.0 }, { 0.1, -0.3 }, { 1e-3, 123456.789 } };
    for (const auto& pair : pairs) {
        double p[2] = { pair[0], pair[1] };
        round_pair(p);
        for (int i = 0; i < 2; ++i) {
            const volatile float expected = static_cast<float>(pair[i]);
            EXPECT_EQ(p[i], static_cast<double>(expected)) << pair[i];
        }
    }
}

} // namespace
