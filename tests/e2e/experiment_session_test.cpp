// The experiment screen through a whole session: the start-point entry with
// its bounds and keys, the snapping onto special solutions, the read-outs
// after a run, and what a full redraw puts back.
#include <gtest/gtest.h>
#include <string>

#include "tests/e2e/screen_reading.h"

namespace {

using namespace e2e;

// The experiment screen for equation n, entered from the main menu.
std::string experiment(int n)
{
    return "Enter Down Down Enter" + times(n - 1, "Down") + " Enter";
}
// The same with the start-point entry (menu item 3) running.
std::string entry(int n)
{
    return experiment(n) + " Down Down Enter";
}
// A run of menu item `item` (6..10) with the sign of its step kept.
std::string run_item(int item)
{
    return times(item - 1, "Down") + " Enter Enter";
}

// Equation 4 has no region: its phase window shows nothing but the cursor.
// Its start point (-1.6, 0.95) lies 76 pixels left of and 49 above the
// middle (205, 141): the cursor at (129, 92).
constexpr Point kStart4 { 129, 92 };

TEST(StartPointEntry, EveryKeyMovesTheCursorByItsStep)
{
    struct Case {
        const char* keys;
        int dx, dy;
    };
    const Case cases[] = {
        { "Left", -2, 0 },
        { "Right", 2, 0 },
        { "Up", 0, -2 },
        { "Down", 0, 2 },
        { "Home", -2, -2 },
        { "PgUp", 2, -2 },
        { "End", -2, 2 },
        { "PgDn", 2, 2 },
        { "Ctrl+Left", -10, 0 },
        { "Ctrl+Right", 10, 0 },
        { "Ctrl+Home", -10, -10 },
        { "Ctrl+PgUp", 10, -10 },
        { "Ctrl+End", -10, 10 },
        { "Ctrl+PgDn", 10, 10 },
        // Unfiltered codes: a letter with the code of a scan code moves too.
        { "K", -2, 0 },
        { "M", 2, 0 },
        { "s", -10, 0 },
        { "w", -10, -10 },
        // Codes that move nothing, the 0 of an extended key included.
        { "Esc", 0, 0 },
        { "x", 0, 0 },
        { "F1", 0, 0 },
        { "Grey+", 0, 0 },
        { "Left Right", 0, 0 },
        { "Ctrl+Right Ctrl+Right Left", 18, 0 },
    };
    EXPECT_EQ(cursor(screen(entry(4))), kStart4);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        const IndexedImage img = screen(entry(4) + " " + c.keys);
        EXPECT_EQ(help_line(img), 19);
        EXPECT_EQ(cursor(img), (Point { kStart4.x + c.dx, kStart4.y + c.dy }));
    }
}

TEST(StartPointEntry, KMovesLeftExactlyAsTheLeftArrowDoes)
{
    // Cursor, read-outs and all: one move of 2 pixels for the two codes of
    // the arrow, one for the letter.
    const IndexedImage arrow = screen(entry(4) + " Left");
    EXPECT_TRUE(same_picture(arrow, screen(entry(4) + " K")));
    EXPECT_NE(read_x0(arrow), read_x0(screen(entry(4))));
    EXPECT_EQ(read_y0(arrow), read_y0(screen(entry(4))));
}

TEST(StartPointEntry, TheCursorStaysInsideThePlotArea)
{
    // Bounds L = 18, R = 393, T = 36, U = 246 (screen); the cursor shows
    // only strictly inside them.
    struct Case {
        const char* what;
        std::string keys;
        std::optional<Point> at;
    };
    const Case cases[] = {
        // From x 129 in steps of 2: 19 is the left bound plus 1; Left leaves
        // it there, and so does Ctrl+Left.
        { "left bound plus 1", times(60, "Left"), Point { 19, 92 } },
        { "Ctrl+Left at the left bound", times(60, "Left") + " Ctrl+Left", Point { 19, 92 } },
        { "Ctrl+Left within 10 pixels", times(52, "Left") + " Ctrl+Left", Point { 25, 92 } },
        // The right bound itself is reached, with the cursor hidden.
        { "right bound", times(200, "Right"), std::nullopt },
        { "back from the right bound", times(200, "Right") + " Left", Point { 391, 92 } },
        { "Ctrl+Right within 10 pixels", times(200, "Right") + " Left Ctrl+Right",
            Point { 391, 92 } },
        { "top bound", times(30, "Up"), std::nullopt },
        { "back from the top bound", times(30, "Up") + " Down", Point { 129, 38 } },
        { "bottom bound", times(90, "Down"), std::nullopt },
        { "back from the bottom bound", times(90, "Down") + " Up", Point { 129, 244 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const IndexedImage img = screen(entry(4) + " " + c.keys);
        EXPECT_EQ(cursor(img), c.at);
        EXPECT_TRUE(markers(img, 1).size() == (c.at ? 1u : 0u));
    }
}

TEST(StartPointEntry, EnterEndsItAndTheScreenGoesOn)
{
    const IndexedImage img = screen(entry(4) + " Ctrl+Right Enter");
    EXPECT_EQ(help_line(img), 1);
    EXPECT_EQ(cursor(img), (Point { kStart4.x + 10, kStart4.y }));
    // The menu works again: Down marks item 4.
    EXPECT_EQ(marked_item(screen(entry(4) + " Ctrl+Right Enter Down"), kExperimentMenu), 4);
}

// Snapping onto special solutions when Enter ends the entry within one pixel
// of them. Each case moves the cursor by whole steps onto the spot, reads
// the read-outs before Enter, then after it.
struct Snap {
    const char* what;
    int equation;
    std::string moves;
    const char* x_after; // null: unchanged
    const char* y_after;
};

void check_snap(const Snap& s, const DataDir& data)
{
    SCOPED_TRACE(s.what);
    const IndexedImage before = screen(entry(s.equation) + " " + s.moves, data);
    const IndexedImage after = screen(entry(s.equation) + " " + s.moves + " Enter", data);
    ASSERT_FALSE(read_x0(before).empty());
    EXPECT_EQ(read_x0(after), s.x_after ? s.x_after : read_x0(before));
    EXPECT_EQ(read_y0(after), s.y_after ? s.y_after : read_y0(before));
    EXPECT_EQ(help_line(after), 1);
    // Without a change of X the cursor stays where the entry left it.
    if (!s.x_after) {
        EXPECT_EQ(cursor(after), cursor(before));
    }
}

// Straight down by 20 pixels.
const std::string kDown20 = "Ctrl+End Ctrl+PgDn";

TEST(Snapping, Equation10ToTheOriginEquation8ToYOne)
{
    // Equation 10 starts 62 pixels right of and 52 above the middle: the
    // moves bring it to the middle pixel, where the sums of steps leave
    // -0.00000001 in both read-outs.
    const std::string to_origin = times(5, "Ctrl+End") + " Down Ctrl+Left Left";
    const Snap cases[] = {
        { "equation 10 at the origin", 10, to_origin, "0.00000000", "0.00000000" },
        // One step (2 pixels) away in x: neither coordinate snaps.
        { "equation 10 two pixels right", 10, to_origin + " Right", nullptr, nullptr },
        // Equation 8 starts 26 pixels above Y = 1; X is never touched.
        { "equation 8 on Y = 1", 8, kDown20 + " Down Down Down", nullptr, "1.00000000" },
        { "equation 8 two pixels above", 8, kDown20 + " Down Down", nullptr, nullptr },
    };
    for (const Snap& s : cases)
        check_snap(s, shipped());

    // The cursor is put back on the snapped point: the middle pixel, or the
    // one left of it where the division truncates.
    const auto c = cursor(screen(entry(10) + " " + to_origin + " Enter"));
    ASSERT_TRUE(c);
    EXPECT_EQ(c->y, 141);
    EXPECT_TRUE(c->x == 204 || c->x == 205) << c->x;
}

TEST(Snapping, Equation5ToYZeroAndMinusHalf)
{
    // With the shipped range -2..2 the pixel grid from the start point never
    // comes within half a pixel of Y = -0.5. Over -2.36..2.36 the start lies
    // 48 pixels above Y = 0 and the grid passes 0.25 pixel above -0.5.
    DataDir data;
    std::string catalogue = data.read("data_eq.dat");
    size_t line = 0;
    for (int i = 0; i < 5 && line != std::string::npos; ++i)
        line = catalogue.find('\n', line + 1);
    const size_t end = catalogue.find('\n', line + 1);
    ASSERT_NE(end, std::string::npos);
    catalogue.replace(line + 1, end - line - 1, "0.01 -3 3 -2.36 2.36 0.05 0.01 0 1 0 0.5");
    data.write("data_eq.dat", catalogue);

    const std::string to_zero = kDown20 + " " + kDown20 + times(4, "Down");
    const std::string to_half = kDown20 + " " + kDown20 + " " + kDown20 + times(5, "Down");
    const Snap cases[] = {
        { "on Y = 0", 5, to_zero, nullptr, "0.00000000" },
        { "two pixels below 0", 5, to_zero + " Down", nullptr, nullptr },
        { "a quarter pixel above -0.5", 5, to_half, nullptr, "-0.50000000" },
        { "a pixel and three quarters below", 5, to_half + " Down", nullptr, nullptr },
    };
    for (const Snap& s : cases)
        check_snap(s, data);
    // The snapped values differ from where the entry left the point.
    EXPECT_NE(read_y0(screen(entry(5) + " " + to_half, data)), "-0.50000000");
}

TEST(Runs, AfterEachRunTheReadOutsShowTheStartPointAgain)
{
    const IndexedImage fresh = screen(experiment(4));
    for (int item = 6; item <= 10; ++item) {
        SCOPED_TRACE(item);
        // A key after five steps pauses the run, which shows its point in
        // the read-outs; Esc then ends it.
        const std::string run = experiment(4) + run_item(item) + " poll:5 x";
        const IndexedImage paused = screen(run);
        EXPECT_NE(read_x0(paused), read_x0(fresh));
        const IndexedImage ended = screen(run + " Esc");
        EXPECT_EQ(help_line(ended), 1);
        EXPECT_EQ(read_x0(ended), read_x0(fresh));
        EXPECT_EQ(read_y0(ended), read_y0(fresh));
        EXPECT_GE(phase_window_difference(ended, fresh), 5); // a point a step
        // Item 11 clears the phase window back to its empty state with the cursor.
        const IndexedImage cleared = screen(run + " Esc" + times(11 - item, "Down") + " Enter");
        EXPECT_TRUE(same_phase_window(cleared, fresh));
    }
}

TEST(Runs, ARunToTheWindowEdgeWaitsForEscThenTheMenuGoesOn)
{
    // Keys held back from kbhit do not pause the run; the message waits.
    const std::string run = experiment(4) + run_item(6);
    const IndexedImage left = screen(run);
    EXPECT_EQ(help_line(left), 17);
    EXPECT_EQ(help_line(screen(run + " poll:1000000 Down")), 17);
    const IndexedImage after = screen(run + " poll:1000000 Esc Down");
    EXPECT_EQ(help_line(after), 1);
    EXPECT_EQ(marked_item(after, kExperimentMenu), 7);
}

TEST(Redraw, EquationChoiceAndEscPutBackStartPointAndStep)
{
    const IndexedImage fresh = screen(experiment(4));
    // Window 23, the step panel.
    const auto step_panel = [](const IndexedImage& a, const IndexedImage& b) {
        return differing_pixels(a, b, 20, 288, 200, 318);
    };
    // Start point moved, step raised by two increments: both show.
    const std::string changed
        = experiment(4) + " Down Down Enter Ctrl+Right Enter Down Enter Right Right Enter";
    const IndexedImage before = screen(changed);
    EXPECT_NE(read_x0(before), read_x0(fresh));
    EXPECT_GT(step_panel(before, fresh), 0);
    // Item 1 and Esc there: the screen is drawn again from the catalogue.
    const IndexedImage redrawn = screen(changed + " Up Up Up Enter Esc");
    EXPECT_EQ(screen_of(redrawn), Screen::Experiment);
    EXPECT_EQ(read_x0(redrawn), read_x0(fresh));
    EXPECT_EQ(read_y0(redrawn), read_y0(fresh));
    EXPECT_EQ(step_panel(redrawn, fresh), 0);
    EXPECT_TRUE(same_phase_window(redrawn, fresh));
}

TEST(Redraw, ANewEquationFromWithinTheExperiment)
{
    // Chosen from within, equation 4 gives the screen that entering it from
    // the main menu gives, apart from the menu's markers.
    const IndexedImage direct = screen(experiment(4));
    const IndexedImage within = screen(experiment(1) + " Enter" + times(3, "Down") + " Enter");
    EXPECT_EQ(screen_of(within), Screen::Experiment);
    EXPECT_TRUE(same_phase_window(within, direct));
    EXPECT_EQ(read_x0(within), read_x0(direct));
    EXPECT_EQ(read_y0(within), read_y0(direct));
    // The caption, window 6.
    EXPECT_TRUE(same_picture(within, direct, Rect { 445, 256, 630, 326 }));
}

} // namespace
