// The solution of a model equation through a start point, evaluated in long
// double: the closed form straight from the start point where there is one
// (1, 2, 3, 4, 6, 10, 11, 12, 13), the implicit solution solved for y at x
// (8), and a high-accuracy integration of the right-hand side elsewhere (5,
// 7, 9). It is what the lab records measure every error against; the
// screen's exact-solution trace is a drawing of it in float steps.
//
// The integration's work is bounded: its step never falls below a least
// step relative to the independent variable (a smaller one means the
// solution ends there: a pole, a vertical slope, an undefined band), and
// it takes at most a budget of work, after which the solution has no value
// further on. Now and then it asks whoever waits for it whether to go on,
// so that a long integration can be paused and stopped.
#pragma once

#include "numeric/model.h"
#include "plot/catalogue.h"

// Why a solution has no value where it was asked.
enum class solution_end {
    none, // it has one
    ended, // the solution ended on the way: it left the domain of the
           // equation, ran off to infinity, or needed a step below the least
    work, // the integration spent its budget of work
    stopped, // whoever the integration asked wished it to stop
};

// The work the integrations may do, shared by every solution given the same
// one (the screen's trace makes one solution for each segment). Work is
// counted in instructions of the right-hand side evaluated, so that a long
// formula is given fewer steps than a short one. The budget is a bucket
// that progress refills: each 1/512 of the phase window the solution
// advances (along x; a system's point, in either direction) gives back
// units_per_part, up to the full budget. A solution that keeps moving
// never runs out; one that needs more than about a thousand steps for each
// such part of the window (a fast oscillation, a step shrinking towards a
// singular point) runs out within a budget and a window's refill.
class solution_work {
public:
    // About a second and a half of integration, and 5 ms between polls, as
    // bench/solution_bench.cpp measures them.
    static constexpr long long default_budget = 300'000'000;
    static constexpr long long units_per_part = 200'000;
    static constexpr long long poll_interval = 1 << 20;

    explicit solution_work(long long budget = default_budget)
        : m_budget(budget)
        , m_left(budget)
    { }

    // keep_going(context) is asked after every poll_interval units of work;
    // false stops every solution that shares this work.
    void poll_with(bool (*keep_going)(void* context), void* context)
    {
        m_keep_going = keep_going;
        m_context = context;
    }

    // Takes `units` of work. False, for good, when the budget is spent or
    // the poll asked to stop; why() then says which.
    bool spend(long long units);
    // Gives back the work of `parts` parts of the window advanced.
    void earn(long double parts);
    solution_end why() const { return m_why; }

private:
    long long m_budget;
    long long m_left;
    long long m_until_poll = poll_interval;
    bool (*m_keep_going)(void*) = nullptr;
    void* m_context = nullptr;
    solution_end m_why = solution_end::none;
};

// Where a solution has a value and where it has none.
class true_solution {
public:
    // The solution of equation m through (x0, y0), followed forwards (to
    // larger x, or later time) or backwards. A lab's formulas are m's,
    // which must outlive the solution. The integration's work is counted
    // in `work` when it is given (it must outlive the solution), else in
    // the solution's own budget of solution_work::default_budget.
    true_solution(const numeric::Model& m, long double x0, long double y0, bool forwards,
        solution_work* work = nullptr);

    // The point at x = to (a system: at the time to from the start). False
    // where the solution has no value: it left the domain of the equation
    // or ran off to infinity on the way. The integrated equations advance
    // from the last point asked for, so they are asked in order along the
    // run; asking behind it starts again from the start point.
    bool at(long double to, long double& x, long double& y);
    // Why the last `at` gave no value (none when it gave one).
    solution_end why() const { return m_why; }

    // Whether equation n has a solution here at all (1..13, and a lab's:
    // its exact formula from the start point, else the integration of its
    // formula).
    static bool known(int n) { return (n >= 1 && n <= 13) || n == lab_equation || n == lab_system; }

private:
    bool closed(long double to, long double& x, long double& y) const;
    bool integrated(long double to, long double& x, long double& y);
    // The derivative (dx, dy) of the integrated equations, per unit of
    // the independent variable (x, or the time of system 9).
    bool slope(long double s, long double x, long double y, long double& dx, long double& dy) const;
    // The Jacobian of the slope by (x, y) at a point of a lab's formula:
    // j[0] = (d dx/dx, d dx/dy), j[1] = (d dy/dx, d dy/dy).
    bool jacobian(long double x, long double y, long double j[2][2]) const;
    // The longest step the scale of the phase window allows from a point
    // whose slope is (dx, dy): none (infinite) without ranges.
    long double longest_step(long double dx, long double dy) const;
    // How many parts of the window a step from (x, y) to (nx, ny) advances
    // (a window of 1 by 1 without ranges).
    long double parts(long double x, long double y, long double nx, long double ny) const;
    solution_work& work() { return m_work != nullptr ? *m_work : m_own_work; }

    int m_n;
    const formula::Formula* m_rhs;
    const formula::Formula* m_exact;
    long double m_x0, m_y0;
    bool m_forwards;
    numeric::Ranges m_ranges;
    // What one evaluation of the slope costs, in units of work.
    long long m_cost = 1;
    solution_work m_own_work;
    solution_work* m_work;
    solution_end m_why = solution_end::none;
    // The integration's last point: at s (x, or the time) the point (x, y).
    long double m_s = 0, m_x = 0, m_y = 0, m_h = 0;
    bool m_failed = false;
    solution_end m_failure = solution_end::none;
};

// The error of a method's point (x, y) against the solution's (ex, ey):
// the distance between them, evaluated in long double.
double exact_error(long double x, long double y, long double ex, long double ey);
