// The drawings of the pictures: an overview of the methods on the demonstration
// equation (main menu), a comparison table of the methods (methods screen) and
// the construction of one step of each method (method construction screen).
// Every drawing reads the same on a monochrome screen: there its curves
// differ by line pattern instead of colour.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <functional>
#include <vector>

#include "platform/cp866.h"
#include "tools/lib/picture_texts.h"
#include "tools/lib/pictures.h"

namespace pictures {

namespace {

// Colours of the screens: the window fill, and the method colours of the
// experiment (Euler 9, Heun 10, step control 5, Runge-Kutta 15).
constexpr int kPaper = 7;
constexpr int kEulerColour = 9;
constexpr int kHeunColour = 10;
constexpr int kControlColour = 5;
constexpr int kRungeColour = 15;
constexpr int kExactColour = 4; // ExCol of the colour scheme

constexpr Ink kText = lit(0);
constexpr Ink kHeading = lit(1);
constexpr Ink kFrame = lit(8);

// A mapping of model coordinates onto pixels of a plot area.
struct Plot {
    double x0, x1, y0, y1; // model range
    Box area; // pixels

    int px(double x) const
    {
        return area.x0 + static_cast<int>(std::lround((x - x0) / (x1 - x0) * (area.x1 - area.x0)));
    }
    int py(double y) const
    {
        return area.y1 - static_cast<int>(std::lround((y - y0) / (y1 - y0) * (area.y1 - area.y0)));
    }
};

// Polyline through the model points.
void polyline(Canvas& c, const Plot& p, const std::vector<double>& xs,
    const std::vector<double>& ys, Ink ink, unsigned pattern, bool bold)
{
    for (size_t i = 1; i < xs.size(); ++i) {
        const int ax = p.px(xs[i - 1]), ay = p.py(ys[i - 1]);
        const int bx = p.px(xs[i]), by = p.py(ys[i]);
        if (bold)
            c.bold_line(ax, ay, bx, by, ink, pattern);
        else
            c.line(ax, ay, bx, by, ink, pattern);
    }
}

// A smooth curve y(x) sampled every pixel column.
void curve(Canvas& c, const Plot& p, double from, double to, const std::function<double(double)>& y,
    Ink ink, bool bold)
{
    std::vector<double> xs, ys;
    const int n = std::max(2, std::abs(p.px(to) - p.px(from)));
    for (int i = 0; i <= n; ++i) {
        const double x = from + (to - from) * i / n;
        xs.push_back(x);
        ys.push_back(y(x));
    }
    polyline(c, p, xs, ys, ink, kSolid, bold);
}

// Node marks of the trajectories, told apart by shape on either display.
enum class Mark { dot, square, ring, cross };

void mark(Canvas& c, int x, int y, Mark m, Ink ink)
{
    switch (m) {
    case Mark::dot:
        c.disc(x, y, 1, ink);
        break;
    case Mark::square:
        c.frame_rect({ x - 2, y - 2, x + 2, y + 2 }, ink);
        break;
    case Mark::ring:
        c.ring(x, y, 2, ink);
        break;
    case Mark::cross:
        c.line(x - 2, y - 2, x + 2, y + 2, ink);
        c.line(x - 2, y + 2, x + 2, y - 2, ink);
        break;
    }
}

// ---------------------------------------------------------------------------
// Main menu: the four methods and the exact solution on y' = -xy(1 - x^2).

double demo_f(double x, double y)
{
    return -x * y * (1 - x * x);
}

double demo_exact(double x)
{
    const double a = 1 - x * x;
    const double a0 = 1 - 1.6 * 1.6;
    return 4.0 * std::exp((a * a - a0 * a0) / 4);
}

struct Trajectory {
    std::vector<double> xs, ys;
};

Trajectory fixed_step(int method, double h, double x_end)
{
    Trajectory t;
    double x = -1.6, y = 4.0;
    t.xs.push_back(x);
    t.ys.push_back(y);
    while (x < x_end - 1e-9) {
        const double k1 = demo_f(x, y);
        if (method == 1) {
            y += h * k1;
        } else if (method == 2) {
            const double k2 = demo_f(x + h, y + h * k1);
            y += h * (k1 + k2) / 2;
        } else {
            const double k2 = demo_f(x + h / 2, y + h / 2 * k1);
            const double k3 = demo_f(x + h / 2, y + h / 2 * k2);
            const double k4 = demo_f(x + h, y + h * k3);
            y += h * (k1 + 2 * k2 + 2 * k3 + k4) / 6;
        }
        x += h;
        t.xs.push_back(x);
        t.ys.push_back(y);
    }
    return t;
}

// Euler's method with the step control of the experiment: halve and repeat
// when Euler and Heun differ by more than 5E, double below 0.2E.
Trajectory controlled(double h, double e, double x_end)
{
    Trajectory t;
    double x = -1.6, y = 4.0;
    t.xs.push_back(x);
    t.ys.push_back(y);
    int halvings = 0;
    while (x < x_end - 1e-9) {
        h = std::min(h, x_end - x);
        const double k1 = demo_f(x, y);
        const double k2 = demo_f(x + h, y + h * k1);
        const double d = std::fabs((k2 - k1) * h * 0.5);
        if (5 * e < d && halvings < 30) {
            h /= 2;
            ++halvings;
            continue;
        }
        x += h;
        y += h * k1;
        t.xs.push_back(x);
        t.ys.push_back(y);
        if (0.2 * e > d)
            h *= 2;
    }
    return t;
}

void legend_sample(Canvas& c, int x, int y, Ink ink, unsigned pattern, Mark m, bool bold)
{
    // A short piece of the curve on a dark swatch like the plot's.
    c.fill_rect({ x, y - 5, x + 31, y + 5 }, dark(0));
    c.frame_rect({ x, y - 5, x + 31, y + 5 }, kFrame);
    if (bold)
        c.bold_line(x + 3, y, x + 28, y, ink, pattern);
    else
        c.line(x + 3, y, x + 28, y, ink, pattern);
    if (m != Mark::dot || !bold)
        mark(c, x + 16, y, m, ink);
}

// The example's trajectories of the four methods with H = 0.2 to x_end,
// each with its colour, its line pattern on a monochrome screen and the
// mark of its nodes.
struct MethodLine {
    Trajectory t;
    int colour;
    unsigned pattern;
    Mark mark;
};

std::array<MethodLine, 4> method_lines(double x_end)
{
    return { {
        { fixed_step(1, 0.2, x_end), kEulerColour, kDotted, Mark::square },
        { controlled(0.2, 0.02, x_end), kControlColour, kDashDot, Mark::cross },
        { fixed_step(2, 0.2, x_end), kHeunColour, kDashed, Mark::ring },
        { fixed_step(4, 0.2, x_end), kRungeColour, kSolid, Mark::dot },
    } };
}

void draw_overview(Canvas& c, Box b)
{
    // The plot: a dark panel like a phase window, 260 x 125.
    const Box panel { b.x0, b.y0, b.x0 + 259, b.y1 };
    c.fill_rect(panel, dark(0));
    c.frame_rect(panel, kFrame);
    const Plot p { -1.8, 1.8, -0.5, 4.4,
        { panel.x0 + 8, panel.y0 + 6, panel.x1 - 8, panel.y1 - 4 } };

    // Axes through the origin with ticks at every unit.
    const Ink axis = lit(7);
    const int ax = p.px(0), ay = p.py(0);
    c.line(p.area.x0, ay, p.area.x1, ay, axis);
    c.line(ax, p.area.y0, ax, p.area.y1, axis);
    c.arrow_head(p.area.x1 + 4, ay, 1, 0, axis);
    c.arrow_head(ax, p.area.y0 - 3, 0, -1, axis);
    for (int i = -1; i <= 1; i += 2)
        c.line(p.px(i), ay - 2, p.px(i), ay + 2, axis);
    for (int j = 1; j <= 4; ++j)
        c.line(ax - 2, p.py(j), ax + 2, p.py(j), axis);
    c.text(p.area.x1 - 6, ay + 4, "x", 0, axis);
    c.text(ax + 6, p.area.y0 - 4, "y", 0, axis);
    c.text(p.px(1) - 4, ay + 5, "1", 0, axis);
    c.text(p.px(-1) - 8, ay + 5, "-1", 0, axis);
    c.text(ax - 12, p.py(4) - 4, "4", 0, axis);
    c.text(ax - 12, p.py(2) - 4, "2", 0, axis);
    c.text(p.area.x0, panel.y0 + 4, "H = 0.2"_cp866, 0, axis);

    const double x_end = 1.6;
    curve(c, p, -1.6, x_end, demo_exact, lit(kExactColour), true);
    for (const MethodLine& l : method_lines(x_end)) {
        polyline(c, p, l.t.xs, l.t.ys, lit(l.colour), c.mono() ? l.pattern : kSolid, false);
        for (size_t i = 0; i < l.t.xs.size(); ++i)
            mark(c, p.px(l.t.xs[i]), p.py(l.t.ys[i]), l.mark, lit(l.colour));
    }

    // Beside it, what the pictures show and the colours of the methods.
    const int lx = panel.x1 + 14;
    const int cx = (lx + b.x1) / 2;
    c.text_centred(cx, b.y0 + 1, text(PictureText::picture_problem_heading), 1, kHeading, 1);
    c.text_centred(cx, b.y0 + 17, "y' = f(x, y),  y(x0) = y0"_cp866, 1, kText);
    c.text_centred(cx, b.y0 + 33, text(PictureText::picture_example), 0, kText);
    struct Entry {
        const char* label;
        int colour;
        unsigned pattern;
        Mark mark;
        bool bold;
    };
    const Entry entries[] = {
        { text(PictureText::picture_exact), kExactColour, kSolid, Mark::dot, true },
        { text(PictureText::picture_euler), kEulerColour, kDotted, Mark::square, false },
        { text(PictureText::picture_heun), kHeunColour, kDashed, Mark::ring, false },
        { text(PictureText::picture_controlled), kControlColour, kDashDot, Mark::cross, false },
        { text(PictureText::picture_runge_kutta), kRungeColour, kSolid, Mark::dot, false },
    };
    int y = b.y0 + 52;
    for (const Entry& e : entries) {
        legend_sample(
            c, lx + 4, y + 3, lit(e.colour), c.mono() ? e.pattern : kSolid, e.mark, e.bold);
        c.text(lx + 44, y, e.label, 0, kText);
        y += 15;
    }
}

// ---------------------------------------------------------------------------
// Methods screen: a table of the methods and the orders of their errors.

void draw_method_table(Canvas& c, Box b)
{
    const int cx = (b.x0 + b.x1) / 2;
    c.text_centred(cx, b.y0 + 1, text(PictureText::picture_table_heading), 1, kHeading, 1);

    // The table on white paper, black grid.
    const int top = b.y0 + 20;
    const int row_h = 15;
    const int cols[] = { b.x0, b.x0 + 129, b.x0 + 153, b.x0 + 177, b.x1 };
    const Box table { b.x0, top, b.x1, top + 5 * row_h };
    c.fill_rect(table, dark(15));
    c.frame_rect(table, kFrame);
    for (int r = 1; r < 5; ++r)
        c.line(table.x0, top + r * row_h, table.x1, top + r * row_h, r == 1 ? kText : kFrame);
    for (int k = 1; k < 4; ++k)
        c.line(cols[k], table.y0, cols[k], table.y1, kFrame);
    const char* head[] = { text(PictureText::picture_column_method), "p"_cp866, "f"_cp866,
        text(PictureText::picture_column_step) };
    for (int k = 0; k < 4; ++k)
        c.text_centred((cols[k] + cols[k + 1]) / 2, top + 4, head[k], 0, kHeading);
    struct Row {
        const char* name;
        const char* p;
        const char* f;
        const char* step;
        int colour;
        unsigned pattern;
    };
    const Row rows[] = {
        { text(PictureText::picture_row_euler), "1", "1", text(PictureText::picture_step_constant),
            kEulerColour, kDotted },
        { text(PictureText::picture_row_heun), "2", "2", text(PictureText::picture_step_constant),
            kHeunColour, kDashed },
        { text(PictureText::picture_row_controlled), "1", "2",
            text(PictureText::picture_step_variable), kControlColour, kDashDot },
        { text(PictureText::picture_row_runge_kutta), "4", "4",
            text(PictureText::picture_step_constant), kRungeColour, kSolid },
    };
    for (int r = 0; r < 4; ++r) {
        const int ty = top + (r + 1) * row_h + 4;
        const Row& row = rows[r];
        // Colour swatch of the method's trajectories.
        const Box sw { cols[0] + 3, ty - 1, cols[0] + 10, ty + 6 };
        c.fill_rect(sw, lit(row.colour));
        c.frame_rect(sw, kText);
        if (c.mono())
            c.fill_rect({ sw.x0 + 2, sw.y0 + 2, sw.x1 - 2, sw.y1 - 2 }, dark(0));
        c.text(cols[0] + 14, ty, row.name, 0, kText);
        c.text_centred((cols[1] + cols[2]) / 2 + 1, ty, row.p, 0, kText);
        c.text_centred((cols[2] + cols[3]) / 2 + 1, ty, row.f, 0, kText);
        c.text_centred((cols[3] + cols[4]) / 2, ty, row.step, 0, kText);
    }
    c.text(b.x0 + 2, table.y1 + 4, text(PictureText::picture_order_note), 0, kText);
    c.text(b.x0 + 2, table.y1 + 14, text(PictureText::picture_evaluations_note), 0, kText);

    // The global error against the step on logarithmic scales.
    const int ptop = table.y1 + 27;
    c.text_centred(cx, ptop, text(PictureText::picture_error_heading), 0, kHeading);
    const Box panel { b.x0, ptop + 11, b.x1, b.y1 };
    c.fill_rect(panel, dark(0));
    c.frame_rect(panel, kFrame);
    const Plot p { -1.15, 0.25, -4.6, 0.5,
        { panel.x0 + 26, panel.y0 + 12, panel.x1 - 30, panel.y1 - 18 } };
    const Ink axis = lit(7);
    const int x_axis = p.area.y1 + 6;
    const int y_axis = p.area.x0 - 8;
    c.line(y_axis, x_axis, panel.x1 - 8, x_axis, axis);
    c.line(y_axis, x_axis, y_axis, panel.y0 + 6, axis);
    c.arrow_head(panel.x1 - 6, x_axis, 1, 0, axis);
    c.arrow_head(y_axis, panel.y0 + 4, 0, -1, axis);
    // The step axis's name ends 4 pixels left of the panel's edge.
    const char* log_step = text(PictureText::picture_log_step);
    c.text(
        panel.x1 - 4 - 8 * static_cast<int>(std::strlen(log_step)), x_axis + 4, log_step, 0, axis);
    c.text(y_axis + 6, panel.y0 + 3, text(PictureText::picture_log_error), 0, axis);
    for (int k = -1; k <= 0; ++k)
        c.line(p.px(k), x_axis - 2, p.px(k), x_axis + 2, axis);
    c.text_centred(p.px(-1), x_axis + 4, "0.1"_cp866, 0, axis);
    c.text_centred(p.px(0), x_axis + 4, "1"_cp866, 0, axis);
    struct Slope {
        int p;
        int colour;
        unsigned pattern;
        const char* label;
    };
    const Slope slopes[] = {
        { 1, kEulerColour, kDotted, "p=1" },
        { 2, kHeunColour, kDashed, "p=2" },
        { 4, kRungeColour, kSolid, "p=4" },
    };
    for (const Slope& s : slopes) {
        const double at_left = s.p * -1.1;
        const std::vector<double> xs { -1.1, 0.0 }, ys { at_left, 0.0 };
        polyline(c, p, xs, ys, lit(s.colour), c.mono() ? s.pattern : kSolid, true);
        c.text(p.px(-1.1) - 26, p.py(at_left) - 4, s.label, 0, lit(s.colour));
    }
}

// ---------------------------------------------------------------------------
// Method construction screen: one step of y' = y from (0, 1) with H = 1, so
// that Euler gives 2, Heun 2.5, Runge-Kutta 2.708 and the exact value is e.

struct StepFigure {
    Plot p;
    Box panel;
    int x0, x1; // pixel columns of x0 and x0 + H
};

constexpr Ink kExact = lit(4);
constexpr Ink kGuide = lit(8);
constexpr Ink kSlope = lit(3);

StepFigure step_figure(Canvas& c, Box b, const char* heading, const char* formula)
{
    const int cx = (b.x0 + b.x1) / 2;
    c.text_centred(cx, b.y0 + 1, heading, 1, lit(1), 0);
    const Box panel { b.x0, b.y0 + 18, b.x1, b.y1 - 22 };
    c.fill_rect(panel, dark(15));
    c.frame_rect(panel, kFrame);
    c.text_centred(cx, b.y1 - 16, formula, 1, kText);

    StepFigure f;
    f.panel = panel;
    // x: 0 at 44 px, 1 at 164 px; y: 60 px per unit, the axis at y = 0.6.
    f.p = Plot { -0.3667, 1.5, 0.6, 3.2333, { panel.x0, panel.y0, panel.x1, panel.y1 - 18 } };
    f.x0 = f.p.px(0);
    f.x1 = f.p.px(1);

    const Ink axis = lit(8);
    const int ay = f.p.area.y1;
    const int axx = panel.x0 + 22;
    c.line(axx - 4, ay, panel.x1 - 8, ay, axis);
    c.line(axx, ay + 4, axx, panel.y0 + 8, axis);
    c.arrow_head(panel.x1 - 4, ay, 1, 0, axis);
    c.arrow_head(axx, panel.y0 + 4, 0, -1, axis);
    c.text(panel.x1 - 12, ay + 5, "x", 0, axis);
    c.text(axx + 5, panel.y0 + 3, "y", 0, axis);
    for (int x : { f.x0, f.x1 })
        c.line(x, ay - 2, x, ay + 2, axis);
    c.text_centred(f.x0, ay + 5, "x0", 0, kText);
    c.text_centred(f.x1, ay + 5, "x1", 0, kText);

    // The exact solution through the start point.
    // On a monochrome screen the bold line is the method's step alone.
    curve(
        c, f.p, -0.3, std::log(3.2), [](double x) { return std::exp(x); }, kExact, !c.mono());
    c.text(f.p.px(std::log(3.1)) - 34, f.p.py(3.1) - 3, "y(x)", 0, kExact);
    return f;
}

// The start point, its guides to the axis and the step along x.
void start_point(Canvas& c, const StepFigure& f)
{
    const int y0 = f.p.py(1);
    c.line(f.x0, y0, f.x0, f.p.area.y1, kGuide, kDotted);
    c.line(f.x0, y0, f.x1, y0, kGuide, kDotted);
    c.line(f.x1, f.p.py(3.0), f.x1, f.p.area.y1, kGuide, kDotted);
    c.text_centred((f.x0 + f.x1) / 2, y0 + 3, "H", 0, kText);
    c.disc(f.x0, y0, 2, kText);
    c.text(f.x0 - 20, y0 - 10, "y0", 0, kText);
}

// A short segment of slope k (model units) through the pixel (x, y).
void slope_mark(Canvas& c, const StepFigure& f, int x, int y, double k, int half, Ink ink,
    unsigned pattern = kSolid)
{
    const double sx = (f.p.area.x1 - f.p.area.x0) / (f.p.x1 - f.p.x0);
    const double sy = (f.p.area.y1 - f.p.area.y0) / (f.p.y1 - f.p.y0);
    const double dy = k * sy / sx * half;
    c.line(x - half, static_cast<int>(std::lround(y + dy)), x + half,
        static_cast<int>(std::lround(y - dy)), ink, pattern);
}

// The bracket between two points of the column x, with its label on the right.
void bracket(Canvas& c, int x, int ya, int yb, const char* label)
{
    const Ink ink = kText;
    c.line(x, ya, x, yb, ink);
    c.line(x - 2, ya, x + 2, ya, ink);
    c.line(x - 2, yb, x + 2, yb, ink);
    c.text(x + 5, (ya + yb) / 2 - 4, label, 0, ink);
}

void draw_euler(Canvas& c, Box b)
{
    const StepFigure f
        = step_figure(c, b, text(PictureText::picture_euler_heading), "y1 = y0 + H·f(x0,y0)"_cp866);
    start_point(c, f);
    const Ink m = lit(1);
    const int y0 = f.p.py(1), y1 = f.p.py(2), ye = f.p.py(std::exp(1.0));
    c.bold_line(f.x0, y0, f.x1, y1, m);
    c.disc(f.x1, y1, 2, m);
    c.ring(f.x1, ye, 2, kExact);
    c.text(f.x1 + 4, y1 + 5, "y1"_cp866, 0, m);
    c.text((f.x0 + f.x1) / 2 + 2, (y0 + y1) / 2 + 6, "k1"_cp866, 0, m);
    bracket(c, f.x1 + 6, ye, y1, text(PictureText::picture_error_bracket));
}

void draw_heun(Canvas& c, Box b)
{
    const StepFigure f
        = step_figure(c, b, text(PictureText::picture_heun_heading), "y1 = y0 + H(k1+k2)/2"_cp866);
    start_point(c, f);
    const Ink m = lit(2);
    const int xm = f.p.px(0.5);
    const int y0 = f.p.py(1), ym = f.p.py(1.5), yp = f.p.py(2), y1 = f.p.py(2.5);
    const int ye = f.p.py(std::exp(1.0));
    // The Euler predictor and the slope at its end.
    c.line(xm, ym, f.x1, yp, kGuide, kDashed);
    slope_mark(c, f, f.x1, yp, 2.0, 16, kSlope);
    c.ring(f.x1, yp, 2, kText);
    c.text(f.x1 + 6, yp + 2, "y~"_cp866, 0, kText);
    c.text(f.x1 + 14, yp - 22, "k2"_cp866, 0, kSlope);
    // The step: half along k1, half along k2.
    c.bold_line(f.x0, y0, xm, ym, m);
    c.bold_line(xm, ym, f.x1, y1, m);
    c.disc(xm, ym, 1, m);
    c.disc(f.x1, y1, 2, m);
    c.ring(f.x1, ye, 2, kExact);
    c.text(f.x1 + 6, y1 - 4, "y1"_cp866, 0, m);
    c.text((f.x0 + xm) / 2 + 2, (y0 + ym) / 2 + 5, "k1"_cp866, 0, m);
}

void draw_euler_control(Canvas& c, Box b)
{
    const StepFigure f = step_figure(
        c, b, text(PictureText::picture_controlled_heading), "D>5E: H/2  D<0.2E: 2H"_cp866);
    start_point(c, f);
    const Ink m = lit(5);
    const int xm = f.p.px(0.5);
    const int y0 = f.p.py(1), ym = f.p.py(1.5), ye1 = f.p.py(2), yh = f.p.py(2.5);
    // Heun's value from the same point, for comparison only.
    c.line(f.x0, y0, xm, ym, kGuide, kDashed);
    c.line(xm, ym, f.x1, yh, kGuide, kDashed);
    c.ring(f.x1, yh, 2, kText);
    c.text(f.x1 - 34, yh - 5, text(PictureText::picture_heun_value), 0, kText);
    // The Euler step, which is kept when it passes the test.
    c.bold_line(f.x0, y0, f.x1, ye1, m);
    c.disc(f.x1, ye1, 2, m);
    c.text(f.x1 + 4, ye1 + 5, text(PictureText::picture_euler_value), 0, m);
    bracket(c, f.x1 + 6, yh, ye1, "D"_cp866);
    // The end of the halved step, tried when D is too large: the point
    // x0 + H/2 of the axis.
    c.line(xm, ym, xm, f.p.area.y1, kGuide, kDotted);
    c.line(xm, f.p.area.y1 - 2, xm, f.p.area.y1 + 2, lit(8));
    c.text_centred(xm, f.p.area.y1 + 5, "x0+H/2"_cp866, 0, kText);
}

void draw_runge_kutta(Canvas& c, Box b)
{
    const StepFigure f = step_figure(
        c, b, text(PictureText::picture_runge_kutta_heading), "y1=y0+H(k1+2k2+2k3+k4)/6"_cp866);
    start_point(c, f);
    const Ink m = lit(1);
    const int xm = f.p.px(0.5);
    const int y0 = f.p.py(1);
    const double k1 = 1, k2 = 1.5, k3 = 1.75, k4 = 2.75;
    const int ya = f.p.py(1 + k1 / 2), yb = f.p.py(1 + k2 / 2), yc = f.p.py(1 + k3);
    // The three trial points and the slopes there.
    c.line(f.x0, y0, xm, ya, kGuide, kDashed);
    c.line(f.x0, y0, xm, yb, kGuide, kDashed);
    c.line(f.x0, y0, f.x1, yc, kGuide, kDashed);
    slope_mark(c, f, f.x0, y0, k1, 12, kSlope);
    slope_mark(c, f, xm, ya, k2, 12, kSlope);
    slope_mark(c, f, xm, yb, k3, 12, kSlope);
    slope_mark(c, f, f.x1, yc, k4, 12, kSlope);
    c.ring(xm, ya, 2, kText);
    c.ring(xm, yb, 2, kText);
    c.ring(f.x1, yc, 2, kText);
    c.text(f.x0 + 14, y0 - 1, "k1"_cp866, 0, kSlope);
    c.text(xm + 8, ya + 1, "k2"_cp866, 0, kSlope);
    c.text(xm - 22, yb - 12, "k3"_cp866, 0, kSlope);
    c.text(f.x1 - 26, yc - 6, "k4"_cp866, 0, kSlope);
    // The step: slopes k1, k2, k3, k4 over H/6, H/3, H/3, H/6.
    const std::vector<double> xs { 0, 1.0 / 6, 0.5, 5.0 / 6, 1 };
    std::vector<double> ys { 1 };
    const double ks[] = { k1, k2, k3, k4 };
    for (int i = 0; i < 4; ++i)
        ys.push_back(ys.back() + ks[i] * (xs[i + 1] - xs[i]));
    polyline(c, f.p, xs, ys, m, kSolid, true);
    const int y1 = f.p.py(ys.back());
    c.disc(f.x1, y1, 2, m);
    c.text(f.x1 + 6, y1 + 2, "y1"_cp866, 0, m);
}

} // namespace

void draw_icon(Canvas& c, Box b)
{
    // The program's screen in small: the blue fill in a white outline, and
    // on it a dark phase window with the main menu's trajectories. Details
    // that would only blur a small icon (ticks, arrows, node marks) come in
    // with the size.
    const int size = std::min(b.width(), b.height());
    c.fill_rect(b, lit(1));
    c.frame_rect(b, lit(15));
    const int margin = std::max(2, size / 12);
    const Box panel { b.x0 + margin, b.y0 + margin, b.x1 - margin, b.y1 - margin };
    c.fill_rect(panel, dark(0));
    if (size >= 32)
        c.frame_rect(panel, kFrame);
    const int pad = std::max(1, size / 24);
    const Plot p { -1.8, 1.8, 0.6, 4.4,
        { panel.x0 + pad, panel.y0 + pad, panel.x1 - pad, panel.y1 - pad } };

    const Ink axis = lit(7);
    const int ax = p.px(0), ay = p.py(1.0);
    c.line(p.area.x0, ay, p.area.x1, ay, axis);
    c.line(ax, p.area.y0, ax, p.area.y1, axis);
    if (size >= 48) {
        c.arrow_head(p.area.x1, ay, 1, 0, axis);
        c.arrow_head(ax, p.area.y0, 0, -1, axis);
    }
    if (size >= 64) {
        for (int i = -1; i <= 1; i += 2)
            c.line(p.px(i), ay - 2, p.px(i), ay + 2, axis);
        for (int j = 2; j <= 4; ++j)
            c.line(ax - 2, p.py(j), ax + 2, p.py(j), axis);
    }

    const double x_end = 1.6;
    const bool bold = size >= 48;
    for (const MethodLine& l : method_lines(x_end)) {
        polyline(c, p, l.t.xs, l.t.ys, lit(l.colour), kSolid, bold);
        if (size >= 128)
            for (size_t i = 0; i < l.t.xs.size(); ++i)
                mark(c, p.px(l.t.xs[i]), p.py(l.t.ys[i]), l.mark, lit(l.colour));
    }
    // The exact solution last: Runge-Kutta's trajectory would hide it.
    curve(c, p, -1.6, x_end, demo_exact, lit(kExactColour), size >= 32);
}

void draw_art(Art art, Canvas& canvas, Box content)
{
    canvas.fill_rect(content, dark(kPaper));
    switch (art) {
    case Art::overview:
        draw_overview(canvas, content);
        break;
    case Art::method_table:
        draw_method_table(canvas, content);
        break;
    case Art::euler:
        draw_euler(canvas, content);
        break;
    case Art::heun:
        draw_heun(canvas, content);
        break;
    case Art::euler_control:
        draw_euler_control(canvas, content);
        break;
    case Art::runge_kutta:
        draw_runge_kutta(canvas, content);
        break;
    }
}

} // namespace pictures
