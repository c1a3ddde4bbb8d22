/*
 * Builds ".get" picture files, loads them into the three global picture slots and reads pixels
 * back from the emulated screen to check what was drawn. A test gets a screen and window 3 from
 * the fixture, loads a file with LoadGraf and draws it with OutGraf at an offset from that window.
 * The slot number given to LoadGraf picks the global that receives the block: 0 is Gr0, 1 is Gr1
 * and 2 is Gro. Screen, window, kcr and slots are shared global state, so the toolkit is reset
 * around each test.
 */
#include <functional>
#include <gtest/gtest.h>
#include <string>

#include "core/config.h"
#include "platform/graphics.h"
#include "tests/support/screen_fixture.h"
#include "tests/support/test_support.h"
#include "toolkit/font.h"
#include "toolkit/graf.h"
#include "toolkit/reset.h"
#include "toolkit/window.h"

using testing_support::TempDir;

namespace {

const std::string kFixture = std::string(ODELAB_TEST_DATA) + "/graf_data/pic40x20.get";

// The colour of pixel (r, c) in the 40 x 20 fixture.
unsigned fixture_colour(int r, int c)
{
    // Colours run through 0 to 15 along a row and shift by 3 per row, so a picture misplaced by
    // one pixel shows wrong colours: (7, 33) gives 54 % 16 = 6.
    return static_cast<unsigned>((3 * r + c) % 16);
}

// A ".get" file of w x h pixels: four planes per row, or one when `planes` is 1.
std::string picture(int w, int h, int planes, const std::function<unsigned(int, int)>& colour)
{
    // The header stores width - 1 and height - 1 as 16-bit values, low byte first: a width of 40
    // is stored as 39, 0.
    std::string out = { static_cast<char>((w - 1) & 255), static_cast<char>((w - 1) >> 8),
        static_cast<char>((h - 1) & 255), static_cast<char>((h - 1) >> 8) };
    // File rows are padded to whole bytes, so 40 pixels take 5 bytes per plane; blocks in memory
    // are sized in words instead.
    const int stride = (w + 7) / 8;
    for (int r = 0; r < h; ++r) {
        std::string row(static_cast<size_t>(stride * planes), '\0');
        for (int c = 0; c < w; ++c)
            for (int p = 0; p < planes; ++p) {
                const unsigned v = colour(r, c);
                // Plane 0 carries the highest colour bit, so colour 12 (binary 1100) sets planes 0
                // and 1 only. With one plane, a non-zero colour counts as lit.
                const bool bit = planes == 1 ? v != 0 : ((v >> (3 - p)) & 1) != 0;
                if (bit)
                    row[static_cast<size_t>(p * stride + c / 8)]
                        |= static_cast<char>(0x80 >> (c % 8));
            }
        out += row;
    }
    return out;
}

class GrafTest : public ::testing::Test {
protected:
    void SetUp() override { start(true); }
    void TearDown() override { toolkit_reset(); }

    void start(bool colour)
    {
        // A test may call start() again for the other display, so the state left by the first call
        // is dropped before the new screen is set up.
        toolkit_reset();
        testing_support::start_screen(
            colour ? testing_support::kColourDisplay : testing_support::kMonochromeDisplay);
        // Window 3 of the methods screen; with Dy 1 its top-left pixel is (15, 51).
        ASSERT_EQ(wind_make(3, " ", 15, 50, 315, 320, 1, 7, 8, 1, 1, 5, 3), 0);
        ASSERT_EQ(UseWind(3), 0);
    }

    std::string put(const std::string& name, const std::string& bytes)
    {
        m_dir.write(name, bytes);
        return m_dir.file(name);
    }

    TempDir m_dir;
};

// A strip takes w / 16 + 1 words, one extra even when w is a multiple of 16. For 40 x 20 in colour
// that is 3 words * 2 bytes * 4 planes * 20 rows + 4 header bytes = 484; with kcr 0 there is one
// plane, giving 124.
TEST_F(GrafTest, BlockSizeCountsWholeWordsPerStrip)
{
    struct Case {
        int kcr;
        long w, h, nb;
    };
    const Case cases[] = {
        { 1, 40, 20, 484 },
        { 0, 40, 20, 124 },
        { 1, 15, 1, 12 },
        { 1, 16, 1, 20 },
        { 0, 1, 1, 6 },
    };
    for (const Case& c : cases) {
        kcr = c.kcr;
        EXPECT_EQ(graf_block_size(c.w, c.h), c.nb) << c.w << " x " << c.h << ", kcr " << c.kcr;
    }
}

TEST_F(GrafTest, LoadsTheFileIntoAZeroedBlock)
{
    ASSERT_EQ(LoadGraf(Gr0, kFixture.c_str(), 0), 0);
    ASSERT_NE(Gr0, nullptr);
    const std::string file = testing_support::read_file(kFixture);
    ASSERT_EQ(file.size(), 404u);
    // The block starts with the file's bytes unchanged, header included; the 80 bytes up to the
    // block size of 484 must be zero.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(Gr0), 404), file);
    for (int i = 404; i < 484; ++i)
        ASSERT_EQ(Gr0[i], 0) << i;
    EXPECT_EQ(Gr1, nullptr);
    EXPECT_EQ(Gro, nullptr);
}

TEST_F(GrafTest, DrawsAtOffsetFromTheCurrentWindow)
{
    ASSERT_EQ(LoadGraf(Gr0, kFixture.c_str(), 0), 0);
    screen().fill(5);
    EXPECT_EQ(OutGraf(Gr0, 3, 9, 4), 1);
    // Top-left at (WindXmin + 9 + Dx, WindYmin + 4 + Dy) = (24, 56).
    struct Pixel {
        int r, c;
    };
    const Pixel pixels[] = { { 0, 0 }, { 0, 39 }, { 19, 0 }, { 19, 39 }, { 10, 20 }, { 7, 33 } };
    for (const Pixel& p : pixels)
        EXPECT_EQ(getpixel(24 + p.c, 56 + p.r), fixture_colour(p.r, p.c)) << p.r << ", " << p.c;
    EXPECT_EQ(getpixel(23, 56), 5u);
    EXPECT_EQ(getpixel(64, 56), 5u);
    EXPECT_EQ(getpixel(24, 55), 5u);
    EXPECT_EQ(getpixel(24, 76), 5u);

    // A negative offset reaches left of the window (here off the screen).
    screen().fill(5);
    // The left edge falls at 15 - 31 = -16 and the top at 51 + 6 + 1 = 58, so screen column 0
    // shows picture column 16 and column 23 shows the last one, 39.
    EXPECT_EQ(OutGraf(Gr0, 3, -31, 6), 1);
    EXPECT_EQ(getpixel(0, 59), fixture_colour(1, 16));
    EXPECT_EQ(getpixel(23, 58), fixture_colour(0, 39));
    EXPECT_EQ(getpixel(24, 58), 5u);

    const auto before = screen().pixels();
    EXPECT_EQ(OutGraf(nullptr, 3, 0, 0), 0);
    EXPECT_EQ(screen().pixels(), before);
}

TEST_F(GrafTest, MissingFileLeavesOrMakesTheSlotEmpty)
{
    // A missing file is not an error: the result is 0, and only the null slot tells that there is
    // no picture.
    EXPECT_EQ(LoadGraf(Gr1, m_dir.file("tab2.get").c_str(), 1), 0);
    EXPECT_EQ(Gr1, nullptr);

    ASSERT_EQ(LoadGraf(Gro, kFixture.c_str(), 2), 0);
    ASSERT_NE(Gro, nullptr);
    EXPECT_EQ(LoadGraf(Gro, m_dir.file("er.get").c_str(), 2), 0);
    EXPECT_EQ(Gro, nullptr);
    EXPECT_EQ(OutGraf(Gro, 3, 9, 4), 0);
}

TEST_F(GrafTest, Slot2GrowsForALargerPictureAndReusesItsBlock)
{
    const auto stripes = [](int r, int) { return r % 2 ? 12u : 3u; };
    const std::string small = put("small.get", picture(16, 4, 4, stripes));
    ASSERT_EQ(LoadGraf(Gro, small.c_str(), 2), 0);
    ASSERT_NE(Gro, nullptr);

    // 484 bytes do not fit the 68-byte block of the first picture.
    ASSERT_EQ(LoadGraf(Gro, kFixture.c_str(), 2), 0);
    unsigned char* large_block = Gro;
    screen().fill(5);
    ASSERT_EQ(OutGraf(Gro, 3, 0, 0), 1);
    EXPECT_EQ(getpixel(15 + 39, 52 + 19), fixture_colour(19, 39));
    EXPECT_EQ(getpixel(15 + 38, 52 + 19), fixture_colour(19, 38));

    // A smaller picture reuses the block; bytes past its file stay as they were.
    const unsigned char old_tail = Gro[400];
    ASSERT_EQ(LoadGraf(Gro, small.c_str(), 2), 0);
    EXPECT_EQ(Gro, large_block);
    // The small file is 4 + 4 * 8 = 36 bytes long, so byte 400 still belongs to the fixture's last
    // row; its value there is not zero, which would expose a block cleared on reuse.
    EXPECT_EQ(Gro[400], old_tail);
    screen().fill(5);
    ASSERT_EQ(OutGraf(Gro, 3, 0, 0), 1);
    EXPECT_EQ(getpixel(15, 52), 3u);
    EXPECT_EQ(getpixel(30, 55), 12u);
    EXPECT_EQ(getpixel(31, 55), 5u);
}

TEST_F(GrafTest, FileShorterThanItsHeaderShowsBlankRows)
{
    std::string file = testing_support::read_file(kFixture).substr(0, 4 + 2 * 20); // two rows
    ASSERT_EQ(LoadGraf(Gr1, put("short.get", file).c_str(), 1), 0);
    screen().fill(5);
    // The header still says 40 x 20, so the full area is painted: rows 2 to 19 come from the
    // zeroed rest of the block and replace the fill colour 5 with 0.
    ASSERT_EQ(OutGraf(Gr1, 3, 0, 0), 1);
    EXPECT_EQ(getpixel(15 + 5, 52 + 1), fixture_colour(1, 5));
    EXPECT_EQ(getpixel(15 + 5, 52 + 2), 0u);
    EXPECT_EQ(getpixel(15 + 39, 52 + 19), 0u);
}

TEST_F(GrafTest, RefusedPictures)
{
    ASSERT_EQ(LoadGraf(Gro, kFixture.c_str(), 2), 0);
    // 4096 x 256: nb = 2 * (257 * 4 * 256 + 2), beyond 16 bits.
    const std::string huge = put("huge.get", std::string("\xFF\x0F\xFF\x00", 4) + "abc");
    // The slot held a picture before this call, so the null below shows that a refusal also
    // discards the old one.
    EXPECT_EQ(LoadGraf(Gro, huge.c_str(), 2), 7);
    EXPECT_EQ(Gro, nullptr);

    // 4 x 4096 still fits 16 bits; it loads and is clipped on the screen.
    const std::string tall = put("tall.get", std::string("\x03\x00\xFF\x0F", 4));
    // The block needs 2 * (1 * 4 * 4096 + 2) = 32,772 bytes.
    EXPECT_EQ(LoadGraf(Gr0, tall.c_str(), 0), 0);
    ASSERT_NE(Gr0, nullptr);
    EXPECT_EQ(OutGraf(Gr0, 3, 0, 0), 1);

    // Too short for its header: no picture.
    ASSERT_EQ(LoadGraf(Gr1, kFixture.c_str(), 1), 0);
    EXPECT_EQ(LoadGraf(Gr1, put("tiny.get", "\x27\x00").c_str(), 1), 0);
    EXPECT_EQ(Gr1, nullptr);
}

TEST_F(GrafTest, MonochromePicturesAreOnePlaneBlocks)
{
    start(false);
    const auto checker = [](int r, int c) { return (r + c) % 2 ? 1u : 0u; };
    const std::string file = put("elg.get", picture(40, 20, 1, checker));
    ASSERT_EQ(testing_support::read_file(file).size(), 104u); // 4 + 20 rows of 5 bytes
    ASSERT_EQ(LoadGraf(Gro, file.c_str(), 2), 0);
    // The monochrome method screen draws at (-31, 6): with Dx 40 that is
    // 9 pixels right of the window's left edge at 15 + 40.
    screen().fill(1);
    // Dx enters twice, once in the window's left edge and once in OutGraf, which is why x0 adds 40
    // two times and comes to 64.
    ASSERT_EQ(OutGraf(Gro, 3, -31, 6), 1);
    const int x0 = 15 + 40 - 31 + 40;
    const int y0 = 50 + 6;
    EXPECT_EQ(getpixel(x0, y0), 0u);
    EXPECT_EQ(getpixel(x0 + 1, y0), 1u);
    EXPECT_EQ(getpixel(x0 + 39, y0 + 19), 0u);
    EXPECT_EQ(getpixel(x0 + 38, y0 + 19), 1u);
    EXPECT_EQ(getpixel(x0 + 40, y0 + 19), 1u); // outside: untouched
    // A checker running on past column 39 would put 0 here, since 18 + 40 is even, and also at
    // column -1 of row 1; the fill colour 1 shows that neither pixel was drawn.
    EXPECT_EQ(getpixel(x0 + 40, y0 + 18), 1u);
    EXPECT_EQ(getpixel(x0 - 1, y0 + 1), 1u);
    EXPECT_EQ(getpixel(x0, y0 + 1), 1u);
}

// All three slots are filled first, so each null afterwards is the work of NullGraf.
TEST_F(GrafTest, NullGrafEmptiesEverySlot)
{
    ASSERT_EQ(LoadGraf(Gr0, kFixture.c_str(), 0), 0);
    ASSERT_EQ(LoadGraf(Gr1, kFixture.c_str(), 1), 0);
    ASSERT_EQ(LoadGraf(Gro, kFixture.c_str(), 2), 0);
    NullGraf();
    EXPECT_EQ(Gr0, nullptr);
    EXPECT_EQ(Gr1, nullptr);
    EXPECT_EQ(Gro, nullptr);
}

} // namespace
