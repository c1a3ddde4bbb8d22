/*
 * Checks the paged text module: loading numbered texts from a file and showing them line by line
 * in a window. LoadPgTxt stores text n in PgTxt[n - 1], and WritePgTxt draws the window and fills
 * it starting at the line in the global N_str. It corrects N_str when that is out of range and
 * leaves the number of lines the window holds in Kstr_w. N_str keeps its value between calls, so
 * tests set it before drawing. Results are read from the table, the return codes and single
 * pixels.
 */
#include <gtest/gtest.h>
#include <string>

#include "core/config.h"
#include "platform/graphics.h"
#include "tests/support/fonts.h"
#include "tests/support/screen_fixture.h"
#include "tests/support/test_support.h"
#include "toolkit/font.h"
#include "toolkit/pgtext.h"
#include "toolkit/reset.h"
#include "toolkit/window.h"

using testing_support::solid_font;
using testing_support::TempDir;

namespace {

const std::string kFixture = std::string(ODELAB_TEST_DATA) + "/pgtext_data/pgtext.dat";

// Line j of text 1 in the fixture is drawn in colour kColours[j % 14].
const unsigned kColours[14] = { 1, 2, 3, 4, 5, 6, 8, 9, 10, 11, 12, 13, 14, 15 };

// Window 14 as a test window: 168 pixels high, so it holds 10 lines.
constexpr int kWind = 14;
constexpr int kXmin = 50;
constexpr int kYmin = 21; // starty 20 + Dy 1

// Creates window 14 before each test, with fill 7 and outline 8. Since 7 is missing from kColours,
// a row without text cannot be mistaken for a line of text.
class PgTextTest : public testing_support::FontScreenTest {
protected:
    void SetUp() override
    {
        FontScreenTest::SetUp();
        // Ten lines fit: the reference row of an eleventh would be 21 + 23 + 150 = 194, below the
        // window's last row 188 + 1 = 189.
        ASSERT_EQ(wind_make(kWind, " ", 50, 20, 590, 188, 1, 7, 8, 5, 1, 5, 3), 0);
    }

    int load(const std::string& text)
    {
        m_dir.write("p.dat", text);
        return LoadPgTxt(m_dir.file("p.dat").c_str());
    }

    // Colour of the first cell of window row k (reference row kYmin + 23 + 15k).
    static unsigned row_colour(int k) { return getpixel(kXmin + 12, kYmin + 23 + 15 * k - 8); }
};

TEST_F(PgTextTest, LoadsRecordsWithLineEnds)
{
    ASSERT_EQ(LoadPgTxt(kFixture.c_str()), 0);
    // kStr is the index of the last line, not the count: 24 for 25 lines, 0 for a single one. The
    // slot after the last line is null.
    EXPECT_EQ(PgTxt[0].kStr, 24);
    EXPECT_STREQ(PgTxt[0].text[0], "#1001AB@\n");
    EXPECT_STREQ(PgTxt[0].text[24], "#1012AB@\n");
    EXPECT_EQ(PgTxt[0].text[25], nullptr);
    // Leading blanks of the first line are skipped, those of later lines kept.
    EXPECT_EQ(PgTxt[1].kStr, 0);
    EXPECT_STREQ(PgTxt[1].text[0], "#0003Only line@\n");
    EXPECT_STREQ(PgTxt[3].text[1], "   #1002Second, indented@\n");
    EXPECT_EQ(PgTxt[2].text[0], nullptr);

    NullText();
    EXPECT_EQ(PgTxt[0].text[0], nullptr);
    EXPECT_EQ(PgTxt[3].text[1], nullptr);
}

TEST_F(PgTextTest, PagingThroughA25LineTextIn10LineWindow)
{
    ASSERT_EQ(LoadPgTxt(kFixture.c_str()), 0);
    struct Case {
        int set, first; // N_str before the call, first line shown
    };
    const Case cases[] = {
        { 0, 0 },
        { 10, 10 },
        { 20, 20 },
        { 24, 24 },
        { 25, 0 },
        { 30, 0 },
        { -1, 0 },
        { 5, 5 },
    };
    for (const Case& c : cases) {
        N_str = static_cast<int16_t>(c.set);
        ASSERT_EQ(WritePgTxt(1, kWind), 0);
        EXPECT_EQ(Kstr_w, 10);
        EXPECT_EQ(N_str, c.first) << "from " << c.set;
        for (int k = 0; k < 10; ++k) {
            const int line = c.first + k;
            const unsigned expected = line <= 24 ? kColours[line % 14] : 7u;
            EXPECT_EQ(row_colour(k), expected) << "from " << c.set << ", row " << k;
        }
    }
}

TEST_F(PgTextTest, LinePlacementInWindow)
{
    ASSERT_EQ(LoadPgTxt(kFixture.c_str()), 0);
    N_str = 0;
    ASSERT_EQ(WritePgTxt(1, kWind), 0);
    // Line 0: 14-row cells ending two rows above kYmin + 23, first cell at x + 11.
    EXPECT_EQ(getpixel(kXmin + 11, kYmin + 8), 1u);
    EXPECT_EQ(getpixel(kXmin + 11, kYmin + 21), 1u);
    EXPECT_EQ(getpixel(kXmin + 11, kYmin + 22), 7u);
    EXPECT_EQ(getpixel(kXmin + 10, kYmin + 15), 7u);
    EXPECT_EQ(getpixel(kXmin + 11, kYmin + 23), 2u); // line 1 starts right below
}

TEST_F(PgTextTest, SingleLineTextReturnsToItsLine)
{
    ASSERT_EQ(LoadPgTxt(kFixture.c_str()), 0);
    // The only line has index 0, so 1 is already past the end.
    N_str = 1;
    ASSERT_EQ(WritePgTxt(2, kWind), 0);
    EXPECT_EQ(N_str, 0);
    // Font 0 (8 rows) in colour 3.
    EXPECT_EQ(getpixel(kXmin + 12, kYmin + 23 - 3), 3u);
    EXPECT_EQ(getpixel(kXmin + 12, kYmin + 23 - 10), 7u);
}

TEST_F(PgTextTest, EmptyWindowCases)
{
    ASSERT_EQ(LoadPgTxt(kFixture.c_str()), 0);
    struct Case {
        int n_txt, result;
    };
    // An unloaded text and the numbers 0 and 11 count as empty and give 0. A negative number is an
    // error, but the window is still drawn; an unknown window number, below, draws nothing.
    const Case cases[] = { { 3, 0 }, { 0, 0 }, { 11, 0 }, { -1, 503 } };
    for (const Case& c : cases) {
        cleardevice();
        N_str = 0;
        EXPECT_EQ(WritePgTxt(c.n_txt, kWind), c.result) << c.n_txt;
        EXPECT_EQ(getpixel(kXmin, kYmin), 8u) << "window drawn for " << c.n_txt;
        for (int k = 0; k < 10; ++k)
            EXPECT_EQ(row_colour(k), 7u) << c.n_txt << ", row " << k;
    }
    cleardevice();
    EXPECT_EQ(WritePgTxt(1, 50), 70);
    EXPECT_EQ(getpixel(kXmin, kYmin), 0u);
}

TEST_F(PgTextTest, LongLinesAreSplitAt199Characters)
{
    const std::string head = "#1001";
    // The first piece takes 199 characters and no line end; the second gets the other 51 plus the
    // line end. The record header says 2 because it counts stored pieces, not lines of the file.
    const std::string long_line = head + std::string(245, 'x'); // 250 characters
    ASSERT_EQ(load("%1 2\n" + long_line + "\n@"), 0);
    EXPECT_EQ(std::string(PgTxt[0].text[0]), long_line.substr(0, 199));
    EXPECT_EQ(std::string(PgTxt[0].text[1]), long_line.substr(199) + "\n");

    // 198 characters and the line end make one line of 199.
    const std::string fits = head + std::string(193, 'x');
    ASSERT_EQ(load("%1 1\n" + fits + "\n@"), 0);
    EXPECT_EQ(std::string(PgTxt[0].text[0]), fits + "\n");

    // With 199 characters the line end is left over where the next "%" should be.
    EXPECT_EQ(load("%1 1\n" + fits + "x\n@"), 502);
}

TEST_F(PgTextTest, RecordGivenTwiceReplacesTheEarlierOne)
{
    ASSERT_EQ(load("%1 2\n#1001A@\n#1001B@\n%1 1\n#1001C@\n@"), 0);
    EXPECT_EQ(PgTxt[0].kStr, 0);
    EXPECT_STREQ(PgTxt[0].text[0], "#1001C@\n");
    EXPECT_EQ(PgTxt[0].text[1], nullptr);
}

TEST_F(PgTextTest, LoadErrors)
{
    struct Case {
        const char* what;
        std::string text;
        int expected;
    };
    // Unusable numbers after "%" give 501. A record that does not start with "%", or a file that
    // ends without "@", gives 502. The extra line end in the stray character case stands where the
    // next "%" is expected.
    const Case cases[] = {
        { "text number 0", "%0 1\nA\n@", 501 },
        { "text number 11", "%11 1\nA\n@", 501 },
        { "line count 0", "%1 0\n@", 501 },
        { "line count 61", "%1 61\nA\n@", 501 },
        { "no numbers", "%\n@", 501 },
        { "no @ at the end", "%1 1\nA\n", 502 },
        { "stray character between records", "%1 1\nA\n\n%2 1\nB\n@", 502 },
        { "record without %", "1 1\nA\n@", 502 },
        { "empty file", "", 502 },
    };
    for (const Case& c : cases)
        EXPECT_EQ(load(c.text), c.expected) << c.what;

    m_dir.write("empty", "");
    EXPECT_EQ(LoadPgTxt(m_dir.file("missing.dat").c_str()), 500);

    // Records before the faulty one stay.
    ASSERT_EQ(load("%3 1\n#1001A@\n%12 1\nB\n@"), 501);
    EXPECT_STREQ(PgTxt[2].text[0], "#1001A@\n");
}

TEST_F(PgTextTest, EveryTruncationIsRefusedSafely)
{
    const std::string text = testing_support::read_file(kFixture);
    const size_t end = text.rfind('@');
    // After each refused load every text number must still be drawable, whether its record was
    // loaded completely, in part or not at all.
    for (size_t n = 0; n < end; ++n) {
        EXPECT_NE(load(text.substr(0, n)), 0) << "cut at " << n;
        for (int t = 1; t <= kPgTextCount; ++t) {
            N_str = 0;
            ASSERT_EQ(WritePgTxt(t, kWind), 0);
        }
    }
}

} // namespace
