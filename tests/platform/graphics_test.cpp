// Modes, pixels, lines, rectangles, bars and fill patterns, viewports, and
// clipping of every primitive against wild arguments.
#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <gtest/gtest.h>
#include <utility>
#include <vector>

#include "platform/graphics.h"
#include "platform/reset.h"
#include "screen_probe.h"
#include "tests/support/test_support.h"

namespace {

// Each TEST_F starts on a fresh EGA screen and ends with platform_reset, so styles, colours and
// viewports set in one test do not reach the next. px takes screen coordinates, whereas getpixel
// adds the viewport origin.
class Graphics : public ::testing::Test {
protected:
    void SetUp() override { probe::start_ega(); }
    void TearDown() override { platform_reset(); }
    static uint8_t px(int x, int y) { return screen().get_pixel(x, y); }
};

TEST(GraphicsModes, DriversGiveTheirScreens)
{
    struct Case {
        int driver, mode;
        int width, height;
        bool mono;
        int used_driver;
    };
    // The last two rows ask for a driver or mode that is not offered and expect the 640 x 350
    // colour EGA screen, with the driver variable rewritten to EGA. The CGA row keeps its driver
    // but gets the EGA size in monochrome.
    const Case cases[] = {
        { EGA, EGAHI, 640, 350, false, EGA },
        { HERCMONO, HERCMONOHI, 720, 348, true, HERCMONO },
        { CGA, CGAC0, 640, 350, true, CGA },
        { 9, 2, 640, 350, false, EGA },
        { HERCMONO, 1, 640, 350, false, EGA },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.driver << "/" << c.mode);
        graphics_reset();
        // initgraph takes pointers and may write through them: driver 9 comes back as EGA. Hence
        // the copies of the constant case.
        int d = c.driver, m = c.mode;
        initgraph(&d, &m, "C:\\BGI");
        EXPECT_TRUE(graph_active());
        EXPECT_EQ(graph_monochrome(), c.mono);
        EXPECT_EQ(getmaxx(), c.width - 1);
        EXPECT_EQ(getmaxy(), c.height - 1);
        EXPECT_EQ(screen().width(), c.width);
        EXPECT_EQ(d, c.used_driver);
        // The starting colour is the highest the mode has, 1 in monochrome and 15 in colour.
        EXPECT_EQ(getcolor(), c.mono ? 1 : 15);
        closegraph();
        EXPECT_FALSE(graph_active());
    }
}

TEST(GraphicsModes, MonochromeLightsAnyNonZeroColour)
{
    graphics_reset();
    int d = HERCMONO, m = HERCMONOHI;
    initgraph(&d, &m, "");
    putpixel(719, 347, 4);
    putpixel(0, 0, 15);
    putpixel(1, 0, 0);
    EXPECT_EQ(getpixel(719, 347), 1u);
    EXPECT_EQ(getpixel(0, 0), 1u);
    EXPECT_EQ(getpixel(1, 0), 0u);
    setfillstyle(SOLID_FILL, 12);
    bar(10, 10, 12, 12);
    setcolor(9);
    line(20, 20, 22, 20);
    // Two single pixels, a 3 x 3 bar and a line over x 20 to 22 make 14. Colours 4, 15, 12 and 9
    // were all stored as 1.
    EXPECT_EQ(probe::count(1), 2 + 9 + 3);
    // The two counts fill the whole screen, so no pixel holds a value other than 0 or 1.
    EXPECT_EQ(probe::count(1) + probe::count(0), 720L * 348);
    graphics_reset();
}

TEST(GraphicsModes, ResetForgetsTheMode)
{
    graphics_reset();
    int d = HERCMONO, m = HERCMONOHI;
    initgraph(&d, &m, "");
    putpixel(5, 5, 1);
    setviewport(100, 100, 200, 200, 1);
    graphics_reset();
    EXPECT_FALSE(graph_active());
    EXPECT_FALSE(graph_monochrome());
    EXPECT_EQ(screen().width(), 640);
    EXPECT_EQ(probe::count(0), 640L * 350);
    putpixel(0, 0, 3); // the viewport is the full screen again
    EXPECT_EQ(getpixel(0, 0), 3u);
}

TEST_F(Graphics, ClosegraphKeepsThePicture)
{
    putpixel(7, 8, 5);
    closegraph();
    EXPECT_EQ(px(7, 8), 5);
}

TEST_F(Graphics, PixelsAndColours)
{
    putpixel(639, 349, 19); // colours are taken modulo 16
    EXPECT_EQ(getpixel(639, 349), 3u);
    // Reads off the screen give 0. With rows of 640, an unchecked (640, 349) would be index
    // 224000, one past the last pixel.
    EXPECT_EQ(getpixel(640, 349), 0u);
    EXPECT_EQ(getpixel(-1, 0), 0u);
    // -1 is also reduced modulo 16, which gives 15.
    setcolor(-1);
    EXPECT_EQ(getcolor(), 15);
    cleardevice();
    EXPECT_EQ(probe::count(0), 640L * 350);
}

// The on-screen pixels of a thin line as its definition gives them: along
// the major axis one pixel per step from the end with the smaller major
// coordinate, the minor offset |i·db/da| rounded half up.
std::vector<std::pair<int64_t, int64_t>> reference_line(
    int64_t x1, int64_t y1, int64_t x2, int64_t y2)
{
    std::vector<std::pair<int64_t, int64_t>> out;
    // A 45 degree line counts x as its major axis.
    const bool xmajor = std::llabs(x2 - x1) >= std::llabs(y2 - y1);
    // Ordering the ends makes da non-negative and gives a line and its reverse the same pixels.
    if (xmajor ? x1 > x2 : y1 > y2) {
        std::swap(x1, x2);
        std::swap(y1, y2);
    }
    const int64_t a1 = xmajor ? x1 : y1;
    const int64_t da = xmajor ? x2 - x1 : y2 - y1;
    const int64_t b1 = xmajor ? y1 : x1;
    const int64_t db = (xmajor ? y2 : x2) - b1;
    // Only the major axis is limited to the screen here; the caller drops pixels that are off it
    // along the minor axis.
    const int64_t limit = xmajor ? 639 : 349;
    // Starting at the screen edge rather than at a1 keeps the loop to 640 steps at most, even for
    // an end at INT_MIN. The step i is still counted from a1, so the rounding is that of the whole
    // line.
    for (int64_t a = std::max<int64_t>(a1, 0); a <= std::min<int64_t>(a1 + da, limit); ++a) {
        // Both i and |db| can reach 2^32 - 1, and twice their product does not fit in 64 bits.
        const __int128 i = a - a1;
        // Adding da before dividing by 2·da rounds halves up without floating point. For
        // (0,0)-(10,5), step 1 gives (10 + 10) / 20 = 1 and step 2 gives (20 + 10) / 20 = 1. A
        // single point has da = 0 and must skip the division.
        const __int128 m = da ? (2 * i * std::llabs(db) + da) / (2 * __int128(da)) : 0;
        // The sign is applied after rounding, so halves move away from b1 in both directions. For
        // (100,100)-(107,97), step 2 gives (12 + 7) / 14 = 1 and so y = 99.
        const int64_t b = b1 + static_cast<int64_t>(db < 0 ? -m : m);
        out.emplace_back(xmajor ? a : b, xmajor ? b : a);
    }
    return out;
}

// Expects a thin solid line style and the full-screen viewport to be in force, since the reference
// describes just that case.
void expect_line_matches_reference(int x1, int y1, int x2, int y2)
{
    SCOPED_TRACE(testing::Message() << "(" << x1 << "," << y1 << ")-(" << x2 << "," << y2 << ")");
    cleardevice();
    setcolor(14);
    line(x1, y1, x2, y2);
    long on_screen = 0;
    for (const auto& [x, y] : reference_line(x1, y1, x2, y2)) {
        if (x < 0 || y < 0 || x > 639 || y > 349)
            continue;
        ++on_screen;
        ASSERT_EQ(screen().at(static_cast<int>(x), static_cast<int>(y)), 14) << x << "," << y;
    }
    // Each reference pixel was found lit above, so an equal total shows that no others are.
    EXPECT_EQ(probe::count(14), on_screen);
    // Callers go on to count colour 15.
    setcolor(15);
}

TEST_F(Graphics, LinesLightExactlyTheirPixels)
{
    const int lines[][4] = {
        { 10, 20, 30, 20 }, // horizontal
        { 30, 20, 10, 20 }, // reversed
        { 5, 5, 5, 50 }, // vertical
        { 0, 0, 9, 9 }, // diagonal
        { 100, 100, 107, 97 }, // shallow, rising
        { 50, 10, 53, 40 }, // steep
        { 200, 200, 200, 200 }, // a point
        { 10, 300, 630, 310 },
    };
    for (const auto& l : lines)
        expect_line_matches_reference(l[0], l[1], l[2], l[3]);

    // Both ends drawn, nothing just beyond them.
    cleardevice();
    line(10, 20, 30, 20);
    EXPECT_EQ(px(10, 20), 15);
    EXPECT_EQ(px(30, 20), 15);
    EXPECT_EQ(px(9, 20), 0);
    EXPECT_EQ(px(31, 20), 0);
}

TEST_F(Graphics, LineAndItsReverseAgree)
{
    const int lines[][4]
        = { { 3, 7, 40, 12 }, { 3, 7, 12, 40 }, { 0, 0, 10, 5 }, { 600, 2, 10, 349 } };
    for (const auto& l : lines) {
        cleardevice();
        line(l[0], l[1], l[2], l[3]);
        // The forward picture has to be taken before the screen is cleared for the reverse line.
        const IndexedImage forward = testing_support::picture_of(screen());
        cleardevice();
        line(l[2], l[3], l[0], l[1]);
        EXPECT_TRUE(testing_support::same_picture(testing_support::picture_of(screen()), forward));
    }
}

// A clipping viewport shows exactly the pixels of the unclipped line, thin
// or thick, solid or dotted.
TEST_F(Graphics, ClippingKeepsThePixelsOfTheWholeLine)
{
    // A fixed seed gives the same 300 lines on each run, so a failure can be repeated.
    uint32_t seed = 12345;
    auto next = [&seed](int range) {
        seed = seed * 1103515245u + 12345u;
        // The low bits of this kind of generator repeat after very few steps, so the lowest eight
        // are dropped.
        return static_cast<int>((seed >> 8) % static_cast<uint32_t>(range));
    };
    for (int n = 0; n < 300; ++n) {
        const int x1 = next(640), y1 = next(350), x2 = next(640), y2 = next(350);
        // The two remainders repeat every six rounds and between them cover thin and thick in both
        // solid and dotted: n = 0 is solid thin, 1 solid thick, 2 dotted thin and 5 dotted thick.
        setlinestyle(n % 3 == 2 ? DOTTED_LINE : SOLID_LINE, 0, n % 2 ? THICK_WIDTH : NORM_WIDTH);
        cleardevice();
        line(x1, y1, x2, y2);
        const std::vector<uint8_t> whole = screen().pixels();
        cleardevice();
        setviewport(200, 100, 400, 250, 1);
        // Taking off the viewport's origin puts the ends back on the same screen pixels, because
        // the viewport adds 200 and 100 again.
        line(x1 - 200, y1 - 100, x2 - 200, y2 - 100);
        // The next round draws its whole line first and needs the full screen for it.
        setviewport(0, 0, 639, 349, 1);
        for (int y = 0; y < 350; ++y)
            for (int x = 0; x < 640; ++x) {
                // Viewport corners are inclusive, so columns 200 and 400 and rows 100 and 250
                // belong to the visible part.
                const bool inside = x >= 200 && x <= 400 && y >= 100 && y <= 250;
                ASSERT_EQ(screen().at(x, y), inside ? whole[y * 640 + x] : 0)
                    << x << "," << y << " of " << x1 << "," << y1 << "-" << x2 << "," << y2;
            }
    }
}

TEST_F(Graphics, ThickLinesWidenAcrossTheMinorAxis)
{
    setlinestyle(SOLID_LINE, 0, THICK_WIDTH);
    line(10, 20, 30, 22);
    // A shallow line has three pixels in each of its 21 columns, one above and one below the thin
    // line. Column 10 therefore covers rows 19 to 21 and leaves row 22 dark.
    EXPECT_EQ(probe::count(15), 21 * 3);
    EXPECT_EQ(px(10, 19), 15);
    EXPECT_EQ(px(10, 21), 15);
    EXPECT_EQ(px(10, 22), 0);
    // Thickness does not lengthen the line past its ends.
    EXPECT_EQ(px(9, 20), 0);
    cleardevice();
    line(50, 10, 50, 30);
    // A steep line widens along x instead, to columns 49 to 51. The same total over the whole
    // screen shows that nothing lies outside this box.
    EXPECT_EQ(probe::lit_in(49, 10, 51, 30), 21 * 3);
    EXPECT_EQ(probe::count(15), 21 * 3);
    setlinestyle(SOLID_LINE, 0, NORM_WIDTH);
    cleardevice();
    line(50, 10, 50, 30);
    EXPECT_EQ(probe::count(15), 21);
}

TEST_F(Graphics, DottedLinesAlternateTwoOnTwoOff)
{
    setlinestyle(DOTTED_LINE, 0, NORM_WIDTH);
    line(0, 5, 15, 5);
    const uint8_t expected[16] = { 15, 15, 0, 0, 15, 15, 0, 0, 15, 15, 0, 0, 15, 15, 0, 0 };
    for (int x = 0; x < 16; ++x)
        EXPECT_EQ(px(x, 5), expected[x]) << x;
    // The dots stay in place when the line is clipped.
    cleardevice();
    // The start lies one full period of four pixels left of the screen, so the same expected row
    // applies.
    line(-4, 5, 15, 5);
    for (int x = 0; x < 16; ++x)
        EXPECT_EQ(px(x, 5), expected[x]) << x;
}

TEST_F(Graphics, RectangleOutlinesBothCorners)
{
    setcolor(2);
    rectangle(10, 20, 30, 40);
    for (auto [x, y] :
        { std::pair { 10, 20 }, { 30, 20 }, { 10, 40 }, { 30, 40 }, { 20, 20 }, { 10, 30 } })
        EXPECT_EQ(px(x, y), 2);
    // Four neighbours outside the corners and two diagonally inside them stay dark: the outline is
    // one pixel wide and the middle is not filled.
    for (auto [x, y] :
        { std::pair { 9, 20 }, { 31, 20 }, { 10, 19 }, { 10, 41 }, { 11, 21 }, { 29, 39 } })
        EXPECT_EQ(px(x, y), 0);
    // Two rows of 21 and two columns of 19, since the corners already belong to the rows: 80
    // pixels.
    EXPECT_EQ(probe::count(2), 2 * 21 + 2 * 19);
}

TEST_F(Graphics, BarFillsInclusiveRectangleWithoutOutline)
{
    // A drawing colour different from the fill colour would expose any outline in the count of 4
    // below.
    setcolor(4);
    setfillstyle(SOLID_FILL, 6);
    bar(30, 40, 10, 20); // corners in either order
    EXPECT_EQ(probe::lit_in(10, 20, 30, 40), 21 * 21);
    EXPECT_EQ(probe::count(6), 21 * 21);
    EXPECT_EQ(probe::count(4), 0);
    EXPECT_EQ(px(9, 20), 0);
    EXPECT_EQ(px(31, 40), 0);
    EXPECT_EQ(px(10, 19), 0);
    EXPECT_EQ(px(30, 41), 0);
}

// The 8 x 8 tile of pattern `style` at (x0, y0), read back after drawing it.
std::vector<uint8_t> pattern_tile(int style, int x0, int y0)
{
    // Leaves `style` in colour 9 as the current fill. The tile is returned row by row, so pixel
    // (x, y) is element y * 8 + x.
    setfillstyle(style, 9);
    bar(x0, y0, x0 + 7, y0 + 7);
    std::vector<uint8_t> tile;
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            tile.push_back(screen().at(x0 + x, y0 + y));
    return tile;
}

TEST_F(Graphics, FillPatternsHaveTheirShapes)
{
    auto set = [](const std::vector<uint8_t>& t) { return std::count(t.begin(), t.end(), 9); };
    // Coordinates wrap at 8, so a pixel on the tile's edge is compared with its neighbour in the
    // repeated pattern: row 8 is row 0.
    auto at = [](const std::vector<uint8_t>& t, int x, int y) { return t[(y & 7) * 8 + (x & 7)]; };

    EXPECT_EQ(set(pattern_tile(SOLID_FILL, 0, 0)), 64);
    // Without a non-zero background, a fill that drew nothing would look the same as one that
    // clears.
    screen().fill(7);
    EXPECT_EQ(set(pattern_tile(EMPTY_FILL, 0, 0)), 0);
    EXPECT_EQ(probe::lit_in(0, 0, 7, 7), 0); // empty fill clears to 0

    // Slanted lines: each row is the row above moved one pixel left.
    const auto slash = pattern_tile(LTSLASH_FILL, 8, 0);
    // As each row is the one above shifted, all rows hold equally many pixels. The two bounds thus
    // leave two or three per row.
    EXPECT_GT(set(slash), 8);
    EXPECT_LT(set(slash), 32);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            EXPECT_EQ(at(slash, x, y + 1), at(slash, x + 1, y));

    // Interleave: half the pixels, each row the complement of the next.
    const auto inter = pattern_tile(INTERLEAVE_FILL, 16, 0);
    EXPECT_EQ(set(inter), 32);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            EXPECT_NE(at(inter, x, y), at(inter, x, y + 1));

    // Dots: isolated pixels, the close ones twice as many as the wide ones.
    const auto wide = pattern_tile(WIDE_DOT_FILL, 24, 0);
    const auto close = pattern_tile(CLOSE_DOT_FILL, 32, 0);
    EXPECT_EQ(set(close), 2 * set(wide));
    EXPECT_GT(set(wide), 0);
    // Looking right and down is enough: with wrapping, the left and upper neighbours are tested
    // from their own side. Diagonal neighbours are not tested.
    for (const auto* t : { &wide, &close })
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x)
                if (at(*t, x, y) == 9) {
                    EXPECT_EQ(at(*t, x + 1, y), 0);
                    EXPECT_EQ(at(*t, x, y + 1), 0);
                }
}

TEST_F(Graphics, PatternsAreAnchoredToTheScreenAndClearToZero)
{
    for (int style : { LTSLASH_FILL, INTERLEAVE_FILL, WIDE_DOT_FILL, CLOSE_DOT_FILL }) {
        SCOPED_TRACE(style);
        screen().fill(7);
        setfillstyle(style, 9);
        bar(0, 0, 63, 63);
        const IndexedImage whole = testing_support::picture_of(screen());
        screen().fill(7);
        // These five bars cover the 64 x 64 square exactly once. A pattern anchored to each bar's
        // own corner would be shifted in this one by 3 columns and 5 rows and no longer match the
        // single bar.
        bar(3, 5, 20, 30);
        bar(21, 5, 63, 63);
        bar(0, 0, 63, 4);
        bar(0, 5, 2, 63);
        bar(3, 31, 20, 63);
        EXPECT_TRUE(testing_support::same_picture(testing_support::picture_of(screen()), whole));
        // No 7 is left in the square, so the gaps of the pattern were written as 0.
        EXPECT_EQ(probe::count(9) + probe::count(0), 64L * 64);
    }
}

// Bars of every phase and length, short and taller than two pattern
// periods, across every edge and corner of a clipping viewport, against the
// pattern's 8 x 8 tile looked up pixel by pixel at the screen position.
TEST_F(Graphics, PatternedBarsMatchTheTileAtEveryClipEdge)
{
    struct Rect {
        int l, t, r, b; // in the viewport (100, 80)-(300, 200)
    };
    const Rect rects[] = {
        { -5, 10, 20, 30 }, // left edge
        { 190, 10, 215, 30 }, // right edge
        { 10, -7, 30, 12 }, // top edge
        { 10, 110, 30, 140 }, // bottom edge
        { -9, -9, 3, 3 }, // the four corners
        { 195, -3, 230, 5 }, { -2, 118, 6, 125 }, { 199, 119, 203, 126 },
        { 3, 4, 3, 40 }, // one column
        { 1, 2, 6, 2 }, // one row, inside one tile
        { 5, 5, 77, 57 }, // inside, many periods each way
        { -50, -50, 300, 300 }, // the whole viewport
    };
    constexpr uint8_t untouched = 0xAA; // no colour number
    for (int style :
        { SOLID_FILL, 2, LTSLASH_FILL, INTERLEAVE_FILL, WIDE_DOT_FILL, CLOSE_DOT_FILL }) {
        setviewport(0, 0, 639, 349, 1);
        cleardevice();
        setfillstyle(style, 9);
        bar(0, 0, 7, 7); // the tile, at the screen's origin
        uint8_t tile[8][8];
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x)
                tile[y][x] = screen().at(x, y);
        for (const Rect& r : rects) {
            SCOPED_TRACE(testing::Message()
                << "style " << style << " bar " << r.l << "," << r.t << "-" << r.r << "," << r.b);
            screen().fill(untouched);
            setviewport(100, 80, 300, 200, 1);
            bar(r.l, r.t, r.r, r.b);
            setviewport(0, 0, 639, 349, 1);
            long filled = 0;
            for (int y = 0; y < 350; ++y)
                for (int x = 0; x < 640; ++x) {
                    const bool in = x >= std::max(100 + r.l, 100) && x <= std::min(100 + r.r, 300)
                        && y >= std::max(80 + r.t, 80) && y <= std::min(80 + r.b, 200);
                    filled += in;
                    ASSERT_EQ(screen().at(x, y), in ? tile[y & 7][x & 7] : untouched)
                        << x << "," << y;
                }
            EXPECT_GT(filled, 0);
        }
    }
}

TEST_F(Graphics, UnknownFillPatternKeepsTheStyle)
{
    setfillstyle(INTERLEAVE_FILL, 3);
    // The whole call is ignored, colour included: the bar still interleaves colour 3 over half of
    // its 64 pixels.
    setfillstyle(12, 5);
    bar(0, 0, 7, 7);
    EXPECT_EQ(probe::count(3), 32);
}

TEST_F(Graphics, ViewportOffsetsAndClips)
{
    setviewport(100, 50, 109, 59, 1);
    putpixel(0, 0, 1);
    putpixel(10, 0, 2); // outside the viewport: clipped
    line(-5, 9, 20, 9);
    setfillstyle(SOLID_FILL, 3);
    bar(8, -3, 30, 1);
    EXPECT_EQ(px(100, 50), 1);
    EXPECT_EQ(getpixel(0, 0), 1u);
    EXPECT_EQ(probe::count(2), 0);
    // The line lands on screen row 59 from x 95 to 120, of which columns 100 to 109 remain.
    EXPECT_EQ(probe::lit_in(100, 59, 109, 59), 10);
    EXPECT_EQ(probe::count(15), 10);
    // The bar covers screen columns 108 to 130 and rows 47 to 51; clipping leaves columns 108 to
    // 109 and rows 50 to 51.
    EXPECT_EQ(probe::count(3), 2 * 2);

    setviewport(100, 50, 109, 59, 0); // clipping off: the screen bounds only
    putpixel(10, 0, 2);
    EXPECT_EQ(px(110, 50), 2);
}

TEST_F(Graphics, ClearviewportClearsItsRectangleOnly)
{
    screen().fill(5);
    // Clipping is off, yet clearviewport keeps to the rectangle: 290 to 450 is 161 columns and 150
    // to 170 is 21 rows.
    setviewport(290, 150, 450, 170, 0);
    clearviewport();
    EXPECT_EQ(probe::count(0), 161L * 21);
    EXPECT_EQ(px(290, 150), 0);
    EXPECT_EQ(px(450, 170), 0);
    EXPECT_EQ(px(289, 150), 5);
    EXPECT_EQ(px(451, 170), 5);
    EXPECT_EQ(px(290, 171), 5);

    setviewport(-1000, INT_MIN, INT_MAX, 10, 0);
    clearviewport();
    // The visible part is rows 0 to 10 at full width. It does not meet the rectangle cleared
    // before, so the areas add up.
    EXPECT_EQ(probe::count(0), 640L * 11 + 161L * 21);
}

// Wild arguments: nothing outside the screen is touched (ASan watches the
// buffer), the screen keeps its size and the visible part is right.
TEST_F(Graphics, WildLinesClipToTheVisiblePixels)
{
    const int big = 1000000000;
    // Some ends are 2^32 - 1 apart, which neither fits in an int nor can be walked pixel by pixel
    // in reasonable time. The last two lines lie wholly off the screen and must light nothing.
    const int lines[][4] = {
        { -big, 10, big, 10 },
        { 5, INT_MIN, 5, INT_MAX },
        { INT_MIN, INT_MIN, INT_MAX, INT_MAX },
        { INT_MAX, INT_MIN, INT_MIN, INT_MAX },
        { -big, -3, big, 7 },
        { -300, -100, 900, 500 },
        { -50, 400, 700, -20 },
        { 320, -big, 330, big },
        { INT_MIN, 0, INT_MIN, 0 },
        { INT_MAX, INT_MAX, INT_MAX - 5, INT_MAX },
    };
    for (const auto& l : lines)
        expect_line_matches_reference(l[0], l[1], l[2], l[3]);
    EXPECT_EQ(screen().pixels().size(), 640u * 350);

    cleardevice();
    line(-big, 10, big, 10);
    EXPECT_EQ(probe::lit_in(0, 10, 639, 10), 640);
    cleardevice();
    line(INT_MIN, INT_MIN, INT_MAX, INT_MAX); // the exact diagonal
    // The diagonal leaves through the bottom, so the 350 rows set the count and not the 640
    // columns.
    EXPECT_EQ(probe::count(15), 350);
    EXPECT_EQ(px(349, 349), 15);
}

TEST_F(Graphics, ThickLinesClipAtEveryEdge)
{
    setlinestyle(SOLID_LINE, 0, THICK_WIDTH);
    line(-10, 0, 700, 0);
    line(-10, 349, 700, 349);
    line(0, -10, 0, 400);
    line(639, -10, 639, 400);
    // A thick line along an edge loses its outer row or column and keeps two: 2 * 640 here, and 2
    // * 350 at the sides.
    EXPECT_EQ(probe::lit_in(0, 0, 639, 1), 1280);
    EXPECT_EQ(probe::lit_in(0, 348, 639, 349), 1280);
    EXPECT_EQ(probe::lit_in(0, 0, 1, 349), 700);
    EXPECT_EQ(probe::lit_in(638, 0, 639, 349), 700);
    EXPECT_EQ(probe::lit_in(2, 2, 637, 347), 0);
}

// The pixels of a line with its style, as the definitions give them: step
// i along the major axis from the end with the smaller major coordinate,
// the minor offset |i·db/da| rounded half up; dotted lines show the steps i
// with bit 15 − (i mod 16) of 0xCCCC set; thick ones add a pixel each side
// across the minor axis.
std::vector<std::pair<int, int>> reference_styled_line(
    int x1, int y1, int x2, int y2, bool dotted, bool thick)
{
    std::vector<std::pair<int, int>> out;
    const bool xmajor = std::abs(x2 - x1) >= std::abs(y2 - y1);
    if (xmajor ? x1 > x2 : y1 > y2) {
        std::swap(x1, x2);
        std::swap(y1, y2);
    }
    const int da = xmajor ? x2 - x1 : y2 - y1;
    const int db = xmajor ? y2 - y1 : x2 - x1;
    for (int i = 0; i <= da; ++i) {
        if (dotted && !((0xCCCC >> (15 - i % 16)) & 1))
            continue;
        const int m = da ? (2 * i * std::abs(db) + da) / (2 * da) : 0;
        const int a = (xmajor ? x1 : y1) + i;
        const int b = (xmajor ? y1 : x1) + (db < 0 ? -m : m);
        for (int w = thick ? -1 : 0; w <= (thick ? 1 : 0); ++w)
            out.emplace_back(xmajor ? a : b + w, xmajor ? b + w : a);
    }
    return out;
}

// Lines through every edge and corner of a clipping viewport, thin and
// thick, solid and dotted: the screen shows exactly the reference pixels
// that fall inside the viewport.
TEST_F(Graphics, ClippedLinesMatchTheReferenceAtEveryEdgeAndCorner)
{
    // In the viewport (100, 80)-(300, 200), that is 201 x 121 pixels.
    const int lines[][4] = {
        { -30, 40, 60, 50 }, // through the left edge, shallow
        { 150, 60, 260, 30 }, // right edge
        { 50, -40, 70, 60 }, // top edge, steep
        { 120, 90, 140, 170 }, // bottom edge
        { -20, -10, 30, 25 }, // through each corner
        { 180, 130, 230, -12 },
        { -15, 140, 20, 95 },
        { 190, 110, 215, 135 },
        { -40, 60, 260, 61 }, // through both side edges
        { 100, -5, 101, 130 }, // through top and bottom
        { -1, 0, 201, 120 }, // a diagonal, just past both corners
        { 0, 1, 200, 1 }, // along the edges, one row in
        { 1, 0, 1, 120 },
        { 0, 120, 200, 120 },
        { 200, 0, 200, 120 },
        { -10, -1, 210, -1 }, // just outside
        { 201, -5, 201, 125 },
    };
    for (bool thick : { false, true })
        for (bool dotted : { false, true })
            for (const auto& l : lines) {
                SCOPED_TRACE(testing::Message()
                    << "thick " << thick << " dotted " << dotted << " (" << l[0] << "," << l[1]
                    << ")-(" << l[2] << "," << l[3] << ")");
                cleardevice();
                setcolor(14);
                setlinestyle(
                    dotted ? DOTTED_LINE : SOLID_LINE, 0, thick ? THICK_WIDTH : NORM_WIDTH);
                setviewport(100, 80, 300, 200, 1);
                line(l[0], l[1], l[2], l[3]);
                setviewport(0, 0, 639, 349, 1);
                std::vector<uint8_t> want(640 * 350, 0);
                for (const auto& [x, y] :
                    reference_styled_line(l[0], l[1], l[2], l[3], dotted, thick))
                    if (x >= 0 && x <= 200 && y >= 0 && y <= 120)
                        want[(y + 80) * 640 + x + 100] = 14;
                for (int y = 0; y < 350; ++y)
                    for (int x = 0; x < 640; ++x)
                        ASSERT_EQ(screen().at(x, y), want[y * 640 + x]) << x << "," << y;
            }
}

TEST_F(Graphics, WildRectanglesAndBarsClip)
{
    struct Case {
        int l, t, r, b;
        long lit; // pixels the rectangle lights
    };
    // Edges off the screen are dropped, not moved to its border, so the largest rectangle lights
    // nothing. In the fourth case the right and bottom edges show six pixels each and share (5,
    // 5), which makes 11.
    const Case cases[] = {
        { INT_MIN, INT_MIN, INT_MAX, INT_MAX, 0 },
        { -5, 10, 700, 20, 2 * 640 },
        { 10, -5, 20, 400, 2 * 350 },
        { -5, -5, 5, 5, 6 + 5 }, // two edges visible, sharing a corner
        { 634, 344, 700, 400, 6 + 5 },
        { INT_MAX, INT_MAX, INT_MAX, INT_MAX, 0 },
    };
    for (const Case& c : cases) {
        cleardevice();
        rectangle(c.l, c.t, c.r, c.b);
        EXPECT_EQ(probe::count(15), c.lit) << c.l << "," << c.t;
    }
    setfillstyle(SOLID_FILL, 2);
    // Bars are cut to the screen whichever corner comes first. The last four begin or end one
    // pixel beyond an edge, where clamping both corners would wrongly leave a strip lit.
    const int bars[][5] = {
        { INT_MIN, INT_MIN, INT_MAX, INT_MAX, 640 * 350 },
        { INT_MAX, INT_MAX, INT_MIN, INT_MIN, 640 * 350 },
        { -10, -10, 0, 0, 1 },
        { 639, 349, 1000, 1000, 1 },
        { 640, 0, INT_MAX, 349, 0 },
        { 0, 350, 639, INT_MAX, 0 },
        { INT_MIN, 0, -1, 349, 0 },
        { 0, INT_MIN, 639, -1, 0 },
    };
    for (const auto& b : bars) {
        cleardevice();
        bar(b[0], b[1], b[2], b[3]);
        EXPECT_EQ(probe::count(2), b[4]) << b[0] << "," << b[1] << "," << b[2] << "," << b[3];
    }
    EXPECT_EQ(screen().pixels().size(), 640u * 350);
}

TEST_F(Graphics, WildViewportsNeverOverflow)
{
    // Offset INT_MAX: INT_MIN + INT_MAX = -1 lands one step before the screen.
    setviewport(INT_MAX, INT_MAX, INT_MAX, INT_MAX, 0);
    putpixel(INT_MAX, INT_MAX, 1);
    line(INT_MIN, INT_MIN, INT_MAX, INT_MAX); // from (-1, -1) down the diagonal
    setfillstyle(SOLID_FILL, 2);
    // Drawn after the line, so it covers the diagonal's first five visible pixels. Columns and
    // rows 0 to 4 remain of it, 25 pixels.
    bar(INT_MIN, INT_MIN, INT_MIN + 5, INT_MIN + 5); // (-1, -1)-(4, 4)
    floodfill(INT_MIN, INT_MIN, 4); // seed off the screen
    EXPECT_EQ(getpixel(INT_MIN, INT_MIN), 0u);
    // INT_MIN + 1 plus the offset is 0, so this reads the screen's top left pixel.
    EXPECT_EQ(getpixel(INT_MIN + 1, INT_MIN + 1), 2u);
    EXPECT_EQ(probe::count(2), 25);
    EXPECT_EQ(probe::count(15), 350 - 5);
    EXPECT_EQ(px(349, 349), 15);
    EXPECT_EQ(probe::count(1), 0);
}

} // namespace
