// The four methods. Points, slopes and steps are floats; every formula is
// evaluated in long double in the grouping of the method's definition and
// rounded to float when stored or passed, the standard functions take
// doubles, so that a trajectory matches the program's own arithmetic pixel
// for pixel.
#include "experiment/methods.h"

#include <cmath>

#include "app/config.h"
#include "demo/plot_window.h"
#include "experiment/catalogue.h"
#include "experiment/param_entry.h"
#include "experiment/rhs.h"
#include "platform/graphics.h"
#include "platform/keyboard.h"
#include "toolkit/sthelp.h"
#include "toolkit/window.h"

using ld = long double;

int16_t KKK = 0;

namespace {

constexpr int key_esc = 27;

// Status help lines of a run.
constexpr int help_running = 11;
constexpr int help_infinite = 13;
constexpr int help_undefined = 15;
constexpr int help_left_window = 17;

// Tolerance band of method 3: the step doubles below al * E0 and is halved
// above b * E0, at most 30 times net.
constexpr float al = 0.2f;
constexpr float b = 5.0f;
constexpr int max_halvings = 30;

// The tests of equations 3, 5 and 7 use 1e-4 as a double.
constexpr double eps64 = 1e-4;

float F(ld v)
{
    return static_cast<float>(v);
}

// Shows help line n and waits for Esc; every other key is read and ignored.
void message(int n)
{
    OutStHelp(n);
    while (getch() != key_esc) { }
}

// A pixel offset cut toward zero. A value no int can hold (a huge point, or
// NaN after an overflow) is pinned far outside every window.
int trunc_px(ld v)
{
    constexpr ld limit = 1.0e6L;
    if (!(v > -limit) || !(v < limit))
        return static_cast<int>(limit);
    return static_cast<int>(v);
}

// The state of one run: the method, the current point and the step of
// method 3.
struct Run {
    int mt;
    float x;
    float y;
    float H;
};

bool is_system()
{
    return N_prim >= 9;
}

// rf(x, y), and whether the right-hand side is defined there.
bool slope(float x, float y, float& f)
{
    f = rf(x, y);
    return FF != 1;
}

// One step of each method; false when the right-hand side was undefined.
bool euler(Run& r)
{
    const float H0 = origin.H0;
    if (!is_system()) {
        float f;
        if (!slope(r.x, r.y, f))
            return false;
        r.y = F(static_cast<ld>(H0) * f + r.y);
        r.x = F(static_cast<ld>(r.x) + H0);
    } else {
        const float f1 = funcx(r.x, r.y);
        const float f2 = funcy(r.x, r.y);
        r.y = F(static_cast<ld>(H0) * f2 + r.y);
        r.x = F(static_cast<ld>(H0) * f1 + r.x);
    }
    return true;
}

bool heun(Run& r)
{
    const float H0 = origin.H0;
    if (!is_system()) {
        float f;
        if (!slope(r.x, r.y, f))
            return false;
        const float yi = r.y;
        r.y = F(static_cast<ld>(H0) * f + yi);
        float f1;
        if (!slope(F(static_cast<ld>(r.x) + H0), r.y, f1))
            return false;
        // Euler predictor plus half the change of slope: the trapezoid.
        r.y = F((static_cast<ld>(H0) * f + yi) + ((static_cast<ld>(f1) - f) * H0) / 2);
        r.x = F(static_cast<ld>(r.x) + H0);
    } else {
        const float f1 = funcx(r.x, r.y);
        const float f2 = funcy(r.x, r.y);
        const float xi = r.x;
        const float yi = r.y;
        r.y = F(static_cast<ld>(H0) * f2 + yi);
        r.x = F(static_cast<ld>(H0) * f1 + xi);
        const float z1 = funcy(r.x, r.y);
        const float z2 = funcx(r.x, r.y);
        r.y = F(((static_cast<ld>(f2) + z1) * H0) / 2 + yi);
        r.x = F(((static_cast<ld>(f1) + z2) * H0) / 2 + xi);
    }
    return true;
}

bool controlled_euler(Run& r)
{
    const float xi = r.x;
    const float yi = r.y;
    const float H = r.H;
    float di;
    if (!is_system()) {
        float f;
        if (!slope(r.x, r.y, f))
            return false;
        r.x = F(static_cast<ld>(r.x) + H);
        r.y = F(static_cast<ld>(H) * f + r.y);
        float f1;
        if (!slope(r.x, r.y, f1))
            return false;
        // The distance between this Euler point and the Heun point.
        di = abs_f(F((static_cast<ld>(f1) - f) * (static_cast<ld>(H) * 0.5)));
    } else {
        const float f1 = funcx(r.x, r.y);
        const float f2 = funcy(r.x, r.y);
        r.x = F(static_cast<ld>(H) * f1 + r.x);
        r.y = F(static_cast<ld>(H) * f2 + r.y);
        const float z2 = funcy(r.x, r.y);
        const float z1 = funcx(r.x, r.y);
        const double dy = static_cast<double>((static_cast<ld>(z2) - f2) * 0.5 * H);
        const double dx
            = static_cast<double>((static_cast<ld>(z1) - f1) * (static_cast<ld>(H) * 0.5));
        di = F(std::sqrt(static_cast<double>(
            static_cast<ld>(std::pow(dy, 2.0)) + static_cast<ld>(std::pow(dx, 2.0)))));
    }

    const float E0 = origin.E0;
    if (static_cast<ld>(al) * E0 > di) {
        r.H = F(2 * static_cast<ld>(r.H));
        KKK = static_cast<int16_t>(KKK - 1);
    } else if (static_cast<ld>(b) * E0 < di && KKK < max_halvings) {
        // Rejected: the next turn retries from the same point with half the step.
        r.x = xi;
        r.y = yi;
        r.H = F(static_cast<ld>(r.H) / 2);
        KKK = static_cast<int16_t>(KKK + 1);
    }
    return true;
}

bool runge_kutta(Run& r)
{
    const float H0 = origin.H0;
    const float x = r.x;
    const float y = r.y;
    if (!is_system()) {
        float s;
        if (!slope(x, y, s))
            return false;
        const float f = F(static_cast<ld>(s) * H0);
        float xi = F(static_cast<ld>(x) + static_cast<ld>(H0) / 2);
        float yi = F(static_cast<ld>(y) + static_cast<ld>(f) / 2);
        if (!slope(xi, yi, s))
            return false;
        const float f1 = F(static_cast<ld>(s) * H0);
        yi = F(static_cast<ld>(y) + static_cast<ld>(f1) / 2);
        if (!slope(xi, yi, s))
            return false;
        const float f2 = F(static_cast<ld>(s) * H0);
        xi = F(static_cast<ld>(x) + H0);
        yi = F(static_cast<ld>(y) + f2);
        if (!slope(xi, yi, s))
            return false;
        const float f3 = F(static_cast<ld>(s) * H0);
        r.y = F(((static_cast<ld>(f1) + f2) * 2 + f + f3) / 6 + y);
        r.x = xi;
    } else {
        const float xi = x;
        const float yi = y;
        const float f1 = F(static_cast<ld>(funcx(x, y)) * H0);
        const float f2 = F(static_cast<ld>(funcy(x, y)) * H0);
        float ax = F(static_cast<ld>(x) + static_cast<ld>(f1) / 2);
        float ay = F(static_cast<ld>(y) + static_cast<ld>(f2) / 2);
        const float p1 = F(static_cast<ld>(funcx(ax, ay)) * H0);
        const float p2 = F(static_cast<ld>(funcy(ax, ay)) * H0);
        ax = F(static_cast<ld>(x) + static_cast<ld>(p1) / 2);
        ay = F(static_cast<ld>(y) + static_cast<ld>(p2) / 2);
        const float p3 = F(static_cast<ld>(funcx(ax, ay)) * H0);
        const float p4 = F(static_cast<ld>(funcy(ax, ay)) * H0);
        ax = F(static_cast<ld>(x) + p3);
        ay = F(static_cast<ld>(y) + p4);
        const float p5 = F(static_cast<ld>(funcx(ax, ay)) * H0);
        const float p6 = F(static_cast<ld>(funcy(ax, ay)) * H0);
        r.y = F(((static_cast<ld>(p2) + p4) * 2 + f2 + p6) / 6 + yi);
        r.x = F(((static_cast<ld>(p1) + p3) * 2 + f1 + p5) / 6 + xi);
    }
    return true;
}

int16_t colour_of(int mt)
{
    if (kcr == 0)
        return 3;
    switch (mt) {
    case 1:
        return 9;
    case 2:
        return 10;
    case 3:
        return 5;
    default:
        return 15;
    }
}

// The tests of the equation at the new point and its plotting; false when a
// message ended the run. Equations 1 and 2 do not draw a failing point,
// equations 3, 5, 6 and 7 draw it before the message.
bool check_and_plot(const Run& r, float xx_step, float yy_step)
{
    const float x = r.x;
    const float y = r.y;
    const int16_t col = colour_of(r.mt);
    const float fx = abs_f(x);
    const float fy = abs_f(y);
    switch (N_prim) {
    case 1:
        if (fy > 1 && abs_f(F(static_cast<ld>(fy) - 1)) > Eps) {
            message(help_undefined);
            return false;
        }
        putp(x, y, xx_step, yy_step, col);
        return true;
    case 2:
        if (static_cast<ld>(fy) - 2 * static_cast<ld>(fx) <= -static_cast<ld>(Eps)
            || (x == 0 && y == 0)) {
            message(help_undefined);
            return false;
        }
        if (y > 0 && fx < 0.001) {
            message(help_infinite);
            return false;
        }
        putp(x, y, xx_step, yy_step, col);
        return true;
    case 3:
        putp(x, y, xx_step, yy_step, col);
        if (fy < eps64) {
            message(help_infinite);
            return false;
        }
        return true;
    case 5:
    case 7: {
        putp(x, y, xx_step, yy_step, col);
        const double dy1 = std::fabs(static_cast<double>(static_cast<ld>(fy) - 1));
        if (dy1 < eps64 && fx < eps64) {
            message(help_undefined);
            return false;
        }
        if (dy1 < eps64 && fx > eps64) {
            message(help_infinite);
            return false;
        }
        return true;
    }
    case 6: {
        putp(x, y, xx_step, yy_step, col);
        const ld half_sq = static_cast<ld>(0.5) * x * x;
        if (-half_sq > y && std::fabs(static_cast<double>(half_sq + y)) >= yy_step) {
            message(help_undefined);
            return false;
        }
        return true;
    }
    default:
        putp(x, y, xx_step, yy_step, col);
        return true;
    }
}

} // namespace

bool method_step(int mt, float& x, float& y, float& H)
{
    Run r { mt, x, y, H };
    bool defined = true;
    switch (mt) {
    case 1:
        defined = euler(r);
        break;
    case 2:
        defined = heun(r);
        break;
    case 3:
        defined = controlled_euler(r);
        break;
    case 4:
        defined = runge_kutta(r);
        break;
    default:
        break;
    }
    x = r.x;
    y = r.y;
    H = r.H;
    return defined;
}

int16_t putp(float x, float y, float xx_step, float yy_step, int16_t col)
{
    // A zero range (no catalogue) has no pixel scale.
    if (xx_step == 0 || yy_step == 0)
        return 1;
    const window_frame& w = frame[5];
    const int sx = trunc_px(static_cast<ld>(x) / xx_step) + w.middlex;
    int sy;
    if (N_prim == 8)
        sy = trunc_px((1 - static_cast<ld>(y)) / yy_step) + w.middley;
    else
        sy = w.middley - trunc_px(static_cast<ld>(y) / yy_step);
    if (w.startx + Dx < sx && sx < w.endx + Dx && w.starty + Dy < sy && sy < w.endy + Dy) {
        putpixel(sx, sy, col);
        return 0;
    }
    return 1;
}

void meth(int mt)
{
    Run r { mt, static_cast<float>(origin.currentX), static_cast<float>(origin.currentY), 0 };
    FF = 0;
    int flag = 0;
    int ker = 0;

    step();
    r.H = origin.H0;

    // The start point itself must lie where the right-hand side is defined.
    rf(r.x, r.y);
    if (FF == 1) {
        message(help_undefined);
        return;
    }
    OutStHelp(help_running);

    do {
        if (kbhit() == 0) {
            if (!method_step(r.mt, r.x, r.y, r.H)) {
                message(help_undefined);
                return;
            }
            const float xx_step = F((static_cast<ld>(origin.maxX) - origin.minX) / 374);
            const float yy_step = F((static_cast<ld>(origin.maxY) - origin.minY) / 210);
            if (!check_and_plot(r, xx_step, yy_step))
                return;
            const bool inside
                = origin.minX < r.x && r.x < origin.maxX && origin.minY < r.y && r.y < origin.maxY;
            flag = inside ? 0 : 1;
        } else {
            // A pause: the key that caused it is dropped, the point shown.
            bioskey(0);
            display_digit(19, 3, 3, r.x);
            display_digit(20, 3, 3, r.y);
            ker = getch();
        }
    } while (ker != key_esc && flag == 0);

    if (flag == 1)
        message(help_left_window);
}

void methods_reset()
{
    KKK = 0;
}
