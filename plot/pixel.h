// Pixel coordinates from plotted values, and the float roundings that the
// plotted values go through.
#pragma once

// A long double formula stored as a float point, slope or step.
inline float F(long double v)
{
    return static_cast<float>(v);
}

// A double (a start point of the catalogue) rounded to float.
//
// The rounding goes through a volatile: GCC 12.2 at -O2 drops a
// double -> float -> double round trip of two neighbouring doubles once the
// basic-block vectoriser has turned the pair into one vector conversion
// each way (cvtpd2ps / cvtps2pd); a later simplification folds the two
// conversions into nothing. The smallest case:
//
//     double p[2] = { 1.6, 2.6 };
//     int main()
//     {
//         float s0 = static_cast<float>(p[0]), s1 = static_cast<float>(p[1]);
//         p[0] = s0;
//         p[1] = s1;
//         std::printf("%.17g\n", p[0]);
//     }
//
// prints 1.6000000000000001 with g++ -O2 (and -O3), 1.6000000238418579 with
// -O1, with -O2 -fno-tree-slp-vectorize and with clang. Every double that is
// rounded to float and may be stored back goes through here.
inline float narrow(double v)
{
    volatile float f = static_cast<float>(v);
    return f;
}

// A pixel coordinate cut toward zero. A value no int can hold (a range of
// almost zero width, an overflowed point) is pinned far outside every
// screen on its own side, where the clipping primitives and the window
// tests leave it; NaN goes to the negative side.
//
// The cut goes through double: a long double cut straight to int switches
// the x87 rounding mode twice, which costs more than the rest of a plotted
// point. Rounding v to the nearest double d cannot pass an integer, as
// integers of this size are doubles, but it can land on one just beyond v;
// that step away from zero is taken back.
[[gnu::always_inline]] inline int trunc_px(long double v)
{
    constexpr long double limit = 1.0e6L;
    if (!(v > -limit))
        return -static_cast<int>(limit);
    if (!(v < limit))
        return static_cast<int>(limit);
    const double d = static_cast<double>(v);
    int n = static_cast<int>(d);
    if (static_cast<double>(n) == d && static_cast<long double>(d) != v) {
        if (v > 0 && v < d)
            --n;
        else if (v < 0 && v > d)
            ++n;
    }
    return n;
}
