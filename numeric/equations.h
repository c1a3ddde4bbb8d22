// The right-hand sides of the 13 model equations and of a lab's typed
// formulas, one equation number N at a time, in any number type T: float,
// the program's own, double and long double for the records, and a dual
// number for derivatives. Each formula is evaluated in the wide type of T
// (long double, or a long double dual), the standard functions take
// doubles, and every stored value is rounded to T, so that with float the
// slopes match the program's own arithmetic bit for bit. Nothing global is
// read or set: a lab's formulas come with its model.
#pragma once

#include <cmath>
#include <cstddef>
#include <type_traits>

#include "numeric/dual.h"
#include "numeric/formula.h"
#include "numeric/model.h"

namespace rhs {

// 1e-4 held as a float (9.9999997e-05).
constexpr float Eps = 1e-4f;
// Slope returned where the direction is vertical: the float nearest 1e11.
constexpr float vertical_slope = 1e11f;
// Equations 5 and 7 and the small-slope test of equation 3 use 1e-4 as a double.
constexpr double eps64 = 1e-4;

// -value when value < 0, else value, in the number type of a run.
template <typename T> T abs_n(T value)
{
    return value < 0 ? -value : value;
}

inline double sqrt_d(long double v)
{
    return std::sqrt(static_cast<double>(v));
}
inline double fabs_d(long double v)
{
    return std::fabs(static_cast<double>(v));
}
// The same of a dual: its square root, and the size of its value (fabs_d
// is only ever compared).
template <typename S> numeric::Dual<S> sqrt_d(const numeric::Dual<S>& v)
{
    return numeric::sqrt(v);
}
template <typename S> double fabs_d(const numeric::Dual<S>& v)
{
    return std::fabs(static_cast<double>(v.v));
}

// The square root and fourth power of a formula of number type T: in double
// as the program takes them, for float and double alike; in long double for
// a long double run, the wider twin that shows where a double run rounds.
template <typename T, typename W> W sqrt_n(W v)
{
    if constexpr (std::is_same_v<T, long double>)
        return std::sqrt(v);
    else
        return static_cast<W>(sqrt_d(v));
}
template <typename T> numeric::wide_t<T> pow4_n(T v)
{
    using W = numeric::wide_t<T>;
    if constexpr (std::is_same_v<T, long double>)
        return (v * v) * (v * v);
    else if constexpr (numeric::is_dual_v<T>)
        return numeric::pow(W(v), W(4.0L));
    else
        return static_cast<long double>(std::pow(static_cast<double>(v), 4.0));
}

// Expression i of a lab's formula f at (x, y), stored in the number type T;
// false where it is undefined or its value does not fit T.
template <typename T> bool lab_value(const formula::Formula* f, size_t i, T x, T y, T& v)
{
    using W = numeric::wide_t<T>;
    const W vars[2] = { x, y };
    W value;
    if (f == nullptr || i >= f->exprs.size() || !formula::evaluate(f->exprs[i], vars, value))
        return false;
    v = static_cast<T>(value);
    using numeric::isfinite;
    using std::isfinite;
    return isfinite(v);
}

template <int N, typename T = float> T funcx_n(const numeric::Model& m, T x, T y)
{
    using ld = numeric::wide_t<T>;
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
        return lab_value<T>(m.rhs, 0, x, y, v) ? v : T(0);
    } else
        return 0;
}

template <int N, typename T = float> T funcy_n(const numeric::Model& m, T x, T y)
{
    using ld = numeric::wide_t<T>;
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
        return lab_value<T>(m.rhs, 1, x, y, v) ? v : T(0);
    } else
        return 0;
}

// x' and y' of system N at (x, y); false where they are undefined (a lab's
// formula only: the catalogue's systems are defined everywhere).
template <int N, typename T = float> bool system_n(const numeric::Model& m, T x, T y, T& fx, T& fy)
{
    if constexpr (N == lab_system) {
        return lab_value<T>(m.rhs, 0, x, y, fx) && lab_value<T>(m.rhs, 1, x, y, fy);
    } else {
        fx = funcx_n<N, T>(m, x, y);
        fy = funcy_n<N, T>(m, x, y);
        return true;
    }
}

// The slope dy/dx of equation N at (x, y); for a system, y'/x'. `undefined`
// tells whether the right-hand side is undefined at the point.
template <int N, typename T = float> T rf_n(const numeric::Model& m, T x, T y, bool& undefined)
{
    using ld = numeric::wide_t<T>;
    // The slope is built as a direction (f1, f2); f1 = 0 marks a vertical
    // direction, and every undefined point leaves it at 0.
    T f1 = 0;
    T f2 = 0;
    bool FF = false;
    [[maybe_unused]] const T r = abs_n(y);
    [[maybe_unused]] const T p = abs_n(x);
    [[maybe_unused]] const ld X = x;
    [[maybe_unused]] const ld Y = y;

    if constexpr (N == 1) {
        FF = true;
        if (r <= 1) {
            f1 = 1;
            f2 = static_cast<T>(-sqrt_n<T>(1 - Y * Y));
            FF = false;
        } else if (fabs_d(static_cast<ld>(r) - 1) < Eps) {
            f1 = 1;
            f2 = 0;
            FF = false;
        }
    } else if constexpr (N == 2) {
        FF = true;
        if (p < 0.001) {
            if (y > 0) {
                f1 = 1;
                f2 = static_cast<T>(1e21);
                FF = false;
            } else if (y < 0) {
                f1 = 1;
                f2 = 0;
                FF = false;
            }
        } else if (r >= 2 * static_cast<ld>(p)) {
            f1 = x;
            f2 = static_cast<T>(Y + sqrt_n<T>(Y * Y - 4 * X * X));
            FF = false;
        } else if (fabs_d(static_cast<ld>(r) - 2 * static_cast<ld>(p)) < Eps) {
            f1 = x;
            f2 = y;
            FF = false;
        }
    } else if constexpr (N == 3) {
        const int signy = y < 0 ? -1 : 1;
        FF = true;
        if (r < eps64) {
            f1 = 1;
            f2 = static_cast<T>(2e6 * signy);
            FF = false;
        } else if (r <= 2) {
            f1 = y;
            f2 = static_cast<T>(sqrt_n<T>(4 - Y * Y));
            FF = false;
        } else if (r < 2 + static_cast<ld>(Eps)) {
            f1 = y;
            f2 = 0;
            FF = false;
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
            f2 = static_cast<T>(sqrt_n<T>(static_cast<ld>(q)) - X);
        } else if (-Eps < q) {
            f1 = 1;
            f2 = -x;
        } else {
            FF = true;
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
        f1 = funcx_n<N, T>(m, x, y);
        f2 = funcy_n<N, T>(m, x, y);
    } else if constexpr (N == 13) {
        f1 = 1;
        f2 = static_cast<T>((-X * Y) * (1 - X * X));
    } else if constexpr (N == lab_equation) {
        if (lab_value<T>(m.rhs, 0, x, y, f2))
            f1 = 1;
        else
            FF = true;
    } else if constexpr (N == lab_system) {
        if (!system_n<N, T>(m, x, y, f1, f2)) {
            f1 = 0;
            FF = true;
        }
    }

    undefined = FF;
    if (f1 == 0)
        return static_cast<T>(vertical_slope);
    return static_cast<T>(static_cast<ld>(f2) / f1);
}

} // namespace rhs
