// The pictures are drawn on the program's own screen in memory with the
// program's windows, fonts and colours; captions are code page 866 text.
#include "records/picture.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "core/config.h"
#include "experiment/lab.h"
#include "experiment/region.h"
#include "experiment/rhs.h"
#include "platform/cp866.h"
#include "platform/graphics.h"
#include "plot/catalogue.h"
#include "plot/pixel.h"
#include "plot/plot_window.h"
#include "records/figure.h"
#include "records/record_texts.h"
#include "toolkit/background.h"
#include "toolkit/font.h"
#include "toolkit/window.h"

namespace {

// Windows of the pictures, beside the program's own.
constexpr int legend_window = 40;
constexpr int steps_window = 41;
constexpr int order_window = 42;
// Room at the right of the step panel for its two step values.
constexpr int step_ticks_width = 64;

// Colour c, or the lit colour on a monochrome screen.
int colour(int c)
{
    return kcr ? c : 1;
}

// What the pictures keep while they are drawn: the figure, and the table
// picture's stretches of steps.
Figure figure;

// Window n as out_wind draws it: its fill, its two outlines and its header.
void panel(int n)
{
    const window_frame& w = frame[n];
    const int left = w.startx + Dx, top = w.starty + Dy;
    const int right = w.endx + Dx, bottom = w.endy + Dy;
    figure.bar(left, top, right, bottom, SOLID_FILL, w.cf);
    figure.rectangle(left, top, right, bottom, w.cr1);
    figure.rectangle(left + w.dx, top + w.dy, right - w.dx, bottom - w.dy, w.cr2);
    figure.text(1, w.ctz, left + w.dx + 6, top + w.dy + 17, w.header ? w.header : "");
}

// Makes window n as every panel of these pictures is framed and coloured,
// and draws it.
void open_panel(int n, int startx, int starty, int endx, int endy)
{
    wind_make(
        n, " ", startx, starty, endx, endy, 1, colour(7), colour(8), colour(1), colour(1), 5, 3);
    UseWind(n);
    panel(n);
}

const char* method_title(int mt)
{
    switch (mt) {
    case 1:
        return text(RecordText::record_euler);
    case 2:
        return text(RecordText::record_heun);
    case 3:
        return text(RecordText::record_controlled);
    case 4:
        return text(RecordText::record_runge_kutta);
    default:
        return text(RecordText::record_exact);
    }
}

int point_colour(int mt)
{
    return mt == 0 ? colour(ExCol) : method_colour(mt);
}

void text(int font, int c, int x, int y, const std::string& s)
{
    figure.text(font, colour(c), x, y, s);
}

std::string number(const char* format, double v)
{
    char buf[40];
    std::snprintf(buf, sizeof buf, format, v);
    return buf;
}

// A small mark of method mt at (x, y): Euler a square, Heun a cross,
// Runge-Kutta a filled square.
void mark(int mt, int x, int y, int c)
{
    switch (mt) {
    case 1:
        figure.rectangle(x - 2, y - 2, x + 2, y + 2, c);
        break;
    case 2:
        figure.line(x - 3, y - 3, x + 3, y + 3, c);
        figure.line(x - 3, y + 3, x + 3, y - 3, c);
        break;
    default:
        figure.bar(x - 2, y - 2, x + 2, y + 2, SOLID_FILL, c);
        break;
    }
}

// The pixels of x = minX and y = maxY in the table picture: the first
// ticks of the scales, as line_size places them.
int scale_left()
{
    return frame[15].startx + Dx + 8;
}
int scale_top()
{
    return frame[16].starty + Dy + 5;
}

// A point of the table picture, 3 x 3: Euler a ring, Heun a plus, the
// controlled method an x, Runge-Kutta a filled square.
void small_mark(int mt, int x, int y, int c)
{
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
            const bool centre = dx == 0 && dy == 0;
            const bool cross = dx == 0 || dy == 0;
            const bool lit = mt == 1 ? !centre
                : mt == 2            ? cross
                : mt == 3            ? (centre || !cross)
                                     : true;
            if (lit)
                figure.pixel(x + dx, y + dy, c);
        }
}

// A point at the rounding floor: a dotted square in grey.
void floor_mark(int x, int y)
{
    figure.rectangle(x - 3, y - 3, x + 3, y + 3, colour(8), true);
}

// A stretch of the controlled method's run: `count` points in a row, the
// steps of the first and the last, the least and the largest |h|, and
// whether one of them came after halving the step.
struct StepSpan {
    float first, last, lo, hi;
    bool halved;
};

// The stretches the steps panel keeps: one point each until there are
// max_spans, then neighbours are merged in pairs (each then stands for twice
// as many points), so that a run of any length is drawn from bounded memory.
// The panel is about 420 pixels wide: a stretch stays within a pixel.
constexpr size_t max_spans = 1 << 18;

// What the table picture keeps between its points.
struct TableState {
    float xx_step = 0, yy_step = 0;
    std::vector<StepSpan> spans;
    size_t span_points = 1; // points in each stretch (the last may have fewer)
    size_t points = 0; // of the controlled method in all
    size_t last_count = 0; // points in the last stretch
};
// Holds one picture at a time, from `table_picture_begin` to `table_picture_end`.
TableState table;

void keep_step(float h, bool halved)
{
    const float a = std::fabs(h);
    if (table.last_count == table.span_points || table.spans.empty()) {
        if (table.spans.size() == max_spans) {
            for (size_t i = 0; i < max_spans / 2; ++i) {
                const StepSpan& p = table.spans[2 * i];
                const StepSpan& q = table.spans[2 * i + 1];
                table.spans[i] = { p.first, q.last, std::min(p.lo, q.lo), std::max(p.hi, q.hi),
                    p.halved || q.halved };
            }
            table.spans.resize(max_spans / 2);
            table.span_points *= 2;
            table.last_count = table.span_points;
        }
    }
    if (table.last_count == table.span_points || table.spans.empty()) {
        table.spans.push_back({ h, h, a, a, halved });
        table.last_count = 1;
    } else {
        StepSpan& s = table.spans.back();
        s.last = h;
        s.lo = std::min(s.lo, a);
        s.hi = std::max(s.hi, a);
        s.halved = s.halved || halved;
        ++table.last_count;
    }
    ++table.points;
}

// The working screen's background (its patterned margin shows between the
// panels), as the program draws it.
void backdrop()
{
    cleardevice();
    working_background(k5cf, k5cr, k5cr1);
    figure.image(0, 0, getmaxx(), getmaxy());
}

// The scales of the experiment screen's windows 15 (x) and 16 (y), laid
// out as the screen lays them out: N ticks over the ranges, the labels
// of the values at them.
void x_scale()
{
    const window_frame& w = frame[15];
    const int divisions = N_prim == 8 ? 2 : 6;
    const int ssx = w.startx + w.dx + Dx, eex = w.endx - w.dx + Dx;
    const int ssy = w.starty + Dy + 8;
    figure.line(ssx, ssy, eex, ssy, w.cr2);
    const int pixels = (w.endx - w.startx - 16) / divisions;
    const float value
        = static_cast<float>((static_cast<long double>(origin.maxX) - origin.minX) / divisions);
    for (int i = 0; i <= divisions; ++i) {
        const int x = pixels * i + w.startx + Dx + 8;
        const float v = static_cast<float>(static_cast<long double>(value) * i + origin.minX);
        figure.line(x, ssy, x, ssy - 3, w.cr2);
        // The first label begins at its tick; the last of seven is pulled
        // back inside the strip.
        const LabelStyle style { SMALL_FONT, HORIZ_DIR, i == 0 ? LEFT_TEXT : CENTER_TEXT,
            CENTER_TEXT };
        figure.label(style, w.cr2, i == 6 ? x - 7 : x, ssy + 7, number("%2.1f", v).substr(0, 7));
    }
}

void y_scale()
{
    const window_frame& w = frame[16];
    const int divisions = N_prim == 8 ? 2 : 4;
    const int ssx = w.startx + w.dx + Dx;
    const int ssy = w.starty + Dy + 8, eey = w.endy + Dy - 8;
    figure.line(ssx + 5, ssy - 4, ssx + 5, eey + 4, w.cr2);
    const int pixels = (w.endy - w.starty - 10) / divisions;
    const float value
        = static_cast<float>((static_cast<long double>(origin.maxY) - origin.minY) / divisions);
    for (int i = 0; i <= divisions; ++i) {
        const int y = pixels * i + w.starty + Dy + 5;
        const float v = static_cast<float>(origin.maxY - static_cast<long double>(value) * i);
        figure.line(ssx + 5, y, ssx, y, w.cr2);
        // The top and bottom labels are moved inward to stay inside the strip.
        const int ly = i == 0 ? y + 15 : i == divisions ? y - 16 : y;
        const LabelStyle style { DEFAULT_FONT, VERT_DIR, CENTER_TEXT, CENTER_TEXT };
        figure.label(
            style, w.cr2, ssx + 13, ly, number(N_prim == 8 ? "%1.3f" : "%2.1f", v).substr(0, 7));
    }
}

void draw_steps_panel()
{
    open_panel(steps_window, 10, 283, 440, 330);
    setviewport(0, 0, getmaxx(), getmaxy(), 1);
    const window_frame& w = frame[steps_window];
    text(0, 1, (w.startx + Dx) + 8, (w.starty + Dy) + 14, text(RecordText::record_steps_title));
    // The line, and at its right the step values of its top and bottom.
    const int left = (w.startx + Dx) + 8, right = (w.endx + Dx) - 8 - step_ticks_width;
    const int top = (w.starty + Dy) + 19, bottom = (w.endy + Dy) - 5;
    if (table.spans.empty())
        return;
    float lo = table.spans[0].lo, hi = lo;
    for (const StepSpan& s : table.spans) {
        lo = std::min(lo, s.lo);
        hi = std::max(hi, s.hi);
    }
    figure.line(right + 3, top, right + 6, top, colour(8));
    figure.line(right + 3, bottom, right + 6, bottom, colour(8));
    text(0, 1, right + 9, top + 4, number("%.3g", hi));
    text(0, 1, right + 9, bottom + 2, number("%.3g", lo));
    const double l0 = std::log2(std::max(static_cast<double>(lo), 1e-300));
    const double l1 = std::log2(std::max(static_cast<double>(hi), 1e-300));
    const double span = l1 > l0 ? l1 - l0 : 1;
    const size_t n = table.points;
    auto x_of = [&](size_t i) {
        return left
            + static_cast<int>((right - left) * (n > 1 ? static_cast<double>(i) / (n - 1) : 0.5));
    };
    auto y_of = [&](float h) {
        const double l = std::log2(std::max(static_cast<double>(std::fabs(h)), 1e-300));
        return bottom - static_cast<int>((bottom - top) * ((l - l0) / span));
    };
    const size_t per = table.span_points;
    int px = -1, py = -1;
    const int c = method_colour(3);
    for (size_t i = 0; i < table.spans.size(); ++i) {
        const StepSpan& s = table.spans[i];
        const int x = x_of(i * per);
        const int y = y_of(s.first);
        if (px >= 0)
            figure.line(px, py, x, y, c);
        else
            figure.pixel(x, y, c);
        px = x;
        py = y;
        // A merged stretch: its range of steps in its column, then its last.
        if (per > 1) {
            figure.line(x, y_of(s.lo), x, y_of(s.hi), c);
            px = x_of(std::min(n - 1, (i + 1) * per - 1));
            py = y_of(s.last);
            figure.line(x, y, px, py, c);
        }
    }
    // The points reached only after halving the step, over the line.
    for (size_t i = 0; i < table.spans.size(); ++i)
        if (table.spans[i].halved)
            figure.line(x_of(i * per), top, x_of(i * per), bottom, colour(12));
    text(0, 12, right - 66, (w.starty + Dy) + 14, text(RecordText::record_halved));
}

} // namespace

void table_picture_begin(const std::vector<int>& methods)
{
    table = TableState {};
    table.xx_step = phase_pixel_width();
    table.yy_step = phase_pixel_height();

    figure.begin();
    setviewport(0, 0, getmaxx(), getmaxy(), 1);
    backdrop();
    for (int n : { kPhase, 15, 16 }) {
        UseWind(n);
        panel(n);
    }
    x_scale();
    y_scale();
    // The phase window's origin pixel moved to where the scales put x = 0
    // and y = 0 (y = 1 for equation 8), so that the field and the region
    // agree with the points.
    frame[kPhase].middlex
        = scale_left() + trunc_px(-static_cast<long double>(origin.minX) / table.xx_step);
    frame[kPhase].middley = scale_top()
        + trunc_px((static_cast<long double>(origin.maxY) - (N_prim == 8 ? 1 : 0)) / table.yy_step);
    UseWind(kPhase);
    field_direct();
    reg_yes();
    // The field and the region as the experiment screen draws them, inside
    // the window's outer outline.
    const window_frame& p = frame[kPhase];
    figure.image(p.startx + Dx + 1, p.starty + Dy + 1, p.endx + Dx - 1, p.endy + Dy - 1);

    open_panel(legend_window, 445, 30, 630, 278);
    setviewport(0, 0, getmaxx(), getmaxy(), 1);
    const window_frame& w = frame[legend_window];
    int y = (w.starty + Dy) + 24;
    // A lab's equation is named by the first line of its caption.
    const bool lab = lab_open() && (N_prim == lab_equation || N_prim == lab_system);
    text(1, 4, (w.startx + Dx) + 10, y,
        lab ? current_lab.equations[static_cast<size_t>(current_lab_equation)].caption[0]
            : std::string(text(RecordText::record_equation)) + std::to_string(N_prim));
    y += 22;
    for (int mt : methods) {
        figure.bar((w.startx + Dx) + 10, y - 10, (w.startx + Dx) + 22, y - 4, SOLID_FILL,
            point_colour(mt));
        text(0, 1, (w.startx + Dx) + 30, y - 1, method_title(mt));
        y += 14;
    }
    y += 10;
    text(0, 1, (w.startx + Dx) + 10, y, "X0 = "_cp866 + number("%.7g", origin.currentX));
    y += 14;
    text(0, 1, (w.startx + Dx) + 10, y, "Y0 = "_cp866 + number("%.7g", origin.currentY));
    y += 14;
    text(0, 1, (w.startx + Dx) + 10, y,
        std::string(text(RecordText::record_step)) + number("%.7g", origin.H0));
    y += 14;
    text(0, 1, (w.startx + Dx) + 10, y,
        std::string(text(RecordText::record_tolerance)) + number("%.7g", origin.E0));
    UseWind(kPhase);
}

const Figure& picture_figure()
{
    return figure;
}

PicturePixel table_picture_pixel(double x, double y)
{
    const long double xx = phase_pixel_width();
    const long double yy = phase_pixel_height();
    return { scale_left() + trunc_px((x - static_cast<long double>(origin.minX)) / xx),
        scale_top() + trunc_px((static_cast<long double>(origin.maxY) - y) / yy) };
}

void table_picture_point(int mt, const run_point& p, const run_point* prev)
{
    const window_frame& w = frame[kPhase];
    const auto inside = [&](PicturePixel q) {
        return w.startx + Dx < q.x && q.x < w.endx + Dx && w.starty + Dy < q.y && q.y < w.endy + Dy;
    };
    const PicturePixel q = table_picture_pixel(p.x, p.y);
    if (mt == 0) {
        if (prev == nullptr)
            return;
        const PicturePixel from = table_picture_pixel(prev->x, prev->y);
        if (inside(q) && inside(from)) {
            figure.line(from.x, from.y, q.x, q.y, point_colour(0));
        }
        return;
    }
    // A small marker of the method, kept inside the window.
    if (q.x - 1 > w.startx + Dx && q.x + 1 < w.endx + Dx && q.y - 1 > w.starty + Dy
        && q.y + 1 < w.endy + Dy)
        small_mark(mt, q.x, q.y, method_colour(mt));
    if (mt == 3 && p.step > 0)
        keep_step(static_cast<float>(p.h), p.halvings > 0);
}

void table_picture_end(bool controlled)
{
    // The experiment screen's step and tolerance panels give way to the
    // step of the controlled method when it ran.
    if (controlled)
        draw_steps_panel();
    // Cleared only after the panel has used the stored steps.
    table = TableState {};
}

void order_picture(const OrderTable& t)
{
    figure.begin();
    setviewport(0, 0, getmaxx(), getmaxy(), 1);
    backdrop();
    open_panel(order_window, 10, 30, 440, 330);
    open_panel(legend_window, 445, 30, 630, 330);
    setviewport(0, 0, getmaxx(), getmaxy(), 1);

    // The plot area and the decades it spans.
    const window_frame& w = frame[order_window];
    const int left = (w.startx + Dx) + 56, right = (w.endx + Dx) - 16;
    const int top = (w.starty + Dy) + 44, bottom = (w.endy + Dy) - 36;
    text(1, 4, (w.startx + Dx) + 12, (w.starty + Dy) + 22,
        std::string(text(RecordText::record_error_at)) + std::string(t.system ? "t = " : "x = ")
            + number("%.6g", t.to) + text(RecordText::record_error_by_step));
    double h0 = 1e300, h1 = -1e300, e0 = 1e300, e1 = -1e300;
    for (size_t m = 0; m < t.cells.size(); ++m)
        for (size_t k = 0; k < t.cells[m].size(); ++k) {
            const OrderCell& c = t.cells[m][k];
            if (!c.reached || !(c.error > 0))
                continue;
            h0 = std::min(h0, std::log10(std::fabs(t.steps[k])));
            h1 = std::max(h1, std::log10(std::fabs(t.steps[k])));
            e0 = std::min(e0, std::log10(c.error));
            e1 = std::max(e1, std::log10(c.error));
        }
    if (h0 > h1) {
        text(1, 4, left + 20, (top + bottom) / 2, text(RecordText::record_no_errors));
        return;
    }
    h0 = std::floor(h0);
    h1 = std::ceil(h1);
    e0 = std::floor(e0);
    e1 = std::ceil(e1);
    if (h1 <= h0)
        h1 = h0 + 1;
    if (e1 <= e0)
        e1 = e0 + 1;
    auto px = [&](double lh) {
        return left + static_cast<int>((right - left) * (lh - h0) / (h1 - h0));
    };
    auto py = [&](double le) {
        return bottom - static_cast<int>((bottom - top) * (le - e0) / (e1 - e0));
    };

    figure.rectangle(left, top, right, bottom, colour(1));
    for (double d = h0; d <= h1 + 1e-9; d += 1) {
        const int x = px(d);
        figure.line(x, top + 1, x, bottom - 1, colour(8), true);
        text(0, 1, x - 16, bottom + 14, number("1e%.0f", d));
    }
    for (double d = e0; d <= e1 + 1e-9; d += 1) {
        const int y = py(d);
        figure.line(left + 1, y, right - 1, y, colour(8), true);
        text(0, 1, left - 48, y + 5, number("1e%.0f", d));
    }
    text(0, 1, (left + right) / 2 - 32, bottom + 30, text(RecordText::record_step_axis));
    text(0, 1, left - 48, top - 6, "e"_cp866);

    // Each method's points (at the rounding floor in grey) and its fitted
    // line through the points above the floor.
    for (size_t m = 0; m < t.cells.size(); ++m) {
        const int mt = order_methods[m];
        for (size_t k = 0; k < t.cells[m].size(); ++k) {
            const OrderCell& c = t.cells[m][k];
            if (!c.reached || !(c.error > 0))
                continue;
            const double lh = std::log10(std::fabs(t.steps[k]));
            const double le = std::log10(c.error);
            if (c.floor) {
                floor_mark(px(lh), py(le));
                continue;
            }
            mark(mt, px(lh), py(le), method_colour(mt));
        }
        const SlopeFit& f = t.fit[m];
        if (f.fitted) {
            figure.line(px(f.lo), py(f.cy + f.slope * (f.lo - f.cx)), px(f.hi),
                py(f.cy + f.slope * (f.hi - f.cx)), method_colour(mt));
        }
    }

    const window_frame& g = frame[legend_window];
    int y = (g.starty + Dy) + 24;
    text(1, 4, (g.startx + Dx) + 10, y,
        std::string(text(RecordText::record_equation)) + std::to_string(t.equation));
    y += 22;
    for (size_t m = 0; m < t.cells.size(); ++m) {
        const int mt = order_methods[m];
        mark(mt, (g.startx + Dx) + 16, y - 5, method_colour(mt));
        text(0, 1, (g.startx + Dx) + 28, y - 1, method_title(mt));
        y += 12;
        text(0, 1, (g.startx + Dx) + 28, y - 1,
            std::string(text(RecordText::record_slope))
                + (t.fit[m].fitted ? number("%.2f", t.fit[m].slope) : std::string("-")));
        y += 18;
    }
    y += 6;
    floor_mark((g.startx + Dx) + 16, y - 5);
    text(0, 1, (g.startx + Dx) + 28, y - 1, text(RecordText::record_rounding_floor));
    y += 12;
    text(0, 1, (g.startx + Dx) + 28, y - 1,
        text(t.double_precision ? RecordText::record_double_no_order
                                : RecordText::record_float_no_order));
    y += 24;
    text(0, 1, (g.startx + Dx) + 10, y, "X0 = "_cp866 + number("%.7g", t.x0));
    y += 14;
    text(0, 1, (g.startx + Dx) + 10, y, "Y0 = "_cp866 + number("%.7g", t.y0));
    y += 14;
    text(0, 1, (g.startx + Dx) + 10, y, "h = "_cp866 + number("%.4g", t.steps.front()));
    y += 14;
    text(0, 1, (g.startx + Dx) + 10, y, "  .. "_cp866 + number("%.4g", t.steps.back()));
}
