// The run loop itself, compiled for each method, equation, number type and
// sink, with the equation's end tests made in model units. numeric/run.h
// runs it with a sink of functions; a caller whose sink must be compiled
// into the loop (the screen's, which plots every point) runs it from here.
#pragma once

#include <cmath>

#include "numeric/model.h"
#include "numeric/run.h"
#include "numeric/steppers.h"

namespace numeric {

namespace run_detail {

// The end tests of a stored point.
struct Verdict {
    run_end end;
    bool shown; // whether the point is given to the sink before the end
};

// The tests of equation N at the new point: equations 1 and 2 do not show
// a failing point, equations 3, 5, 6 and 7 show it before the run ends.
template <int N, typename T> Verdict check_point(const RunOf<T>& r, float yy_step)
{
    const T x = r.x;
    const T y = r.y;
    const T fx = abs_n(x);
    const T fy = abs_n(y);
    if constexpr (N == 1) {
        if (fy > 1 && abs_n(R<T>(static_cast<ld>(fy) - 1)) > rhs::Eps)
            return { run_end::undefined, false };
    } else if constexpr (N == 2) {
        if (static_cast<ld>(fy) - 2 * static_cast<ld>(fx) <= -static_cast<ld>(rhs::Eps)
            || (x == 0 && y == 0))
            return { run_end::undefined, false };
        if (y > 0 && fx < 0.001)
            return { run_end::infinite, false };
    } else if constexpr (N == 3) {
        if (fy < rhs::eps64)
            return { run_end::infinite, true };
    } else if constexpr (N == 5 || N == 7) {
        const double dy1 = std::fabs(static_cast<double>(static_cast<ld>(fy) - 1));
        if (dy1 < rhs::eps64 && fx < rhs::eps64)
            return { run_end::undefined, true };
        if (dy1 < rhs::eps64 && fx > rhs::eps64)
            return { run_end::infinite, true };
    } else if constexpr (N == 6) {
        const ld half_sq = static_cast<ld>(0.5) * x * x;
        if (-half_sq > y && std::fabs(static_cast<double>(half_sq + y)) >= yy_step)
            return { run_end::undefined, true };
    }
    return { run_end::none, true };
}

// The window test of a run: the point strictly inside the ranges, or with
// `closed` inside or on an edge.
template <typename T> bool inside(const Ranges& g, const RunOf<T>& r, bool closed)
{
    if (closed)
        return g.min_x <= r.x && r.x <= g.max_x && g.min_y <= r.y && r.y <= g.max_y;
    return g.min_x < r.x && r.x < g.max_x && g.min_y < r.y && r.y < g.max_y;
}

// Where the records cut the next step (record_arithmetic's land and
// closed_ranges): the x (a system: the time) it is to end on, or none.
struct Cut {
    bool cut = false;
    bool edge = false; // on an edge of the x range, where the run ends
    ld at = 0;
};

// The cut of a step of h from x (the time t) whose point would be at
// `next`: the controlled method stops on land_at, a first-order run on the
// edge of the x range ahead of it, whichever comes first.
template <int Mt, bool System>
Cut cut_of(const record_arithmetic& a, const Ranges& g, ld x, ld t, ld h, ld next)
{
    Cut c;
    const bool ahead = h > 0;
    auto passes = [&](ld to, ld end) { return ahead ? to > end : to < end; };
    if (Mt == 3 && a.land) {
        const ld from = System ? t : x;
        if (passes(from + h, a.land_at))
            c = { true, false, a.land_at };
    }
    if (a.closed_ranges && !System) {
        const ld edge = ahead ? g.max_x : g.min_x;
        if (passes(next, edge) && (!c.cut || passes(c.at, edge)))
            c = { true, true, edge };
    }
    return c;
}

// A run of method Mt on equation N: step, end tests and window test, each
// stored point handed to the sink. Method 3 gives a point only for an
// accepted step; its rejected tries go to the sink's `rejected` and are
// counted into the next point. The sink is a type with
//   bool before_step(T x, T y)       asked before each step; false stops
//   bool point(const run_point&)     each point shown; false stops after it
//   void rejected(const run_point&)  each rejected trial shown
//   void end(run_end)                once, why the run ended
// whose calls are compiled into the loop. With Grid, the fixed-step methods on a first-order
// equation put the n-th point at x = x0 + n h instead of adding h to x at
// every step, so that the x of a run does not drift by float additions.
template <int Mt, int N, typename T, bool Grid, bool System, typename Sink>
run_end run_loop(const RunSetup& s, Sink& sink, int* kkk_out)
{
    const Model& m = s.model;
    RunOf<T> r { s.x0, s.y0, s.H0, s.H0, s.E0, s.kkk };
    const ld x0 = r.x;
    run_point p { 0, r.x, r.y, Mt == 3 ? r.H : r.H0, 0, 0, false };
    auto finish = [&](run_end why) {
        if (kkk_out)
            *kkk_out = r.kkk;
        sink.end(why);
        return why;
    };
    if (!sink.point(p))
        return finish(run_end::stopped);
    ld t = 0;
    int halvings = 0;
    bool doubled = false;
    long n = 0;
    const record_arithmetic& a = s.arithmetic;
    const bool cuts = a.land || a.closed_ranges;
    while (n < s.max_points) {
        if (!sink.before_step(r.x, r.y))
            return finish(run_end::stopped);
        T h = Mt == 3 ? r.H : r.H0;
        const int before = r.kkk;
        run_detail::Cut cut;
        if (cuts) {
            const ld next = Grid && Mt != 3 && !System ? R<T>(x0 + (n + 1) * static_cast<ld>(h))
                                                       : R<T>(static_cast<ld>(r.x) + h);
            cut = cut_of<Mt, System>(a, m.ranges, r.x, t, h, next);
            if (cut.cut) {
                // The rest of the way, as the run's number type holds it.
                const T part = R<T>(cut.at - (System ? t : static_cast<ld>(r.x)));
                if (part == 0)
                    return finish(cut.edge ? run_end::left_window : run_end::stopped);
                h = part;
                (Mt == 3 ? r.H : r.H0) = part;
            }
        }
        if (!step_of<Mt, N, System, T>(m, r))
            return finish(run_end::undefined);
        if (cut.cut && Mt != 3) {
            r.H0 = static_cast<T>(s.H0);
            r.x = R<T>(cut.at);
        } else if constexpr (Grid && Mt != 3 && !System) {
            r.x = R<T>(x0 + (n + 1) * static_cast<ld>(h));
        }
        const bool landed = cut.cut && r.kkk <= before;
        if (landed && Mt == 3 && !System)
            r.x = R<T>(cut.at);
        const Verdict v = check_point<N>(r, s.yy_step);
        if constexpr (Mt == 3) {
            if (r.kkk > before) {
                // Rejected: the point stays where it was.
                ++halvings;
                if (v.shown) {
                    const run_point q { n, r.x, r.y, r.H, static_cast<double>(t), halvings, false,
                        static_cast<double>(r.estimate), r.trial_x, r.trial_y };
                    sink.rejected(q);
                }
                const run_end end = record_end(v.end, !inside(m.ranges, r, a.closed_ranges), true);
                if (end != run_end::none)
                    return finish(end);
                continue;
            }
        }
        ++n;
        t = landed && System ? cut.at : t + h;
        bool more = true;
        if (v.shown) {
            p = { n, r.x, r.y, h, static_cast<double>(Mt == 3 ? t : n * static_cast<ld>(h)),
                halvings, doubled, static_cast<double>(r.estimate) };
            more = sink.point(p);
        }
        halvings = 0;
        doubled = Mt == 3 && r.kkk < before;
        const bool left = !inside(m.ranges, r, a.closed_ranges) || (landed && cut.edge);
        const run_end end = record_end(v.end, left, more);
        if (end != run_end::none)
            return finish(end);
    }
    return finish(run_end::steps);
}

} // namespace run_detail

// Runs setup's method on its model with `sink`, in the number type T, with
// the screen's branches when Screen.
template <typename T, bool Grid, bool Screen, typename Sink>
run_end run_with(const RunSetup& s, Sink& sink, int* kkk = nullptr)
{
    using run_detail::run_loop;
    return with_equation(s.model.number, [&](auto n) {
        constexpr int N = decltype(n)::value;
        constexpr bool System = Screen ? is_system<N> : is_true_system<N>;
        switch (s.method) {
        case 1:
            return run_loop<1, N, T, Grid, System>(s, sink, kkk);
        case 2:
            return run_loop<2, N, T, Grid, System>(s, sink, kkk);
        case 3:
            return run_loop<3, N, T, Grid, System>(s, sink, kkk);
        case 4:
            return run_loop<4, N, T, Grid, System>(s, sink, kkk);
        default:
            return run_loop<0, N, T, Grid, System>(s, sink, kkk);
        }
    });
}

} // namespace numeric
