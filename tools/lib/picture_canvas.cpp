/*
 * Draws lines, shapes and bitmap text in a picture's own coordinates onto the screen that putpixel
 * writes. Each drawing method ends in Canvas::pixel, the one place that clips, moves the point by
 * the canvas offset and picks the mono or the colour value of the ink. Text takes its glyphs from
 * fonts that load_font reads beforehand, and reports each string with the box of its inked pixels
 * to the text log.
 */
#include "tools/lib/picture_canvas.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>

#include "platform/dostext.h"
#include "platform/graphics.h"
#include "platform/text_log.h"

namespace pictures {

// The file holds the height, the width, then 256 glyphs of one byte per pixel row: 14 rows need 2
// + 256 * 14 = 3586 bytes, and bytes beyond that are ignored. The font is reset first, so a failed
// load doesn't keep the old glyphs.
bool load_font(const std::string& path, BitmapFont& font)
{
    font = BitmapFont {};
    // Read exactly as the program reads it, so that the pictures show the
    // glyphs the screens show.
    std::vector<uint8_t> bytes;
    if (read_dos_text(path.c_str(), bytes, 2 + 256 * 32) != DosReadResult::ok || bytes.size() < 2)
        return false;
    const int height = bytes[0];
    const int width = bytes[1];
    if (height < 1 || height > 14 || width < 1 || width > 8
        || bytes.size() < 2 + 256 * static_cast<size_t>(height))
        return false;
    font.height = height;
    font.width = width;
    font.glyphs.assign(bytes.begin() + 2, bytes.begin() + 2 + 256 * height);
    return true;
}

Canvas::Canvas(bool mono, int dx, int dy, Box clip, const Fonts& fonts)
    : m_mono(mono)
    , m_dx(dx)
    , m_dy(dy)
    , m_clip(clip)
    , m_fonts(fonts)
{ }

// The clip box includes its edges and is compared before the offset is added, so it is in picture
// coordinates.
void Canvas::pixel(int x, int y, Ink ink)
{
    if (x < m_clip.x0 || x > m_clip.x1 || y < m_clip.y0 || y > m_clip.y1)
        return;
    putpixel(x + m_dx, y + m_dy, m_mono ? ink.mono : ink.colour);
}

// Bresenham's algorithm with both ends drawn: (0,0) to (4,2) gives (0,0), (1,1), (2,1), (3,2),
// (4,2). The 16-bit pattern is read from its top bit, one bit per pixel, and starts afresh with
// each call.
void Canvas::line(int x1, int y1, int x2, int y2, Ink ink, unsigned pattern)
{
    const int dx = std::abs(x2 - x1);
    const int dy = -std::abs(y2 - y1);
    const int sx = x1 < x2 ? 1 : -1;
    const int sy = y1 < y2 ? 1 : -1;
    int err = dx + dy;
    int step = 0;
    for (;;) {
        if ((pattern >> (15 - (step & 15))) & 1)
            pixel(x1, y1, ink);
        ++step;
        if (x1 == x2 && y1 == y2)
            break;
        // Taken before err changes, so that both tests see the same value and one pass can move
        // diagonally.
        const int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x1 += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y1 += sy;
        }
    }
}

void Canvas::bold_line(int x1, int y1, int x2, int y2, Ink ink, unsigned pattern)
{
    line(x1, y1, x2, y2, ink, pattern);
    // The second line lies across the main direction, below a flat line or right of a steep one.
    if (std::abs(x2 - x1) >= std::abs(y2 - y1))
        line(x1, y1 + 1, x2, y2 + 1, ink, pattern);
    else
        line(x1 + 1, y1, x2 + 1, y2, ink, pattern);
}

void Canvas::fill_rect(Box b, Ink ink)
{
    for (int y = b.y0; y <= b.y1; ++y)
        for (int x = b.x0; x <= b.x1; ++x)
            pixel(x, y, ink);
}

void Canvas::frame_rect(Box b, Ink ink)
{
    line(b.x0, b.y0, b.x1, b.y0, ink);
    line(b.x0, b.y1, b.x1, b.y1, ink);
    line(b.x0, b.y0, b.x0, b.y1, ink);
    line(b.x1, b.y0, b.x1, b.y1, ink);
}

void Canvas::disc(int x, int y, int r, Ink ink)
{
    for (int j = -r; j <= r; ++j)
        for (int i = -r; i <= r; ++i)
            if (i * i + j * j <= r * r + r)
                pixel(x + i, y + j, ink);
}

// The disc of radius r without the disc of radius r - 1: r = 2 keeps squared distances 3 to 6.
void Canvas::ring(int x, int y, int r, Ink ink)
{
    const int outer = r * r + r;
    const int inner = (r - 1) * (r - 1) + (r - 1);
    for (int j = -r; j <= r; ++j)
        for (int i = -r; i <= r; ++i) {
            const int d = i * i + j * j;
            if (d <= outer && d > inner)
                pixel(x + i, y + j, ink);
        }
}

void Canvas::arrow_head(int x, int y, double ux, double uy, Ink ink)
{
    const double len = std::sqrt(ux * ux + uy * uy);
    if (len == 0)
        return;
    ux /= len;
    uy /= len;
    // A narrow triangle 7 pixels long, filled by lines from the tip.
    for (int k = -3; k <= 3; ++k) {
        const double bx = x - 7 * ux - k * uy;
        const double by = y - 7 * uy + k * ux;
        line(x, y, static_cast<int>(std::lround(bx)), static_cast<int>(std::lround(by)), ink);
    }
}

const BitmapFont& Canvas::font_of(int font) const
{
    return font == 0 ? m_fonts.small : m_fonts.large;
}

int Canvas::font_height(int font) const
{
    return font_of(font).height;
}

int Canvas::text_width(const char* s, int font, int spacing) const
{
    const BitmapFont& f = font_of(font);
    int n = 0;
    for (const char* p = s; *p; ++p)
        ++n;
    if (!f.loaded() || n == 0)
        return 0;
    // No spacing follows the last character: three of width 8 with spacing 1 take 26 pixels.
    return n * (f.width + spacing) - spacing;
}

int Canvas::text(int x, int top, const char* s, int font, Ink ink, int spacing)
{
    const BitmapFont& f = font_of(font);
    // Without the font files the pictures are drawn without their texts.
    if (!f.loaded())
        return 0;
    int cx = x;
    // The pixels it inks, clipped or not, for the record of the strings.
    text_log::Box inked { INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN };
    for (const char* p = s; *p; ++p) {
        // Unsigned, because a plain char above 127 could become a negative glyph index.
        const auto code = static_cast<uint8_t>(*p);
        for (int r = 0; r < f.height; ++r) {
            const uint8_t bits = f.row(code, r);
            for (int c = 0; c < f.width; ++c)
                if ((bits >> (7 - c)) & 1) {
                    pixel(cx + c, top + r, ink);
                    inked = { std::min(inked.x0, cx + c), std::min(inked.y0, top + r),
                        std::max(inked.x1, cx + c), std::max(inked.y1, top + r) };
                }
        }
        cx += f.width + spacing;
    }
    text_log::note_text(s, inked);
    return text_width(s, font, spacing);
}

int Canvas::text_centred(int centre_x, int top, const char* s, int font, Ink ink, int spacing)
{
    const int w = text_width(s, font, spacing);
    return text(centre_x - w / 2, top, s, font, ink, spacing);
}

} // namespace pictures
