// The graphics layer's own text: metrics, placement by justification, the
// vertical direction, the small font and clipping.
#include <algorithm>
#include <climits>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "platform/graphics.h"
#include "platform/reset.h"
#include "screen_probe.h"

namespace {

class Text : public ::testing::Test {
protected:
    void SetUp() override { probe::start_ega(); }
    void TearDown() override { platform_reset(); }
};

// Ink box of `text` drawn at (x, y) with the given justification.
probe::Box ink(const char* text, int x, int y, int h, int v)
{
    cleardevice();
    settextjustify(h, v);
    outtextxy(x, y, text);
    return probe::lit_box();
}

TEST_F(Text, DefaultFontMetrics)
{
    EXPECT_EQ(textwidth("Error: 12"), 72);
    EXPECT_EQ(textheight("Error: 12"), 8);
    EXPECT_EQ(textwidth(""), 0);
    settextstyle(DEFAULT_FONT, VERT_DIR, 0); // size 0 is size 1
    EXPECT_EQ(textwidth("-1.5"), 32);
    settextstyle(DEFAULT_FONT, HORIZ_DIR, 2);
    EXPECT_EQ(textwidth("ab"), 32);
    EXPECT_EQ(textheight("ab"), 16);
}

// "M" inks columns 0..6 and rows 0..6 of its 8 x 8 cell.
TEST_F(Text, HorizontalJustificationPlacesTheBox)
{
    struct Case {
        int h, v;
        probe::Box box;
    };
    const Case cases[] = {
        { LEFT_TEXT, TOP_TEXT, { 100, 50, 106, 56 } },
        { CENTER_TEXT, TOP_TEXT, { 96, 50, 102, 56 } },
        { RIGHT_TEXT, TOP_TEXT, { 92, 50, 98, 56 } },
        { LEFT_TEXT, CENTER_TEXT, { 100, 46, 106, 52 } },
        { LEFT_TEXT, BOTTOM_TEXT, { 100, 42, 106, 48 } },
        { CENTER_TEXT, CENTER_TEXT, { 96, 46, 102, 52 } },
    };
    for (const Case& c : cases)
        EXPECT_EQ(ink("M", 100, 50, c.h, c.v), c.box) << c.h << "/" << c.v;
    // Default justification is left/top.
    cleardevice();
    graphics_reset();
    outtextxy(300, 168, "M");
    EXPECT_EQ(probe::lit_box(), (probe::Box { 300, 168, 306, 174 }));
}

TEST_F(Text, TextIsTransparentInTheCurrentColour)
{
    screen().fill(3);
    setcolor(14);
    outtextxy(10, 10, "H");
    EXPECT_EQ(probe::count(14), 6 * 4 + 7); // "H": six rows of two stems, the bar of 7
    EXPECT_EQ(probe::count(3) + probe::count(14), 640L * 350);
}

TEST_F(Text, VerticalTextReadsBottomToTop)
{
    settextstyle(DEFAULT_FONT, VERT_DIR, 1);
    // "_" inks the bottom row of its cell; turned a quarter left, the bottom
    // row becomes the cell's right column.
    EXPECT_EQ(ink("_", 100, 50, LEFT_TEXT, BOTTOM_TEXT), (probe::Box { 107, 42, 107, 49 }));
    // The first character is the lowest: "_ " keeps its ink in the lower cell.
    EXPECT_EQ(ink("_ ", 100, 50, LEFT_TEXT, BOTTOM_TEXT), (probe::Box { 107, 42, 107, 49 }));
    EXPECT_EQ(ink("_ ", 100, 50, LEFT_TEXT, TOP_TEXT), (probe::Box { 107, 58, 107, 65 }));
    EXPECT_EQ(ink("_ ", 100, 50, CENTER_TEXT, CENTER_TEXT), (probe::Box { 103, 50, 103, 57 }));
    EXPECT_EQ(ink("_ ", 100, 50, RIGHT_TEXT, CENTER_TEXT), (probe::Box { 99, 50, 99, 57 }));
    // "M": glyph column 0 is at the bottom, glyph row 0 at the left.
    cleardevice();
    settextjustify(LEFT_TEXT, BOTTOM_TEXT);
    outtextxy(100, 50, "M");
    EXPECT_EQ(probe::lit_box(), (probe::Box { 100, 43, 106, 49 }));
    EXPECT_NE(screen().at(100, 49), 0); // row 0, column 0 of "M"
    EXPECT_EQ(screen().at(100, 47), 0); // row 0, column 2: blank in "M"
}

TEST_F(Text, ScaledGlyphsGrow)
{
    settextstyle(DEFAULT_FONT, HORIZ_DIR, 3);
    EXPECT_EQ(ink("M", 10, 10, LEFT_TEXT, TOP_TEXT), (probe::Box { 10, 10, 30, 30 }));
}

TEST_F(Text, SmallFontDrawsAxisLabels)
{
    settextstyle(SMALL_FONT, HORIZ_DIR, 0);
    EXPECT_EQ(textheight("1"), 6);
    EXPECT_EQ(textwidth("-1.5"), 4 + 5 + 2 + 5);
    std::vector<std::vector<uint8_t>> shapes;
    for (char c : std::string("0123456789.-+e")) {
        const char s[2] = { c, 0 };
        cleardevice();
        outtextxy(20, 20, s);
        const probe::Box b = probe::lit_box();
        ASSERT_FALSE(b.empty()) << c;
        EXPECT_GE(b.y0, 20);
        EXPECT_LE(b.y1, 25);
        EXPECT_LT(b.x1, 20 + textwidth(s) - 1) << c; // a blank column follows
        if (std::find(shapes.begin(), shapes.end(), screen().pixels()) == shapes.end())
            shapes.push_back(screen().pixels());
    }
    EXPECT_EQ(shapes.size(), 14u);
    // Centred labels sit centred on their tick.
    const probe::Box b = ink("-2.0", 200, 271, CENTER_TEXT, CENTER_TEXT);
    EXPECT_EQ(b.y0, 268);
    EXPECT_EQ(b.y1, 273);
    EXPECT_LE(std::abs((b.x0 + b.x1) / 2 - 200), 1);
}

TEST_F(Text, TextClipsAtEveryEdge)
{
    const std::string long_text(5000, 'M');
    struct Case {
        int x, y;
    };
    const Case cases[] = { { -3, 100 }, { 636, 100 }, { 100, -4 }, { 100, 346 },
        { INT_MAX, INT_MAX }, { INT_MIN, INT_MIN }, { INT_MIN, 100 }, { 100, INT_MAX } };
    for (int dir : { HORIZ_DIR, VERT_DIR })
        for (const Case& c : cases) {
            cleardevice();
            settextstyle(DEFAULT_FONT, dir, 10);
            outtextxy(c.x, c.y, long_text.c_str());
            settextstyle(SMALL_FONT, dir, 1);
            outtextxy(c.x, c.y, "-12.5");
        }
    EXPECT_EQ(screen().pixels().size(), 640u * 350);
    settextstyle(DEFAULT_FONT, HORIZ_DIR, 1);
    EXPECT_EQ(ink("M", -3, 100, LEFT_TEXT, TOP_TEXT), (probe::Box { 0, 100, 3, 106 }));
    EXPECT_EQ(ink("M", 636, 346, LEFT_TEXT, TOP_TEXT), (probe::Box { 636, 346, 639, 349 }));
}

TEST_F(Text, MonochromeTextIsLit)
{
    graphics_reset();
    int d = HERCMONO, m = HERCMONOHI;
    initgraph(&d, &m, "");
    setcolor(9);
    outtextxy(0, 0, "H");
    EXPECT_EQ(probe::count(1), 6 * 4 + 7);
}

} // namespace
