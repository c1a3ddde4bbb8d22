// Image blocks (size, byte layout, round trip, clipping) and flood fill.
#include <climits>
#include <cstdint>
#include <gtest/gtest.h>
#include <utility>
#include <vector>

#include "platform/graphics.h"
#include "platform/reset.h"
#include "screen_probe.h"

namespace {

// The screen is shared state, so each test starts in EGA mode and resets the platform afterwards.
// px takes absolute screen coordinates even while a viewport is set, unlike the drawing calls.
class Images : public ::testing::Test {
protected:
    void SetUp() override { probe::start_ega(); }
    void TearDown() override { platform_reset(); }
    static uint8_t px(int x, int y) { return screen().get_pixel(x, y); }
};

// Replaces the EGA mode set up by the fixture with the Hercules one, where a pixel is only lit or
// dark and a block has one plane instead of four.
void start_mono()
{
    graphics_reset();
    int d = HERCMONO, m = HERCMONOHI;
    initgraph(&d, &m, "");
}

// Every pixel of the rectangle a different-looking colour.
void paint_noise(int x0, int y0, int w, int h)
{
    // The colour depends on the position within the rectangle, not on the screen, so tests can
    // recompute it wherever a copy lands. Pixel (0, 0) has colour 0 and (1, 1) has 7 + 3 + 1 = 11.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            putpixel(x0 + x, y0 + y, (x * 7 + y * 3 + x * y) % 16);
}

TEST_F(Images, SizesFollowTheBlockLayout)
{
    // Four header bytes, then rows * planes * bytes per row, with the width rounded up to whole
    // bytes. 40 pixels need 5 bytes, while 9 pixels, as in 0..8 below, need 2. Swapped corners
    // give the same size.
    EXPECT_EQ(imagesize(0, 0, 39, 19), 4u + 20 * 4 * 5);
    EXPECT_EQ(imagesize(39, 19, 0, 0), 4u + 20 * 4 * 5);
    EXPECT_EQ(imagesize(5, 5, 5, 5), 4u + 4);
    EXPECT_EQ(imagesize(0, 0, 8, 0), 4u + 4 * 2);
    EXPECT_EQ(imagesize(0, 0, 639, 349), 4u + 350 * 4 * 80);
    // The header stores width - 1 in 16 bits, so 65535 is the largest that fits. One more gives
    // size 0, as do extents too large for an int.
    EXPECT_EQ(imagesize(0, 0, 65535, 0), 4u + 4 * 8192);
    EXPECT_EQ(imagesize(0, 0, 65536, 0), 0u);
    EXPECT_EQ(imagesize(INT_MIN, INT_MIN, INT_MAX, INT_MAX), 0u);
    start_mono();
    EXPECT_EQ(imagesize(0, 0, 39, 19), 4u + 20 * 5);
}

TEST_F(Images, ColourBlockBytes)
{
    // The block starts at x = 100, so x = 101 is the second bit of the first byte (0x40) and x =
    // 108 the first bit of the second byte (0x80). Each colour bit sets that bit in its own plane.
    putpixel(101, 50, 10); // 1010: intensity and green
    putpixel(108, 50, 5); // 0101: red and blue, second byte
    putpixel(100, 51, 15); // all planes, second row
    std::vector<uint8_t> block(imagesize(100, 50, 139, 69));
    getimage(100, 50, 139, 69, block.data());
    ASSERT_EQ(block.size(), 404u);
    const std::vector<uint8_t> head(block.begin(), block.begin() + 4);
    // Width - 1 = 39 = 0x27 and height - 1 = 19 = 0x13, low byte first.
    EXPECT_EQ(head, (std::vector<uint8_t> { 0x27, 0x00, 0x13, 0x00 }));
    // Row 0: planes I, R, G, B of five bytes each.
    const std::vector<uint8_t> row0(block.begin() + 4, block.begin() + 24);
    EXPECT_EQ(row0,
        (std::vector<uint8_t> {
            0x40, 0, 0, 0, 0, 0, 0x80, 0, 0, 0, 0x40, 0, 0, 0, 0, 0, 0x80, 0, 0, 0 }));
    const std::vector<uint8_t> row1(block.begin() + 24, block.begin() + 44);
    for (int plane = 0; plane < 4; ++plane)
        EXPECT_EQ(row1[plane * 5], 0x80) << plane;
    // The eight non-zero bytes are two planes for each of the two pixels in row 0 and four planes
    // for the white pixel in row 1.
    EXPECT_EQ(std::count(block.begin() + 4, block.end(), 0), 400 - 8);
}

TEST_F(Images, MonochromeBlockBytes)
{
    start_mono();
    putpixel(0, 0, 1);
    putpixel(9, 0, 7);
    putpixel(16, 1, 1);
    std::vector<uint8_t> block(imagesize(0, 0, 16, 1));
    getimage(0, 0, 16, 1, block.data());
    // 17 pixels take three bytes per row. Colour 7 at x = 9 sets a single bit, 0x40 in the second
    // byte, just as colour 1 would.
    EXPECT_EQ(block, (std::vector<uint8_t> { 16, 0, 1, 0, 0x80, 0x40, 0, 0, 0, 0x80 }));
}

TEST_F(Images, RoundTripCopiesEveryColour)
{
    // The monochrome pass comes second because start_mono changes the mode for the rest of the
    // test.
    for (bool mono : { false, true }) {
        SCOPED_TRACE(mono);
        if (mono)
            start_mono();
        screen().fill(0);
        paint_noise(10, 10, 40, 20);
        std::vector<uint8_t> block(imagesize(10, 10, 49, 29));
        getimage(10, 10, 49, 29, block.data());
        // With a non-zero background, source pixels of colour 0 must be written too, or the
        // comparison below fails.
        screen().fill(mono ? 1 : 6); // copy overwrites, whatever was there
        // From an odd address: the header words are read byte-wise.
        std::vector<uint8_t> shifted(block.size() + 1);
        std::copy(block.begin(), block.end(), shifted.begin() + 1);
        putimage(300, 200, shifted.data() + 1, COPY_PUT);
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 40; ++x) {
                const int c = (x * 7 + y * 3 + x * y) % 16;
                ASSERT_EQ(px(300 + x, 200 + y), mono ? (c != 0) : c) << x << "," << y;
            }
        // Pixels just left of, right of and below the 40 x 20 copy must keep the background.
        EXPECT_EQ(px(299, 200), mono ? 1 : 6);
        EXPECT_EQ(px(340, 219), mono ? 1 : 6);
        EXPECT_EQ(px(300, 220), mono ? 1 : 6);
    }
}

TEST_F(Images, GetimageOffTheScreenReadsDark)
{
    screen().fill(9);
    // Of the 8 x 8 rectangle only the lower right 4 x 4 lies on the screen. The copy at (100, 100)
    // therefore has its 16 lit pixels at 104..107 both ways, and the rest is dark.
    std::vector<uint8_t> block(imagesize(-4, -4, 3, 3));
    getimage(-4, -4, 3, 3, block.data());
    cleardevice();
    putimage(100, 100, block.data(), COPY_PUT);
    EXPECT_EQ(probe::count(9), 16);
    EXPECT_EQ(probe::lit_in(104, 104, 107, 107), 16);

    // A rectangle the header cannot hold writes nothing.
    std::vector<uint8_t> canary(16, 0xA5);
    // The extent overflows both an int and the header. The buffer is only 16 bytes, so an
    // unchanged pattern shows that not even a header was written.
    getimage(INT_MIN, 0, INT_MAX, 0, canary.data());
    EXPECT_EQ(canary, std::vector<uint8_t>(16, 0xA5));
}

TEST_F(Images, PutimageDrawsTheVisiblePartAtEveryEdge)
{
    paint_noise(0, 0, 8, 14);
    std::vector<uint8_t> block(imagesize(0, 0, 7, 13));
    getimage(0, 0, 7, 13, block.data());
    struct Case {
        int x, y;
        long visible;
    };
    // The last number is how many pixels of the 8 x 14 block fall on the screen. At x = -3 columns
    // 3 to 7 remain, 5 * 14; at y = -10 rows 10 to 13 remain, 8 * 4.
    const Case cases[] = {
        { -3, 100, 5 * 14 },
        { 636, 100, 4 * 14 },
        { 100, -10, 8 * 4 },
        { 100, 340, 8 * 10 },
        { -7, -13, 1 },
        { 639, 349, 1 },
        { 640, 0, 0 },
        { 0, 350, 0 },
        { -8, 0, 0 },
        { INT_MAX, INT_MAX, 0 },
        { INT_MIN, INT_MIN, 0 },
        { INT_MIN, 100, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        screen().fill(0);
        putimage(c.x, c.y, block.data(), COPY_PUT);
        // Count the block's own pixels where they land: paint_noise has zeros,
        // so compare pixel by pixel against the source colour.
        long shown = 0;
        for (int y = 0; y < 14; ++y)
            for (int x = 0; x < 8; ++x) {
                // Computed in 64 bits because INT_MAX + x would overflow an int.
                const int64_t sx = int64_t(c.x) + x, sy = int64_t(c.y) + y;
                if (sx < 0 || sy < 0 || sx > 639 || sy > 349)
                    continue;
                ++shown;
                EXPECT_EQ(px(int(sx), int(sy)), (x * 7 + y * 3 + x * y) % 16);
            }
        EXPECT_EQ(shown, c.visible);
        EXPECT_EQ(screen().pixels().size(), 640u * 350);
    }
}

TEST_F(Images, PutimageHonoursAClippingViewport)
{
    screen().fill(3);
    std::vector<uint8_t> block(imagesize(0, 0, 9, 9));
    cleardevice();
    getimage(0, 0, 9, 9, block.data()); // ten by ten of colour 0
    // The screen is filled again so that the block's zeros stand out and can be counted.
    screen().fill(3);
    setviewport(100, 100, 104, 104, 1);
    // Coordinates are relative to the viewport, so the block covers 98..107 both ways. Only
    // 100..104 lies inside the viewport, which gives 5 * 5 = 25 pixels.
    putimage(-2, -2, block.data(), COPY_PUT);
    EXPECT_EQ(probe::count(0), 25);
    EXPECT_EQ(px(100, 100), 0);
    EXPECT_EQ(px(104, 104), 0);
    EXPECT_EQ(px(99, 100), 3);
}

// Blocks of several widths (inside one strip byte, exactly one, across
// three, across many) put across every edge and corner of a clipping
// viewport and of the screen, with each write operation (all are drawn as
// a copy), against a pixel-by-pixel reference: a block pixel inside the
// clip rectangle shows its colour, every other pixel keeps its value.
TEST_F(Images, PutimageMatchesAPerPixelReferenceAtEveryEdge)
{
    struct Place {
        bool viewport; // in the viewport (100, 80)-(300, 200), else on the screen
        int x, y; // the block's corner, relative to a corner of the clip rectangle
        bool from_right, from_bottom;
    };
    const Place places[] = {
        { true, -3, 10, false, false }, // left edge
        { true, -2, 10, true, false }, // right edge
        { true, 10, -4, false, false }, // top edge
        { true, 10, -3, false, true }, // bottom edge
        { true, -5, -5, false, false }, // corners
        { true, -2, -2, true, true }, { true, -2, -5, true, false }, { true, -5, -2, false, true },
        { true, 5, 5, false, false }, // wholly inside
        { false, -3, -2, false, false }, // the screen's corners
        { false, -4, -3, true, true }, { false, 0, 0, false, false },
        { false, 0, 0, true, true }, // in the last row, its words past the end
    };
    constexpr uint8_t untouched = 0xAA; // no colour number
    for (bool mono : { false, true })
        for (int w : { 5, 8, 21, 70 }) {
            const int h = 11;
            if (mono)
                start_mono();
            else
                probe::start_ega();
            const int sw = getmaxx() + 1, sh = getmaxy() + 1;
            screen().fill(0);
            paint_noise(0, 0, w, h);
            std::vector<uint8_t> block(imagesize(0, 0, w - 1, h - 1));
            getimage(0, 0, w - 1, h - 1, block.data());
            for (const Place& p : places)
                for (int op = 0; op <= 4; ++op) {
                    SCOPED_TRACE(testing::Message() << "mono " << mono << " w " << w << " at "
                                                    << p.x << "," << p.y << " op " << op);
                    const int cx0 = p.viewport ? 100 : 0, cy0 = p.viewport ? 80 : 0;
                    const int cx1 = p.viewport ? 300 : sw - 1, cy1 = p.viewport ? 200 : sh - 1;
                    // The block's top left corner on the screen.
                    const int bx = p.from_right ? cx1 + 1 - w - p.x : cx0 + p.x;
                    const int by = p.from_bottom ? cy1 + 1 - h - p.y : cy0 + p.y;
                    screen().fill(untouched);
                    if (p.viewport)
                        setviewport(cx0, cy0, cx1, cy1, 1);
                    putimage(bx - cx0, by - cy0, block.data(), op);
                    setviewport(0, 0, sw - 1, sh - 1, 1);
                    long changed = 0;
                    for (int y = by - 1; y <= by + h; ++y)
                        for (int x = bx - 1; x <= bx + w; ++x) {
                            if (!screen().contains(x, y))
                                continue;
                            const bool shown = x >= bx && x < bx + w && y >= by && y < by + h
                                && x >= cx0 && x <= cx1 && y >= cy0 && y <= cy1;
                            const int c = ((x - bx) * 7 + (y - by) * 3 + (x - bx) * (y - by)) % 16;
                            const int want = !shown ? untouched : mono ? (c != 0) : c;
                            changed += shown;
                            ASSERT_EQ(screen().at(x, y), want) << x << "," << y;
                        }
                    EXPECT_EQ(probe::count(untouched), long(sw) * sh - changed);
                }
        }
}

// Shares the fixture of the image tests under a suite name of its own.
class FloodFill : public Images { };

TEST_F(FloodFill, FillsInsideItsBorderOnly)
{
    setcolor(4);
    rectangle(100, 100, 200, 150);
    putpixel(300, 300, 7);
    setfillstyle(SOLID_FILL, 2);
    floodfill(150, 120, 4);
    // The interior runs from 101 to 199 and from 101 to 149. The border is two sides of 101 and
    // two of 49, its corners counted once.
    EXPECT_EQ(probe::count(2), 99L * 49);
    EXPECT_EQ(px(101, 101), 2);
    EXPECT_EQ(px(199, 149), 2);
    EXPECT_EQ(probe::count(4), 2 * 101 + 2 * 49);
    EXPECT_EQ(px(99, 100), 0);
    EXPECT_EQ(px(300, 300), 7);
}

TEST_F(FloodFill, FillsOverOtherColoursAndLeaksThroughAGap)
{
    setcolor(4);
    rectangle(100, 100, 200, 150);
    putpixel(150, 130, 9); // not the border: filled over
    // One missing border pixel lets the fill out over the whole screen. Just the remaining 299
    // border pixels keep their colour, and the pixel of colour 9 is covered.
    putpixel(200, 125, 0); // a gap in the border
    setfillstyle(SOLID_FILL, 2);
    floodfill(150, 120, 4);
    EXPECT_EQ(px(150, 130), 2);
    EXPECT_EQ(px(0, 0), 2);
    EXPECT_EQ(probe::count(2), 640L * 350 - (2 * 101 + 2 * 49 - 1));
}

TEST_F(FloodFill, OpenScreenIsBoundedByTheScreen)
{
    setfillstyle(SOLID_FILL, 5);
    floodfill(320, 175, 4);
    EXPECT_EQ(probe::count(5), 640L * 350);
    // A maze of one-pixel corridors: deep for a recursive fill.
    cleardevice();
    setcolor(4);
    // Walls stand on the odd columns and are open alternately at the bottom (x = 1, 5, ...) and at
    // the top (x = 3, 7, ...). From (0, 0) the fill must go down one corridor and up the next to
    // reach the right edge.
    for (int x = 1; x < 639; x += 2)
        line(x, x % 4 == 1 ? 0 : 1, x, x % 4 == 1 ? 348 : 349);
    setfillstyle(SOLID_FILL, 6);
    floodfill(0, 0, 4);
    EXPECT_EQ(probe::count(0), 0);
    EXPECT_EQ(probe::count(6), 640L * 350 - probe::count(4));
}

TEST_F(FloodFill, EndsWhenTheFillWritesTheBorderColour)
{
    setcolor(4);
    rectangle(10, 10, 50, 50);
    setfillstyle(SOLID_FILL, 4);
    floodfill(30, 30, 4);
    // Filled pixels look just like the border here, yet the fill must cover the inside and stop:
    // 41 * 41 counts the border too.
    EXPECT_EQ(probe::count(4), 41L * 41);
    EXPECT_EQ(px(9, 9), 0);

    // A pattern in the border colour leaves the region as it was.
    cleardevice();
    rectangle(10, 10, 50, 50);
    setfillstyle(INTERLEAVE_FILL, 4);
    floodfill(30, 30, 4);
    // The interior is 39 x 39 and every other pixel is set, so rows alternate between 20 and 19,
    // in all 760 of 1521.
    EXPECT_EQ(probe::lit_in(11, 11, 49, 49), 19 * 20 + 20 * 19); // rows of 20 and 19 set bits
    EXPECT_EQ(probe::lit_in(0, 0, 639, 9), 0);
}

TEST_F(FloodFill, UsesThePatternAndTheClipRectangle)
{
    setfillstyle(CLOSE_DOT_FILL, 3);
    setviewport(16, 8, 31, 23, 1);
    // The seed is relative to the viewport, so it lies at (21, 13) on the screen. The viewport is
    // 16 x 16, which makes four pattern tiles.
    floodfill(5, 5, 4);
    EXPECT_EQ(probe::lit_in(0, 0, 639, 349), probe::lit_in(16, 8, 31, 23));
    EXPECT_EQ(probe::count(3), 4 * 8); // eight dots per 8 x 8 tile, four tiles
    // Restores the full screen, so the seeds below are absolute coordinates.
    setviewport(0, 0, 639, 349, 1);

    // A seed on the border, or off the screen, fills nothing.
    cleardevice();
    setfillstyle(SOLID_FILL, 3);
    putpixel(5, 5, 4);
    floodfill(5, 5, 4);
    floodfill(-1, 5, 4);
    floodfill(INT_MAX, INT_MIN, 4);
    EXPECT_EQ(probe::count(3), 0);
}

// Scattered border pixels and other colours in a clip rectangle at odd
// columns: the fill changes exactly the pixels a plain breadth-first search
// from the seed reaches (4-connected, not the border colour, inside the
// clip), each to the pattern's tile at its screen position.
TEST_F(FloodFill, MatchesASearchPixelByPixel)
{
    struct Case {
        int percent; // border pixels among every hundred
        int style;
        int left, top, right, bottom; // the clipping viewport
        int seed_x, seed_y; // relative to it
    };
    const Case cases[] = {
        { 10, SOLID_FILL, 13, 7, 300, 150, 40, 40 },
        { 30, CLOSE_DOT_FILL, 13, 7, 300, 150, 100, 3 },
        { 40, INTERLEAVE_FILL, 0, 0, 639, 349, 320, 175 },
        { 5, LTSLASH_FILL, 5, 100, 12, 349, 3, 200 }, // narrower than a word
        { 0, WIDE_DOT_FILL, 3, 3, 636, 346, 0, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.percent << "% border, style " << c.style);
        setviewport(0, 0, 639, 349, 1);
        cleardevice();
        setfillstyle(c.style, 9);
        bar(0, 0, 7, 7);
        uint8_t tile[8][8];
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x)
                tile[y][x] = screen().at(x, y);
        uint32_t seed = 2024;
        for (int y = 0; y < 350; ++y)
            for (int x = 0; x < 640; ++x) {
                seed = seed * 1103515245u + 12345u;
                const uint32_t r = (seed >> 8) % 100;
                screen().set(x, y, r < uint32_t(c.percent) ? 4 : r % 3 == 0 ? 11 : 0);
            }
        const int sx = c.left + c.seed_x, sy = c.top + c.seed_y;
        screen().set(sx, sy, 0);
        const std::vector<uint8_t> before = screen().pixels();

        std::vector<uint8_t> reached(640 * 350, 0);
        std::vector<std::pair<int, int>> queue = { { sx, sy } };
        reached[sy * 640 + sx] = 1;
        for (size_t k = 0; k < queue.size(); ++k) {
            const auto [x, y] = queue[k];
            for (const auto& [nx, ny] :
                { std::pair { x - 1, y }, { x + 1, y }, { x, y - 1 }, { x, y + 1 } })
                if (nx >= c.left && nx <= c.right && ny >= c.top && ny <= c.bottom
                    && !reached[ny * 640 + nx] && before[ny * 640 + nx] != 4) {
                    reached[ny * 640 + nx] = 1;
                    queue.emplace_back(nx, ny);
                }
        }
        setviewport(c.left, c.top, c.right, c.bottom, 1);
        floodfill(c.seed_x, c.seed_y, 4);
        for (int y = 0; y < 350; ++y)
            for (int x = 0; x < 640; ++x)
                ASSERT_EQ(screen().at(x, y),
                    reached[y * 640 + x] ? tile[y & 7][x & 7] : before[y * 640 + x])
                    << x << "," << y;
        EXPECT_GT(queue.size(), 1u);
    }
}

TEST_F(FloodFill, MonochromeBorderIsTheLitColour)
{
    start_mono();
    setcolor(1);
    rectangle(10, 10, 20, 20);
    setfillstyle(SOLID_FILL, 15);
    floodfill(15, 15, 4); // any non-zero border is the lit colour
    // Border and fill are both simply lit, so the whole 11 x 11 square counts although the fill
    // colour was 15 and the border argument 4.
    EXPECT_EQ(probe::count(1), 11L * 11);
}

} // namespace
