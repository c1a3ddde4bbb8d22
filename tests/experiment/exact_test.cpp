// Exact solutions: whole traces against a re-computation of their segments
// pixel for pixel, the shapes the closed forms must give, the messages and
// stop rules, the guarded steps beside the envelopes, and the segment
// routine and usl.
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <utility>
#include <vector>

#include "experiment/exact.h"
#include "experiment/methods.h"
#include "tests/experiment/run_harness.h"
#include "tests/support/rounding.h"

namespace {

using ld = long double;
using harness::Range;
using keys::enter;
using keys::esc;
using testing_support::test_ranges;

using testing_support::F;
using testing_support::L;
int sgn(float v)
{
    return v < 0 ? -1 : 1;
}

// ---------------------------------------------------------------------------
// An independent re-computation of a trace: a regression oracle. It
// repeats the program's formulas line by line, so it holds the traces to
// what they are, pixel for pixel, but does not by itself say that they are
// right; the shape tests below check that against the closed forms.

struct Segment {
    float x, y, xp, yp;
};

struct RefTrace {
    std::vector<Segment> segments; // in drawing order
    int message = 0; // 13, 14, 15 or 17; 0 silent end or stopped at a pause
    bool stopped = false; // step limit reached
    float last_x = 0, last_y = 0;
};

enum class Rule { next, end };

// The next point from (xi, yi); `first` is true on the first step.
Rule ref_next(float xi, float yi, float h, float tau, bool first, float& x, float& y, RefTrace& out)
{
    const bool fwd = h > 0;
    const float r = std::fabs(yi), p = std::fabs(xi);
    const float eps = 5e-8f;
    const float yy = F((L(origin.maxY) - origin.minY) / 210);
    switch (N_prim) {
    case 1:
        x = F(L(xi) + h);
        if (std::fabs(F(r - 1.0L)) < eps) {
            y = yi;
        } else {
            const float c = F(std::acos(static_cast<double>(yi)) - L(xi));
            const float a = F(std::cos(static_cast<double>(L(xi) + h + c)));
            y = fwd ? (a < yi ? a : -1.0f) : (a > yi ? a : 1.0f);
        }
        return Rule::next;
    case 2: {
        if (xi == 0 && yi == 0) {
            out.message = 15;
            return Rule::end;
        }
        if (p < 0.001 && yi > 0) {
            out.message = 13;
            return Rule::end;
        }
        x = F(L(xi) + h);
        if (std::fabs(F(r - 2.0L * p)) < eps) {
            y = F(2.0L * std::fabs(x) * sgn(yi));
        } else {
            const ld q = L(yi) * yi - 4.0L * xi * xi;
            if (q < 0)
                return Rule::end;
            // On the y axis no parabola of the family is given: no rule applies.
            const float c
                = xi == 0 ? NAN : F((std::sqrt(static_cast<double>(q)) + L(yi)) / (2.0L * xi * xi));
            const float ic = std::fabs(F(1.0L / c));
            const float a = F(L(c) * x * x + F(1.0L / c));
            const float ax = std::fabs(x);
            if ((a > 0 && ic < ax) || (a < 0 && ic > ax))
                y = a;
            else if ((a > 0 && ic > ax) || (a < 0 && ic < ax))
                y = F(2.0L * ax * sgn(yi));
            else if (first)
                return Rule::end;
            else
                y = yi;
        }
        if (L(yi) * y <= 0 || (yi > 0 && L(xi) * x <= 0))
            return Rule::end;
        return Rule::next;
    }
    case 3: {
        x = F(L(xi) + h);
        if (std::fabs(F(r - 2.0L)) < eps) {
            y = yi;
            return Rule::next;
        }
        const float c = F(-L(xi) - std::sqrt(static_cast<double>(4.0L - L(yi) * yi)));
        const ld q = 4.0L - (L(x) + c) * (L(x) + c);
        if (q < 0) {
            out.segments.push_back({ xi, yi, xi, 0 });
            return Rule::end;
        }
        const float a = F(std::sqrt(static_cast<double>(q)) * sgn(yi));
        y = fwd && std::fabs(a) < r ? (yi < 0 ? -2.0f : 2.0f) : a;
        return Rule::next;
    }
    case 4:
        x = F(L(xi) + h);
        if (std::fabs(F(r - 1.0L)) < eps) {
            y = yi;
        } else {
            const float c = F(std::exp(-static_cast<double>(xi)) * (L(yi) - 1) / (L(yi) + 1));
            const ld e = std::exp(static_cast<double>(x));
            y = F((e * c + 1) / (1 - e * c));
        }
        return Rule::next;
    case 5:
    case 9:
        out.message = 14;
        return Rule::end;
    case 6: {
        x = F(L(xi) + h);
        if (std::fabs(F(L(xi) * xi / 2 + yi)) < eps) {
            y = F(-L(x) * x / 2);
            return Rule::next;
        }
        const ld q = L(xi) * xi + 2.0L * yi;
        if (q < 0)
            return Rule::end;
        const float c = F(std::sqrt(static_cast<double>(q)) - L(xi));
        const float a = F(L(x) * c + L(c) * c / 2);
        y = L(x) * x + 2.0L * a < 0 ? F(-L(x) * x / 2) : a;
        return Rule::next;
    }
    case 7: {
        if (xi == 0 && first) {
            out.message = 15;
            return Rule::end;
        }
        const int u = xi == 0 ? 0 : ((xi < 0 && r > 1) || (xi > 0 && r < 1)) ? 1 : -1;
        y = F(L(yi) + L(h) * u);
        const float c = F((1 - L(yi) * yi / 3) * yi - L(xi) * xi / 2);
        const float d = F(2 * ((1 - L(y) * y / 3) * y - c));
        if (d < 0) {
            x = F(L(xi) + h);
            y = yi;
        } else {
            x = F(std::sqrt(static_cast<double>(d)) * sgn(xi));
        }
        if (x == xi && y == yi) {
            out.message = 15;
            return Rule::end;
        }
        if ((L(y) * y - 1) * (L(yi) * yi - 1) < 0)
            return Rule::end;
        return Rule::next;
    }
    case 8: {
        float v = 1;
        if (!fwd)
            v = yi > 1 ? static_cast<float>(origin.maxY)
                       : (yi < 1 ? static_cast<float>(origin.minY) : 1.0f);
        y = F((L(yi) - v) * 0.996 + v);
        if (std::fabs(F(L(yi) - 1)) < yy)
            x = F(fwd ? L(xi) + 100.0L * yy : L(xi) - 100.0L * yy);
        else
            x = F(L(xi)
                + (static_cast<ld>(std::log(std::fabs(F(1 - L(yi)))))
                      - std::log(std::fabs(F(1 - L(y)))))
                    / 4);
        return Rule::next;
    }
    case 10: {
        const float k = F(std::exp(static_cast<double>(-0.1L * tau)));
        const ld ct = std::cos(static_cast<double>(tau)), st = std::sin(static_cast<double>(tau));
        x = F(k * (xi * ct + yi * st));
        y = F(k * (yi * ct - xi * st));
        return Rule::next;
    }
    case 11: {
        const float cs = static_cast<float>(std::cos(static_cast<double>(tau)));
        const float sn = static_cast<float>(std::sin(static_cast<double>(tau)));
        const double s = static_cast<double>(1 + 2.0L * (L(xi) * xi + L(yi) * yi) * tau);
        if (s <= 0)
            return Rule::end;
        const float k = F(1.0L / std::sqrt(s));
        x = F(k * (L(xi) * cs + L(yi) * sn));
        y = F(k * (L(yi) * cs - L(xi) * sn));
        return Rule::next;
    }
    case 12: {
        const float w = static_cast<float>(std::sqrt(3.0));
        const float c = F((2.0L * yi - xi) / w);
        const ld cw = std::cos(static_cast<double>(L(w) * tau));
        const ld sw = std::sin(static_cast<double>(L(w) * tau));
        x = F(xi * cw + c * sw);
        y = F(cw * (L(w) * c + xi) / 2 + sw * (L(c) - L(w) * xi) / 2);
        return Rule::next;
    }
    case 13: {
        x = F(L(xi) + h);
        const ld a = 1 - L(x) * x, b = 1 - L(xi) * xi;
        y = F(yi * static_cast<ld>(std::exp(static_cast<double>(a * a / 4)))
            / std::exp(static_cast<double>(b * b / 4)));
        return Rule::next;
    }
    }
    return Rule::end;
}

RefTrace reference(int max_steps)
{
    RefTrace t;
    float xi = static_cast<float>(origin.currentX);
    float yi = static_cast<float>(origin.currentY);
    const bool fwd = !(origin.H0 < 0);
    const float h = fwd ? 0.05f : -0.05f;
    const float tau = fwd ? 0.1f : -0.1f;
    const float xx = F((L(origin.maxX) - origin.minX) / 374);
    const float yy = F((L(origin.maxY) - origin.minY) / 210);
    rf(xi, yi);
    if (FF == 1) {
        t.message = 15;
        return t;
    }
    for (int n = 0; n < max_steps; ++n) {
        float x, y;
        if (ref_next(xi, yi, h, tau, n == 0, x, y, t) == Rule::end)
            return t;
        t.segments.push_back({ x, y, xi, yi });
        xi = x;
        yi = y;
        t.last_x = xi;
        t.last_y = yi;
        if (xi < origin.minX + 5.0L * xx || xi > origin.maxX - 5.0L * xx
            || yi < origin.minY + 3.0L * yy || yi > origin.maxY - 3.0L * yy) {
            t.message = 17;
            return t;
        }
    }
    t.stopped = true;
    return t;
}

// The pixel of a model point with the scale of the trajectories.
void pixel_of(float x, float y, int& px, int& py)
{
    const float sx = F(374 / (L(origin.maxX) - origin.minX));
    const float sy = F(210 / (L(origin.maxY) - origin.minY));
    const window_frame& w = frame[5];
    px = static_cast<int>(L(x) * sx) + w.middlex;
    if (N_prim == 8)
        py = static_cast<int>((1 - L(y)) / ((L(origin.maxY) - origin.minY) / 210)) + w.middley;
    else
        py = w.middley - static_cast<int>(L(y) * sy);
}

bool inside(int px, int py)
{
    return 10 <= px && px <= 400 && 30 <= py && py <= 250;
}

void draw_expected(const std::vector<Segment>& segments, int colour)
{
    for (const Segment& s : segments) {
        if (!std::isfinite(s.x) || !std::isfinite(s.y) || std::fabs(s.x) > 1e4f
            || std::fabs(s.y) > 1e4f)
            continue;
        int x0, y0, x1, y1;
        pixel_of(s.x, s.y, x0, y0);
        pixel_of(s.xp, s.yp, x1, y1);
        if (inside(x0, y0) && inside(x1, y1)) {
            setlinestyle(SOLID_LINE, 0, NORM_WIDTH);
            setcolor(colour);
            line(x0, y0, x1, y1);
        }
    }
}

// ---------------------------------------------------------------------------

class ExactTest : public harness::RunTest {
protected:
    // Traces with Enter for the step sign and Esc for the end; a trace still
    // going after max_steps steps is paused and ended. Compares picture and
    // last message with the re-computation.
    RefTrace trace_and_compare(int max_steps = 2000)
    {
        const RefTrace ref = reference(max_steps);
        const IndexedImage before = harness::capture();
        keys().keys = { enter, esc };
        keys().polls = 0;
        keys().at_poll[max_steps + 1] = testing_support::letter('a');
        exsol();
        const IndexedImage actual = harness::capture();
        EXPECT_FALSE(keys().overrun);
        // A silent end reads no key; a message or a pause reads Esc.
        const bool silent = ref.message == 0 && !ref.stopped;
        EXPECT_EQ(keys().keys.size(), silent ? 1u : 0u);
        EXPECT_EQ(shown_help(), ref.message == 0 ? 11 : ref.message);

        harness::restore(before);
        draw_expected(ref.segments, ExCol);
        EXPECT_TRUE(same_phase_picture(actual, harness::capture()));
        harness::restore(actual);
        keys().at_poll.clear();
        return ref;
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

// Regression oracle: every equation, forwards and backwards, traced pixel
// for pixel as the re-computation draws it.
TEST_F(ExactTest, EveryEquationMatchesRecomputation)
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
            const RefTrace ref = trace_and_compare();
            ++ends[ref.message];
        }
    EXPECT_GT(ends[0], 0);
    EXPECT_GT(ends[14], 0);
    EXPECT_GT(ends[17], 0);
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
            listed += " " + std::to_string(v);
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
    const RefTrace ref = trace_and_compare();
    EXPECT_EQ(ref.message, 17);
    // The trace ends within 5 pixel widths of the right edge, on y = -1.
    EXPECT_EQ(ref.last_y, -1.0f);
    EXPECT_GT(ref.last_x, 4 - 6 * 8.0 / 374);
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
    const RefTrace ref = trace_and_compare();
    EXPECT_EQ(ref.message, 0); // a silent end
    ASSERT_FALSE(ref.segments.empty());
    const Segment& last = ref.segments.back();
    EXPECT_EQ(last.x, last.xp);
    EXPECT_EQ(last.yp, 0.0f);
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
    const RefTrace ref = trace_and_compare();
    EXPECT_EQ(ref.message, 17);
    EXPECT_EQ(ref.last_y, -2.0f);
}

TEST_F(ExactTest, Equation2EndsSilentlyWhereXReachesZero)
{
    // Above the envelope, left of the axis: the parabola, then the envelope
    // y = 2|x| down towards the origin, where the trace stops.
    prepare(2, test_ranges[2]);
    origin.currentX = -2.98;
    origin.currentY = 8;
    const RefTrace ref = trace_and_compare();
    EXPECT_EQ(ref.message, 0);
    ASSERT_GT(ref.segments.size(), 20u);
    EXPECT_LT(ref.last_x, 0.0f);
    EXPECT_GT(ref.last_x, -0.06f);
    // The end follows the envelope.
    EXPECT_NEAR(ref.last_y, -2 * ref.last_x, 1e-6);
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

// Equation 2 where no rule gives y (the next x falls exactly on the point
// where the parabola touches the envelope): the first step ends the trace, a
// later one keeps the previous y.
TEST_F(ExactTest, Equation2WithoutRuleKeepsPreviousY)
{
    prepare(2, test_ranges[2]);
    const float h = 0.05f;
    // Whether the rule from (xi, yi) finds no y.
    auto no_rule = [&](float xi, float yi) {
        const ld q = L(yi) * yi - 4.0L * xi * xi;
        if (q < 0 || std::fabs(F(std::fabs(yi) - 2.0L * std::fabs(xi))) < 5e-8f)
            return false;
        const float c = F((std::sqrt(static_cast<double>(q)) + L(yi)) / (2.0L * xi * xi));
        const float x = F(L(xi) + h);
        return std::fabs(F(1.0L / c)) == std::fabs(x);
    };
    // Points just off the parabolas that touch the envelope one step on
    // (first case) or two steps on (later case).
    float first_x = 0, first_y = 0, later_x = 0, later_y = 0;
    for (int i = 0; i < 2000 && (first_y == 0 || later_y == 0); ++i) {
        const float x0 = F(-2.0L - 0.005L * i);
        const float x1 = F(L(x0) + h);
        const float x2 = F(L(x1) + h);
        float y_one = F(-L(x1) - L(x0) * x0 / x1) - 2e-5f;
        float y_two = F(-L(x2) - L(x0) * x0 / x2) - 2e-5f;
        for (int n = 0; n < 200; ++n) {
            if (first_y == 0 && no_rule(x0, y_one)) {
                first_x = x0;
                first_y = y_one;
            }
            float x, y;
            RefTrace scratch;
            if (later_y == 0 && ref_next(x0, y_two, h, 0.1f, true, x, y, scratch) == Rule::next
                && no_rule(x, y)) {
                later_x = x0;
                later_y = y_two;
            }
            y_one = std::nextafter(y_one, 100.0f);
            y_two = std::nextafter(y_two, 100.0f);
        }
    }
    ASSERT_NE(first_y, 0.0f) << "no start point without a rule found";
    origin.currentX = first_x;
    origin.currentY = first_y;
    const RefTrace first = trace_and_compare();
    EXPECT_TRUE(first.segments.empty());
    EXPECT_EQ(first.message, 0);

    ASSERT_NE(later_y, 0.0f) << "no start point two steps before a point without a rule";
    origin.currentX = later_x;
    origin.currentY = later_y;
    const RefTrace later = trace_and_compare();
    ASSERT_GE(later.segments.size(), 3u);
    EXPECT_NE(later.segments[0].y, later.segments[0].yp);
    EXPECT_EQ(later.segments[1].y, later.segments[1].yp);
}

TEST_F(ExactTest, Equation8MovesAwayFromLevelBackwards)
{
    prepare(8, test_ranges[8], -0.05f);
    origin.currentX = 0;
    origin.currentY = 1.5;
    const RefTrace ref = trace_and_compare();
    EXPECT_EQ(ref.message, 17);
    EXPECT_GT(ref.last_y, 1.9f);
    EXPECT_LT(ref.last_x, 0.0f);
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
        trace_and_compare(c.steps);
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
    const RefTrace ref = trace_and_compare();
    EXPECT_EQ(ref.message, 0);
    ASSERT_GT(ref.segments.size(), 20u);
    EXPECT_NEAR(ref.last_x, std::sqrt(7.0 / 3), 0.05);
    EXPECT_NEAR(ref.last_y, 1.0, 0.06);
    float lowest = 0;
    bool crossed = false;
    for (const Segment& s : ref.segments) {
        lowest = std::min(lowest, s.y);
        crossed = crossed || (s.xp <= 0 && s.x > 0);
    }
    EXPECT_TRUE(crossed);
    // The lowest point: y - y^3/3 = -1/2 at y = -0.5553.
    EXPECT_NEAR(lowest, -0.5553, 0.01);
    // Near y = 1 the curve rises much faster than it moves right.
    const Segment& last = ref.segments.back();
    EXPECT_GT(last.y - last.yp, 5 * std::fabs(last.x - last.xp));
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
    const RefTrace whole = reference(2000);
    setfillstyle(SOLID_FILL, 0);
    bar(445, 197, 630, 250);
    const IndexedImage before = harness::capture();

    keys().keys = { enter, testing_support::letter('b'), esc };
    keys().at_poll[6] = testing_support::letter('a');
    exsol();
    EXPECT_TRUE(keys().keys.empty());
    EXPECT_EQ(shown_help(), 17);
    EXPECT_EQ(getpixel(515, 210), 7u);
    EXPECT_EQ(getpixel(515, 240), 7u);
    const IndexedImage resumed = harness::capture();
    harness::restore(before);
    draw_expected(whole.segments, ExCol);
    EXPECT_TRUE(same_phase_picture(resumed, harness::capture()));

    // On the demonstration screen the pause shows nothing; Esc ends it.
    N_Kadr = 0;
    setfillstyle(SOLID_FILL, 0);
    bar(445, 197, 630, 250);
    harness::restore(before);
    keys().polls = 0;
    keys().keys = { enter, esc };
    keys().at_poll[6] = testing_support::letter('a');
    exsol();
    EXPECT_EQ(shown_help(), 11);
    EXPECT_EQ(getpixel(515, 210), 0u);
    const IndexedImage stopped = harness::capture();
    harness::restore(before);
    draw_expected({ whole.segments.begin(), whole.segments.begin() + 5 }, ExCol);
    EXPECT_TRUE(same_phase_picture(stopped, harness::capture()));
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
