/*
 * Tests how LoadEqu reads numbered records of text lines into PrEq and the line pool TextEqu, and
 * how WriteEqu draws one record in a window. Record n of a file lands in PrEq[n - 1], and both
 * functions return 0 on success and an error number otherwise. The fixture's solid glyphs fill
 * their cells, so single pixels tell where a line stands.
 */
#include <gtest/gtest.h>
#include <string>

#include "core/config.h"
#include "platform/graphics.h"
#include "tests/support/fonts.h"
#include "tests/support/screen_fixture.h"
#include "tests/support/test_support.h"
#include "toolkit/equ.h"
#include "toolkit/font.h"
#include "toolkit/reset.h"
#include "toolkit/window.h"

using testing_support::solid_font;
using testing_support::TempDir;

namespace {

const std::string kFixture = std::string(ODELAB_TEST_DATA) + "/equ_data/equ_priv.dat";

// A window 100 pixels high at (445, 100) of the layout; Dy is 1.
constexpr int kWind = 10;
constexpr int kXmin = 445;
// Layout row 100 plus the Dy of 1; the colour display's Dx is 0, so the column stays 445.
constexpr int kYmin = 101;

// A record of `count` one-letter lines.
std::string record(int number, int count)
{
    // Holds no end mark: record(4, 2) is "%4 2" and two lines, and the caller appends the closing
    // @.
    std::string r = '%' + std::to_string(number) + " " + std::to_string(count) + "\n";
    for (int i = 0; i < count; ++i)
        r += "#1001A@\n";
    return r;
}

class EquTest : public testing_support::FontScreenTest {
protected:
    void SetUp() override
    {
        FontScreenTest::SetUp();
        // Has to follow the base SetUp, which resets the toolkit and starts the screen. The tests
        // read colour 7 as the window's empty interior and 8 at its top-left corner.
        ASSERT_EQ(wind_make(kWind, " ", 445, 100, 630, 200, 1, 7, 8, 1, 1, 3, 2), 0);
    }

    int load(const std::string& text)
    {
        m_dir.write("e.dat", text);
        return LoadEqu(m_dir.file("e.dat").c_str());
    }
};

TEST_F(EquTest, LoadsRecordsIntoThePool)
{
    ASSERT_EQ(LoadEqu(kFixture.c_str()), 0);
    EXPECT_EQ(PrEq[0].colStY, 3);
    EXPECT_STREQ(PrEq[0].text[0], "#1001AB@\n"); // leading blanks dropped
    EXPECT_STREQ(PrEq[0].text[2], "#1003EF@\n");
    EXPECT_EQ(PrEq[5].colStY, 2);
    EXPECT_STREQ(PrEq[5].text[1], "  #1005Kept blanks@\n");
    EXPECT_EQ(PrEq[1].colStY, 0);
    // Lines follow one another in the pool, in file order.
    EXPECT_EQ(PrEq[0].text[0], TextEqu[0]);
    EXPECT_EQ(PrEq[5].text[0], TextEqu[3]);
}

TEST_F(EquTest, CaptionIsCentredInItsWindow)
{
    ASSERT_EQ(LoadEqu(kFixture.c_str()), 0);
    ASSERT_EQ(WriteEqu(1, kWind), 0);
    // del = (100 - 3 * 14) / 2 = 29: reference rows +43, +58, +73; each
    // 14-row cell ends two rows above its reference row.
    struct Row {
        int dy;
        unsigned colour;
    };
    // The rows lie on both sides of each cell edge. Reference row +43 gives a cell from +28 to
    // +41, the next run from +43 to +56 and +58 to +71, and the single rows +42 and +57 between
    // them show the background.
    const Row rows[] = {
        { 27, 7 },
        { 28, 1 },
        { 41, 1 },
        { 42, 7 },
        { 43, 2 },
        { 56, 2 },
        { 57, 7 },
        { 58, 3 },
        { 71, 3 },
        { 72, 7 },
    };
    for (const Row& r : rows)
        EXPECT_EQ(getpixel(kXmin + 9, kYmin + r.dy), r.colour) << "row +" << r.dy;
    // Row +30 is inside the first cell; its glyph starts at column +8, with background just left
    // of it.
    EXPECT_EQ(getpixel(kXmin + 8, kYmin + 30), 1u);
    EXPECT_EQ(getpixel(kXmin + 7, kYmin + 30), 7u);
}

TEST_F(EquTest, EmptyWindowCases)
{
    ASSERT_EQ(LoadEqu(kFixture.c_str()), 0);
    struct Case {
        int n_equ, result;
    };
    // Record 2 has no lines, and 0 and 18 are no valid record numbers in a file. All four calls
    // still draw the window, even -1 with its result 53.
    const Case cases[] = { { 2, 0 }, { 0, 0 }, { 18, 0 }, { -1, 53 } };
    for (const Case& c : cases) {
        cleardevice();
        EXPECT_EQ(WriteEqu(c.n_equ, kWind), c.result) << c.n_equ;
        EXPECT_EQ(getpixel(kXmin, kYmin), 8u) << c.n_equ;
        for (int dy = 20; dy < 90; ++dy)
            ASSERT_EQ(getpixel(kXmin + 9, kYmin + dy), 7u) << c.n_equ << " row +" << dy;
    }
    cleardevice();
    EXPECT_EQ(WriteEqu(1, 50), 70);
    // After the clear, a corner pixel of 0 shows that the refused call drew nothing in this
    // window's place.
    EXPECT_EQ(getpixel(kXmin, kYmin), 0u);
}

TEST_F(EquTest, OnlyTheEndMark)
{
    ASSERT_EQ(load("@"), 0);
    for (const EquPriv& r : PrEq)
        EXPECT_EQ(r.colStY, 0);
}

TEST_F(EquTest, RecordGivenTwiceReplacesTheEarlierOne)
{
    ASSERT_EQ(load(record(4, 2) + "%4 1\n#1002B@\n@"), 0);
    EXPECT_EQ(PrEq[3].colStY, 1);
    EXPECT_STREQ(PrEq[3].text[0], "#1002B@\n");
    EXPECT_EQ(PrEq[3].text[0], TextEqu[2]); // the earlier lines keep their place
    EXPECT_STREQ(TextEqu[0], "#1001A@\n");
}

TEST_F(EquTest, LinesUpTo78CharactersAndUpTo65LinesFit)
{
    // 5 characters of prefix, 72 x's and the @ make 78; the line break is not counted.
    const std::string line78 = "#1001" + std::string(72, 'x') + "@";
    ASSERT_EQ(line78.size(), 78u);
    ASSERT_EQ(load("%1 1\n" + line78 + "\n@"), 0);
    EXPECT_EQ(std::string(PrEq[0].text[0]), line78 + "\n");

    EXPECT_EQ(load(record(1, 17) + record(2, 17) + record(3, 17) + record(4, 14) + "@"), 0);
    EXPECT_EQ(PrEq[3].text[13], TextEqu[64]);
}

TEST_F(EquTest, LoadErrors)
{
    const std::string line79 = "#1001" + std::string(73, 'x') + "@";
    struct Case {
        const char* what;
        std::string text;
        int expected;
    };
    // Each text breaks one rule. The long line has 5 + 73 + 1 = 79 characters, and the overfull
    // file has 3 * 17 + 15 = 66 lines though each record keeps within 17.
    const Case cases[] = {
        { "record number 0", "%0 1\nA\n@", 49 },
        { "record number 18", "%18 1\nA\n@", 49 },
        { "line count 0", "%1 0\n@", 49 },
        { "line count 18", "%1 18\nA\n@", 49 },
        { "no numbers", "%@", 49 },
        { "line of 79 characters", "%1 1\n" + line79 + "\n@", 49 },
        { "66 lines in all", record(1, 17) + record(2, 17) + record(3, 17) + record(4, 15) + "@",
            49 },
        { "no @ at the end", record(1, 1), 50 },
        { "blank line between records", record(1, 1) + "\n" + record(2, 1) + "@", 50 },
        { "stray character", record(1, 1) + "x@", 50 },
        { "empty file", "", 50 },
    };
    for (const Case& c : cases)
        EXPECT_EQ(load(c.text), c.expected) << c.what;

    EXPECT_EQ(LoadEqu(m_dir.file("missing.dat").c_str()), 48);

    // Records before the faulty one stay.
    ASSERT_EQ(load(record(7, 2) + "%99 1\nA\n@"), 49);
    EXPECT_EQ(PrEq[6].colStY, 2);
    EXPECT_STREQ(PrEq[6].text[1], "#1001A@\n");
}

TEST_F(EquTest, EveryTruncationIsRefusedSafely)
{
    const std::string text = testing_support::read_file(kFixture);
    const size_t end = text.rfind('@');
    // Each cut drops at least the closing @, so no prefix may load, from the empty file up to the
    // one lacking only the end mark.
    for (size_t n = 0; n < end; ++n) {
        EXPECT_NE(load(text.substr(0, n)), 0) << "cut at " << n;
        // Whatever a refused load leaves in the tables must still be drawable, for every record
        // number and not just for those the cut file reached.
        for (int r = 1; r <= kEquCount; ++r)
            ASSERT_EQ(WriteEqu(r, kWind), 0);
    }
}

} // namespace
