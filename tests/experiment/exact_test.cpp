// Exact solutions: the traces against the closed forms and first integrals
// of their equations, the shapes those give (turn direction, decay, where a
// trace meets a special line and stops), the messages and stop rules, the
// guarded steps beside the envelopes, pausing, and the segment routine and
// usl. The traces are held pixel for pixel by the stored screen tour
// (tests/e2e/tour_test.cpp) and their numbers by the stored record outputs
// (tests/records/outputs_test.cpp).
#include <algorithm>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

#include "experiment/exact.h"
#include "experiment/methods.h"
#include "numeric/formula.h"
#include "tests/experiment/run_harness.h"

namespace {

using harness::changed;
using harness::Lit;
using harness::Range;
using keys::enter;
using keys::esc;
using testing_support::kPhaseWindow;
using testing_support::test_ranges;

// The messages that end a trace.
constexpr int kQuiet = 11; // a silent end, or stopped at a pause
constexpr int kInfinite = 13;
constexpr int kNoSolution = 14;
constexpr int kUndefined = 15;
constexpr int kTooManySteps = 16;
constexpr int kLeftWindow = 17;

// One point of a trace, as exact_trace gives it (the start first).
struct Point {
    float x, y;
    double t; // the time of a system
};

struct Trace {
    std::vector<Point> points;
    run_end end = run_end::none;
};

// A trace on the screen: the message it ended with, the keys it left
// unread, and the pixels it changed in the phase window.
struct ScreenTrace {
    int message;
    size_t keys_left;
    long polls;
    std::vector<Lit> lit;
};

// The pixel of a model point by the window's scale: 374 pixels across the x
// range and 210 down the y range, the origin (y = 1 for equation 8) at the
// window's centre pixel, cut toward zero.
void pixel_of(float x, float y, int& px, int& py)
{
    const window_frame& w = frame[5];
    px = static_cast<int>(static_cast<double>(x) * (374 / (origin.maxX - origin.minX))) + w.middlex;
    const double v = N_prim == 8 ? 1 - static_cast<double>(y) : -static_cast<double>(y);
    py = static_cast<int>(v * (210 / (origin.maxY - origin.minY))) + w.middley;
}

class ExactTest : public harness::RunTest {
protected:
    // The trace from the start point of `origin`, as the records take it.
    static Trace trace(long max_points = 2000)
    {
        Trace t;
        const point_sink sink { [](void* c, const run_point& p) {
                                   static_cast<Trace*>(c)->points.push_back(
                                       { static_cast<float>(p.x), static_cast<float>(p.y), p.t });
                                   return true;
                               },
            [](void* c, run_end why) { static_cast<Trace*>(c)->end = why; }, &t };
        exact_trace(static_cast<float>(origin.currentX), static_cast<float>(origin.currentY),
            max_points, sink);
        return t;
    }

    // exsol with Enter for the step sign and Esc for the end; a trace still
    // going after max_steps steps is paused and ended.
    ScreenTrace trace_on_screen(int max_steps = 2000)
    {
        const IndexedImage before = harness::capture();
        keys().keys = { enter, esc };
        keys().polls = 0;
        keys().at_poll[max_steps + 1] = testing_support::letter('a');
        exsol();
        EXPECT_FALSE(keys().overrun);
        keys().at_poll.clear();
        return { shown_help(), keys().keys.size(), keys().polls,
            changed(before, harness::capture()) };
    }

    int row_of(float y)
    {
        int px, py;
        pixel_of(0, y, px, py);
        return py;
    }
    int column_of(float x)
    {
        int px, py;
        pixel_of(x, 0, px, py);
        return px;
    }
};

// Every equation, forwards and backwards, from the default start point and
// from points chosen to meet the equations' special lines: the trace draws
// in the exact-solution colour within the phase window; where the closed
// form is in x it moves right forwards and left backwards; it ends in every
// way a trace can, and a silent end reads no key.
TEST_F(ExactTest, EveryTraceDrawsInItsColourInsideTheWindowOnItsSide)
{
    struct Start {
        int eq;
        bool by_default;
        double x, y;
    };
    std::vector<Start> starts;
    for (int eq = 1; eq <= 13; ++eq)
        starts.push_back({ eq, true, 0, 0 });
    const Start special[] = {
        { 1, false, 0, 0.5 },
        { 2, false, -2, 5 },
        { 2, false, 1, -2.5 },
        { 3, false, -1, 1.5 },
        { 3, false, 1, -1 },
        { 4, false, 0, -1 },
        { 6, false, 1, -0.4 },
        { 7, false, 0.5, 0.5 },
        { 7, false, -1, -1.5 },
        { 8, false, 0, 1.5 },
        { 8, false, 0, 0.5 },
        { 11, false, 0.9, 0 },
        { 12, false, 1, 1 },
        { 13, false, -1, 2 },
    };
    starts.insert(starts.end(), std::begin(special), std::end(special));

    int ends[18] = {};
    for (const Start& st : starts)
        for (float h : { 0.05f, -0.05f }) {
            SCOPED_TRACE("equation " + std::to_string(st.eq) + " from "
                + (st.by_default ? std::string("default")
                                 : std::to_string(st.x) + ", " + std::to_string(st.y))
                + " step " + std::to_string(h));
            prepare(st.eq, test_ranges[st.eq], h);
            if (!st.by_default) {
                origin.currentX = st.x;
                origin.currentY = st.y;
            }
            const int start_column = column_of(static_cast<float>(origin.currentX));
            const ScreenTrace s = trace_on_screen();
            ASSERT_TRUE(s.message == kQuiet || s.message == kInfinite || s.message == kNoSolution
                || s.message == kUndefined || s.message == kLeftWindow)
                << s.message;
            ++ends[s.message];
            if (s.message == kQuiet && s.polls <= 2000) {
                EXPECT_EQ(s.keys_left, 1u) << "a silent end reads no key";
            }
            for (const Lit& p : s.lit) {
                ASSERT_EQ(p.colour, ExCol) << p.x << ", " << p.y;
                ASSERT_TRUE(kPhaseWindow.x0 <= p.x && p.x <= kPhaseWindow.x1
                    && kPhaseWindow.y0 <= p.y && p.y <= kPhaseWindow.y1)
                    << p.x << ", " << p.y;
                if (exact_at_x(st.eq)) {
                    ASSERT_TRUE(h > 0 ? p.x >= start_column - 1 : p.x <= start_column + 1)
                        << "column " << p.x << ", start column " << start_column;
                }
            }
        }
    EXPECT_GT(ends[kQuiet], 0);
    EXPECT_GT(ends[kNoSolution], 0);
    EXPECT_GT(ends[kLeftWindow], 0);
}

// Every point of a trace lies on the solution through its start, by the
// first integral of the equation or the closed form of the system, to the
// rounding of float; on the equations with an envelope or a level that the
// solution joins, a point may lie on that instead.
TEST_F(ExactTest, TracesKeepTheirEquationsFirstIntegral)
{
    const double pi = M_PI;
    struct Case {
        const char* name;
        int eq;
        double x0, y0;
        float h;
        // How far (x, y) at time t lies from the solution through the start.
        std::function<double(double x, double y, double t)> off;
    };
    // Equation 2's parabolas y = c x^2 + 1/c and the envelope y = 2|x|
    // sign(y); through (x0, y0) the parabola of the slope
    // y' = (y + sqrt(y^2 - 4x^2)) / x = 2 c x.
    const auto on_parabola_or_envelope = [](double x0, double y0) {
        const double c = (y0 + std::sqrt(y0 * y0 - 4 * x0 * x0)) / (2 * x0 * x0);
        return [c](double x, double y, double) {
            return std::min(
                std::fabs(y - (c * x * x + 1 / c)), std::fabs(std::fabs(y) - 2 * std::fabs(x)));
        };
    };
    // Equation 6's lines y = c x + c^2/2 and their envelope y = -x^2/2.
    // Past the point where the line touches the envelope each step goes
    // along the tangent at its start, which rises at most h^2/2 above the
    // envelope at the step's end.
    const auto on_line_or_envelope = [](double x0, double y0) {
        const double c = std::sqrt(x0 * x0 + 2 * y0) - x0;
        return [c](double x, double y, double) {
            const double above = y + x * x / 2;
            return std::min(std::fabs(y - (c * x + c * c / 2)),
                above < 0 ? -above : std::max(0.0, above - 0.05 * 0.05 / 2));
        };
    };
    // Equation 3's circles (x - a)^2 + y^2 = 4 about a point of the axis,
    // and the levels y = +-2 a forward trace goes on along.
    const auto on_circle_or_level = [](double x0, double y0) {
        const double a = x0 + std::sqrt(4 - y0 * y0);
        return [a](double x, double y, double) {
            return std::min(std::fabs((x - a) * (x - a) + y * y - 4), std::fabs(std::fabs(y) - 2));
        };
    };
    const auto on_equation_4 = [](double x0, double y0) {
        const double c = (y0 - 1) / (y0 + 1) * std::exp(-x0);
        return [c](double x, double y, double) {
            const double e = c * std::exp(x);
            return std::fabs(y - (1 + e) / (1 - e));
        };
    };
    const auto on_equation_13 = [](double x0, double y0) {
        const auto k = [](double x) { return std::exp(-(1 - x * x) * (1 - x * x) / 4); };
        const double c = y0 * k(x0);
        return [c, k](double x, double y, double) { return std::fabs(y * k(x) / c - 1); };
    };
    const auto on_equation_7 = [](double x0, double y0) {
        const auto k = [](double x, double y) { return y - y * y * y / 3 - x * x / 2; };
        const double c = k(x0, y0);
        return [c, k](double x, double y, double) { return std::fabs(k(x, y) - c); };
    };
    const Case cases[] = {
        // y' = -sqrt(1 - y^2): y = cos(x + c) down to y = -1 forwards (up to
        // y = 1 backwards), then along it.
        { "1 forwards", 1, 0, 0.5, 0.05f,
            [pi](double x, double y, double) {
                const double a = x + pi / 3;
                return a < pi ? std::fabs(y - std::cos(a)) : std::fabs(y + 1);
            } },
        { "1 backwards", 1, 0, 0.5, -0.05f,
            [pi](double x, double y, double) {
                const double a = x + pi / 3;
                return a > 0 ? std::fabs(y - std::cos(a)) : std::fabs(y - 1);
            } },
        { "2 forwards", 2, -2, 5, 0.05f, on_parabola_or_envelope(-2, 5) },
        { "2 backwards", 2, 2.5, 9, -0.05f, on_parabola_or_envelope(2.5, 9) },
        { "3 forwards", 3, -1, 1.5, 0.05f, on_circle_or_level(-1, 1.5) },
        { "3 backwards", 3, 1.7, 1.9, -0.05f, on_circle_or_level(1.7, 1.9) },
        // y' = (y^2 - 1)/2: y = (1 + C e^x) / (1 - C e^x).
        { "4 forwards", 4, -3.5, 0, 0.05f, on_equation_4(-3.5, 0) },
        { "4 backwards", 4, 3, 0.5, -0.05f, on_equation_4(3, 0.5) },
        { "6 forwards", 6, 1, -0.4, 0.05f, on_line_or_envelope(1, -0.4) },
        { "6 backwards", 6, 1, -0.4, -0.05f, on_line_or_envelope(1, -0.4) },
        // y' = x / (1 - y^2): y - y^3/3 - x^2/2 is constant. (Beside the y
        // axis the step in y has no x, and the trace moves on in x: see
        // Equation7CrossesTheYAxisAndMeetsYEqualsOneUpright.)
        { "7 forwards", 7, 1, -0.5, 0.05f, on_equation_7(1, -0.5) },
        { "7 backwards", 7, -1, 0, -0.05f, on_equation_7(-1, 0) },
        // y' = -x y (1 - x^2): y e^(-(1 - x^2)^2 / 4) is constant; its
        // relative change.
        { "13 forwards", 13, -1, 2, 0.05f, on_equation_13(-1, 2) },
        { "13 backwards", 13, 1.5, 0.5, -0.05f, on_equation_13(1.5, 0.5) },
        // x' = y - 0.1x, y' = -x - 0.1y: e^(-0.1t) times the clockwise turn.
        { "10 forwards", 10, 0.9, 0, 0.05f,
            [](double x, double y, double t) {
                const double k = 0.9 * std::exp(-0.1 * t);
                return std::hypot(x - k * std::cos(t), y + k * std::sin(t));
            } },
        { "10 backwards", 10, 0.5, 0.2, -0.05f,
            [](double x, double y, double t) {
                const double k = std::exp(-0.1 * t), c = std::cos(t), s = std::sin(t);
                return std::hypot(x - k * (0.5 * c + 0.2 * s), y - k * (0.2 * c - 0.5 * s));
            } },
        // x' = y - x r^2, y' = -x - y r^2: the clockwise turn at unit speed
        // with r = r0 / sqrt(1 + 2 r0^2 t).
        { "11", 11, 0.9, 0, 0.05f,
            [](double x, double y, double t) {
                const double r = 0.9 / std::sqrt(1 + 2 * 0.81 * t);
                return std::hypot(x - r * std::cos(t), y + r * std::sin(t));
            } },
        // x' = -x + 2y, y' = -2x + y: a centre of frequency sqrt 3.
        { "12", 12, 1, 1, 0.05f,
            [](double x, double y, double t) {
                const double w = std::sqrt(3.0), c = (2.0 * 1 - 1) / w;
                const double ex = std::cos(w * t) + c * std::sin(w * t);
                const double dx = -w * std::sin(w * t) + c * w * std::cos(w * t);
                return std::hypot(x - ex, y - (dx + ex) / 2);
            } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("equation ") + c.name);
        prepare(c.eq, test_ranges[c.eq], c.h);
        origin.currentX = c.x0;
        origin.currentY = c.y0;
        const Trace t = trace(300);
        ASSERT_GE(t.points.size(), 10u);
        int off = 0;
        for (const Point& p : t.points) {
            const double d = c.off(p.x, p.y, p.t);
            if (!(d < 2e-4) && ++off <= 3)
                ADD_FAILURE() << "(" << p.x << ", " << p.y << ") at t = " << p.t << " is " << d
                              << " off the solution";
        }
        EXPECT_EQ(off, 0);
    }
}

// The shape of equation 10's exact solution, checked against its closed
// form rather than step by step: x' = y - 0.1 x, y' = -x - 0.1 y turns
// clockwise, its radius shrinking by e^(-0.1 t) at angle t, so by
// e^(-0.2 pi) = 0.53 a turn. From (0.9, 0) the trace meets each half axis
// where the clockwise angle from the start is t: the negative y half axis
// (down on the screen) first at t = pi/2, the positive one at 3 pi/2.
TEST_F(ExactTest, Equation10SpiralsClockwiseInwardsByItsDecayPerTurn)
{
    prepare(10, test_ranges[10]);
    origin.currentX = 0.9;
    origin.currentY = 0;
    keys().keys = { enter, esc };
    keys().polls = 0;
    keys().at_poll[301] = testing_support::letter('a'); // 300 steps of 0.1: to radius 0.045
    exsol();
    EXPECT_FALSE(keys().overrun);

    const window_frame& w = frame[5];
    const double per_x = 374 / 2.0, per_y = 210 / 2.0; // pixels a unit
    struct Ray {
        const char* name;
        double first_angle; // clockwise from the positive x half axis
        int dx, dy; // screen direction
        double per_unit;
    };
    const Ray rays[] = {
        { "right", 0, 1, 0, per_x },
        { "down", M_PI / 2, 0, 1, per_y },
        { "left", M_PI, -1, 0, per_x },
        { "up", 3 * M_PI / 2, 0, -1, per_y },
    };
    // Crossings closer to the centre than this crowd each other.
    const double inner = 0.15;
    for (const Ray& ray : rays) {
        SCOPED_TRACE(ray.name);
        // The distances from the centre, in pixels, where the spiral must
        // meet the half axis.
        std::vector<double> want;
        double t = ray.first_angle;
        for (; 0.9 * std::exp(-0.1 * t) >= inner; t += 2 * M_PI)
            want.push_back(0.9 * std::exp(-0.1 * t) * ray.per_unit);
        ASSERT_GE(want.size(), 2u);
        // Where the trace does: the middle of each run of lit pixels, from
        // half-way to the next crossing inwards.
        std::vector<double> seen;
        int run = 0;
        const int from
            = static_cast<int>((want.back() + 0.9 * std::exp(-0.1 * t) * ray.per_unit) / 2);
        for (int d = from; d <= static_cast<int>(ray.per_unit) + 1; ++d) {
            const bool lit = getpixel(w.middlex + d * ray.dx, w.middley + d * ray.dy)
                == static_cast<unsigned>(ExCol);
            if (lit)
                ++run;
            if (run > 0 && (!lit || d == static_cast<int>(ray.per_unit) + 1)) {
                seen.push_back(d - (lit ? 0 : 1) - (run - 1) / 2.0);
                run = 0;
            }
        }
        std::string listed;
        for (double v : seen)
            listed += ' ' + std::to_string(v);
        ASSERT_EQ(seen.size(), want.size()) << "crossings at" << listed;
        for (size_t i = 0; i < want.size(); ++i)
            EXPECT_NEAR(seen[seen.size() - 1 - i], want[i], 2.0) << "crossing " << i;
    }
}

// Backwards, the spiral grows until the trace stops at the first point
// within 5 pixel widths of the left or right bound (or 3 pixel heights of
// the lower or upper one). The start is chosen so that the last point lies
// between 4 and 5 pixel widths from the right bound and the one before it
// between 5 and 6, with the next point still inside the window: a margin of
// 4 or 6 would end the trace one point later or earlier.
TEST_F(ExactTest, Equation10BackwardsStopsFivePixelWidthsFromTheBound)
{
    prepare(10, test_ranges[10], -0.05f);
    const double xx = 2.0 / 374, yy = 2.0 / 210; // a pixel in units
    const auto point = [](double r0, int n) {
        const double r = r0 * std::exp(0.01 * n), t = 0.1 * n; // anticlockwise backwards
        return std::pair { r * std::cos(t), r * std::sin(t) };
    };
    const auto beyond = [&](std::pair<double, double> p, double mx, double my) {
        return std::fabs(p.first) > 1 - mx * xx || std::fabs(p.second) > 1 - my * yy;
    };
    double start = 0;
    int last = 0;
    for (double r0 = 0.5; r0 < 0.95 && start == 0; r0 += 1e-4) {
        int n = 1;
        while (!beyond(point(r0, n), 5, 3))
            ++n;
        const auto p = point(r0, n), before = point(r0, n - 1), after = point(r0, n + 1);
        const double fraction = p.first * 187 - std::floor(p.first * 187);
        // Distances from the right bound in pixel widths: 4.1 to 4.9 for the
        // last point, 5.1 to 5.9 for the one before.
        const double d = (1 - p.first) / xx, d_before = (1 - before.first) / xx;
        if (d < 4.1 || d > 4.9 || d_before < 5.1 || d_before > 5.9 || beyond(before, 5.1, 3.5)
            || std::fabs(p.second) > 1 - 3.5 * yy || std::fabs(after.second) > 1 + 10 * yy
            || fraction < 0.1 || fraction > 0.9)
            continue;
        start = r0;
        last = n;
    }
    ASSERT_NE(start, 0) << "no start point for the margin test";
    origin.currentX = start;
    origin.currentY = 0;
    keys().keys = { enter, esc };
    keys().polls = 0;
    exsol();
    EXPECT_EQ(shown_help(), 17); // the trace left the window
    EXPECT_FALSE(keys().overrun);

    // The last point drawn is the rightmost lit pixel; the next is unlit.
    int px, py;
    const auto [x, y] = point(start, last);
    pixel_of(static_cast<float>(x), static_cast<float>(y), px, py);
    EXPECT_EQ(getpixel(px, py), static_cast<unsigned>(ExCol));
    int rightmost = 0;
    for (int row = 36; row <= 244; ++row)
        for (int col = 19; col <= 391; ++col)
            if (getpixel(col, row) == static_cast<unsigned>(ExCol))
                rightmost = std::max(rightmost, col);
    EXPECT_EQ(rightmost, px);
    const auto [nx, ny] = point(start, last + 1);
    pixel_of(static_cast<float>(nx), static_cast<float>(ny), px, py);
    EXPECT_NE(getpixel(px, py), static_cast<unsigned>(ExCol));
}

TEST_F(ExactTest, Equation1FollowsCosineDownToMinusOneThenAlongIt)
{
    prepare(1, test_ranges[1]);
    origin.currentX = 0;
    origin.currentY = 0.5;
    const ScreenTrace s = trace_on_screen();
    EXPECT_EQ(s.message, kLeftWindow);
    // The trace ends within 5 pixel widths of the right edge, on y = -1.
    const Trace t = trace();
    EXPECT_EQ(t.end, run_end::left_window);
    EXPECT_EQ(t.points.back().y, -1.0f);
    EXPECT_GT(t.points.back().x, 4 - 6 * 8.0 / 374);
    // From x = pi - acos(0.5) = 2.09 on, it runs along the row of y = -1.
    const int row = row_of(-1);
    for (int x = column_of(2.2f); x < column_of(3.7f); ++x)
        EXPECT_EQ(getpixel(x, row), static_cast<unsigned>(ExCol)) << x;
    // Before that it lies on y = cos(x + pi/3).
    for (float x : { 0.5f, 1.0f, 1.5f }) {
        const int px = column_of(x);
        const int py = row_of(static_cast<float>(std::cos(x + M_PI / 3)));
        EXPECT_EQ(getpixel(px, py), static_cast<unsigned>(ExCol)) << x;
    }
}

TEST_F(ExactTest, Equation3BackwardsClosesWithVerticalSegment)
{
    prepare(3, test_ranges[3], -0.05f);
    origin.currentX = 1;
    origin.currentY = 1;
    const ScreenTrace s = trace_on_screen();
    EXPECT_EQ(s.message, kQuiet); // a silent end
    EXPECT_EQ(s.keys_left, 1u);
    const Trace t = trace();
    ASSERT_GT(t.points.size(), 2u);
    const Point last = t.points.back();
    // Every pixel of the column from the last point down to the axis is lit.
    const int col = column_of(last.x);
    for (int y = row_of(last.y); y <= row_of(0); ++y)
        EXPECT_EQ(getpixel(col, y), static_cast<unsigned>(ExCol)) << y;
    // The circle through (1, 1) centred on the axis reaches it at x = sqrt 3 - 1.
    EXPECT_NEAR(last.x, std::sqrt(3.0) - 1, 0.06);
}

TEST_F(ExactTest, Equation3ForwardsContinuesAlongTopLevel)
{
    prepare(3, test_ranges[3]);
    origin.currentX = -1;
    origin.currentY = -1;
    EXPECT_EQ(trace_on_screen().message, kLeftWindow);
    const Trace t = trace();
    EXPECT_EQ(t.end, run_end::left_window);
    EXPECT_EQ(t.points.back().y, -2.0f);
    // The circle through (-1, -1) about x = sqrt 3 - 1 reaches y = -2 there;
    // from there on the trace keeps to the level.
    for (const Point& p : t.points)
        if (p.x > std::sqrt(3.0) - 1 + 0.05) {
            EXPECT_EQ(p.y, -2.0f) << p.x;
        }
}

TEST_F(ExactTest, Equation2EndsSilentlyWhereXReachesZero)
{
    // Above the envelope, left of the axis: the parabola, then the envelope
    // y = 2|x| down towards the origin, where the trace stops.
    prepare(2, test_ranges[2]);
    origin.currentX = -2.98;
    origin.currentY = 8;
    const ScreenTrace s = trace_on_screen();
    EXPECT_EQ(s.message, kQuiet);
    EXPECT_EQ(s.keys_left, 1u);
    const Trace t = trace();
    ASSERT_GT(t.points.size(), 20u);
    const Point last = t.points.back();
    EXPECT_LT(last.x, 0.0f);
    EXPECT_GT(last.x, -0.06f);
    // The end follows the envelope.
    EXPECT_NEAR(last.y, -2 * last.x, 1e-6);
}

TEST_F(ExactTest, NoExactSolutionForEquations5And9)
{
    for (int eq : { 5, 9 }) {
        SCOPED_TRACE(eq);
        prepare(eq, test_ranges[eq]);
        const IndexedImage before = harness::capture();
        keys().keys = { enter, testing_support::letter('a'), esc };
        exsol();
        EXPECT_EQ(shown_help(), 14);
        EXPECT_TRUE(keys().keys.empty());
        EXPECT_EQ(harness::differing_pixels(before, harness::capture()), 0);
    }
}

TEST_F(ExactTest, StartWhereUndefinedShowsMessage15)
{
    struct Case {
        int eq;
        double x, y;
    };
    for (const Case& c : { Case { 1, 0, 1.5 }, Case { 2, 0, 0 }, Case { 2, 1, 0.5 } }) {
        SCOPED_TRACE(c.eq);
        prepare(c.eq, test_ranges[c.eq]);
        origin.currentX = c.x;
        origin.currentY = c.y;
        const IndexedImage before = harness::capture();
        keys().keys = { enter, esc };
        keys().polls = 0;
        exsol();
        EXPECT_EQ(shown_help(), 15);
        EXPECT_EQ(keys().polls, 0);
        EXPECT_EQ(harness::differing_pixels(before, harness::capture()), 0);
    }
    // Equation 2 on the positive y axis: the slope is infinite.
    prepare(2, test_ranges[2]);
    origin.currentX = 0.0005;
    origin.currentY = 1;
    keys().keys = { enter, esc };
    exsol();
    EXPECT_EQ(shown_help(), 13);
}

// Beside an envelope, or where equation 11's factor has no value, a step
// ends the trace quietly instead of drawing NaN.
TEST_F(ExactTest, GuardedStepsEndTheTraceWithoutDrawing)
{
    struct Case {
        int eq;
        double x, y;
        float h;
    };
    const Case cases[] = {
        { 6, 1, -0.500025, 0.05f }, // below the parabola within the slope's tolerance
        { 2, 1, 1.99995, 0.05f }, // inside |y| < 2|x| within the slope's tolerance
        { 11, 0.9, 0.1, -0.05f }, // backwards: 1 + 2 R tau <= 0 for R >= 5
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.eq);
        prepare(c.eq, c.eq == 11 ? Range { -6, 6, -6, 6 } : test_ranges[c.eq], c.h);
        origin.currentX = c.eq == 11 ? 5.0 : c.x;
        origin.currentY = c.y;
        const IndexedImage before = harness::capture();
        keys().keys = { enter, esc };
        keys().polls = 0;
        keys().at_poll[50] = testing_support::letter('a');
        exsol();
        EXPECT_EQ(shown_help(), 11);
        EXPECT_EQ(keys().polls, 1);
        EXPECT_EQ(harness::differing_pixels(before, harness::capture()), 0);
        keys().at_poll.clear();
    }
}

// Equation 2 where no rule gives y: the next x falls exactly on the point
// where the parabola through the point touches the envelope. From the first
// start that point is one step on, and the first step ends the trace; from
// the second it is two steps on, and that step keeps the previous y. (The
// starts were found by searching the float neighbours of such parabolas.)
TEST_F(ExactTest, Equation2WithoutRuleKeepsPreviousY)
{
    prepare(2, test_ranges[2]);
    origin.currentX = -2.24000001;
    origin.currentY = 4.48114157;
    const ScreenTrace first = trace_on_screen();
    EXPECT_EQ(first.message, kQuiet);
    EXPECT_TRUE(first.lit.empty());
    EXPECT_EQ(trace().points.size(), 1u);

    origin.currentX = -2.03500009;
    origin.currentY = 4.07516813;
    const Trace later = trace();
    ASSERT_GE(later.points.size(), 4u);
    EXPECT_NE(later.points[1].y, later.points[0].y);
    EXPECT_EQ(later.points[2].y, later.points[1].y);
    EXPECT_NE(later.points[3].y, later.points[2].y);
}

TEST_F(ExactTest, Equation8MovesAwayFromLevelBackwards)
{
    prepare(8, test_ranges[8], -0.05f);
    origin.currentX = 0;
    origin.currentY = 1.5;
    EXPECT_EQ(trace_on_screen().message, kLeftWindow);
    const Trace t = trace();
    ASSERT_GT(t.points.size(), 3u);
    // Away from y = 1 at every step, to the upper edge, while x decreases.
    for (size_t i = 1; i < t.points.size(); ++i) {
        EXPECT_GT(t.points[i].y, t.points[i - 1].y) << i;
        EXPECT_LT(t.points[i].x, t.points[i - 1].x) << i;
    }
    EXPECT_GT(t.points.back().y, 1.9f);
}

// Forwards equation 8 approaches the level y = 1 from either side, and
// along it moves on to the right edge.
TEST_F(ExactTest, Equation8ApproachesLevelForwards)
{
    for (const double y0 : { 1.8, 0.2 }) {
        SCOPED_TRACE(y0);
        prepare(8, test_ranges[8]);
        origin.currentX = -1.9;
        origin.currentY = y0;
        EXPECT_EQ(trace_on_screen().message, kLeftWindow);
        const Trace t = trace();
        ASSERT_GT(t.points.size(), 10u);
        for (size_t i = 1; i < t.points.size(); ++i) {
            EXPECT_LE(std::fabs(t.points[i].y - 1), std::fabs(t.points[i - 1].y - 1)) << i;
            EXPECT_GT(t.points[i].x, t.points[i - 1].x) << i;
        }
        EXPECT_LT(std::fabs(t.points.back().y - 1), 0.05);
        EXPECT_GT(t.points.back().x, 1.9f);
    }
}

// Equation 11 is x' = y - x r^2, y' = -x - y r^2: the point turns clockwise
// at unit speed while r' = -r^3, so r(t) = r0 / sqrt(1 + 2 r0^2 t). The trace
// must pass within a pixel of every point of that curve at the times of its
// steps, and of the points a fine Runge-Kutta run reaches at those times.
TEST_F(ExactTest, Equation11FollowsClosedFormAndFineRungeKutta)
{
    struct Case {
        double x, y;
        float h;
        int steps;
    };
    const Case cases[] = {
        { 0.9, 0, 0.05f, 190 }, // three turns inwards
        { 0, -0.6, 0.05f, 126 },
        { 0.3, 0.1, -0.05f, 40 }, // outwards, towards the edge of the range
    };
    const int fine = 100; // Runge-Kutta steps per step of the trace
    for (const Case& c : cases) {
        SCOPED_TRACE(
            std::to_string(c.x) + ", " + std::to_string(c.y) + " step " + std::to_string(c.h));
        prepare(11, test_ranges[11], c.h);
        origin.currentX = c.x;
        origin.currentY = c.y;
        trace_on_screen(c.steps);
        const IndexedImage drawn = harness::capture();

        // The closed form at t = n tau.
        const double tau = c.h > 0 ? 0.1 : -0.1;
        const double r0 = std::hypot(c.x, c.y);
        const double a0 = std::atan2(c.y, c.x);
        std::vector<std::pair<double, double>> closed;
        for (int n = 1; n <= c.steps; ++n) {
            const double t = n * tau;
            const double r = r0 / std::sqrt(1 + 2 * r0 * r0 * t);
            closed.push_back({ r * std::cos(a0 - t), r * std::sin(a0 - t) });
        }
        // Runge-Kutta with a step 100 times finer.
        std::vector<std::pair<double, double>> rk;
        origin.H0 = static_cast<float>(tau / fine);
        float x = static_cast<float>(c.x), y = static_cast<float>(c.y), H = origin.H0;
        for (int n = 1; n <= c.steps; ++n) {
            for (int i = 0; i < fine; ++i)
                ASSERT_TRUE(method_step(4, x, y, H));
            rk.push_back({ x, y });
        }
        harness::restore(drawn);

        for (const auto* points : { &closed, &rk }) {
            int missed = 0;
            for (size_t n = 0; n < points->size(); ++n) {
                int px, py;
                pixel_of(static_cast<float>((*points)[n].first),
                    static_cast<float>((*points)[n].second), px, py);
                bool lit = false;
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx)
                        lit = lit || getpixel(px + dx, py + dy) == static_cast<unsigned>(ExCol);
                if (!lit && ++missed <= 4)
                    ADD_FAILURE() << (points == &closed ? "closed form" : "Runge-Kutta")
                                  << " point " << n + 1 << " at pixel (" << px << ", " << py
                                  << ") is off the trace";
            }
            EXPECT_EQ(missed, 0);
        }
    }
}

// Equation 7 from (-1, 0), on y - y^3/3 - x^2/2 = -1/2: down to its lowest
// point on the y axis, through it, and up to y = 1, which it meets with a
// vertical tangent at x = sqrt(7/3); the trace ends silently there.
TEST_F(ExactTest, Equation7CrossesTheYAxisAndMeetsYEqualsOneUpright)
{
    prepare(7, test_ranges[7]);
    origin.currentX = -1;
    origin.currentY = 0;
    const ScreenTrace s = trace_on_screen();
    EXPECT_EQ(s.message, kQuiet);
    EXPECT_EQ(s.keys_left, 1u);
    const Trace t = trace();
    ASSERT_GT(t.points.size(), 20u);
    const Point last = t.points.back();
    EXPECT_NEAR(last.x, std::sqrt(7.0 / 3), 0.05);
    EXPECT_NEAR(last.y, 1.0, 0.06);
    float lowest = 0;
    bool crossed = false;
    for (size_t i = 1; i < t.points.size(); ++i) {
        lowest = std::min(lowest, t.points[i].y);
        crossed = crossed || (t.points[i - 1].x <= 0 && t.points[i].x > 0);
    }
    EXPECT_TRUE(crossed);
    // The lowest point: y - y^3/3 = -1/2 at y = -0.5553.
    EXPECT_NEAR(lowest, -0.5553, 0.01);
    // Near y = 1 the curve rises much faster than it moves right.
    const Point before = t.points[t.points.size() - 2];
    EXPECT_GT(last.y - before.y, 5 * std::fabs(last.x - before.x));
}

// From a start on the y axis the step in y of equation 7 is zero: the trace
// must end at once, showing the point and the message of an undefined right-
// hand side, instead of standing still until a key. The keyboard's poll
// limit ends a trace that hangs.
TEST_F(ExactTest, Equation7FromYAxisEndsAtOnce)
{
    for (double y : { 0.5, -0.5, 1.5, -2.0 })
        for (float h : { 0.05f, -0.05f }) {
            SCOPED_TRACE(std::to_string(y) + " step " + std::to_string(h));
            prepare(7, test_ranges[7], h);
            origin.currentX = 0;
            origin.currentY = y;
            setfillstyle(SOLID_FILL, 0);
            bar(445, 197, 630, 250);
            const IndexedImage before = harness::capture();
            keys().keys = { enter, testing_support::letter('a'), esc };
            keys().polls = 0;
            exsol();
            EXPECT_FALSE(keys().overrun);
            EXPECT_LE(keys().polls, 1);
            EXPECT_TRUE(keys().keys.empty());
            EXPECT_EQ(shown_help(), 15);
            // The read-outs of x and y are filled in.
            EXPECT_EQ(getpixel(515, 210), 7u);
            EXPECT_EQ(getpixel(515, 240), 7u);
            EXPECT_EQ(harness::differing_pixels(before, harness::capture()), 0);
        }
}

TEST_F(ExactTest, KeyPausesTraceAndShowsPoint)
{
    prepare(4, test_ranges[4]);
    origin.currentX = -3.5;
    origin.currentY = 0;
    setfillstyle(SOLID_FILL, 0);
    bar(445, 197, 630, 250);
    const IndexedImage before = harness::capture();

    // Without a pause.
    keys().keys = { enter, esc };
    exsol();
    EXPECT_EQ(shown_help(), kLeftWindow);
    const IndexedImage whole = harness::capture();

    // Paused at the 6th step and resumed: the same trace, and the read-outs
    // of the point filled in.
    harness::restore(before);
    keys().polls = 0;
    keys().keys = { enter, testing_support::letter('b'), esc };
    keys().at_poll[6] = testing_support::letter('a');
    exsol();
    EXPECT_TRUE(keys().keys.empty());
    EXPECT_EQ(shown_help(), kLeftWindow);
    EXPECT_EQ(getpixel(515, 210), 7u);
    EXPECT_EQ(getpixel(515, 240), 7u);
    EXPECT_TRUE(same_phase_picture(harness::capture(), whole));

    // On the demonstration screen the pause shows nothing; Esc ends it:
    // the five segments before the pause are drawn, the rest is not.
    N_Kadr = 0;
    setfillstyle(SOLID_FILL, 0);
    bar(445, 197, 630, 250);
    harness::restore(before);
    keys().polls = 0;
    keys().keys = { enter, esc };
    keys().at_poll[6] = testing_support::letter('a');
    exsol();
    EXPECT_EQ(shown_help(), kQuiet);
    EXPECT_EQ(getpixel(515, 210), 0u);
    const IndexedImage stopped = harness::capture();
    const Trace t = trace(5);
    ASSERT_EQ(t.points.size(), 6u);
    harness::restore(before);
    for (size_t i = 1; i < t.points.size(); ++i)
        display_faza_window(
            5, t.points[i].x, t.points[i].y, t.points[i - 1].x, t.points[i - 1].y, ExCol);
    EXPECT_TRUE(same_phase_picture(stopped, harness::capture()));
}

// A lab's trace integrates its formula inside each segment; a long
// integration asks the keyboard as the segments do. y' = sin(1e6 x) needs
// some 1e5 steps a segment: a key pressed at the third poll, inside the
// first segment, pauses it with the point shown and Esc ends it there,
// nothing drawn and nothing more asked; without keys the trace ends with
// the message that the exact solution needs too many steps.
TEST_F(ExactTest, LongIntegrationPausesAndEscStopsItInsideASegment)
{
    formula::Error e;
    ASSERT_TRUE(formula::parse("y' = sin(1e6*x)", formula::rhs_form(), {}, rhs::lab, e)) << e.text;
    prepare(lab_equation, { -2, 2, -2, 2 });
    origin.currentX = -1.5;
    origin.currentY = 0;
    setfillstyle(SOLID_FILL, 0);
    bar(445, 197, 630, 250);
    const IndexedImage before = harness::capture();

    keys().polls = 0;
    keys().keys = { enter, esc };
    keys().at_poll[3] = testing_support::letter('a');
    exsol();
    EXPECT_TRUE(keys().keys.empty());
    EXPECT_EQ(keys().polls, 3);
    EXPECT_EQ(shown_help(), kQuiet);
    EXPECT_EQ(getpixel(515, 210), 7u);
    EXPECT_EQ(harness::differing_pixels(before, harness::capture()), 0);

    // Left alone, it ends on its own with the message.
    const ScreenTrace alone = trace_on_screen(1'000'000);
    EXPECT_EQ(alone.message, kTooManySteps);
    EXPECT_EQ(alone.keys_left, 0u); // the message waits for the Esc
    EXPECT_GT(alone.polls, 100);
}

// A key pressed inside a segment's integration and a key to go on: the
// same trace as without the pause, to its end at the window's edge.
TEST_F(ExactTest, PauseInsideASegmentResumesTheSameTrace)
{
    formula::Error e;
    ASSERT_TRUE(formula::parse("y' = sin(5e4*x)", formula::rhs_form(), {}, rhs::lab, e)) << e.text;
    prepare(lab_equation, { -0.15, 0.15, -6e-5, 6e-5 });
    origin.currentX = -0.12;
    origin.currentY = 0;
    setfillstyle(SOLID_FILL, 0);
    bar(445, 197, 630, 250);
    const IndexedImage before = harness::capture();
    keys().polls = 0;
    keys().keys = { enter, esc };
    exsol();
    EXPECT_EQ(shown_help(), kLeftWindow);
    const IndexedImage whole = harness::capture();
    const long polls = keys().polls;
    // Five segments to the edge, each asking several times inside it.
    EXPECT_GT(polls, 12);
    EXPECT_GT(harness::differing_pixels(before, whole), 100);

    harness::restore(before);
    keys().polls = 0;
    keys().keys = { enter, testing_support::letter('b'), esc };
    keys().at_poll[polls / 2] = testing_support::letter('a');
    exsol();
    EXPECT_TRUE(keys().keys.empty());
    EXPECT_EQ(shown_help(), kLeftWindow);
    EXPECT_EQ(getpixel(515, 210), 7u);
    EXPECT_TRUE(same_phase_picture(harness::capture(), whole));
}

// The records' trace asks its sink's before_step inside the integration: a
// sink that says stop ends the trace as stopped, after the start point
// alone; one without it ends where the work runs out, with no_solution.
TEST_F(ExactTest, RecordsTraceStopsAtItsSinkInsideASegment)
{
    formula::Error e;
    ASSERT_TRUE(formula::parse("y' = sin(1e6*x)", formula::rhs_form(), {}, rhs::lab, e)) << e.text;
    prepare(lab_equation, { -2, 2, -2, 2 });
    struct Record {
        int asked = 0;
        long points = 0;
        run_end end = run_end::none;
    } r;
    const point_sink stopping { [](void* c, const run_point&) {
                                   ++static_cast<Record*>(c)->points;
                                   return true;
                               },
        [](void* c, run_end why) { static_cast<Record*>(c)->end = why; }, &r,
        [](void* c, long double, long double) { return ++static_cast<Record*>(c)->asked < 2; } };
    EXPECT_EQ(exact_trace(-1.5f, 0, 1000, stopping), run_end::stopped);
    EXPECT_EQ(r.asked, 2);
    EXPECT_EQ(r.points, 1);
    EXPECT_EQ(r.end, run_end::stopped);

    const Trace t = trace();
    EXPECT_EQ(t.end, run_end::no_solution);
    EXPECT_LT(t.points.size(), 40u);
}

TEST_F(ExactTest, SegmentDrawnOnlyWithBothEndsInsideWindow)
{
    // One unit per pixel, origin pixel at (205, 140).
    prepare(4, { -187, 187, -105, 105 });
    struct Case {
        float x, y, xp, yp;
        bool drawn;
    };
    const Case cases[] = {
        { 0, 0, 10, 10, true },
        { -195, 110, 195, -110, true }, // corners of the outer rectangle, bounds included
        { -196, 0, 0, 0, false }, { 0, 0, 0, -111, false }, { 3, 4, 3, 4, true }, // a single point
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + ", " + std::to_string(c.y));
        const IndexedImage before = harness::capture();
        display_faza_window(5, c.x, c.y, c.xp, c.yp, 12);
        const long n = harness::differing_pixels(before, harness::capture());
        if (c.drawn) {
            EXPECT_GT(n, 0);
            int px, py;
            pixel_of(c.x, c.y, px, py);
            EXPECT_EQ(getpixel(px, py), 12u);
            pixel_of(c.xp, c.yp, px, py);
            EXPECT_EQ(getpixel(px, py), 12u);
        } else {
            EXPECT_EQ(n, 0);
        }
        harness::restore(before);
    }
    // Equation 8 puts y = 1 on the centre row.
    N_prim = 8;
    display_faza_window(5, 0, 1, 0, 1, 12);
    EXPECT_EQ(getpixel(205, 140), 12u);
    // A zero range has no scale: nothing is drawn.
    origin.maxX = origin.minX = 0;
    const IndexedImage before = harness::capture();
    display_faza_window(5, 0, 0, 1, 1, 12);
    EXPECT_EQ(harness::differing_pixels(before, harness::capture()), 0);
}

TEST_F(ExactTest, ZeroRangesDrawNothing)
{
    // Without a catalogue every range is zero: no scale, so nothing is drawn.
    prepare(4, { 0, 0, 0, 0 });
    origin.currentX = 0;
    origin.currentY = 0;
    const IndexedImage before = harness::capture();
    keys().keys = { enter, esc };
    exsol();
    EXPECT_EQ(shown_help(), 17);
    EXPECT_EQ(harness::differing_pixels(before, harness::capture()), 0);
}

TEST(UslTest, SignOfEquation7Slope)
{
    struct Case {
        float xi, dalta, r;
        int want;
    };
    const Case cases[] = {
        { -1, 0, 2, 1 }, { 1, 0, 0.5f, 1 }, { -1, 0, 0.5f, -1 }, { 1, 0, 2, -1 }, { 0, 0, 2, 0 },
        { 0, 0, 0.5f, 0 }, { 0.5f, 1, 2, 0 }, // inside the dead zone
        { -1, 1, 0.5f, 0 }, // on its edge
        { -1.5f, 1, 2, 1 }, { 1, 0, 1, -1 }, // r = 1 is neither side
    };
    for (const Case& c : cases)
        EXPECT_EQ(usl(c.xi, c.dalta, c.r), c.want) << c.xi << " " << c.dalta << " " << c.r;
}

} // namespace
