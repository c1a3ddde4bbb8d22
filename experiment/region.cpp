// The region where the right-hand side is undefined: boundary segments in
// colour 1 through the trajectories' mapping, then a flood fill that stops at
// them and at the inner outline of the phase window (also colour 1); a lab's
// region pixel by pixel in the same look.
#include "experiment/region.h"

#include <cstdint>
#include <vector>

#include "core/config.h"
#include "experiment/exact.h"
#include "experiment/rhs.h"
#include "platform/graphics.h"
#include "plot/catalogue.h"
#include "plot/plot_window.h"
#include "toolkit/window.h"

using ld = long double;

namespace {

// Boundary colour, and the fill's border colour.
constexpr int co = 1;

// Hatch style: slanted lines in colour 7 on a colour display, wide dots in
// colour 1 on a monochrome one.
void region_fill_style()
{
    const int cry1 = kcr != 0 ? LTSLASH_FILL : WIDE_DOT_FILL;
    const int cry2 = kcr != 0 ? 7 : 1;
    setfillstyle(cry1, cry2);
}

// A boundary segment from the first end (rigxp, rigyp) to the second (rigx, rigy).
void segment(float rigxp, float rigyp, float rigx, float rigy)
{
    display_faza_window(5, rigx, rigy, rigxp, rigyp, co);
}

// The parabola y = -x^2/2 as a chain of chords 0.1 wide from x = -2, the
// increments accumulated in float; chords with an end outside the window
// are skipped by the segment routine.
void parabola_chords()
{
    float rigxp = -2;
    float rigyp = -2;
    do {
        const float rigx = static_cast<float>(static_cast<ld>(rigxp) + 0.1);
        const float rigy = static_cast<float>((-static_cast<ld>(rigx) * rigx) / 2);
        segment(rigxp, rigyp, rigx, rigy);
        rigxp = rigx;
        rigyp = rigy;
    } while (!(rigxp > 3));
}

// A lab's region, pixel by pixel: every pixel of the plot area where the
// right-hand side is undefined, in colour 1 where a neighbour is defined,
// elsewhere in the region's fill pattern and colour.
void lab_region(int left, int right, int top, int bottom)
{
    const window_frame& w = frame[kPhase];
    const float xs = phase_pixel_width();
    const float ys = phase_pixel_height();
    if (xs == 0 || ys == 0)
        return;
    // The plot area is strictly inside the window's outer rectangle.
    const int cols = right - left - 1;
    const int rows = bottom - top - 1;
    if (cols <= 0 || rows <= 0)
        return;
    std::vector<uint8_t> undefined(static_cast<size_t>(cols) * rows);
    const int16_t ff = FF;
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < cols; ++c) {
            const float x = static_cast<float>(static_cast<ld>(left + 1 + c - w.middlex) * xs);
            const float y = static_cast<float>(static_cast<ld>(w.middley - (top + 1 + r)) * ys);
            rf(x, y);
            undefined[static_cast<size_t>(r) * cols + c] = FF == 1 ? 1 : 0;
        }
    }
    FF = ff;
    auto at = [&](int c, int r) {
        // Beyond the plot area counts as the region itself: no boundary there.
        if (c < 0 || c >= cols || r < 0 || r >= rows)
            return true;
        return undefined[static_cast<size_t>(r) * cols + c] != 0;
    };
    region_fill_style();
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < cols; ++c) {
            if (!at(c, r))
                continue;
            const int px = left + 1 + c;
            const int py = top + 1 + r;
            if (!at(c - 1, r) || !at(c + 1, r) || !at(c, r - 1) || !at(c, r + 1))
                putpixel(px, py, co);
            else
                bar(px, py, px, py);
        }
    }
}

} // namespace

void reg_yes()
{
    const window_frame& w = frame[kPhase];
    const int left = w.startx + Dx;
    const int right = w.endx + Dx;
    const int top = w.starty + Dy;
    const int bottom = w.endy + Dy;

    switch (N_prim) {
    case 1:
        segment(-4, 1, 4, 1);
        region_fill_style();
        floodfill(left + 200, top + 10, co);
        segment(-4, -1, 4, -1);
        region_fill_style();
        floodfill(left + 200, bottom - 10, co);
        break;
    case 2:
        segment(-5, 10, 5, -10);
        segment(-5, -10, 5, 10);
        region_fill_style();
        floodfill(left + 20, top + 120, co);
        floodfill(right - 20, top + 120, co);
        break;
    case 3:
        segment(-3, 2, 3, 2);
        region_fill_style();
        floodfill(left + 200, top + 10, co);
        segment(-3, -2, 3, -2);
        region_fill_style();
        floodfill(left + 200, bottom - 10, co);
        break;
    case 6:
        parabola_chords();
        region_fill_style();
        floodfill(left + 200, bottom - 20, co);
        break;
    case lab_equation:
    case lab_system:
        lab_region(left, right, top, bottom);
        break;
    default:
        break;
    }
}
