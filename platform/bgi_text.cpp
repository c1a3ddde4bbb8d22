// The graphics layer's own text: the 8 x 8 default font (horizontal or
// turned a quarter left) and a small font for axis labels, placed by the
// justification around the given point and drawn in the current colour on
// a transparent background.
#include <algorithm>
#include <climits>
#include <cstdint>

#include "platform/graphics.h"
#include "platform/graphics_state.h"
#include "platform/text_log.h"

namespace {

constexpr uint8_t font8x8[95][8] = {
#include "platform/bgi_font8x8.inc"
};

constexpr int small_height = 6;

// The small font: proportional glyphs of six rows, bit 7 leftmost; each is
// followed by one blank column.
struct SmallGlyph {
    char code;
    uint8_t width;
    uint8_t rows[small_height];
};

constexpr SmallGlyph small_glyphs[] = {
    { ' ', 3, { 0x00, 0x00, 0x00, 0x00, 0x00, 0x00 } },
    { '0', 4, { 0x60, 0x90, 0x90, 0x90, 0x90, 0x60 } },
    { '1', 4, { 0x40, 0xC0, 0x40, 0x40, 0x40, 0xE0 } },
    { '2', 4, { 0x60, 0x90, 0x10, 0x20, 0x40, 0xF0 } },
    { '3', 4, { 0xE0, 0x10, 0x60, 0x10, 0x10, 0xE0 } },
    { '4', 4, { 0x20, 0x60, 0xA0, 0xF0, 0x20, 0x20 } },
    { '5', 4, { 0xF0, 0x80, 0xE0, 0x10, 0x10, 0xE0 } },
    { '6', 4, { 0x60, 0x80, 0xE0, 0x90, 0x90, 0x60 } },
    { '7', 4, { 0xF0, 0x10, 0x20, 0x20, 0x40, 0x40 } },
    { '8', 4, { 0x60, 0x90, 0x60, 0x90, 0x90, 0x60 } },
    { '9', 4, { 0x60, 0x90, 0x90, 0x70, 0x10, 0x60 } },
    { '.', 1, { 0x00, 0x00, 0x00, 0x00, 0x00, 0x80 } },
    { ',', 2, { 0x00, 0x00, 0x00, 0x00, 0x40, 0x80 } },
    { '-', 3, { 0x00, 0x00, 0x00, 0xE0, 0x00, 0x00 } },
    { '+', 3, { 0x00, 0x00, 0x40, 0xE0, 0x40, 0x00 } },
    { 'e', 4, { 0x00, 0x60, 0x90, 0xF0, 0x80, 0x70 } },
    { 'E', 4, { 0xF0, 0x80, 0xE0, 0x80, 0x80, 0xF0 } },
};

// Characters the small font lacks take the room of a digit, blank.
constexpr SmallGlyph small_missing = { '?', 4, { 0, 0, 0, 0, 0, 0 } };

const SmallGlyph& small_glyph(unsigned char c)
{
    for (const SmallGlyph& g : small_glyphs)
        if (static_cast<unsigned char>(g.code) == c)
            return g;
    return small_missing;
}

constexpr uint8_t blank_rows[8] = {};

struct TextState {
    int font = DEFAULT_FONT;
    int direction = HORIZ_DIR;
    int scale = 1;
    int horiz = LEFT_TEXT;
    int vert = TOP_TEXT;
};

TextState t;

struct Glyph {
    const uint8_t* rows;
    int width; // ink columns
    int advance; // columns to the next glyph
    int height;
};

Glyph glyph_of(unsigned char c)
{
    if (t.font == SMALL_FONT) {
        const SmallGlyph& g = small_glyph(c);
        return { g.rows, g.width, g.width + 1, small_height };
    }
    const uint8_t* rows = c >= 32 && c <= 126 ? font8x8[c - 32] : blank_rows;
    return { rows, 8, 8, 8 };
}

} // namespace

namespace gfx {

void text_reset()
{
    t = TextState {};
}

} // namespace gfx

// Unknown fonts draw with the default one; sizes are 1 to 10 (0 means 1).
void settextstyle(int font, int direction, int charsize)
{
    t.font = font == SMALL_FONT ? SMALL_FONT : DEFAULT_FONT;
    t.direction = direction == VERT_DIR ? VERT_DIR : HORIZ_DIR;
    t.scale = std::clamp(charsize, 1, 10);
}

// Values outside 0..2 leave that justification unchanged.
void settextjustify(int horiz, int vert)
{
    if (horiz >= LEFT_TEXT && horiz <= RIGHT_TEXT)
        t.horiz = horiz;
    if (vert >= BOTTOM_TEXT && vert <= TOP_TEXT)
        t.vert = vert;
}

int textwidth(const char* text)
{
    if (!text)
        return 0;
    int64_t w = 0;
    for (const char* p = text; *p; ++p)
        w += glyph_of(static_cast<unsigned char>(*p)).advance;
    return static_cast<int>(std::min<int64_t>(w * t.scale, INT32_MAX));
}

int textheight(const char* /*text*/)
{
    return (t.font == SMALL_FONT ? small_height : 8) * t.scale;
}

// The text's box is textwidth along the writing and textheight across it.
// Horizontal text: LEFT puts the box's left column at x, CENTER its middle,
// RIGHT its right edge just left of x; TOP puts its top row at y, CENTER its
// middle, BOTTOM its bottom edge just above y. Vertical text reads from
// bottom to top, glyph tops to the left; the same rules place its box, with
// the vertical justification along the writing.
void outtextxy(int x, int y, const char* text)
{
    if (!text || !*text)
        return;
    const int64_t s = t.scale;
    const int64_t length = textwidth(text);
    const int64_t across = textheight(text);
    const bool vertical = t.direction == VERT_DIR;
    const int64_t box_w = vertical ? across : length;
    const int64_t box_h = vertical ? length : across;
    const int64_t px = x + gfx::origin_x();
    const int64_t py = y + gfx::origin_y();
    const int64_t left = px
        - (t.horiz == LEFT_TEXT          ? 0
                : t.horiz == CENTER_TEXT ? box_w / 2
                                         : box_w);
    const int64_t top = py - (t.vert == TOP_TEXT ? 0 : t.vert == CENTER_TEXT ? box_h / 2 : box_h);
    const int64_t bottom = top + box_h - 1;
    const gfx::Clip clip = gfx::clip_rect();
    const uint8_t value = gfx::current_ink();

    // Cells wholly outside the clip rectangle are skipped, so a long string
    // costs only its visible part.
    const int64_t across0 = vertical ? left : top;
    const int64_t clip_across0 = vertical ? clip.x0 : clip.y0;
    const int64_t clip_across1 = vertical ? clip.x1 : clip.y1;
    if (across0 > clip_across1 || across0 + across - 1 < clip_across0)
        return;
    int64_t pen = 0; // columns along the writing, before scaling
    // The pixels the text inks, clipped or not, for the record of the
    // screen's strings.
    text_log::Box ink { INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN };
    const bool logging = text_log::recording();
    for (const char* p = text; *p; ++p) {
        const Glyph g = glyph_of(static_cast<unsigned char>(*p));
        const int64_t near = pen * s;
        const int64_t far = (pen + g.advance) * s - 1;
        const bool hidden = vertical ? bottom - near < clip.y0 || bottom - far > clip.y1
                                     : left + far < clip.x0 || left + near > clip.x1;
        if (hidden) {
            // Its cell counts for the record as if it were drawn.
            const int64_t x0 = vertical ? left : left + near;
            const int64_t x1 = vertical ? left + across - 1 : left + far;
            const int64_t y0 = vertical ? bottom - far : top;
            const int64_t y1 = vertical ? bottom - near : bottom;
            ink = { std::min(ink.x0, int(x0)), std::min(ink.y0, int(y0)), std::max(ink.x1, int(x1)),
                std::max(ink.y1, int(y1)) };
            pen += g.advance;
            continue;
        }
        for (int gy = 0; gy < g.height; ++gy) {
            const uint8_t bits = g.rows[gy];
            for (int gx = 0; gx < g.width; ++gx) {
                if (!((bits >> (7 - gx)) & 1))
                    continue;
                const int64_t along = (pen + gx) * s;
                for (int64_t i = 0; i < s; ++i)
                    for (int64_t j = 0; j < s; ++j) {
                        const int64_t sx = vertical ? left + gy * s + j : left + along + i;
                        const int64_t sy = vertical ? bottom - along - i : top + gy * s + j;
                        if (logging) {
                            ink.x0 = std::min(ink.x0, int(sx));
                            ink.y0 = std::min(ink.y0, int(sy));
                            ink.x1 = std::max(ink.x1, int(sx));
                            ink.y1 = std::max(ink.y1, int(sy));
                        }
                        if (clip.contains(sx, sy))
                            gfx::plot(sx, sy, value);
                    }
            }
        }
        pen += g.advance;
    }
    text_log::note_text(text, ink);
}
