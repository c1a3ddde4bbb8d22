// The text console: its cells, its text screen and when it is shown.
#include <cstdio>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "platform/console.h"
#include "platform/graphics.h"
#include "platform/keyboard.h"
#include "tests/support/test_support.h"

namespace {

// The characters of a text row, trailing empty cells dropped.
std::string row_text(int row)
{
    // An empty cell holds 0 and is read as a space. For an empty row find_last_not_of returns
    // npos, and npos + 1 wraps to 0, so the result is "". Spaces written at the end of a line are
    // dropped as well and cannot be checked with this helper.
    std::string s;
    for (int c = 0; c < console::columns; ++c)
        s += console::cell(c, row) ? static_cast<char>(console::cell(c, row)) : ' ';
    return s.substr(0, s.find_last_not_of(' ') + 1);
}

// Console and keyboard state outlives a test, so both are reset before each one. console::write
// also prints to standard output, which is captured to keep the test log readable. Captures must
// stay paired: a test that ends the fixture's capture has to start another, because TearDown ends
// one itself.
class Console : public testing::Test {
protected:
    void SetUp() override
    {
        console::reset();
        kbd::reset();
        testing::internal::CaptureStdout();
    }
    void TearDown() override
    {
        testing::internal::GetCapturedStdout();
        console::reset();
    }
};

TEST_F(Console, TextGoesIntoCellsLikeATextScreen)
{
    const std::string line79(79, 'x');
    struct Case {
        const char* name;
        std::vector<std::string> writes;
        std::vector<std::pair<int, std::string>> rows; // row, its text
    };
    // Each case lists its writes and the rows expected afterwards. The cursor carries over between
    // writes, so two pieces join on one row. A tab after "a" in column 0 moves to column 8,
    // leaving seven blanks before "b". With 79 x's, "y" takes column 79 and "z" starts the next
    // row.
    const Case cases[] = {
        { "one report", { "Error number: 4\n" }, { { 0, "Error number: 4" }, { 1, "" } } },
        { "reports one under the other", { "Error number: 4\n", "Error number: 100\n" },
            { { 0, "Error number: 4" }, { 1, "Error number: 100" } } },
        { "pieces of a line", { "Error ", "number: 9" }, { { 0, "Error number: 9" } } },
        { "carriage return overwrites", { "abcdef\rXY\n" }, { { 0, "XYcdef" } } },
        { "tab to the next multiple of 8", { "a\tb\n" }, { { 0, "a       b" } } },
        { "a full line wraps at 80", { line79 + "yz" }, { { 0, line79 + "y" }, { 1, "z" } } },
        { "Russian text in code page 866", { "\x8E\xE8\xA8\xA1\xAA\xA0" },
            { { 0, "\x8E\xE8\xA8\xA1\xAA\xA0" } } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // SetUp runs once per test, not once per case, so without this reset the text of the
        // previous case would remain in the cells.
        console::reset();
        for (const std::string& w : c.writes)
            console::write(w.c_str());
        for (const auto& [row, text] : c.rows)
            EXPECT_EQ(row_text(row), text) << "row " << row;
    }
}

TEST_F(Console, ALinePastTheLastScrollsTheScreenUp)
{
    for (int i = 0; i < console::rows + 2; ++i)
        console::write(("line " + std::to_string(i) + "\n").c_str());
    // 27 lines and the cursor's empty line: the first three are gone.
    EXPECT_EQ(row_text(0), "line 3");
    EXPECT_EQ(row_text(console::rows - 2), "line 26");
    EXPECT_EQ(row_text(console::rows - 1), "");
    // The pixels follow the cells: the last row is blank again.
    const Framebuffer& fb = console::text_screen();
    // The last row starts at pixel row 24 * 14 = 336 and runs to 349.
    for (int y = (console::rows - 1) * console::cell_height; y < fb.height(); ++y)
        for (int x = 0; x < fb.width(); ++x)
            ASSERT_EQ(fb.at(x, y), 0) << x << "," << y;
}

TEST_F(Console, TextAlsoGoesToStandardOutput)
{
    // Ends the capture begun in SetUp and starts an empty one, so the comparison sees this write
    // alone.
    testing::internal::GetCapturedStdout();
    testing::internal::CaptureStdout();
    console::write("Error number: 35\n");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Error number: 35\n");
    // Gives TearDown a capture to end.
    testing::internal::CaptureStdout();
}

// The glyphs are those of the lab's 8 x 14 font file, made from the same
// console font: letters, digits and signs in every cell, light grey on black.
TEST_F(Console, CellsAreDrawnInThe8x14FontLightGreyOnBlack)
{
    const std::string fnt = testing_support::read_file(ODELAB_SOURCE_DIR "/data/bin/8x14lab.fnt");
    // Two leading bytes, then 14 bytes for each of the 256 codes. The first byte is the glyph
    // height, which the offsets below rely on.
    ASSERT_EQ(fnt.size(), 2u + 256 * 14);
    ASSERT_EQ(fnt[0], 14);
    std::vector<int> codes;
    // The three ranges give 94 + 48 + 16 = 158 codes. They leave out the codes below 0x20, since
    // the console acts on some of those, such as tab and newline, instead of drawing them.
    for (int c = 0x21; c <= 0x7E; ++c)
        codes.push_back(c);
    for (int c = 0x80; c <= 0xAF; ++c)
        codes.push_back(c);
    for (int c = 0xE0; c <= 0xEF; ++c)
        codes.push_back(c);
    std::string text;
    for (int c : codes)
        text += static_cast<char>(c);
    console::write(text.c_str());
    const Framebuffer& fb = console::text_screen();
    ASSERT_EQ(fb.width(), 640);
    ASSERT_EQ(fb.height(), 350);
    for (size_t i = 0; i < codes.size(); ++i) {
        // The text has no newlines, so a code's position follows from wrapping at 80 alone: index
        // 80 lands in column 0 of row 1.
        const int column = static_cast<int>(i) % console::columns;
        const int row = static_cast<int>(i) / console::columns;
        for (int r = 0; r < 14; ++r) {
            // The glyph of code c starts at byte 2 + c * 14, so "A" (65) starts at 912. The cast
            // keeps bytes of 0x80 and above from turning negative where char is signed.
            const auto bits = static_cast<uint8_t>(fnt[2 + static_cast<size_t>(codes[i]) * 14 + r]);
            for (int b = 0; b < 8; ++b) {
                // The highest bit is the leftmost pixel. Clear bits must be 0, so the background
                // is checked too.
                const int want = (bits & (0x80 >> b)) ? 7 : 0;
                ASSERT_EQ(fb.at(column * 8 + b, row * 14 + r), want)
                    << "code " << codes[i] << " row " << r << " pixel " << b;
            }
        }
    }
}

TEST_F(Console, TextScreenIsShownUntilAKeyIsRead)
{
    Framebuffer& graphics = screen();
    bool mono = true;
    EXPECT_EQ(&shown_screen(mono), &graphics);
    EXPECT_FALSE(console::shown());

    console::write("Error number: 4\n");
    EXPECT_TRUE(console::shown());
    EXPECT_EQ(&shown_screen(mono), &console::text_screen());
    EXPECT_FALSE(mono);

    // getch returns the low byte, 0x0D. Queuing the key must leave the text up; only reading it
    // brings the graphics back.
    kbd::push_key(0x1C0D);
    EXPECT_TRUE(console::shown()) << "a key waiting is not yet read";
    EXPECT_EQ(getch(), 0x0D);
    EXPECT_FALSE(console::shown());
    EXPECT_EQ(&shown_screen(mono), &graphics);
    // The text stays on the text screen for the next report.
    EXPECT_EQ(row_text(0), "Error number: 4");
}

// final_screen differs from shown_screen once the key is read: it stays with the text screen until
// something is drawn on the graphics screen. A program that stops right after its report therefore
// still leaves the message visible.
TEST_F(Console, AProgramEndingAfterTheReportLeavesTheTextScreen)
{
    Framebuffer& graphics = screen();
    bool mono = false;
    EXPECT_EQ(&final_screen(mono), &graphics) << "no report";

    console::write("Error number: 9\n");
    EXPECT_EQ(&final_screen(mono), &console::text_screen()) << "ended at the report";
    kbd::push_key(0x1C0D);
    getch();
    EXPECT_EQ(&final_screen(mono), &console::text_screen()) << "ended after its key";
    // Drawing after the key (the program went on) shows the graphics.
    graphics.set_pixel(3, 3, static_cast<uint8_t>(graphics.get_pixel(3, 3) ^ 1));
    // The XOR with 1 gives the pixel a new value whatever it held before.
    EXPECT_EQ(&final_screen(mono), &graphics);
}

} // namespace
