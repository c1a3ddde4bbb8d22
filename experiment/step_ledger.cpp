// The ledger's run: the records' run of the controlled method with a sink
// that keeps every trial, accepted and rejected.
#include "experiment/step_ledger.h"

#include <algorithm>

#include "experiment/lab.h"
#include "experiment/methods.h"
#include "experiment/rhs.h"
#include "numeric/solution.h"
#include "plot/catalogue.h"

namespace {

// Each reported point after the first closes an accepted trial that began at l.last; a rejection
// adds its trial but leaves l.last alone, so the retry starts from the same point.
struct LedgerSink {
    StepLedger& l;
    bool has_last = false;

    double at(const run_point& p) const
    {
        return static_cast<double>(l.system ? static_cast<long double>(p.t) : p.x);
    }
    static bool on_point(void* self, const run_point& p)
    {
        auto& s = *static_cast<LedgerSink*>(self);
        StepLedger& l = s.l;
        // The first point reported is the start of the run: no step led to it, so it only becomes
        // l.last.
        if (s.has_last) {
            LedgerTrial t;
            t.from_x = l.last.x;
            t.from_y = l.last.y;
            t.from_at = s.at(l.last);
            t.x = p.x;
            t.y = p.y;
            t.h = p.h;
            t.at = s.at(p);
            t.estimate = p.estimate;
            l.trials.push_back(t);
            const long double a = p.h < 0 ? -p.h : p.h;
            // h_min starts at 0, which no step size could get below, so the first accepted step
            // seeds it. Steps of -0.1 and then -0.05 give h_min 0.05 and h_max 0.1, since sizes
            // are compared without their sign.
            l.h_min = l.accepted == 0 ? a : std::min(l.h_min, a);
            l.h_max = std::max(l.h_max, a);
            ++l.accepted;
        }
        l.last = p;
        s.has_last = true;
        return true;
    }
    static void on_rejected(void* self, const run_point& q)
    {
        auto& s = *static_cast<LedgerSink*>(self);
        s.l.trials.push_back(rejected_trial(q, s.l.system));
        ++s.l.rejected;
    }
    static void on_end(void* self, run_end why) { static_cast<LedgerSink*>(self)->l.why = why; }
};

} // namespace

LedgerTrial rejected_trial(const run_point& q, bool system)
{
    LedgerTrial t;
    t.accepted = false;
    t.from_x = q.x;
    t.from_y = q.y;
    t.x = q.trial_x;
    t.y = q.trial_y;
    // q.h is already halved: with q.h at 0.05, the trial that failed had a step of 0.1.
    t.h = 2 * q.h;
    t.from_at = system ? q.t : static_cast<double>(q.x);
    // A system advances in t, so its end is q.t + t.h; otherwise the trial's own x is the
    // position.
    t.at = system ? static_cast<double>(q.t + t.h) : static_cast<double>(q.trial_x);
    t.estimate = q.estimate;
    return t;
}

StepLedger step_ledger(float x0, float y0)
{
    StepLedger l;
    l.x0 = x0;
    l.y0 = y0;
    l.tolerance = origin.E0;
    const numeric::Model m = current_model();
    l.system = m.system();
    const bool forwards = !(origin.H0 < 0);
    // The records' arithmetic: a lab's run ends on the edge of its ranges.
    record_arithmetic a;
    a.closed_ranges = lab_open();
    LedgerSink sink { l };
    point_sink ps { &LedgerSink::on_point, &LedgerSink::on_end, &sink };
    ps.on_rejected = &LedgerSink::on_rejected;
    record_run(3, x0, y0, ledger_points, ps, a);
    // Without a single point l.last was never set, so there is nothing to compare with the
    // solution.
    if (!sink.has_last)
        return l;
    true_solution solution(m, x0, y0, forwards);
    long double ex = 0, ey = 0;
    const long double end = l.system ? static_cast<long double>(l.last.t) : l.last.x;
    // Where the solution has no value, has_error stays false and error stays 0.
    if (solution.at(end, ex, ey)) {
        l.has_error = true;
        l.error = exact_error(l.last.x, l.last.y, ex, ey);
    }
    return l;
}
