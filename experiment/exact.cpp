// Exact solutions. Every step restarts from the last stored point: the
// constant of the closed form is recomputed from it, so each segment is an
// exact step from that point. Trace quantities are floats, formulas are
// evaluated in long double and rounded to float when stored; the standard
// functions take doubles. A lab's trace integrates its right-hand side from
// each point; the whole trace shares one budget of that work, and the
// integration asks now and then whether a key or a stop waits (the screen's
// keyboard, the records' sink), as the methods' runs ask before each step.
#include "experiment/exact.h"

#include <cmath>

#include "core/config.h"
#include "experiment/lab.h"
#include "experiment/param_entry.h"
#include "experiment/rhs.h"
#include "numeric/solution.h"
#include "platform/graphics.h"
#include "platform/keyboard.h"
#include "plot/catalogue.h"
#include "plot/pixel.h"
#include "plot/plot_window.h"
#include "toolkit/keys.h"
#include "toolkit/sthelp.h"
#include "toolkit/window.h"

using ld = long double;

namespace {

// Tolerance of the tests whether a point lies on a special solution.
constexpr float eps_exact = 5e-8f;
// Equation 8 shrinks its distance to the target level by this factor.
constexpr double ALFA = 0.996;

double D(ld v)
{
    return static_cast<double>(v);
}
ld L(float v)
{
    return static_cast<ld>(v);
}

int sign_of(float v)
{
    return v < 0 ? -1 : 1;
}

// The constants and the state of one trace.
struct Trace {
    float Dalt; // step in x (in y for equation 7)
    float Dalta1; // time step of the systems 10 to 12
    float cs = 0, sn = 0; // cos and sin of Dalta1
    float xx_step, yy_step; // model units per pixel
    int co;
    bool forwards;
    bool first = true; // no step made yet
    float xi, yi; // current point
    solution_work* work = nullptr; // the integration's budget, shared by the segments
};

// What a step's rule gives.
enum class Next {
    point, // (x, y) is the next point
    end, // the trace ends here without drawing this step
    stuck, // the rule moves nothing from here: ends with the undefined message
    undefined, // ends with the message of an undefined right-hand side
    infinite, // ends with the message of an infinite slope
    no_solution, // the equation has no closed form: ends with that message
    too_much_work, // the integration spent the trace's budget: ends with that message
    stopped, // stopped at a pause inside a segment's integration: ends quietly
    close_circle, // ends with the vertical segment from (xi, yi) down to y = 0
};

// The next point of a lab's equation: its solution through the last point
// as the records measure against it (the exact formula, else the
// integration of the right-hand side, in long double), at the end of the
// segment. The trace ends where the right-hand side becomes undefined.
Next lab_next_point(const Trace& t, float& x, float& y)
{
    const bool system = N_prim == lab_system;
    true_solution solution(current_model(), L(t.xi), L(t.yi), t.forwards, t.work);
    const ld target = system ? L(t.Dalta1) : L(F(L(t.xi) + t.Dalt));
    ld sx = 0;
    ld sy = 0;
    if (!solution.at(target, sx, sy)) {
        switch (solution.why()) {
        case solution_end::work:
            return Next::too_much_work;
        case solution_end::stopped:
            return Next::stopped;
        default:
            return lab_exact() != nullptr ? Next::end : Next::undefined;
        }
    }
    x = F(sx);
    y = F(sy);
    if (!std::isfinite(x) || !std::isfinite(y))
        return Next::end;
    rf(x, y);
    const bool defined = FF != 1;
    FF = 0;
    return defined ? Next::point : Next::undefined;
}

// The next point by the rule of equation N_prim.
Next next_point(Trace& t, float& x, float& y)
{
    const float xi = t.xi;
    const float yi = t.yi;
    const float h = t.Dalt;
    const float tau = t.Dalta1;
    const float r = abs_f(yi);
    const float p = abs_f(xi);
    const int signyi = sign_of(yi);
    const int signxi = sign_of(xi);

    switch (N_prim) {
    case 1: {
        // y = cos(x + c), joined to y = -1 (forwards) or y = 1 (backwards).
        x = F(L(xi) + h);
        if (abs_f(F(L(r) - 1)) < eps_exact) {
            y = yi;
            break;
        }
        const float c = F(std::acos(D(yi)) - L(xi));
        const float a = F(std::cos(D(L(xi) + h + c)));
        if (t.forwards)
            y = a < yi ? a : -1.0f;
        else
            y = a > yi ? a : 1.0f;
        break;
    }
    case 2: {
        // Parabolas y = c x^2 + 1/c and the envelope y = 2|x| sign(y).
        if (xi == 0 && yi == 0)
            return Next::undefined;
        if (p < 0.001 && yi > 0)
            return Next::infinite;
        x = F(L(xi) + h);
        if (abs_f(F(L(r) - 2 * L(p))) < eps_exact) {
            y = F(2 * L(abs_f(x)) * signyi);
        } else {
            // Off the envelope the radicand is positive; rounding may still
            // make it negative just beside it, and x = 0 leaves c undefined.
            const ld q = L(yi) * yi - 4 * L(xi) * xi;
            const ld den = 2 * L(xi) * xi;
            if (q < 0)
                return Next::end;
            const float c = den != 0 ? F((std::sqrt(D(q)) + L(yi)) / den) : NAN;
            const float inv = F(1 / L(c));
            const float a = F(L(c) * x * x + inv);
            const float ic = abs_f(inv);
            const float ax = abs_f(x);
            if ((a > 0 && ic < ax) || (a < 0 && ic > ax)) {
                y = a;
            } else if ((a > 0 && ic > ax) || (a < 0 && ic < ax)) {
                y = F(2 * L(ax) * signyi);
            } else {
                // No rule gives y: keep the previous one; a first step has none.
                if (t.first)
                    return Next::end;
                y = yi;
            }
        }
        if (L(yi) * y <= 0 || (yi > 0 && L(xi) * x <= 0))
            return Next::end;
        break;
    }
    case 3: {
        // Circles of radius 2 centred on the x axis, joined to y = 2 sign(y).
        x = F(L(xi) + h);
        if (abs_f(F(L(r) - 2)) < eps_exact) {
            y = yi;
            break;
        }
        const float c = F(-L(xi) - std::sqrt(D(4 - L(yi) * yi)));
        const ld q = 4 - (L(x) + c) * (L(x) + c);
        if (q < 0) {
            // Past the end of the circle: closed with a vertical segment.
            return Next::close_circle;
        }
        const float a = F(std::sqrt(D(q)) * signyi);
        if (t.forwards && abs_f(a) < r)
            y = yi < 0 ? -2.0f : 2.0f;
        else
            y = a;
        break;
    }
    case 4: {
        x = F(L(xi) + h);
        if (abs_f(F(L(r) - 1)) < eps_exact) {
            y = yi;
            break;
        }
        const float c = F(std::exp(-D(xi)) * (L(yi) - 1) / (L(yi) + 1));
        const ld ec = std::exp(D(x)) * L(c);
        y = F((ec + 1) / (1 - ec));
        break;
    }
    case 5:
    case 9:
        return Next::no_solution;
    case 6: {
        // Lines y = c x + c^2 / 2 tangent to the parabola y = -x^2 / 2.
        x = F(L(xi) + h);
        if (abs_f(F(L(xi) * xi / 2 + yi)) < eps_exact) {
            y = F(-L(x) * x / 2);
            break;
        }
        // Rounding can make the radicand negative just below the parabola.
        const ld q = L(xi) * xi + 2 * L(yi);
        if (q < 0)
            return Next::end;
        const float c = F(std::sqrt(D(q)) - xi);
        const float a = F(L(x) * c + L(c) * c / 2);
        if (L(x) * x + 2 * L(a) < 0)
            y = F(-L(x) * x / 2);
        else
            y = a;
        break;
    }
    case 7: {
        // y - y^3/3 - x^2/2 = const, stepped in y. On the y axis the step in
        // y is zero: a trace started there, or one that stands still, ends.
        const int u = usl(xi, 0, r);
        if (u == 0 && t.first)
            return Next::stuck;
        y = F(L(yi) + L(h) * u);
        const float c = F((1 - L(yi) * yi / 3) * yi - L(xi) * xi / 2);
        const float Dq = F(2 * ((1 - L(y) * y / 3) * y - c));
        if (Dq < 0) {
            x = F(L(xi) + h);
            y = yi;
        } else {
            x = F(std::sqrt(D(Dq)) * signxi);
        }
        if (x == xi && y == yi)
            return Next::stuck;
        if ((L(y) * y - 1) * (L(yi) * yi - 1) < 0)
            return Next::end;
        break;
    }
    case 8: {
        // Approach to the level y = 1 (forwards) or to an edge of the range
        // (backwards), stepped in y.
        float v = 1;
        if (!t.forwards) {
            if (yi > 1)
                v = static_cast<float>(origin.maxY);
            else if (yi < 1)
                v = static_cast<float>(origin.minY);
        }
        y = F((L(yi) - v) * ALFA + v);
        if (abs_f(F(L(yi) - 1)) < t.yy_step) {
            const ld dx = 100 * L(t.yy_step);
            x = F(t.forwards ? L(xi) + dx : L(xi) - dx);
        } else {
            const double l0 = std::log(D(abs_f(F(1 - L(yi)))));
            const double l1 = std::log(D(abs_f(F(1 - L(y)))));
            x = F(L(xi) + (static_cast<ld>(l0) - l1) / 4);
        }
        break;
    }
    case 10: {
        // The spiral: rotation by tau, shrinking by e^(-0.1 tau).
        const float k = F(std::exp(D(-0.1 * L(tau))));
        const ld ct = std::cos(D(tau));
        const ld st = std::sin(D(tau));
        x = F(L(k) * (L(xi) * ct + L(yi) * st));
        y = F(L(k) * (L(yi) * ct - L(xi) * st));
        break;
    }
    case 11: {
        // r' = -r^3: the radius after time tau is r / sqrt(1 + 2 r^2 tau).
        // Backwards from r^2 >= 1 / (2 |tau|) the factor has no value.
        const double s = D(1 + 2 * (L(xi) * xi + L(yi) * yi) * tau);
        if (!(s > 0))
            return Next::end;
        const float k = F(1 / static_cast<ld>(std::sqrt(s)));
        x = F(L(k) * (L(xi) * t.cs + L(yi) * t.sn));
        y = F(L(k) * (L(yi) * t.cs - L(xi) * t.sn));
        break;
    }
    case 12: {
        // A centre of frequency sqrt(3).
        const float w = F(std::sqrt(3.0));
        const float c = F((2 * L(yi) - xi) / w);
        const ld cw = std::cos(D(L(w) * tau));
        const ld sw = std::sin(D(L(w) * tau));
        x = F(L(xi) * cw + L(c) * sw);
        y = F(cw * (L(w) * c + xi) / 2 + sw * (L(c) - L(w) * xi) / 2);
        break;
    }
    case 13: {
        x = F(L(xi) + h);
        const ld a = 1 - L(x) * x;
        const ld ai = 1 - L(xi) * xi;
        y = F(L(yi) * static_cast<ld>(std::exp(D(a * a / 4))) / std::exp(D(ai * ai / 4)));
        break;
    }
    case lab_equation:
    case lab_system:
        return lab_next_point(t, x, y);
    default:
        // No formula for this equation number.
        return Next::end;
    }
    return Next::point;
}

// The current point in the read-out windows of the experiment screen.
void show_point(const Trace& t)
{
    if (N_Kadr == 1) {
        display_digit(19, 3, 3, t.xi);
        display_digit(20, 3, 3, t.yi);
    }
}

// The trace stops within 5 pixel widths and 3 pixel heights of the range.
bool near_edge(const Trace& t)
{
    return L(t.xi) < origin.minX + 5 * L(t.xx_step) || L(t.xi) > origin.maxX - 5 * L(t.xx_step)
        || L(t.yi) < origin.minY + 3 * L(t.yy_step) || L(t.yi) > origin.maxY - 3 * L(t.yy_step);
}

// The turn of system 11's rotation for a time step of Dalta1.
void set_turn(Trace& t)
{
    t.cs = static_cast<float>(std::cos(static_cast<double>(t.Dalta1)));
    t.sn = static_cast<float>(std::sin(static_cast<double>(t.Dalta1)));
}

// A trace from (x0, y0) with the screen's constants.
Trace start_trace(float x0, float y0, bool forwards)
{
    Trace t;
    t.xi = x0;
    t.yi = y0;
    t.forwards = forwards;
    t.Dalt = t.forwards ? 0.05f : -0.05f;
    t.Dalta1 = t.forwards ? 0.1f : -0.1f;
    // Only the rotation of system 11 uses the sine and cosine of its step.
    if (N_prim == 11)
        set_turn(t);
    t.xx_step = phase_pixel_width();
    t.yy_step = phase_pixel_height();
    t.co = ExCol;
    return t;
}

run_end end_of(Next n)
{
    switch (n) {
    case Next::infinite:
        return run_end::infinite;
    case Next::no_solution:
    case Next::too_much_work:
        return run_end::no_solution;
    case Next::stopped:
        return run_end::stopped;
    case Next::point:
        return run_end::none;
    default:
        return run_end::undefined;
    }
}

} // namespace

bool exact_at_x(int n)
{
    switch (n) {
    case 1:
    case 2:
    case 3:
    case 4:
    case 6:
    case 13:
    case lab_equation:
        return true;
    default:
        return false;
    }
}

bool exact_at_t(int n)
{
    return (n >= 10 && n <= 12) || n == lab_system;
}

run_end exact_trace(float x0, float y0, long max_points, const point_sink& sink)
{
    Trace t = start_trace(x0, y0, !(origin.H0 < 0));
    // The integration asks the sink's before_step, with the trace's last
    // point, as a run asks it before each step.
    struct Poll {
        const point_sink& sink;
        const Trace& t;
        static bool keep_going(void* c)
        {
            const Poll& p = *static_cast<const Poll*>(c);
            return p.sink.before_step == nullptr
                || p.sink.before_step(p.sink.context, p.t.xi, p.t.yi);
        }
    };
    Poll poll { sink, t };
    solution_work work;
    work.poll_with(&Poll::keep_going, &poll);
    t.work = &work;
    run_point p { 0, t.xi, t.yi, t.Dalt, 0, 0, false };
    const bool system = is_system_equation(N_prim);
    if (system)
        p.h = t.Dalta1;
    if (!record_start(sink, p))
        return run_end::stopped;
    run_end why = run_end::steps;
    for (long n = 1; n <= max_points; ++n) {
        float x = t.xi;
        float y = t.yi;
        const Next next = next_point(t, x, y);
        if (next != Next::point) {
            why = end_of(next);
            break;
        }
        t.first = false;
        t.xi = x;
        t.yi = y;
        p = { n, x, y, p.h, system ? static_cast<double>(n * L(t.Dalta1)) : 0, 0, false };
        const bool more = sink.on_point(sink.context, p);
        const run_end end = record_end(run_end::none, near_edge(t), more);
        if (end != run_end::none) {
            why = end;
            break;
        }
    }
    sink.on_end(sink.context, why);
    return why;
}

int usl(float xi, float Dalta, float r)
{
    int u = -1;
    if ((xi < -Dalta && r > 1) || (xi > Dalta && r < 1))
        u = 1;
    if (-Dalta <= xi && xi <= Dalta)
        u = 0;
    return u;
}

void display_faza_window(int num, float x, float y, float xp, float yp, int co)
{
    const ld width = static_cast<ld>(origin.maxX) - origin.minX;
    const ld height = static_cast<ld>(origin.maxY) - origin.minY;
    // A zero range (no catalogue) has no scale.
    if (width == 0 || height == 0)
        return;
    const float sx = F(kPhaseSpanX / width);
    const float sy = F(kPhaseSpanY / height);
    const window_frame& w = frame[num];
    const int X = trunc_px(L(x) * sx) + w.middlex;
    const int Xp = trunc_px(L(xp) * sx) + w.middlex;
    int Y;
    int Yp;
    if (N_prim == 8) {
        Y = trunc_px((1 - L(y)) / (height / kPhaseSpanY)) + w.middley;
        Yp = trunc_px((1 - L(yp)) / (height / kPhaseSpanY)) + w.middley;
    } else {
        Y = -trunc_px(L(y) * sy) + w.middley;
        Yp = -trunc_px(L(yp) * sy) + w.middley;
    }
    const int left = w.startx + Dx;
    const int right = w.endx + Dx;
    const int top = w.starty + Dy;
    const int bottom = w.endy + Dy;
    const auto inside
        = [&](int px, int py) { return left <= px && px <= right && top <= py && py <= bottom; };
    if (!inside(X, Y) || !inside(Xp, Yp))
        return;
    putpixel(X, Y, co);
    putpixel(Xp, Yp, co);
    setlinestyle(SOLID_LINE, 0, NORM_WIDTH);
    setcolor(co);
    line(X, Y, Xp, Yp);
}

void exsol()
{
    int flag = 0;
    step();

    Trace t = start_trace(
        static_cast<float>(origin.currentX), static_cast<float>(origin.currentY), !(origin.H0 < 0));
    // Inside a long integration a key pauses the trace as it does between
    // segments, with the last point shown; Esc then ends it.
    solution_work work;
    work.poll_with(
        [](void* c) {
            const Trace& trace = *static_cast<const Trace*>(c);
            while (kbhit() != 0) {
                bioskey(0);
                show_point(trace);
                if (getch() == kEsc)
                    return false;
            }
            return true;
        },
        &t);
    t.work = &work;

    rf(t.xi, t.yi);
    if (FF == 1) {
        message(kHelpUndefined);
        return;
    }
    if (N_prim == 5 || N_prim == 9)
        NulStHelp();
    else
        OutStHelp(kHelpRunning);

    int ker = 0;
    do {
        if (kbhit() == 0 && flag == 0) {
            const float xp = t.xi;
            const float yp = t.yi;
            float x = xp;
            float y = yp;
            switch (next_point(t, x, y)) {
            case Next::point:
                break;
            case Next::stuck:
                show_point(t);
                message(kHelpUndefined);
                return;
            case Next::undefined:
                message(kHelpUndefined);
                return;
            case Next::infinite:
                message(kHelpInfinite);
                return;
            case Next::no_solution:
                message(kHelpNoSolution);
                return;
            case Next::too_much_work:
                message(kHelpExactWork);
                return;
            case Next::stopped:
                return;
            case Next::close_circle:
                display_faza_window(kPhase, xp, yp, xp, 0, t.co);
                return;
            case Next::end:
                return;
            }
            t.first = false;
            t.xi = x;
            t.yi = y;
            display_faza_window(kPhase, t.xi, t.yi, xp, yp, t.co);
            flag = near_edge(t) ? 1 : 0;
        } else {
            bioskey(0);
            show_point(t);
            ker = getch();
        }
    } while (ker != kEsc && flag == 0);

    if (flag == 1)
        message(kHelpLeftWindow);
}
