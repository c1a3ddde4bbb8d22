#include <cstring>
#include <gtest/gtest.h>

#include "core/config.h"
#include "platform/graphics.h"
#include "platform/keyboard.h"
#include "tests/support/fonts.h"
#include "tests/support/screen_fixture.h"
#include "tests/support/script_keys.h"
#include "tests/support/test_support.h"
#include "toolkit/font.h"
#include "toolkit/keys.h"
#include "toolkit/reset.h"
#include "toolkit/sthelp.h"
#include "toolkit/toolkit_texts.h"

using testing_support::solid_font;
using testing_support::TempDir;

namespace {

class StHelpTest : public testing_support::FontScreenTest {
protected:
    static uint8_t px(int x, int y) { return screen().get_pixel(x, y); }
};

using testing_support::letter;

} // namespace

// With line 1 current only 72, 80, 13 and 68 get through; a letter whose
// code equals a listed scan code counts as that key.
TEST_F(StHelpTest, KeyUpReturnsOnlyListedCodes)
{
    LoadStHelp(1, "a", -1, -1, -1, 1, 2, 4, 72, 80, 13, 68, 0, 0, 0, 0);
    OutStHelp(1);
    struct Case {
        const char* what;
        std::vector<uint16_t> keys;
        int result;
    };
    const Case cases[] = {
        { "Esc, F1 and a letter are swallowed", { keys::esc, keys::f1, letter('a'), keys::enter },
            13 },
        { "D acts as F10", { letter('x'), letter('D') }, 68 },
        { "F10", { keys::f10 }, 68 },
        { "H acts as Up", { letter('H') }, 72 },
        { "Up arrow", { keys::up }, 72 },
        { "Down arrow", { keys::down }, 80 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (uint16_t k : c.keys)
            ASSERT_TRUE(kbd::push_key(k));
        EXPECT_EQ(key_up(), c.result);
        EXPECT_EQ(kbhit(), 0); // one key press, fully consumed
    }
}

// Only the first k codes count.
TEST_F(StHelpTest, KeyUpCountsTheFirstKCodes)
{
    LoadStHelp(2, "a", -1, -1, -1, 1, 2, 2, 72, 80, 13, 0, 0, 0, 0, 0);
    OutStHelp(2);
    kbd::push_key(keys::enter);
    kbd::push_key(keys::down);
    EXPECT_EQ(key_up(), 80);
    EXPECT_EQ(kbhit(), 0);
}

// Keys appended to a line are taken after its first eight, up to sixteen;
// key_up then takes the last of them and nothing beyond.
TEST_F(StHelpTest, AddedKeysAreTakenUpToSixteen)
{
    LoadStHelp(2, "a", -1, -1, -1, 1, 2, 8, 1, 2, 3, 4, 5, 6, 7, 8);
    add_help_keys(2, { 9, 10, 11, 12, 13, 14, 15, 16, 17, 18 });
    EXPECT_EQ(StH[2].k, 16);
    EXPECT_EQ(StH[2].cod[15], 16);
    OutStHelp(2);
    kbd::push_key(17);
    kbd::push_key(16);
    EXPECT_EQ(key_up(), 16);
    EXPECT_EQ(kbhit(), 0);
    // A line loaded again forgets the added keys.
    LoadStHelp(2, "a", -1, -1, -1, 1, 2, 1, 1, 0, 0, 0, 0, 0, 0, 0);
    EXPECT_EQ(StH[2].cod[8], 0);
}

TEST_F(StHelpTest, LoadStHelpStoresTheLine)
{
    const char* text = "hint";
    sss = &StH[7];
    LoadStHelp(29, text, 10, 20, 30, 4, 5, 3, 72, 80, 27, 9, 9, 9, 9, 9);
    const StHelp& h = StH[29];
    EXPECT_EQ(h.text, text);
    EXPECT_EQ(h.Xmin * 10000 + h.Ymin * 100 + h.lenth_text_pic, 102030);
    EXPECT_EQ(h.cf * 10 + h.c, 45);
    EXPECT_EQ(h.k, 3);
    EXPECT_EQ(h.cod[2], 27);
    EXPECT_EQ(h.cod[7], 9);
    EXPECT_EQ(sss, &StH[0]);

    start(testing_support::kMonochromeDisplay);
    LoadStHelp(29, text, 10, 20, 30, 4, 5, 0, 0, 0, 0, 0, 0, 0, 0, 0);
    EXPECT_EQ(StH[29].cf * 10 + StH[29].c, 1); // bar 0, text 1
}

TEST_F(StHelpTest, NumberOutOfRangeIsReportedAndStoresNothing)
{
    LoadStHelp(0, "zero", -1, -1, -1, 1, 5, 1, 27, 0, 0, 0, 0, 0, 0, 0);
    StHelp before[30];
    std::memcpy(before, StH, sizeof StH);
    for (int n : { 30, -1 }) {
        ASSERT_TRUE(kbd::push_key(keys::enter)); // the report waits for a key
        testing::internal::CaptureStdout();
        LoadStHelp(n, "x", -1, -1, -1, 3, 4, 1, 13, 0, 0, 0, 0, 0, 0, 0);
        const std::string out = testing::internal::GetCapturedStdout();
        EXPECT_NE(out.find("Error number: 3"), std::string::npos) << out;
        EXPECT_EQ(std::memcmp(before, StH, sizeof StH), 0);
    }
}

// The bar spans x .. x + len and y - h - 2 .. y; the text starts at x with
// one pixel between cells. Default place: (Dx, pymax - Dy), width pxmax - Dx.
TEST_F(StHelpTest, OutStHelpDrawsTheBarAndText)
{
    struct Case {
        int colour_display, dx, dy;
    };
    for (const Case& c : { Case { 1, 0, 1 }, Case { 0, 40, 0 } }) {
        SCOPED_TRACE(c.dx);
        start({ c.colour_display != 0, c.dx, c.dy });
        const int bar_c = c.colour_display ? 3 : 0, text_c = c.colour_display ? 14 : 1;
        LoadStHelp(4, "AB", -1, -1, -1, 3, 14, 1, 27, 0, 0, 0, 0, 0, 0, 0);
        NulStHelp();
        OutStHelp(4);
        EXPECT_EQ(sss, &StH[4]);

        const int x = c.dx, y = pymax - c.dy, right = pxmax;
        EXPECT_EQ(px(x, y), bar_c);
        EXPECT_EQ(px(right, y - 16), bar_c);
        EXPECT_EQ(px(x, y - 15), text_c); // cell rows y - 15 .. y - 2
        EXPECT_EQ(px(x + 7, y - 2), text_c);
        EXPECT_EQ(px(x + 8, y - 2), bar_c); // one pixel between cells
        EXPECT_EQ(px(x + 9, y - 2), text_c);
        EXPECT_EQ(px(x, y - 1), bar_c);
        EXPECT_EQ(px(x + 20, y - 10), bar_c);
        if (c.colour_display) {
            EXPECT_EQ(px(x, y - 17), 0); // nothing above the bar
        } else {
            EXPECT_EQ(px(c.dx - 1, y), 0); // nothing left of the shifted bar
        }
        EXPECT_EQ(p_font, p_mem_font[1]);
        EXPECT_EQ(cp, text_c);
    }
}

// A number out of range, or a line never defined, shows line 0.
TEST_F(StHelpTest, BadNumbersShowTheFallbackLine)
{
    LoadStHelp(0, "E", -1, -1, -1, 1, 5, 1, 27, 0, 0, 0, 0, 0, 0, 0);
    LoadStHelp(4, "A", -1, -1, -1, 3, 14, 1, 27, 0, 0, 0, 0, 0, 0, 0);
    for (int n : { 30, -5, 12 }) {
        SCOPED_TRACE(n);
        OutStHelp(4);
        OutStHelp(n);
        EXPECT_EQ(sss, &StH[0]);
        EXPECT_EQ(px(0, pymax - 1), 1);
        EXPECT_EQ(px(0, pymax - 1 - 15), 5);
        EXPECT_EQ(px(9, pymax - 1 - 15), 1); // one cell only
    }
}

// The old bar is erased with the height of the font current at the call;
// the new bar is as high as font 1 plus three rows.
TEST_F(StHelpTest, EraseUsesTheCurrentFontHeight)
{
    LoadStHelp(5, "AAAA", 100, 100, 40, 2, 9, 1, 27, 0, 0, 0, 0, 0, 0, 0);
    LoadStHelp(6, "B", 300, 200, 20, 3, 10, 1, 27, 0, 0, 0, 0, 0, 0, 0);
    OutStHelp(5);
    const int y5 = 100 + 1;
    ASSERT_EQ(px(100, y5 - 15), 9);
    ASSERT_EQ(px(100, y5 - 5), 9);

    ASSERT_EQ(UseFont(0, 4), 0); // 8 rows
    OutStHelp(6);
    EXPECT_EQ(px(100, y5 - 5), 2); // erased: rows y - 10 .. y
    EXPECT_EQ(px(100, y5 - 10), 2);
    EXPECT_EQ(px(100, y5 - 11), 9); // above the short erase the old text stays
    EXPECT_EQ(px(100, y5 - 15), 9);
    EXPECT_EQ(px(140, y5), 2);
    EXPECT_EQ(px(141, y5), 0);

    const int y6 = 200 + 1;
    EXPECT_EQ(px(300, y6 - 16), 3);
    EXPECT_EQ(px(300, y6 - 17), 0);
    EXPECT_EQ(px(320, y6), 3);
    EXPECT_EQ(px(321, y6), 0);
    EXPECT_EQ(px(300, y6 - 15), 10);
}

TEST_F(StHelpTest, ProgramHelpLines)
{
    k1chf = 2;
    k1ch = 11;
    k5chf = 6;
    k5ch = 12;
    define_program_help_lines();
    EXPECT_EQ(StH[1].cf * 100 + StH[1].c, 211);
    EXPECT_EQ(StH[0].cf * 100 + StH[0].c, 105);
    EXPECT_EQ(StH[17].cf * 100 + StH[17].c, 612);
    EXPECT_EQ(sss, &StH[0]);
    for (int n : { 5, 8, 12, 20, 21, 22, 27, 29 })
        EXPECT_EQ(StH[n].text, nullptr) << n;
    // The experiment screen's line: the menu's text and colours, and F1, F3,
    // F5, F2, the zoom's F7, F8 and Home, F6 and F4.
    EXPECT_STREQ(StH[kHelpExperiment].text, StH[kHelpMenu].text);
    EXPECT_EQ(StH[kHelpExperiment].cf * 100 + StH[kHelpExperiment].c, 211);
    ASSERT_EQ(StH[kHelpExperiment].k, 13);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(StH[kHelpExperiment].cod[i], StH[kHelpMenu].cod[i]) << i;
    EXPECT_EQ(StH[kHelpExperiment].cod[4], kF1);
    EXPECT_EQ(StH[kHelpExperiment].cod[5], kF3);
    EXPECT_EQ(StH[kHelpExperiment].cod[6], kF5);
    EXPECT_EQ(StH[kHelpExperiment].cod[7], kF2);
    EXPECT_EQ(StH[kHelpExperiment].cod[8], kF7);
    EXPECT_EQ(StH[kHelpExperiment].cod[9], kF8);
    EXPECT_EQ(StH[kHelpExperiment].cod[10], kHome);
    EXPECT_EQ(StH[kHelpExperiment].cod[11], kF6);
    EXPECT_EQ(StH[kHelpExperiment].cod[12], kF4);
    // The end of an exact solution that needed too many steps, among the
    // other ends of a run, in their colours.
    EXPECT_EQ(StH[16].text, text(ToolkitText::help_exact_work));
    EXPECT_EQ(StH[16].cf * 100 + StH[16].c, 612);
    for (int n = 0; n < 27; ++n)
        if (StH[n].text) {
            EXPECT_EQ(StH[n].Xmin, -1) << n;
            EXPECT_EQ(StH[n].lenth_text_pic, -1) << n;
        }

    // Code page 866 bytes: "∙" 0xF9, "■" 0xFE, the Latin p in "Постp".
    EXPECT_EQ(static_cast<uint8_t>(StH[1].text[1]), 0xF9);
    EXPECT_NE(std::strstr(StH[2].text, "\x8f\xae\xe1\xe2p."), nullptr);
    EXPECT_NE(std::strstr(StH[3].text, "\x82\xeb\xa1\xaep "), nullptr);
    EXPECT_NE(std::strchr(StH[18].text, '\xfe'), nullptr);
    EXPECT_EQ(std::strncmp(StH[0].text, "ERROR: \x8d", 8), 0);

    EXPECT_EQ(StH[19].k, 8);
    EXPECT_EQ(StH[19].cod[6], 132);
    EXPECT_EQ(StH[25].k, 5);
    EXPECT_EQ(StH[11].k, 0);

    start(testing_support::kMonochromeDisplay);
    define_program_help_lines();
    for (int n : { 0, 1, 17 })
        EXPECT_EQ(StH[n].cf * 100 + StH[n].c, 1) << n;
}
