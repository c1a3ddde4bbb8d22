// The tones of a run: pitch, pan and time as the mapping documents them,
// the noise voice off the run, the exact solution's second line of tones,
// and the audio log's lines read back.
#include <cmath>
#include <cstdio>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "numeric/audio_trace.h"

namespace {

using audio::Voice;
using numeric::TracePoint;

const numeric::Ranges kRanges { -4, 4, -2, 2 };

TEST(AudioTrace, PitchIsLogarithmicInYOverTheWindow)
{
    // 220 Hz at the bottom, 880 Hz at the top: two octaves over the height
    // of 4, so one octave for each 2 of y, 440 * 2^(y / 2) Hz here.
    struct Case {
        double y, hz;
    };
    const Case cases[] = {
        { -2, 220 },
        { 2, 880 },
        { 0, 440 },
        { 1, 622.2539674 },
        { -1, 311.1269837 },
        { 0.5, 523.2511306 },
        // Held to the window's edges.
        { 2.5, 880 },
        { -7, 220 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.y);
        EXPECT_NEAR(numeric::trace_pitch(c.y, kRanges), c.hz, 1e-6);
    }
    // Another range: the same fractions of its height give the same pitches.
    const numeric::Ranges tall { 0, 1, 10, 110 };
    EXPECT_NEAR(numeric::trace_pitch(60, tall), 440, 1e-9);
    EXPECT_NEAR(numeric::trace_pitch(85, tall), 622.2539674, 1e-6);
}

TEST(AudioTrace, PanFollowsXAcrossTheWindow)
{
    struct Case {
        double x, pan;
    };
    const Case cases[]
        = { { -4, -1 }, { 4, 1 }, { 0, 0 }, { 2, 0.5 }, { -3, -0.75 }, { 9, 1 }, { -9, -1 } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        EXPECT_DOUBLE_EQ(numeric::trace_pan(c.x, kRanges), c.pan);
    }
}

TracePoint point(long step, double x, double y)
{
    TracePoint p;
    p.step = step;
    p.at = x;
    p.x = x;
    p.y = y;
    return p;
}

TEST(AudioTrace, OffTheRunIsNoise)
{
    // The start, a rejected trial from it, an accepted point, one in the
    // undefined region and one outside the window.
    std::vector<TracePoint> points { point(0, -2, 0), point(1, -1.5, 1.9), point(1, -1, 1),
        point(2, 0, -1), point(3, 1, 2.5) };
    points[1].at = -2;
    points[1].rejected = true;
    points[3].undefined = true;
    const numeric::TraceScale scale = numeric::trace_scale(kRanges, false, points);
    for (int mt = 1; mt <= 4; ++mt) {
        SCOPED_TRACE(mt);
        const auto tones = numeric::tone_sequence(points, mt, scale, false);
        ASSERT_EQ(tones.size(), points.size());
        const Voice own = numeric::method_voice(mt);
        const Voice expected[] = { own, Voice::noise, own, Voice::noise, Voice::noise };
        for (size_t i = 0; i < tones.size(); ++i) {
            EXPECT_EQ(tones[i].voice, expected[i]) << i;
            // Noise keeps the point's pitch, held to the window.
            EXPECT_NEAR(
                tones[i].frequency, numeric::trace_pitch(std::fmin(points[i].y, 2), kRanges), 1e-9);
        }
    }
    // Four methods, four timbres, none of them the exact one's or noise.
    const Voice voices[] = { numeric::method_voice(1), numeric::method_voice(2),
        numeric::method_voice(3), numeric::method_voice(4) };
    for (int i = 0; i < 4; ++i) {
        EXPECT_NE(voices[i], Voice::exact);
        EXPECT_NE(voices[i], Voice::noise);
        for (int j = 0; j < i; ++j)
            EXPECT_NE(voices[i], voices[j]);
    }
}

TEST(AudioTrace, TimeIsXAndEachToneLastsToTheNext)
{
    // Six seconds for the width of 8: 0.75 s for each unit of x, from the
    // start point on, also when the run goes to smaller x.
    for (double dir : { 1.0, -1.0 }) {
        SCOPED_TRACE(dir);
        std::vector<TracePoint> points { point(0, 0, 0), point(1, dir * 0.5, 0.1),
            point(2, dir * 2, 0.3) };
        const auto tones = numeric::tone_sequence(
            points, 4, numeric::trace_scale(kRanges, false, points), false);
        ASSERT_EQ(tones.size(), 3u);
        const double times[] = { 0, 0.375, 1.5 }, lengths[] = { 0.375, 1.125, 0.3 };
        for (size_t i = 0; i < 3; ++i) {
            EXPECT_NEAR(tones[i].time, times[i], 1e-12) << i;
            EXPECT_NEAR(tones[i].length, lengths[i], 1e-12) << i;
            EXPECT_NEAR(tones[i].pan, dir * times[i] / 3, 1e-12) << i;
        }
    }
    // A system's time spans the run: its last point at six seconds, whatever
    // its time; x is still the pan.
    std::vector<TracePoint> points { point(0, 0, 0), point(1, 1, 0), point(2, -2, 0) };
    points[0].at = 0;
    points[1].at = 10;
    points[2].at = 40;
    const auto tones
        = numeric::tone_sequence(points, 1, numeric::trace_scale(kRanges, true, points), false);
    ASSERT_EQ(tones.size(), 3u);
    EXPECT_NEAR(tones[1].time, 1.5, 1e-12);
    EXPECT_NEAR(tones[2].time, 6, 1e-12);
    EXPECT_NEAR(tones[2].pan, -0.5, 1e-12);
}

TEST(AudioTrace, TheExactSolutionIsASecondVoice)
{
    std::vector<TracePoint> points { point(0, 0, 0), point(1, 1, 1), point(1, 1.5, 1.9),
        point(2, 2, 1) };
    points[2].rejected = true;
    points[2].at = 1;
    for (TracePoint* p : { &points[0], &points[1], &points[3] }) {
        p->has_exact = true;
        p->exact_x = p->x;
    }
    points[0].exact_y = 0;
    points[1].exact_y = 0.8;
    points[3].exact_y = 3; // outside the window
    const auto scale = numeric::trace_scale(kRanges, false, points);
    EXPECT_EQ(numeric::tone_sequence(points, 2, scale, false).size(), 4u);
    const auto tones = numeric::tone_sequence(points, 2, scale, true);
    // Each accepted point's tone, then the exact one at its time; none for
    // the rejected trial.
    const Voice voices[] = { Voice::heun, Voice::exact, Voice::heun, Voice::exact, Voice::noise,
        Voice::heun, Voice::noise };
    ASSERT_EQ(tones.size(), 7u);
    for (size_t i = 0; i < tones.size(); ++i)
        EXPECT_EQ(tones[i].voice, voices[i]) << i;
    EXPECT_EQ(tones[2].time, tones[3].time);
    EXPECT_NEAR(tones[3].frequency, numeric::trace_pitch(0.8, kRanges), 1e-9);
    EXPECT_LT(tones[3].frequency, tones[2].frequency);
    // A step plays its point alone, with its exact tone when asked.
    const auto one = numeric::point_tones(points[1], 2, kRanges, true);
    ASSERT_EQ(one.size(), 2u);
    EXPECT_EQ(one[0].time, 0);
    EXPECT_EQ(one[1].voice, Voice::exact);
    EXPECT_EQ(numeric::point_tones(points[2], 2, kRanges, true).size(), 1u);
}

TEST(AudioTrace, LogLinesReadBackToThemselves)
{
    const std::vector<audio::Tone> tones { { 0, 0.15, 440, -0.5, Voice::euler },
        { 1.23456, 0.3, 622.2539674, 0.0004, Voice::exact },
        { 5.99999, 0.03, 219.999, -1, Voice::noise } };
    const char* expected[] = { "0.0000 440.00 -0.500 euler 0.1500",
        "1.2346 622.25 0.000 exact 0.3000", "6.0000 220.00 -1.000 noise 0.0300" };
    for (size_t i = 0; i < tones.size(); ++i) {
        const std::string line = audio::log_line(tones[i]);
        EXPECT_EQ(line, expected[i]);
        audio::Tone back;
        char name[16] = {};
        ASSERT_EQ(std::sscanf(line.c_str(), "%lf %lf %lf %15s %lf", &back.time, &back.frequency,
                      &back.pan, name, &back.length),
            5);
        ASSERT_TRUE(audio::voice_named(name, back.voice));
        EXPECT_EQ(audio::log_line(back), line);
    }
    Voice v = Voice::rk4;
    EXPECT_FALSE(audio::voice_named("organ", v));
    EXPECT_EQ(audio::log_text(tones),
        std::string(expected[0]) + "\n" + expected[1] + "\n" + expected[2] + "\n");
}

} // namespace
