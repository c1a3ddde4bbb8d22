// Drawing helpers for the picture generator: the program's two bitmap fonts
// and a canvas that draws lines, marks and text onto the graphics screen in
// layout coordinates, clipped to one rectangle. Every ink carries its
// colour and the value it takes on a monochrome screen, so one drawing
// serves both kinds of picture.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace pictures {

// A font file of the program: cell height and width, 256 glyphs.
struct BitmapFont {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> glyphs; // 256 * height rows, bit 7 leftmost

    bool loaded() const { return height > 0; }
    uint8_t row(uint8_t code, int r) const
    {
        return glyphs[static_cast<size_t>(code) * height + r];
    }
};

// Reads a font file; false (font left empty) when it is missing or malformed.
bool load_font(const std::string& path, BitmapFont& font);

struct Fonts {
    BitmapFont small; // slot 0, 8 x 8
    BitmapFont large; // slot 1, 8 x 14
};

// A colour, and what it becomes on a monochrome screen (0 dark, 1 lit).
struct Ink {
    int colour;
    int mono;
};
constexpr Ink lit(int colour)
{
    return { colour, 1 };
}
constexpr Ink dark(int colour)
{
    return { colour, 0 };
}

// Line patterns: 16 bits, the leftmost first, repeated along the line.
constexpr unsigned kSolid = 0xFFFF;
constexpr unsigned kDotted = 0xAAAA;
constexpr unsigned kDashed = 0xFF00;
constexpr unsigned kDashDot = 0xFE38;

// Inclusive rectangle in layout coordinates.
struct Box {
    int x0, y0, x1, y1;
    int width() const { return x1 - x0 + 1; }
    int height() const { return y1 - y0 + 1; }
};

class Canvas {
public:
    // dx, dy: offset of the layout on the screen; `clip`: where drawing may go.
    Canvas(bool mono, int dx, int dy, Box clip, const Fonts& fonts);

    bool mono() const { return m_mono; }

    void pixel(int x, int y, Ink ink);
    // Both end points drawn; `pattern` is stepped once per pixel.
    void line(int x1, int y1, int x2, int y2, Ink ink, unsigned pattern = kSolid);
    // The line and its neighbour one pixel down (or right, when steep).
    void bold_line(int x1, int y1, int x2, int y2, Ink ink, unsigned pattern = kSolid);
    void fill_rect(Box b, Ink ink);
    void frame_rect(Box b, Ink ink);
    void disc(int x, int y, int r, Ink ink);
    void ring(int x, int y, int r, Ink ink);
    // A filled arrow head at (x, y) pointing along (ux, uy).
    void arrow_head(int x, int y, double ux, double uy, Ink ink);

    // Text in code page 866; `font` 0 or 1; `top` is the cell's first row.
    // Only ink pixels are drawn. Returns the width in pixels.
    int text(int x, int top, const char* cp866, int font, Ink ink, int spacing = 0);
    int text_width(const char* cp866, int font, int spacing = 0) const;
    int text_centred(int centre_x, int top, const char* cp866, int font, Ink ink, int spacing = 0);
    int font_height(int font) const;

private:
    const BitmapFont& font_of(int font) const;

    bool m_mono;
    int m_dx, m_dy;
    Box m_clip;
    const Fonts& m_fonts;
};

} // namespace pictures
