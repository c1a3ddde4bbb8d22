// The demonstration screen driven by key scripts: the first key of a
// demonstration, single-step and automatic modes, stopping, the letters I
// and Q, method 3's step read-out, and the clearing of the phase window.
#include <cstdio>
#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "demo/demo_screen.h"
#include "tests/demo/demo_harness.h"
#include "toolkit/menu.h"

namespace {

using namespace demo_harness;

// One menu record of four text items, the first one highlighted.
std::string menu_record()
{
    std::string r = "0 0\n1 14 5\nMenu\n1 0 1 0\n460 20\n455 8 625 24\n0 0 0\n0 0 0 0\n0 2 15\n";
    r += "4 1\n0\n150 12\n4 2\n1\n3 3\n0 1\n1 4\n4 2\n";
    const char* items[] = { "Move", "Demo", "Exact", "Clear" };
    for (int i = 0; i < 4; ++i) {
        r += "470 " + std::to_string(30 + 18 * i) + " " + std::to_string(std::strlen(items[i]) + 1)
            + "\n" + items[i] + "\n";
    }
    return r;
}

// The same record for all nine menus.
std::string menu_file()
{
    std::string f = "#\n";
    for (int n = 1; n <= 9; ++n)
        f += menu_record() + (n < 9 ? "*\n" : "@\n");
    return f;
}

// What a test looks at when a key is about to be handed over.
struct Seen {
    double x = 0, y = 0;
    int cursorx = 0, cursory = 0;
    int help = -1;
    float H0 = 0;
    IndexedImage screen;
};

// The screen above the status line.
constexpr Rect kUpperScreen = { 0, 0, 639, 335 };

class DemoScreenTest : public DemoTest {
protected:
    void SetUp() override
    {
        DemoTest::SetUp();
        k7cf = 3;
        k7cr = 15;
        k7cr1 = 11;
        dir().write("menu.dat", menu_file());
        dir().write("menu_g.dat", "");
        ASSERT_EQ(Load_Menu(dir().file("menu.dat").c_str(), dir().file("menu_g.dat").c_str()), 0);
        equations& e = origins[13];
        e.minX = -3;
        e.maxX = 1;
        e.minY = -1;
        e.maxY = 5;
        e.H0 = 0.1f;
        e.E0 = 0.01f;
        std::strcpy(origin.text1, "Step");
        std::strcpy(origin.text2, "Tol");
        N_met = 1;
    }
    void script(std::initializer_list<uint16_t> k) { keys().keys.assign(k); }
    // Records what the screen shows just before key n is handed over.
    void look_before(size_t n, Seen& s)
    {
        keys().before_key[n] = [&s] {
            s.x = origin.currentX;
            s.y = origin.currentY;
            s.cursorx = frame[5].cursorx;
            s.cursory = frame[5].cursory;
            s.help = shown_help();
            s.H0 = origin.H0;
            s.screen = capture(kUpperScreen);
        };
    }
    // Runs the screen; the whole script must have been used up.
    ScreenResult run()
    {
        const ScreenResult r = Kadr7();
        EXPECT_TRUE(keys().keys.empty()) << keys().keys.size() << " keys left";
        EXPECT_FALSE(keys().overrun);
        return r;
    }

    static void expect_same_point(const Seen& a, const Seen& b)
    {
        EXPECT_EQ(a.x, static_cast<double>(static_cast<float>(b.x)));
        EXPECT_EQ(a.y, static_cast<double>(static_cast<float>(b.y)));
        EXPECT_EQ(a.cursorx, b.cursorx);
        EXPECT_EQ(a.cursory, b.cursory);
    }
};

TEST_F(DemoScreenTest, EscAsTheFirstKeyDrawsNothingAndWaitsForASecondEsc)
{
    for (const int method : { 1, 2, 3, 4 }) {
        SCOPED_TRACE(method);
        N_met = method;
        // Demo item, Esc at once, a letter the wait ignores, the wait's Esc,
        // then Esc on the menu.
        script({ down, enter, esc, testing_support::letter('a'), esc, esc });
        Seen first, last;
        look_before(2, first);
        look_before(5, last);
        EXPECT_EQ(run(), kLeftDemonstration);
        EXPECT_EQ(first.help, 23);
        EXPECT_TRUE(keys().delays.empty());
        EXPECT_TRUE(same_picture(last.screen, first.screen, kUpperScreen.x0, kUpperScreen.y0));
        EXPECT_EQ(last.help, 7);
        EXPECT_EQ(Fl, 2);
        TearDown();
        SetUp();
    }
}

TEST_F(DemoScreenTest, TheFirstKeySetsTheModeAndThePace)
{
    // In automatic mode the run goes on to the edge of the range by itself;
    // in single-step mode each step waits for Enter, PgUp or PgDn.
    struct Case {
        const char* what;
        std::vector<uint16_t> keys; // after the demo item is chosen
        size_t wait_key; // index of the key read by the wait after the run
        std::vector<unsigned> first_delays;
        unsigned later_delay; // 0: no further steps
        int help_at_wait;
    } const cases[] = {
        { "PgUp", { pgup, esc, esc }, 1, { 500, 500 }, 500, 17 },
        { "letter I", { testing_support::letter('I'), esc, esc }, 1, { 500, 500 }, 500, 17 },
        { "PgDn", { pgdn, esc, esc }, 1, { 1500, 1500 }, 1500, 17 },
        { "letter Q", { testing_support::letter('Q'), esc, esc }, 1, { 1500, 1500 }, 1500, 17 },
        { "Enter, one step, Esc", { enter, esc, esc, esc }, 2, { 2000, 2000 }, 0, 23 },
        { "Enter, then PgUp", { enter, pgup, esc, esc }, 2, { 2000, 2000 }, 500, 17 },
        { "Enter, then letter Q", { enter, testing_support::letter('Q'), esc, esc }, 2,
            { 2000, 2000 }, 1500, 17 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        keys().keys = { down, enter };
        keys().keys.insert(keys().keys.end(), c.keys.begin(), c.keys.end());
        Seen start, wait;
        look_before(2, start);
        look_before(2 + c.wait_key, wait);
        EXPECT_EQ(run(), kLeftDemonstration);
        const std::vector<unsigned>& d = keys().delays;
        ASSERT_GE(d.size(), 2u);
        EXPECT_EQ(std::vector<unsigned>(d.begin(), d.begin() + 2), c.first_delays);
        if (c.later_delay == 0) {
            EXPECT_EQ(d.size(), 2u);
        } else {
            // Ten Euler steps fit between x = -1.6 and maxX = 1.
            EXPECT_EQ(d.size(), 20u);
            for (size_t i = 2; i < d.size(); ++i)
                EXPECT_EQ(d[i], c.later_delay) << i;
        }
        EXPECT_EQ(wait.help, c.help_at_wait);
        // A run that ends at the edge puts the point back itself; after Esc
        // the screen does it once the wait is over.
        if (c.help_at_wait == 17)
            expect_same_point(wait, start);
        Seen end;
        end.x = origin.currentX;
        end.y = origin.currentY;
        end.cursorx = frame[5].cursorx;
        end.cursory = frame[5].cursory;
        expect_same_point(end, start);
        TearDown();
        SetUp();
    }
}

TEST_F(DemoScreenTest, StoppingAnAutomaticRunTakesThreeEscapes)
{
    // An Esc at the second keyboard poll pauses the run after two steps and
    // is consumed; the next Esc stops, the third ends the wait. A fourth
    // leaves the screen.
    script({ down, enter, pgup, esc, esc, esc });
    keys().at_poll[2] = esc;
    Seen start, pause, back;
    look_before(2, start);
    look_before(3, pause);
    look_before(5, back);
    EXPECT_EQ(run(), kLeftDemonstration);
    EXPECT_EQ(keys().delays.size(), 4u);
    EXPECT_EQ(pause.help, 23);
    EXPECT_EQ(Fl, 2);
    // The run had moved the point; the screen puts it and its cursor back.
    EXPECT_NE(pause.cursorx, start.cursorx);
    expect_same_point(back, start);
}

TEST_F(DemoScreenTest, AnyKeyPausesAndEnterSwitchesToSingleSteps)
{
    script({ down, enter, pgup, enter, enter, esc, esc, esc });
    keys().at_poll[1] = testing_support::letter('a');
    EXPECT_EQ(run(), kLeftDemonstration);
    // One automatic step; the step after the switch keeps the fast pace,
    // the next one, asked for with Enter, is slow.
    EXPECT_EQ(keys().delays, (std::vector<unsigned> { 500, 500, 500, 500, 2000, 2000 }));
}

TEST_F(DemoScreenTest, APausedRunGoesOnAutomaticallyOnPgUpOrPgDnOrTheirLetters)
{
    // Paused after its first step, the run goes on to the edge at the pace
    // of the key that resumes it: ten Euler steps in all, as in one run.
    const struct {
        const char* what;
        uint16_t resume;
        unsigned pace;
    } cases[] = { { "PgUp", pgup, 500 }, { "letter I", testing_support::letter('I'), 500 },
        { "PgDn", pgdn, 1500 }, { "letter Q", testing_support::letter('Q'), 1500 } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        script({ down, enter, pgup, c.resume, esc, esc });
        keys().at_poll[1] = testing_support::letter('a');
        EXPECT_EQ(run(), kLeftDemonstration);
        const std::vector<unsigned>& d = keys().delays;
        ASSERT_EQ(d.size(), 20u);
        // The first step at the pace of PgUp, every later one at the new pace
        // (unlike Enter, which lets the next step keep the old one).
        for (size_t i = 0; i < 2; ++i)
            EXPECT_EQ(d[i], 500u) << i;
        for (size_t i = 2; i < d.size(); ++i)
            EXPECT_EQ(d[i], c.pace) << i;
        TearDown();
        SetUp();
    }
}

TEST_F(DemoScreenTest, StepControlLeavesItsStepInTheStepPanel)
{
    N_met = 3;
    script({ down, enter, pgup, esc, esc });
    Seen wait;
    look_before(3, wait);
    EXPECT_EQ(run(), kLeftDemonstration);
    EXPECT_EQ(wait.help, 17);
    EXPECT_NE(wait.H0, 0.25f);
    // The value field of the step panel: " %3.2f " from x 125 on row 311,
    // in the panel's header colour 1, over the ratio read-out.
    char text[16];
    std::snprintf(text, sizeof text, " %3.2f ", static_cast<double>(wait.H0));
    EXPECT_EQ(read_text(125, 302, static_cast<int>(std::strlen(text)), 1), text);
}

TEST_F(DemoScreenTest, AStoppedStepControlRunKeepsTheRatioReadOut)
{
    // The first step from the default start point is rejected: the step is
    // halved and the read-out says "= 2 * H".
    N_met = 3;
    script({ down, enter, enter, esc, esc, esc });
    Seen wait;
    look_before(4, wait);
    EXPECT_EQ(run(), kLeftDemonstration);
    EXPECT_EQ(wait.H0, 0.125f);
    EXPECT_EQ(read_text(135, 302, 1, 14), "=");
    EXPECT_EQ(read_text(150, 302, 1, 14), "2");
    EXPECT_EQ(read_text(165, 302, 3, 14), "* H");
}

TEST_F(DemoScreenTest, ClearingPutsTheDefaultStartPointBack)
{
    script({ enter, right, right, enter, // move the start point 4 pixels right
        down, enter, pgup, esc, // a demonstration from there
        down, down, enter, // clear
        esc });
    Seen start, moved, cleared;
    look_before(0, start);
    look_before(5, moved);
    look_before(11, cleared);
    EXPECT_EQ(run(), kLeftDemonstration);
    EXPECT_EQ(moved.cursorx, start.cursorx + 4);
    EXPECT_GT(moved.x, start.x);
    EXPECT_EQ(cleared.x, start.x);
    EXPECT_EQ(cleared.y, start.y);
    EXPECT_EQ(cleared.cursorx, start.cursorx);
    EXPECT_EQ(cleared.cursory, start.cursory);
    // The trajectories are gone; the cursor marker is back.
    EXPECT_EQ(count_colour(solution_colour), 0);
    EXPECT_EQ(getpixel(start.cursorx, start.cursory), 1u);
}

TEST_F(DemoScreenTest, AnEmptyCatalogueEndsTheDemonstrationAtOnce)
{
    // Without "data_eq.dat" every range is 0: the first step already leaves.
    origins[13] = equations {};
    for (const int method : { 1, 2, 3, 4 }) {
        SCOPED_TRACE(method);
        keys().clear();
        N_met = method;
        script({ down, enter, pgup, esc, esc });
        Seen wait;
        look_before(3, wait);
        EXPECT_EQ(run(), kLeftDemonstration);
        EXPECT_EQ(wait.help, 17);
        EXPECT_TRUE(keys().delays.empty());
    }
}

TEST_F(DemoScreenTest, AnUnknownMethodIsReported)
{
    N_met = 5;
    // The error box waits for two key codes.
    script({ testing_support::letter('a'), testing_support::letter('a') });
    EXPECT_EQ(run(), kEnded);
}

} // namespace
