#include "experiment/accuracy_view.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "core/config.h"
#include "experiment/methods.h"
#include "experiment/view_texts.h"
#include "experiment/views.h"
#include "platform/graphics.h"
#include "platform/text_log.h"
#include "plot/catalogue.h"
#include "plot/pixel.h"
#include "toolkit/background.h"
#include "toolkit/font.h"
#include "toolkit/keys.h"
#include "toolkit/sthelp.h"
#include "toolkit/window.h"

namespace {

// The view's windows and its status line.
constexpr int kTitleWindow = 35;
constexpr int kPlotWindow = 36;
constexpr int kReadoutWindow = 37;
constexpr int kHelpAccuracy = 21;

// The plot area in layout pixels.
constexpr int kPlotLeft = 46, kPlotRight = 370, kPlotTop = 70, kPlotBottom = 290;

// The read-out's first line, its line height and columns, in layout pixels.
constexpr int kReadBaseline = 74, kReadLine = 14;
constexpr int kColLabel = 392, kColValue = 440, kColName = 408, kColNumber = 488;
constexpr int kColOrder = 528, kColFloor = 576;

// The methods in the read-out's order: Euler, Heun, the controlled
// method, Runge-Kutta (the methods' numbers mt).
constexpr int kMethods[] = { 1, 2, 3, 4 };

// Each method's mark, 7 x 7 (bit 6 leftmost), filled for a cell above the
// floor and hollow for a floor cell: Euler's square, Heun's triangle, the
// controlled method's diamond, Runge-Kutta's disc, told apart on the
// monochrome display too.
struct Mark {
    uint8_t filled[7];
    uint8_t hollow[7];
};
constexpr Mark kMarks[4] = {
    { { 0x00, 0x3E, 0x3E, 0x3E, 0x3E, 0x3E, 0x00 }, { 0x00, 0x3E, 0x22, 0x22, 0x22, 0x3E, 0x00 } },
    { { 0x08, 0x1C, 0x1C, 0x3E, 0x3E, 0x7F, 0x7F }, { 0x08, 0x14, 0x14, 0x22, 0x22, 0x41, 0x7F } },
    { { 0x08, 0x1C, 0x3E, 0x7F, 0x3E, 0x1C, 0x08 }, { 0x08, 0x14, 0x22, 0x41, 0x22, 0x14, 0x08 } },
    { { 0x1C, 0x3E, 0x7F, 0x7F, 0x7F, 0x3E, 0x1C }, { 0x1C, 0x22, 0x41, 0x41, 0x41, 0x22, 0x1C } },
};

// Colour c on a colour display, 1 on a monochrome one.
int ink(int c)
{
    return kcr ? c : 1;
}

void define_windows()
{
    wind_make(kTitleWindow, " ", 10, 8, 630, 28, 1, 1, 1, 1, 15, 2, 1);
    wind_make(
        kPlotWindow, text(ViewText::accuracy_plot_header), 10, 32, 380, 322, 1, 7, 8, 1, 1, 5, 3);
    wind_make(kReadoutWindow, text(ViewText::accuracy_readout_header), 384, 32, 630, 322, 1, 7, 8,
        1, 1, 5, 3);
    LoadStHelp(kHelpAccuracy, text(ViewText::help_accuracy), -1, -1, -1, k5chf, k5ch, 7, kPgUp,
        kPgDn, kEnter, kLeft, kRight, kHome, kEsc, 0);
}

// The index of method mt in the table's columns (Euler, Heun, Runge-Kutta).
size_t column_of(int mt)
{
    return mt == 1 ? 0 : mt == 2 ? 1 : 2;
}

const std::vector<OrderCell>& cells_of(const OrderTable& t, int mt)
{
    return mt == 3 ? t.controlled : t.cells[column_of(mt)];
}

const SlopeFit& fit_of(const OrderTable& t, int mt)
{
    return mt == 3 ? t.controlled_fit : t.fit[column_of(mt)];
}

// The lg h of a cell: the row's step for a fixed-step method, the mean
// step of the way for the controlled one.
bool cell_lg_h(const OrderTable& t, int mt, size_t row, double& x)
{
    const OrderCell& c = cells_of(t, mt)[row];
    if (mt != 3) {
        x = std::log10(std::fabs(t.steps[row]));
        return true;
    }
    const double way = t.system ? t.to : t.to - static_cast<double>(t.x0);
    if (c.steps <= 0)
        return false;
    x = std::log10(std::fabs(way) / static_cast<double>(c.steps));
    return true;
}

bool shown_cell(const OrderCell& c)
{
    return c.reached && c.error > 0 && std::isfinite(c.error);
}

// The plot's ranges of lg h and lg e, whole decades around the cells.
struct Axes {
    double x_lo = -3, x_hi = 0, y_lo = -8, y_hi = 0;

    int px(double x) const
    {
        return trunc_px(kPlotLeft + Dx + (x - x_lo) / (x_hi - x_lo) * (kPlotRight - kPlotLeft));
    }
    int py(double y) const
    {
        return trunc_px(kPlotBottom + Dy - (y - y_lo) / (y_hi - y_lo) * (kPlotBottom - kPlotTop));
    }
};

Axes axes_of(const OrderTable& t)
{
    double xl = 1e300, xh = -1e300, yl = 1e300, yh = -1e300;
    for (int mt : kMethods)
        for (size_t k = 0; k < cells_of(t, mt).size(); ++k) {
            double x = 0;
            if (!cell_lg_h(t, mt, k, x))
                continue;
            xl = std::min(xl, x);
            xh = std::max(xh, x);
            const OrderCell& c = cells_of(t, mt)[k];
            if (!shown_cell(c))
                continue;
            yl = std::min(yl, std::log10(c.error));
            yh = std::max(yh, std::log10(c.error));
        }
    Axes a;
    if (xl <= xh) {
        a.x_lo = std::floor(xl - 0.05);
        a.x_hi = std::ceil(xh + 0.05);
    }
    if (yl <= yh) {
        a.y_lo = std::max(-24.0, std::floor(yl - 0.2));
        a.y_hi = std::max(a.y_lo + 2, std::ceil(yh + 0.2));
    }
    return a;
}

void draw_mark(int x, int y, int method_index, bool floor, int colour)
{
    const uint8_t* rows = floor ? kMarks[method_index].hollow : kMarks[method_index].filled;
    for (int j = 0; j < 7; ++j)
        for (int i = 0; i < 7; ++i)
            if ((rows[j] >> (6 - i)) & 1)
                putpixel(x - 3 + i, y - 3 + j, colour);
}

bool inside_plot(int x, int y)
{
    return x >= kPlotLeft + Dx && x <= kPlotRight + Dx && y >= kPlotTop + Dy
        && y <= kPlotBottom + Dy;
}

void draw_grid(const Axes& a)
{
    settextstyle(SMALL_FONT, HORIZ_DIR, 0);
    setlinestyle(SOLID_LINE, 0, NORM_WIDTH);
    setcolor(ink(7));
    const int left = kPlotLeft + Dx, right = kPlotRight + Dx;
    const int top = kPlotTop + Dy, bottom = kPlotBottom + Dy;
    rectangle(left, top, right, bottom);
    char label[12];
    for (double x = a.x_lo; x <= a.x_hi; x += 1) {
        line(a.px(x), bottom - 3, a.px(x), bottom);
        std::snprintf(label, sizeof label, "%.0f", x);
        setcolor(ink(0));
        settextjustify(CENTER_TEXT, TOP_TEXT);
        outtextxy(a.px(x), bottom + 4, label);
        setcolor(ink(7));
    }
    // Every other decade labelled where the range is wide.
    const int every = a.y_hi - a.y_lo > 12 ? 2 : 1;
    for (double y = a.y_lo; y <= a.y_hi; y += 1) {
        line(left, a.py(y), left + 3, a.py(y));
        if (static_cast<long>(y - a.y_lo) % every != 0)
            continue;
        std::snprintf(label, sizeof label, "%.0f", y);
        setcolor(ink(0));
        settextjustify(RIGHT_TEXT, CENTER_TEXT);
        outtextxy(left - 4, a.py(y), label);
        setcolor(ink(7));
    }
    settextjustify(LEFT_TEXT, TOP_TEXT);
    setcolor(ink(0));
    outtextxy(right - 28, bottom + 16, text(ViewText::accuracy_step_axis));
}

// The reference lines of slope 1, 2 and 4, dotted, each through the centre
// of the fit of the method of that order (Euler, Heun, Runge-Kutta), or
// through the middle of the plot where it has none, labelled with its
// slope where it leaves the plot's top or left side.
void draw_references(const OrderTable& t, const Axes& a)
{
    setviewport(
        kPlotLeft + Dx + 1, kPlotTop + Dy + 1, kPlotRight + Dx - 1, kPlotBottom + Dy - 1, 1);
    const int ox = kPlotLeft + Dx + 1, oy = kPlotTop + Dy + 1;
    setlinestyle(DOTTED_LINE, 0, NORM_WIDTH);
    setcolor(ink(7));
    for (size_t m = 0; m < nominal_orders.size(); ++m) {
        const double p = nominal_orders[m];
        double cx = (a.x_lo + a.x_hi) / 2, cy = (a.y_lo + a.y_hi) / 2;
        if (t.fit[m].fitted) {
            cx = t.fit[m].cx;
            cy = t.fit[m].cy;
        }
        auto y_at = [&](double x) { return cy + p * (x - cx); };
        line(
            a.px(a.x_lo) - ox, a.py(y_at(a.x_lo)) - oy, a.px(a.x_hi) - ox, a.py(y_at(a.x_hi)) - oy);
    }
    setviewport(0, 0, getmaxx(), getmaxy(), 1);
    setlinestyle(SOLID_LINE, 0, NORM_WIDTH);
    settextstyle(SMALL_FONT, HORIZ_DIR, 0);
    settextjustify(LEFT_TEXT, TOP_TEXT);
    char label[4];
    // Where the labels went: one too near another is left out.
    std::vector<int> placed;
    for (size_t m = 0; m < nominal_orders.size(); ++m) {
        const double p = nominal_orders[m];
        double cx = (a.x_lo + a.x_hi) / 2, cy = (a.y_lo + a.y_hi) / 2;
        if (t.fit[m].fitted) {
            cx = t.fit[m].cx;
            cy = t.fit[m].cy;
        }
        // Where the line meets the top of the plot, or else its right side.
        double x = cx + (a.y_hi - cy) / p, y = a.y_hi;
        if (x > a.x_hi) {
            x = a.x_hi;
            y = cy + p * (x - cx);
        }
        int lx = a.px(x) - 10, ly = a.py(y) + 2;
        if (!inside_plot(lx, ly) || !inside_plot(lx + 6, ly + 8))
            continue;
        bool near = false;
        for (size_t k = 0; k + 1 < placed.size(); k += 2)
            near = near || (std::abs(placed[k] - lx) < 10 && std::abs(placed[k + 1] - ly) < 12);
        if (near)
            continue;
        placed.push_back(lx);
        placed.push_back(ly);
        std::snprintf(label, sizeof label, "%d", nominal_orders[m]);
        setcolor(ink(7));
        outtextxy(lx, ly, label);
    }
}

// The current step h: a broken vertical line across the plot, one pixel in
// three, and "h" above the plot.
void draw_step_mark(const OrderTable& t, const Axes& a)
{
    if (t.steps.size() < 2)
        return;
    const int x = a.px(std::log10(std::fabs(t.steps[1])));
    for (int y = kPlotTop + Dy + 1; y < kPlotBottom + Dy; ++y)
        if (y % 3 == 0)
            putpixel(x, y, ink(14));
    settextstyle(SMALL_FONT, HORIZ_DIR, 0);
    settextjustify(CENTER_TEXT, TOP_TEXT);
    setcolor(ink(0));
    outtextxy(x, kPlotTop + Dy - 14, "h");
    settextjustify(LEFT_TEXT, TOP_TEXT);
}

void draw_points(const OrderTable& t, const Axes& a)
{
    for (size_t m = 0; m < 4; ++m) {
        const int mt = kMethods[m];
        const int colour = kcr ? method_colour(mt) : 1;
        for (size_t k = 0; k < cells_of(t, mt).size(); ++k) {
            const OrderCell& c = cells_of(t, mt)[k];
            double x = 0;
            if (!shown_cell(c) || !cell_lg_h(t, mt, k, x))
                continue;
            const int px = a.px(x), py = a.py(std::log10(c.error));
            if (inside_plot(px - 3, py - 3) && inside_plot(px + 3, py + 3))
                draw_mark(px, py, static_cast<int>(m), c.floor, colour);
        }
    }
}

void draw_plot(const AccuracyScene& s)
{
    UseWind(kPlotWindow);
    out_wind();
    setfillstyle(SOLID_FILL, 0);
    bar(kPlotLeft + Dx, kPlotTop + Dy, kPlotRight + Dx, kPlotBottom + Dy);
    if (s.problem != OrderProblem::none)
        return;
    const Axes a = axes_of(s.table);
    draw_grid(a);
    draw_references(s.table, a);
    draw_step_mark(s.table, a);
    draw_points(s.table, a);
}

void out_text(int x, int row, const char* t, int colour)
{
    UseFont(1, ink(colour));
    OutTextxy(x + Dx, kReadBaseline + row * kReadLine + Dy, t, 0);
}

const char* method_text(int mt)
{
    switch (mt) {
    case 1:
        return text(ViewText::method_euler);
    case 2:
        return text(ViewText::method_heun);
    case 3:
        return text(ViewText::method_controlled);
    default:
        return text(ViewText::method_rk4);
    }
}

// An error of the read-out, or "-" where the run did not reach X1 with a
// value of the solution there.
void format_error(char* out, size_t size, const OrderCell& c)
{
    if (c.reached)
        std::snprintf(out, size, "%.3e", c.error);
    else
        std::snprintf(out, size, "-");
}

void draw_readout(const AccuracyScene& s)
{
    UseWind(kReadoutWindow);
    out_wind();
    char value[48];
    const OrderTable& t = s.table;
    out_text(kColLabel, 0, text(ViewText::step_label), 1);
    std::snprintf(value, sizeof value, "%.6g",
        static_cast<double>(t.steps.size() > 1 ? static_cast<float>(t.steps[1]) : s.h));
    out_text(kColValue, 0, value, 0);
    out_text(kColLabel, 1, text(ViewText::accuracy_end_label), 1);
    std::snprintf(value, sizeof value, "%.6g", s.to);
    out_text(kColValue, 1, value, 0);
    out_text(kColLabel, 2,
        text(s.double_precision ? ViewText::accuracy_double : ViewText::accuracy_float), 0);
    out_text(kColOrder - 16, 2, text(ViewText::accuracy_halvings), 1);
    std::snprintf(value, sizeof value, "%ld", s.halvings);
    out_text(kColOrder + 72, 2, value, 0);
    if (s.problem != OrderProblem::none) {
        out_text(kColLabel, 4, text(ViewText::accuracy_no_table_1), 0);
        out_text(kColLabel, 5, text(ViewText::accuracy_no_table_2), 0);
        return;
    }
    for (size_t m = 0; m < 4; ++m) {
        const int mt = kMethods[m];
        const int row = 4 + 3 * static_cast<int>(m);
        const int colour = kcr ? method_colour(mt) : 1;
        draw_mark(kColLabel + Dx + 4, kReadBaseline + row * kReadLine + Dy - 6, static_cast<int>(m),
            false, colour);
        out_text(kColName, row, method_text(mt), 0);
        out_text(kColOrder, row, text(ViewText::accuracy_order), 1);
        const SlopeFit& fit = fit_of(t, mt);
        if (fit.fitted)
            std::snprintf(value, sizeof value, "%.3f", fit.slope);
        else
            std::snprintf(value, sizeof value, "-");
        out_text(kColOrder + 40, row, value, 0);
        const std::vector<OrderCell>& cells = cells_of(t, mt);
        // The controlled method's error at its tolerance E (the first
        // row); the others' at h (the second row) with the estimate.
        const size_t at = mt == 3 ? 0 : 1;
        if (cells.size() <= at)
            continue;
        const OrderCell& c = cells[at];
        out_text(kColName, row + 1, text(ViewText::accuracy_error), 1);
        format_error(value, sizeof value, c);
        out_text(kColNumber, row + 1, value, 0);
        if (mt == 3) {
            out_text(kColName, row + 2, text(ViewText::accuracy_tolerance), 1);
            std::snprintf(value, sizeof value, "%.3e", t.tolerances[0]);
        } else {
            out_text(kColName, row + 2, text(ViewText::accuracy_estimate), 1);
            if (c.has_richardson)
                std::snprintf(value, sizeof value, "%.3e", c.richardson);
            else
                std::snprintf(value, sizeof value, "-");
        }
        out_text(kColNumber, row + 2, value, 0);
        if (c.floor)
            out_text(kColFloor, row + 1, text(ViewText::accuracy_floor), 4);
    }
}

void draw_title()
{
    UseWind(kTitleWindow);
    out_wind();
    // The title centred in its bar, in the font of the window headers.
    const char* title = text(ViewText::accuracy_title);
    int length = 0;
    while (title[length] != 0)
        ++length;
    OutTextxy(
        WindXmin + (WindXlen + 1 - length * (x_font + 1)) / 2, WindYmin + WindDy + 17, title, 1);
}

} // namespace

double accuracy_default_end(float x0, float h)
{
    (void)x0;
    if (is_system_equation(N_prim))
        return h < 0 ? -2.0 : 2.0;
    return h < 0 ? origin.minX : origin.maxX;
}

AccuracyScene accuracy_scene(float x0, float y0, float h, double to, bool double_precision)
{
    AccuracyScene s;
    s.h = h;
    s.to = to;
    s.double_precision = double_precision;
    const float saved = origin.H0;
    origin.H0 = 2 * h;
    const double way = is_system_equation(N_prim) ? to : to - static_cast<double>(x0);
    const double n0 = std::round(way / (2.0 * static_cast<double>(h)));
    // The most halvings whose finest run stays within the view's steps.
    s.halvings = accuracy_least_halvings;
    for (long k = accuracy_most_halvings; k > accuracy_least_halvings; --k)
        if (std::ldexp(n0, static_cast<int>(k + 1)) <= static_cast<double>(accuracy_finest_steps)) {
            s.halvings = k;
            break;
        }
    OrderSettings settings;
    settings.to = to;
    settings.halvings = s.halvings + 1;
    settings.double_precision = double_precision;
    settings.largest_error = false;
    s.problem = order_problem(settings, x0);
    if (s.problem == OrderProblem::none) {
        s.table.equation = N_prim;
        fill_orders(settings, x0, y0, s.table);
    }
    origin.H0 = saved;
    return s;
}

void draw_accuracy_view(const AccuracyScene& s)
{
    define_windows();
    working_background(k5cf, k5cr, k5cr1);
    draw_title();
    draw_plot(s);
    draw_readout(s);
}

void accuracy_view()
{
    const KeptScreen kept;

    const float x0 = narrow(origin.currentX), y0 = narrow(origin.currentY);
    float h = origin.H0;
    bool in_double = false;
    const double edge = accuracy_default_end(x0, h);
    // X1 moves by a tenth of the way to the edge, and stays ahead of the
    // start by at least that much.
    const double start = is_system_equation(N_prim) ? 0 : static_cast<double>(x0);
    const double tenth = (edge - start) / 10;
    double to = edge;
    AccuracyScene s = accuracy_scene(x0, y0, h, to, in_double);
    draw_accuracy_view(s);
    OutStHelp(kHelpAccuracy);
    for (;;) {
        const int key = key_up();
        if (key == kEsc)
            break;
        if (key == kEnter)
            in_double = !in_double;
        else if (key == kHome)
            to = edge;
        else if ((key == kLeft || key == kRight) && tenth != 0) {
            // Right moves X1 to larger x (time), Left to smaller.
            const double moved = to + (key == kRight ? 1 : -1) * std::fabs(tenth);
            const double ahead = (moved - start) / tenth; // tenths of the way
            if (ahead < 0.5 || ahead > 10.5)
                continue;
            // X1 is the number the read-out shows, so that it can be given
            // to `odelab order` as it stands.
            char shown[32];
            std::snprintf(shown, sizeof shown, "%.6g", start + std::round(ahead) * tenth);
            to = std::strtod(shown, nullptr);
        } else if (!step_key(key, h))
            continue;
        s = accuracy_scene(x0, y0, h, to, in_double);
        draw_plot(s);
        draw_readout(s);
    }
    kept.put_back();
}
