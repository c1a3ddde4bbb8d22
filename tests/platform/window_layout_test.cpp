// The window's geometry, snapshot names and pacing; the window itself is
// tested under Xvfb by tests/e2e/window_test.sh.
#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "platform/poll_pacer.h"
#include "platform/window_layout.h"

namespace {

TEST(WindowGeometry, PictureFillsTheLargest4To3BoxCentred)
{
    const struct {
        int w, h;
        PictureRect r;
    } cases[] = {
        { 640, 480, { 0, 0, 640, 480 } },
        { 1280, 960, { 0, 0, 1280, 960 } },
        // Wider than 4:3: full height, borders left and right.
        { 1366, 768, { 171, 0, 1024, 768 } },
        { 1920, 1080, { 240, 0, 1440, 1080 } },
        // A window a little short of a whole multiple still fills it.
        { 1270, 950, { 2, 0, 1266, 950 } },
        // Taller than 4:3: full width, borders above and below.
        { 1300, 2000, { 0, 512, 1300, 975 } },
        { 600, 450, { 0, 0, 600, 450 } },
        { 400, 700, { 0, 200, 400, 300 } },
        { 1, 1, { 0, 0, 1, 1 } },
        { 0, 480, { 0, 0, 0, 0 } },
        { 640, -1, { 0, 0, 0, 0 } },
    };
    for (const auto& c : cases) {
        const PictureRect r = fit_picture(c.w, c.h);
        EXPECT_EQ(r.x, c.r.x) << c.w << "x" << c.h;
        EXPECT_EQ(r.y, c.r.y) << c.w << "x" << c.h;
        EXPECT_EQ(r.w, c.r.w) << c.w << "x" << c.h;
        EXPECT_EQ(r.h, c.r.h) << c.w << "x" << c.h;
    }
}

TEST(WindowGeometry, SharpMultipleIsTheLargestWholeOneThatFits)
{
    const struct {
        int src, dst, multiple;
    } cases[] = {
        { 640, 640, 1 },
        { 640, 1279, 1 },
        { 640, 1280, 2 },
        { 350, 960, 2 }, // 700 rows, then filtered to 960
        { 350, 1050, 3 },
        { 348, 768, 2 },
        { 720, 1024, 1 },
        { 720, 1440, 2 },
        // Smaller than the screen: only filtered down.
        { 640, 600, 1 },
        { 640, 1, 1 },
        { 0, 100, 1 },
    };
    for (const auto& c : cases)
        EXPECT_EQ(sharp_multiple(c.src, c.dst), c.multiple) << c.src << " -> " << c.dst;
}

// How much of source pixel `c` output pixel `t` shows, 0-256.
int share(const ScaleTap& t, int c)
{
    return c >= t.first && c < t.first + t.count ? t.weight[c - t.first] : 0;
}

TEST(SharpScaling, EverySourcePixelShowsAtHalfSizeOrMore)
{
    // A line one pixel wide shows at about half strength or more when the
    // picture grows, at half of its share of an output pixel when it
    // shrinks: none is dropped, whatever the size from half the screen up.
    const struct {
        int src, dst;
    } cases[] = { { 640, 600 }, { 640, 320 }, { 640, 1024 }, { 640, 1266 }, { 720, 1024 },
        { 720, 360 }, { 350, 450 }, { 350, 960 }, { 348, 270 }, { 640, 2560 } };
    for (const auto& c : cases) {
        const std::vector<ScaleTap> taps = sharp_taps(c.src, c.dst);
        ASSERT_EQ(taps.size(), static_cast<size_t>(c.dst));
        const int least = c.dst >= c.src ? 128 : 128 * c.dst / c.src - 1;
        for (const ScaleTap& t : taps) {
            int sum = 0;
            for (int k = 0; k < t.count; ++k)
                sum += t.weight[k];
            ASSERT_EQ(sum, 256);
        }
        for (int p = 0; p < c.src; ++p) {
            int best = 0;
            for (const ScaleTap& t : taps)
                best = std::max(best, share(t, p));
            EXPECT_GE(best, least) << c.src << " -> " << c.dst << ": pixel " << p;
        }
    }
}

TEST(SharpScaling, WholeMultiplesRepeatPixelsAndEdgesBlendNarrowly)
{
    for (const int n : { 1, 2, 3 }) {
        const std::vector<ScaleTap> taps = sharp_taps(640, 640 * n);
        for (int x = 0; x < 640 * n; ++x)
            EXPECT_EQ(share(taps[x], x / n), 256) << n << "x, pixel " << x;
    }
    // Between whole multiples: an edge between two source pixels blends in
    // at most two output pixels (linear filtering of the screen itself
    // would smear it over three at 350 -> 960).
    const struct {
        int src, dst;
    } cases[] = { { 350, 960 }, { 348, 768 }, { 640, 1266 }, { 640, 1024 }, { 720, 1440 } };
    for (const auto& c : cases) {
        std::vector<int> blended(static_cast<size_t>(c.src), 0);
        for (const ScaleTap& t : sharp_taps(c.src, c.dst)) {
            EXPECT_LE(t.count, 2);
            if (t.count == 2)
                ++blended[static_cast<size_t>(t.first)];
        }
        EXPECT_LE(*std::max_element(blended.begin(), blended.end()), 2) << c.src << " -> " << c.dst;
    }
}

TEST(SharpScaling, RescaledRowsMatchAWholeRescale)
{
    const int w = 64, h = 35;
    std::vector<uint32_t> picture(w * h);
    uint32_t seed = 12345;
    const auto next = [&] {
        seed = seed * 1103515245u + 12345u;
        return 0xFF000000u | (seed >> 8 & 0xFFFFFF);
    };
    for (uint32_t& p : picture)
        p = next();
    const struct {
        int dst_w, dst_h;
    } boxes[] = { { 128, 96 }, { 100, 75 }, { 60, 45 }, { 200, 150 } };
    for (const auto& box : boxes) {
        SCOPED_TRACE(std::to_string(box.dst_w) + "x" + std::to_string(box.dst_h));
        SharpScaler scaler;
        scaler.configure(w, h, box.dst_w, box.dst_h);
        std::vector<uint32_t> shown(box.dst_w * box.dst_h, 0);
        const auto all = scaler.scale(picture.data(), 0, h, shown.data());
        EXPECT_EQ(all, std::make_pair(0, box.dst_h));
        // Rows 10-12 change: only the output rows they reach are made.
        std::vector<uint32_t> changed = picture;
        for (int x = 0; x < w; ++x)
            for (int y = 10; y < 13; ++y)
                changed[y * w + x] = next();
        const auto rows = scaler.scale(changed.data(), 10, 13, shown.data());
        EXPECT_GT(rows.first, 0);
        EXPECT_LT(rows.second, box.dst_h);
        SharpScaler fresh;
        fresh.configure(w, h, box.dst_w, box.dst_h);
        std::vector<uint32_t> whole(box.dst_w * box.dst_h, 0);
        fresh.scale(changed.data(), 0, h, whole.data());
        EXPECT_EQ(shown, whole);
    }
}

TEST(SharpScaling, AUniformPictureStaysUniform)
{
    const std::vector<uint32_t> picture(640 * 350, 0xFF55AAFFu);
    SharpScaler scaler;
    scaler.configure(640, 350, 1266, 950);
    std::vector<uint32_t> box(1266 * 950, 0);
    scaler.scale(picture.data(), 0, 350, box.data());
    EXPECT_EQ(std::count(box.begin(), box.end(), 0xFF55AAFFu), static_cast<long>(box.size()));
}

TEST(WindowGeometry, StartingScaleIsTheLargestThatFits)
{
    EXPECT_EQ(window_scale_for(1280, 1024 - 64), 2);
    EXPECT_EQ(window_scale_for(1920, 1080 - 64), 2);
    EXPECT_EQ(window_scale_for(3840, 2160 - 64), 4);
    EXPECT_EQ(window_scale_for(800, 600), 1);
    EXPECT_EQ(window_scale_for(320, 200), 1);
}

// A saved picture has the screen's 4:3 shape at 1280 pixels or more, each
// column repeated a whole number of times; a single lit pixel keeps its
// colour in full somewhere and spreads no further than its scaled cell and
// one row or column beyond.
TEST(WindowSnapshot, PictureIs4To3AndSharp)
{
    const struct {
        int w, h, snap_w, snap_h;
    } cases[] = { { 640, 350, 1280, 960 }, { 720, 348, 1440, 1080 } };
    for (const auto& c : cases) {
        const PictureSize size = snapshot_size(c.w);
        EXPECT_EQ(size.w, c.snap_w) << c.w;
        EXPECT_EQ(size.h, c.snap_h) << c.w;
        std::vector<uint32_t> screen(static_cast<size_t>(c.w) * c.h, 0xFF000000u);
        const int px = c.w / 3, py = c.h / 2;
        screen[static_cast<size_t>(py) * c.w + px] = 0xFFFFFFFFu;
        const std::vector<uint32_t> picture
            = sharp_picture(screen.data(), c.w, c.h, size.w, size.h);
        ASSERT_EQ(picture.size(), static_cast<size_t>(size.w) * size.h);
        const int n = size.w / c.w;
        int lo_x = size.w, hi_x = -1, lo_y = size.h, hi_y = -1, full = 0;
        for (int y = 0; y < size.h; ++y)
            for (int x = 0; x < size.w; ++x) {
                const uint32_t v = picture[static_cast<size_t>(y) * size.w + x];
                if (x % n != 0) {
                    ASSERT_EQ(v, picture[static_cast<size_t>(y) * size.w + x - 1]) << x << "," << y;
                }
                if (v == 0xFF000000u)
                    continue;
                lo_x = std::min(lo_x, x);
                hi_x = std::max(hi_x, x);
                lo_y = std::min(lo_y, y);
                hi_y = std::max(hi_y, y);
                full += v == 0xFFFFFFFFu;
            }
        EXPECT_GT(full, 0) << c.w;
        EXPECT_EQ(lo_x, px * n) << c.w;
        EXPECT_EQ(hi_x, px * n + n - 1) << c.w;
        const double cell = static_cast<double>(size.h) / c.h;
        EXPECT_GE(lo_y, static_cast<int>(py * cell) - 1) << c.w;
        EXPECT_LE(hi_y, static_cast<int>((py + 1) * cell) + 1) << c.w;
    }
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

// A back end's poll reads the clock on every poll when paced, on every 64th
// only when unpaced (a computation then polls millions of times a second).
TEST(WindowPacing, UnpacedPollsReadTheClockOnEvery64thOnly)
{
    for (int pace : { 0, 1000 }) {
        SCOPED_TRACE(pace);
        PollPacer pacer(pace);
        int reads = 0;
        for (int i = 0; i < 640; ++i) {
            Clock::time_point now {};
            Clock::duration pause = milliseconds(5);
            if (pacer.poll(now, pause)) {
                ++reads;
                EXPECT_NE(now, Clock::time_point {});
            } else {
                EXPECT_EQ(pause, Clock::duration::zero());
            }
            if (pace == 0) {
                EXPECT_EQ(pause, Clock::duration::zero());
            }
        }
        EXPECT_EQ(reads, pace == 0 ? 10 : 640);
    }
}

} // namespace
