// Forward-mode dual numbers: a value with its partial derivatives by x and
// y, carried through the same templated right-hand sides as the plain
// number types. Comparisons look at the value alone, so that a formula takes
// the same branch with duals as with plain numbers. The functions round
// their argument to double and take double's function, as the right-hand
// sides do, and carry the exact derivative beside.
#pragma once

#include <cmath>
#include <type_traits>

namespace numeric {

template <typename S> struct Dual {
    S v = 0; // the value
    S dx = 0; // its derivative by x
    S dy = 0; // its derivative by y

    constexpr Dual() = default;
    // A constant.
    constexpr Dual(S value)
        : v(value)
    { }
    constexpr Dual(S value, S by_x, S by_y)
        : v(value)
        , dx(by_x)
        , dy(by_y)
    { }
    // Widening to a wider scalar is implicit, narrowing explicit, as the
    // plain number types round only where a formula says so.
    template <typename U>
    constexpr explicit(sizeof(U) > sizeof(S)) Dual(const Dual<U>& o)
        : v(static_cast<S>(o.v))
        , dx(static_cast<S>(o.dx))
        , dy(static_cast<S>(o.dy))
    { }

    friend constexpr Dual operator+(const Dual& a, const Dual& b)
    {
        return { a.v + b.v, a.dx + b.dx, a.dy + b.dy };
    }
    friend constexpr Dual operator-(const Dual& a, const Dual& b)
    {
        return { a.v - b.v, a.dx - b.dx, a.dy - b.dy };
    }
    friend constexpr Dual operator-(const Dual& a) { return { -a.v, -a.dx, -a.dy }; }
    friend constexpr Dual operator*(const Dual& a, const Dual& b)
    {
        // (uv)' = u'v + uv'
        return { a.v * b.v, a.dx * b.v + a.v * b.dx, a.dy * b.v + a.v * b.dy };
    }
    friend constexpr Dual operator/(const Dual& a, const Dual& b)
    {
        // (u/v)' = (u' - (u/v) v') / v
        const S q = a.v / b.v;
        return { q, (a.dx - q * b.dx) / b.v, (a.dy - q * b.dy) / b.v };
    }
    friend constexpr bool operator==(const Dual& a, const Dual& b) { return a.v == b.v; }
    friend constexpr bool operator<(const Dual& a, const Dual& b) { return a.v < b.v; }
    friend constexpr bool operator>(const Dual& a, const Dual& b) { return a.v > b.v; }
    friend constexpr bool operator<=(const Dual& a, const Dual& b) { return a.v <= b.v; }
    friend constexpr bool operator>=(const Dual& a, const Dual& b) { return a.v >= b.v; }
};

template <typename T> struct is_dual : std::false_type { };
template <typename S> struct is_dual<Dual<S>> : std::true_type { };
template <typename T> constexpr bool is_dual_v = is_dual<T>::value;

// The variables x and y at a point, each with its own derivative.
template <typename S> constexpr Dual<S> variable_x(S x)
{
    return { x, 1, 0 };
}
template <typename S> constexpr Dual<S> variable_y(S y)
{
    return { y, 0, 1 };
}

// The value of a plain number or of a dual.
template <typename T> constexpr auto value_of(const T& v)
{
    if constexpr (is_dual_v<T>)
        return v.v;
    else
        return v;
}

template <typename S> bool isfinite(const Dual<S>& a)
{
    return std::isfinite(a.v);
}

// f(a) with f'(a) = d: the chain rule.
template <typename S> Dual<S> chain(const Dual<S>& a, S f, S d)
{
    return { f, d * a.dx, d * a.dy };
}

template <typename S> Dual<S> sqrt(const Dual<S>& a)
{
    const S r = static_cast<S>(std::sqrt(static_cast<double>(a.v)));
    return chain(a, r, 1 / (2 * r));
}
template <typename S> Dual<S> exp(const Dual<S>& a)
{
    const S e = static_cast<S>(std::exp(static_cast<double>(a.v)));
    return chain(a, e, e);
}
template <typename S> Dual<S> log(const Dual<S>& a)
{
    return chain(a, static_cast<S>(std::log(static_cast<double>(a.v))), 1 / a.v);
}
template <typename S> Dual<S> sin(const Dual<S>& a)
{
    const double v = static_cast<double>(a.v);
    return chain(a, static_cast<S>(std::sin(v)), static_cast<S>(std::cos(v)));
}
template <typename S> Dual<S> cos(const Dual<S>& a)
{
    const double v = static_cast<double>(a.v);
    return chain(a, static_cast<S>(std::cos(v)), static_cast<S>(-std::sin(v)));
}
template <typename S> Dual<S> tan(const Dual<S>& a)
{
    const S t = static_cast<S>(std::tan(static_cast<double>(a.v)));
    return chain(a, t, 1 + t * t);
}
template <typename S> Dual<S> atan(const Dual<S>& a)
{
    return chain(a, static_cast<S>(std::atan(static_cast<double>(a.v))), 1 / (1 + a.v * a.v));
}
template <typename S> Dual<S> asin(const Dual<S>& a)
{
    return chain(a, static_cast<S>(std::asin(static_cast<double>(a.v))),
        1 / static_cast<S>(std::sqrt(static_cast<double>(1 - a.v * a.v))));
}
template <typename S> Dual<S> acos(const Dual<S>& a)
{
    return chain(a, static_cast<S>(std::acos(static_cast<double>(a.v))),
        -1 / static_cast<S>(std::sqrt(static_cast<double>(1 - a.v * a.v))));
}
template <typename S> Dual<S> fabs(const Dual<S>& a)
{
    return a.v < 0 ? -a : a;
}
// a^b. With a constant exponent the base may be negative (an integer power).
template <typename S> Dual<S> pow(const Dual<S>& a, const Dual<S>& b)
{
    const double base = static_cast<double>(a.v);
    const double exponent = static_cast<double>(b.v);
    const S p = static_cast<S>(std::pow(base, exponent));
    // d(a^b) = b a^(b-1) da + a^b ln(a) db
    const S by_a = exponent == 0 ? 0 : static_cast<S>(exponent * std::pow(base, exponent - 1));
    const bool constant_exponent = b.dx == 0 && b.dy == 0;
    const S by_b = constant_exponent || base <= 0 ? 0 : p * static_cast<S>(std::log(base));
    return { p, by_a * a.dx + by_b * b.dx, by_a * a.dy + by_b * b.dy };
}

} // namespace numeric
