/*
 * Checks the error reporters: Error prints a line, Errorg draws a box on the graphics screen, and
 * report_file_error writes a cause line to standard error. The screen tests share a fixture that
 * resets the core state and counts blocking key waits; they queue keys, call the reporter and
 * measure the lit pixels. The file error test needs no screen and works from a directory with an
 * awkward name.
 */
#include <algorithm>
#include <climits>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <string>

#include "core/config.h"
#include "core/errors.h"
#include "core/reset.h"
#include "platform/backend.h"
#include "platform/graphics.h"
#include "platform/key_tables.h"
#include "platform/keyboard.h"
#include "tests/support/script_keys.h"
#include "tests/support/test_support.h"

namespace {

class ErrorsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        core_reset();
        set_backend(std::make_unique<testing_support::EnterBackend>(&waits));
    }
    void TearDown() override
    {
        // The backend was given the address of waits, so it is replaced while the fixture still
        // exists.
        set_backend(nullptr);
        core_reset();
    }

    // Starts a colour screen filled with `colour`.
    void start_screen(int driver, int mode, int colour)
    {
        initgraph(&driver, &mode, "");
        // Only EGA counts as a colour display here; on the Hercules screen kcr is 0.
        kcr = driver == EGA;
        pxmax = getmaxx();
        pymax = getmaxy();
        screen().fill(static_cast<uint8_t>(colour));
    }

    int waits = 0;
};

struct LitBox {
    int x0 = INT_MAX, y0 = INT_MAX, x1 = INT_MIN, y1 = INT_MIN;
    long count = 0;
};
// Scans the whole screen, so a stray pixel of this colour anywhere widens the box. The bounds are
// inclusive.
LitBox pixels_of(uint8_t value)
{
    LitBox b;
    const Framebuffer& f = screen();
    for (int y = 0; y < f.height(); ++y)
        for (int x = 0; x < f.width(); ++x)
            if (f.at(x, y) == value) {
                b.x0 = std::min(b.x0, x);
                b.y0 = std::min(b.y0, y);
                b.x1 = std::max(b.x1, x);
                b.y1 = std::max(b.y1, y);
                ++b.count;
            }
    return b;
}

TEST_F(ErrorsTest, ErrorPrintsTheNumberAndTakesOneKey)
{
    // Two keys are queued and one must remain: Error takes a single key and leaves the Enter for
    // the next reader.
    kbd::push_key(keys::ascii_word('a'));
    kbd::push_key(keys::enter);
    testing::internal::CaptureStdout();
    Error(100);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Error number: 100\n");
    EXPECT_EQ(waits, 0);
    EXPECT_EQ(kbd::pending(), 1);
}

TEST_F(ErrorsTest, ErrorgClearsExactlyTheBoxAndWritesInsideIt)
{
    start_screen(EGA, EGAHI, 2);
    kbd::push_key(keys::f10);
    Errorg(27);

    // The box (290,150)-(450,170) is cleared; its neighbours keep colour 2.
    const Framebuffer& f = screen();
    EXPECT_EQ(f.at(290, 150), 0);
    EXPECT_EQ(f.at(450, 170), 0);
    EXPECT_EQ(f.at(290, 170), 0);
    EXPECT_EQ(f.at(450, 150), 0);
    EXPECT_EQ(f.at(289, 160), 2);
    EXPECT_EQ(f.at(451, 160), 2);
    EXPECT_EQ(f.at(300, 149), 2);
    EXPECT_EQ(f.at(300, 171), 2);
    // 161 x 21 cleared pixels, some taken by the white text.
    const LitBox text = pixels_of(15);
    // The box includes its edges: 450 - 290 + 1 = 161 columns and 170 - 150 + 1 = 21 rows.
    EXPECT_EQ(pixels_of(0).count + text.count, 161L * 21);
    EXPECT_EQ(pixels_of(2).count, 640L * 350 - 161 * 21);

    // "Error: 27" in 8 x 8 cells from x = 300, their bottom row 167.
    EXPECT_EQ(text.x0, 300);
    EXPECT_LT(text.x1, 300 + 9 * 8);
    EXPECT_GE(text.x1, 300 + 8 * 8);
    EXPECT_EQ(text.y0, 160);
    EXPECT_LE(text.y1, 167);
}

TEST_F(ErrorsTest, ErrorgUsesTheDefaultFontWhateverStyleWasLeftBehind)
{
    start_screen(EGA, EGAHI, 2);
    // With this style still in force the text would run vertically and be centred on its point, so
    // it would not start at (300,160).
    settextstyle(SMALL_FONT, VERT_DIR, 4);
    settextjustify(CENTER_TEXT, CENTER_TEXT);
    setcolor(3);
    kbd::push_key(keys::f10);
    Errorg(5);
    const LitBox text = pixels_of(15);
    EXPECT_EQ(text.x0, 300);
    EXPECT_EQ(text.y0, 160);
    EXPECT_LE(text.y1, 167);
    // The text is drawn in 15, yet the caller's colour 3 must be current afterwards.
    EXPECT_EQ(getcolor(), 3);
}

TEST_F(ErrorsTest, ErrorgCutsALongNumberToTheBuffer)
{
    start_screen(EGA, EGAHI, 0);
    kbd::push_key(keys::f10);
    // The longest number: 7 characters of "Error: " and 11 of -2147483648 make 18, four more than
    // are shown.
    Errorg(INT_MIN);
    // 14 characters at most: "Error: -214748".
    const LitBox text = pixels_of(15);
    EXPECT_LT(text.x1, 300 + 14 * 8);
    EXPECT_GE(text.x1, 300 + 13 * 8);
}

TEST_F(ErrorsTest, ErrorgRestoresTheFullScreenViewport)
{
    start_screen(EGA, EGAHI, 0);
    kbd::push_key(keys::f10);
    Errorg(1);
    putpixel(5, 5, 9);
    // The far corner of the 640 x 350 screen, which a viewport smaller than the screen would clip.
    putpixel(639, 349, 9);
    EXPECT_EQ(screen().at(5, 5), 9);
    EXPECT_EQ(screen().at(639, 349), 9);
}

TEST_F(ErrorsTest, ErrorgOnMonochromeIgnoresTheLayoutOffset)
{
    start_screen(HERCMONO, HERCMONOHI, 1);
    Dx = 40;
    kbd::push_key(keys::f10);
    Errorg(2);
    EXPECT_EQ(screen().at(290, 150), 0);
    EXPECT_EQ(screen().at(289, 150), 1);
    EXPECT_EQ(screen().at(451, 170), 1);
    long text = 0;
    for (int y = 151; y < 170; ++y)
        for (int x = 291; x < 450; ++x)
            text += screen().at(x, y);
    EXPECT_GT(text, 0);
    // Row 168 lies just under the text's bottom row 167, so it must be clear across the full width
    // of the box.
    for (int x = 290; x <= 450; ++x)
        EXPECT_EQ(screen().at(x, 168), 0) << x;
}

TEST_F(ErrorsTest, ErrorgNeedsTwoKeyCodes)
{
    struct Case {
        const char* name;
        uint16_t key;
        int waits; // blocking reads that found the buffer empty
    };
    const Case cases[] = {
        { "one ordinary key is not enough", keys::ascii_word('a'), 1 },
        { "one extended key gives both codes", keys::f10, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        start_screen(EGA, EGAHI, 0);
        kbd::reset();
        // The backend keeps adding to the same counter, so it starts from 0 for each row.
        waits = 0;
        kbd::push_key(c.key);
        Errorg(3);
        EXPECT_EQ(waits, c.waits);
        EXPECT_EQ(kbd::pending(), 0);
    }
}

} // namespace

namespace {

// The cause line of a file error: one line naming the file and the
// directory it was looked for in, with the --data hint where other data
// would help (not when memory ran out), even from a directory whose name
// holds a line break.
TEST(FileErrorReport, OneLineNamingFileAndDirectory)
{
    testing_support::TempDir dir;
    const std::string odd = dir.file("data\nhere");
    std::filesystem::create_directory(odd);
    const std::string previous = std::filesystem::current_path().string();
    std::filesystem::current_path(odd);
    // Read back from the system, which may spell the path differently from odd, for example with
    // symbolic links resolved.
    const std::string shown = std::filesystem::current_path().string();
    std::string flat = shown;
    // The report replaces the line break in the directory name by '?', which keeps it on one line.
    std::replace(flat.begin(), flat.end(), '\n', '?');
    struct Case {
        int code;
        const char* file;
        std::string line;
    };
    const std::string hint = " (start with --data DIR)\n";
    // Codes 3021 and 7 are the memory failures; their lines end right after the directory, without
    // the hint.
    const Case cases[] = {
        { 20, "menu.dat", "odelab: cannot open menu.dat in " + flat + hint },
        { 9, "bgi_way.dat",
            "odelab: bgi_way.dat in " + flat + " names no display type 1, 2 or 3" + hint },
        { 502, "pgtext.dat", "odelab: malformed pgtext.dat in " + flat + hint },
        { 3021, "menu.dat", "odelab: no memory to load menu.dat in " + flat + "\n" },
        { 7, "tab1.get", "odelab: no memory to load tab1.get in " + flat + "\n" },
        { 31, "8x8.fnt", "odelab: cannot find the length of 8x8.fnt in " + flat + hint },
    };
    for (const Case& c : cases) {
        testing::internal::CaptureStderr();
        testing::internal::CaptureStdout();
        report_file_error(c.code, c.file, false);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.line) << c.code;
    }
    // The current directory belongs to the whole process. The checks above are EXPECTs, which do
    // not leave the test, so a mismatch still gets here and the directory is put back.
    std::filesystem::current_path(previous);
}

} // namespace
