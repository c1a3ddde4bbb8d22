// Plot-window helpers: origin pixel and start point of the phase window,
// axis scales, number read-outs, the cursor marker and key reading.
#include "plot/plot_window.h"

#include <cmath>
#include <cstdint>
#include <cstdio>

#include "core/config.h"
#include "platform/graphics.h"
#include "platform/keyboard.h"
#include "plot/catalogue.h"
#include "plot/pixel.h"
#include "toolkit/font.h"
#include "toolkit/window.h"

using ld = long double;

unsigned char ar_bar[ar_bar_size];

start_point lab_start;

const start_point start_points[14] = {
    { 0.0, 0.0 }, // unused
    { -1.6, 0.95 },
    { -3.0, -6.05 },
    { -2.0, 0.1 },
    { -1.6, 0.95 },
    { -2.0, 1.1 },
    { -1.5, -1.1 },
    { -2.0, 0.95 },
    { -0.05, 1.0005 },
    { -2.0, 1.1 },
    { 0.3, 0.3 },
    { 0.3, 0.3 },
    { 1.0, 0.0 },
    { -1.6, 4.0 },
};

namespace {

// Half size of the cursor marker: 3 x 3 on the experiment screen, 5 x 5 on
// the demonstration screen.
int marker_half()
{
    return N_Kadr == 1 ? 1 : 2;
}

// No target walk goes further than this many pixels: beyond it the cursor
// is far off any screen and the pixel counters would overflow.
constexpr int max_cursor_steps = 1 << 20;

} // namespace

int window_x_middle(int num)
{
    const int sx = frame[num].startx + Dx;
    const int ex = frame[num].endx + Dx;
    return sx + (ex - sx) / 2;
}

int window_y_middle(int num)
{
    const int sy = frame[num].starty + Dy;
    const int ey = frame[num].endy + Dy;
    return sy + (ey - sy) / 2;
}

void window_bar_cursor(int num)
{
    const window_frame& w = frame[num];
    const int d = marker_half();
    // The largest marker on the widest screen needs far less than ar_bar holds.
    if (imagesize(w.cursorx - d, w.cursory - d, w.cursorx + d, w.cursory + d) <= ar_bar_size)
        getimage(w.cursorx - d, w.cursory - d, w.cursorx + d, w.cursory + d, ar_bar);
    draw_bar(num);
}

void draw_bar(int num)
{
    const window_frame& w = frame[num];
    const int d = marker_half();
    setfillstyle(SOLID_FILL, 1);
    setcolor(w.ctz);
    bar(w.cursorx - d, w.cursory - d, w.cursorx + d, w.cursory + d);
}

void deact_bar_cursor(int num)
{
    const window_frame& w = frame[num];
    const int d = marker_half();
    putimage(w.cursorx - d, w.cursory - d, ar_bar, COPY_PUT);
}

int get_che()
{
    // As a 16-bit word a scan code of 128 or more makes the value negative;
    // the program's callers then see the scan code raised by one.
    int16_t v = static_cast<int16_t>(bioskey(0));
    if (v < 0)
        v = static_cast<int16_t>(v + 256);
    return static_cast<uint16_t>(v);
}

int display_digit(int num, int x, int y, float inval)
{
    const int status = UseWind(num);
    if (status != 0)
        return status;
    int op = 0;
    if (num == 17 || num == 18) {
        out_wind();
        op = 2;
    } else {
        out();
        if (num == 20)
            op = 4;
        else if (num == kStepPanel || num == kTolerancePanel)
            op = 10;
    }
    // At most 19 characters; a longer number is cut.
    char text[20];
    if (num == 21 || num == 22)
        std::snprintf(text, sizeof text, "%2.5f", static_cast<double>(inval));
    else
        std::snprintf(text, sizeof text, "%2.8f", static_cast<double>(inval));
    OutTextxy(frame[num].startx + x + Dx, frame[num].starty + y + Dy + op + 10, text, 1);
    return 0;
}

int display_char_extrem(int num, int x, int y, const char* inval1, float inval2)
{
    const int status = UseWind(num);
    if (status != 0)
        return status;
    out_wind();
    const window_frame& w = frame[num];
    int ssx = w.startx + x + Dx;
    const int ssy = w.endy - y + Dy;
    OutTextxy(ssx, ssy, inval1, 0);

    // At most 39 characters; a longer number is cut.
    char text[40];
    if (N_prim == 8) {
        std::snprintf(text, sizeof text, " %3.5f ", static_cast<double>(inval2));
        ssx -= 5;
    } else {
        std::snprintf(text, sizeof text, " %3.2f ", static_cast<double>(inval2));
    }
    if (N_Kadr == 0 && num == kStepPanel) {
        // The step sign of the demonstration: a bracket over the value.
        setlinestyle(SOLID_LINE, 0, NORM_WIDTH);
        setcolor(w.cr2);
        line(ssx + 60, ssy - 8, ssx + 80, ssy - 8);
        line(ssx + 60, ssy - 10, ssx + 60, ssy - 6);
        line(ssx + 80, ssy - 10, ssx + 80, ssy - 6);
    }
    OutTextxy(ssx + 90, ssy, text, 0);
    return 0;
}

int line_size(int num, int decimals)
{
    const int status = UseWind(num);
    if (status != 0)
        return status;
    if (num != 15 && num != 16)
        return 0;

    constexpr int shift13 = 7;
    constexpr int shift16 = 13;
    const int formatx = N_prim == 8 ? 2 : 6;
    const int formaty = N_prim == 8 ? 2 : 4;
    const window_frame& w = frame[num];
    const int ssx = w.startx + w.dx + Dx;
    const int eex = w.endx - w.dx + Dx;
    const int ssy = w.starty + Dy + 8;
    const int eey = w.endy + Dy - 8;
    setlinestyle(SOLID_LINE, 0, NORM_WIDTH);
    setcolor(w.cr2);
    // The own format: at most 7 characters, a longer label is cut.
    char label[16];
    auto format = [&](const char* own, float value) {
        // A tick that rounds to zero is labelled 0, never -0.
        if (decimals > 0)
            std::snprintf(label, sizeof label, "%.*f", decimals,
                std::fabs(value) < 0.5 * std::pow(10.0, -decimals) ? 0.0
                                                                   : static_cast<double>(value));
        else
            std::snprintf(label, 8, own, static_cast<double>(value));
    };

    if (num == 15) {
        const int n = formatx + 1;
        line(ssx, ssy, eex, ssy);
        const int sizexp = (w.endx - w.startx - 16) / formatx;
        const float sizexk
            = static_cast<float>((static_cast<ld>(origin.maxX) - origin.minX) / formatx);
        settextstyle(SMALL_FONT, HORIZ_DIR, 0);
        for (int i = 0; i < n; ++i) {
            settextjustify(CENTER_TEXT, CENTER_TEXT);
            // The first label begins at its tick.
            if (i == 0)
                settextjustify(LEFT_TEXT, CENTER_TEXT);
            const int s_abs_x = sizexp * i + w.startx + Dx + 8;
            const float s_abs_xk = static_cast<float>(static_cast<ld>(sizexk) * i + origin.minX);
            line(s_abs_x, ssy, s_abs_x, ssy - 3);
            format("%2.1f", s_abs_xk);
            // The last label of a seven-tick axis is pulled back inside the strip.
            outtextxy(i == 6 ? s_abs_x - shift13 : s_abs_x, ssy + shift13, label);
        }
    } else {
        const int n = formaty + 1;
        line(ssx + 5, ssy - 4, ssx + 5, eey + 4);
        const int sizeyp = (w.endy - w.starty - 10) / formaty;
        const float sizeyk
            = static_cast<float>((static_cast<ld>(origin.maxY) - origin.minY) / formaty);
        settextstyle(DEFAULT_FONT, VERT_DIR, 0);
        for (int i = 0; i < n; ++i) {
            settextjustify(CENTER_TEXT, CENTER_TEXT);
            const int s_abs_y = sizeyp * i + w.starty + Dy + 5;
            const float s_abs_yk = static_cast<float>(origin.maxY - static_cast<ld>(sizeyk) * i);
            line(ssx + 5, s_abs_y, ssx, s_abs_y);
            format(N_prim == 8 ? "%1.3f" : "%2.1f", s_abs_yk);
            // The top and bottom labels are moved inward to stay inside the strip.
            int ly = s_abs_y;
            if (i == 0)
                ly = s_abs_y + 15;
            else if (i == n - 1)
                ly = s_abs_y - 16;
            outtextxy(ssx + shift16, ly, label);
        }
    }
    return 0;
}

float phase_pixel_width()
{
    return F((static_cast<ld>(origin.maxX) - origin.minX) / kPhaseSpanX);
}

float phase_pixel_height(int span_y)
{
    return F((static_cast<ld>(origin.maxY) - origin.minY) / span_y);
}

namespace {

bool lab_equation_current()
{
    return N_prim == lab_equation || N_prim == lab_system;
}

// The cursor pixel of a lab's point (x, y): the nearest pixel, counted from
// the centre of the ranges at the window's middle: a point k pixel widths
// from it, as the catalogue's cursor walk leaves one from the origin, is on
// the k-th pixel.
int lab_pixel_x(double x)
{
    const ld cx = (static_cast<ld>(origin.minX) + origin.maxX) / 2;
    return window_x_middle(kPhase)
        + static_cast<int>(
            std::lround(static_cast<double>((static_cast<ld>(x) - cx) / phase_pixel_width())));
}
int lab_pixel_y(double y)
{
    const ld cy = (static_cast<ld>(origin.minY) + origin.maxY) / 2;
    return window_y_middle(kPhase)
        - static_cast<int>(
            std::lround(static_cast<double>((static_cast<ld>(y) - cy) / phase_pixel_height())));
}

// A lab's start point is placed as it is given, the cursor on its pixel.
void place_lab_start_point()
{
    window_frame& w = frame[kPhase];
    place_phase_origin();
    origin.currentX = lab_start.px;
    origin.currentY = lab_start.py;
    w.cursorx = lab_pixel_x(lab_start.px);
    w.cursory = lab_pixel_y(lab_start.py);
    window_bar_cursor(kPhase);
    if (N_Kadr == 1) {
        display_digit(17, 65, 9, static_cast<float>(origin.currentX));
        display_digit(18, 65, 9, static_cast<float>(origin.currentY));
    }
}

// The catalogue's start point of N_prim as the cursor's walk reaches it:
// the cursor walks one pixel at a time, always at least once, and the start
// point walks with it by one pixel's worth of the range. A range that is
// empty or reversed gives no walk beyond the first pixel, which would
// otherwise never reach its target.
struct StartWalk {
    double x = 0, y = 0;
    int steps_x = 0, steps_y = 0; // pixels walked, each toward its target's side
    int sax = 1, say = 1; // the sides: 1 or -1
    bool walk_x = false, walk_y = false; // whether the ranges have a scale
    double val_x = 0, val_y = 0; // a pixel's worth of each range
};

StartWalk walk_to_start()
{
    StartWalk s;
    s.x = 0;
    s.y = N_prim == 8 ? 1.0 : 0;
    // An equation without a row of its own starts next to the origin.
    const start_point target
        = N_prim >= 1 && N_prim <= 13 ? start_points[N_prim] : start_point { 0.0, 0.0 };
    s.sax = target.px >= 0 ? 1 : -1;
    s.say = target.py >= 0 ? 1 : -1;

    double val = static_cast<double>((static_cast<ld>(origin.maxX) - origin.minX) / kPhaseSpanX);
    bool walk = val > 0 && std::isfinite(val);
    s.val_x = val;
    s.walk_x = walk;
    for (int steps = 1;; ++steps) {
        s.x = static_cast<double>(static_cast<ld>(s.x) + s.sax * val);
        s.steps_x = steps;
        const ld goal = static_cast<ld>(target.px) - val;
        const bool more = s.sax > 0 ? goal > s.x : goal <= s.x;
        if (!more || !walk || steps >= max_cursor_steps)
            break;
    }

    val = static_cast<double>((static_cast<ld>(origin.maxY) - origin.minY) / kPhaseSpanY);
    walk = val > 0 && std::isfinite(val);
    s.val_y = val;
    s.walk_y = walk;
    for (int steps = 1;; ++steps) {
        s.y = static_cast<double>(static_cast<ld>(s.y) + s.say * val);
        s.steps_y = steps;
        const ld goal = static_cast<ld>(target.py) - val;
        const bool more = s.say > 0 ? goal > s.y : goal < s.y;
        if (!more || !walk || steps >= max_cursor_steps)
            break;
    }
    return s;
}

// Places the origin pixel, the start point and the cursor of the phase
// window for equation N_prim.
void place_start_point()
{
    if (lab_equation_current()) {
        place_lab_start_point();
        return;
    }
    window_frame& w = frame[kPhase];
    w.middlex = window_x_middle(kPhase);
    w.middley = window_y_middle(kPhase);
    w.cursorx = w.middlex;
    w.cursory = w.middley;
    const StartWalk s = walk_to_start();
    origin.currentX = s.x;
    origin.currentY = s.y;

    if (N_prim == 13 && s.walk_x) {
        // Equation 13: the origin one world unit left of the right edge.
        w.cursorx = trunc_px(static_cast<ld>(w.endx) - 1 / static_cast<ld>(s.val_x) + Dx);
        w.middlex = w.cursorx;
    }
    w.cursorx += s.sax * s.steps_x;
    if (N_prim == 13 && s.walk_y) {
        // One world unit above the bottom edge.
        w.cursory = trunc_px(static_cast<ld>(w.endy) - 1 / static_cast<ld>(s.val_y) + Dy);
        w.middley = w.cursory;
    }
    // Screen y grows downward.
    w.cursory -= s.say * s.steps_y;

    window_bar_cursor(kPhase);
    if (N_Kadr == 1) {
        display_digit(17, 65, 9, static_cast<float>(origin.currentX));
        display_digit(18, 65, 9, static_cast<float>(origin.currentY));
    }
}

} // namespace

int window_22_30(int n)
{
    const int status = UseWind(n);
    if (status != 0)
        return status;
    switch (n) {
    case kPhase:
        place_start_point();
        break;
    case 15:
    case 16:
        line_size(n);
        break;
    case kStepPanel:
        display_char_extrem(kStepPanel, 15, 6, origin.text1, origin.H0);
        break;
    case kTolerancePanel:
        display_char_extrem(kTolerancePanel, 15, 6, origin.text2, origin.E0);
        break;
    default:
        break;
    }
    return 0;
}

bool lab_phase_edges(PhaseEdges& e)
{
    if (!lab_equation_current() || !(phase_pixel_width() > 0) || !(phase_pixel_height() > 0))
        return false;
    e = { lab_pixel_x(origin.minX), lab_pixel_x(origin.maxX), lab_pixel_y(origin.maxY),
        lab_pixel_y(origin.minY) };
    return true;
}

void place_start_value()
{
    if (lab_equation_current()) {
        origin.currentX = lab_start.px;
        origin.currentY = lab_start.py;
        return;
    }
    const StartWalk s = walk_to_start();
    origin.currentX = s.x;
    origin.currentY = s.y;
}

void place_phase_origin()
{
    window_frame& w = frame[kPhase];
    w.middlex = window_x_middle(kPhase);
    w.middley = window_y_middle(kPhase);
    if (!lab_equation_current())
        return;
    const float sx = phase_pixel_width();
    const float sy = phase_pixel_height();
    if (sx == 0 || sy == 0)
        return;
    const ld cx = (static_cast<ld>(origin.minX) + origin.maxX) / 2;
    const ld cy = (static_cast<ld>(origin.minY) + origin.maxY) / 2;
    w.middlex -= trunc_px(cx / sx);
    w.middley += trunc_px(cy / sy);
}

void plot_window_reset()
{
    lab_start = {};
    for (unsigned char& b : ar_bar)
        b = 0;
}
