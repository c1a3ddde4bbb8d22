// An equation as a value: which right-hand side it is (a catalogue number,
// or a lab's typed equation or system with its formulas), its ranges in
// model units, and the number types its formulas are computed in. Nothing
// global is read or set by evaluating it (numeric/equations.h).
#pragma once

#include <type_traits>

#include "numeric/dual.h"
#include "numeric/formula.h"
#include "plot/catalogue.h"

namespace numeric {

// The phase window's ranges, in model units.
struct Ranges {
    double min_x = 0, max_x = 0, min_y = 0, max_y = 0;
};

struct Model {
    Model() = default;
    explicit Model(int n, const formula::Formula* f = nullptr,
        const formula::Formula* exact_solution = nullptr, Ranges r = {})
        : number(n)
        , rhs(f)
        , exact(exact_solution)
        , ranges(r)
    { }

    // 1..13 of the catalogue, lab_equation or lab_system; any other number
    // has no formulas (a vertical direction, defined everywhere).
    int number = 0;
    // A lab's right-hand side, and its exact solution or null.
    const formula::Formula* rhs = nullptr;
    const formula::Formula* exact = nullptr;
    Ranges ranges;

    // A system in time (9-12 and a lab's), else an equation in x.
    bool system() const { return is_system_equation(number); }
};

// Whether number n has formulas of its own.
constexpr bool has_formulas(int n)
{
    return (n >= 1 && n <= 13) || n == lab_equation || n == lab_system;
}

// The number type a formula of values of type T is evaluated in: long double
// for the plain types, a long double dual for a dual.
template <typename T> struct wide {
    using type = long double;
};
template <typename S> struct wide<Dual<S>> {
    using type = Dual<long double>;
};
template <typename T> using wide_t = typename wide<T>::type;

// Calls f(std::integral_constant<int, N>{}) with the compiled number of
// equation n: its own for the catalogue and the labs, 0 for a first-order
// number without formulas, 14 for a system without them. Every table of
// compiled code on equations is reached through here.
template <typename F> decltype(auto) with_equation(int n, F&& f)
{
    switch (n) {
    case 1:
        return f(std::integral_constant<int, 1> {});
    case 2:
        return f(std::integral_constant<int, 2> {});
    case 3:
        return f(std::integral_constant<int, 3> {});
    case 4:
        return f(std::integral_constant<int, 4> {});
    case 5:
        return f(std::integral_constant<int, 5> {});
    case 6:
        return f(std::integral_constant<int, 6> {});
    case 7:
        return f(std::integral_constant<int, 7> {});
    case 8:
        return f(std::integral_constant<int, 8> {});
    case 9:
        return f(std::integral_constant<int, 9> {});
    case 10:
        return f(std::integral_constant<int, 10> {});
    case 11:
        return f(std::integral_constant<int, 11> {});
    case 12:
        return f(std::integral_constant<int, 12> {});
    case 13:
        return f(std::integral_constant<int, 13> {});
    case lab_equation:
        return f(std::integral_constant<int, lab_equation> {});
    case lab_system:
        return f(std::integral_constant<int, lab_system> {});
    default:
        return n < 9 ? f(std::integral_constant<int, 0> {}) : f(std::integral_constant<int, 14> {});
    }
}

} // namespace numeric
