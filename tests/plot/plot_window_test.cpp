// Plot-window helpers: window middles, the start point and cursor of the
// phase window, the marker, key words, number read-outs and axis scales.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

#include "core/config.h"
#include "platform/graphics.h"
#include "platform/keyboard.h"
#include "plot/catalogue.h"
#include "plot/plot_window.h"
#include "plot/reset.h"
#include "tests/support/fonts.h"
#include "tests/support/screen_fixture.h"
#include "tests/support/test_support.h"
#include "toolkit/font.h"
#include "toolkit/window.h"

namespace {

// Draws plot windows on an emulated screen and checks the result pixel by pixel, against
// coordinates worked out by hand. Each test first puts the globals (Dx, Dy, N_prim, N_Kadr,
// origin) into the state it needs, then calls a plotting function and reads the screen back with
// getpixel or reads the fields of frame and origin. The layout functions take their input from
// those globals, so the order is set, draw, read. The font of solid blocks turns text into
// countable cells, which lets the tests measure placement and length without knowing letter
// shapes.
class PlotWindowTest : public testing_support::ScreenFixture {
protected:
    void reset_layers() override { plot_reset(); }
    void SetUp() override
    {
        ScreenFixture::SetUp();
        // Glyphs are full blocks, except the blank: a text then shows as
        // one filled cell per character.
        m_dir.write("block.fnt", testing_support::solid_font(8));
        // Slot 1 is the slot the read-out test later selects with UseFont(1, 14). If loading
        // failed, the cell counts would mean nothing, so setup stops here.
        ASSERT_EQ(LoadFont(m_dir.file("block.fnt").c_str(), 1), 0);
        // Defaults for tests that don't choose their own: the experiment screen and an equation
        // whose panels show two decimals.
        N_Kadr = 1;
        N_prim = 4;
        set_ranges(-4, 4, -4, 4);
    }
    void TearDown() override
    {
        ScreenFixture::TearDown();
        // Tests here shift the layout, for example by Dx = 40, and these are globals: left set,
        // they would move the expected coordinates of whatever runs next.
        Dx = 0;
        Dy = 0;
    }

    // Changes the four bounds only; start point, step, tolerance and words in origin stay as they
    // were. Call it before window_22_30, which derives pixel units and labels from the bounds.
    static void set_ranges(double x0, double x1, double y0, double y1)
    {
        origin.minX = x0;
        origin.maxX = x1;
        origin.minY = y0;
        origin.maxY = y1;
    }
    // Runs of colour c in row y between x0 and x1, as (first, last) pairs.
    static std::vector<std::pair<int, int>> runs(int y, int x0, int x1, unsigned c)
    {
        std::vector<std::pair<int, int>> r;
        for (int x = x0; x <= x1; ++x) {
            if (getpixel(x, y) != c)
                continue;
            // A pixel directly right of the last run extends it, any gap starts a new one. Cells
            // that touch therefore merge into one pair, while cells with a blank column between
            // them count separately. With no pixel of the colour the result is empty.
            if (!r.empty() && r.back().second == x - 1)
                r.back().second = x;
            else
                r.push_back({ x, x });
        }
        return r;
    }
    // Positions in row y (or column x) between a and b that have colour c.
    static std::vector<int> lit_in_row(int y, int a, int b, unsigned c)
    {
        std::vector<int> v;
        for (int x = a; x <= b; ++x)
            if (getpixel(x, y) == c)
                v.push_back(x);
        return v;
    }
    static std::vector<int> lit_in_column(int x, int a, int b, unsigned c)
    {
        std::vector<int> v;
        for (int y = a; y <= b; ++y)
            if (getpixel(x, y) == c)
                v.push_back(y);
        return v;
    }

    testing_support::TempDir m_dir;
};

TEST_F(PlotWindowTest, WindowMiddles)
{
    struct Case {
        int dx, dy, num, x, y;
    };
    // Dx shifts only the x middle (205 becomes 245 with Dx 40) and Dy only the y middle.
    const Case cases[] = {
        { 0, 0, 5, 205, 140 },
        { 40, 0, 5, 245, 140 },
        { 0, 3, 15, 205, 269 },
        { 0, 0, 16, 423, 140 },
    };
    for (const Case& c : cases) {
        Dx = c.dx;
        Dy = c.dy;
        EXPECT_EQ(window_x_middle(c.num), c.x) << c.num;
        EXPECT_EQ(window_y_middle(c.num), c.y) << c.num;
    }
}

TEST_F(PlotWindowTest, StartPointSnapsToThePixelGrid)
{
    struct Case {
        int eq;
        int dx;
        double x0, x1, y0, y1;
        int middlex, middley, cursorx, cursory;
        double currentX, currentY; // k pixels' worth of the range
        const char* what;
    };
    // The cursor lies a whole number of pixels from the middle, and the start point is that count
    // times the range per pixel. In the first case 129 - 205 = -76 columns of 8 / 374 each; 140 -
    // 116 = 24 rows of 8 / 210, positive because screen rows grow downward. Empty and reversed
    // ranges must still end after a single pixel: with a reversed range the unit is negative, so
    // one column left gives +8 / 374.
    const Case cases[] = {
        { 1, 0, -4, 4, -4, 4, 205, 140, 129, 116, -76 * 8 / 374.0, 24 * 8 / 210.0, "eq 1" },
        { 1, 40, -4, 4, -4, 4, 245, 140, 169, 116, -76 * 8 / 374.0, 24 * 8 / 210.0, "Dx 40" },
        { 2, 0, -5, 5, -10, 10, 205, 140, 91, 205, -114 * 10 / 374.0, -65 * 20 / 210.0,
            "eq 2, negative target" },
        { 12, 0, -2, 2, -2, 2, 205, 140, 298, 139, 93 * 4 / 374.0, 4 / 210.0,
            "eq 12, target y 0 still moves one pixel" },
        { 8, 0, -0.5, 0.5, 0.9, 1.1, 205, 140, 185, 139, -20 / 374.0, 1 + 0.2 / 210,
            "eq 8 starts from y = 1" },
        { 13, 0, -2, 2, -1, 4.5, 306, 211, 155, 59, -151 * 4 / 374.0, 152 * 5.5 / 210,
            "eq 13: origin one unit from the right and bottom edges" },
        { 13, 40, -2, 2, -1, 4.5, 346, 211, 195, 59, -151 * 4 / 374.0, 152 * 5.5 / 210,
            "eq 13 with Dx 40" },
        { 1, 0, 0, 0, 0, 0, 205, 140, 204, 139, 0, 0, "no catalogue: one pixel, no walk" },
        { 13, 0, 0, 0, 0, 0, 205, 140, 204, 139, 0, 0, "no catalogue, eq 13" },
        { 1, 0, 4, -4, 4, -4, 205, 140, 204, 139, 8 / 374.0, -8 / 210.0, "reversed ranges" },
    };
    for (const Case& c : cases) {
        Dx = c.dx;
        N_prim = static_cast<int16_t>(c.eq);
        set_ranges(c.x0, c.x1, c.y0, c.y1);
        ASSERT_EQ(window_22_30(5), 0) << c.what;
        const window_frame& w = frame[5];
        EXPECT_EQ(w.middlex, c.middlex) << c.what;
        EXPECT_EQ(w.middley, c.middley) << c.what;
        EXPECT_EQ(w.cursorx, c.cursorx) << c.what;
        EXPECT_EQ(w.cursory, c.cursory) << c.what;
        EXPECT_NEAR(origin.currentX, c.currentX, 1e-9) << c.what;
        EXPECT_NEAR(origin.currentY, c.currentY, 1e-9) << c.what;
    }
}

TEST_F(PlotWindowTest, StartPointReadOutsOnTheExperimentScreenOnly)
{
    for (int kadr : { 1, 0 }) {
        // Without clearing, the outlines drawn in the first pass would still be there in the
        // second, which expects none.
        cleardevice();
        N_Kadr = kadr;
        window_22_30(5);
        // Windows 17 and 18 are redrawn with their outline (colour 8).
        EXPECT_EQ(getpixel(445, 197) == 8, kadr == 1);
        EXPECT_EQ(getpixel(445, 226) == 8, kadr == 1);
    }
}

TEST_F(PlotWindowTest, MarkerIsDrawnAndItsBackgroundRestored)
{
    for (int kadr : { 1, 0 }) {
        N_Kadr = kadr;
        // Half-width of the marker: 3 by 3 pixels on the experiment screen, 5 by 5 in the
        // demonstration.
        const int d = kadr == 1 ? 1 : 2;
        cleardevice();
        UseWind(5);
        out_wind();
        frame[5].cursorx = 100;
        frame[5].cursory = 100;
        // Two odd pixels at the marker's edge make the background uneven, so a restore that merely
        // fills with the window colour, or puts pixels back in the wrong place, fails.
        putpixel(100 - d, 100 - d, 4);
        putpixel(100 + d, 100, 12);
        std::vector<unsigned> before;
        for (int y = 100 - d; y <= 100 + d; ++y)
            for (int x = 100 - d; x <= 100 + d; ++x)
                before.push_back(getpixel(x, y));

        window_bar_cursor(5);
        // The scan goes one pixel beyond the marker on every side: that ring must keep the window
        // colour 7, which shows the marker doesn't spill over.
        for (int y = 100 - d - 1; y <= 100 + d + 1; ++y)
            for (int x = 100 - d - 1; x <= 100 + d + 1; ++x) {
                const bool inside = std::abs(x - 100) <= d && std::abs(y - 100) <= d;
                EXPECT_EQ(getpixel(x, y), inside ? 1u : 7u) << kadr << ": " << x << ", " << y;
            }
        EXPECT_EQ(getcolor(), frame[5].ctz);

        deact_bar_cursor(5);
        // Walks in the same row-by-row order in which `before` was filled, so one index is enough.
        size_t i = 0;
        for (int y = 100 - d; y <= 100 + d; ++y)
            for (int x = 100 - d; x <= 100 + d; ++x)
                EXPECT_EQ(getpixel(x, y), before[i++]) << kadr << ": " << x << ", " << y;
    }
}

TEST_F(PlotWindowTest, KeyWordsWithHighScanCodesAreRaised)
{
    struct Case {
        uint16_t in, out;
    };
    // The high byte goes up by one for the words from 0x84 on, while 0x7F00 and the lower ones
    // pass unchanged.
    const Case cases[] = {
        { 0x8400, 0x8500 }, // Ctrl+PgUp
        { 0x8500, 0x8600 },
        { 0x4B00, 0x4B00 },
        { 0x1C0D, 0x1C0D },
        { 0x4E2B, 0x4E2B },
        { 0x7F00, 0x7F00 },
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(kbd::push_key(c.in));
        EXPECT_EQ(get_che(), c.out) << std::hex << c.in;
    }
}

TEST_F(PlotWindowTest, NumberReadOutPlacementAndCut)
{
    struct Case {
        int num, x, y;
        float value;
        int first_x, top_row, cells;
        unsigned colour;
        const char* what;
    };
    // Windows 21 and 22 show five decimals, the others eight. As a float 1e12 is 999999995904, so
    // with eight decimals it takes 21 characters and loses two; 1e15 has 15 digits and with five
    // decimals also comes to 21.
    const Case cases[] = {
        { 19, 3, 3, 0.5f, 513, 209, 10, 14, "window 19: 0.50000000" },
        { 20, 3, 3, 0.5f, 513, 238, 10, 14, "window 20: 4 pixels lower" },
        { 21, 7, 7, -0.5f, 107, 300, 8, 14, "window 21: -0.50000" },
        { 22, 7, 7, 0.02f, 297, 300, 7, 14, "window 22: 0.02000" },
        { 23, 3, 7, 1.5f, 23, 305, 10, 14, "window 23: 10 pixels lower" },
        { 17, 65, 9, 0.25f, 510, 209, 10, 1, "window 17: redrawn, header colour" },
        { 23, 3, 7, 1e12f, 23, 305, 19, 14, "too long: cut to 19" },
        { 21, 7, 7, 1e15f, 107, 300, 19, 14, "too long: cut to 19" },
    };
    for (const Case& c : cases) {
        cleardevice();
        // Chosen anew for each case, so that a colour left by an earlier one can't decide the
        // result; window 17 shows its number in colour 1 all the same.
        UseFont(1, 14);
        ASSERT_EQ(display_digit(c.num, c.x, c.y, c.value), 0) << c.what;
        // One 8-pixel cell per character, one blank column between cells.
        // The scan ends where a further cell would begin.
        const int end = c.first_x + 9 * c.cells;
        // Starting one column early exposes a cell drawn too far left, and including `end` exposes
        // a surplus character as an extra run. For window 19 the scan covers 512 to 603 and the
        // last cell ends at 513 + 90 - 2 = 601.
        const auto r = runs(c.top_row, c.first_x - 1, end, c.colour);
        ASSERT_EQ(r.size(), static_cast<size_t>(c.cells)) << c.what;
        EXPECT_EQ(r.front().first, c.first_x) << c.what;
        EXPECT_EQ(r.back().second, c.first_x + 9 * c.cells - 2) << c.what;
        // The glyphs are eight rows high: the last row must be lit like the first, and the rows
        // just above and below must be dark.
        EXPECT_EQ(runs(c.top_row + 7, c.first_x - 1, end, c.colour).size(), r.size()) << c.what;
        EXPECT_TRUE(runs(c.top_row - 1, c.first_x, c.first_x + 8, c.colour).empty()) << c.what;
        EXPECT_TRUE(runs(c.top_row + 8, c.first_x, c.first_x + 8, c.colour).empty()) << c.what;
    }
    // Window numbers outside the table, too large or negative, give error 70.
    EXPECT_EQ(display_digit(50, 0, 0, 1), 70);
    EXPECT_EQ(display_digit(-1, 0, 0, 1), 70);
}

TEST_F(PlotWindowTest, CaptionAndValuePanels)
{
    struct Case {
        int num, eq, kadr;
        float value;
        int value_first, value_last; // the number's cells, blanks excluded
        bool bracket;
        const char* what;
    };
    // Window 23: ssx = 35, ssy = 311; window 24: ssx = 220.
    const Case cases[] = {
        { 23, 4, 1, 0.05f, 133, 164, false, "two decimals, no step sign" },
        { 23, 4, 0, 0.05f, 133, 164, true, "demonstration: step sign" },
        { 24, 4, 0, 0.05f, 318, 349, false, "no step sign on the tolerance" },
        { 23, 8, 0, 0.05f, 128, 183, true, "eq 8: five decimals, 5 pixels left" },
        { 23, 4, 1, 1e38f, 133, 436, false, "too long: cut to 39" },
    };
    for (const Case& c : cases) {
        cleardevice();
        N_prim = static_cast<int16_t>(c.eq);
        N_Kadr = c.kadr;
        ASSERT_EQ(display_char_extrem(c.num, 15, 6, "AB", c.value), 0) << c.what;
        // For equation 8 the number and the step sign move 5 pixels left, but the caption doesn't:
        // the checks below add the 5 back, so it begins at column 35 in either case.
        const int ssx = (c.num == 23 ? 35 : 220) - (c.eq == 8 ? 5 : 0);
        const auto caption = runs(302, (c.num == 23 ? 35 : 220) - 1, ssx + 40, 1);
        ASSERT_EQ(caption.size(), 1u) << c.what;
        EXPECT_EQ(caption.front(),
            std::make_pair(ssx + (c.eq == 8 ? 5 : 0), ssx + 15 + (c.eq == 8 ? 5 : 0)))
            << c.what;
        // Cells touch here, so the number forms one run: "0.05" is 4 * 8 = 32 pixels, 133 to 164,
        // and "0.05000" is 56, 128 to 183. Of the 39 characters left of 1e38 the first is a blank,
        // leaving 38 digits or 304 pixels, 133 to 436.
        const auto value = runs(305, ssx + 85, c.value_last + 8, 1);
        ASSERT_EQ(value.size(), 1u) << c.what;
        EXPECT_EQ(value.front(), std::make_pair(c.value_first, c.value_last)) << c.what;
        // A number that fits is followed by panel colour 7; the cut one runs past the panel, onto
        // the cleared screen.
        EXPECT_EQ(getpixel(c.value_last + 1, 305), c.num == 23 && c.value_last > 200 ? 0u : 7u)
            << c.what;
        const bool bracket = getpixel(ssx + 70, 303) == 1 && getpixel(ssx + 60, 301) == 1
            && getpixel(ssx + 80, 305) == 1;
        EXPECT_EQ(bracket, c.bracket) << c.what;
        // `bracket` is already false when one of its three points is missing, so the middle point
        // is also checked to be plain panel colour.
        if (!c.bracket) {
            EXPECT_EQ(getpixel(ssx + 70, 303), 7u) << c.what;
        }
    }
}

TEST_F(PlotWindowTest, AxisTicks)
{
    struct Case {
        int eq;
        std::vector<int> x_ticks, y_ticks;
    };
    // Tick distances are cut to whole pixels: 374 / 6 gives 62 and 210 / 4 gives 52, so the last
    // ticks fall short, at 390 and 243. Equation 8 has two intervals of 187 and 105, which end
    // exactly at 392 and 245.
    const Case cases[] = {
        { 4, { 18, 80, 142, 204, 266, 328, 390 }, { 35, 87, 139, 191, 243 } },
        { 8, { 18, 205, 392 }, { 35, 140, 245 } },
    };
    for (const Case& c : cases) {
        cleardevice();
        N_prim = static_cast<int16_t>(c.eq);
        ASSERT_EQ(window_22_30(15), 0);
        ASSERT_EQ(window_22_30(16), 0);
        // Tick tops of the x axis (its line lies 3 rows lower) and the tick
        // column next to the y axis line.
        EXPECT_EQ(lit_in_row(260, 10, 400, 1), c.x_ticks) << c.eq;
        EXPECT_EQ(lit_in_row(263, 10, 400, 1).size(), 400u - 10u - 10u + 1u) << c.eq;
        EXPECT_EQ(lit_in_column(414, 30, 250, 1), c.y_ticks) << c.eq;
    }
}

TEST_F(PlotWindowTest, AxisLabelsAreCutToSevenCharacters)
{
    set_ranges(-1e6, 1e6, -1, 1);
    window_22_30(15);
    // The first label begins at its tick: "-1000000.0" shows as "-100000".
    std::vector<unsigned> drawn;
    // The area starts below the axis line in row 263 and stops at column 55, so it holds the start
    // of the first label only.
    for (int y = 264; y <= 280; ++y)
        for (int x = 10; x <= 55; ++x)
            drawn.push_back(getpixel(x, y));
    // The expected label is drawn on a cleared screen with the same font, alignment and tick
    // position, then compared as a picture, since the small font isn't made of block cells.
    cleardevice();
    setcolor(1);
    settextstyle(SMALL_FONT, HORIZ_DIR, 0);
    settextjustify(LEFT_TEXT, CENTER_TEXT);
    outtextxy(18, 270, "-100000");
    std::vector<unsigned> expected;
    for (int y = 264; y <= 280; ++y)
        for (int x = 10; x <= 55; ++x)
            expected.push_back(getpixel(x, y));
    EXPECT_EQ(drawn, expected);
    // Guards against two blank areas comparing equal.
    EXPECT_NE(std::count(expected.begin(), expected.end(), 1u), 0);
}

TEST_F(PlotWindowTest, PanelsOfTheCurrentEquation)
{
    std::strcpy(origin.text1, "H");
    std::strcpy(origin.text2, "EE");
    origin.H0 = 0.1f;
    origin.E0 = 0.001f;
    ASSERT_EQ(window_22_30(23), 0);
    ASSERT_EQ(window_22_30(24), 0);
    // One letter lights 8 pixels and two light 16, so the widths show that text1 goes to window 23
    // and text2 to window 24.
    EXPECT_EQ(runs(302, 30, 60, 1), (std::vector<std::pair<int, int>> { { 35, 42 } }));
    EXPECT_EQ(runs(302, 215, 245, 1), (std::vector<std::pair<int, int>> { { 220, 235 } }));
    // " 0.10 " and " 0.00 ".
    EXPECT_EQ(runs(305, 120, 180, 1), (std::vector<std::pair<int, int>> { { 133, 164 } }));
    // With two decimals 0.001 reads as 0.00, still four lit cells; the blanks around it light
    // nothing.
    EXPECT_EQ(runs(305, 305, 370, 1), (std::vector<std::pair<int, int>> { { 318, 349 } }));
    EXPECT_EQ(window_22_30(50), 70);
}

} // namespace
