/*
 * Replays a stored run on the current equation and turns it into a list of points that can be
 * stepped through. The numerical run calls back into a sink, which appends accepted points and
 * rejected trials to one vector in the order they arrive. A second pass then tests each point for
 * definedness, adds the exact solution to accepted ones and marks points of interest in a parallel
 * vector. The equation and ranges come from global state at the time of the call, so they must
 * still be those the run was made with.
 */
#include "experiment/run_trace.h"

#include <cmath>

#include "core/config.h"
#include "experiment/rhs.h"
#include "numeric/solution.h"
#include "plot/plot_window.h"

namespace {

using numeric::TracePoint;

struct TraceSink {
    RunTrace& trace;

    static bool on_point(void* self, const run_point& p)
    {
        RunTrace& t = static_cast<TraceSink*>(self)->trace;
        TracePoint q;
        q.step = p.step;
        q.at = t.system ? p.t : static_cast<double>(p.x);
        q.x = static_cast<double>(p.x);
        q.y = static_cast<double>(p.y);
        t.points.push_back(q);
        return true;
    }
    static void on_rejected(void* self, const run_point& p)
    {
        RunTrace& t = static_cast<TraceSink*>(self)->trace;
        TracePoint q;
        // A trial belongs to the step being attempted, one past the last accepted: after point 4
        // it is numbered 5.
        q.step = p.step + 1;
        q.at = t.system ? p.t : static_cast<double>(p.x);
        q.x = static_cast<double>(p.trial_x);
        q.y = static_cast<double>(p.trial_y);
        q.rejected = true;
        t.points.push_back(q);
    }
    static void on_end(void* self, run_end why) { static_cast<TraceSink*>(self)->trace.why = why; }
};

// Whether the right-hand side is undefined at (x, y), as the screen's runs
// test it; the flag the screen keeps is left as it was.
bool undefined_at(double x, double y)
{
    const int16_t kept = FF;
    // Cleared first, so that a 1 left by an earlier evaluation is not taken for this point's.
    FF = 0;
    rf(static_cast<float>(x), static_cast<float>(y));
    const bool undefined = FF == 1;
    FF = kept;
    return undefined;
}

} // namespace

LastRun LastRun::of_screen(int mt)
{
    LastRun r;
    r.method = mt;
    r.x0 = static_cast<float>(origin.currentX);
    r.y0 = static_cast<float>(origin.currentY);
    r.H0 = origin.H0;
    r.E0 = origin.E0;
    return r;
}

bool RunTrace::error_at(size_t i, double& error) const
{
    // On false, `error` is left untouched, so callers must test the result before using it.
    if (i >= points.size() || !points[i].has_exact || points[i].rejected)
        return false;
    const TracePoint& p = points[i];
    error = exact_error(p.x, p.y, p.exact_x, p.exact_y);
    return true;
}

size_t RunTrace::next_interest(size_t i, bool forwards) const
{
    if (forwards) {
        for (size_t k = i + 1; k < interest.size(); ++k)
            if (interest[k] != Interest::none)
                return k;
        return i;
    }
    // The decrement follows the test, so i = 3 looks at 2, 1, 0 and i = 0 at nothing. Here i must
    // not exceed the size of `interest`.
    for (size_t k = i; k-- > 0;)
        if (interest[k] != Interest::none)
            return k;
    return i;
}

RunTrace run_trace(const LastRun& run)
{
    RunTrace t;
    t.method = run.method;
    const numeric::Model m = current_model();
    t.system = m.system();
    numeric::RunSetup s;
    s.method = run.method;
    s.model = m;
    s.x0 = run.x0;
    s.y0 = run.y0;
    s.H0 = run.H0;
    s.E0 = run.E0;
    s.yy_step = phase_pixel_height();
    s.max_points = trace_points;
    // The screen's branches, so that the trace is the run it drew.
    s.screen = true;
    TraceSink sink { t };
    point_sink ps { &TraceSink::on_point, &TraceSink::on_end, &sink };
    ps.on_rejected = &TraceSink::on_rejected;
    numeric::run(s, ps);

    // The solution through the start, asked along the run in order.
    true_solution solution(m, run.x0, run.y0, !(run.H0 < 0));
    // Below any real error, so that even an error of 0 is recorded in `t.largest`; the marking
    // after the loop still demands one above 0.
    double largest = -1;
    t.interest.assign(t.points.size(), Interest::none);
    for (size_t i = 0; i < t.points.size(); ++i) {
        TracePoint& p = t.points[i];
        p.undefined = undefined_at(p.x, p.y);
        if (p.rejected) {
            t.interest[i] = Interest::rejected;
            continue;
        }
        long double ex = 0, ey = 0;
        // Finiteness is tested after narrowing, since a finite long double can become infinite as
        // a double.
        if (solution.at(p.at, ex, ey) && std::isfinite(static_cast<double>(ex))
            && std::isfinite(static_cast<double>(ey))) {
            p.has_exact = true;
            p.exact_x = static_cast<double>(ex);
            p.exact_y = static_cast<double>(ey);
            double e = 0;
            // The strict comparison keeps the earliest of equal errors: 0.1, 0.3, 0.3 at points 1
            // to 3 gives 2. The start is left out.
            if (t.error_at(i, e) && e > largest && i > 0) {
                largest = e;
                t.largest = static_cast<long>(i);
            }
        }
        if (!numeric::in_ranges(p.x, p.y, m.ranges))
            t.interest[i] = Interest::left_window;
    }
    // A point is of one interest: a rejected trial or the point that left
    // the window before the largest error, and that before the end.
    if (t.largest > 0 && largest > 0
        && t.interest[static_cast<size_t>(t.largest)] == Interest::none)
        t.interest[static_cast<size_t>(t.largest)] = Interest::largest_error;
    // A lone start point is not marked as an end.
    if (t.points.size() > 1 && t.interest.back() == Interest::none)
        t.interest.back() = Interest::end;
    t.scale = numeric::trace_scale(m.ranges, t.system, t.points);
    return t;
}
