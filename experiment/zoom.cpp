#include "experiment/zoom.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "core/config.h"
#include "experiment/rhs.h"
#include "plot/plot_window.h"
#include "toolkit/window.h"

using ld = long double;

namespace {

// Decimals that tell ticks `spacing` apart: one more than the first
// significant digit of the spacing needs, from one to `most` (what the
// axis's strip has room for).
int decimals_for(ld spacing, int most)
{
    if (!(spacing > 0) || !std::isfinite(static_cast<double>(spacing)))
        return 1;
    const int d = static_cast<int>(std::ceil(-std::log10(static_cast<double>(spacing)))) + 1;
    return std::clamp(d, 1, most);
}

} // namespace

PhaseZoom::~PhaseZoom()
{
    give_back();
}

bool PhaseZoom::takes(int key)
{
    return key == kZoomIn || key == kZoomOut || key == kZoomReset;
}

PhaseZoom::Ranges PhaseZoom::shown()
{
    return { origin.minX, origin.maxX, origin.minY, origin.maxY };
}

void PhaseZoom::show(const Ranges& r)
{
    origin.minX = r.min_x;
    origin.maxX = r.max_x;
    origin.minY = r.min_y;
    origin.maxY = r.max_y;
}

bool PhaseZoom::apply(int key)
{
    window_frame& w = frame[kPhase];
    if (key == kZoomReset) {
        if (!m_changed)
            return false;
        const double x0 = origin.currentX, y0 = origin.currentY;
        give_back();
        place_phase_origin();
        // The start point where the zoom began keeps its pixel; another is
        // put on its own pixel, the cursor inside the plot area.
        if (x0 == m_own_start_x && y0 == m_own_start_y) {
            w.cursorx = m_own_cursor_x;
            w.cursory = m_own_cursor_y;
        } else {
            int px = 0, py = 0;
            if (phase_pixel(x0, y0, px, py)) {
                w.cursorx = std::clamp(px, w.startx + Dx + 8, w.endx + Dx - 7);
                w.cursory = std::clamp(py, w.starty + Dy + 5, w.endy + Dy - 5);
            }
        }
        return true;
    }
    if (key != kZoomIn && key != kZoomOut)
        return false;
    const bool in = key == kZoomIn;
    if (in ? m_level >= kMaxIn : m_level <= -kMaxOut)
        return false;
    // Back at the screen's own scale from the same start point: its own
    // ranges and pixels, as the reset gives them, not a rounding of them.
    if (m_changed && m_level == (in ? -1 : 1) && origin.currentX == m_own_start_x
        && origin.currentY == m_own_start_y)
        return apply(kZoomReset);
    const Ranges r = shown();
    const ld width = static_cast<ld>(r.max_x) - r.min_x;
    const ld height = static_cast<ld>(r.max_y) - r.min_y;
    if (!(width > 0) || !(height > 0) || !std::isfinite(static_cast<double>(width))
        || !std::isfinite(static_cast<double>(height)))
        return false;
    if (!m_changed) {
        m_own = r;
        m_own_start_x = origin.currentX;
        m_own_start_y = origin.currentY;
        m_own_cursor_x = w.cursorx;
        m_own_cursor_y = w.cursory;
        m_changed = true;
    }
    // Each edge moves toward (or away from) the start point by the factor,
    // which keeps the point's place in the window.
    const ld f = in ? 0.5L : 2.0L;
    const ld x0 = origin.currentX, y0 = origin.currentY;
    show({ static_cast<double>(x0 - (x0 - r.min_x) * f),
        static_cast<double>(x0 + (r.max_x - x0) * f), static_cast<double>(y0 - (y0 - r.min_y) * f),
        static_cast<double>(y0 + (r.max_y - y0) * f) });
    m_level += in ? 1 : -1;
    // The origin pixel that puts the start point on the cursor: the point's
    // pixel counted from an origin pixel at (0, 0), taken from the cursor.
    w.middlex = 0;
    w.middley = 0;
    int px = 0, py = 0;
    phase_pixel(x0, y0, px, py);
    m_middle_x = w.cursorx - px;
    m_middle_y = w.cursory - py;
    place_origin_pixel();
    return true;
}

void PhaseZoom::give_back()
{
    if (m_changed)
        show(m_own);
    m_changed = false;
    m_level = 0;
}

void PhaseZoom::place_origin_pixel() const
{
    if (!m_changed) {
        place_phase_origin();
        return;
    }
    frame[kPhase].middlex = m_middle_x;
    frame[kPhase].middley = m_middle_y;
}

int PhaseZoom::decimals_x() const
{
    // The x axis has six tick spaces (two on equation 8's).
    const int spaces = N_prim == 8 ? 2 : 6;
    return m_changed ? decimals_for((static_cast<ld>(origin.maxX) - origin.minX) / spaces, 3) : 0;
}

int PhaseZoom::decimals_y() const
{
    if (!m_changed)
        return 0;
    // The vertical labels stand closer: two decimals at most, and fewer
    // where a label would be longer than four characters.
    const int spaces = N_prim == 8 ? 2 : 4;
    const ld step = (static_cast<ld>(origin.maxY) - origin.minY) / spaces;
    int d = decimals_for(step, 2);
    for (; d > 1; --d) {
        bool fits = true;
        for (int i = 0; i <= spaces; ++i) {
            char label[32];
            std::snprintf(
                label, sizeof label, "%.*f", d, static_cast<double>(origin.maxY - step * i));
            fits = fits && std::strlen(label) <= 4;
        }
        if (fits)
            break;
    }
    return d;
}
