// The right-hand sides of the 13 model equations, the direction field of the
// current equation and the mapping of model segments into the phase window.
#pragma once

#include <cmath>
#include <cstdint>
#include <type_traits>

#include "experiment/formula.h"
#include "plot/catalogue.h"

// 1 after rf when the right-hand side is undefined at the point, else 0.
extern int16_t FF;

// 1e-4 held as a float (9.9999997e-05).
constexpr float Eps = 1e-4f;
// Slope returned where the direction is vertical: the float nearest 1e11.
constexpr float vertical_slope = 1e11f;

// Slope dy/dx of equation N_prim at (x, y); for a system, y'/x'. Sets FF.
float rf(float x, float y);
// x' and y' of system N_prim (9..12); 0 for any other equation.
float funcx(float x, float y);
float funcy(float x, float y);
// -value when value < 0, else value.
inline float abs_f(float value)
{
    return value < 0 ? -value : value;
}
// The same in the number type of a run (float or double).
template <typename T> T abs_n(T value)
{
    return value < 0 ? -value : value;
}

// Draws the direction field of N_prim in the phase window (window 5),
// a 12 x 12 grid of short segments.
void field_direct();
// Draws the segment from model point (x, y) to (x1, y1) in the phase window.
void line_pict(float x, float y, float x1, float y1);

// FF back to 0 and no lab formula, for tests.
void rhs_reset();

// The formulas themselves, one equation number N at a time: rf, funcx and
// funcy are these for N = N_prim. A numerical method that runs many steps on
// one equation uses them directly, so that the formula is compiled into its
// step. Points and slopes are of the number type T: float, the program's
// own, by default, double for a record run in double precision. Each
// formula is evaluated in long double, the standard functions take doubles,
// and every stored value is rounded to T, so that with float the slopes
// match the program's own arithmetic bit for bit.
namespace rhs {

// Equations 5 and 7 and the small-slope test of equation 3 use 1e-4 as a double.
constexpr double eps64 = 1e-4;

inline double sqrt_d(long double v)
{
    return std::sqrt(static_cast<double>(v));
}
inline double fabs_d(long double v)
{
    return std::fabs(static_cast<double>(v));
}
// The square root and fourth power of a formula of number type T: in double
// as the program takes them, for float and double alike; in long double for
// a long double run, the wider twin that shows where a double run rounds.
template <typename T> long double sqrt_n(long double v)
{
    if constexpr (std::is_same_v<T, long double>)
        return std::sqrt(v);
    else
        return sqrt_d(v);
}
template <typename T> long double pow4_n(T v)
{
    if constexpr (std::is_same_v<T, long double>)
        return (v * v) * (v * v);
    else
        return static_cast<long double>(std::pow(static_cast<double>(v), 4.0));
}

// The typed right-hand side of a lab's equation, current while N_prim is
// lab_equation (one expression, y') or lab_system (two, x' and y'); in x, y.
extern formula::Formula lab;

// Expression i of `lab` at (x, y), stored in the number type T; false where
// it is undefined or its value does not fit T.
template <typename T> bool lab_value(size_t i, T x, T y, T& v)
{
    const long double vars[2] = { x, y };
    long double value;
    if (i >= lab.exprs.size() || !formula::evaluate(lab.exprs[i], vars, value))
        return false;
    v = static_cast<T>(value);
    return std::isfinite(v);
}

template <int N, typename T = float> T funcx_n(T x, T y)
{
    using ld = long double;
    if constexpr (N == 9)
        return static_cast<T>(1 - static_cast<ld>(y) * y);
    else if constexpr (N == 10)
        return static_cast<T>(static_cast<ld>(y) - static_cast<ld>(0.1) * x);
    else if constexpr (N == 11)
        return static_cast<T>(
            static_cast<ld>(y) - (static_cast<ld>(x) * x + static_cast<ld>(y) * y) * x);
    else if constexpr (N == 12)
        return static_cast<T>(-static_cast<ld>(x) + 2 * static_cast<ld>(y));
    else if constexpr (N == lab_system) {
        T v = 0;
        return lab_value<T>(0, x, y, v) ? v : 0;
    } else
        return 0;
}

template <int N, typename T = float> T funcy_n(T x, T y)
{
    using ld = long double;
    if constexpr (N == 9)
        return static_cast<T>((static_cast<ld>(x) * y) * (2 * static_cast<ld>(y) + 1));
    else if constexpr (N == 10)
        return static_cast<T>(-static_cast<ld>(x) - static_cast<ld>(0.1) * y);
    else if constexpr (N == 11)
        return static_cast<T>(
            -static_cast<ld>(x) - (static_cast<ld>(x) * x + static_cast<ld>(y) * y) * y);
    else if constexpr (N == 12)
        return static_cast<T>(-2 * static_cast<ld>(x) + y);
    else if constexpr (N == lab_system) {
        T v = 0;
        return lab_value<T>(1, x, y, v) ? v : 0;
    } else
        return 0;
}

// x' and y' of system N at (x, y); false where they are undefined (a lab's
// formula only: the catalogue's systems are defined everywhere).
template <int N, typename T = float> bool system_n(T x, T y, T& fx, T& fy)
{
    if constexpr (N == lab_system) {
        return lab_value<T>(0, x, y, fx) && lab_value<T>(1, x, y, fy);
    } else {
        fx = funcx_n<N, T>(x, y);
        fy = funcy_n<N, T>(x, y);
        return true;
    }
}

// rf of equation N; sets FF.
template <int N, typename T = float> T rf_n(T x, T y)
{
    using ld = long double;
    // The slope is built as a direction (f1, f2); f1 = 0 marks a vertical
    // direction, and every undefined point leaves it at 0.
    T f1 = 0;
    T f2 = 0;
    FF = 0;
    [[maybe_unused]] const T r = abs_n(y);
    [[maybe_unused]] const T p = abs_n(x);
    [[maybe_unused]] const ld X = x;
    [[maybe_unused]] const ld Y = y;

    if constexpr (N == 1) {
        FF = 1;
        if (r <= 1) {
            f1 = 1;
            f2 = static_cast<T>(-sqrt_n<T>(1 - Y * Y));
            FF = 0;
        } else if (fabs_d(static_cast<ld>(r) - 1) < Eps) {
            f1 = 1;
            f2 = 0;
            FF = 0;
        }
    } else if constexpr (N == 2) {
        FF = 1;
        if (p < 0.001) {
            if (y > 0) {
                f1 = 1;
                f2 = static_cast<T>(1e21);
                FF = 0;
            } else if (y < 0) {
                f1 = 1;
                f2 = 0;
                FF = 0;
            }
        } else if (r >= 2 * static_cast<ld>(p)) {
            f1 = x;
            f2 = static_cast<T>(Y + sqrt_n<T>(Y * Y - 4 * X * X));
            FF = 0;
        } else if (fabs_d(static_cast<ld>(r) - 2 * static_cast<ld>(p)) < Eps) {
            f1 = x;
            f2 = y;
            FF = 0;
        }
    } else if constexpr (N == 3) {
        const int signy = y < 0 ? -1 : 1;
        FF = 1;
        if (r < eps64) {
            f1 = 1;
            f2 = static_cast<T>(2e6 * signy);
            FF = 0;
        } else if (r <= 2) {
            f1 = y;
            f2 = static_cast<T>(sqrt_n<T>(4 - Y * Y));
            FF = 0;
        } else if (r < 2 + static_cast<ld>(Eps)) {
            f1 = y;
            f2 = 0;
            FF = 0;
        }
    } else if constexpr (N == 4) {
        f1 = 1;
        f2 = static_cast<T>((Y * Y - 1) * static_cast<ld>(0.5));
    } else if constexpr (N == 5) {
        const T s = static_cast<T>((X * Y) * (2 * Y + 1));
        const int sig = s < 0 ? -1 : (s > 0 ? 1 : 0);
        if (fabs_d(static_cast<ld>(r) - 1) > eps64) {
            f1 = static_cast<T>(1 - Y * Y);
            f2 = s;
        } else if (p > eps64) {
            f1 = 1;
            f2 = static_cast<T>(1e6 * sig);
        }
    } else if constexpr (N == 6) {
        const T q = static_cast<T>(X * X + 2 * Y);
        if (q >= 0) {
            f1 = 1;
            f2 = static_cast<T>(sqrt_n<T>(q) - X);
        } else if (-Eps < q) {
            f1 = 1;
            f2 = -x;
        } else {
            FF = 1;
        }
    } else if constexpr (N == 7) {
        if (fabs_d(static_cast<ld>(r) - 1) > eps64) {
            f1 = static_cast<T>(1 - Y * Y);
            f2 = x;
        } else if (p > eps64) {
            f1 = 1;
            f2 = static_cast<T>(static_cast<ld>(1e6) * X);
        }
    } else if constexpr (N == 8) {
        f1 = 1;
        f2 = static_cast<T>(1 - pow4_n<T>(y));
    } else if constexpr (N >= 9 && N <= 12) {
        f1 = funcx_n<N, T>(x, y);
        f2 = funcy_n<N, T>(x, y);
    } else if constexpr (N == 13) {
        f1 = 1;
        f2 = static_cast<T>((-X * Y) * (1 - X * X));
    } else if constexpr (N == lab_equation) {
        if (lab_value<T>(0, x, y, f2))
            f1 = 1;
        else
            FF = 1;
    } else if constexpr (N == lab_system) {
        if (!system_n<N, T>(x, y, f1, f2)) {
            f1 = 0;
            FF = 1;
        }
    }

    if (f1 == 0)
        return static_cast<T>(vertical_slope);
    return static_cast<T>(static_cast<ld>(f2) / f1);
}

} // namespace rhs
