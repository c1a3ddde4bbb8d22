// The four methods as steppers over a model and a number type: explicit
// Euler, Heun, the step-controlled Euler method and the classical
// Runge-Kutta method. Every formula is evaluated in long double in the
// grouping of the method's definition and rounded to T when stored or
// passed, the standard functions take doubles, so that with float a
// trajectory matches the program's own arithmetic pixel for pixel.
//
// A run makes millions of steps on one equation with one method, so each
// stepper is compiled for one equation number N, with the equation's
// formulas built into the step.
#pragma once

#include <cmath>
#include <cstdint>

#include "numeric/equations.h"
#include "numeric/model.h"

namespace numeric {

using ld = long double;

// Tolerance band of the controlled method: the step doubles below al * E0
// and is halved above b * E0, at most max_halvings times net.
constexpr float al = 0.2f;
constexpr float b = 5.0f;
constexpr int max_halvings = 30;

// The state of one run: the current point, the step of the controlled
// method with its net number of halvings (each halving adds 1, each
// doubling subtracts 1), and the values that a run does not change: H0, E0
// of the tolerance band. After each step of the controlled method: the
// estimate it compared with the band and whether it accepted the step, and
// for a rejected step the point it reached.
template <typename T> struct RunOf {
    T x;
    T y;
    T H;
    T H0;
    T E0;
    int kkk = 0;
    T estimate = 0;
    bool accepted = true;
    T trial_x = 0, trial_y = 0;
};

// A long double formula stored in the number type of a run.
template <typename T> T R(ld v)
{
    return static_cast<T>(v);
}

using rhs::abs_n;

// The screen's runs take the system branch for every number from 9 on, so
// that equation 13, which has no system formulas, stays where it starts. The
// runs without a screen step equation 13 as the first-order equation it is.
template <int N> constexpr bool is_system = N >= 9 && N != lab_equation;
template <int N> constexpr bool is_true_system = is_system<N>&& N != 13;

// The steppers take the system branch for a system (System), else the
// first-order branch; false when the right-hand side was undefined at a
// point of the step. A rejected step of the controlled method leaves the
// point as it was, with the step halved.
// rf(x, y) of equation N, and whether the right-hand side is defined there.
template <int N, typename T> bool slope(const Model& m, T x, T y, T& f)
{
    bool undefined = false;
    f = rhs::rf_n<N, T>(m, x, y, undefined);
    return !undefined;
}

// One step of each method on equation N; false when the right-hand side was
// undefined.
template <int N, bool System = is_system<N>, typename T = float>
bool euler(const Model& m, RunOf<T>& r)
{
    const T H0 = r.H0;
    if constexpr (!System) {
        T f;
        if (!slope<N, T>(m, r.x, r.y, f))
            return false;
        r.y = R<T>(static_cast<ld>(H0) * f + r.y);
        r.x = R<T>(static_cast<ld>(r.x) + H0);
    } else {
        T f1, f2;
        if (!rhs::system_n<N, T>(m, r.x, r.y, f1, f2))
            return false;
        r.y = R<T>(static_cast<ld>(H0) * f2 + r.y);
        r.x = R<T>(static_cast<ld>(H0) * f1 + r.x);
    }
    return true;
}

template <int N, bool System = is_system<N>, typename T = float>
bool heun(const Model& m, RunOf<T>& r)
{
    const T H0 = r.H0;
    if constexpr (!System) {
        T f;
        if (!slope<N, T>(m, r.x, r.y, f))
            return false;
        const T yi = r.y;
        r.y = R<T>(static_cast<ld>(H0) * f + yi);
        T f1;
        if (!slope<N, T>(m, R<T>(static_cast<ld>(r.x) + H0), r.y, f1))
            return false;
        // Euler predictor plus half the change of slope: the trapezoid.
        r.y = R<T>((static_cast<ld>(H0) * f + yi) + ((static_cast<ld>(f1) - f) * H0) / 2);
        r.x = R<T>(static_cast<ld>(r.x) + H0);
    } else {
        T f1, f2;
        if (!rhs::system_n<N, T>(m, r.x, r.y, f1, f2))
            return false;
        const T xi = r.x;
        const T yi = r.y;
        r.y = R<T>(static_cast<ld>(H0) * f2 + yi);
        r.x = R<T>(static_cast<ld>(H0) * f1 + xi);
        T z1, z2;
        if (!rhs::system_n<N, T>(m, r.x, r.y, z2, z1))
            return false;
        r.y = R<T>(((static_cast<ld>(f2) + z1) * H0) / 2 + yi);
        r.x = R<T>(((static_cast<ld>(f1) + z2) * H0) / 2 + xi);
    }
    return true;
}

template <int N, bool System = is_system<N>, typename T = float>
bool controlled_euler(const Model& m, RunOf<T>& r)
{
    const T xi = r.x;
    const T yi = r.y;
    const T H = r.H;
    T di;
    if constexpr (!System) {
        T f;
        if (!slope<N, T>(m, r.x, r.y, f))
            return false;
        r.x = R<T>(static_cast<ld>(r.x) + H);
        r.y = R<T>(static_cast<ld>(H) * f + r.y);
        T f1;
        if (!slope<N, T>(m, r.x, r.y, f1))
            return false;
        // The distance between this Euler point and the Heun point.
        di = abs_n(R<T>((static_cast<ld>(f1) - f) * (static_cast<ld>(H) * 0.5)));
    } else {
        T f1, f2;
        if (!rhs::system_n<N, T>(m, r.x, r.y, f1, f2))
            return false;
        r.x = R<T>(static_cast<ld>(H) * f1 + r.x);
        r.y = R<T>(static_cast<ld>(H) * f2 + r.y);
        T z1, z2;
        if (!rhs::system_n<N, T>(m, r.x, r.y, z1, z2))
            return false;
        const double dy = static_cast<double>((static_cast<ld>(z2) - f2) * 0.5 * H);
        const double dx
            = static_cast<double>((static_cast<ld>(z1) - f1) * (static_cast<ld>(H) * 0.5));
        di = R<T>(std::sqrt(static_cast<double>(
            static_cast<ld>(std::pow(dy, 2.0)) + static_cast<ld>(std::pow(dx, 2.0)))));
    }

    const T E0 = r.E0;
    r.estimate = di;
    r.accepted = true;
    if (static_cast<ld>(al) * E0 > di) {
        r.H = R<T>(2 * static_cast<ld>(r.H));
        --r.kkk;
    } else if (static_cast<ld>(b) * E0 < di && r.kkk < max_halvings) {
        // Rejected: the next turn retries from the same point with half the step.
        r.trial_x = r.x;
        r.trial_y = r.y;
        r.x = xi;
        r.y = yi;
        r.H = R<T>(static_cast<ld>(r.H) / 2);
        ++r.kkk;
        r.accepted = false;
    }
    return true;
}

template <int N, bool System = is_system<N>, typename T = float>
bool runge_kutta(const Model& m, RunOf<T>& r)
{
    const T H0 = r.H0;
    const T x = r.x;
    const T y = r.y;
    if constexpr (!System) {
        T s;
        // k1 = h f(x, y)
        if (!slope<N, T>(m, x, y, s))
            return false;
        const T f = R<T>(static_cast<ld>(s) * H0);
        // k2 = h f(x + h/2, y + k1/2)
        T xi = R<T>(static_cast<ld>(x) + static_cast<ld>(H0) / 2);
        T yi = R<T>(static_cast<ld>(y) + static_cast<ld>(f) / 2);
        if (!slope<N, T>(m, xi, yi, s))
            return false;
        const T f1 = R<T>(static_cast<ld>(s) * H0);
        // k3 = h f(x + h/2, y + k2/2)
        yi = R<T>(static_cast<ld>(y) + static_cast<ld>(f1) / 2);
        if (!slope<N, T>(m, xi, yi, s))
            return false;
        const T f2 = R<T>(static_cast<ld>(s) * H0);
        // k4 = h f(x + h, y + k3)
        xi = R<T>(static_cast<ld>(x) + H0);
        yi = R<T>(static_cast<ld>(y) + f2);
        if (!slope<N, T>(m, xi, yi, s))
            return false;
        const T f3 = R<T>(static_cast<ld>(s) * H0);
        // y + (k1 + 2 k2 + 2 k3 + k4) / 6, at x + h
        r.y = R<T>(((static_cast<ld>(f1) + f2) * 2 + f + f3) / 6 + y);
        r.x = xi;
    } else {
        const T xi = x;
        const T yi = y;
        // k1 = h (fx, fy)(x, y)
        T vx, vy;
        if (!rhs::system_n<N, T>(m, x, y, vx, vy))
            return false;
        const T f1 = R<T>(static_cast<ld>(vx) * H0);
        const T f2 = R<T>(static_cast<ld>(vy) * H0);
        // k2 = h (fx, fy)((x, y) + k1/2)
        T ax = R<T>(static_cast<ld>(x) + static_cast<ld>(f1) / 2);
        T ay = R<T>(static_cast<ld>(y) + static_cast<ld>(f2) / 2);
        if (!rhs::system_n<N, T>(m, ax, ay, vx, vy))
            return false;
        const T p1 = R<T>(static_cast<ld>(vx) * H0);
        const T p2 = R<T>(static_cast<ld>(vy) * H0);
        // k3 = h (fx, fy)((x, y) + k2/2)
        ax = R<T>(static_cast<ld>(x) + static_cast<ld>(p1) / 2);
        ay = R<T>(static_cast<ld>(y) + static_cast<ld>(p2) / 2);
        if (!rhs::system_n<N, T>(m, ax, ay, vx, vy))
            return false;
        const T p3 = R<T>(static_cast<ld>(vx) * H0);
        const T p4 = R<T>(static_cast<ld>(vy) * H0);
        // k4 = h (fx, fy)((x, y) + k3)
        ax = R<T>(static_cast<ld>(x) + p3);
        ay = R<T>(static_cast<ld>(y) + p4);
        if (!rhs::system_n<N, T>(m, ax, ay, vx, vy))
            return false;
        const T p5 = R<T>(static_cast<ld>(vx) * H0);
        const T p6 = R<T>(static_cast<ld>(vy) * H0);
        // (x, y) + (k1 + 2 k2 + 2 k3 + k4) / 6
        r.y = R<T>(((static_cast<ld>(p2) + p4) * 2 + f2 + p6) / 6 + yi);
        r.x = R<T>(((static_cast<ld>(p1) + p3) * 2 + f1 + p5) / 6 + xi);
    }
    return true;
}

// One step of method Mt on equation N; method 0 (no such method) leaves the
// point where it is.
template <int Mt, int N, bool System = is_system<N>, typename T = float>
bool step_of(const Model& m, RunOf<T>& r)
{
    if constexpr (Mt == 1)
        return euler<N, System, T>(m, r);
    else if constexpr (Mt == 2)
        return heun<N, System, T>(m, r);
    else if constexpr (Mt == 3)
        return controlled_euler<N, System, T>(m, r);
    else if constexpr (Mt == 4)
        return runge_kutta<N, System, T>(m, r);
    else
        return true;
}

} // namespace numeric
