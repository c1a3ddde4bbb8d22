// Small probes of the screen for the graphics tests.
#pragma once

#include <algorithm>
#include <climits>
#include <cstdint>

#include "platform/graphics.h"
#include "platform/reset.h"

namespace probe {

struct Box {
    int x0 = INT_MAX, y0 = INT_MAX, x1 = INT_MIN, y1 = INT_MIN;
    bool empty() const { return x0 > x1; }
    bool operator==(const Box&) const = default;
};

// Number of screen pixels of value `v`.
inline long count(uint8_t v)
{
    const auto& p = screen().pixels();
    return static_cast<long>(std::count(p.begin(), p.end(), v));
}

// Number of non-zero pixels in the inclusive rectangle.
inline long lit_in(int x0, int y0, int x1, int y1)
{
    long n = 0;
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x)
            n += screen().get_pixel(x, y) != 0;
    return n;
}

// Bounding box of the non-zero pixels of the whole screen.
inline Box lit_box()
{
    Box b;
    const Framebuffer& f = screen();
    for (int y = 0; y < f.height(); ++y)
        for (int x = 0; x < f.width(); ++x)
            if (f.at(x, y)) {
                b.x0 = std::min(b.x0, x);
                b.y0 = std::min(b.y0, y);
                b.x1 = std::max(b.x1, x);
                b.y1 = std::max(b.y1, y);
            }
    return b;
}

inline void start_ega()
{
    platform_reset();
    int d = EGA, m = EGAHI;
    initgraph(&d, &m, "");
}

} // namespace probe
