// The window's geometry, snapshot names and pacing; the window itself is
// tested under Xvfb by tests/e2e/window_test.sh.
#include <gtest/gtest.h>

#include "platform/sdl_window.h"

namespace {

TEST(WindowGeometry, PictureIsFittedAt4To3AndCentred)
{
    const struct {
        int w, h;
        PictureRect r;
    } cases[] = {
        { 640, 480, { 0, 0, 640, 480 } },
        { 1280, 960, { 0, 0, 1280, 960 } },
        // Whole multiples where they fit, centred with black borders.
        { 1920, 1080, { 320, 60, 1280, 960 } },
        { 700, 500, { 30, 10, 640, 480 } },
        { 1300, 2000, { 10, 520, 1280, 960 } },
        // Smaller than 640 x 480: the largest 4:3 rectangle.
        { 320, 240, { 0, 0, 320, 240 } },
        { 600, 200, { 167, 0, 266, 200 } },
        { 400, 700, { 0, 200, 400, 300 } },
        { 1, 1, { 0, 0, 1, 1 } },
        { 0, 480, { 0, 0, 0, 0 } },
    };
    for (const auto& c : cases) {
        const PictureRect r = fit_picture(c.w, c.h);
        EXPECT_EQ(r.x, c.r.x) << c.w << "x" << c.h;
        EXPECT_EQ(r.y, c.r.y) << c.w << "x" << c.h;
        EXPECT_EQ(r.w, c.r.w) << c.w << "x" << c.h;
        EXPECT_EQ(r.h, c.r.h) << c.w << "x" << c.h;
    }
}

TEST(WindowGeometry, StartingScaleIsTheLargestThatFits)
{
    EXPECT_EQ(window_scale_for(1280, 1024 - 64), 2);
    EXPECT_EQ(window_scale_for(1920, 1080 - 64), 2);
    EXPECT_EQ(window_scale_for(3840, 2160 - 64), 4);
    EXPECT_EQ(window_scale_for(800, 600), 1);
    EXPECT_EQ(window_scale_for(320, 200), 1);
}

TEST(WindowSnapshot, NameCarriesDateAndTime)
{
    std::tm t {};
    t.tm_year = 2024 - 1900;
    t.tm_mon = 0;
    t.tm_mday = 5;
    t.tm_hour = 7;
    t.tm_min = 3;
    t.tm_sec = 9;
    EXPECT_EQ(snapshot_name(t), "odelab-20240105-070309.png");
}

using Clock = PollPacer::Clock;
using std::chrono::milliseconds;

// Polls as a program does, sleeping what the pacer asks, on a simulated clock.
Clock::duration run_polls(PollPacer& pacer, Clock::time_point& now, int polls,
    Clock::duration work_per_poll = Clock::duration::zero())
{
    const Clock::time_point start = now;
    for (int i = 0; i < polls; ++i) {
        now += work_per_poll;
        now += pacer.on_poll(now);
    }
    return now - start;
}

TEST(WindowPacing, ThousandPollsTakeASecond)
{
    PollPacer pacer(1000);
    Clock::time_point now {};
    const Clock::duration t = run_polls(pacer, now, 3000);
    EXPECT_GE(t, milliseconds(2999));
    EXPECT_LE(t, milliseconds(3001));
}

TEST(WindowPacing, SlowWorkIsNotSlowedFurtherAndCannotBurstLater)
{
    PollPacer pacer(1000);
    Clock::time_point now {};
    // Each poll's work takes longer than the period: no sleeping at all.
    EXPECT_EQ(run_polls(pacer, now, 100, milliseconds(3)), milliseconds(300));
    // A long pause (a key wait) is not made up by a burst of fast polls.
    now += std::chrono::seconds(10);
    const Clock::duration t = run_polls(pacer, now, 1000);
    EXPECT_GE(t, milliseconds(999) - PollPacer::max_lag);
}

TEST(WindowPacing, ZeroPaceNeverSleeps)
{
    PollPacer pacer(0);
    EXPECT_FALSE(pacer.paced());
    Clock::time_point now {};
    EXPECT_EQ(run_polls(pacer, now, 100000), Clock::duration::zero());
}

} // namespace
