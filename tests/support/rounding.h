// The two roundings of the tests' own re-computations, written as the
// program writes its formulas: every formula in long double, every result
// stored as float.
#pragma once

namespace testing_support {

// A long double result stored as float.
inline float F(long double v)
{
    return static_cast<float>(v);
}

// A stored float taken into a formula.
inline long double L(float v)
{
    return v;
}

} // namespace testing_support
