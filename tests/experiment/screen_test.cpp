// The experiment screen, the equation choice screen, the start-point entry
// and its snapping onto special solutions.
#include <algorithm>
#include <cmath>
#include <deque>
#include <gtest/gtest.h>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "core/config.h"
#include "core/navigation.h"
#include "experiment/methods.h"
#include "experiment/reset.h"
#include "experiment/rhs.h"
#include "experiment/screen.h"
#include "platform/backend.h"
#include "platform/graphics.h"
#include "platform/key_tables.h"
#include "platform/keyboard.h"
#include "platform/screen_input.h"
#include "platform/scripted/scripted_display.h"
#include "plot/catalogue.h"
#include "plot/plot_window.h"
#include "tests/support/screen_fixture.h"
#include "tests/support/test_support.h"
#include "toolkit/equ.h"
#include "toolkit/font.h"
#include "toolkit/menu.h"
#include "toolkit/sthelp.h"
#include "toolkit/window.h"

namespace {

// The script ran out: the code under test asked for more keys than expected.
struct ScriptEnded { };

// An 8 x 8 font whose glyph rows all hold the character's own code, so that
// different texts give different pixels. The two bytes a text stream would
// drop or stop at become full rows.
std::string code_font()
{
    std::string bytes = { 8, 8 };
    for (int c = 0; c < 256; ++c)
        bytes.append(8, static_cast<char>(c == 13 || c == 26 ? 0xFF : c));
    return bytes;
}

// One menu record of text items: `items` items below each other from (x, y),
// item `mark` highlighted.
std::string menu_record(int items, int mark, int x, int y)
{
    std::ostringstream s;
    s << "*\n0 0\n7 1 5\nMenu\n1 0 1 0\n"
      << x << ' ' << y << '\n'
      << x << ' ' << y - 12 << ' ' << x + 110 << ' ' << y + 2 << '\n'
      << "0 7 1\n0 0 0 0\n0 7 1\n"
      << items << " 0\n0\n100 10\n2 0\n"
      << mark << "\n2 2\n0 4\n1 4\n4 2\n";
    for (int i = 0; i < items; ++i)
        s << x << ' ' << y + 16 + 14 * i << " 3\nI" << static_cast<char>('A' + i) << '\n';
    return s.str();
}

// Menus 1 to 5; menu 4 chooses among 12 equations, menu 5 holds the
// experiment's actions.
std::string menu_file(int equation_mark = 1, int actions = 11)
{
    return menu_record(3, 1, 30, 30) + menu_record(4, 1, 30, 30) + menu_record(5, 1, 30, 30)
        + menu_record(12, equation_mark, 40, 30) + menu_record(actions, 1, 450, 24) + "@";
}

class ScreenTest : public testing_support::ScreenFixture {
protected:
    void reset_layers() override { experiment_reset(); }
    void configure() override
    {
        k1chf = k4chf = k5chf = 7;
        k1ch = k4ch = k5ch = 0;
        k4cf = 3;
        k4cr = 4;
        k4cr1 = 5;
        k5cf = 2;
        k5cr = 4;
        k5cr1 = 6;
        ExCol = 4;
    }
    void SetUp() override
    {
        ScreenFixture::SetUp();
        m_dir.write("code.fnt", code_font());
        ASSERT_EQ(LoadFont(m_dir.file("code.fnt").c_str(), 0), 0);
        ASSERT_EQ(LoadFont(m_dir.file("code.fnt").c_str(), 1), 0);
        load_menus(menu_file());

        for (int n = 1; n <= 13; ++n) {
            equations& e = origins[n];
            e = equations {};
            e.minX = -4;
            e.maxX = 4;
            e.minY = -4;
            e.maxY = 4;
            e.H0 = 0.1f;
            e.E0 = 0.01f;
            e.hmin = 0.01f;
            e.hmax = 1;
            e.emin = 0.001f;
            e.emax = 0.1f;
            e.step = 0.01f;
        }
        // Equation 2 gets a range of its own, to tell a redraw for it apart.
        origins[2].minX = -5;
        origins[2].maxX = 5;
        origins[2].minY = -10;
        origins[2].maxY = 10;
        std::snprintf(origin.text1, sizeof origin.text1, "h");
        std::snprintf(origin.text2, sizeof origin.text2, "e");
    }
    void load_menus(const std::string& text)
    {
        m_dir.write("menu.dat", text);
        m_dir.write("menu_g.dat", "");
        ASSERT_EQ(Load_Menu(m_dir.file("menu.dat").c_str(), m_dir.file("menu_g.dat").c_str()), 0);
    }

    // Keys come from a script; running out of it fails the test.
    void script(const std::string& text)
    {
        std::vector<ScriptKey> keys;
        std::string error;
        ASSERT_TRUE(parse_script(text, keys, error)) << error;
        auto display = std::make_unique<ScriptedDisplay>(
            keys, m_dir.file("unused.png"), [](int) { throw ScriptEnded {}; });
        m_display = display.get();
        set_backend(std::move(display));
    }
    bool script_used_up() const { return m_display && m_display->used_up(); }

    // The equation's ranges into origin, as the experiment screen takes them up.
    static void take_up(int n)
    {
        N_prim = static_cast<int16_t>(n);
        init_current_conditions(static_cast<int16_t>(n));
    }

    using Pixels = IndexedImage;
    static testing_support::Rect window_rect(int n)
    {
        const window_frame& w = frame[n];
        return { w.startx + Dx, w.starty + Dy, w.endx + Dx, w.endy + Dy };
    }
    static Pixels grab_window(int n) { return testing_support::capture(window_rect(n)); }
    // Whether window n shows `expected`; a failure names the pictures written.
    static testing::AssertionResult window_shows(int n, const Pixels& expected)
    {
        const testing_support::Rect r = window_rect(n);
        return testing_support::same_picture(grab_window(n), expected, r.x0, r.y0);
    }

    testing_support::TempDir m_dir;
    ScriptedDisplay* m_display = nullptr;
};

// --- move_cursor ---------------------------------------------------------

// The phase window, drawn, with the marker at (x, y) and the start point at
// (0.5, 0.5); returns the window's pixels without the marker.
class MoveCursorTest : public ScreenTest {
protected:
    Pixels prepare(int x, int y, int kadr = 1)
    {
        N_Kadr = kadr;
        UseWind(5);
        out_wind();
        const Pixels clean = grab_window(5);
        frame[5].cursorx = x;
        frame[5].cursory = y;
        origin.currentX = 0.5;
        origin.currentY = 0.5;
        window_bar_cursor(5);
        return clean;
    }
    // Every pixel of window 5 is as in `clean`, except the 3 x 3 marker at
    // the stored cursor when `shown`.
    static void expect_window(const Pixels& clean, bool shown)
    {
        const window_frame& w = frame[5];
        Pixels expected = clean;
        if (shown)
            for (int y = w.cursory - 1; y <= w.cursory + 1; ++y)
                for (int x = w.cursorx - 1; x <= w.cursorx + 1; ++x)
                    expected.pixels[static_cast<size_t>(y - w.starty) * expected.width
                        + static_cast<size_t>(x - w.startx)]
                        = 1;
        EXPECT_TRUE(window_shows(5, expected));
    }
};

TEST_F(MoveCursorTest, MovesWithinTheBoundsOfThePlotArea)
{
    // Window 5 is (10, 30)-(400, 250): L = 18, R = 393, T = 35, U = 245.
    struct Case {
        const char* what;
        int x, y;
        const char* keys;
        int end_x, end_y; // stored cursor afterwards
        bool shown;
        int moved_right, moved_up; // pixels the start point moved
    };
    const Case cases[] = {
        { "Left at the left bound + 1 stays", 19, 140, "Left Enter", 19, 140, true, 0, 0 },
        { "Ctrl+Left within 10 of the bound stays", 23, 140, "Ctrl+Left Enter", 23, 140, true, 0,
            0 },
        // Onto the bound itself: hidden, the stored place kept, the point moved.
        { "Ctrl+Left onto the bound hides", 28, 140, "Ctrl+Left Enter", 28, 140, false, -10, 0 },
        { "Right at the right bound - 1 stays", 392, 140, "Right Enter", 392, 140, true, 0, 0 },
        { "Up at the top bound + 1 stays", 205, 36, "Up Enter", 205, 36, true, 0, 0 },
        { "Ctrl+End near the bottom moves only left", 205, 242, "Ctrl+End Enter", 195, 242, true,
            -10, 0 },
        { "Left arrows and K each move left once", 205, 140, "Left K Left Enter", 199, 140, true,
            -6, 0 },
        { "Home and End", 205, 140, "Home Home End Enter", 199, 138, true, -6, 2 },
        { "PgUp and PgDn", 205, 140, "PgUp PgDn PgDn Enter", 211, 142, true, 6, -2 },
        { "Ctrl+Home and Ctrl+PgUp", 205, 140, "Ctrl+Home Ctrl+PgUp Ctrl+PgUp Enter", 215, 110,
            true, 10, 30 },
        { "Ctrl+Right and Ctrl+PgDn", 205, 140, "Ctrl+Right Ctrl+PgDn Enter", 225, 150, true, 20,
            -10 },
        // H, P, s, ... have the codes of Up, Down, Ctrl+Left: typed, they move too.
        { "letters with a move code move", 205, 140, "H s Enter", 195, 138, true, -10, 2 },
        { "other keys move nothing", 205, 140, "x Esc F10 F1 Enter", 205, 140, true, 0, 0 },
    };
    const double px = 8.0 / 374;
    const double py = 8.0 / 210;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        take_up(7);
        const Pixels clean = prepare(c.x, c.y);
        script(c.keys);
        move_cursor(5);
        EXPECT_TRUE(script_used_up());
        EXPECT_EQ(frame[5].cursorx, c.end_x);
        EXPECT_EQ(frame[5].cursory, c.end_y);
        EXPECT_NEAR(origin.currentX, 0.5 + c.moved_right * px, 1e-6);
        EXPECT_NEAR(origin.currentY, 0.5 + c.moved_up * py, 1e-6);
        expect_window(clean, c.shown);
        TearDown();
    }
}

// A back end that points at the screen once, as the web page does for a
// tap: its first key wait asks the key loop for the keys of the point, then
// it hands them over one by one and Enter after them.
class PointingDisplay final : public Backend {
public:
    PointingDisplay(int x, int y)
        : m_x(x)
        , m_y(y)
    { }
    void wait_key() override
    {
        if (!m_asked) {
            m_asked = true;
            const std::vector<uint16_t> k = screen_input::keys_for_point(m_x, m_y);
            pointed = k.size();
            m_keys.assign(k.begin(), k.end());
            m_keys.push_back(keys::enter);
        }
        if (m_keys.empty())
            throw ScriptEnded {};
        kbd::push_key(m_keys.front());
        m_keys.pop_front();
    }
    bool poll_key() override { return false; }
    void delay(unsigned) override { }

    size_t pointed = 0; // keys the point stood for

private:
    int m_x, m_y;
    bool m_asked = false;
    std::deque<uint16_t> m_keys;
};

// A point in the phase window becomes the keys that take the cursor to the
// nearest place they reach, 2 pixels a step from where it is and strictly
// inside the bounds; a point outside the window is no key. The start point
// moves with the cursor as under the keys.
TEST_F(MoveCursorTest, APointMovesTheCursorThereThroughTheKeys)
{
    // Window 5 is (10, 30)-(400, 250): L = 18, R = 393, T = 35, U = 245.
    struct Case {
        const char* what;
        int x, y; // the cursor
        int px, py; // the point
        int end_x, end_y;
    };
    const Case cases[] = {
        { "down right", 205, 140, 245, 180, 245, 180 },
        { "up left, an odd distance across", 205, 140, 100, 60, 99, 60 },
        { "straight down", 205, 140, 205, 240, 205, 240 },
        { "straight up at the left bound", 19, 240, 19, 40, 19, 40 },
        { "straight down at the right bound", 391, 40, 391, 244, 391, 244 },
        { "the window's top left corner", 205, 140, 11, 31, 19, 36 },
        { "the window's bottom right corner", 204, 141, 399, 249, 392, 243 },
        { "outside the window", 205, 140, 5, 20, 205, 140 },
    };
    const double px = 8.0 / 374;
    const double py = 8.0 / 210;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        take_up(7);
        prepare(c.x, c.y);
        auto display = std::make_unique<PointingDisplay>(c.px, c.py);
        const PointingDisplay& pointer = *display;
        set_backend(std::move(display));
        move_cursor(5);
        EXPECT_EQ(pointer.pointed == 0, c.end_x == c.x && c.end_y == c.y);
        EXPECT_EQ(frame[5].cursorx, c.end_x);
        EXPECT_EQ(frame[5].cursory, c.end_y);
        EXPECT_NEAR(origin.currentX, 0.5 + (c.end_x - c.x) * px, 1e-6);
        EXPECT_NEAR(origin.currentY, 0.5 - (c.end_y - c.y) * py, 1e-6);
        TearDown();
    }
    EXPECT_TRUE(screen_input::keys_for_point(205, 140).empty()) << "only while the entry lasts";
}

TEST_F(MoveCursorTest, ShowsTheStartPointInTheReadOuts)
{
    take_up(7);
    prepare(205, 140);
    script("Left Enter");
    move_cursor(5);
    const Pixels x_shown = grab_window(19);
    const Pixels y_shown = grab_window(20);

    UseFont(1, frame[5].cr2);
    display_digit(19, 3, 3, static_cast<float>(origin.currentX));
    display_digit(20, 3, 3, static_cast<float>(origin.currentY));
    EXPECT_TRUE(window_shows(19, x_shown));
    EXPECT_TRUE(window_shows(20, y_shown));
    EXPECT_NE(std::count(x_shown.pixels.begin(), x_shown.pixels.end(), 1), 0);
}

TEST_F(MoveCursorTest, EnterSnapsAndPutsTheCursorOnTheNewColumn)
{
    take_up(10);
    const Pixels clean = prepare(206, 141);
    origin.currentX = 0.01;
    origin.currentY = -0.01;
    script("Enter");
    move_cursor(5);
    EXPECT_EQ(origin.currentX, 0.0);
    EXPECT_EQ(origin.currentY, 0.0);
    // 18 + trunc(4 / x_step): the float pixel width makes the quotient fall
    // just short of 187. The row is not recomputed.
    EXPECT_EQ(frame[5].cursorx, 204);
    EXPECT_EQ(frame[5].cursory, 141);
    expect_window(clean, true);
}

TEST_F(MoveCursorTest, TheDemonstrationDoesNotSnapNorShowTheReadOuts)
{
    take_up(10);
    prepare(206, 141, 0);
    origin.currentX = 0.01;
    origin.currentY = -0.01;
    const Pixels readout = grab_window(19);
    script("Enter");
    move_cursor(5);
    EXPECT_EQ(origin.currentX, 0.01);
    EXPECT_EQ(origin.currentY, -0.01);
    EXPECT_EQ(frame[5].cursorx, 206);
    EXPECT_TRUE(window_shows(19, readout));
}

TEST_F(MoveCursorTest, AZeroWideRangeLeavesTheCursorColumnAfterASnap)
{
    // Equation 2 snaps X onto the envelope; with no x range there is no pixel
    // width to place the cursor by.
    take_up(2);
    origin.minX = 0;
    origin.maxX = 0;
    prepare(205, 140);
    origin.currentX = 0.3;
    origin.currentY = 0.61;
    script("Left Enter");
    move_cursor(5);
    EXPECT_NEAR(origin.currentX, 0.305, 1e-7);
    EXPECT_EQ(frame[5].cursorx, 203);
    EXPECT_EQ(frame[5].cursory, 140);
}

// --- take_if -------------------------------------------------------------

TEST_F(ScreenTest, TakeIfSnapsOntoTheSpecialSolutionsWithinOnePixel)
{
    struct Case {
        const char* what;
        int equation;
        float x_step, y_step;
        double x, y;
        double want_x, want_y;
    };
    const Case cases[] = {
        { "1: y = 1", 1, 0.02f, 0.02f, 0.3, 0.99, 0.3, 1 },
        { "1: y = -1 from outside", 1, 0.02f, 0.02f, 0.3, -1.01, 0.3, -1 },
        { "1: two pixels off", 1, 0.02f, 0.02f, 0.3, 0.96, 0.3, 0.96 },
        { "4: y = -1", 4, 0.02f, 0.02f, -2, -0.985, -2, -1 },
        { "2: onto y = 2|x|", 2, 0.02f, 0.02f, -1, 2.01, -1.005, 2.01 },
        { "2: onto y = -2|x|", 2, 0.02f, 0.02f, 0.5, -0.995, 0.4975, -0.995 },
        { "3: y = -2", 3, 0.02f, 0.02f, 1, -1.99, 1, -2 },
        { "5: y = 0", 5, 0.02f, 0.02f, 0.7, 0.015, 0.7, 0 },
        { "5: y = -0.5 within half a pixel", 5, 0.02f, 0.02f, 0.7, -0.495, 0.7, -0.5 },
        { "5: beyond half a pixel of -0.5", 5, 0.02f, 0.02f, 0.7, -0.485, 0.7, -0.485 },
        // With a pixel taller than 1, y = 0 is itself near y = -0.5.
        { "5: tall pixels snap on to -0.5", 5, 0.02f, 1.5f, 0.7, 0.2, 0.7, -0.5 },
        { "6: onto the parabola", 6, 0.02f, 0.02f, 0.1, -0.004, std::sqrt(0.008), -0.004 },
        { "6: onto the parabola, x < 0", 6, 0.02f, 0.02f, -2, -2.01, -std::sqrt(4.02), -2.01 },
        { "6: from the x axis to the vertex", 6, 0.02f, 0.02f, 0.1, 0, 0, 0 },
        { "6: above the x axis no snap", 6, 0.02f, 0.02f, 0.05, 0.005, 0.05, 0.005 },
        { "8: y = 1, x untouched", 8, 0.02f, 0.02f, 0.37, 1.01, 0.37, 1 },
        { "9: onto (0, 1)", 9, 0.02f, 0.02f, 0.01, 0.99, 0, 1 },
        { "9: y = 1 away from x = 0 stays", 9, 0.02f, 0.02f, 0.5, 0.99, 0.5, 0.99 },
        { "9: y = 0", 9, 0.02f, 0.02f, 0.5, -0.01, 0.5, 0 },
        { "9: y = -0.5", 9, 0.02f, 0.02f, 0.05, -0.499, 0.05, -0.5 },
        { "10: onto (0, 0)", 10, 0.02f, 0.02f, 0.01, -0.01, 0, 0 },
        { "10: a pixel off in x", 10, 0.02f, 0.02f, 0.03, -0.01, 0.03, -0.01 },
        { "11: onto (0, 0)", 11, 0.02f, 0.02f, -0.019, 0.019, 0, 0 },
        { "12: a pixel off in y", 12, 0.02f, 0.02f, 0.01, 0.02, 0.01, 0.02 },
        { "7: no special solution", 7, 0.02f, 0.02f, 0.01, 1.001, 0.01, 1.001 },
        { "13: no special solution", 13, 0.02f, 0.02f, 0.001, 0.001, 0.001, 0.001 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        N_prim = static_cast<int16_t>(c.equation);
        origin.currentX = c.x;
        origin.currentY = c.y;
        take_if(c.x_step, c.y_step, 13);
        // Values derived from |y| carry its rounding to float.
        EXPECT_NEAR(origin.currentX, c.want_x, 1e-7);
        EXPECT_NEAR(origin.currentY, c.want_y, 1e-7);
        // Snapped values are the solutions themselves, not close to them.
        if (c.want_y == std::round(c.want_y * 2) / 2) {
            EXPECT_EQ(origin.currentY, c.want_y);
        }
        EXPECT_FALSE(std::isnan(origin.currentX) || std::isnan(origin.currentY));
        // A point moved onto a curve lies on it as exactly as a double holds.
        const long double X = origin.currentX;
        if (c.equation == 2 && c.want_x != c.x) {
            EXPECT_EQ(std::fabs(origin.currentY), static_cast<double>(2 * std::fabs(X)));
        }
        if (c.equation == 6 && c.want_x != c.x) {
            EXPECT_EQ(origin.currentY, static_cast<double>(-0.5L * X * X));
        }
    }
}

// --- Kadr4 ---------------------------------------------------------------

TEST_F(ScreenTest, EquationChoiceOpensTheExperimentOnlyFromTheMainMenu)
{
    struct Case {
        const char* what;
        int caller; // N_kadr
        const char* keys;
        ScreenResult result;
        int equation; // N_prim afterwards
        int caller_after;
        bool experiment; // the experiment screen ran
    };
    const Case cases[] = {
        { "main menu, Esc", 1, "Esc", kLeftExperiment, 7, 1, false },
        { "main menu, Enter, then F10 there", 1, "Down Enter F10", kLeftExperiment, 2, 4, true },
        { "experiment screen, Enter only sets the equation", 4, "Down Down Enter", kLeftExperiment,
            3, 4, false },
        { "problems screen's experiment, Enter", 3, "Up Enter", kLeftExperiment, 12, 3, false },
        { "experiment screen, Esc", 4, "Esc", kLeftExperiment, 7, 4, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        N_prim = 7;
        N_kadr = c.caller;
        N_Kadr = 0;
        script(c.keys);
        EXPECT_EQ(Kadr4(), c.result);
        EXPECT_TRUE(script_used_up());
        EXPECT_EQ(N_prim, c.equation);
        EXPECT_EQ(N_kadr, c.caller_after);
        EXPECT_EQ(N_Kadr, c.experiment ? 1 : 0);
        // The choice screen's own background stays unless the experiment ran.
        EXPECT_EQ(getpixel(2, 2), c.experiment ? 2u : 3u);
        TearDown();
    }
}

TEST_F(ScreenTest, EquationChoiceWithoutAMarkedItemTakesUpNoEquation)
{
    load_menus(menu_file(0));
    N_prim = 7;
    N_kadr = 1;
    N_Kadr = 0;
    script("Enter x x");
    EXPECT_EQ(Kadr4(), kEnded);
    EXPECT_TRUE(script_used_up()); // the error box took two keys
    EXPECT_EQ(N_prim, 7);
    EXPECT_EQ(N_Kadr, 0);
}

// --- Kadr5 ---------------------------------------------------------------

// Keys that move the highlight of menu 5 from item `from` to item `to` and
// choose it.
std::string choose(int from, int to)
{
    std::string keys;
    for (int i = from; i < to; ++i)
        keys += "Down ";
    for (int i = from; i > to; --i)
        keys += "Up ";
    return keys + "Enter ";
}

TEST_F(ScreenTest, ExperimentScreenTakesUpTheCatalogueEntryAndEndsOnF10)
{
    N_prim = 4;
    origin.H0 = 0.7f; // changed on an earlier visit
    origin.E0 = 0.07f;
    script("Up Down F10");
    EXPECT_EQ(Kadr5(), kLeftExperiment);
    EXPECT_TRUE(script_used_up());
    EXPECT_EQ(N_Kadr, 1);
    EXPECT_EQ(origin.H0, 0.1f);
    EXPECT_EQ(origin.E0, 0.01f);
    EXPECT_EQ(frame[5].middlex, 205);
    EXPECT_EQ(frame[5].middley, 140);
    EXPECT_EQ(sss, &StH[kHelpExperiment]);
    EXPECT_EQ(getpixel(1, 1), 2u); // k5cf outside the frame
    EXPECT_EQ(getpixel(3, 100), 4u); // the thin frame in k5cr
    EXPECT_EQ(getpixel(4, 100), 2u);
    EXPECT_EQ(getpixel(6, 100), 6u); // the panel outline in k5cr1
}

TEST_F(ScreenTest, EquationChoiceFromTheExperimentRedrawsForTheChosenEquation)
{
    N_prim = 4;
    N_kadr = 4;
    // Item 1, then equation 2 on the choice screen, then F10.
    script(choose(1, 1) + "Down Enter F10");
    EXPECT_EQ(Kadr5(), kLeftExperiment);
    EXPECT_TRUE(script_used_up());
    EXPECT_EQ(N_prim, 2);
    EXPECT_EQ(origin.maxY, 10);
    EXPECT_EQ(getpixel(1, 1), 2u); // the experiment screen again, not the choice screen
}

TEST_F(ScreenTest, EscOnTheEquationChoicePutsTheStartPointBack)
{
    N_prim = 4;
    N_kadr = 4;
    script("F10");
    Kadr5();
    const double default_x = origin.currentX;
    const int default_column = frame[5].cursorx;

    SetUp();
    N_prim = 4;
    N_kadr = 4;
    // Item 3 moves the start point two pixels left; item 1 and Esc redraw.
    script(choose(1, 3) + "Left Enter " + choose(3, 1) + "Esc F10");
    EXPECT_EQ(Kadr5(), kLeftExperiment);
    EXPECT_TRUE(script_used_up());
    EXPECT_EQ(N_prim, 4);
    EXPECT_EQ(origin.currentX, default_x);
    EXPECT_EQ(frame[5].cursorx, default_column);
}

TEST_F(ScreenTest, MethodRunsEndWithTheStartPointInTheReadOuts)
{
    N_prim = 4;
    N_kadr = 4;
    KKK = 9;
    // Item 8 (step-controlled Euler): Enter keeps the step's sign, the key
    // waiting pauses the run before its first step, Esc ends it.
    script(choose(1, 8) + "Enter x Esc F10");
    EXPECT_EQ(Kadr5(), kLeftExperiment);
    EXPECT_TRUE(script_used_up());
    EXPECT_EQ(KKK, 0);

    SetUp();
    N_prim = 4;
    N_kadr = 4;
    // Item 6 (Euler): thirty steps, a pause that shows the run's point, Esc;
    // then item 11 clears the trajectory.
    script(choose(1, 6) + "Enter poll:30 x Esc F10");
    EXPECT_EQ(Kadr5(), kLeftExperiment);
    const double x0 = origin.currentX;
    const double y0 = origin.currentY;
    const Pixels x_shown = grab_window(19);
    const Pixels y_shown = grab_window(20);
    const Pixels phase = grab_window(5);
    EXPECT_NE(std::count(phase.pixels.begin(), phase.pixels.end(), 9), 0); // Euler's colour
    UseFont(1, frame[5].cr2);
    display_digit(19, 3, 3, static_cast<float>(x0));
    display_digit(20, 3, 3, static_cast<float>(y0));
    EXPECT_TRUE(window_shows(19, x_shown));
    EXPECT_TRUE(window_shows(20, y_shown));
    EXPECT_EQ(sss, &StH[kHelpExperiment]);

    SetUp();
    N_prim = 4;
    N_kadr = 4;
    script(choose(1, 6) + "Enter poll:30 x Esc " + choose(6, 11) + "F10");
    EXPECT_EQ(Kadr5(), kLeftExperiment);
    EXPECT_TRUE(script_used_up());
    const Pixels cleared = grab_window(5);
    EXPECT_EQ(std::count(cleared.pixels.begin(), cleared.pixels.end(), 9), 0);
    const window_frame& w = frame[5];
    EXPECT_EQ(getpixel(w.cursorx, w.cursory), 1u); // the marker is back
}

TEST_F(ScreenTest, AnItemWithoutActionIsReported)
{
    load_menus(menu_file(1, 12));
    N_prim = 4;
    script(choose(1, 12) + "x x");
    EXPECT_EQ(Kadr5(), kEnded);
    EXPECT_TRUE(script_used_up());
}

} // namespace
