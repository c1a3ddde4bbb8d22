// Pixel coordinates from plotted values.
#pragma once

// A pixel coordinate cut toward zero. A value no int can hold (a range of
// almost zero width, an overflowed point, NaN) is pinned far outside every
// screen, where the clipping primitives leave it.
inline int trunc_px(long double v)
{
    constexpr long double limit = 1.0e6L;
    if (!(v > -limit))
        return -static_cast<int>(limit);
    if (!(v < limit))
        return static_cast<int>(limit);
    return static_cast<int>(v);
}
