#include <cstring>
#include <functional>
#include <gtest/gtest.h>

#include "core/config.h"
#include "platform/graphics.h"
#include "tests/support/test_support.h"
#include "toolkit/font.h"
#include "toolkit/reset.h"

using testing_support::TempDir;

namespace {

// Test glyphs: blank for the space, 0x81 in every row for code 255, and
// otherwise rows alternating 0xF0 / 0x0F (never a byte 13 or 26).
uint8_t glyph_row(int code, int row)
{
    if (code == ' ')
        return 0x00;
    if (code == 0xFF)
        return 0x81;
    return (row & 1) ? 0x0F : 0xF0;
}

std::string font_file(
    int height, int width, const std::function<uint8_t(int, int)>& row = glyph_row)
{
    std::string f;
    f += static_cast<char>(height);
    f += static_cast<char>(width);
    for (int code = 0; code < 256; ++code)
        for (int r = 0; r < height; ++r)
            f += static_cast<char>(row(code, r));
    return f;
}

class FontTest : public ::testing::Test {
protected:
    void SetUp() override { start(EGA, EGAHI, 1); }
    void TearDown() override { font_reset(); }

    void start(int driver, int mode, int colour_display)
    {
        toolkit_reset();
        initgraph(&driver, &mode, "");
        kcr = colour_display;
        dir.enter();
    }
    void load_both()
    {
        dir.write("f8.fnt", font_file(8, 8));
        dir.write("f14.fnt", font_file(14, 8));
        ASSERT_EQ(LoadFont("f8.fnt", 0), 0);
        ASSERT_EQ(LoadFont("f14.fnt", 1), 0);
    }

    // Checks the cell of `code` whose top-left pixel is (x, top): ink in
    // `ink`, the rest in `paper`.
    void expect_cell(int x, int top, int code, int height, int ink, int paper)
    {
        for (int r = 0; r < height; ++r)
            for (int c = 0; c < 8; ++c) {
                const bool lit = (glyph_row(code, r) >> (7 - c)) & 1;
                ASSERT_EQ(screen().get_pixel(x + c, top + r), lit ? ink : paper)
                    << "code " << code << " at " << x + c << "," << top + r;
            }
    }

    TempDir dir;
};

} // namespace

TEST_F(FontTest, LoadFontResults)
{
    std::string big = font_file(14, 8) + "x"; // one byte more than the block
    std::string with_crs = font_file(14, 8);
    with_crs.insert(100, "\r\r\r"); // longer than the block only before the CRs go
    struct Case {
        const char* what;
        std::string bytes; // empty: no file
        int slot;
        int result;
    };
    const Case cases[] = {
        { "slot 2", font_file(8, 8), 2, 34 },
        { "slot -1", font_file(8, 8), -1, 34 },
        { "missing file", "", 0, 30 },
        { "larger than the block", big, 1, 33 },
        { "higher than 14 rows", font_file(15, 8), 1, 33 },
        { "wider than 8 pixels", font_file(8, 9), 0, 33 },
        { "width 0", font_file(8, 0), 0, 33 },
        { "full block with CRs", with_crs, 1, 0 },
        { "7 rows, 6 pixels", font_file(7, 6), 0, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        font_reset();
        if (!c.bytes.empty())
            dir.write("t.fnt", c.bytes);
        else
            std::remove("t.fnt");
        EXPECT_EQ(LoadFont("t.fnt", c.slot), c.result);
        if (c.slot == 0 || c.slot == 1) {
            if (c.result == 0) {
                ASSERT_NE(p_mem_font[c.slot], nullptr);
                EXPECT_EQ(p_mem_font[c.slot][-2], static_cast<uint8_t>(c.bytes[0]));
                EXPECT_EQ(Y_Font[c.slot], static_cast<uint8_t>(c.bytes[0]));
                EXPECT_EQ(X_Font[c.slot], static_cast<uint8_t>(c.bytes[1]));
                EXPECT_EQ(UseFont(c.slot, 4), 0);
            } else {
                EXPECT_EQ(p_mem_font[c.slot], nullptr);
                EXPECT_EQ(UseFont(c.slot, 4), 35);
            }
        }
    }
}

// A refused reload empties a slot whose font is current: later text draws
// nothing instead of reading the released block.
TEST_F(FontTest, RefusedReloadEmptiesTheSlotAndTheCurrentFont)
{
    load_both();
    ASSERT_EQ(UseFont(1, 15), 0);
    dir.write("bad.fnt", font_file(20, 8));
    EXPECT_EQ(LoadFont("bad.fnt", 1), 33);
    EXPECT_EQ(p_mem_font[1], nullptr);
    EXPECT_EQ(p_font, nullptr);
    EXPECT_EQ(UseFont(1, 15), 35);
    OutTextxy(10, 50, "AB", 0);
    EXPECT_EQ(screen().get_pixel(10, 40), 0);
    EXPECT_EQ(UseFont(0, 15), 0); // the other slot is untouched
}

// CRs are dropped wherever they are; a byte 26 ends the data.
TEST_F(FontTest, FontFileIsReadAsDosText)
{
    std::string f = font_file(8, 8);
    f.insert(2, 1, '\r'); // between the header and glyph 0
    f.insert(2 + 'A' * 8 + 1 + 3, 1, '\r'); // inside the glyph of "A"
    dir.write("cr.fnt", f);
    ASSERT_EQ(LoadFont("cr.fnt", 0), 0);
    for (int r = 0; r < 8; ++r)
        EXPECT_EQ(p_mem_font[0]['A' * 8 + r], glyph_row('A', r)) << r;

    std::string cut = font_file(8, 8);
    cut[2 + 'B' * 8] = 26;
    dir.write("cut.fnt", cut);
    ASSERT_EQ(LoadFont("cut.fnt", 0), 0);
    EXPECT_EQ(p_mem_font[0]['A' * 8], glyph_row('A', 0));
    for (int code : { int { 'B' }, int { 'Z' }, 0xFF })
        EXPECT_EQ(p_mem_font[0][code * 8 + 1], 0) << "after the end: blank";
}

TEST_F(FontTest, UseFontResults)
{
    EXPECT_EQ(UseFont(0, 3), 35); // never loaded
    EXPECT_EQ(UseFont(2, 3), 34);
    EXPECT_EQ(UseFont(-1, 3), 34);
    dir.write("zero.fnt", font_file(0, 8)); // a height of 0 is not loaded
    ASSERT_EQ(LoadFont("zero.fnt", 0), 0);
    EXPECT_EQ(UseFont(0, 3), 35);

    load_both();
    ASSERT_EQ(UseFont(1, 12), 0);
    EXPECT_EQ(p_font, p_mem_font[1]);
    EXPECT_EQ(x_font, 8);
    EXPECT_EQ(y_font, 14);
    EXPECT_EQ(y05_font, 7);
    EXPECT_EQ(cp, 12);

    NullFont();
    EXPECT_EQ(p_mem_font[0], nullptr);
    EXPECT_EQ(p_mem_font[1], nullptr);
    EXPECT_EQ(UseFont(1, 12), 35);
}

// Cells sit in rows y - y_font - 1 .. y - 2, ink in the text colour and the
// rest in the colour found at (x + 4, y - y_font / 2), read once.
TEST_F(FontTest, OutTextxyDrawsOpaqueCellsOnTheColourBeneath)
{
    load_both();
    struct Case {
        int under; // colour of the area drawn over
        int text;
        int spacing;
    };
    const Case cases[] = { { 0, 14, 0 }, { 15, 1, 3 }, { 6, 9, 1 }, { 9, 6, 7 } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.under * 100 + c.text);
        cleardevice();
        setfillstyle(SOLID_FILL, c.under);
        bar(100, 80, 180, 120);
        // The far cells lie over another colour: the first reading counts.
        setfillstyle(SOLID_FILL, 13);
        bar(120, 80, 180, 120);
        ASSERT_EQ(UseFont(1, c.text), 0);
        const int x = 100, y = 110;
        OutTextxy(x, y, "A A", c.spacing);
        const int top = y - 14 - 1;
        for (int i = 0; i < 3; ++i)
            expect_cell(x + i * (8 + c.spacing), top, "A A"[i], 14, c.text, c.under);
        EXPECT_EQ(screen().get_pixel(x, top - 1), c.under); // row above untouched
        EXPECT_EQ(screen().get_pixel(x, y - 1), c.under); // row y - 1 untouched
        if (c.spacing > 0) {
            EXPECT_EQ(screen().get_pixel(x + 8, top), c.under); // gap untouched
        }
        EXPECT_EQ(screen().get_pixel(x + 3 * (8 + c.spacing), top), 13);
    }
}

TEST_F(FontTest, OutTextxyEdgeCases)
{
    load_both();
    ASSERT_EQ(UseFont(0, 10), 0);
    setfillstyle(SOLID_FILL, 2);
    bar(0, 0, 639, 349);
    OutTextxy(50, 50, "", 0);
    EXPECT_EQ(screen().pixels(), std::vector<uint8_t>(640 * 350, 2)); // nothing drawn

    const char last[] = { static_cast<char>(0xFF), 0 };
    OutTextxy(50, 50, last, 0);
    expect_cell(50, 50 - 9, 0xFF, 8, 10, 2); // the glyph at 2 + 255 * 8
}

TEST_F(FontTest, MarkupControlGroups)
{
    load_both();
    ASSERT_EQ(UseFont(0, 5), 0);
    // "#1203AB@": slot 1, 2 pixels apart, colour 3; the first reading of the
    // background uses the half height of slot 0, current before the call.
    setfillstyle(SOLID_FILL, 7);
    bar(0, 0, 639, 349);
    putpixel(204, 100 - 4, 1);
    EXPECT_EQ(OutForxy(200, 100, "#1203AB@"), 0);
    expect_cell(200, 100 - 15, 'A', 14, 3, 1);
    expect_cell(210, 100 - 15, 'B', 14, 3, 1);
    EXPECT_EQ(screen().get_pixel(208, 100 - 15), 7); // the 2-pixel gap
    EXPECT_EQ(screen().get_pixel(218, 100 - 15), 7); // cell B ends at 217
    EXPECT_EQ(p_font, p_mem_font[1]);
    EXPECT_EQ(cp, 3);

    // Switching inside the text; colours above 15 keep their plane bits.
    cleardevice();
    EXPECT_EQ(OutForxy(10, 60, "#0015A#1099B@"), 0);
    expect_cell(10, 60 - 9, 'A', 8, 15, 0);
    expect_cell(18, 60 - 15, 'B', 14, 99 & 15, 0);
}

TEST_F(FontTest, MarkupEndsAndErrors)
{
    load_both();
    struct Case {
        const char* text;
        int result;
        int cells; // cells drawn, 8 pixels apart from x = 20
    };
    const Case cases[] = {
        { "@", 0, 0 },
        { "#0005A#2003B@", 34, 1 }, // a bad slot stops the text
        { "#0005A#1007@", 0, 1 },
        { "#0005AB", 0, 2 }, // no "@": ends at the NUL
        { "#0005A#00", 0, 1 }, // the NUL inside a control group
        { "A#0005B@", 0, 2 }, // before the first group: current font and colour
        { "#0005AB@CD", 0, 2 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        cleardevice();
        ASSERT_EQ(UseFont(0, 5), 0);
        EXPECT_EQ(OutForxy(20, 40, c.text), c.result);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(screen().get_pixel(20 + 8 * i, 40 - 9), i < c.cells ? 5 : 0) << "cell " << i;
    }

    font_reset();
    dir.write("f8.fnt", font_file(8, 8));
    ASSERT_EQ(LoadFont("f8.fnt", 0), 0);
    cleardevice();
    EXPECT_EQ(OutForxy(20, 40, "#1005A@"), 35); // slot 1 not loaded
    EXPECT_EQ(OutForxy(20, 40, "A#0005@"), 0); // no font current yet: nothing drawn
    EXPECT_EQ(screen().get_pixel(20, 40 - 9), 0);
}

// Monochrome: ink lit, the rest dark, whatever the colours; the rows are
// copied as whole pairs, so an odd last row is not.
TEST_F(FontTest, MonochromeCells)
{
    start(HERCMONO, HERCMONOHI, 0);
    auto odd
        = [](int code, int row) -> uint8_t { return code == 'Q' ? 0xFF : glyph_row(code, row); };
    dir.write("f7.fnt", font_file(7, 8, odd));
    load_both();
    setfillstyle(SOLID_FILL, 1);
    bar(0, 0, 719, 347);

    EXPECT_EQ(OutForxy(40, 100, "#1012A@"), 0);
    expect_cell(40, 100 - 15, 'A', 14, 1, 0);
    EXPECT_EQ(cp, 1);
    EXPECT_EQ(OutForxy(60, 100, "#1001A@"), 0);
    expect_cell(60, 100 - 15, 'A', 14, 1, 0);

    ASSERT_EQ(LoadFont("f7.fnt", 0), 0);
    ASSERT_EQ(UseFont(0, 9), 0);
    std::memset(sim, 0, sizeof sim);
    OutTextxy(100, 200, "Q", 0);
    for (int r = 0; r < 6; ++r)
        EXPECT_EQ(screen().get_pixel(100, 200 - 8 + r), 1) << r;
    EXPECT_EQ(screen().get_pixel(100, 200 - 8 + 6), 0); // the seventh row stays as sim held it
}
