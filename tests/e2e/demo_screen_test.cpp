// The demonstration screen driven through the whole program: single steps
// drawing what the automatic run draws, the step control's read-outs of
// method 3, and the start point it puts back. Its keys one by one (the first
// key, pausing, stopping, the letters I and Q) are the screen's own tests,
// tests/demo/demo_screen_test.cpp.
#include <cmath>
#include <gtest/gtest.h>
#include <string>

#include "tests/e2e/screen_reading.h"

namespace {

using namespace e2e;

// The demonstration screen of method m, from the methods screen (F9).
std::string demo(int m)
{
    return "Enter Enter" + times(m - 1, "Down") + " F9";
}
// Its menu item 2: the demonstration, waiting for its first key.
std::string started(int m)
{
    return demo(m) + " Down Enter";
}

// Holds the next key back from kbhit until an automatic run is over, so that
// it does not pause the run.
const std::string kAfterTheRun = " poll:1000000";

// Points of the construction: every point reached keeps its marker (5 x 5
// pixels; the erased step lines notch some, so the 3 x 3 squares are counted).
size_t points(const IndexedImage& img)
{
    return markers(img, 1).size();
}

TEST(Demonstration, SingleStepModeTakesOneStepPerEnter)
{
    // Method 1 from the start point: one new point per step.
    EXPECT_EQ(points(screen(demo(1))), 1u);
    for (int steps = 1; steps <= 3; ++steps) {
        SCOPED_TRACE(steps);
        const IndexedImage img = screen(started(1) + times(steps, "Enter"));
        EXPECT_EQ(points(img), 1u + steps);
        EXPECT_EQ(help_line(img), 23);
    }
    // PgUp in single-step mode runs on automatically to the window's edge,
    // drawing what the automatic mode draws from the first key.
    const IndexedImage automatic = screen(started(1) + " PgUp");
    EXPECT_EQ(help_line(automatic), 17);
    EXPECT_GT(points(automatic), 5u);
    EXPECT_TRUE(same_picture(screen(started(1) + " Enter Enter PgUp"), automatic));
    EXPECT_TRUE(same_picture(screen(started(1) + " Enter PgDn"), automatic));
}

// Method 3 on equation 13 from its start point, computed here from the
// construction's rules: each step compares the Euler and Heun values and
// halves, keeps or doubles the step. The ratio read-out after each step and
// the step when the construction leaves the plot ranges.
struct StepControl {
    std::vector<std::string> shown; // after step 1, 2, ...: the read-out drawn, or ""
    size_t end = 0; // the step that leaves the plot ranges
    float final_step = 0;
};

StepControl method3_run()
{
    // Ranges of equation 13 in the shipped catalogue, through 32-bit floats.
    const double min_x = -2.056f, max_x = 0.936f, min_y = -0.88f, max_y = 4.55f;
    // The start point (-1.6, 4.0) on the phase window's pixel grid.
    const double vx = (max_x - min_x) / 374, vy = (max_y - min_y) / 210;
    double sx = 0, sy = 0;
    do
        sx -= vx;
    while (-1.6 - vx <= sx);
    do
        sy += vy;
    while (4.0 - vy > sy);
    float x0 = static_cast<float>(sx), y0 = static_cast<float>(sy);

    const auto f = [](float x, float y) {
        return static_cast<float>(
            (-static_cast<long double>(x) * y) * (1 - static_cast<long double>(x) * x));
    };
    const auto out
        = [&](float x, float y) { return x < min_x || x > max_x || y < min_y || y > max_y; };
    StepControl run;
    float h = 0.25f;
    const float e = 0.05f;
    int lu = 1, ld = 1;
    for (int step = 0; step < 200; ++step) {
        const float k1 = f(x0, y0);
        const float x1 = x0 + h;
        const float y2 = y0 + h * k1; // Euler
        const float k2 = f(x1, y2);
        const float y3 = y0 + k1 * h / 2;
        const float y1 = y3 + k2 * h / 2; // Heun
        // The constructed points, then the slope segment of k2 at (x1, y2).
        if (out(x1, y3) || out(x1, y1) || out(x1 + h / 2, y2 + k2 * (h / 2))
            || out(x1 - h / 2, y2 - k2 * (h / 2)))
            break;
        const float dal = std::fabs(y1 - y2);
        // "= H / n" while the step is above its start, "= n * H" below it.
        const auto above = [](int n) { return "= H / " + std::to_string(n); };
        const auto below = [](int n) { return "= " + std::to_string(n) + " * H"; };
        std::string shown;
        if (dal <= 5 * e) {
            x0 = x1;
            y0 = y2;
            if (dal < 0.2f * e) {
                h = 2 * h;
                if (ld == 1)
                    shown = above(lu *= 2);
                else
                    shown = below(ld /= 2);
            }
        } else {
            if (lu == 1)
                shown = below(ld *= 2);
            else
                shown = above(lu /= 2);
            h = h / 2;
        }
        run.shown.push_back(shown);
        if (out(x0, y0))
            break;
    }
    run.end = run.shown.size() + (out(x0, y0) ? 0 : 1);
    run.final_step = h;
    return run;
}

// The read-outs in the step window 23: its value (" %3.2f " at x 125,
// spacing 0, the number from x 133) or the ratio of window 25 ("= H /" and the number at x 185, or
// "=", the number at x 150 and "* H" at x 165).
std::string step_value(const IndexedImage& img)
{
    return read_text(img, 133, 312, 0, 6);
}
std::string ratio(const IndexedImage& img)
{
    if (read_text(img, 135, 312, 0, 5, " =*H/") == "= H /")
        return "= H / " + read_text(img, 185, 312, 1, 3);
    if (read_text(img, 165, 312, 0, 3, " =*H/") == "* H")
        return "= " + read_text(img, 150, 312, 1, 2) + " * H";
    return "";
}

TEST(Method3, TheRatioReadOutFollowsTheStepControlAndTheRunEndsOnTheAdaptedStep)
{
    const StepControl run = method3_run();
    ASSERT_GT(run.end, 3u);
    // The first step from the start point is rejected.
    ASSERT_EQ(run.shown[0], "= 2 * H");

    EXPECT_EQ(step_value(screen(demo(3))), "0.25");
    // Single steps up to each one that draws the read-out.
    for (size_t k = 1; k < run.end; ++k) {
        if (run.shown[k - 1].empty())
            continue;
        SCOPED_TRACE("after step " + std::to_string(k) + ": " + run.shown[k - 1]);
        const IndexedImage img = screen(started(3) + times(static_cast<int>(k), "Enter"));
        EXPECT_EQ(help_line(img), 23);
        EXPECT_EQ(ratio(img), run.shown[k - 1]);
    }
    EXPECT_EQ(help_line(screen(started(3) + times(static_cast<int>(run.end), "Enter"))), 17);
    // At the end the step window shows the step reached, over the ratio.
    char reached[16];
    std::snprintf(reached, sizeof reached, "%.2f", run.final_step);
    for (const char* keys : { " PgUp", " PgDn" }) {
        SCOPED_TRACE(keys);
        const IndexedImage end = screen(started(3) + keys);
        EXPECT_EQ(help_line(end), 17);
        EXPECT_EQ(step_value(end), reached);
        EXPECT_EQ(ratio(end), "");
    }
    // Stopped with Esc, the ratio stays.
    ASSERT_FALSE(run.shown[1].empty());
    const IndexedImage stopped = screen(started(3) + " Enter Enter Esc");
    EXPECT_EQ(ratio(stopped), run.shown[1]);
    EXPECT_EQ(step_value(stopped), "");
    // The other methods leave the step window as it was.
    EXPECT_EQ(step_value(screen(started(1) + " PgUp")), "0.25");
}

TEST(Method3, EveryRunStartsAgainFromStepQuarterAndRatioOne)
{
    // After two steps and a stop, the next run's first step shows what the
    // first step of the first run showed.
    const std::string again = started(3) + " Enter Enter Esc Esc Enter Enter";
    EXPECT_EQ(ratio(screen(again)), ratio(screen(started(3) + " Enter")));
    EXPECT_NE(ratio(screen(again)), ratio(screen(started(3) + " Enter Enter Enter")));
    // A catalogue with another step and tolerance for equation 13: the
    // windows show them, the demonstration uses 0.25 and 0.05 all the same.
    DataDir data;
    std::string catalogue = data.read("data_eq.dat");
    const size_t last = catalogue.rfind("0.25");
    ASSERT_NE(last, std::string::npos);
    catalogue.replace(last, 10, "0.1   0.01");
    data.write("data_eq.dat", catalogue);
    EXPECT_EQ(step_value(screen(demo(3), data)), "0.10");
    for (int m = 1; m <= 4; ++m) {
        SCOPED_TRACE(m);
        EXPECT_TRUE(
            same_phase_window(screen(started(m) + " PgUp", data), screen(started(m) + " PgUp")));
    }
}

TEST(Demonstration, StartPointIsPutBackAfterARunAndByMenuItem4)
{
    // Item 1 moves the 5 x 5 marker like the experiment's start-point entry.
    const auto start = markers(screen(demo(1)), 2);
    ASSERT_EQ(start.size(), 1u);
    const std::string moved = demo(1) + " Enter Ctrl+Right Enter";
    const auto after_move = markers(screen(moved), 2);
    ASSERT_EQ(after_move.size(), 1u);
    EXPECT_EQ(after_move[0], (Point { start[0].x + 10, start[0].y }));

    // A demonstration after the run starts from the same point again: the
    // same construction drawn over the first.
    const IndexedImage once = screen(started(1) + " PgUp");
    EXPECT_TRUE(
        same_phase_window(screen(started(1) + " PgUp" + kAfterTheRun + " Esc Enter PgUp"), once));
    EXPECT_TRUE(
        same_phase_window(screen(started(1) + " PgUp poll:3 Esc Esc Esc Enter PgUp"), once));

    // From the moved point the construction differs; item 4 clears the
    // window and puts the start point back to the default.
    const std::string run_moved = moved + " Down Enter PgUp" + kAfterTheRun + " Esc";
    EXPECT_EQ(help_line(screen(run_moved)), 7);
    EXPECT_GT(phase_window_difference(screen(run_moved), once), 100);
    const std::string cleared = run_moved + " Down Down Enter";
    EXPECT_TRUE(same_phase_window(screen(cleared), screen(demo(1))));
    EXPECT_TRUE(same_phase_window(screen(cleared + " Up Up Enter PgUp"), once));
}

} // namespace
