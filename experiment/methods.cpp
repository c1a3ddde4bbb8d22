// The four methods. Points, slopes and steps are floats; every formula is
// evaluated in long double in the grouping of the method's definition and
// rounded to float when stored or passed, the standard functions take
// doubles, so that a trajectory matches the program's own arithmetic pixel
// for pixel.
//
// A run makes millions of steps on one equation with one method, so each
// pair of method and equation number has its own compiled loop, with the
// equation's formulas built into the step (rhs::rf_n). Everything that stays
// the same while a run goes on (the pixel scale, the window's pixel bounds
// and ranges, the step H0, the colour) is read once at the start of the run
// and again after every pause; nothing in a run changes them, so the values,
// and every point, are exactly those of a computation at every step.
#include "experiment/methods.h"

#include <array>
#include <cmath>
#include <cstddef>
#include <type_traits>
#include <utility>

#include "core/config.h"
#include "experiment/param_entry.h"
#include "experiment/rhs.h"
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

// Tolerance band of method 3: the step doubles below al * E0 and is halved
// above b * E0, at most 30 times net.
constexpr float al = 0.2f;
constexpr float b = 5.0f;
constexpr int max_halvings = 30;

// The tests of equations 3, 5 and 7 use 1e-4 as a double.
constexpr double eps64 = 1e-4;

// Equation numbers with formulas (the catalogue's, then a lab's two); a run
// on any other number takes the branch of its side (first-order below 9,
// system above) with no formulas.
constexpr int no_equation = 0;
constexpr int no_system = 14;
constexpr int last_equation = lab_system;
constexpr int last_method = 4;

// The state of one run: the current point, the step of method 3, and the
// values that a run does not change: H0, E0 of the tolerance band.
template <typename T> struct RunOf {
    T x;
    T y;
    T H;
    T H0;
    T E0;
};
// The screen's runs: every value a float.
using Run = RunOf<float>;

// A long double formula stored in the number type of a run; F for float.
template <typename T> T R(ld v)
{
    return static_cast<T>(v);
}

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

// The pixel scale of the run's ranges.
Plot run_plot()
{
    return phase_plot(phase_pixel_width(), phase_pixel_height());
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

// The screen's runs take the system branch for every number from 9 on, so
// that equation 13, which has no system formulas, stays where it starts. The
// runs without a screen step equation 13 as the first-order equation it is.
template <int N> constexpr bool is_system = N >= 9 && N != lab_equation;
template <int N> constexpr bool is_true_system = is_system<N>&& N != 13;

// rf(x, y) of equation N, and whether the right-hand side is defined there.
template <int N, typename T> bool slope(T x, T y, T& f)
{
    f = rhs::rf_n<N, T>(x, y);
    return FF != 1;
}

// One step of each method on equation N; false when the right-hand side was
// undefined.
template <int N, bool System = is_system<N>, typename T = float> bool euler(RunOf<T>& r)
{
    const T H0 = r.H0;
    if constexpr (!System) {
        T f;
        if (!slope<N, T>(r.x, r.y, f))
            return false;
        r.y = R<T>(static_cast<ld>(H0) * f + r.y);
        r.x = R<T>(static_cast<ld>(r.x) + H0);
    } else {
        T f1, f2;
        if (!rhs::system_n<N, T>(r.x, r.y, f1, f2))
            return false;
        r.y = R<T>(static_cast<ld>(H0) * f2 + r.y);
        r.x = R<T>(static_cast<ld>(H0) * f1 + r.x);
    }
    return true;
}

template <int N, bool System = is_system<N>, typename T = float> bool heun(RunOf<T>& r)
{
    const T H0 = r.H0;
    if constexpr (!System) {
        T f;
        if (!slope<N, T>(r.x, r.y, f))
            return false;
        const T yi = r.y;
        r.y = R<T>(static_cast<ld>(H0) * f + yi);
        T f1;
        if (!slope<N, T>(R<T>(static_cast<ld>(r.x) + H0), r.y, f1))
            return false;
        // Euler predictor plus half the change of slope: the trapezoid.
        r.y = R<T>((static_cast<ld>(H0) * f + yi) + ((static_cast<ld>(f1) - f) * H0) / 2);
        r.x = R<T>(static_cast<ld>(r.x) + H0);
    } else {
        T f1, f2;
        if (!rhs::system_n<N, T>(r.x, r.y, f1, f2))
            return false;
        const T xi = r.x;
        const T yi = r.y;
        r.y = R<T>(static_cast<ld>(H0) * f2 + yi);
        r.x = R<T>(static_cast<ld>(H0) * f1 + xi);
        T z1, z2;
        if (!rhs::system_n<N, T>(r.x, r.y, z2, z1))
            return false;
        r.y = R<T>(((static_cast<ld>(f2) + z1) * H0) / 2 + yi);
        r.x = R<T>(((static_cast<ld>(f1) + z2) * H0) / 2 + xi);
    }
    return true;
}

template <int N, bool System = is_system<N>, typename T = float> bool controlled_euler(RunOf<T>& r)
{
    const T xi = r.x;
    const T yi = r.y;
    const T H = r.H;
    T di;
    if constexpr (!System) {
        T f;
        if (!slope<N, T>(r.x, r.y, f))
            return false;
        r.x = R<T>(static_cast<ld>(r.x) + H);
        r.y = R<T>(static_cast<ld>(H) * f + r.y);
        T f1;
        if (!slope<N, T>(r.x, r.y, f1))
            return false;
        // The distance between this Euler point and the Heun point.
        di = abs_n(R<T>((static_cast<ld>(f1) - f) * (static_cast<ld>(H) * 0.5)));
    } else {
        T f1, f2;
        if (!rhs::system_n<N, T>(r.x, r.y, f1, f2))
            return false;
        r.x = R<T>(static_cast<ld>(H) * f1 + r.x);
        r.y = R<T>(static_cast<ld>(H) * f2 + r.y);
        T z1, z2;
        if (!rhs::system_n<N, T>(r.x, r.y, z1, z2))
            return false;
        const double dy = static_cast<double>((static_cast<ld>(z2) - f2) * 0.5 * H);
        const double dx
            = static_cast<double>((static_cast<ld>(z1) - f1) * (static_cast<ld>(H) * 0.5));
        di = R<T>(std::sqrt(static_cast<double>(
            static_cast<ld>(std::pow(dy, 2.0)) + static_cast<ld>(std::pow(dx, 2.0)))));
    }

    const T E0 = r.E0;
    if (static_cast<ld>(al) * E0 > di) {
        r.H = R<T>(2 * static_cast<ld>(r.H));
        KKK = static_cast<int16_t>(KKK - 1);
    } else if (static_cast<ld>(b) * E0 < di && KKK < max_halvings) {
        // Rejected: the next turn retries from the same point with half the step.
        r.x = xi;
        r.y = yi;
        r.H = R<T>(static_cast<ld>(r.H) / 2);
        KKK = static_cast<int16_t>(KKK + 1);
    }
    return true;
}

template <int N, bool System = is_system<N>, typename T = float> bool runge_kutta(RunOf<T>& r)
{
    const T H0 = r.H0;
    const T x = r.x;
    const T y = r.y;
    if constexpr (!System) {
        T s;
        // k1 = h f(x, y)
        if (!slope<N, T>(x, y, s))
            return false;
        const T f = R<T>(static_cast<ld>(s) * H0);
        // k2 = h f(x + h/2, y + k1/2)
        T xi = R<T>(static_cast<ld>(x) + static_cast<ld>(H0) / 2);
        T yi = R<T>(static_cast<ld>(y) + static_cast<ld>(f) / 2);
        if (!slope<N, T>(xi, yi, s))
            return false;
        const T f1 = R<T>(static_cast<ld>(s) * H0);
        // k3 = h f(x + h/2, y + k2/2)
        yi = R<T>(static_cast<ld>(y) + static_cast<ld>(f1) / 2);
        if (!slope<N, T>(xi, yi, s))
            return false;
        const T f2 = R<T>(static_cast<ld>(s) * H0);
        // k4 = h f(x + h, y + k3)
        xi = R<T>(static_cast<ld>(x) + H0);
        yi = R<T>(static_cast<ld>(y) + f2);
        if (!slope<N, T>(xi, yi, s))
            return false;
        const T f3 = R<T>(static_cast<ld>(s) * H0);
        // y + (k1 + 2 k2 + 2 k3 + k4) / 6, at x + h
        r.y = R<T>(((static_cast<ld>(f1) + f2) * 2 + f + f3) / 6 + y);
        r.x = xi;
    } else {
        const T xi = x;
        const T yi = y;
        // k1 = h (fx, fy)(x, y)
        T vx, vy;
        if (!rhs::system_n<N, T>(x, y, vx, vy))
            return false;
        const T f1 = R<T>(static_cast<ld>(vx) * H0);
        const T f2 = R<T>(static_cast<ld>(vy) * H0);
        // k2 = h (fx, fy)((x, y) + k1/2)
        T ax = R<T>(static_cast<ld>(x) + static_cast<ld>(f1) / 2);
        T ay = R<T>(static_cast<ld>(y) + static_cast<ld>(f2) / 2);
        if (!rhs::system_n<N, T>(ax, ay, vx, vy))
            return false;
        const T p1 = R<T>(static_cast<ld>(vx) * H0);
        const T p2 = R<T>(static_cast<ld>(vy) * H0);
        // k3 = h (fx, fy)((x, y) + k2/2)
        ax = R<T>(static_cast<ld>(x) + static_cast<ld>(p1) / 2);
        ay = R<T>(static_cast<ld>(y) + static_cast<ld>(p2) / 2);
        if (!rhs::system_n<N, T>(ax, ay, vx, vy))
            return false;
        const T p3 = R<T>(static_cast<ld>(vx) * H0);
        const T p4 = R<T>(static_cast<ld>(vy) * H0);
        // k4 = h (fx, fy)((x, y) + k3)
        ax = R<T>(static_cast<ld>(x) + p3);
        ay = R<T>(static_cast<ld>(y) + p4);
        if (!rhs::system_n<N, T>(ax, ay, vx, vy))
            return false;
        const T p5 = R<T>(static_cast<ld>(vx) * H0);
        const T p6 = R<T>(static_cast<ld>(vy) * H0);
        // (x, y) + (k1 + 2 k2 + 2 k3 + k4) / 6
        r.y = R<T>(((static_cast<ld>(p2) + p4) * 2 + f2 + p6) / 6 + yi);
        r.x = R<T>(((static_cast<ld>(p1) + p3) * 2 + f1 + p5) / 6 + xi);
    }
    return true;
}

// One step of method Mt on equation N; method 0 (no such method) leaves the
// point where it is.
template <int Mt, int N, bool System = is_system<N>, typename T = float> bool step_of(RunOf<T>& r)
{
    if constexpr (Mt == 1)
        return euler<N, System, T>(r);
    else if constexpr (Mt == 2)
        return heun<N, System, T>(r);
    else if constexpr (Mt == 3)
        return controlled_euler<N, System, T>(r);
    else if constexpr (Mt == 4)
        return runge_kutta<N, System, T>(r);
    else
        return true;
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

// The tests of equation N at the new point and, with Draw, its plotting;
// false when the run ends there, after end(why, shown) was called: shown
// tells whether the point was drawn. Equations 1 and 2 do not draw a failing
// point, equations 3, 5, 6 and 7 draw it before the run ends.
template <int N, bool Draw, typename T, typename End>
bool check_point(const RunOf<T>& r, const Plot& p, int16_t col, End&& end)
{
    const T x = r.x;
    const T y = r.y;
    const T fx = abs_n(x);
    const T fy = abs_n(y);
    auto plot = [&]([[maybe_unused]] auto eq8) {
        if constexpr (Draw)
            plot_point<decltype(eq8)::value>(p, x, y, col);
    };
    using plain = std::false_type;
    if constexpr (N == 1) {
        if (fy > 1 && abs_n(R<T>(static_cast<ld>(fy) - 1)) > Eps)
            return end(run_end::undefined, false);
        plot(plain {});
    } else if constexpr (N == 2) {
        if (static_cast<ld>(fy) - 2 * static_cast<ld>(fx) <= -static_cast<ld>(Eps)
            || (x == 0 && y == 0))
            return end(run_end::undefined, false);
        if (y > 0 && fx < 0.001)
            return end(run_end::infinite, false);
        plot(plain {});
    } else if constexpr (N == 3) {
        plot(plain {});
        if (fy < eps64)
            return end(run_end::infinite, true);
    } else if constexpr (N == 5 || N == 7) {
        plot(plain {});
        const double dy1 = std::fabs(static_cast<double>(static_cast<ld>(fy) - 1));
        if (dy1 < eps64 && fx < eps64)
            return end(run_end::undefined, true);
        if (dy1 < eps64 && fx > eps64)
            return end(run_end::infinite, true);
    } else if constexpr (N == 6) {
        plot(plain {});
        const ld half_sq = static_cast<ld>(0.5) * x * x;
        if (-half_sq > y && std::fabs(static_cast<double>(half_sq + y)) >= p.yy_step)
            return end(run_end::undefined, true);
    } else {
        plot(std::bool_constant<N == 8> {});
    }
    return true;
}

// The tests and the plotting of the screen's run; false when a message
// ended the run.
template <int N> bool check_and_plot(const Run& r, const Plot& p, int16_t col)
{
    return check_point<N, true>(r, p, col, [](run_end why, bool) {
        message(help_of(why));
        return false;
    });
}

// The tests alone: run_end::none when the run goes on.
struct Verdict {
    run_end end;
    bool shown;
};

template <int N, typename T> Verdict check_only(const RunOf<T>& r, const Plot& p)
{
    Verdict v { run_end::none, true };
    check_point<N, false>(r, p, 0, [&v](run_end why, bool shown) {
        v = { why, shown };
        return false;
    });
    return v;
}

// The window test of a run: the point strictly inside the ranges.
struct Ranges {
    double minX, maxX, minY, maxY;

    template <typename T> bool inside(const RunOf<T>& r) const
    {
        return minX < r.x && r.x < maxX && minY < r.y && r.y < maxY;
    }
};

Ranges run_ranges()
{
    return { origin.minX, origin.maxX, origin.minY, origin.maxY };
}

// The loop of a run of method Mt on equation N from r: step, test, plot and
// the window test until a message, the window's edge or Esc at a pause.
template <int Mt, int N> void run_loop(Run r, int mt)
{
    const int16_t col = method_colour(mt);
    Plot plot;
    Ranges ranges;
    // What the run does not change, read at its start and after every pause.
    auto read_fixed = [&] {
        r.H0 = origin.H0;
        r.E0 = origin.E0;
        plot = run_plot();
        ranges = run_ranges();
    };
    read_fixed();
    int flag = 0;
    int ker = 0;
    do {
        if (kbhit() == 0) {
            if (!step_of<Mt, N>(r)) {
                message(kHelpUndefined);
                return;
            }
            if (!check_and_plot<N>(r, plot, col))
                return;
            flag = ranges.inside(r) ? 0 : 1;
        } else {
            // A pause: the key that caused it is dropped, the point shown.
            bioskey(0);
            display_digit(19, 3, 3, r.x);
            display_digit(20, 3, 3, r.y);
            ker = getch();
            read_fixed();
        }
    } while (ker != kEsc && flag == 0);

    if (flag == 1)
        message(kHelpLeftWindow);
}

// A run of method Mt on equation N from r without a screen: the same
// steps, tests and window test as run_loop, each stored point handed to the
// sink. Method 3 gives a point only for an accepted step; its rejected tries
// are counted into the next point. T is the number type of the run's
// values. With Grid, the fixed-step methods on a first-order equation put
// the n-th point at x = x0 + n h instead of adding h to x at every step, so
// that the x of a run does not drift by float additions.
template <int Mt, int N, typename T, bool Grid>
run_end record_loop(RunOf<T> r, long max_points, const point_sink& sink)
{
    const Plot plot = run_plot();
    const Ranges ranges = run_ranges();
    const ld x0 = r.x;
    run_point p { 0, r.x, r.y, Mt == 3 ? r.H : r.H0, 0, 0, false };
    if (!record_start(sink, p))
        return run_end::stopped;
    ld t = 0;
    int halvings = 0;
    bool doubled = false;
    run_end why = run_end::steps;
    long n = 0;
    while (n < max_points) {
        const T h = Mt == 3 ? r.H : r.H0;
        const int before = KKK;
        if (!step_of<Mt, N, is_true_system<N>, T>(r)) {
            why = run_end::undefined;
            break;
        }
        if constexpr (Grid && Mt != 3 && !is_true_system<N>)
            r.x = R<T>(x0 + (n + 1) * static_cast<ld>(h));
        const Verdict v = check_only<N>(r, plot);
        if constexpr (Mt == 3) {
            if (KKK > before) {
                // Rejected: the point stays; the screen's run plots it again.
                ++halvings;
                const run_end end = record_end(v.end, !ranges.inside(r), true);
                if (end != run_end::none) {
                    why = end;
                    break;
                }
                continue;
            }
        }
        ++n;
        t += h;
        bool more = true;
        if (v.shown) {
            p = { n, r.x, r.y, h, static_cast<double>(Mt == 3 ? t : n * static_cast<ld>(h)),
                halvings, doubled };
            more = sink.on_point(sink.context, p);
        }
        halvings = 0;
        doubled = Mt == 3 && KKK < before;
        const run_end end = record_end(v.end, !ranges.inside(r), more);
        if (end != run_end::none) {
            why = end;
            break;
        }
    }
    sink.on_end(sink.context, why);
    return why;
}

// Loop<Mt, N>::fn is the loop of method Mt on equation N.
template <int Mt, int N> struct RunLoopOf {
    static constexpr auto fn = &run_loop<Mt, N>;
};
template <typename T, bool Grid> struct RecordLoops {
    template <int Mt, int N> struct Of {
        static constexpr auto fn = &record_loop<Mt, N, T, Grid>;
    };
};

template <template <int, int> class Loop, int Mt, int... Ns>
constexpr auto loop_row(std::integer_sequence<int, Ns...>)
{
    return std::array { Loop<Mt, Ns>::fn... };
}

// table[Mt][N]: Mt 0 no method, N 0..13, 14 a system with no formulas, 15
// and 16 a lab's equation and system.
template <template <int, int> class Loop, int... Mts>
constexpr auto loop_table(std::integer_sequence<int, Mts...>)
{
    return std::array { loop_row<Loop, Mts>(
        std::make_integer_sequence<int, last_equation + 1> {})... };
}

template <typename T, bool Grid>
constexpr auto record_loops = loop_table<RecordLoops<T, Grid>::template Of>(
    std::make_integer_sequence<int, last_method + 1> {});
constexpr auto run_loops
    = loop_table<RunLoopOf>(std::make_integer_sequence<int, last_method + 1> {});

// One step as method_step makes it: the method and equation chosen at run time.
template <int Mt> bool step_on(int n, Run& r)
{
    switch (n) {
    case 1:
        return step_of<Mt, 1>(r);
    case 2:
        return step_of<Mt, 2>(r);
    case 3:
        return step_of<Mt, 3>(r);
    case 4:
        return step_of<Mt, 4>(r);
    case 5:
        return step_of<Mt, 5>(r);
    case 6:
        return step_of<Mt, 6>(r);
    case 7:
        return step_of<Mt, 7>(r);
    case 8:
        return step_of<Mt, 8>(r);
    case 9:
        return step_of<Mt, 9>(r);
    case 10:
        return step_of<Mt, 10>(r);
    case 11:
        return step_of<Mt, 11>(r);
    case 12:
        return step_of<Mt, 12>(r);
    case 13:
        return step_of<Mt, 13>(r);
    case lab_equation:
        return step_of<Mt, lab_equation>(r);
    case lab_system:
        return step_of<Mt, lab_system>(r);
    default:
        return n < 9 ? step_of<Mt, no_equation>(r) : step_of<Mt, no_system>(r);
    }
}

// The table index of equation number n.
int equation_index(int n)
{
    if ((n >= 1 && n <= 13) || n == lab_equation || n == lab_system)
        return n;
    return n < 9 ? no_equation : no_system;
}

} // namespace

bool method_step(int mt, float& x, float& y, float& H)
{
    Run r { x, y, H, origin.H0, origin.E0 };
    bool defined = true;
    switch (mt) {
    case 1:
        defined = step_on<1>(N_prim, r);
        break;
    case 2:
        defined = step_on<2>(N_prim, r);
        break;
    case 3:
        defined = step_on<3>(N_prim, r);
        break;
    case 4:
        defined = step_on<4>(N_prim, r);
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
    const Plot p = phase_plot(xx_step, yy_step);
    return N_prim == 8 ? plot_point<true>(p, x, y, col) : plot_point<false>(p, x, y, col);
}

void meth(int mt)
{
    Run r { static_cast<float>(origin.currentX), static_cast<float>(origin.currentY), 0, 0, 0 };
    FF = 0;

    step();
    r.H = origin.H0;

    // The start point itself must lie where the right-hand side is defined.
    rf(r.x, r.y);
    if (FF == 1) {
        message(kHelpUndefined);
        return;
    }
    OutStHelp(kHelpRunning);

    const int m = mt >= 1 && mt <= last_method ? mt : 0;
    run_loops[static_cast<size_t>(m)][static_cast<size_t>(equation_index(N_prim))](r, mt);
}

namespace {

template <typename T, bool Grid>
run_end record_run_in(int mt, float x0, float y0, long max_points, const point_sink& sink)
{
    RunOf<T> r { x0, y0, origin.H0, origin.H0, origin.E0 };
    KKK = 0;
    const int m = mt >= 1 && mt <= last_method ? mt : 0;
    return record_loops<T, Grid>[static_cast<size_t>(m)]
                                [static_cast<size_t>(equation_index(N_prim))](r, max_points, sink);
}

} // namespace

run_end record_run(int mt, float x0, float y0, long max_points, const point_sink& sink)
{
    return record_run_in<float, false>(mt, x0, y0, max_points, sink);
}

run_end record_run(
    int mt, float x0, float y0, long max_points, const point_sink& sink, record_arithmetic a)
{
    if (a.extended)
        return a.grid ? record_run_in<ld, true>(mt, x0, y0, max_points, sink)
                      : record_run_in<ld, false>(mt, x0, y0, max_points, sink);
    if (a.double_precision)
        return a.grid ? record_run_in<double, true>(mt, x0, y0, max_points, sink)
                      : record_run_in<double, false>(mt, x0, y0, max_points, sink);
    return a.grid ? record_run_in<float, true>(mt, x0, y0, max_points, sink)
                  : record_run_in<float, false>(mt, x0, y0, max_points, sink);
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
