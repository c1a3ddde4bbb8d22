// The experiment screen with its eleven actions, the equation choice screen
// that leads to it, and the keyboard entry of the start point with its
// snapping onto special solutions.
#include "experiment/screen.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "core/config.h"
#include "core/errors.h"
#include "core/navigation.h"
#include "experiment/exact.h"
#include "experiment/lab.h"
#include "experiment/methods.h"
#include "experiment/param_entry.h"
#include "experiment/parameter_view.h"
#include "experiment/region.h"
#include "experiment/rhs.h"
#include "experiment/views.h"
#include "experiment/zoom.h"
#include "platform/graphics.h"
#include "platform/key_tables.h"
#include "platform/keyboard.h"
#include "platform/screen_input.h"
#include "plot/catalogue.h"
#include "plot/plot_window.h"
#include "toolkit/background.h"
#include "toolkit/equ.h"
#include "toolkit/font.h"
#include "toolkit/keys.h"
#include "toolkit/menu.h"
#include "toolkit/sthelp.h"
#include "toolkit/window.h"

using ld = long double;

namespace {

constexpr int kEquations = 13;

// The start-point read-outs of the phase window.
constexpr int kReadX = 19;
constexpr int kReadY = 20;

// Exact absolute value in extended precision.
ld mag(ld v)
{
    return v < 0 ? -v : v;
}

// ---------------------------------------------------------------------------
// Start-point entry

// A cursor move: pixels right (dx) and down (dy) per step, and the step.
struct Move {
    int dx;
    int dy;
    int d;
};

Move move_of(int key)
{
    constexpr int S = 2; // small step
    constexpr int B = 10; // big step (Ctrl)
    switch (key) {
    case kLeft:
        return { -1, 0, S };
    case kRight:
        return { 1, 0, S };
    case kUp:
        return { 0, -1, S };
    case kDown:
        return { 0, 1, S };
    case kHome:
        return { -1, -1, S };
    case kPgUp:
        return { 1, -1, S };
    case kEnd:
        return { -1, 1, S };
    case kPgDn:
        return { 1, 1, S };
    case kCtrlLeft:
        return { -1, 0, B };
    case kCtrlRight:
        return { 1, 0, B };
    case kCtrlHome:
        return { -1, -1, B };
    case kCtrlPgUp:
        return { 1, -1, B };
    case kCtrlEnd:
        return { -1, 1, B };
    case kCtrlPgDn:
        return { 1, 1, B };
    default:
        return { 0, 0, 0 };
    }
}

// The cursor position being edited and the start point that moves with it.
struct Cursor {
    int x;
    int y;
    float x_step;
    float y_step;

    // n pixels right (negative: left); the point follows by n pixel widths.
    void shift_x(int n)
    {
        if (n == 0)
            return;
        x += n;
        origin.currentX
            = static_cast<double>(static_cast<ld>(origin.currentX) + n * static_cast<ld>(x_step));
    }
    // n pixels down (negative: up); screen y grows downwards, the model's upwards.
    void shift_y(int n)
    {
        if (n == 0)
            return;
        y += n;
        origin.currentY
            = static_cast<double>(static_cast<ld>(origin.currentY) - n * static_cast<ld>(y_step));
    }
};

// The cursor's range: a step that would leave [l, r] x [t, u] is taken back.
struct Bounds {
    int l, r, t, u;
};

// A place the cursor can reach nearest to `p` along one axis, from `c` in
// steps of 2, strictly inside (lo, hi) where the cursor shows.
int reachable(int c, int p, int lo, int hi)
{
    const int d = p - c;
    int q = c + 2 * ((std::abs(d) + 1) / 2) * (d < 0 ? -1 : 1);
    while (q <= lo)
        q += 2;
    while (q >= hi)
        q -= 2;
    return q;
}

// The keys that move the cursor from (x, y) to the reachable place nearest
// to the point (px, py): the diagonals first, then across, then up or down,
// big steps (Ctrl) before small ones. Up and down have no big step: a
// vertical run of 20 pixels is a big diagonal there and back. Each key keeps
// the cursor inside its range, so that no step is taken back.
std::vector<uint16_t> keys_to_point(int x, int y, const Bounds& b, int px, int py)
{
    const int tx = reachable(x, px, b.l, b.r);
    const int ty = reachable(y, py, b.t, b.u);
    std::vector<uint16_t> keys;
    auto go = [&](uint16_t key, int dx, int dy) {
        keys.push_back(key);
        x += dx;
        y += dy;
    };
    const int sx = tx < x ? -1 : 1, sy = ty < y ? -1 : 1;
    const auto diagonal = [](int hx, int hy, bool big) {
        if (hy < 0)
            return hx < 0 ? (big ? keys::ctrl_home : keys::home)
                          : (big ? keys::ctrl_pgup : keys::pgup);
        return hx < 0 ? (big ? keys::ctrl_end : keys::end) : (big ? keys::ctrl_pgdn : keys::pgdn);
    };
    for (int step : { 10, 2 })
        while (std::abs(tx - x) >= step && std::abs(ty - y) >= step)
            go(diagonal(sx, sy, step == 10), sx * step, sy * step);
    for (int step : { 10, 2 })
        while (std::abs(tx - x) >= step)
            go(sx < 0 ? (step == 10 ? keys::ctrl_left : keys::left)
                      : (step == 10 ? keys::ctrl_right : keys::right),
                sx * step, 0);
    while (std::abs(ty - y) >= 20) {
        const int hx = x - 10 >= b.l ? -1 : 1;
        go(diagonal(hx, sy, true), hx * 10, sy * 10);
        go(diagonal(-hx, sy, true), -hx * 10, sy * 10);
    }
    while (ty != y)
        go(sy < 0 ? keys::up : keys::down, 0, sy * 2);
    return keys;
}

// Prints the start point in the read-outs of plot window num.
void show_start_point(int num)
{
    display_digit(num + 14, 3, 3, static_cast<float>(origin.currentX));
    display_digit(num + 15, 3, 3, static_cast<float>(origin.currentY));
}

// The cursor column of the start point after a snap: the plot area's left
// edge plus the point's distance from minX in pixels. A pixel width that is
// zero or not a number (an all-zero catalogue), or a distance no screen
// holds, leaves the column as it was.
void place_cursor_column(window_frame& w, float x_step)
{
    if (!(x_step > 0))
        return;
    const ld kp = (static_cast<ld>(origin.currentX) - origin.minX) / x_step;
    constexpr ld limit = 1.0e6L;
    if (!(kp > -limit && kp < limit))
        return;
    w.cursorx = w.startx + Dx + 8 + static_cast<int>(kp);
}

// ---------------------------------------------------------------------------
// Experiment screen

// How a drawing or an action ended.
struct Outcome {
    enum Kind { ok, window_failed, reported } kind;
    int code; // of the failed UseWind
};

constexpr Outcome kOk { Outcome::ok, 0 };

Outcome window_failure(int code)
{
    return { Outcome::window_failed, code };
}

// What a zoom's redraw keeps of the screen: the current conditions (the
// ranges shown, the step, the tolerance and the start point) and the cursor.
struct KeptScreen {
    equation conditions;
    int cursorx, cursory;
    const PhaseZoom& zoom;
};

// The phase window's start point and cursor as kept, at the zoom's origin
// pixel, as window_22_30 places them for a new screen.
int place_kept_start(const KeptScreen& kept)
{
    const int r = UseWind(kPhase);
    if (r != 0)
        return r;
    window_frame& w = frame[kPhase];
    kept.zoom.place_origin_pixel();
    w.cursorx = kept.cursorx;
    w.cursory = kept.cursory;
    window_bar_cursor(kPhase);
    display_digit(17, 65, 9, static_cast<float>(origin.currentX));
    display_digit(18, 65, 9, static_cast<float>(origin.currentY));
    return 0;
}

// Draws the whole screen for equation N_prim (steps 1 to 9); with `kept`,
// again for the ranges of a zoom, the step, tolerance and start point kept.
Outcome draw_experiment_screen(const KeptScreen* kept = nullptr)
{
    N_Kadr = 1;
    working_background(k5cf, k5cr, k5cr1);
    init_current_conditions(N_prim);
    if (kept)
        origin = kept->conditions;

    for (int n : { kPhase, 6, 15, kStepPanel, kTolerancePanel, 16, 17, 18 }) {
        const int r = UseWind(n);
        if (r != 0)
            return window_failure(r);
        out_wind();
    }

    const bool lab = N_prim == lab_equation || N_prim == lab_system;
    int r = lab ? write_lab_caption(6) : WriteEqu(N_prim + 5, 6);
    if (r == 0)
        r = UseMenu(5);
    if (r != 0) {
        Errorg(r);
        return { Outcome::reported, 0 };
    }
    menu_out();
    NulStHelp();
    OutStHelp(kHelpExperiment);

    for (int n : { kPhase, 15, kStepPanel, kTolerancePanel, 16 }) {
        if (!kept)
            r = window_22_30(n);
        else if (n == kPhase)
            r = place_kept_start(*kept);
        else if (n == 15 || n == 16)
            r = line_size(n, n == 15 ? kept->zoom.decimals_x() : kept->zoom.decimals_y());
        else
            r = window_22_30(n);
        if (r != 0)
            return window_failure(r);
    }
    reg_yes();
    return kOk;
}

// The screen drawn again after a zoom: the field too when it was shown, the
// menu's mark where it was.
Outcome redraw_zoomed(const PhaseZoom& zoom, bool field, int& num)
{
    const KeptScreen kept { origin, frame[kPhase].cursorx, frame[kPhase].cursory, zoom };
    const int mark = num;
    const Outcome drawn = draw_experiment_screen(&kept);
    if (drawn.kind != Outcome::ok)
        return drawn;
    if (field) {
        const int r = UseWind(kPhase);
        if (r != 0)
            return window_failure(r);
        field_direct();
        reg_yes();
    }
    num = NumMarkGo(0);
    for (int i = 0; num != mark && i < 64; ++i)
        num = NumMarkGo(1);
    return kOk;
}

// The run's own read-out of its last point is replaced by the start point.
Outcome start_point_readout()
{
    UseFont(1, frame[kPhase].cr2);
    int r = display_digit(kReadX, 3, 3, static_cast<float>(origin.currentX));
    if (r == 0)
        r = display_digit(kReadY, 3, 3, static_cast<float>(origin.currentY));
    return r == 0 ? kOk : window_failure(r);
}

// Menu items 2 to 11.
Outcome perform_item(int item)
{
    if (item < 2 || item > 11) {
        Errorg(2);
        return { Outcome::reported, 0 };
    }
    // Items 4 and 5 edit the step and the tolerance in their panels; all
    // others work in the phase window.
    const int window = item == 4 ? kStepPanel : item == 5 ? kTolerancePanel : kPhase;

    switch (item) {
    case 2:
        NulStHelp();
        break;
    case 3:
        OutStHelp(kHelpMove);
        break;
    case 4:
    case 5:
        OutStHelp(kHelpParameter);
        break;
    default:
        break;
    }
    const int r = UseWind(window);
    if (r != 0)
        return window_failure(r);

    switch (item) {
    case 2:
        field_direct();
        reg_yes();
        return kOk;
    case 3:
        move_cursor(kPhase);
        return kOk;
    case 4:
    case 5:
        paramets(window);
        return kOk;
    case 6:
    case 7:
    case 9:
        meth(item - 5);
        return start_point_readout();
    case 8:
        KKK = 0;
        meth(3);
        return start_point_readout();
    case 10:
        exsol();
        return start_point_readout();
    default: // 11: the phase window empty again, with its region and cursor
        out_wind();
        reg_yes();
        draw_bar(kPhase);
        return kOk;
    }
}

} // namespace

// ---------------------------------------------------------------------------

ScreenResult Kadr4()
{
    standard_background(k4cf, k4cr, k4cr1);
    const int r = UseMenu(4);
    if (r != 0) {
        Errorg(r);
        return kEnded;
    }
    menu_out();
    NulStHelp();
    OutStHelp(kHelpExperimentMenu);
    int num = NumMarkGo(0);

    for (;;) {
        switch (menu_key(num)) {
        case kEnter: {
            const int item = NumActiveGo(num);
            // No item marked (a menu without a highlight): there is no
            // equation to take up.
            const int count
                = lab_open() ? static_cast<int>(current_lab.equations.size()) : kEquations;
            if (item < 1 || item > count) {
                Errorg(2);
                return kEnded;
            }
            if (lab_open())
                take_lab_equation(item - 1);
            else
                N_prim = static_cast<int16_t>(item);
            // Called from the main menu, the choice opens the experiment
            // screen; called from the experiment screen, it returns to it,
            // which draws itself again for the new equation.
            if (N_kadr == 1) {
                N_kadr = 4;
                Kadr5();
            }
            return kLeftExperiment;
        }
        case kEsc:
            return kLeftExperiment;
        default:
            Errorg(2);
            return kEnded;
        }
    }
}

ScreenResult Kadr5()
{
    // The zoomed ranges live as long as the screen; leaving it, or choosing
    // an equation, gives back the equation's own.
    PhaseZoom zoom;
    for (;;) {
        const Outcome drawn = draw_experiment_screen();
        if (drawn.kind == Outcome::window_failed)
            return window_failed(drawn.code);
        if (drawn.kind == Outcome::reported)
            return kEnded;
        int num = NumMarkGo(0);
        place_phase_origin();
        // Whether the direction field is on the phase window, for a zoom to
        // draw it again.
        bool field = false;
        // The last method run on the phase window, for its audio trace.
        LastRun last_run;

        bool redraw = false;
        while (!redraw) {
            const int key = menu_key(num);
            switch (key) {
            case kF10:
                return kLeftExperiment;
            case kZoomIn:
            case kZoomOut:
            case kZoomReset: {
                if (!zoom.apply(key))
                    break;
                const Outcome done = redraw_zoomed(zoom, field, num);
                if (done.kind == Outcome::window_failed)
                    return window_failed(done.code);
                if (done.kind == Outcome::reported)
                    return kEnded;
                break;
            }
            case kF1:
            case kF2:
            case kF3:
            case kF4:
            case kF5:
                // A view, or the page of the views, puts the screen back.
                open_view(key, last_run);
                OutStHelp(kHelpExperiment);
                break;
            case kF6:
                // A turned parameter is a new equation for the screen.
                redraw = parameter_view();
                if (!redraw)
                    OutStHelp(kHelpExperiment);
                break;
            case kEnter: {
                num = NumActiveGo(num);
                if (num == 1) {
                    // The equation choice may set a new N_prim.
                    zoom.give_back();
                    Kadr4();
                    redraw = true;
                    break;
                }
                const Outcome done = perform_item(num);
                if (done.kind == Outcome::window_failed)
                    return window_failed(done.code);
                if (done.kind == Outcome::reported)
                    return kEnded;
                // After the run: its step is the one its sign prompt left.
                if (num >= 6 && num <= 9)
                    last_run = LastRun::of_screen(num - 5);
                else if (num == 11)
                    last_run = {};
                if (num == 2 || num == 11)
                    field = num == 2;
                OutStHelp(kHelpExperiment);
                break;
            }
            default:
                Errorg(2);
                return kEnded;
            }
        }
    }
}

void move_cursor(int num)
{
    window_frame& w = frame[num];
    Cursor c { w.cursorx, w.cursory, phase_pixel_width(), phase_pixel_height() };
    // The cursor stays strictly inside the plot area; the right bound is one
    // pixel further out than the left one.
    const int L = w.startx + Dx + 8;
    const int R = w.endx + Dx - 7;
    const int T = w.starty + Dy + 5;
    const int U = w.endy + Dy - 5;
    PhaseEdges edges {};
    const bool lab = N_Kadr == 1 && lab_phase_edges(edges);
    // A point in the phase window moves the cursor there through the keys.
    const screen_input::PointScope pointing([&](int x, int y) {
        if (x < w.startx + Dx || x > w.endx + Dx || y < w.starty + Dy || y > w.endy + Dy)
            return std::vector<uint16_t> {};
        return keys_to_point(c.x, c.y, Bounds { L, R, T, U }, x, y);
    });

    int key;
    do {
        // Unfiltered: the 0 before an extended key's scan code is a key of
        // its own, which moves nothing.
        key = getch();
        deact_bar_cursor(num);

        const Move m = move_of(key);
        c.shift_x(m.dx * m.d);
        c.shift_y(m.dy * m.d);
        if (lab) {
            // A lab's cursor reaches the edges of its ranges: a step that
            // would cross one stops on it, the start point on the edge.
            if (c.x <= edges.left) {
                c.x = edges.left;
                origin.currentX = origin.minX;
            }
            if (c.x >= edges.right) {
                c.x = edges.right;
                origin.currentX = origin.maxX;
            }
            if (c.y <= edges.top) {
                c.y = edges.top;
                origin.currentY = origin.maxY;
            }
            if (c.y >= edges.bottom) {
                c.y = edges.bottom;
                origin.currentY = origin.minY;
            }
        } else {
            // A step that crossed a bound is taken back.
            if (c.x < L)
                c.shift_x(m.d);
            if (c.x > R)
                c.shift_x(-m.d);
            if (c.y < T)
                c.shift_y(m.d);
            if (c.y > U)
                c.shift_y(-m.d);
        }

        // On a bound itself the cursor stays hidden and keeps its stored
        // place; a lab's shows on its edges too.
        if (lab || (L < c.x && c.x < R && T < c.y && c.y < U)) {
            w.cursorx = c.x;
            w.cursory = c.y;
            window_bar_cursor(num);
        }
        if (N_Kadr == 1)
            show_start_point(num);
    } while (key != kEnter);

    if (N_Kadr != 1)
        return;
    const double before = origin.currentX;
    take_if(c.x_step, c.y_step, kEnter);
    if (origin.currentX != before) {
        deact_bar_cursor(num);
        place_cursor_column(w, c.x_step);
        window_bar_cursor(num);
    }
    UseFont(1, w.cr2);
    show_start_point(num);
}

int take_if(float x_step, float y_step, int /*key*/)
{
    double& X = origin.currentX;
    double& Y = origin.currentY;
    const float ax = static_cast<float>(mag(X));
    const float ay = static_cast<float>(mag(Y));
    const int sx = X < 0 ? -1 : 1;
    const int sy = Y < 0 ? -1 : 1;
    // Within one pixel height (or width).
    auto near_y = [&](ld v) { return mag(v) < y_step; };
    auto near_x = [&](ld v) { return mag(v) < x_step; };

    switch (N_prim) {
    case 1:
    case 4: // y = +-1
        if (near_y(static_cast<ld>(ay) - 1))
            Y = sy;
        break;
    case 2: // the envelope y = +-2|x|
        if (near_y(static_cast<ld>(ay) - 2 * static_cast<ld>(ax))) {
            X = static_cast<double>(sx * static_cast<ld>(ay) / 2);
            Y = static_cast<double>(sy * 2 * mag(X));
        }
        break;
    case 3: // y = +-2
        if (near_y(static_cast<ld>(ay) - 2))
            Y = 2 * sy;
        break;
    case 5: // y = 0, then y = -0.5
        if (near_y(ay))
            Y = 0;
        if (near_y(2 * static_cast<ld>(Y) + 1))
            Y = -0.5;
        break;
    case 6: // the parabola y = -x^2/2
        // Above the x axis there is no point of the parabola to move to
        // (the square root below would be of a negative number).
        if (Y <= 0 && near_y(0.5 * static_cast<ld>(X) * X + Y)) {
            X = sx * std::sqrt(static_cast<double>(-2 * static_cast<ld>(Y)));
            Y = static_cast<double>(-0.5 * static_cast<ld>(X) * X);
        }
        break;
    case 8: // y = 1
        if (near_y(static_cast<ld>(Y) - 1))
            Y = 1;
        break;
    case 9: // the singular points (0, +-1), then y = 0 and y = -0.5
        if (near_y(static_cast<ld>(ay) - 1) && near_x(ax)) {
            Y = sy;
            X = 0;
        }
        if (near_y(ay))
            Y = 0;
        if (near_y(2 * static_cast<ld>(Y) + 1))
            Y = -0.5;
        break;
    case 10:
    case 11:
    case 12: // the equilibrium at the origin
        if (near_y(ay) && near_x(ax)) {
            X = 0;
            Y = 0;
        }
        break;
    default:
        break;
    }
    return 0;
}
