// The equilibria and nullclines (F5) of the experiment screen, through the
// whole program: the read-out names each equilibrium with its type as the
// record command finds it, the nullclines are drawn where their closed forms
// are, and F5 or Esc puts the experiment screen back pixel for pixel.
#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "tests/support/screen_texts.h"
#include "tests/support/test_support.h"

namespace {

using testing_support::run_odelab;
using testing_support::shell_quote;

// The experiment screen of catalogue equation n with its direction field.
std::string with_field(int n)
{
    std::string keys = "x Down Down Enter";
    for (int i = 1; i < n; ++i)
        keys += " Down";
    return keys + " Enter Down Enter";
}

std::vector<std::string> strings_after(const std::string& keys, const std::string& lang)
{
    return testing_support::screen_strings(keys, ODELAB_DATA_DIR, "--lang " + lang);
}

bool has(const std::vector<std::string>& strings, const std::string& s)
{
    for (const std::string& t : strings)
        if (t == s)
            return true;
    return false;
}

TEST(PhasePlaneView, ReadOutNamesEachEquilibriumAndItsType)
{
    const struct {
        int equation;
        std::vector<std::string> en;
    } cases[] = {
        { 9,
            { "(0, -1)", "saddle", "L = 1.414; -1.414", "(0, 1)", "centre (lin.)",
                "L = 0 +- 2.45i" } },
        { 10, { "(0, 0)", "stable focus", "L = -0.1 +- 1i" } },
        { 4, { "Equilibrium sol.:", "y = -1", "y = 1" } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("equation " + std::to_string(c.equation));
        const std::vector<std::string> strings
            = strings_after(with_field(c.equation) + " F5", "en");
        for (const std::string& s : c.en)
            EXPECT_TRUE(has(strings, s)) << s;
    }
    // The Russian edition names the types in Russian, the numbers the same.
    const std::vector<std::string> ru = strings_after(with_field(10) + " F5", "ru");
    EXPECT_TRUE(has(ru, "(0, 0)"));
    EXPECT_FALSE(has(ru, "stable focus"));
}

TEST(PhasePlaneView, NullclinesAreDrawnOnTheirClosedForms)
{
    // System 12 (its catalogue ranges x in [-2.4, 2.4], y in [-2, 2] on the
    // window's 374 x 210 pixels): x' = 0 on y = x/2, dotted in colour 12,
    // y' = 0 on y = 2x in colour 2, both through the origin, where its
    // centre's mark (colour 4) stands. Every new pixel of those colours lies
    // on its line to within a pixel, and each line is drawn across the window.
    const auto plain = run_odelab(with_field(12), ODELAB_DATA_DIR, "--lang en");
    const auto view = run_odelab(with_field(12) + " F5", ODELAB_DATA_DIR, "--lang en");
    ASSERT_TRUE(plain.has_image && view.has_image);
    constexpr int left = 20, right = 395, top = 40, bottom = 245;
    auto added = [&](int x, int y, int c) {
        return view.image.at(x, y) == c && plain.image.at(x, y) != c;
    };
    // The origin's pixel: the middle of the centre's mark.
    double ox = 0, oy = 0;
    long marks = 0;
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x)
            if (added(x, y, 4)) {
                ox += x;
                oy += y;
                ++marks;
            }
    ASSERT_GT(marks, 0);
    ox /= static_cast<double>(marks);
    oy /= static_cast<double>(marks);
    const double per_x = 4.8 / 374, per_y = 4.0 / 210; // model units a pixel
    long count[2] = { 0, 0 };
    int lo[2] = { 10000, 10000 }, hi[2] = { -1, -1 };
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x) {
            const double mx = (x - ox) * per_x, my = (oy - y) * per_y;
            if (added(x, y, 12)) {
                // y = x/2: the pixel's row against the line's at its column.
                EXPECT_LE(std::fabs(my - mx / 2) / per_y, 1.5) << x << ", " << y;
                ++count[0];
                lo[0] = std::min(lo[0], x);
                hi[0] = std::max(hi[0], x);
            } else if (added(x, y, 2)) {
                // y = 2x: the pixel's column against the line's at its row.
                EXPECT_LE(std::fabs(mx - my / 2) / per_x, 1.5) << x << ", " << y;
                ++count[1];
                lo[1] = std::min(lo[1], y);
                hi[1] = std::max(hi[1], y);
            }
        }
    EXPECT_GT(count[0], 100);
    EXPECT_GT(count[1], 100);
    EXPECT_GT(hi[0] - lo[0], 360); // across the window's width
    EXPECT_GT(hi[1] - lo[1], 190); // across its height
}

TEST(PhasePlaneView, F5OrEscPutsTheExperimentScreenBack)
{
    const std::string before = with_field(9);
    const auto plain = run_odelab(before, ODELAB_DATA_DIR, "--lang en");
    for (const char* round : { " F5 Esc", " F5 F5", " F5 Esc F1 Esc" }) {
        SCOPED_TRACE(round);
        const auto back = run_odelab(before + round, ODELAB_DATA_DIR, "--lang en");
        ASSERT_TRUE(back.has_image && plain.has_image);
        EXPECT_TRUE(testing_support::same_picture(back.image, plain.image));
    }
    const auto view = run_odelab(before + " F5", ODELAB_DATA_DIR, "--lang en");
    EXPECT_FALSE(testing_support::same_picture(view.image, plain.image));
}

} // namespace
