// A record picture as the list of what is drawn on it: each call draws on
// the program's screen in memory and keeps the shape, so that the PNG (the
// screen) and the SVG (the shapes) are made by the same calls and cannot
// disagree. Coordinates are screen pixels, rectangles inclusive at both
// corners as the graphics layer takes them; colours are the screen's stored
// colour numbers (0 or 1 on a monochrome screen).
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

enum class ShapeKind {
    bar, // a filled rectangle: solid, or repeating `tile`
    rectangle, // an outline, one pixel wide
    line,
    pixel,
    text, // `text` in the box x0..x1, y0..y1
    image, // the screen's pixels of the box as drawn, row by row in `pixels`
};

struct Shape {
    ShapeKind kind = ShapeKind::pixel;
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    int colour = 0;
    bool dotted = false; // a line or rectangle two pixels on, two off
    // A patterned bar: the 8 x 8 colours of the pattern, anchored to the
    // screen (tile[(y & 7) * 8 + (x & 7)]); empty for a solid bar.
    std::vector<uint8_t> tile;
    std::string text; // code page 866
    bool vertical = false; // text reading bottom to top
    std::vector<uint8_t> pixels; // an image's colours
    bool gone = false; // drawn again later: the later one stands for it
};

// Where a label of the graphics layer's own fonts goes, as outtextxy takes
// it: the font, the direction and the justification.
struct LabelStyle {
    int font = 0;
    int direction = 0;
    int horiz = 0;
    int vert = 2;
};

class Figure {
public:
    // An empty figure of the screen's size.
    void begin();
    int width() const { return m_width; }
    int height() const { return m_height; }
    // In drawing order; a shape marked gone is to be skipped.
    const std::vector<Shape>& shapes() const { return m_shapes; }

    void bar(int left, int top, int right, int bottom, int pattern, int colour);
    void rectangle(int left, int top, int right, int bottom, int colour, bool dotted = false);
    void line(int x0, int y0, int x1, int y1, int colour, bool dotted = false);
    void pixel(int x, int y, int colour);
    // Text in one of the program's fonts (0 the 8 x 8, 1 the 8 x 14), as
    // OutTextxy places it: x the left edge, y just below the cells.
    void text(int font, int colour, int x, int y, const std::string& s);
    // A label in the graphics layer's font at (x, y), as outtextxy places it.
    void label(const LabelStyle& style, int colour, int x, int y, const std::string& s);
    // Keeps the screen's pixels of the box as they stand (drawn by the
    // program's own routines, which the figure does not see).
    void image(int left, int top, int right, int bottom);

private:
    int stored(int colour) const;
    void keep(Shape s);

    int m_width = 0, m_height = 0;
    bool m_monochrome = false;
    std::vector<Shape> m_shapes;
    // A run of millions of points draws the same pixels and segments over
    // and over: a pixel or line drawn again replaces its earlier copy (the
    // later draw covers the same pixels in the same colour, so the picture
    // is the same), and the list stays as long as what differs.
    struct Key {
        int kind, x0, y0, x1, y1, colour;
        bool dotted;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        size_t operator()(const Key& k) const;
    };
    std::unordered_map<Key, size_t, KeyHash> m_index;
    size_t m_gone = 0;
};
