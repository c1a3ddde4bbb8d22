// The screen's and the records' runs of the four methods on the current
// equation. The steppers and the loop are the numerical core's; here the
// run's sink plots every new point in the phase window, pauses on a key and
// shows the message of the run's end. Everything that stays the same while
// a run goes on (the pixel scale, the window's pixel bounds and ranges, the
// step H0, the colour) is read once at the start of the run; nothing in a
// run changes them, so the values, and every point, are exactly those of a
// computation at every step.
#include "experiment/methods.h"

#include <climits>

#include "core/config.h"
#include "experiment/param_entry.h"
#include "experiment/rhs.h"
#include "numeric/run.h"
#include "numeric/run_loop.h"
#include "platform/graphics.h"
#include "platform/keyboard.h"
#include "plot/catalogue.h"
#include "plot/pixel.h"
#include "plot/plot_window.h"
#include "toolkit/keys.h"
#include "toolkit/sthelp.h"
#include "toolkit/window.h"

using ld = long double;

int16_t KKK = 0;

namespace {

constexpr int last_method = 4;

// The phase window as putp sees it: the pixel scale in model units per
// pixel, the origin pixel and the outer rectangle that a drawn pixel must lie
// strictly inside.
struct Plot {
    float xx_step;
    float yy_step;
    int middlex, middley;
    int left, right, top, bottom;
};

Plot phase_plot(float xx_step, float yy_step)
{
    const window_frame& w = frame[kPhase];
    return { xx_step, yy_step, w.middlex, w.middley, w.startx + Dx, w.endx + Dx, w.starty + Dy,
        w.endy + Dy };
}

// putp; equation 8 is centred on y = 1.
template <bool Eq8> int16_t plot_point(const Plot& p, float x, float y, int16_t col)
{
    // A zero range (no catalogue) has no pixel scale.
    if (p.xx_step == 0 || p.yy_step == 0)
        return 1;
    const int sx = trunc_px(static_cast<ld>(x) / p.xx_step) + p.middlex;
    int sy;
    if constexpr (Eq8)
        sy = trunc_px((1 - static_cast<ld>(y)) / p.yy_step) + p.middley;
    else
        sy = p.middley - trunc_px(static_cast<ld>(y) / p.yy_step);
    if (p.left < sx && sx < p.right && p.top < sy && sy < p.bottom) {
        putpixel(sx, sy, col);
        return 0;
    }
    return 1;
}

constexpr int help_of(run_end why)
{
    switch (why) {
    case run_end::infinite:
        return kHelpInfinite;
    case run_end::left_window:
        return kHelpLeftWindow;
    default:
        return kHelpUndefined;
    }
}

// The screen's run as a sink, compiled into the loop: every point after
// the start plotted (again, for a rejected trial), a key pauses with the
// point shown and Esc then ends the run; an end other than Esc shows its
// message.
template <bool Eq8> struct ScreenRun {
    Plot plot;
    int16_t colour;

    void draw(const run_point& p) const
    {
        plot_point<Eq8>(plot, static_cast<float>(p.x), static_cast<float>(p.y), colour);
    }
    bool point(const run_point& p)
    {
        if (p.step != 0)
            draw(p);
        return true;
    }
    void rejected(const run_point& p) { draw(p); }
    bool before_step(float x, float y)
    {
        while (kbhit() != 0) {
            // A pause: the key that caused it is dropped, the point shown.
            bioskey(0);
            display_digit(19, 3, 3, x);
            display_digit(20, 3, 3, y);
            if (getch() == kEsc)
                return false;
        }
        return true;
    }
    void end(run_end why)
    {
        if (why != run_end::stopped)
            message(help_of(why));
    }
};

// A run of the current equation from (x0, y0) with the step and tolerance
// of `origin`.
numeric::RunSetup setup_of(int mt, float x0, float y0)
{
    numeric::RunSetup s;
    s.method = mt >= 1 && mt <= last_method ? mt : 0;
    s.model = current_model();
    s.x0 = x0;
    s.y0 = y0;
    s.H0 = origin.H0;
    s.E0 = origin.E0;
    s.yy_step = phase_pixel_height();
    return s;
}

} // namespace

bool method_step(int mt, float& x, float& y, float& H)
{
    int kkk = KKK;
    const bool defined = numeric::step(mt, current_model(), x, y, H, origin.H0, origin.E0, kkk);
    KKK = static_cast<int16_t>(kkk);
    return defined;
}

int16_t putp(float x, float y, float xx_step, float yy_step, int16_t col)
{
    const Plot p = phase_plot(xx_step, yy_step);
    return N_prim == 8 ? plot_point<true>(p, x, y, col) : plot_point<false>(p, x, y, col);
}

void meth(int mt)
{
    const float x0 = static_cast<float>(origin.currentX);
    const float y0 = static_cast<float>(origin.currentY);
    FF = 0;

    step();

    // The start point itself must lie where the right-hand side is defined.
    rf(x0, y0);
    if (FF == 1) {
        message(kHelpUndefined);
        return;
    }
    OutStHelp(kHelpRunning);

    numeric::RunSetup s = setup_of(mt, x0, y0);
    s.kkk = KKK;
    s.max_points = LONG_MAX;
    s.screen = true;
    const Plot plot = phase_plot(phase_pixel_width(), phase_pixel_height());
    int kkk = KKK;
    if (N_prim == 8) {
        ScreenRun<true> screen { plot, method_colour(mt) };
        numeric::run_with<float, false, true>(s, screen, &kkk);
    } else {
        ScreenRun<false> screen { plot, method_colour(mt) };
        numeric::run_with<float, false, true>(s, screen, &kkk);
    }
    KKK = static_cast<int16_t>(kkk);
}

run_end record_run(int mt, float x0, float y0, long max_points, const point_sink& sink)
{
    return record_run(mt, x0, y0, max_points, sink, {});
}

run_end record_run(
    int mt, float x0, float y0, long max_points, const point_sink& sink, record_arithmetic a)
{
    numeric::RunSetup s = setup_of(mt, x0, y0);
    s.max_points = max_points;
    s.arithmetic = a;
    return numeric::run(s, sink);
}

int16_t method_colour(int mt)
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

void methods_reset()
{
    KKK = 0;
}
