/*
 * Checks the menu toolkit from reading its data files to drawing, moving the highlight, choosing
 * items and taking keys, against real screen pixels and the records in stn_menu. Tests write small
 * menu and graphics files or use the two-menu fixture, load them with Load_Menu, then call the
 * drawing and moving functions, which work on the current menu set by UseMenu. The order matters:
 * the display is started first, then a menu is loaded, then drawn, because loading already applies
 * the display's offsets and colours. The records and the current menu are global, so loops over
 * bad files clear them with menu_reset between cases.
 */
#include <gtest/gtest.h>
#include <string>

#include "core/config.h"
#include "platform/graphics.h"
#include "platform/key_tables.h"
#include "platform/keyboard.h"
#include "platform/screen_input.h"
#include "tests/support/fonts.h"
#include "tests/support/screen_fixture.h"
#include "tests/support/test_support.h"
#include "toolkit/font.h"
#include "toolkit/keys.h"
#include "toolkit/menu.h"
#include "toolkit/reset.h"
#include "toolkit/sthelp.h"

using testing_support::solid_font;
using testing_support::TempDir;

namespace {

// Fonts whose glyphs are solid blocks, except the blank and the line end
// (only its outer columns are ink), so that cells are easy to find.
constexpr uint8_t kLineEndRow = 0x81;

const std::string kData = std::string(ODELAB_TEST_DATA) + "/menu_data/";

// A menu record with text items; `items` gives the item count field and the
// number of item lines written.
std::string text_record(char mark, int count_field, int items, const std::string& name_len = "4",
    const std::string& name = "Abc", const std::string& item_len = "3")
{
    // The lengths count the closing zero as well: "Abc" goes with 4 and "It" with 3. They are
    // strings, so a test can put a bad number in the text without changing the rest of the record.
    std::string r;
    r += mark;
    r += "\n0 0\n1 14 " + name_len + "\n" + name
        + "\n1 0 1 0\n100 30\n90 15 200 40\n0 0 0\n0 0 0 0\n";
    // count_field and the number of item lines are separate, so a record can announce a count that
    // its lines do not match, such as 65537 with one line.
    r += "0 2 15\n" + std::to_string(count_field) + " 1\n0\n60 16\n4 2\n1\n3 3\n0 12\n1 4\n4 2\n";
    for (int i = 0; i < items; ++i)
        r += "100 " + std::to_string(60 + 20 * i) + " " + item_len + "\nIt\n";
    return r;
}

// A record with one 8 x 2 picture item of `len` bytes.
std::string picture_record(int len)
{
    // Only the length of the picture stands here; its bytes come from the graphics file given
    // along with the record.
    return "*\n0 0\n5 9 5\nPics\n1 0 1 0\n300 30\n290 15 400 40\n1 3 9\n290 50 400 150\n"
           "0 6 11\n1 0\n1\n20 10\n2 2\n1\n4 4\n1 13\n1 14\n3 1\n320 70 "
        + std::to_string(len) + "\n";
}

// The explicit length of 12 is needed because the bytes contain zeros: built from the plain
// literal, the string would end after its first byte.
const std::string kPicture = std::string("\x07\x00\x01\x00\xFF\x00\x00\xFF\x00\xFF\x00\x00", 12);

class MenuTest : public testing_support::FontScreenTest {
protected:
    std::string font8() const override { return solid_font(8, kLineEndRow); }
    std::string font14() const override { return solid_font(14, kLineEndRow); }

    // A colour screen as display type 1 (Dx 0, Dy 1) or a monochrome one as
    // display type 3 (Dx 40, Dy 0), with both font slots loaded.
    void start(bool colour)
    {
        FontScreenTest::start(
            colour ? testing_support::kColourDisplay : testing_support::kMonochromeDisplay);
    }

    // Loads the two fixture menus and makes menu 1 current, as a screen would.
    int load_fixture()
    {
        // The status is returned only after menu 1 has been made current, even when loading
        // failed, so callers must check it before they look at the records.
        const int status = Load_Menu((kData + "menu.dat").c_str(), (kData + "menu_g.dat").c_str());
        UseMenu(1);
        return status;
    }

    // Returns Load_Menu's status for the given file contents. It chooses no menu, unlike
    // load_fixture, so a test that draws afterwards relies on menu 1 being current already. Both
    // files are written at each call, so a case without graphics gets an empty file and not the
    // data of the case before.
    int load(const std::string& menu, const std::string& graf = "")
    {
        m_dir.write("m.dat", menu);
        m_dir.write("g.dat", graf);
        return Load_Menu(m_dir.file("m.dat").c_str(), m_dir.file("g.dat").c_str());
    }

    static unsigned px(int x, int y) { return getpixel(x, y); }
};

TEST_F(MenuTest, LoadsRecordsWithOffsetsTextsAndPictures)
{
    ASSERT_EQ(load_fixture(), 0);
    const St_menu& m1 = stn_menu[0];
    EXPECT_STREQ(m1.name, "Menu1");
    EXPECT_EQ(m1.name_lenth, 6);
    // File value + Dx + dx0 and + Dy + dy0 (10, 20 for menu 1).
    EXPECT_EQ(m1.x_name, 110);
    // The file value is 30: 30 + Dy 1 + dy0 20 = 51, and likewise 100 + 0 + 10 = 110 for x_name.
    EXPECT_EQ(m1.y_name, 51);
    EXPECT_EQ(m1.xmax_name, 210);
    EXPECT_EQ(m1.ymax_name, 61);
    EXPECT_EQ(m1.x_frame[2], 110);
    EXPECT_EQ(m1.y_frame[2], 141);
    EXPECT_EQ(m1.x_lenth, 60); // sizes as read
    EXPECT_EQ(m1.num_item, 3);
    EXPECT_EQ(m1.num_mark, 1);
    EXPECT_EQ(m1.num_active, 2);
    EXPECT_STREQ(m1.item[0], "First");
    EXPECT_STREQ(m1.item[1], "Second");
    EXPECT_STREQ(m1.item[2], "Third");
    // The slot after the last item stays null, so no pointer is left there to be taken for a
    // fourth text.
    EXPECT_EQ(m1.item[3], nullptr);

    const St_menu& m2 = stn_menu[1];
    EXPECT_STREQ(m2.name, "Pics");
    EXPECT_EQ(m2.type_item, 1);
    EXPECT_EQ(m2.x_frame[1], 320);
    EXPECT_EQ(m2.y_frame[1], 111);
    ASSERT_NE(m2.item[0], nullptr);
    // Pictures may hold zero bytes, so they are compared by length and not as C strings.
    EXPECT_EQ(std::string(m2.item[0], 12), kPicture);
    EXPECT_EQ(static_cast<unsigned char>(m2.item[1][4]), 0x00);
    // The cast matters where char is signed: 0xF0 would otherwise be compared as a negative
    // number.
    EXPECT_EQ(static_cast<unsigned char>(m2.item[1][11]), 0xF0);
    EXPECT_EQ(stn_menu[2].name, nullptr);

    // Afterwards both text and picture menus must hold null pointers, not the addresses of what
    // was loaded.
    NullMenu();
    EXPECT_EQ(stn_menu[0].name, nullptr);
    EXPECT_EQ(stn_menu[1].item[1], nullptr);
}

TEST_F(MenuTest, DrawsNameItemsHighlightAndIndicator)
{
    ASSERT_EQ(load_fixture(), 0);
    ASSERT_EQ(UseMenu(1), 0);
    ASSERT_EQ(menu_out(), 0);
    struct Point {
        int x, y;
        unsigned colour;
        const char* what;
    };
    // The points sit on both sides of each edge, so a shift by one pixel fails. Item 1 starts at x
    // 110 and dx_mark is 3: the frame line is at 107, the thick line covers 106 to 108, and the
    // item bar reaches 110 - 5 = 105. On the right the bar ends at 110 + 60 + 5 = 175.
    const Point points[] = {
        { 100, 36, 14, "name bar outline corner" },
        { 99, 36, 0, "left of the name bar" },
        { 101, 40, 1, "name bar fill" },
        { 110, 50, 14, "name cell: top row y_name - 1" },
        { 110, 49, 1, "above the name cell" },
        { 105, 76, 2, "item bar reaches dx_mark + 2 beyond the item" },
        { 104, 76, 0, "left of the item bar" },
        { 175, 102, 2, "far corner of the item bar" },
        { 110, 90, 15, "item outline (kr)" },
        { 114, 82, 15, "item text cell: top row dy_item - 1" },
        { 113, 88, 2, "between outline and text" },
        { 107, 90, 12, "highlight of item 1, on the frame line" },
        { 106, 90, 12, "highlight is 3 pixels thick" },
        { 105, 90, 2, "outside the thick frame" },
        { 140, 78, 12, "top line of the highlight" },
        { 140, 108, 2, "item 2 has no highlight" },
        { 104, 113, 4, "indicator of item 2" },
        { 108, 125, 4, "indicator far corner" },
        { 106, 112, 2, "above the indicator (dy_act)" },
        { 103, 120, 0, "left of the indicator" },
    };
    for (const Point& p : points)
        EXPECT_EQ(px(p.x, p.y), p.colour) << p.what;
}

TEST_F(MenuTest, LineEndKeptInNameIsDrawnAsGlyph10)
{
    // Length two larger than the text: the line end becomes the name's last character.
    ASSERT_EQ(load(text_record('#', 1, 1, "5", "Abc") + "@"), 0);
    // Length 5 leaves room for four characters and the closing zero, so the line end after "Abc"
    // is stored too.
    EXPECT_STREQ(stn_menu[0].name, "Abc\n");
    ASSERT_EQ(menu_out(), 0);
    // Fourth cell (x 124..131): only the outer columns are ink.
    EXPECT_EQ(px(124, 35), 14u);
    // Cells are 8 pixels wide from x 100, so the fourth starts at 100 + 3 * 8 = 124. The bar's
    // fill at 125, between ink at 124 and 131, tells this glyph from a solid block.
    EXPECT_EQ(px(125, 35), 1u);
    EXPECT_EQ(px(131, 35), 14u);
}

TEST_F(MenuTest, NameMayStartWithADigit)
{
    // The name's line follows a line of numbers, so a leading digit must not be read as one more
    // of them; the number fields have to stay in step.
    ASSERT_EQ(load(text_record('#', 1, 1, "4", "1st") + "@"), 0);
    EXPECT_STREQ(stn_menu[0].name, "1st");
    EXPECT_EQ(stn_menu[0].name_font, 1);
}

TEST_F(MenuTest, MarkMovesWrapAroundAtBothEnds)
{
    ASSERT_EQ(load_fixture(), 0);
    struct Case {
        int from, step, expected;
    };
    // A step past an end lands on the opposite end and is not taken modulo the item count. With
    // three items, 2 - 7 = -5 gives the last item, 3, where modulo would give 1; 2 + 5 = 7 gives
    // the first. Start 0 means no highlight.
    const Case cases[] = {
        { 1, -1, 3 },
        { 3, 1, 1 },
        { 1, 1, 2 },
        { 2, 5, 1 },
        { 2, -7, 3 },
        { 0, 1, 1 },
        { 0, -1, 3 },
        { 2, 0, 2 },
    };
    for (const Case& c : cases) {
        ASSERT_EQ(NumMarkStart(c.from), c.from);
        EXPECT_EQ(NumMarkGo(c.step), c.expected) << c.from << " + " << c.step;
        EXPECT_EQ(stn_menu[0].num_mark, c.expected);
    }
}

TEST_F(MenuTest, MarkMoveRedrawsOnlyTheTwoFrames)
{
    ASSERT_EQ(load_fixture(), 0);
    ASSERT_EQ(menu_out(), 0);
    // The fixture starts with item 1 highlighted, so one step leads to item 2, whose frame lies 30
    // rows lower.
    ASSERT_EQ(NumMarkGo(1), 2);
    // Erased in me_cf (num_frame 0), new frame in act_cr.
    EXPECT_EQ(px(107, 90), 0u);
    EXPECT_EQ(px(107, 120), 12u);
    EXPECT_EQ(px(114, 82), 15u); // the item text is untouched
}

TEST_F(MenuTest, MarkSpecialSteps)
{
    ASSERT_EQ(load_fixture(), 0);
    ASSERT_EQ(menu_out(), 0);

    // 1000: the highlight goes to the chosen item without a frame.
    EXPECT_EQ(NumMarkGo(kMarkToActive), 2);
    EXPECT_EQ(px(107, 90), 0u);
    // This is the top line of item 2's highlight, still in the item bar's colour: the number has
    // moved there, but no frame was drawn.
    EXPECT_EQ(px(140, 108), 2u);

    // 0 with no highlight: nothing drawn, 0 returned; then 1 highlights item 1.
    NumMarkStart(0);
    const auto before = screen().pixels();
    EXPECT_EQ(NumMarkGo(0), 0);
    // The whole screen is compared, so a frame drawn or erased at any place would show.
    EXPECT_EQ(screen().pixels(), before);
    EXPECT_EQ(NumMarkGo(1), 1);
    EXPECT_EQ(px(107, 90), 12u);

    // 2000 redraws in place; with no highlight it lands on the last item.
    EXPECT_EQ(NumMarkGo(kMarkRedraw), 1);
    EXPECT_EQ(px(107, 90), 12u);
    NumMarkStart(0);
    EXPECT_EQ(NumMarkGo(kMarkRedraw), 3);
    // Row 150 is on item 3, two steps of 30 rows below item 1's row 90.
    EXPECT_EQ(px(107, 150), 12u);
}

TEST_F(MenuTest, ChoosingAnItemMovesTheIndicator)
{
    ASSERT_EQ(load_fixture(), 0);
    ASSERT_EQ(menu_out(), 0);
    EXPECT_EQ(NumActiveGo(3), 3);
    EXPECT_EQ(px(104, 120), 2u); // old indicator erased in pm_cf (frame0 0)
    EXPECT_EQ(px(104, 150), 4u);

    // Out of range: the indicator is erased, num_active kept.
    for (int num : { 0, 4, -1 }) {
        // The returned 0 and the stored number differ here: num_active still names item 3 although
        // nothing is shown. The second and third rounds also check that a repeated bad number does
        // not bring the indicator back.
        EXPECT_EQ(NumActiveGo(num), 0);
        EXPECT_EQ(stn_menu[0].num_active, 3);
        EXPECT_EQ(px(104, 150), 2u);
    }

    // mark_active 0: recorded, never shown.
    stn_menu[0].mark_active = 0;
    EXPECT_EQ(NumActiveGo(1), 1);
    EXPECT_EQ(stn_menu[0].num_active, 1);
    // x 104 lies one pixel left of the item bar, so 0 is the untouched screen. A drawn indicator
    // would give 4 and an erased one 2.
    EXPECT_EQ(px(104, 90), 0u);
}

TEST_F(MenuTest, StartValuesOutOfRangeBecomeZero)
{
    ASSERT_EQ(load_fixture(), 0);
    // A number beyond the last item means none and is not brought back to the nearest item: with
    // three items, 4 gives 0 and not 3.
    const int cases[][2] = { { -1, 0 }, { 0, 0 }, { 1, 1 }, { 3, 3 }, { 4, 0 } };
    for (const auto& c : cases) {
        EXPECT_EQ(NumMarkStart(c[0]), c[1]);
        EXPECT_EQ(stn_menu[0].num_mark, c[1]);
        EXPECT_EQ(NumActiveStart(c[0]), c[1]);
        EXPECT_EQ(stn_menu[0].num_active, c[1]);
    }
}

TEST_F(MenuTest, PictureMenuWithCommonFrame)
{
    ASSERT_EQ(load_fixture(), 0);
    ASSERT_EQ(UseMenu(2), 0);
    ASSERT_EQ(menu_out(), 0);
    EXPECT_EQ(px(290, 51), 9u); // common frame outline
    EXPECT_EQ(px(318, 69), 3u); // no item bars: frame fill
    // Picture 1 is 8 x 2 and covers x 322 to 329 in rows 73 and 74, so the points below test its
    // first and last column and the first pixel beyond it.
    EXPECT_EQ(px(322, 73), 9u); // picture 1, row 0
    EXPECT_EQ(px(329, 74), 4u); // picture 1, row 1
    EXPECT_EQ(px(330, 73), 3u); // right of the picture
    EXPECT_EQ(px(322, 113), 2u); // picture 2
    EXPECT_EQ(px(325, 114), 15u);
    EXPECT_EQ(px(326, 114), 0u);
    EXPECT_EQ(px(316, 115), 13u); // highlight of item 2
    EXPECT_EQ(px(315, 72), 14u); // indicator of item 1

    // Erased in me_cf, as num_frame is 0.
    EXPECT_EQ(NumMarkGo(1), 1);
    EXPECT_EQ(px(316, 115), 3u);
    EXPECT_EQ(px(316, 75), 13u);
}

TEST_F(MenuTest, MonochromeReplacesColours)
{
    // The display must be changed before loading, as the records already hold its offsets and
    // colours when Load_Menu returns: x_name is 100 + 40 + 10 = 150 and y_name is 30 + 0 + 20 =
    // 50.
    start(false);
    ASSERT_EQ(load_fixture(), 0);
    const St_menu& m = stn_menu[0];
    EXPECT_EQ(m.x_name, 150); // Dx 40
    EXPECT_EQ(m.y_name, 50);
    const int colours[]
        = { m.name_cf, m.name_c, m.me_cf, m.me_c, m.pm_cf, m.pm_c, m.act_cr, m.iact_c };
    // Fills become 0 and lines and texts 1, whatever colours the file gives.
    const int expected[] = { 0, 1, 0, 1, 0, 1, 1, 1 };
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(colours[i], expected[i]) << i;
    ASSERT_EQ(menu_out(), 0);
    EXPECT_EQ(px(140, 35), 1u); // name bar outline
    EXPECT_EQ(px(141, 38), 0u); // its fill
    EXPECT_EQ(px(147, 90), 1u); // highlight
}

TEST_F(MenuTest, UseMenuRange)
{
    ASSERT_EQ(UseMenu(3), 0);
    EXPECT_EQ(still, &stn_menu[2]);
    // Menu numbers run from 1 to 9 and select stn_menu[n - 1]. A refused number leaves still on
    // the menu chosen before, so it never points outside the table.
    for (int n : { 0, 10, -1 }) {
        EXPECT_EQ(UseMenu(n), 26);
        EXPECT_EQ(still, &stn_menu[2]);
    }
    ASSERT_EQ(UseMenu(9), 0);
    EXPECT_EQ(still, &stn_menu[8]);
}

TEST_F(MenuTest, MenuOutReportsFontError)
{
    ASSERT_EQ(load(text_record('#', 1, 1) + "@"), 0);
    stn_menu[0].item_font = 2;
    EXPECT_EQ(menu_out(), 34);
    // item_font is still 2, yet the result changes from 34 to 35: with no font loaded, a different
    // failure is met first.
    font_reset();
    EXPECT_EQ(menu_out(), 35);
}

TEST_F(MenuTest, LoadErrors)
{
    std::string ten;
    for (int i = 0; i < 10; ++i)
        ten += text_record('#', 1, 1);
    const std::string huge = "100000";
    struct Case {
        const char* what;
        std::string menu, graf;
        int expected;
    };
    // Errors inside a record are reported as record number * 1000 + code: 2022 is code 22 in the
    // second record, and 3027 means that reading a third record failed after two good ones. Too
    // many records and a missing separator give the bare code. The count 65537 would be 65537 -
    // 65536 = 1 in 16 bits and so match its one item line; it must be refused before any such
    // narrowing.
    const Case cases[] = {
        { "tenth record", ten + "@", "", 26 },
        { "13 items", text_record('#', 13, 13) + "@", "", 1027 },
        { "0 items", text_record('#', 0, 0) + "@", "", 1027 },
        { "negative item count", text_record('#', -2, 0) + "@", "", 1027 },
        { "item count that wraps to 1 in 16 bits", text_record('#', 65537, 1) + "@", "", 1027 },
        { "name length 0", text_record('#', 1, 1, "0") + "@", "", 1021 },
        { "name length negative", text_record('#', 1, 1, "-5") + "@", "", 1021 },
        { "name length huge", text_record('#', 1, 1, huge) + "@", "", 1021 },
        { "item length 0 in menu 2",
            text_record('#', 1, 1) + text_record('#', 1, 1, "4", "Abc", "0") + "@", "", 2022 },
        { "item length huge", text_record('#', 1, 1, "4", "Abc", huge) + "@", "", 1022 },
        { "picture length 0", picture_record(0) + "@", "", 1022 },
        { "separator of three", picture_record(12) + "@", kPicture + "\n%%%\n", 27 },
        { "no separator", picture_record(12) + "@", kPicture, 27 },
        { "99 bytes before the separator", picture_record(12) + "@",
            kPicture + std::string(99, 'x') + "%%%%", 27 },
        { "picture item shorter than its header", picture_record(8) + "@",
            kPicture.substr(0, 8) + "\n%%%%\n", 1027 },
        { "file ends without @", text_record('#', 1, 1) + text_record('#', 1, 1), "", 3027 },
        { "empty file", "", "", 1027 },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(load(c.menu, c.graf), c.expected) << c.what;
        // Without this, records left by one case would still be there when the next one loads.
        menu_reset();
    }
}

TEST_F(MenuTest, SeparatorAfter98OtherBytesIsAccepted)
{
    // The longest accepted gap: 98 bytes may stand between the picture and its separator, while
    // LoadErrors has 99 refused. The filler must not become part of the item.
    ASSERT_EQ(load(picture_record(12) + "@", kPicture + std::string(98, 'x') + "%%%%"), 0);
    EXPECT_EQ(std::string(stn_menu[0].item[0], 12), kPicture);
}

TEST_F(MenuTest, MissingFiles)
{
    m_dir.write("g.dat", "");
    m_dir.write("m.dat", "@");
    EXPECT_EQ(Load_Menu(m_dir.file("none.dat").c_str(), m_dir.file("g.dat").c_str()), 20);
    EXPECT_EQ(Load_Menu(m_dir.file("m.dat").c_str(), m_dir.file("none.dat").c_str()), 24);
    // The same two files load once both exist, so the codes above came from the missing file
    // alone. A menu file with just "@" is valid and holds no records.
    EXPECT_EQ(Load_Menu(m_dir.file("m.dat").c_str(), m_dir.file("g.dat").c_str()), 0);
}

TEST_F(MenuTest, EveryTruncationIsRefusedSafely)
{
    const std::string menu = testing_support::read_file(kData + "menu.dat");
    const std::string graf = testing_support::read_file(kData + "menu_g.dat");
    const size_t end = menu.rfind('@');
    // npos is the largest size_t, so without this check a fixture lacking its end mark would make
    // the loop below run practically without end.
    ASSERT_NE(end, std::string::npos);
    for (size_t n = 0; n < end; ++n) {
        EXPECT_NE(load(menu.substr(0, n), graf), 0) << "menu.dat cut at " << n;
        // A refused file must still leave records that can be drawn and moved in. The results of
        // the two moves are ignored, as what was loaded depends on the cut.
        ASSERT_EQ(menu_out(), 0);
        NumMarkGo(1);
        NumActiveGo(1);
        menu_reset();
    }
    const size_t graf_end = graf.rfind('%');
    // graf_end is the index of the last '%', so even the longest prefix, substr(0, graf_end),
    // lacks one byte of the final separator. That is why the bound is included.
    for (size_t n = 0; n <= graf_end; ++n) {
        EXPECT_EQ(load(menu, graf.substr(0, n)), 27) << "menu_g.dat cut at " << n;
        menu_reset();
    }
}

} // namespace

namespace {

// A back end that points at the screen: its first key wait asks the key loop
// for the keys of the point (as the web page does for a tap), later ones
// give Esc.
class PointingSource : public kbd::KeySource {
public:
    PointingSource(int x, int y)
        : m_x(x)
        , m_y(y)
    { }
    void wait_key() override
    {
        // The keys are asked for only here, while menu_key is waiting, because a point has no
        // meaning at other times.
        if (!m_asked) {
            m_asked = true;
            for (const uint16_t k : screen_input::keys_for_point(m_x, m_y))
                kbd::push_key(k);
        }
        // Each wait ends with at least one key queued. For a point on no item this gives Esc on
        // the first wait, which ends menu_key instead of leaving it waiting for good.
        if (kbd::pending() == 0)
            kbd::push_key(keys::esc);
    }
    bool poll_key() override { return false; }
    void delay(unsigned) override { }

private:
    int m_x, m_y;
    bool m_asked = false;
};

} // namespace

// A point on an item (its mark frame with the thick line) marks it and
// chooses it; a point on none gives no key. Outside menu_key a point means
// nothing.
TEST_F(MenuTest, APointOnAnItemMarksAndChoosesIt)
{
    ASSERT_EQ(load_fixture(), 0);
    ASSERT_EQ(menu_out(), 0);
    // key_up lets through only the codes listed in the current help line, so the arrows, Enter and
    // Esc that the cases need are listed, and the count before them is 4.
    LoadStHelp(1, "a", -1, -1, -1, 1, 2, 4, kUp, kDown, kEnter, kEsc, 0, 0, 0, 0);
    OutStHelp(1);
    const St_menu& m = stn_menu[0];
    // Items are numbered from 1 here, as in num_mark, while the arrays start at 0.
    const auto centre_x = [&](int n) { return m.x_frame[n - 1] + m.x_lenth / 2; };
    const auto centre_y = [&](int n) { return m.y_frame[n - 1] + m.y_lenth / 2; };
    // The outermost column of the thick frame: 110 - 3 - 1 = 106. The cases take this column as on
    // the item and 105 as outside it.
    const int left_edge = m.x_frame[0] - m.dx_mark - 1;
    struct Case {
        const char* what;
        int mark, x, y;
        int key, num;
    };
    const Case cases[] = {
        { "down to the third", 1, centre_x(3), centre_y(3), kEnter, 3 },
        { "up to the first", 3, centre_x(1), centre_y(1), kEnter, 1 },
        { "the marked item", 2, centre_x(2), centre_y(2), kEnter, 2 },
        { "no item marked yet", 0, centre_x(2), centre_y(2), kEnter, 2 },
        { "on the mark frame's outer line", 1, left_edge, centre_y(2), kEnter, 2 },
        { "just outside it", 1, left_edge - 1, centre_y(2), kEsc, 1 },
        { "far from every item", 2, 600, 300, kEsc, 2 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        kbd::reset();
        NumMarkStart(c.mark);
        PointingSource pointer(c.x, c.y);
        kbd::set_source(&pointer);
        int num = c.mark;
        // menu_key changes num through its argument. On Esc it must stay at the item marked
        // before, which for these cases equals c.mark.
        EXPECT_EQ(menu_key(num), c.key);
        EXPECT_EQ(num, c.num);
        EXPECT_EQ(m.num_mark, c.num);
        EXPECT_EQ(kbd::pending(), 0) << "no key is left over";
        // The source is a local of this round, so it must be detached before it goes out of scope,
        // or the keyboard would keep a dangling pointer.
        kbd::set_source(nullptr);
    }
    EXPECT_TRUE(screen_input::keys_for_point(centre_x(1), centre_y(1)).empty());
}
