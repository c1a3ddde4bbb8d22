/*
 * Tests how window definitions are stored, made current and drawn. wind_make puts a checked
 * definition into frame, UseWind loads one entry into the Wind globals, and out_wind or out then
 * paints without arguments, so the drawing tests make the calls in that order. Stored layouts stay
 * unshifted, and the display offsets Dx and Dy are added later, so expected pixels can differ from
 * the coordinates passed in.
 */
#include <gtest/gtest.h>

#include "core/config.h"
#include "platform/graphics.h"
#include "tests/support/fonts.h"
#include "tests/support/screen_fixture.h"
#include "tests/support/test_support.h"
#include "toolkit/font.h"
#include "toolkit/reset.h"
#include "toolkit/window.h"

using testing_support::solid_font;
using testing_support::TempDir;

namespace {

class WindowTest : public testing_support::FontScreenTest {
protected:
    // The 8-row glyphs are two columns narrower on each side, to tell the
    // fonts apart.
    std::string font8() const override
    {
        // The braces give two bytes of value 8 ahead of the 256 glyphs; parentheses would give
        // eight of them. 0x3C is 00111100, so columns 2 to 5 of each row are lit.
        return std::string { 8, 8 } + std::string(256 * 8, '\x3C');
    }

    static uint8_t px(int x, int y) { return screen().get_pixel(x, y); }
};

} // namespace

TEST_F(WindowTest, WindMakeBounds)
{
    struct Case {
        int num, startx, starty, endx, endy, result;
    };
    // Accepted are numbers 0 to 49, starts up to 638 and 346, and ends up to 639 and 347. One step
    // past a limit gives 70 for the number, 71 for the start and 72 for the end.
    const Case cases[] = {
        { 0, 0, 0, 639, 347, 0 }, { 49, 638, 346, 639, 347, 0 }, { 50, 10, 10, 20, 20, 70 },
        { -1, 10, 10, 20, 20, 70 }, { 3, 639, 10, 639, 20, 71 }, { 3, -1, 10, 20, 20, 71 },
        { 3, 10, 347, 20, 347, 71 }, { 3, 10, -1, 20, 20, 71 }, { 3, 10, 10, 640, 20, 72 },
        { 3, 10, 10, 20, 348, 72 },
        { 3, 300, 200, 100, 100, 0 }, // no check that the end lies beyond the start
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
            << c.num << " " << c.startx << "," << c.starty << " " << c.endx << "," << c.endy);
        // Several cases share window 3, so the null header checked after a refusal needs a clean
        // table.
        window_reset();
        frame[3].middlex = 77;
        EXPECT_EQ(wind_make(c.num, "h", c.startx, c.starty, c.endx, c.endy, 2, 7, 8, 1, 4, 5, 3),
            c.result);
        // Numbers 50 and -1 have no entry, so frame must not be indexed with them.
        if (c.num < 0 || c.num > 49)
            continue;
        const window_frame& w = frame[c.num];
        if (c.result != 0) {
            EXPECT_EQ(w.header, nullptr); // a failed definition changes nothing
            EXPECT_EQ(w.active, 0);
            continue;
        }
        EXPECT_STREQ(w.header, "h");
        EXPECT_EQ(w.startx, c.startx);
        EXPECT_EQ(w.endy, c.endy);
        EXPECT_EQ(w.border, 2);
        // Four fields are packed as decimal digits: cf 7, cr1 8, cr2 1 and ctz 4 give 7814.
        EXPECT_EQ(w.cf * 1000 + w.cr1 * 100 + w.cr2 * 10 + w.ctz, 7814);
        EXPECT_EQ(w.dx * 10 + w.dy, 53);
        EXPECT_EQ(w.active, 1);
        EXPECT_EQ(w.oper_put, 0);
        if (c.num == 3) {
            EXPECT_EQ(w.middlex, 77); // the plot centre is not touched
        }
    }
}

TEST_F(WindowTest, DefinitionClearsTheCursor)
{
    frame[5].cursorx = 120;
    frame[5].cursory = 130;
    ASSERT_EQ(wind_make(5, " ", 10, 30, 400, 250, 1, 7, 8, 1, 1, 8, 5), 0);
    EXPECT_EQ(frame[5].cursorx, 0);
    EXPECT_EQ(frame[5].cursory, 0);
}

TEST_F(WindowTest, UseWindFillsTheCurrentWindowAndRefusesBadNumbers)
{
    const char* header = "X0:";
    ASSERT_EQ(wind_make(17, header, 445, 197, 630, 221, 1, 7, 8, 1, 2, 8, 3), 0);
    ASSERT_EQ(UseWind(17), 0);
    EXPECT_EQ(WindXmin, 445);
    // The top is 197 plus the display offset of 1. The lengths are end minus start, 630 - 445 =
    // 185 and 221 - 197 = 24, one less than the pixels covered.
    EXPECT_EQ(WindYmin, 198);
    EXPECT_EQ(WindXlen, 185);
    EXPECT_EQ(WindYlen, 24);
    EXPECT_EQ(WindName, header);
    EXPECT_EQ(WindCf * 1000 + WindCr1 * 100 + WindCr2 * 10 + WindCtz, 7812);
    EXPECT_EQ(WindDx * 10 + WindDy, 83);

    for (int bad : { 50, -1 }) {
        EXPECT_EQ(UseWind(bad), 70);
        EXPECT_EQ(WindXmin, 445);
        EXPECT_EQ(WindName, header);
    }
}

// Fill, outer outline, inner outline inset by dx, dy, and the header in font
// 1 at (left + dx + 6, top + dy + 17), 7 pixels between cells.
TEST_F(WindowTest, OutWindDrawsTheWholeWindow)
{
    struct Case {
        int display_x, display_y; // Dx, Dy
        int colour_display;
    };
    const Case cases[] = { { 0, 1, 1 }, { 40, 0, 0 } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.display_x);
        start({ c.colour_display != 0, c.display_x, c.display_y });
        // On the monochrome display the colours passed in are replaced: the fill becomes 0, both
        // outlines and the text 1.
        const int fill = c.colour_display ? 7 : 0, outer = c.colour_display ? 8 : 1;
        const int inner = c.colour_display ? 5 : 1, text = c.colour_display ? 14 : 1;
        ASSERT_EQ(wind_make(8, "AB", 300, 30, 620, 305, 1, 7, 8, 5, 14, 5, 3), 0);
        ASSERT_EQ(UseWind(8), 0);
        // Font 0 is made current first, so the font check at the end proves that out_wind selects
        // font 1 itself.
        ASSERT_EQ(UseFont(0, 2), 0);
        out_wind();

        const int l = 300 + c.display_x, t = 30 + c.display_y, r = 620 + c.display_x,
                  b = 305 + c.display_y;
        EXPECT_EQ(frame[8].startx, 300); // the stored layout is not shifted
        for (auto [x, y] : { std::pair { l, t }, { r, t }, { l, b }, { r, b }, { l + 50, t } })
            EXPECT_EQ(px(x, y), outer) << x << "," << y;
        EXPECT_EQ(px(l - 1, t), 0);
        EXPECT_EQ(px(r + 1, b), 0);
        EXPECT_EQ(px(l + 1, t + 1), fill);
        for (auto [x, y] : { std::pair { l + 5, t + 3 }, { r - 5, b - 3 }, { l + 5, b - 3 } })
            EXPECT_EQ(px(x, y), inner) << x << "," << y;
        EXPECT_EQ(px(l + 4, t + 3), fill);
        EXPECT_EQ(px(l + 6, t + 4), fill);

        // Header cells: rows top + dy + 17 - 15 .. top + dy + 15.
        const int hx = l + 5 + 6, hy = t + 3 + 17;
        // In the first case hx is 311 and hy is 31 + 3 + 17 = 51, so the cells fill rows 36 to 49.
        // The first covers columns 311 to 318, and after seven free ones the second starts at 326.
        EXPECT_EQ(px(hx, hy - 15), text);
        EXPECT_EQ(px(hx + 7, hy - 2), text);
        EXPECT_EQ(px(hx + 8, hy - 2), fill); // 7 pixels of space
        EXPECT_EQ(px(hx + 15, hy - 2), text); // the second cell
        EXPECT_EQ(px(hx, hy - 16), fill);
        EXPECT_EQ(px(hx, hy - 1), fill);

        // Font 1 stays current in the header colour.
        EXPECT_EQ(p_font, p_mem_font[1]);
        EXPECT_EQ(cp, text);
    }
}

TEST_F(WindowTest, InnerOutlineWithoutInsetCoversTheOuter)
{
    // With dx and dy 0 both outlines fall on the same rectangle, so finding colour 5 rather than 8
    // shows that the inner one is drawn last.
    ASSERT_EQ(wind_make(4, " ", 10, 10, 50, 40, 1, 7, 8, 5, 1, 0, 0), 0);
    ASSERT_EQ(UseWind(4), 0);
    out_wind();
    EXPECT_EQ(px(10, 11), 5);
    EXPECT_EQ(px(50, 41), 5);
}

TEST_F(WindowTest, OutFillsOnly)
{
    // A background of 3 makes a fill that runs past the window's edges visible.
    setfillstyle(SOLID_FILL, 3);
    bar(0, 0, 639, 349);
    ASSERT_EQ(wind_make(6, "AB", 445, 255, 630, 325, 1, 9, 8, 1, 1, 5, 3), 0);
    ASSERT_EQ(UseWind(6), 0);
    out();
    EXPECT_EQ(px(445, 256), 9);
    EXPECT_EQ(px(630, 326), 9);
    // out_wind would put the header cell at column 445 + 5 + 6 = 456, rows 261 to 274, so this
    // pixel lies inside it.
    EXPECT_EQ(px(456, 265), 9); // no header
    EXPECT_EQ(px(444, 256), 3);
    EXPECT_EQ(px(631, 326), 3);
    EXPECT_EQ(px(445, 327), 3);
}

TEST_F(WindowTest, ProgramWindows)
{
    define_program_windows();
    int defined = 0;
    for (int n = 0; n < 50; ++n)
        defined += frame[n].active;
    EXPECT_EQ(defined, 22);
    for (int n : { 0, 4, 9, 12, 26 })
        EXPECT_EQ(frame[n].active, 0) << n;
    // The header of window 2 in code page 866 ("М" is 0x8C).
    ASSERT_NE(frame[2].header, nullptr);
    // The cast is needed because a signed char would hold 0x8C as a negative number.
    EXPECT_EQ(static_cast<uint8_t>(frame[2].header[3]), 0x8C);
    EXPECT_STREQ(frame[18].header, "Y0:");
    EXPECT_EQ(frame[19].cr1, 0);
    EXPECT_EQ(frame[5].endx, 400);
    EXPECT_EQ(frame[5].endy, 250);
}
