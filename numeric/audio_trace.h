// A run heard: the one routine that turns the points of a run, and the
// exact solution beside them, into a sequence of tones (platform/audio.h),
// for the experiment's trace view, the window's and the page's sound and
// the scripted display's audio log alike.
//
// The mapping, over the phase window's ranges:
// - time: x (a system: the time t) runs from the start point onwards at
//   trace_seconds for the width of the x range (a system: for the run's
//   whole span of time), in the direction of the run;
// - pan: the point's x across the x range, from -1 (min x, the left
//   speaker) to 1 (max x, the right);
// - pitch: the point's y on a logarithmic scale, low_hz at min y to
//   high_hz at max y (two octaves: equal steps of y are equal musical
//   intervals), f = low_hz * (high_hz / low_hz)^((y - min y) / (max y - min y));
// - voice: one timbre for each method, Voice::exact for the exact
//   solution's second line of tones at the same times; a point outside the
//   ranges, where the right-hand side is undefined, or a rejected trial of
//   the controlled method is Voice::noise at its pitch and pan held to
//   the window's edges;
// - length: a tone lasts until the next point of its line starts (at least
//   shortest_tone), the last one last_tone; a rejected trial's noise is a
//   burst of shortest_tone at the time of the point it was tried from.
#pragma once

#include <vector>

#include "numeric/model.h"
#include "platform/audio.h"

namespace numeric {

constexpr double low_hz = 220;
constexpr double high_hz = 880;
constexpr double trace_seconds = 6;
constexpr double shortest_tone = 0.03;
constexpr double last_tone = 0.3;

// A point of a run as it is heard.
struct TracePoint {
    long step = 0; // the run's step (a rejected trial: the step it tried)
    double at = 0; // x, a system's time
    double x = 0, y = 0;
    bool rejected = false; // a rejected trial of the controlled method
    bool undefined = false; // the right-hand side is undefined there
    bool has_exact = false; // the solution has a value at `at`
    double exact_x = 0, exact_y = 0;
};

// What the tones are scaled to: the phase window's ranges, whether the run
// is a system's (time is then t), and the span of the independent variable
// the trace's seconds cover (the x range's width, a system's time span).
struct TraceScale {
    Ranges ranges;
    bool system = false;
    double span = 0;
};

// The scale of a run's points on the ranges: a system's span is the time of
// its last point.
TraceScale trace_scale(const Ranges& ranges, bool system, const std::vector<TracePoint>& points);

// The pitch and pan of a point of the ranges, held to the edges.
double trace_pitch(double y, const Ranges& r);
double trace_pan(double x, const Ranges& r);
// Whether a point lies in the ranges, their edges included.
bool in_ranges(double x, double y, const Ranges& r);

// The voice of method mt (1 Euler, 2 Heun, 3 the controlled, 4 Runge-Kutta).
audio::Voice method_voice(int mt);

// The tones of the points of method mt's run, with the exact solution's
// beside them when `with_exact`, in the order of their time (a point's own
// tone before its exact one).
std::vector<audio::Tone> tone_sequence(
    const std::vector<TracePoint>& points, int mt, const TraceScale& scale, bool with_exact);

// The tones of one point alone, as a step to it plays them: at time 0, for
// last_tone.
std::vector<audio::Tone> point_tones(const TracePoint& p, int mt, const Ranges& r, bool with_exact);

} // namespace numeric
