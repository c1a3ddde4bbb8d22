/*
 * Points become tones here: place in the ranges sets pitch and pan, distance from the first point
 * sets the time, and the method, or a fault at the point, sets the voice. For a system,
 * trace_scale needs the same points as tone_sequence, since their spread is what times are divided
 * by. Nothing is kept between calls.
 */
#include "numeric/audio_trace.h"

#include <algorithm>
#include <cmath>

namespace numeric {

namespace {

// Where v lies in [lo, hi], as a fraction held to [0, 1]; the middle for
// an empty range.
double fraction(double v, double lo, double hi)
{
    // Comparisons with NaN are false, so NaN lands on 0.5, while an infinity goes to the end on
    // its own side.
    if (!(hi > lo) || !std::isfinite(v))
        return v > hi ? 1 : v < lo ? 0 : 0.5;
    return std::clamp((v - lo) / (hi - lo), 0.0, 1.0);
}

// The seconds of a point after the trace's start.
double seconds(const TracePoint& p, double start, const TraceScale& s)
{
    if (!(s.span > 0))
        return 0;
    // With a span of 4, a point 1 away from the start sounds at 6 * 1 / 4 = 1.5 s, whichever way
    // the run goes.
    return trace_seconds * std::fabs(p.at - start) / s.span;
}

audio::Tone tone_at(double x, double y, bool noise, audio::Voice voice, const Ranges& r)
{
    audio::Tone t;
    t.frequency = trace_pitch(y, r);
    t.pan = trace_pan(x, r);
    // NaN coordinates fail in_ranges as well, so they too sound as noise.
    t.voice = noise || !in_ranges(x, y, r) ? audio::Voice::noise : voice;
    return t;
}

audio::Tone own_tone(const TracePoint& p, int mt, const Ranges& r)
{
    return tone_at(p.x, p.y, p.rejected || p.undefined, method_voice(mt), r);
}

audio::Tone exact_tone(const TracePoint& p, const Ranges& r)
{
    return tone_at(p.exact_x, p.exact_y, false, audio::Voice::exact, r);
}

} // namespace

TraceScale trace_scale(const Ranges& ranges, bool system, const std::vector<TracePoint>& points)
{
    TraceScale s;
    s.ranges = ranges;
    s.system = system;
    if (!system) {
        s.span = ranges.max_x - ranges.min_x;
        return s;
    }
    const double start = points.empty() ? 0 : points.front().at;
    // The largest distance is taken, so a run backwards in time still gets a positive span.
    for (const TracePoint& p : points)
        s.span = std::max(s.span, std::fabs(p.at - start));
    return s;
}

double trace_pitch(double y, const Ranges& r)
{
    // Halfway up the range gives 220 * 4^0.5 = 440 Hz.
    return low_hz * std::pow(high_hz / low_hz, fraction(y, r.min_y, r.max_y));
}

double trace_pan(double x, const Ranges& r)
{
    return 2 * fraction(x, r.min_x, r.max_x) - 1;
}

bool in_ranges(double x, double y, const Ranges& r)
{
    return r.min_x <= x && x <= r.max_x && r.min_y <= y && y <= r.max_y;
}

audio::Voice method_voice(int mt)
{
    switch (mt) {
    case 1:
        return audio::Voice::euler;
    case 2:
        return audio::Voice::heun;
    case 3:
        return audio::Voice::controlled;
    default:
        return audio::Voice::rk4;
    }
}

std::vector<audio::Tone> tone_sequence(
    const std::vector<TracePoint>& points, int mt, const TraceScale& scale, bool with_exact)
{
    std::vector<audio::Tone> tones;
    if (points.empty())
        return tones;
    const double start = points.front().at;
    // The next accepted point after each one: where its tone ends.
    std::vector<double> ends(points.size(), -1);
    // Times are never negative, so -1 can mark that no accepted point follows.
    double next = -1;
    for (size_t i = points.size(); i-- > 0;) {
        ends[i] = next;
        // A rejected trial does not move the end, so its burst leaves the tone before it uncut.
        if (!points[i].rejected)
            next = seconds(points[i], start, scale);
    }
    for (size_t i = 0; i < points.size(); ++i) {
        const TracePoint& p = points[i];
        const double time = seconds(p, start, scale);
        double length = shortest_tone;
        // Accepted points at 1.00 and 1.01 s give 0.03, not 0.01, so close tones overlap.
        if (!p.rejected)
            length = ends[i] < 0 ? last_tone : std::max(shortest_tone, ends[i] - time);
        audio::Tone own = own_tone(p, mt, scale.ranges);
        own.time = time;
        own.length = length;
        tones.push_back(own);
        if (with_exact && p.has_exact && !p.rejected) {
            audio::Tone exact = exact_tone(p, scale.ranges);
            exact.time = time;
            exact.length = length;
            tones.push_back(exact);
        }
    }
    // Both tones of a point have equal times, so stability is what keeps them in the order they
    // were pushed.
    std::stable_sort(tones.begin(), tones.end(),
        [](const audio::Tone& a, const audio::Tone& b) { return a.time < b.time; });
    return tones;
}

std::vector<audio::Tone> point_tones(const TracePoint& p, int mt, const Ranges& r, bool with_exact)
{
    std::vector<audio::Tone> tones;
    audio::Tone own = own_tone(p, mt, r);
    own.length = last_tone;
    tones.push_back(own);
    if (with_exact && p.has_exact && !p.rejected) {
        audio::Tone exact = exact_tone(p, r);
        exact.length = last_tone;
        tones.push_back(exact);
    }
    return tones;
}

} // namespace numeric
