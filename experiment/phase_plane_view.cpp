/*
 * Computes the equilibria and nullclines of the current equation and paints them over the phase
 * window, with a read-out beside it. Both the interactive view and the record picture go through
 * draw_phase_plane, which makes one model and passes the same results to the plot and the
 * read-out, so the two agree. A system yields equilibria with types and eigenvalues; a single
 * equation yields constant solutions, which appear in the read-out only. The phase window's frame
 * and the ranges in origin must be set beforehand, as phase_pixel scales by them.
 */
#include "experiment/phase_plane_view.h"

#include <cmath>
#include <cstdio>
#include <vector>

#include "core/config.h"
#include "experiment/rhs.h"
#include "experiment/view_texts.h"
#include "experiment/views.h"
#include "numeric/equilibria.h"
#include "numeric/nullclines.h"
#include "platform/graphics.h"
#include "platform/text_log.h"
#include "plot/catalogue.h"
#include "plot/plot_window.h"
#include "toolkit/background.h"
#include "toolkit/font.h"
#include "toolkit/keys.h"
#include "toolkit/sthelp.h"
#include "toolkit/window.h"

namespace {

// The read-out window, over the experiment menu and the start point's
// read-outs, and the view's status line.
constexpr int kReadoutWindow = 34;
constexpr int kHelpPhasePlane = 29;
// Row 0 has its baseline at 50 and row 12 at 218; a closing "..." can fall on row 13, at 232,
// still above the window's bottom at 252.
constexpr int kReadLeft = 452, kReadBaseline = 50, kReadLine = 14;
// Rows of the read-out below its legend.
constexpr int kReadRows = 13;

// The nullclines' and the markers' colours on a colour display; a
// monochrome one draws them all in its one colour, x' = 0 dotted.
constexpr int kXZeroColour = 12, kYZeroColour = 2, kMarkColour = 4;

int ink(int c)
{
    return kcr ? c : 1;
}

void define_windows()
{
    wind_make(
        kReadoutWindow, text(ViewText::equilibria_header), 444, 8, 636, 252, 1, 7, 8, 1, 1, 5, 3);
    // The 2 counts the keys listed after it; the zeros fill the unused places.
    LoadStHelp(kHelpPhasePlane, text(ViewText::help_phase_plane), -1, -1, -1, k5chf, k5ch, 2, kF5,
        kEsc, 0, 0, 0, 0, 0, 0);
}

// Whether a pixel lies strictly inside the phase window's rectangle, as
// the runs' points must.
bool inside_phase(int x, int y)
{
    // phase_pixel gives screen pixels, so Dx and Dy are added to the frame's corners here and not
    // to the point.
    const window_frame& w = frame[kPhase];
    return w.startx + Dx < x && x < w.endx + Dx && w.starty + Dy < y && y < w.endy + Dy;
}

// A nullcline: its segments joined, or (dotted) every other vertex alone.
void draw_curve(const numeric::Polyline& curve, int colour, bool dotted)
{
    setlinestyle(SOLID_LINE, 0, NORM_WIDTH);
    setcolor(colour);
    int px = 0, py = 0;
    bool have = false;
    for (size_t i = 0; i < curve.size(); ++i) {
        int x = 0, y = 0;
        // A vertex that has no pixel or lies outside breaks the curve, so no line is drawn across
        // the gap; a segment crossing the edge is dropped whole, not clipped.
        if (!phase_pixel(curve[i].x, curve[i].y, x, y) || !inside_phase(x, y)) {
            have = false;
            continue;
        }
        if (dotted) {
            // The parity is that of the vertex index, so the spacing of the dots follows that of
            // the curve's vertices.
            if (i % 2 == 0)
                putpixel(x, y, colour);
        } else if (have) {
            // The first vertex after a gap is only remembered; a line needs two visible vertices
            // in succession.
            line(px, py, x, y);
        }
        px = x;
        py = y;
        have = true;
    }
}

// The mark of an equilibrium's type at pixel (x, y), told apart by shape:
// a saddle X, a node a square (filled when stable), a focus a diamond (with
// a dot when stable), a centre a plus, a degenerate point a triangle.
void draw_mark(numeric::EquilibriumType t, int x, int y, int colour)
{
    setlinestyle(SOLID_LINE, 0, NORM_WIDTH);
    setcolor(colour);
    // bar paints in the fill style, not in the colour of setcolor, so both are set.
    setfillstyle(SOLID_FILL, colour);
    constexpr int r = 3;
    switch (t) {
    case numeric::EquilibriumType::saddle:
        line(x - r, y - r, x + r, y + r);
        line(x - r, y + r, x + r, y - r);
        break;
    case numeric::EquilibriumType::stable_node:
        bar(x - r, y - r, x + r, y + r);
        break;
    case numeric::EquilibriumType::unstable_node:
        rectangle(x - r, y - r, x + r, y + r);
        break;
    case numeric::EquilibriumType::stable_focus:
    case numeric::EquilibriumType::unstable_focus:
        // The diamond and the plus reach 4 pixels from the centre, the other marks 3.
        line(x, y - r - 1, x + r + 1, y);
        line(x + r + 1, y, x, y + r + 1);
        line(x, y + r + 1, x - r - 1, y);
        line(x - r - 1, y, x, y - r - 1);
        if (t == numeric::EquilibriumType::stable_focus)
            bar(x - 1, y - 1, x + 1, y + 1);
        break;
    case numeric::EquilibriumType::centre:
        line(x - r - 1, y, x + r + 1, y);
        line(x, y - r - 1, x, y + r + 1);
        break;
    default:
        line(x, y - r, x + r, y + r);
        line(x + r, y + r, x - r, y + r);
        line(x - r, y + r, x, y - r);
        break;
    }
}

ViewText type_text(numeric::EquilibriumType t)
{
    switch (t) {
    case numeric::EquilibriumType::saddle:
        return ViewText::type_saddle;
    case numeric::EquilibriumType::stable_node:
        return ViewText::type_stable_node;
    case numeric::EquilibriumType::unstable_node:
        return ViewText::type_unstable_node;
    case numeric::EquilibriumType::stable_focus:
        return ViewText::type_stable_focus;
    case numeric::EquilibriumType::unstable_focus:
        return ViewText::type_unstable_focus;
    case numeric::EquilibriumType::centre:
        return ViewText::type_centre;
    default:
        return ViewText::type_degenerate;
    }
}

// Takes a plain colour and applies ink itself, unlike draw_curve, draw_mark and legend_swatch,
// whose callers pass the result of ink.
void out_text(int x, int row, const char* t, int colour)
{
    UseFont(1, ink(colour));
    OutTextxy(x + Dx, kReadBaseline + row * kReadLine + Dy, t, 0);
}

// The legend's swatch of a nullcline in row `row`.
void legend_swatch(int row, int colour, bool dotted)
{
    // Raised 6 pixels from the baseline, so that the swatch runs beside the letters and not under
    // them.
    const int x0 = kReadLeft + Dx, y = kReadBaseline + row * kReadLine + Dy - 6;
    setcolor(colour);
    for (int x = x0; x <= x0 + 14; ++x)
        if (!dotted || x % 2 == 0)
            putpixel(x, y, colour);
}

void draw_readout(const numeric::Model& m, const std::vector<numeric::Equilibrium>& found,
    const std::vector<double>& solutions)
{
    UseWind(kReadoutWindow);
    out_wind();
    // The next free row; everything written below advances it, and the limits further down rely on
    // it.
    int row = 0;
    if (m.system()) {
        legend_swatch(row, ink(kXZeroColour), true);
        out_text(kReadLeft + 20, row++, text(ViewText::legend_x_zero), 0);
    }
    legend_swatch(row, ink(kYZeroColour), false);
    out_text(kReadLeft + 20, row++, text(ViewText::legend_y_zero), 0);
    ++row;
    char value[64];
    if (m.system()) {
        if (found.empty())
            out_text(kReadLeft, row++, text(ViewText::no_equilibrium), 0);
        for (const numeric::Equilibrium& e : found) {
            // An equilibrium takes three rows and is shown whole or not at all. For a system the
            // list starts at row 3, so three fit in rows 3 to 11; with a fourth, 12 + 3 > 13 and
            // "..." goes to row 12.
            if (row + 3 > kReadRows) {
                out_text(kReadLeft, row++, "...", 0);
                break;
            }
            draw_mark(e.type, kReadLeft + Dx + 4, kReadBaseline + row * kReadLine + Dy - 6,
                ink(kMarkColour));
            // Adding 0.0 turns a negative zero into a positive one, so that "-0" is not printed.
            std::snprintf(value, sizeof value, "(%.4g, %.4g)", e.x + 0.0, e.y + 0.0);
            out_text(kReadLeft + 14, row++, value, 1);
            out_text(kReadLeft + 14, row++, text(type_text(e.type)), 0);
            // Complex eigenvalues are a conjugate pair, so one line holds both: -0.5 + 2i and -0.5
            // - 2i print as "L = -0.5 +- 2i". The absolute value makes it immaterial which of them
            // comes first.
            if (e.lambda[0].imag() == 0)
                std::snprintf(value, sizeof value, "L = %.4g; %.4g", e.lambda[0].real() + 0.0,
                    e.lambda[1].real() + 0.0);
            else
                std::snprintf(value, sizeof value, "L = %.3g +- %.3gi", e.lambda[0].real() + 0.0,
                    std::fabs(e.lambda[0].imag()));
            out_text(kReadLeft + 14, row++, value, 0);
        }
    } else {
        out_text(kReadLeft, row++, text(ViewText::equilibrium_solutions), 1);
        if (solutions.empty())
            out_text(kReadLeft, row++, text(ViewText::no_equilibrium), 0);
        for (double c : solutions) {
            // The solutions start at row 3, so ten fit in rows 3 to 12 and an eleventh becomes
            // "...".
            if (row + 1 > kReadRows) {
                out_text(kReadLeft, row++, "...", 0);
                break;
            }
            std::snprintf(value, sizeof value, "y = %.6g", c + 0.0);
            out_text(kReadLeft + 14, row++, value, 0);
        }
    }
}

} // namespace

void draw_phase_plane()
{
    define_windows();
    const numeric::Model m = current_model();
    const numeric::Nullclines n = numeric::nullclines(m, kPhaseSpanX, kPhaseSpanY);
    // The nullclines come before the marks, since equilibria lie where they cross and a later
    // curve would run over the mark.
    for (const numeric::Polyline& line : n.x_zero)
        draw_curve(line, ink(kXZeroColour), true);
    for (const numeric::Polyline& line : n.y_zero)
        draw_curve(line, ink(kYZeroColour), false);
    // Only one of the two lists is filled, according to the kind of equation; the read-out takes
    // both and picks by m.system().
    std::vector<numeric::Equilibrium> found;
    std::vector<double> solutions;
    if (m.system()) {
        found = numeric::equilibria(m);
        for (const numeric::Equilibrium& e : found) {
            int x = 0, y = 0;
            // An equilibrium outside the phase window gets no mark but is still listed in the
            // read-out.
            if (phase_pixel(e.x, e.y, x, y) && inside_phase(x, y))
                draw_mark(e.type, x, y, ink(kMarkColour));
        }
    } else {
        solutions = numeric::equilibrium_solutions(m);
    }
    draw_readout(m, found, solutions);
}

int draw_phase_plane_picture()
{
    working_background(k5cf, k5cr, k5cr1);
    for (int n : { kPhase, 15, 16 }) {
        const int r = UseWind(n);
        // An error ends the picture at once; what has been drawn by then stays.
        if (r != 0)
            return r;
        out_wind();
    }
    place_phase_origin();
    for (int n : { 15, 16 }) {
        const int r = window_22_30(n);
        if (r != 0)
            return r;
    }
    // The field goes first, so that the curves and marks lie over its segments.
    field_direct();
    draw_phase_plane();
    return 0;
}

void phase_plane_view()
{
    // Made before anything is drawn, as put_back can only restore the screen as it was at this
    // point.
    const KeptScreen kept;
    draw_phase_plane();
    OutStHelp(kHelpPhasePlane);
    for (;;) {
        const int key = key_up();
        // Other keys are ignored and nothing is redrawn for them.
        if (key == kEsc || key == kF5)
            break;
    }
    kept.put_back();
}
