// What the text unit of the graphics layer shares with the drawing unit: the
// current colour, the viewport and the clip rectangle. Not for the program.
#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>

namespace gfx {

// An inclusive rectangle of screen pixels; empty when x0 > x1 or y0 > y1.
struct Clip {
    int64_t x0, y0, x1, y1;
    bool contains(int64_t x, int64_t y) const { return x >= x0 && x <= x1 && y >= y0 && y <= y1; }
    bool empty() const { return x0 > x1 || y0 > y1; }
};

inline Clip intersect(const Clip& a, const Clip& b)
{
    return { std::max(a.x0, b.x0), std::max(a.y0, b.y0), std::min(a.x1, b.x1),
        std::min(a.y1, b.y1) };
}

// The rectangle between two corners given in any order.
inline Clip normalised(int64_t x1, int64_t y1, int64_t x2, int64_t y2)
{
    return { std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2) };
}

// Where drawing may go now: the screen, or the viewport within it when its
// clip flag is set.
Clip clip_rect();
// Offset of the viewport: a drawing coordinate plus this is a screen pixel.
int64_t origin_x();
int64_t origin_y();
// The stored pixel value for a colour: 0-15, or 0/1 on a monochrome screen.
uint8_t ink(int color);
// The current drawing colour as stored.
uint8_t current_ink();
// Sets a screen pixel already known to lie inside clip_rect().
void plot(int64_t x, int64_t y, uint8_t value);

// A byte of eight one-bit pixels, bit 7 leftmost (an image block's plane
// strip, the flood fill's mask), as the eight bytes of a word in screen
// order, each 0 or 1.
inline constexpr std::array<uint64_t, 256> spread_bits = [] {
    std::array<uint64_t, 256> t {};
    for (unsigned b = 0; b < 256; ++b)
        for (unsigned i = 0; i < 8; ++i)
            if ((b >> (7 - i)) & 1)
                t[b] |= uint64_t { 1 } << (8 * i);
    return t;
}();
// The bytes of such a word go to memory from its low end.
static_assert(std::endian::native == std::endian::little);

// Text settings back to their defaults (the drawing unit's reset calls it).
void text_reset();

} // namespace gfx
