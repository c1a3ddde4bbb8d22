#include "experiment/stability_view.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "core/config.h"
#include "experiment/methods.h"
#include "experiment/rhs.h"
#include "experiment/view_texts.h"
#include "experiment/views.h"
#include "platform/graphics.h"
#include "platform/text_log.h"
#include "plot/catalogue.h"
#include "plot/pixel.h"
#include "plot/plot_window.h"
#include "toolkit/background.h"
#include "toolkit/font.h"
#include "toolkit/keys.h"
#include "toolkit/sthelp.h"
#include "toolkit/window.h"

using numeric::complex;
using numeric::StabilityMethod;

namespace {

// The view's windows and its status line.
constexpr int kTitleWindow = 30;
constexpr int kPlaneWindow = 31;
constexpr int kPhaseWindow = 32;
constexpr int kReadoutWindow = 33;
constexpr int kHelpStability = 27;

// The plane's plot area in layout pixels: Re z from -3.5 to 1.5 at 48
// pixels a unit, Im z from 3.5 down to -3.5 at 35 (a pixel of the
// 640 x 350 screen is 1.37 times as high as wide, so a unit is as long on
// both axes and Euler's disk is round).
constexpr int kPlaneLeft = 18, kPlaneTop = 58;
constexpr int kPlaneWidth = 240, kPlaneHeight = 245;
constexpr double kPerRe = 48, kPerIm = 35;
constexpr double kReMin = -3.5, kImMax = 3.5;

// The phase window's plot area in layout pixels.
constexpr int kPhaseLeft = 276, kPhaseRight = 622, kPhaseTop = 58, kPhaseBottom = 192;

// The read-out's first line and its columns, in layout pixels.
constexpr int kReadBaseline = 224, kReadLine = 14;
constexpr int kColSwatch = 279, kColName = 296, kColGrowth = 400, kColStep = 472, kColLimit = 544;

// The fill patterns of the explicit methods' regions (8 x 8, anchored to the
// screen, bit 7 leftmost): Euler's slanted lines, Heun's dots, RK4's
// sparse dots, legible apart on the monochrome display too.
constexpr uint8_t kPatterns[3][8] = {
    { 0x11, 0x22, 0x44, 0x88, 0x11, 0x22, 0x44, 0x88 },
    { 0x88, 0x00, 0x22, 0x00, 0x88, 0x00, 0x22, 0x00 },
    { 0x80, 0x00, 0x00, 0x00, 0x08, 0x00, 0x00, 0x00 },
};

constexpr StabilityMethod kMethods[] = { StabilityMethod::euler, StabilityMethod::heun,
    StabilityMethod::rk4, StabilityMethod::implicit_euler, StabilityMethod::trapezoid };

constexpr ViewText kMethodNames[] = { ViewText::method_euler, ViewText::method_heun,
    ViewText::method_rk4, ViewText::method_implicit_euler, ViewText::method_trapezoid };

bool pattern_bit(int m, int x, int y)
{
    return (kPatterns[m][y & 7] >> (7 - (x & 7))) & 1;
}

// Colour c on a colour display, 1 on a monochrome one.
int ink(int c)
{
    return kcr ? c : 1;
}

// The trail's points inside and outside Euler's region.
constexpr int kInsideColour = 2, kOutsideColour = 12;

void define_windows()
{
    wind_make(kTitleWindow, " ", 10, 8, 630, 28, 1, 1, 1, 1, 15, 2, 1);
    wind_make(kPlaneWindow, text(ViewText::plane_header), 10, 32, 264, 312, 1, 7, 8, 1, 1, 5, 3);
    wind_make(kPhaseWindow, text(ViewText::phase_header), 268, 32, 630, 200, 1, 7, 8, 1, 1, 5, 3);
    wind_make(kReadoutWindow, " ", 268, 204, 630, 322, 1, 7, 8, 1, 1, 5, 3);
    LoadStHelp(kHelpStability, text(ViewText::help_stability), -1, -1, -1, k5chf, k5ch, 3, kPgUp,
        kPgDn, kEsc, 0, 0, 0, 0, 0);
}

// The plane's pixel (column i, row j of the plot area) of z, pinned to the
// plot area's edge.
void plane_pixel(complex z, int& i, int& j)
{
    const double fi = std::floor((z.real() - kReMin) * kPerRe);
    const double fj = std::floor((kImMax - z.imag()) * kPerIm);
    i = !(fi > 0) ? 0 : fi > kPlaneWidth - 1 ? kPlaneWidth - 1 : static_cast<int>(fi);
    j = !(fj > 0) ? 0 : fj > kPlaneHeight - 1 ? kPlaneHeight - 1 : static_cast<int>(fj);
}

complex pixel_z(int i, int j)
{
    return { kReMin + (i + 0.5) / kPerRe, kImMax - (j + 0.5) / kPerIm };
}

void plane_put(int i, int j, int colour)
{
    putpixel(kPlaneLeft + Dx + i, kPlaneTop + Dy + j, colour);
}

void draw_axes()
{
    int i0 = 0, j0 = 0;
    plane_pixel(0, i0, j0);
    setlinestyle(SOLID_LINE, 0, NORM_WIDTH);
    setcolor(ink(8));
    const int left = kPlaneLeft + Dx, top = kPlaneTop + Dy;
    line(left, top + j0, left + kPlaneWidth - 1, top + j0);
    line(left + i0, top, left + i0, top + kPlaneHeight - 1);
    for (int k = -3; k <= 3; ++k) {
        int i = 0, j = 0;
        plane_pixel(complex(k, k), i, j);
        line(left + i, top + j0 - 2, left + i, top + j0 + 2);
        line(left + i0 - 2, top + j, left + i0 + 2, top + j);
    }
}

// The regions: each pixel of the plot area in the pattern of the first of
// Euler, Heun and RK4 whose region holds it, each region's boundary in its
// colour, and the boundaries of the implicit regions (the circle around +1
// dotted, the imaginary axis dashed) as outlines.
void draw_regions()
{
    const int count = 4;
    std::vector<uint8_t> inside(static_cast<size_t>(kPlaneWidth) * kPlaneHeight);
    for (int j = 0; j < kPlaneHeight; ++j)
        for (int i = 0; i < kPlaneWidth; ++i) {
            uint8_t bits = 0;
            for (int m = 0; m < count; ++m)
                if (numeric::stable_at(kMethods[m], pixel_z(i, j)))
                    bits |= static_cast<uint8_t>(1 << m);
            inside[static_cast<size_t>(j) * kPlaneWidth + i] = bits;
        }
    auto in = [&](int m, int i, int j) {
        if (i < 0 || j < 0 || i >= kPlaneWidth || j >= kPlaneHeight)
            return false;
        return ((inside[static_cast<size_t>(j) * kPlaneWidth + i] >> m) & 1) != 0;
    };
    auto edge = [&](int m, int i, int j) {
        return in(m, i, j)
            && (!in(m, i - 1, j) || !in(m, i + 1, j) || !in(m, i, j - 1) || !in(m, i, j + 1));
    };
    for (int j = 0; j < kPlaneHeight; ++j)
        for (int i = 0; i < kPlaneWidth; ++i)
            for (int m = 0; m < 3; ++m)
                if (in(m, i, j)) {
                    if (pattern_bit(m, kPlaneLeft + Dx + i, kPlaneTop + Dy + j))
                        plane_put(i, j, ink(stability_colour(kMethods[m])));
                    break;
                }
    for (int m = 2; m >= 0; --m)
        for (int j = 0; j < kPlaneHeight; ++j)
            for (int i = 0; i < kPlaneWidth; ++i)
                if (edge(m, i, j)
                    && (i > 0 && j > 0 && i < kPlaneWidth - 1 && j < kPlaneHeight - 1))
                    plane_put(i, j, ink(stability_colour(kMethods[m])));
    const int implicit = ink(stability_colour(StabilityMethod::implicit_euler));
    for (int j = 1; j < kPlaneHeight - 1; ++j)
        for (int i = 1; i < kPlaneWidth - 1; ++i)
            if (edge(3, i, j) && ((i + j) & 1) == 0)
                plane_put(i, j, implicit);
    int i0 = 0, j0 = 0;
    plane_pixel(0, i0, j0);
    for (int j = 0; j < kPlaneHeight; ++j)
        if ((j & 3) != 3)
            plane_put(i0, j, ink(stability_colour(StabilityMethod::trapezoid)));
}

void draw_plane_labels()
{
    settextstyle(SMALL_FONT, HORIZ_DIR, 0);
    setcolor(ink(0));
    int i0 = 0, j0 = 0;
    plane_pixel(0, i0, j0);
    const int left = kPlaneLeft + Dx, top = kPlaneTop + Dy;
    char label[8];
    for (int k = -3; k <= 1; ++k) {
        if (k == 0)
            continue;
        int i = 0, j = 0;
        plane_pixel(complex(k, 0), i, j);
        std::snprintf(label, sizeof label, "%d", k);
        settextjustify(CENTER_TEXT, TOP_TEXT);
        outtextxy(left + i, top + j0 + 5, label);
    }
    for (int k = -3; k <= 3; ++k) {
        if (k == 0)
            continue;
        int i = 0, j = 0;
        plane_pixel(complex(0, k), i, j);
        std::snprintf(label, sizeof label, "%d", k);
        settextjustify(RIGHT_TEXT, CENTER_TEXT);
        outtextxy(left + i0 - 4, top + j, label);
    }
    settextjustify(LEFT_TEXT, TOP_TEXT);
}

// A trail point: inside Euler's region a filled 3 x 3 square, outside a
// 5 x 5 cross, so that the two differ on the monochrome display too.
void draw_trail_point(complex z)
{
    int i = 0, j = 0;
    plane_pixel(z, i, j);
    const int x = kPlaneLeft + Dx + i, y = kPlaneTop + Dy + j;
    setlinestyle(SOLID_LINE, 0, NORM_WIDTH);
    if (numeric::stable_at(StabilityMethod::euler, z)) {
        setfillstyle(SOLID_FILL, ink(kInsideColour));
        bar(x - 1, y - 1, x + 1, y + 1);
    } else {
        setcolor(ink(kOutsideColour));
        line(x - 2, y - 2, x + 2, y + 2);
        line(x - 2, y + 2, x + 2, y - 2);
    }
}

// h lambda at the start point: a light ring in a dark one, hollow, so that
// the trail's point there shows inside it.
void draw_marker(complex z)
{
    int i = 0, j = 0;
    plane_pixel(z, i, j);
    const int x = kPlaneLeft + Dx + i, y = kPlaneTop + Dy + j;
    setlinestyle(SOLID_LINE, 0, NORM_WIDTH);
    setcolor(0);
    rectangle(x - 5, y - 5, x + 5, y + 5);
    setcolor(kcr ? 15 : 1);
    rectangle(x - 4, y - 4, x + 4, y + 4);
}

void draw_plane(const StabilityScene& s)
{
    UseWind(kPlaneWindow);
    out_wind();
    setfillstyle(SOLID_FILL, kcr ? 7 : 0);
    bar(kPlaneLeft + Dx, kPlaneTop + Dy, kPlaneLeft + Dx + kPlaneWidth - 1,
        kPlaneTop + Dy + kPlaneHeight - 1);
    draw_axes();
    draw_regions();
    draw_plane_labels();
    if (s.defined)
        for (int k = 0; k < s.lambdas.count; ++k)
            draw_marker(static_cast<double>(s.h) * s.lambdas.value[k]);
    for (const numeric::StabilityPoint& p : s.euler.points)
        if (p.defined)
            for (int k = 0; k < p.lambdas.count; ++k)
                draw_trail_point(p.h * p.lambdas.value[k]);
}

// A run in the phase window: its points joined by segments, clipped to the
// plot area; implicit Euler's dotted.
void draw_run(const numeric::StabilityRun& r, const numeric::Ranges& g, int colour, bool dotted)
{
    const double w = g.max_x - g.min_x, hgt = g.max_y - g.min_y;
    if (!(w > 0) || !(hgt > 0) || r.points.empty())
        return;
    const int left = kPhaseLeft + Dx, top = kPhaseTop + Dy;
    const int right = kPhaseRight + Dx, bottom = kPhaseBottom + Dy;
    auto px = [&](double x) { return trunc_px(left + (x - g.min_x) / w * (right - left)); };
    auto py = [&](double y) { return trunc_px(bottom - (y - g.min_y) / hgt * (bottom - top)); };
    setviewport(left, top, right, bottom, 1);
    setcolor(ink(colour));
    setlinestyle(dotted ? DOTTED_LINE : SOLID_LINE, 0, NORM_WIDTH);
    for (size_t k = 1; k < r.points.size(); ++k) {
        const numeric::StabilityPoint& a = r.points[k - 1];
        const numeric::StabilityPoint& b = r.points[k];
        line(px(a.x) - left, py(a.y) - top, px(b.x) - left, py(b.y) - top);
    }
    setviewport(0, 0, getmaxx(), getmaxy(), 1);
    setlinestyle(SOLID_LINE, 0, NORM_WIDTH);
}

void draw_phase(const StabilityScene& s)
{
    UseWind(kPhaseWindow);
    out_wind();
    draw_run(s.implicit, s.model.ranges, stability_colour(StabilityMethod::implicit_euler), true);
    draw_run(s.euler, s.model.ranges, stability_colour(StabilityMethod::euler), false);
}

// A number of the read-out: three significant digits (four for the real-axis
// limit, which names RK4's 2.785), "any" where every step is stable.
void format(char* out, size_t size, double v, int digits)
{
    if (std::isinf(v) && v > 0)
        std::snprintf(out, size, "%s", text(ViewText::any_step));
    else
        std::snprintf(out, size, "%.*g", digits, v);
}

void out_text(int x, int row, const char* t, int colour)
{
    UseFont(1, ink(colour));
    OutTextxy(x + Dx, kReadBaseline + row * kReadLine + Dy, t, 0);
}

// The swatch of method m before its name: the region's pattern with its
// outline, or for an implicit method its outline alone.
void draw_swatch(int m, int row)
{
    const int x0 = kColSwatch + Dx, y1 = kReadBaseline + row * kReadLine + Dy - 3;
    const int x1 = x0 + 11, y0 = y1 - 9;
    const int colour = ink(stability_colour(kMethods[m]));
    if (m < 3)
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x)
                if (pattern_bit(m, x, y))
                    putpixel(x, y, colour);
    setcolor(colour);
    setlinestyle(m == 3 ? DOTTED_LINE : SOLID_LINE, 0, NORM_WIDTH);
    if (m == 4)
        line(x0 + 6, y0, x0 + 6, y1);
    else
        rectangle(x0, y0, x1, y1);
    setlinestyle(SOLID_LINE, 0, NORM_WIDTH);
}

void draw_readout(const StabilityScene& s)
{
    UseWind(kReadoutWindow);
    out_wind();
    char value[48];
    out_text(kColSwatch, 0, text(ViewText::step_label), 1);
    std::snprintf(value, sizeof value, "%.4g", static_cast<double>(s.h));
    out_text(kColSwatch + 32, 0, value, 0);
    out_text(kColGrowth - 16, 0, text(ViewText::lambda_label), 1);
    if (s.defined) {
        const complex z = static_cast<double>(s.h) * s.lambdas.value[0];
        if (z.imag() == 0 && (s.lambdas.count == 1 || s.lambdas.value[1].imag() == 0)) {
            if (s.lambdas.count == 1)
                std::snprintf(value, sizeof value, "%.4g", z.real());
            else
                std::snprintf(value, sizeof value, "%.4g; %.4g", z.real(),
                    static_cast<double>(s.h) * s.lambdas.value[1].real());
        } else {
            std::snprintf(value, sizeof value, "%.3g +- %.3gi", z.real(), std::fabs(z.imag()));
        }
    } else {
        std::snprintf(value, sizeof value, "?");
    }
    out_text(kColGrowth + 24, 0, value, 0);
    out_text(kColName, 1, text(ViewText::table_method), 1);
    out_text(kColGrowth, 1, text(ViewText::table_growth), 1);
    out_text(kColStep, 1, text(ViewText::table_largest_step), 1);
    out_text(kColLimit, 1, text(ViewText::table_real_limit), 1);
    for (int m = 0; m < numeric::stability_method_count; ++m) {
        const int row = 2 + m;
        draw_swatch(m, row);
        out_text(kColName, row, text(kMethodNames[m]), 0);
        if (s.defined) {
            format(value, sizeof value, numeric::growth(kMethods[m], s.lambdas, s.h), 3);
            out_text(kColGrowth, row, value, 0);
            format(value, sizeof value,
                numeric::largest_stable_step(kMethods[m], s.lambdas) * (s.h < 0 ? -1 : 1), 3);
            out_text(kColStep, row, value, 0);
        }
        format(value, sizeof value, numeric::real_axis_limit(kMethods[m]), 4);
        out_text(kColLimit, row, value, 0);
    }
}

} // namespace

int stability_colour(StabilityMethod m)
{
    switch (m) {
    case StabilityMethod::euler:
        return method_colour(1);
    case StabilityMethod::heun:
        return method_colour(2);
    case StabilityMethod::rk4:
        return method_colour(4);
    case StabilityMethod::implicit_euler:
        return 13;
    default:
        return 6;
    }
}

StabilityScene stability_scene(const numeric::Model& m, float x0, float y0, float h, float yy_step)
{
    StabilityScene s;
    s.model = m;
    s.x0 = x0;
    s.y0 = y0;
    s.h = h;
    s.defined = numeric::lambdas_at(m, x0, y0, s.lambdas);
    numeric::RunSetup setup;
    setup.method = 1;
    setup.model = m;
    setup.x0 = x0;
    setup.y0 = y0;
    setup.H0 = h;
    setup.yy_step = yy_step;
    setup.max_points = stability_view_points;
    s.euler = numeric::stability_run(setup);
    setup.method = numeric::implicit_euler_method;
    s.implicit = numeric::stability_run(setup);
    return s;
}

void draw_stability_view(const StabilityScene& s)
{
    define_windows();
    working_background(k5cf, k5cr, k5cr1);
    UseWind(kTitleWindow);
    out_wind();
    // The title centred in its bar, in the font of the window headers.
    const char* title = text(ViewText::stability_title);
    int length = 0;
    while (title[length] != 0)
        ++length;
    OutTextxy(
        WindXmin + (WindXlen + 1 - length * (x_font + 1)) / 2, WindYmin + WindDy + 17, title, 1);
    draw_plane(s);
    draw_phase(s);
    draw_readout(s);
}

void stability_view()
{
    const KeptScreen kept;

    const numeric::Model m = current_model();
    const float x0 = narrow(origin.currentX), y0 = narrow(origin.currentY);
    const float yy_step = phase_pixel_height();
    float h = origin.H0;
    StabilityScene s = stability_scene(m, x0, y0, h, yy_step);
    draw_stability_view(s);
    OutStHelp(kHelpStability);
    for (;;) {
        const int key = key_up();
        if (key == kEsc)
            break;
        if (!step_key(key, h))
            continue;
        s = stability_scene(m, x0, y0, h, yy_step);
        draw_plane(s);
        draw_phase(s);
        draw_readout(s);
    }
    kept.put_back();
}
