// One step of a method, constructed phase by phase in the phase window.
// Points and slopes are floats; each formula is evaluated in long double in
// the grouping of the construction and rounded when stored, so that the
// pictures match the program's own arithmetic pixel for pixel.
#include "demo/afto_meth.h"

#include <cstdio>

#include "core/config.h"
#include "core/navigation.h"
#include "experiment/rhs.h"
#include "platform/graphics.h"
#include "platform/keyboard.h"
#include "plot/catalogue.h"
#include "plot/pixel.h"
#include "plot/plot_window.h"
#include "toolkit/font.h"
#include "toolkit/window.h"

using ld = long double;

int Fl = 0;
int16_t LU = 1;
int16_t LD = 1;

namespace {

// Window of the step-ratio read-out, over the value field of the step panel.
constexpr int kRatio = 25;

// A point counts as outside when it is not within the ranges, a NaN too.
bool outside(double x, double y)
{
    return !(x >= origin.minX && x <= origin.maxX && y >= origin.minY && y <= origin.maxY);
}

void cursor_to(float x, float y)
{
    frame[kPhase].cursorx = take_pixel_x(kPhase, x);
    frame[kPhase].cursory = take_pixel_y(kPhase, y);
}

void pause(int t_stop)
{
    delay(static_cast<unsigned>(t_stop < 0 ? 0 : t_stop));
}

// The slope at (x, y); false when the right-hand side is undefined there.
bool slope(float x, float y, float& k)
{
    k = rf(x, y);
    return FF != 1;
}

// A constructed point outside the ranges ends the step before any drawing.
bool inside(float x, float y)
{
    if_out(x, y);
    return Fl != 3;
}

void solution(float x1, float y1, float x2, float y2)
{
    take_line(x1, y1, x2, y2, 0);
}

void step_line(float x1, float y1, float x2, float y2)
{
    take_line(x1, y1, x2, y2, 1);
}

void erase(float x1, float y1, float x2, float y2)
{
    take_line(x1, y1, x2, y2, 2);
}

// The four constructions. Each returns false when its step ended at once:
// an undefined slope, or a point or a slope segment outside the ranges.
bool euler(float x0, float y0, float H, int t_stop)
{
    float k1;
    if (!slope(x0, y0, k1))
        return false;
    const float y1 = F(static_cast<ld>(y0) + static_cast<ld>(k1) * H);
    const float x1 = F(static_cast<ld>(x0) + H);
    if (!inside(x1, y1))
        return false;

    step_line(x0, y0, x1, y0);
    pause(t_stop);
    solution(x0, y0, x1, y1);
    cursor_to(x1, y1);
    window_bar_cursor(kPhase);
    pause(t_stop);
    // Erasing the step line overdraws the first pixels of the solution line.
    erase(x0, y0, x1, y0);
    solution(x0, y0, x1, y1);
    origin.currentX = x1;
    origin.currentY = y1;
    window_bar_cursor(kPhase);
    return true;
}

// The points of a Heun step from (x0, y0), which the step-controlled Euler
// method shows too: the end x1 and the middle x2; Euler's value y2 along the
// slope k1 at the start, with the slope k2 at its end; the midpoint y3 of
// the Euler line and Heun's value y1, the second half along k2.
struct HeunStep {
    float x1, x2;
    float k1, k2;
    float y1, y2, y3;
};

bool heun_step(float x0, float y0, float H, HeunStep& s)
{
    if (!slope(x0, y0, s.k1))
        return false;
    s.x1 = F(static_cast<ld>(x0) + H);
    s.x2 = F(static_cast<ld>(x0) + static_cast<ld>(H) / 2);
    s.y2 = F(static_cast<ld>(y0) + static_cast<ld>(H) * s.k1);
    if (!slope(s.x1, s.y2, s.k2))
        return false;
    s.y3 = F(static_cast<ld>(y0) + static_cast<ld>(s.k1) * H / 2);
    s.y1 = F(static_cast<ld>(s.y3) + static_cast<ld>(s.k2) * H / 2);
    return true;
}

bool heun(float x0, float y0, float H, int t_stop)
{
    HeunStep s;
    if (!heun_step(x0, y0, H, s))
        return false;
    const auto [x1, x2, k1, k2, y1, y2, y3] = s;
    if (!inside(x1, y3) || !inside(x1, y1) || !inside(x2, y2))
        return false;

    step_line(x0, y0, x1, y0);
    pause(t_stop);
    solution(x0, y0, x2, y3);
    solution(x2, y3, x1, y2);
    pause(t_stop);
    if (take_shift(x1, y2, k2, 0) == 1)
        return false;
    pause(t_stop);
    solution(x2, y3, x1, y1);
    cursor_to(x1, y1);
    window_bar_cursor(kPhase);
    pause(t_stop);

    take_shift(x1, y2, k2, 2);
    erase(x2, y3, x1, y2);
    erase(x0, y0, x1, y0);
    solution(x0, y0, x2, y3);
    solution(x2, y3, x1, y1);
    window_bar_cursor(kPhase);
    origin.currentX = x1;
    origin.currentY = y1;
    return true;
}

// Shows the ratio LU (form 0, "= H / LU") or LD (form 1, "= LD * H").
void show_ratio(int16_t value, int form)
{
    display_take(kRatio, 5, 19, value, form);
}

// The ratio after the step changed: `grow` (shown in form grow_form)
// doubles while `shrink` is 1, otherwise `shrink` (in shrink_form) halves.
// A doubled step makes LU grow or LD shrink; a halved one the reverse.
void step_ratio(int16_t& grow, int grow_form, int16_t& shrink, int shrink_form)
{
    if (shrink == 1) {
        grow = static_cast<int16_t>(2 * grow);
        show_ratio(grow, grow_form);
    } else if (shrink > 1) {
        shrink = static_cast<int16_t>(shrink / 2);
        show_ratio(shrink, shrink_form);
    }
}

bool controlled_euler(float x0, float y0, float H, float E, int t_stop)
{
    HeunStep s;
    if (!heun_step(x0, y0, H, s))
        return false;
    const auto [x1, x2, k1, k2, y1, y2, y3] = s;
    if (!inside(x1, y3) || !inside(x1, y1))
        return false;

    step_line(x0, y0, x1, y0);
    pause(t_stop);
    solution(x0, y0, x1, y2);
    pause(t_stop);
    if (take_shift(x1, y2, k2, 0) == 1)
        return false;
    cursor_to(x1, y2);
    window_bar_cursor(kPhase);
    pause(t_stop);
    solution(x2, y3, x1, y1);
    cursor_to(x1, y1);
    window_bar_cursor(kPhase);

    const float Dal = abs_f(F(static_cast<ld>(y1) - y2));
    pause(t_stop);
    // The error bar between the two values, with the delta sign at its middle.
    step_line(x1, y1, x1, y2);
    const float y = F((static_cast<ld>(y1) + y2) / 2);
    window_bar_dalta(kPhase, x1, y);
    pause(t_stop);

    const ld upper = static_cast<ld>(5) * E;
    const ld lower = static_cast<ld>(0.2) * E;
    if (Dal <= upper) {
        // Accepted: Euler's value is the result.
        deact_bar_dalta(kPhase, x1, y);
        erase(x1, y1, x1, y2);
        pause(t_stop);
        cursor_to(x1, y1);
        deact_bar_cursor(kPhase);
        erase(x2, y3, x1, y1);
        take_shift(x1, y2, k2, 2);
        cursor_to(x1, y2);
        window_bar_cursor(kPhase);
        erase(x0, y0, x1, y0);
        erase(x2, y3, x1, y1);
        take_shift(x1, y2, k2, 2);
        solution(x0, y0, x2, y3);
        solution(x2, y3, x1, y2);
        window_bar_cursor(kPhase);
        origin.currentX = x1;
        origin.currentY = y2;
    }
    if (Dal < lower) {
        origin.H0 = F(2 * static_cast<ld>(H));
        step_ratio(LU, 0, LD, 1);
    }
    if (Dal > upper) {
        // Rejected: everything goes, the point stays and the step is halved.
        pause(t_stop);
        deact_bar_dalta(kPhase, x1, y);
        erase(x1, y1, x1, y2);
        cursor_to(x1, y1);
        deact_bar_cursor(kPhase);
        erase(x1, y1, x1, y2);
        erase(x2, y3, x1, y1);
        take_shift(x1, y2, k2, 2);
        cursor_to(x1, y2);
        deact_bar_cursor(kPhase);
        erase(x0, y0, x1, y0);
        erase(x0, y0, x1, y2);
        erase(x2, y3, x1, y1);
        const window_frame& w = frame[kPhase];
        setfillstyle(SOLID_FILL, w.cf);
        bar(w.cursorx - 2, w.cursory - 2, w.cursorx + 2, w.cursory + 2);
        step_ratio(LD, 1, LU, 0);
        origin.H0 = F(static_cast<ld>(H) / 2);
        origin.currentX = x0;
        origin.currentY = y0;
    }
    return true;
}

bool runge_kutta(float x0, float y0, float H, int t_stop)
{
    const float x1 = F(static_cast<ld>(x0) + static_cast<ld>(H) / 6);
    const float x2 = F(static_cast<ld>(x0) + static_cast<ld>(H) / 2);
    const float x3 = F(static_cast<ld>(x0) + static_cast<ld>(H) / 2 + static_cast<ld>(H) / 3);
    const float x4 = F(static_cast<ld>(x0) + H);

    // The four slopes: at the start, twice at the middle, at the end.
    float k1, k2, k3, k4;
    if (!slope(x0, y0, k1))
        return false;
    const float y1 = F(static_cast<ld>(y0) + static_cast<ld>(k1) * H / 2);
    if (!slope(x2, y1, k2))
        return false;
    const float y5 = F(static_cast<ld>(y0) + static_cast<ld>(k2) * H / 2);
    if (!slope(x2, y5, k3))
        return false;
    const float y6 = F(static_cast<ld>(y0) + static_cast<ld>(k3) * H);
    if (!slope(x4, y6, k4))
        return false;

    // The result polygon: slopes k1..k4 over H/6, H/3, H/3, H/6.
    const float y2 = F(static_cast<ld>(y0) + static_cast<ld>(k1) * H / 6);
    const float y3 = F(static_cast<ld>(y2) + static_cast<ld>(k2) * H / 3);
    const float y4 = F(static_cast<ld>(y3) + static_cast<ld>(k3) * H / 3);
    const float y7 = F(static_cast<ld>(y4) + static_cast<ld>(k4) * H / 6);
    if (!inside(x4, y1) || !inside(x4, y7))
        return false;

    // Each of k2, k3, k4 in turn: its slope from the start to its tip, its
    // side of the polygon, then the polygon so far. The last one leaves the
    // cursor at the new point.
    struct Point {
        float x, y;
    };
    const Point polygon[5] = { { x0, y0 }, { x1, y2 }, { x2, y3 }, { x3, y4 }, { x4, y7 } };
    const Point tips[3] = { { x2, y1 }, { x2, y5 }, { x4, y6 } };
    const float slopes[3] = { k2, k3, k4 };
    for (int i = 0; i < 3; ++i) {
        const Point& tip = tips[i];
        solution(x0, y0, tip.x, tip.y);
        if (take_shift(tip.x, tip.y, slopes[i], 0) == 1)
            return false;
        pause(t_stop);
        solution(polygon[i + 1].x, polygon[i + 1].y, polygon[i + 2].x, polygon[i + 2].y);
        pause(t_stop);
        take_shift(tip.x, tip.y, slopes[i], 2);
        erase(x0, y0, tip.x, tip.y);
        const bool last = i == 2;
        if (last)
            cursor_to(x4, y7);
        for (int j = 0; j <= i + 1; ++j)
            solution(polygon[j].x, polygon[j].y, polygon[j + 1].x, polygon[j + 1].y);
        if (!last)
            pause(t_stop);
    }
    window_bar_cursor(kPhase);
    origin.currentX = x4;
    origin.currentY = y7;
    return true;
}

} // namespace

int take_pixel_x(int num, float x)
{
    return trunc_px(static_cast<ld>(x) / phase_pixel_width() + frame[num].middlex);
}

int take_pixel_y(int num, float y)
{
    return trunc_px(frame[num].middley - static_cast<ld>(y) / phase_pixel_height(kDemoSpanY));
}

void if_out(float x, float y)
{
    Fl = outside(x, y) ? 3 : 0;
}

void take_line(float x1, float y1, float x2, float y2, int priz)
{
    const window_frame& w = frame[kPhase];
    if (priz == 1) {
        setlinestyle(DOTTED_LINE, 0, NORM_WIDTH);
        setcolor(w.cr1);
    } else {
        setlinestyle(SOLID_LINE, 0, NORM_WIDTH);
        setcolor(priz == 0 ? ShtCol : w.cf);
    }
    line(take_pixel_x(kPhase, x1), take_pixel_y(kPhase, y1), take_pixel_x(kPhase, x2),
        take_pixel_y(kPhase, y2));
}

int take_shift(float x, float y, float k, int priz)
{
    const float H = origin.H0;
    const float x1 = F(static_cast<ld>(x) + static_cast<ld>(H) / 2);
    const float y1 = F(static_cast<ld>(y) + static_cast<ld>(k) * (static_cast<ld>(x1) - x));
    const float x2 = F(static_cast<ld>(x) - static_cast<ld>(H) / 2);
    const float y2 = F(static_cast<ld>(y) + static_cast<ld>(k) * (static_cast<ld>(x2) - x));
    if_out(x1, y1);
    if (Fl == 3)
        return 1;
    if_out(x2, y2);
    if (Fl == 3)
        return 1;

    const window_frame& w = frame[kPhase];
    setlinestyle(SOLID_LINE, 0, NORM_WIDTH);
    setcolor(priz == 0 ? w.cr1 : w.cf);
    line(take_pixel_x(kPhase, x2), take_pixel_y(kPhase, y2), take_pixel_x(kPhase, x1),
        take_pixel_y(kPhase, y1));
    return 0;
}

void window_bar_dalta(int num, float x, float y)
{
    const int sx = take_pixel_x(num, x) + 8;
    const int sy = take_pixel_y(num, y);
    setlinestyle(SOLID_LINE, 0, NORM_WIDTH);
    setcolor(ExCol);
    line(sx - 4, sy + 3, sx + 4, sy + 3);
    line(sx - 4, sy + 3, sx, sy - 3);
    line(sx + 4, sy + 3, sx, sy - 3);
}

void deact_bar_dalta(int num, float x, float y)
{
    const int sx = take_pixel_x(num, x) + 8;
    const int sy = take_pixel_y(num, y);
    setfillstyle(SOLID_FILL, frame[kPhase].cf);
    bar(sx - 4, sy - 4, sx + 4, sy + 4);
}

int display_take(int num, int x, int y, int inval, int priz)
{
    const int status = UseWind(num);
    if (status != 0)
        return status;
    out();
    const int ssx = frame[num].startx + x + Dx;
    const int ssy = frame[num].starty + y + Dy;
    constexpr int op = 20;
    char number[12];
    std::snprintf(number, sizeof number, "%d", inval);
    if (priz == 0) {
        OutTextxy(ssx, ssy, "= H /", 0);
        OutTextxy(ssx + op + 30, ssy, number, 1);
    } else {
        OutTextxy(ssx, ssy, "=", 0);
        OutTextxy(ssx + op + 10, ssy, "* H", 0);
        OutTextxy(ssx + 15, ssy, number, 1);
    }
    return 0;
}

void afto_meth(int t_stop)
{
    const float x0 = narrow(origin.currentX);
    const float y0 = narrow(origin.currentY);
    Fl = 0;
    if (outside(origin.currentX, origin.currentY)) {
        Fl = 3;
        return;
    }
    const float H = origin.H0;
    const float E = origin.E0;
    bool finished = false;
    switch (N_met) {
    case 1:
        finished = euler(x0, y0, H, t_stop);
        break;
    case 2:
        finished = heun(x0, y0, H, t_stop);
        break;
    case 3:
        finished = controlled_euler(x0, y0, H, E, t_stop);
        break;
    case 4:
        finished = runge_kutta(x0, y0, H, t_stop);
        break;
    default:
        break;
    }
    // A step broken off keeps its Fl: 0 where the slope was undefined, 3
    // where a point left the ranges.
    if (finished)
        Fl = outside(origin.currentX, origin.currentY) ? 3 : 0;
}

void afto_meth_reset()
{
    Fl = 0;
    LU = 1;
    LD = 1;
}
