// The graphics layer: screen modes, drawing state, primitives, fill
// patterns and flood fill (image blocks are in graphics_image.cpp, text in
// bgi_text.cpp). Every public primitive translates its arguments by the
// viewport and clips them once, in 64-bit arithmetic, so that no argument can
// reach outside the framebuffer; the span helpers below take rectangles that
// are already clipped.
#include "platform/graphics.h"

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

#include "platform/graphics_state.h"
#include "platform/text_log.h"

namespace {

// 8 x 8 fill patterns, one byte per row, bit 7 leftmost, looked up with the
// absolute screen position so that neighbouring bars join seamlessly.
constexpr uint8_t fill_patterns[12][8] = {
    { 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00 }, // 0 empty
    { 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF }, // 1 solid
    { 0xFF, 0xFF, 0x00, 0x00, 0xFF, 0xFF, 0x00, 0x00 }, // 2 horizontal lines
    { 0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80 }, // 3 thin slashes
    { 0x07, 0x0E, 0x1C, 0x38, 0x70, 0xE0, 0xC1, 0x83 }, // 4 slanted lines
    { 0xE0, 0x70, 0x38, 0x1C, 0x0E, 0x07, 0x83, 0xC1 }, // 5 back-slanted lines
    { 0x80, 0x40, 0x20, 0x10, 0x08, 0x04, 0x02, 0x01 }, // 6 thin back-slashes
    { 0xFF, 0x88, 0x88, 0x88, 0xFF, 0x88, 0x88, 0x88 }, // 7 hatch
    { 0x81, 0x42, 0x24, 0x18, 0x18, 0x24, 0x42, 0x81 }, // 8 cross-hatch
    { 0xCC, 0x33, 0xCC, 0x33, 0xCC, 0x33, 0xCC, 0x33 }, // 9 interleave
    { 0x80, 0x00, 0x08, 0x00, 0x80, 0x00, 0x08, 0x00 }, // 10 wide dots
    { 0x88, 0x00, 0x22, 0x00, 0x88, 0x00, 0x22, 0x00 }, // 11 close dots
};

// Dotted lines: two pixels on, two off, counted from the line's first pixel.
constexpr unsigned dotted_pattern = 0xCCCC;
constexpr unsigned solid_pattern = 0xFFFF;

// The default screen before initgraph and the EGA one.
constexpr int ega_width = 640;
constexpr int ega_height = 350;
constexpr int herc_width = 720;
constexpr int herc_height = 348;

struct Viewport {
    int64_t left = 0, top = 0, right = ega_width - 1, bottom = ega_height - 1;
    bool clip = true;
};

struct GraphState {
    bool active = false;
    bool mono = false;
    uint8_t color = 15;
    unsigned line_pattern = solid_pattern;
    bool thick = false;
    int fill_style = SOLID_FILL;
    uint8_t fill_color = 15;
    Viewport viewport;
};

GraphState g;
Framebuffer g_screen(ega_width, ega_height);
// Scratch space of the flood fill, kept between calls.
std::vector<uint8_t> g_fill_mask;
std::vector<std::pair<int32_t, int32_t>> g_fill_stack;

gfx::Clip screen_rect()
{
    return { 0, 0, g_screen.width() - 1, g_screen.height() - 1 };
}

// Drawing defaults of a fresh mode: full-screen clipping viewport, the
// brightest colour, thin solid lines, solid fill.
void set_defaults()
{
    const uint8_t top = g.mono ? 1 : 15;
    g.color = top;
    g.line_pattern = solid_pattern;
    g.thick = false;
    g.fill_style = SOLID_FILL;
    g.fill_color = top;
    g.viewport = { 0, 0, g_screen.width() - 1, g_screen.height() - 1, true };
    gfx::text_reset();
}

uint8_t pattern_value(const uint8_t* pattern, uint8_t set_value, int64_t x, int64_t y)
{
    return (pattern[y & 7] >> (7 - (x & 7))) & 1 ? set_value : 0;
}

// Fills an already clipped rectangle with the current fill pattern. The
// first eight rows are written a word of eight pixels at a time; every
// later row repeats the row eight above it, which has the same pattern row
// over the same columns.
void fill_span_rect(const gfx::Clip& r)
{
    const uint8_t* pattern = fill_patterns[g.fill_style];
    const uint8_t value = g.fill_color;
    const size_t n = static_cast<size_t>(r.x1 - r.x0 + 1);
    for (int64_t y = r.y0; y <= r.y1; ++y) {
        uint8_t* row = g_screen.row(static_cast<int>(y)) + r.x0;
        const uint8_t bits = pattern[y & 7];
        if (bits == 0xFF || bits == 0x00) {
            std::memset(row, bits ? value : 0, n);
        } else if (y - r.y0 >= 8) {
            std::memcpy(row, g_screen.row(static_cast<int>(y - 8)) + r.x0, n);
        } else {
            // The eight pixels from column r.x0 on, in screen order.
            uint8_t word[8];
            for (int i = 0; i < 8; ++i)
                word[i] = (bits >> (7 - ((r.x0 + i) & 7))) & 1 ? value : 0;
            size_t x = 0;
            for (; x + 8 <= n; x += 8)
                std::memcpy(row + x, word, 8);
            for (; x < n; ++x)
                row[x] = word[x & 7];
        }
    }
    g_screen.mark_dirty();
}

// Bresenham in (major, minor) coordinates. The pixel at major step i has the
// minor offset floor((2·i·db + da) / (2·da)), rounded half up; clipping only
// narrows the range of i, so the visible pixels are exactly those of the
// unclipped line. The products need more than 64 bits for lines that span the
// whole int range.
struct StepRange {
    int64_t first, last;
};

// Steps i of [0, da] whose minor offset m(i) lies in [klo, khi].
StepRange minor_range(int64_t da, int64_t db, int64_t klo, int64_t khi)
{
    if (db == 0)
        return klo <= 0 && khi >= 0 ? StepRange { 0, da } : StepRange { 1, 0 };
    if (khi < 0 || klo > db)
        return { 1, 0 };
    using wide = __int128;
    int64_t first = 0;
    if (klo >= 1) {
        // m(i) >= klo  <=>  i >= (2·klo − 1)·da / (2·db)
        const wide n = (wide(2) * klo - 1) * da;
        const wide d = wide(2) * db;
        first = static_cast<int64_t>((n + d - 1) / d);
    }
    int64_t last = da;
    if (khi < db) {
        // m(i) <= khi  <=>  i < (2·khi + 1)·da / (2·db)
        const wide n = (wide(2) * khi + 1) * da;
        last = static_cast<int64_t>((n - 1) / (wide(2) * db));
    }
    return { first, last };
}

// One pass of a line: the pixels (a1 + i, b1 + sb·m(i)) in (major, minor)
// coordinates, for the steps i whose pixel lies in `clip`. The step range is
// found once; the steps then move an index into the screen without further
// tests. The dash pattern counts i from the line's first end, clipped or not.
void line_pass(
    bool xmajor, int64_t a1, int64_t b1, int64_t da, int64_t db, int64_t sb, const gfx::Clip& clip)
{
    const int64_t amin = xmajor ? clip.x0 : clip.y0;
    const int64_t amax = xmajor ? clip.x1 : clip.y1;
    const int64_t bmin = xmajor ? clip.y0 : clip.x0;
    const int64_t bmax = xmajor ? clip.y1 : clip.x1;
    int64_t first = std::max<int64_t>(0, amin - a1);
    int64_t last = std::min<int64_t>(da, amax - a1);
    const int64_t klo = sb > 0 ? bmin - b1 : b1 - bmax;
    const int64_t khi = sb > 0 ? bmax - b1 : b1 - bmin;
    const StepRange minor = minor_range(da, db, klo, khi);
    first = std::max(first, minor.first);
    last = std::min(last, minor.last);
    if (first > last)
        return;

    int64_t m = 0;
    int64_t rem = 0;
    const int64_t den = 2 * da;
    if (da > 0) {
        const __int128 num = __int128(2) * first * db + da;
        m = static_cast<int64_t>(num / den);
        rem = static_cast<int64_t>(num % den);
    }
    const uint8_t value = g.color;
    const unsigned pattern = g.line_pattern;
    const int64_t width = g_screen.width();
    const int64_t a = a1 + first;
    const int64_t b = b1 + sb * m;
    uint8_t* pixels = g_screen.row(0);
    int64_t at = xmajor ? b * width + a : a * width + b;
    if (db == 0 && xmajor && pattern == solid_pattern) {
        std::memset(pixels + at, value, static_cast<size_t>(last - first + 1));
        g_screen.mark_dirty();
        return;
    }
    const int64_t major_step = xmajor ? 1 : width;
    const int64_t minor_step = (xmajor ? width : 1) * sb;
    for (int64_t i = first; i <= last; ++i) {
        if ((pattern >> (15 - (i & 15))) & 1)
            pixels[at] = value;
        at += major_step;
        rem += 2 * db;
        if (rem >= den) {
            rem -= den;
            at += minor_step;
        }
    }
    g_screen.mark_dirty();
}

void draw_line(int64_t x1, int64_t y1, int64_t x2, int64_t y2)
{
    const gfx::Clip clip = gfx::clip_rect();
    if (clip.empty())
        return;
    const bool xmajor = (x2 > x1 ? x2 - x1 : x1 - x2) >= (y2 > y1 ? y2 - y1 : y1 - y2);
    // Always step along increasing major coordinate, so that a line and its
    // reverse light the same pixels.
    if (xmajor ? x1 > x2 : y1 > y2) {
        std::swap(x1, x2);
        std::swap(y1, y2);
    }
    const int64_t a1 = xmajor ? x1 : y1;
    const int64_t b1 = xmajor ? y1 : x1;
    const int64_t da = xmajor ? x2 - x1 : y2 - y1;
    const int64_t b2 = xmajor ? y2 : x2;
    const int64_t db = b2 >= b1 ? b2 - b1 : b1 - b2;
    const int64_t sb = b2 >= b1 ? 1 : -1;
    // A thick line is three thin ones side by side across the minor axis,
    // each clipped by itself.
    const int64_t widen = g.thick ? 1 : 0;
    for (int64_t w = -widen; w <= widen; ++w)
        line_pass(xmajor, a1, b1 + w, da, db, sb, clip);
}

uint8_t pixel_at(int64_t x, int64_t y)
{
    return screen_rect().contains(x, y) ? g_screen.at(static_cast<int>(x), static_cast<int>(y)) : 0;
}

} // namespace

namespace gfx {

Clip clip_rect()
{
    const Clip screen = screen_rect();
    if (!g.viewport.clip)
        return screen;
    return gfx::intersect(
        screen, { g.viewport.left, g.viewport.top, g.viewport.right, g.viewport.bottom });
}

int64_t origin_x()
{
    return g.viewport.left;
}
int64_t origin_y()
{
    return g.viewport.top;
}

uint8_t ink(int color)
{
    if (g.mono)
        return color != 0 ? 1 : 0;
    return static_cast<uint8_t>(color & 15);
}

uint8_t current_ink()
{
    return g.color;
}

void plot(int64_t x, int64_t y, uint8_t value)
{
    g_screen.set(static_cast<int>(x), static_cast<int>(y), value);
}

} // namespace gfx

void initgraph(int* driver, int* mode, const char* /*path*/)
{
    const int d = driver ? *driver : EGA;
    const int m = mode ? *mode : EGAHI;
    int width = ega_width;
    int height = ega_height;
    bool mono = false;
    int used_driver = EGA;
    int used_mode = EGAHI;
    if (d == HERCMONO && m == HERCMONOHI) {
        width = herc_width;
        height = herc_height;
        mono = true;
        used_driver = HERCMONO;
        used_mode = HERCMONOHI;
    } else if (d == CGA && m == CGAC0) {
        // The CGA screen is given the 640 x 350 layout, in monochrome, so that
        // the one-bit text cells and pictures fit it.
        mono = true;
        used_driver = CGA;
        used_mode = CGAC0;
    }
    if (driver)
        *driver = used_driver;
    if (mode)
        *mode = used_mode;
    g_screen.resize(width, height);
    g.mono = mono;
    g.active = true;
    set_defaults();
}

// The picture stays in the framebuffer: the scripted display writes it after
// the program has left graphics mode.
void closegraph()
{
    g.active = false;
}

bool graph_active()
{
    return g.active;
}
bool graph_monochrome()
{
    return g.mono;
}

int getmaxx()
{
    return g_screen.width() - 1;
}
int getmaxy()
{
    return g_screen.height() - 1;
}

void cleardevice()
{
    g_screen.fill(0);
    text_log::note_fill({ 0, 0, g_screen.width() - 1, g_screen.height() - 1 });
}

void setviewport(int left, int top, int right, int bottom, int clip)
{
    g.viewport = { left, top, right, bottom, clip != 0 };
}

void clearviewport()
{
    const gfx::Clip r = gfx::intersect(
        screen_rect(), { g.viewport.left, g.viewport.top, g.viewport.right, g.viewport.bottom });
    if (r.empty())
        return;
    for (int64_t y = r.y0; y <= r.y1; ++y)
        std::memset(
            g_screen.row(static_cast<int>(y)) + r.x0, 0, static_cast<size_t>(r.x1 - r.x0 + 1));
    g_screen.mark_dirty();
    text_log::note_fill({ int(r.x0), int(r.y0), int(r.x1), int(r.y1) });
}

void setcolor(int color)
{
    g.color = gfx::ink(color);
}
int getcolor()
{
    return g.color;
}

void setlinestyle(int style, unsigned /*pattern*/, int thickness)
{
    g.line_pattern = style == DOTTED_LINE ? dotted_pattern : solid_pattern;
    g.thick = thickness == THICK_WIDTH;
}

void line(int x1, int y1, int x2, int y2)
{
    const int64_t ox = gfx::origin_x();
    const int64_t oy = gfx::origin_y();
    draw_line(x1 + ox, y1 + oy, x2 + ox, y2 + oy);
}

void rectangle(int left, int top, int right, int bottom)
{
    line(left, top, right, top);
    line(right, top, right, bottom);
    line(right, bottom, left, bottom);
    line(left, bottom, left, top);
}

// Pattern numbers outside 0..11 are refused and leave the style unchanged.
void setfillstyle(int pattern, int color)
{
    if (pattern < 0 || pattern > 11)
        return;
    g.fill_style = pattern;
    g.fill_color = gfx::ink(color);
}

void bar(int left, int top, int right, int bottom)
{
    const int64_t ox = gfx::origin_x();
    const int64_t oy = gfx::origin_y();
    const gfx::Clip r = gfx::intersect(
        gfx::clip_rect(), gfx::normalised(left + ox, top + oy, right + ox, bottom + oy));
    if (!r.empty()) {
        fill_span_rect(r);
        text_log::note_fill({ int(r.x0), int(r.y0), int(r.x1), int(r.y1) });
    }
}

// Scanline fill. The region (4-connected pixels that are not of the border
// colour) is found first, from the unchanged screen, and painted afterwards,
// so a pattern that writes the border colour cannot change the region and the
// fill ends however the colours fall.
void floodfill(int x, int y, int border)
{
    const gfx::Clip clip = gfx::clip_rect();
    const int64_t sx = x + gfx::origin_x();
    const int64_t sy = y + gfx::origin_y();
    if (clip.empty() || !clip.contains(sx, sy))
        return;
    const uint8_t edge = gfx::ink(border);
    const int x0 = static_cast<int>(clip.x0);
    const int y0 = static_cast<int>(clip.y0);
    const int y1 = static_cast<int>(clip.y1);
    // Columns are counted from the clip rectangle's left edge. The mask holds
    // one bit a pixel, bit 7 of a byte leftmost, set once the pixel is in the
    // region.
    const int w = static_cast<int>(clip.x1 - clip.x0 + 1);
    const size_t stride = static_cast<size_t>(w + 7) / 8;
    g_fill_mask.assign(stride * static_cast<size_t>(y1 - y0 + 1), 0);
    auto mask_row
        = [&](int py) { return g_fill_mask.data() + static_cast<size_t>(py - y0) * stride; };
    auto screen_row = [&](int py) -> const uint8_t* { return g_screen.row(py) + x0; };
    auto open = [edge](const uint8_t* m, const uint8_t* s, int i) {
        return !((m[i >> 3] >> (7 - (i & 7))) & 1) && s[i] != edge;
    };
    // Eight pixels at a time where a mask byte is whole: all in the region,
    // or none and no pixel of the border colour among them.
    constexpr uint64_t ones = 0x0101010101010101;
    const uint64_t edges = ones * edge;
    auto no_edge = [edges](const uint8_t* s) {
        uint64_t e;
        std::memcpy(&e, s, 8);
        e ^= edges; // a zero byte where the border is
        return ((e - ones) & ~e & (ones << 7)) == 0;
    };

    int top = static_cast<int>(sy);
    int bottom = top;
    g_fill_stack.clear();
    g_fill_stack.emplace_back(static_cast<int32_t>(sx - x0), static_cast<int32_t>(sy));
    while (!g_fill_stack.empty()) {
        const auto [c, py] = g_fill_stack.back();
        g_fill_stack.pop_back();
        uint8_t* m = mask_row(py);
        const uint8_t* s = screen_row(py);
        if (!open(m, s, c))
            continue;
        int l = c;
        while (l > 0) {
            if ((l & 7) == 0 && m[(l >> 3) - 1] == 0 && no_edge(s + l - 8)) {
                l -= 8;
                continue;
            }
            if (!open(m, s, l - 1))
                break;
            --l;
        }
        int r = c;
        while (r < w - 1) {
            const int n = r + 1;
            if ((n & 7) == 0 && n + 8 <= w && m[n >> 3] == 0 && no_edge(s + n)) {
                r += 8;
                continue;
            }
            if (!open(m, s, n))
                break;
            r = n;
        }
        for (int i = l; i <= r;) {
            if ((i & 7) == 0 && i + 7 <= r) {
                m[i >> 3] = 0xFF;
                i += 8;
            } else {
                m[i >> 3] |= static_cast<uint8_t>(0x80 >> (i & 7));
                ++i;
            }
        }
        top = std::min(top, py);
        bottom = std::max(bottom, py);
        for (int ny : { py - 1, py + 1 }) {
            if (ny < y0 || ny > y1)
                continue;
            const uint8_t* nm = mask_row(ny);
            const uint8_t* ns = screen_row(ny);
            // A run of open pixels is entered at its first one.
            bool in_run = false;
            for (int i = l; i <= r;) {
                if ((i & 7) == 0 && i + 7 <= r) {
                    const uint8_t taken = nm[i >> 3];
                    if (taken == 0xFF) {
                        in_run = false;
                        i += 8;
                        continue;
                    }
                    if (taken == 0 && no_edge(ns + i)) {
                        if (!in_run)
                            g_fill_stack.emplace_back(i, ny);
                        in_run = true;
                        i += 8;
                        continue;
                    }
                }
                const bool o = open(nm, ns, i);
                if (o && !in_run)
                    g_fill_stack.emplace_back(i, ny);
                in_run = o;
                ++i;
            }
        }
    }

    // Painted eight pixels at a time: a mask byte spread to a word of 0 and
    // 1 bytes, times 0xFF, selects the pattern's bytes over the screen's.
    const uint8_t* pattern = fill_patterns[g.fill_style];
    for (int py = top; py <= bottom; ++py) {
        uint8_t* row = g_screen.row(py) + x0;
        const uint8_t* m = mask_row(py);
        // The row's pattern from the clip rectangle's left edge on.
        uint8_t word[8];
        for (int i = 0; i < 8; ++i)
            word[i] = pattern_value(pattern, g.fill_color, x0 + i, py);
        uint64_t ink;
        std::memcpy(&ink, word, 8);
        for (size_t k = 0; k < stride; ++k) {
            const uint8_t taken = m[k];
            if (!taken)
                continue;
            const int i = static_cast<int>(8 * k);
            if (i + 8 > w) {
                for (int j = 0; j < w - i; ++j)
                    if ((taken >> (7 - j)) & 1)
                        row[i + j] = word[j];
                continue;
            }
            const uint64_t select = gfx::spread_bits[taken] * 0xFF;
            uint64_t old;
            std::memcpy(&old, row + i, 8);
            old = (old & ~select) | (ink & select);
            std::memcpy(row + i, &old, 8);
        }
    }
    g_screen.mark_dirty();
}

void putpixel(int x, int y, int color)
{
    // The methods plot one pixel a step: the clip test is written out here
    // rather than building the clip rectangle for every pixel.
    const Viewport& v = g.viewport;
    const int64_t px = x + v.left;
    const int64_t py = y + v.top;
    int64_t left = 0, top = 0, right = g_screen.width() - 1, bottom = g_screen.height() - 1;
    if (v.clip) {
        left = std::max<int64_t>(left, v.left);
        top = std::max<int64_t>(top, v.top);
        right = std::min<int64_t>(right, v.right);
        bottom = std::min<int64_t>(bottom, v.bottom);
    }
    if (px >= left && px <= right && py >= top && py <= bottom)
        g_screen.set(static_cast<int>(px), static_cast<int>(py), gfx::ink(color));
}

unsigned getpixel(int x, int y)
{
    return pixel_at(x + gfx::origin_x(), y + gfx::origin_y());
}

Framebuffer& screen()
{
    return g_screen;
}

void graphics_reset()
{
    g = GraphState {};
    g_screen.resize(ega_width, ega_height);
    g_fill_mask.clear();
    g_fill_mask.shrink_to_fit();
    g_fill_stack.clear();
    g_fill_stack.shrink_to_fit();
    set_defaults();
    g.active = false;
}
