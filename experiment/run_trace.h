// The last run of a method on the experiment screen, kept so that it can be
// heard (the trace view), and its trace: the run made again as the screen
// made it, each point (and each rejected trial of the controlled method)
// with the exact solution there, and the points of interest a key jumps to.
#pragma once

#include <vector>

#include "numeric/audio_trace.h"
#include "numeric/run.h"

// What the experiment screen ran last: the method from the start point with
// the step and tolerance of that moment. No method: nothing was run since
// the phase window was last emptied.
struct LastRun {
    int method = 0; // 1..4, 0 for none
    float x0 = 0, y0 = 0;
    float H0 = 0, E0 = 0;

    bool any() const { return method >= 1 && method <= 4; }
    // The run of method mt from the start point and with the step and
    // tolerance of `origin` as they stand.
    static LastRun of_screen(int mt);
};

// A point of interest of a trace.
enum class Interest { none, rejected, left_window, largest_error, end };

// The most points of a trace after the start.
constexpr long trace_points = 5000;

struct RunTrace {
    int method = 0;
    bool system = false;
    run_end why = run_end::none;
    std::vector<numeric::TracePoint> points; // the start first, in run order
    std::vector<Interest> interest; // of each point
    numeric::TraceScale scale;
    // The point of the largest error against the solution, or -1.
    long largest = -1;

    // The error of point i against the solution there, when it has a value.
    bool error_at(size_t i, double& error) const;
    // The next (forwards) or previous point of interest from i, or i itself
    // when there is none.
    size_t next_interest(size_t i, bool forwards) const;
};

// The trace of `run` on the current equation and ranges.
RunTrace run_trace(const LastRun& run);
