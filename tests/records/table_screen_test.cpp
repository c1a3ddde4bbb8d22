// The table's points are the screen's points: the experiment's run is made
// on the screen, the table of the same case is drawn with the screen's own
// pixel mapping, and the two sets of trajectory pixels must be the same.
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <unistd.h>
#include <utility>

#include "experiment/exact.h"
#include "experiment/methods.h"
#include "records/picture.h"
#include "records/session.h"
#include "records/table.h"
#include "tests/experiment/run_harness.h"
#include "tests/records/csv_reader.h"

namespace {

using Pixels = std::set<std::pair<int, int>>;

// The pixels of colour c inside the phase window's plot area.
Pixels pixels_of(int c)
{
    Pixels out;
    const window_frame& w = frame[5];
    for (int y = w.starty + 1; y < w.endy; ++y)
        for (int x = w.startx + 1; x < w.endx; ++x)
            if (static_cast<int>(getpixel(x, y)) == c)
                out.insert({ x, y });
    return out;
}

std::string describe(const Pixels& p)
{
    std::string s;
    int n = 0;
    for (const auto& [x, y] : p) {
        if (++n > 6)
            break;
        s += " (" + std::to_string(x) + "," + std::to_string(y) + ")";
    }
    return std::to_string(p.size()) + " pixels:" + s;
}

Pixels minus(const Pixels& a, const Pixels& b)
{
    Pixels out;
    for (const auto& p : a)
        if (!b.count(p))
            out.insert(p);
    return out;
}

class TableScreenTest : public harness::RunTest {
protected:
    void SetUp() override
    {
        harness::RunTest::SetUp();
        ASSERT_EQ(chdir(ODELAB_DATA_DIR), 0);
        origin_conditions(13);
        methods_reset();
    }

    // The table of one method from the screen's start point.
    csv::Table table_of(int eq, int mt)
    {
        TableRequest r;
        r.equation = eq;
        r.start_given = true;
        r.x0 = origin.currentX;
        r.y0 = origin.currentY;
        r.methods = { mt };
        return csv::written(r);
    }

    void clear_window()
    {
        UseWind(5);
        out_wind();
    }
};

struct Case {
    int eq;
    int mt;
};

TEST_F(TableScreenTest, EveryTrajectoryPixelIsARowAndEveryRowIsOnTheScreen)
{
    std::vector<Case> cases;
    for (int eq : { 1, 2, 3, 4, 6, 7, 8, 9 })
        for (int mt = 1; mt <= 4; ++mt)
            cases.push_back({ eq, mt });
    // Systems whose runs leave the window by themselves.
    for (const Case c :
        { Case { 10, 1 }, Case { 10, 3 }, Case { 12, 1 }, Case { 12, 2 }, Case { 12, 3 } })
        cases.push_back(c);

    for (const Case c : cases) {
        SCOPED_TRACE("equation " + std::to_string(c.eq) + ", method " + std::to_string(c.mt));
        take_equation(c.eq);
        const float x0 = static_cast<float>(origin.currentX);
        const float y0 = static_cast<float>(origin.currentY);
        const float xx
            = static_cast<float>((static_cast<long double>(origin.maxX) - origin.minX) / 374);
        const float yy
            = static_cast<float>((static_cast<long double>(origin.maxY) - origin.minY) / 210);
        const int16_t col = method_colour(c.mt);

        // The screen: Enter keeps the step's sign, Esc takes the run's message.
        clear_window();
        keys().keys = { keys::enter, keys::esc };
        methods_reset();
        meth(c.mt);
        ASSERT_FALSE(keys().overrun);
        const Pixels screen = pixels_of(col);

        const csv::Table t = table_of(c.eq, c.mt);
        ASSERT_FALSE(t.rows.empty());
        EXPECT_EQ(t.number(0, "x"), x0);
        EXPECT_EQ(t.number(0, "y"), y0);
        EXPECT_NE(t.cell(t.rows.size() - 1, "end"), "steps");

        // The start pixel: the screen draws it only when method 3 rejects
        // its first try, so it is left out of both sides.
        clear_window();
        putp(x0, y0, xx, yy, col);
        const Pixels start = pixels_of(col);
        clear_window();
        for (size_t i = 1; i < t.rows.size(); ++i)
            putp(t.number(i, "x"), t.number(i, "y"), xx, yy, col);
        const Pixels rows = pixels_of(col);
        ASSERT_GT(rows.size(), 0u);

        EXPECT_TRUE(minus(minus(screen, rows), start).empty())
            << "on the screen, no row: " << describe(minus(minus(screen, rows), start));
        EXPECT_TRUE(minus(minus(rows, screen), start).empty())
            << "a row, not on the screen: " << describe(minus(minus(rows, screen), start));
    }
}

// The exact trace of the table, drawn segment by segment with the screen's
// own segment routine, is the picture exsol draws.
TEST_F(TableScreenTest, ExactRowsDrawTheScreensExactSolution)
{
    for (int eq : { 1, 2, 3, 4, 6, 7, 8, 10, 11, 12 }) {
        SCOPED_TRACE("equation " + std::to_string(eq));
        take_equation(eq);
        clear_window();
        keys().keys = { keys::enter, keys::esc };
        keys().at_poll.clear();
        // Runs that never near the edge are paused after a while.
        keys().polls = 0;
        keys().at_poll[4000] = testing_support::letter('a');
        keys().keys.push_back(keys::esc);
        exsol();
        ASSERT_FALSE(keys().overrun);
        const long polls = keys().polls;
        const IndexedImage screen = harness::capture();

        const csv::Table t = table_of(eq, 0);
        ASSERT_GT(t.rows.size(), 1u);
        clear_window();
        // A paused trace stopped after about `polls` segments: the table
        // is drawn as far as the screen got.
        const size_t last = t.cell(t.rows.size() - 1, "end") == "steps"
            ? std::min(t.rows.size() - 1, static_cast<size_t>(polls))
            : t.rows.size() - 1;
        for (size_t i = 1; i <= last; ++i)
            display_faza_window(5, t.number(i, "x"), t.number(i, "y"), t.number(i - 1, "x"),
                t.number(i - 1, "y"), ExCol);
        EXPECT_TRUE(same_phase_picture(harness::capture(), screen));
    }
}

// The table picture places points in the scale its axes show: x = minX at
// the first tick of the x scale (pixel 18), y = maxY at the first of the y
// scale (pixel 36), 374 and 210 pixels for the ranges. Equation 13's
// exact trace ends at (0.938, 2.108), which lands at (391, 130) (before, it
// was drawn at (321, 60) around the window's middle).
TEST_F(TableScreenTest, PicturePointsAreWhereTheScalesSay)
{
    take_equation(13);
    TableRequest r;
    r.equation = 13;
    r.methods = { 0 };
    std::FILE* f = std::tmpfile();
    ASSERT_NE(f, nullptr);
    CommandError error;
    ASSERT_TRUE(write_table(r, f, true, error)) << error.text;
    const csv::Table t = csv::parse(csv::read_all(f));
    std::fclose(f);
    ASSERT_GT(t.rows.size(), 5u);
    // The trace stops near the edge of the ranges, on its last point.
    ASSERT_EQ(t.cell(t.rows.size() - 1, "end"), "left_window");
    const size_t last = t.rows.size() - 1;
    const double x = t.number(last, "x"), y = t.number(last, "y");
    EXPECT_NEAR(x, 0.938, 0.001);
    EXPECT_NEAR(y, 2.108, 0.001);
    const int px = 18 + static_cast<int>((x - origin.minX) * 374 / (origin.maxX - origin.minX));
    const int py = 36 + static_cast<int>((origin.maxY - y) * 210 / (origin.maxY - origin.minY));
    EXPECT_EQ(px, 391);
    EXPECT_EQ(py, 130);
    const PicturePixel q = table_picture_pixel(x, y);
    EXPECT_LE(std::abs(q.x - px), 1);
    EXPECT_LE(std::abs(q.y - py), 1);
    // The trace's last segment ends on that pixel.
    EXPECT_EQ(static_cast<int>(getpixel(q.x, q.y)), ExCol);
}

// The controlled method's step panel of the table picture plots |h| on a
// log scale, so a backward run (negative steps) draws the same rising line
// as a forward one: equation 4 from its start doubles the step 0.1 in five
// steps either way, so the line climbs from the panel's bottom to its top.
TEST_F(TableScreenTest, StepPanelOfABackwardRunPlotsTheStepsSize)
{
    for (float h : { 0.1f, -0.1f }) {
        SCOPED_TRACE("step " + std::to_string(h));
        take_equation(4);
        TableRequest r;
        r.equation = 4;
        r.step_given = true;
        r.step = h;
        r.methods = { 3 };
        r.steps = 5;
        std::FILE* f = std::tmpfile();
        ASSERT_NE(f, nullptr);
        CommandError error;
        ASSERT_TRUE(write_table(r, f, true, error)) << error.text;
        std::fclose(f);

        // The panel's plot area, below its caption.
        // (Its right end leaves room for the step values.)
        const int left = 10 + Dx + 8, right = 440 + Dx - 8 - 64;
        const int top = 283 + Dy + 19, bottom = 330 + Dy - 5;
        const int col = method_colour(3);
        int first_x = -1, last_x = -1, y_left = -1, y_right = -1;
        for (int x = left; x <= right; ++x)
            for (int y = top; y <= bottom; ++y)
                if (static_cast<int>(getpixel(x, y)) == col) {
                    if (first_x < 0) {
                        first_x = x;
                        y_left = y;
                    }
                    if (x != last_x)
                        y_right = y;
                    last_x = x;
                }
        ASSERT_EQ(first_x, left);
        EXPECT_EQ(last_x, right);
        EXPECT_EQ(y_left, bottom);
        EXPECT_EQ(y_right, top);
    }
}

} // namespace
