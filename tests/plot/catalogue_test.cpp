#include <cmath>
#include <cstring>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

#include "core/config.h"
#include "platform/backend.h"
#include "platform/graphics.h"
#include "platform/key_tables.h"
#include "platform/keyboard.h"
#include "plot/catalogue.h"
#include "plot/plot_window.h"
#include "plot/reset.h"
#include "tests/support/script_keys.h"
#include "tests/support/test_support.h"
#include "toolkit/window.h"

namespace {

using testing_support::TempDir;

// The eleven numbers of a group in file order.
std::vector<double> group_of(const equation& e)
{
    return { e.step, e.minX, e.maxX, e.minY, e.maxY, e.H0, e.E0, e.hmin, e.hmax, e.emin, e.emax };
}

// A value exact in binary, distinct for every equation n and position k.
double value_of(int n, int k)
{
    return n * 16 + k + 0.25 * (k % 4) - (k % 2 ? 300 : 0);
}

// Two words and 13 groups, separated by a mixture of blanks, tabs, CR LF
// and LF.
std::string full_file()
{
    const char* const separators[] = { " ", "\t", "\r\n", "\n", "   ", " \t\n" };
    std::string s = "Шаг\r\n\tТочность ";
    int i = 0;
    for (int n = 1; n <= 13; ++n)
        for (int k = 0; k < 11; ++k) {
            char buf[32];
            std::snprintf(buf, sizeof buf, "%g", value_of(n, k));
            s += buf;
            s += separators[i++ % 6];
        }
    return s;
}

bool all_zero(const equations& e)
{
    for (double v : group_of(e))
        if (v != 0)
            return false;
    return e.currentX == 0 && e.currentY == 0 && e.text1[0] == 0 && e.text2[0] == 0;
}

class CatalogueTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        plot_reset();
        set_backend(std::make_unique<testing_support::EnterBackend>(&waits));
        dir.enter();
    }
    void TearDown() override
    {
        set_backend(nullptr);
        plot_reset();
    }

    // Loads `text` as "data_eq.dat" and returns what the loader printed.
    std::string load(const std::string& text, int16_t count = 13)
    {
        dir.write("data_eq.dat", text);
        testing::internal::CaptureStdout();
        origin_conditions(count);
        return testing::internal::GetCapturedStdout();
    }

    TempDir dir;
    int waits = 0;
};

TEST_F(CatalogueTest, FullFileFillsEquationsOneToThirteen)
{
    EXPECT_EQ(load(full_file() + " 999 trailing words"), "");
    EXPECT_EQ(waits, 0);
    EXPECT_STREQ(origin.text1, "Шаг");
    EXPECT_STREQ(origin.text2, "Точность");
    EXPECT_TRUE(all_zero(origins[0]));
    for (int n = 1; n <= 13; ++n) {
        SCOPED_TRACE(n);
        const std::vector<double> got = group_of(origins[n]);
        for (int k = 0; k < 11; ++k)
            EXPECT_EQ(got[k], value_of(n, k)) << "position " << k + 1;
        EXPECT_EQ(origins[n].currentX, 0);
        EXPECT_EQ(origins[n].text1[0], 0);
    }
}

TEST_F(CatalogueTest, EveryNumberPassesThroughAFloat)
{
    std::string text = "a b";
    for (int i = 0; i < 143; ++i)
        text += " 0.1";
    load(text);
    const double nearest = static_cast<double>(0.1f);
    EXPECT_NE(nearest, 0.1);
    for (int n = 1; n <= 13; ++n)
        for (double v : group_of(origins[n]))
            EXPECT_EQ(v, nearest);
    EXPECT_EQ(origins[13].maxY, 0.100000001490116119384765625);
}

TEST_F(CatalogueTest, UnreadNumbersKeepTheLastValueRead)
{
    struct Case {
        const char* name;
        std::string text;
        int read; // numbers read before the reading got stuck
        double last;
    };
    std::string numbers = "w1 w2";
    for (int i = 1; i <= 30; ++i)
        numbers += ' ' + std::to_string(i);
    const Case cases[] = {
        { "file ends early", numbers, 30, 30 },
        { "a word among the numbers", numbers + " x 31 32", 30, 30 },
        { "no numbers at all", "w1 w2", 0, 0 },
        { "number glued to a word", "w1 w2 1 2 3abc 4", 3, 3 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        catalogue_reset();
        load(c.text);
        int i = 0;
        for (int n = 1; n <= 13; ++n)
            for (double v : group_of(origins[n])) {
                ++i;
                EXPECT_EQ(v, i <= c.read ? i : c.last) << "number " << i;
            }
    }
}

TEST_F(CatalogueTest, HeadWordsAreCutTo49Characters)
{
    const std::string long_word(60, 'x');
    load(long_word + " " + std::string(49, 'y') + " 7 8");
    EXPECT_EQ(std::string(origin.text1), std::string(49, 'x'));
    // The rest of the long word is not taken as the second word.
    EXPECT_EQ(std::string(origin.text2), std::string(49, 'y'));
    EXPECT_EQ(origins[1].step, 7);
    EXPECT_EQ(origins[1].minX, 8);
}

TEST_F(CatalogueTest, OnlyTheRequestedGroupsAreRead)
{
    load(full_file(), 2);
    EXPECT_EQ(origins[2].emax, value_of(2, 10));
    EXPECT_TRUE(all_zero(origins[3]));
    // More than the table holds reads the 13 there are.
    catalogue_reset();
    load(full_file(), 20);
    EXPECT_EQ(origins[13].emax, value_of(13, 10));
}

TEST_F(CatalogueTest, MissingFileIsReportedAndLeavesZeros)
{
    kbd::push_key(keys::enter);
    testing::internal::CaptureStdout();
    origin_conditions(13);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Error number: 100\n");
    EXPECT_EQ(kbd::pending(), 0);
    EXPECT_EQ(waits, 0);
    for (const equations& e : origins)
        EXPECT_TRUE(all_zero(e));
    EXPECT_EQ(origin.text1[0], 0);
}

TEST_F(CatalogueTest, TakingUpAnEquationKeepsStartPointAndWords)
{
    load(full_file());
    origin.currentX = -1.25;
    origin.currentY = 3.5;
    init_current_conditions(5);
    EXPECT_EQ(group_of(origin), group_of(origins[5]));
    EXPECT_EQ(origin.currentX, -1.25);
    EXPECT_EQ(origin.currentY, 3.5);
    EXPECT_STREQ(origin.text1, "Шаг");

    // The student's changes live in origin only; taking the equation up
    // again brings the catalogue values back.
    origin.H0 = -origin.H0 * 2;
    origin.E0 = 1e-3f;
    init_current_conditions(5);
    EXPECT_EQ(group_of(origin), group_of(origins[5]));

    // Numbers outside 1..13 change nothing.
    for (int16_t n : { 0, 14, -1 }) {
        init_current_conditions(n);
        EXPECT_EQ(group_of(origin), group_of(origins[5]));
    }
}

// The catalogue shipped with the program: every equation readable and
// drawn where the plotting code expects it.
class ShippedCatalogueTest : public CatalogueTest {
protected:
    void SetUp() override
    {
        CatalogueTest::SetUp();
        const std::string shipped = testing_support::read_file(ODELAB_DATA_DIR "/data_eq.dat");
        ASSERT_FALSE(shipped.empty()) << "build the data first";
        ASSERT_EQ(load(shipped), "");
    }
    void TearDown() override
    {
        closegraph();
        kcr = m_kcr;
        Dx = m_dx;
        Dy = m_dy;
        CatalogueTest::TearDown();
    }

private:
    int m_kcr = kcr, m_dx = Dx, m_dy = Dy;
};

// True when v is a whole multiple of unit, both read through floats (whose
// relative error grows the quotient's distance from a whole number).
bool multiple_of(double v, double unit)
{
    const double k = v / unit;
    return std::fabs(k - std::round(k)) < 1e-3 + 1e-6 * std::fabs(k);
}

TEST_F(ShippedCatalogueTest, RangesPutTheOriginAtTheWindowCentre)
{
    EXPECT_STREQ(origin.text1, "\x98\xa0\xa3"); // "Шаг" in code page 866
    EXPECT_GT(std::strlen(origin.text2), 0u);
    for (int n = 1; n <= 12; ++n) {
        SCOPED_TRACE(n);
        const equations& e = origins[n];
        EXPECT_LT(e.minX, e.maxX);
        EXPECT_LT(e.minY, e.maxY);
        // The window centre shows (0, 0), for equation 8 (0, 1).
        EXPECT_EQ(e.minX, -e.maxX);
        if (n == 8)
            EXPECT_NEAR(e.minY + e.maxY, 2.0, 1e-6);
        else
            EXPECT_EQ(e.minY, -e.maxY);
        // The default start point lies inside, away from the bounds.
        const start_point& s = start_points[n];
        EXPECT_GT(s.px, e.minX);
        EXPECT_LT(s.px, e.maxX);
        EXPECT_GT(s.py, e.minY);
        EXPECT_LT(s.py, e.maxY);
    }
    // The region boundaries reach the plot area's outline exactly.
    EXPECT_EQ(origins[1].maxX, 4);
    EXPECT_EQ(origins[3].maxX, 3);
    EXPECT_EQ(origins[2].maxX, 5);
    EXPECT_EQ(origins[2].maxY, 10);
    // The parabola's chords from (-2, -2) start on the bottom outline.
    EXPECT_EQ(210 / (origins[6].maxY - origins[6].minY) * 2, 105);
    EXPECT_LE(origins[6].minX, -2);
    // Equation 8's exact solution creeps towards y = 1 in steps of 0.4 % of
    // the distance; below a pixel of about 1.5e-5 such a step no longer
    // moves a float near 1 and the trace stalls.
    EXPECT_GE((origins[8].maxY - origins[8].minY) / 210, 1.5e-5);
}

// The step and tolerance panels show two decimals (five for equation 8) and
// every arrow key moves by `step`: the values, their bounds and the
// increment all lie on that grid, and neither value can reach zero.
TEST_F(ShippedCatalogueTest, StepAndToleranceReadExactlyAndStayPositive)
{
    for (int n = 1; n <= 13; ++n) {
        SCOPED_TRACE(n);
        const equations& e = origins[n];
        const double shown = n == 8 ? 1e-5 : 0.01;
        EXPECT_TRUE(multiple_of(e.step, shown)) << e.step;
        EXPECT_GE(e.step, shown * 0.999);
        for (double v : { double(e.H0), double(e.E0), double(e.hmin), double(e.hmax),
                 double(e.emin), double(e.emax) })
            EXPECT_TRUE(multiple_of(v, e.step)) << v;
        EXPECT_GT(e.hmin, 0);
        EXPECT_GT(e.emin, 0);
        EXPECT_LT(e.hmin, e.hmax);
        EXPECT_LT(e.emin, e.emax);
        // The entry keys hold a value one increment inside its bounds: the
        // starting values lie there already.
        EXPECT_GE(e.H0, e.hmin + e.step * 0.999);
        EXPECT_LE(e.H0, e.hmax - e.step * 0.999);
        EXPECT_GE(e.E0, e.emin + e.step * 0.999);
        EXPECT_LE(e.E0, e.emax - e.step * 0.999);
    }
    // The demonstration runs with step 0.25 and tolerance 0.05 whatever the
    // catalogue says; its panels show the same values.
    EXPECT_EQ(origins[13].H0, 0.25f);
    EXPECT_EQ(origins[13].E0, 0.05f);
}

// The demonstration puts the origin one unit left of the phase window's
// right edge and one unit above its bottom edge, and stops a construction
// that leaves equation 13's ranges: those ranges are the plot area it
// shows, on the colour and on the monochrome layout.
TEST_F(ShippedCatalogueTest, DemonstrationRangesAreThePlotAreaItShows)
{
    struct Layout {
        const char* name;
        int colour;
        int dx, dy;
        int driver, mode;
    };
    const Layout layouts[] = {
        { "colour", 1, 0, 1, EGA, EGAHI },
        { "Hercules", 0, 40, 0, HERCMONO, HERCMONOHI },
    };
    for (const Layout& l : layouts) {
        SCOPED_TRACE(l.name);
        graphics_reset();
        window_reset();
        plot_window_reset();
        kcr = l.colour;
        Dx = l.dx;
        Dy = l.dy;
        int driver = l.driver;
        int mode = l.mode;
        initgraph(&driver, &mode, "");
        define_program_windows();
        N_prim = 13;
        N_Kadr = 0;
        init_current_conditions(13);
        ASSERT_EQ(window_22_30(5), 0);

        // The demonstration's scale: the x range over 374 pixels, the y
        // range over 211, cut toward zero.
        const window_frame& w = frame[5];
        const double xs = (origin.maxX - origin.minX) / 374;
        const double ys = (origin.maxY - origin.minY) / 211;
        auto px = [&](double x) { return static_cast<int>(std::trunc(x / xs + w.middlex)); };
        auto py = [&](double y) { return static_cast<int>(std::trunc(w.middley - y / ys)); };
        // The x range ends on the inner outline; the y range spans 211 rows
        // while the inner outline's are 210 apart, so its top lies one row
        // above the outline, still inside the window.
        EXPECT_EQ(px(origin.minX), w.startx + w.dx + Dx);
        EXPECT_EQ(px(origin.maxX), w.endx - w.dx + Dx);
        EXPECT_EQ(py(origin.minY), w.endy - w.dy + Dy);
        EXPECT_EQ(py(origin.maxY), w.starty + w.dy + Dy - 1);
        // The demonstration's start point lies inside with room for a step.
        const start_point& s = start_points[13];
        EXPECT_GT(s.px - 0.25, origin.minX);
        EXPECT_LT(s.py, origin.maxY);
        closegraph();
    }
}

} // namespace
