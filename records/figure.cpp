// Each call draws first and then reads back from the screen what only the
// screen knows (a fill pattern's colours, an image), so that the shape kept
// is the shape drawn.
#include "records/figure.h"

#include <algorithm>
#include <cstdint>

#include "platform/graphics.h"
#include "toolkit/font.h"

// Needs an open graphics screen, and has to run before the first shape: image clips to the size
// read here, and stored depends on the monochrome flag. The list, its index and the count of
// replaced shapes are reset together because they describe one another.
void Figure::begin()
{
    m_width = getmaxx() + 1;
    m_height = getmaxy() + 1;
    m_monochrome = graph_monochrome();
    m_shapes.clear();
    m_index.clear();
    m_gone = 0;
}

// Each field is mixed in by xor and multiplication, with unsigned wraparound. The cast to 32 bits
// keeps a negative coordinate from filling the upper half with ones.
size_t Figure::KeyHash::operator()(const Key& k) const
{
    uint64_t h = 1469598103934665603ull;
    for (int v : { k.kind, k.x0, k.y0, k.x1, k.y1, k.colour, k.dotted ? 1 : 0 })
        h = (h ^ static_cast<uint32_t>(v)) * 1099511628211ull;
    return static_cast<size_t>(h);
}

// A pixel or line drawn again replaces its earlier copy but goes to the end of the list, since it
// now lies above what came between. With a pixel at 0, a bar at 1 and the same pixel at 2, entry 0
// is marked gone and the index points to 2. Other kinds are kept without such a search.
void Figure::keep(Shape s)
{
    if (s.kind != ShapeKind::pixel && s.kind != ShapeKind::line) {
        m_shapes.push_back(std::move(s));
        return;
    }
    const Key key { static_cast<int>(s.kind), s.x0, s.y0, s.x1, s.y1, s.colour, s.dotted };
    // The position stored is the one the push_back below will give the shape, so nothing may be
    // appended in between.
    auto [at, fresh] = m_index.try_emplace(key, m_shapes.size());
    if (!fresh) {
        m_shapes[at->second].gone = true;
        at->second = m_shapes.size();
        ++m_gone;
    }
    m_shapes.push_back(std::move(s));
    // The copies replaced are dropped once they outnumber the rest.
    if (m_gone > 4096 && m_gone * 2 > m_shapes.size()) {
        // Erasing shifts the positions, so the index is rebuilt from the survivors. With 5000 gone
        // of 9000 shapes the sweep runs; with 5000 of 12000 it waits.
        std::erase_if(m_shapes, [](const Shape& x) { return x.gone; });
        m_gone = 0;
        m_index.clear();
        for (size_t i = 0; i < m_shapes.size(); ++i) {
            const Shape& x = m_shapes[i];
            if (x.kind == ShapeKind::pixel || x.kind == ShapeKind::line)
                m_index[{ static_cast<int>(x.kind), x.x0, x.y0, x.x1, x.y1, x.colour, x.dotted }]
                    = i;
        }
    }
}

// Only the low four bits count, so 17 is kept as 1; on a monochrome screen each non-zero result
// becomes 1.
int Figure::stored(int colour) const
{
    const int c = colour & 15;
    return m_monochrome ? (c != 0 ? 1 : 0) : c;
}

void Figure::bar(int left, int top, int right, int bottom, int pattern, int colour)
{
    setfillstyle(pattern, colour);
    ::bar(left, top, right, bottom);
    Shape s;
    s.kind = ShapeKind::bar;
    s.x0 = std::min(left, right);
    s.y0 = std::min(top, bottom);
    s.x1 = std::max(left, right);
    s.y1 = std::max(top, bottom);
    s.colour = stored(colour);
    if (pattern != SOLID_FILL) {
        // The pattern's colours as the bar shows them: a bar smaller than
        // the pattern keeps its pixels instead.
        if (s.x1 - s.x0 < 7 || s.y1 - s.y0 < 7) {
            // image keeps a shape of its own, so the bar must not be kept as well.
            image(s.x0, s.y0, s.x1, s.y1);
            return;
        }
        // The tile is indexed by screen position, not by the bar's corner: pixel (13, 10) goes to
        // 2 * 8 + 5 = 21. Eight neighbouring rows and columns fill all 64 cells wherever the bar
        // starts.
        s.tile.resize(64);
        for (int y = s.y0; y < s.y0 + 8; ++y)
            for (int x = s.x0; x < s.x0 + 8; ++x)
                s.tile[static_cast<size_t>((y & 7) * 8 + (x & 7))]
                    = static_cast<uint8_t>(getpixel(x, y));
    }
    keep(std::move(s));
}

void Figure::rectangle(int left, int top, int right, int bottom, int colour, bool dotted)
{
    setcolor(colour);
    setlinestyle(dotted ? DOTTED_LINE : SOLID_LINE, 0, NORM_WIDTH);
    ::rectangle(left, top, right, bottom);
    // The solid style is put back so that a dotted outline does not affect later drawing; the
    // colour stays changed.
    setlinestyle(SOLID_LINE, 0, NORM_WIDTH);
    Shape s;
    s.kind = ShapeKind::rectangle;
    s.x0 = std::min(left, right);
    s.y0 = std::min(top, bottom);
    s.x1 = std::max(left, right);
    s.y1 = std::max(top, bottom);
    s.colour = stored(colour);
    s.dotted = dotted;
    keep(std::move(s));
}

// The ends are kept as given, because sorting x and y separately would turn a rising line into a
// falling one. The same line drawn from its other end thus counts as a different shape.
void Figure::line(int x0, int y0, int x1, int y1, int colour, bool dotted)
{
    setcolor(colour);
    setlinestyle(dotted ? DOTTED_LINE : SOLID_LINE, 0, NORM_WIDTH);
    ::line(x0, y0, x1, y1);
    setlinestyle(SOLID_LINE, 0, NORM_WIDTH);
    Shape s;
    s.kind = ShapeKind::line;
    s.x0 = x0;
    s.y0 = y0;
    s.x1 = x1;
    s.y1 = y1;
    s.colour = stored(colour);
    s.dotted = dotted;
    keep(std::move(s));
}

void Figure::pixel(int x, int y, int colour)
{
    putpixel(x, y, colour);
    Shape s;
    s.kind = ShapeKind::pixel;
    s.x0 = s.x1 = x;
    s.y0 = s.y1 = y;
    s.colour = stored(colour);
    keep(std::move(s));
}

// The cell size is read after UseFont has chosen the font. For y = 100 and a cell height of 14 the
// box is rows 85 to 98. The width counts one cell per byte of str.
void Figure::text(int font, int colour, int x, int y, const std::string& str)
{
    UseFont(font, colour);
    OutTextxy(x, y, str.c_str(), 0);
    // The cells OutTextxy covers: rows y - y_font - 1 .. y - 2.
    Shape s;
    s.kind = ShapeKind::text;
    s.x0 = x;
    s.y0 = y - y_font - 1;
    s.x1 = x + static_cast<int>(str.size()) * x_font - 1;
    s.y1 = y - 2;
    s.colour = stored(colour);
    s.text = str;
    keep(std::move(s));
}

void Figure::label(const LabelStyle& style, int colour, int x, int y, const std::string& str)
{
    setcolor(colour);
    settextstyle(style.font, style.direction, 0);
    settextjustify(style.horiz, style.vert);
    outtextxy(x, y, str.c_str());
    // The box as outtextxy places it.
    const int length = textwidth(str.c_str());
    const int across = textheight(str.c_str());
    const bool vertical = style.direction == VERT_DIR;
    const int w = vertical ? across : length;
    const int h = vertical ? length : across;
    Shape s;
    s.kind = ShapeKind::text;
    // For centred text with w = 41 the box runs from x - 20 to x + 20.
    s.x0 = x - (style.horiz == LEFT_TEXT ? 0 : style.horiz == CENTER_TEXT ? w / 2 : w);
    s.y0 = y - (style.vert == TOP_TEXT ? 0 : style.vert == CENTER_TEXT ? h / 2 : h);
    s.x1 = s.x0 + w - 1;
    s.y1 = s.y0 + h - 1;
    s.colour = stored(colour);
    s.text = str;
    s.vertical = vertical;
    settextstyle(DEFAULT_FONT, HORIZ_DIR, 0);
    settextjustify(LEFT_TEXT, TOP_TEXT);
    keep(std::move(s));
}

// Draws nothing itself: it copies the pixels now on the screen, row by row from the top left. The
// area is clipped first, so on a 640 wide screen columns 630 to 650 keep 630 to 639, and an area
// wholly outside keeps no shape.
void Figure::image(int left, int top, int right, int bottom)
{
    Shape s;
    s.kind = ShapeKind::image;
    s.x0 = std::max(0, std::min(left, right));
    s.y0 = std::max(0, std::min(top, bottom));
    s.x1 = std::min(m_width - 1, std::max(left, right));
    s.y1 = std::min(m_height - 1, std::max(top, bottom));
    if (s.x1 < s.x0 || s.y1 < s.y0)
        return;
    s.pixels.reserve(static_cast<size_t>(s.x1 - s.x0 + 1) * (s.y1 - s.y0 + 1));
    for (int y = s.y0; y <= s.y1; ++y)
        for (int x = s.x0; x <= s.x1; ++x)
            s.pixels.push_back(static_cast<uint8_t>(getpixel(x, y)));
    keep(std::move(s));
}
