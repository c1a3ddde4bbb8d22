// The zoom of the experiment screen through the whole program: F7 and F8
// halve and double the phase window's ranges around the start point, whose
// value and pixel stay; Home, and choosing an equation, give back the own
// ranges and the screen pixel for pixel.
#include <cmath>
#include <cstdio>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "tests/support/screen_texts.h"
#include "tests/support/test_support.h"

namespace {

using testing_support::run_odelab;
using testing_support::same_picture;

std::string down(int n)
{
    std::string keys;
    for (int i = 0; i < n; ++i)
        keys += "Down ";
    return keys;
}

// The experiment screen of catalogue equation n.
std::string screen_of(int n)
{
    return "x Down Down Enter " + down(n - 1) + "Enter";
}

const char* const kLab = "--rhs \"x' = y; y' = x - x^3\" --x -2,2 --y -1.5,1.5 --start 0.5,0.5";

struct Screen {
    const char* name;
    std::string keys;
    std::string extra;
};

const std::vector<Screen>& screens()
{
    static const std::vector<Screen> table = {
        { "equation 1", screen_of(1), "" },
        { "equation 8, centred on y = 1", screen_of(8), "" },
        { "system 9 with its field", screen_of(9) + " Down Enter", "" },
        { "equation 13, its origin off the middle", screen_of(13), "" },
        { "a lab's system", "x Down Down Enter Enter", kLab },
        { "system 10 in monochrome", screen_of(10), "mono" },
    };
    return table;
}

testing_support::ScreenRun run(const Screen& s, const std::string& keys)
{
    if (s.extra == "mono")
        return run_odelab(s.keys + " " + keys, std::string(ODELAB_BUILD_DIR) + "/data-mono");
    return run_odelab(s.keys + " " + keys, ODELAB_DATA_DIR, s.extra);
}

TEST(Zoom, InTwiceAndResetGiveBackTheScreen)
{
    for (const Screen& s : screens()) {
        SCOPED_TRACE(s.name);
        const auto plain = run(s, "");
        ASSERT_TRUE(plain.has_image);
        const auto zoomed = run(s, "F7 F7");
        ASSERT_TRUE(zoomed.has_image);
        EXPECT_EQ(zoomed.run.status, 0);
        EXPECT_FALSE(same_picture(zoomed.image, plain.image));
        // The start point keeps its pixel: the cursor's square (a lone 3 x 3
        // square of colour 1) is where it was.
        auto square = [](const IndexedImage& im, int x, int y) {
            int inner = 0, ring = 0;
            for (int dy = -2; dy <= 2; ++dy)
                for (int dx = -2; dx <= 2; ++dx) {
                    const bool one = im.at(x + dx, y + dy) == 1;
                    (std::abs(dx) <= 1 && std::abs(dy) <= 1 ? inner : ring) += one;
                }
            return inner == 9 && ring < 16;
        };
        int cursor = 0;
        for (int y = 40; y < 245; ++y)
            for (int x = 20; x < 395; ++x)
                if (square(plain.image, x, y)) {
                    EXPECT_TRUE(square(zoomed.image, x, y)) << x << ", " << y;
                    ++cursor;
                }
        EXPECT_GT(cursor, 0);
        // Home, or zooming back to the screen's own scale, gives it back.
        for (const char* keys : { "F7 F7 Home", "F8 F7 F7 F8 Home", "Home", "F8 F8 F8 Home",
                 "F7 F8", "F8 F7", "F7 F7 F8 F8" })
            EXPECT_TRUE(same_picture(run(s, keys).image, plain.image)) << keys;
    }
}

TEST(Zoom, ChoosingAnEquationStartsFromItsOwnRanges)
{
    const struct {
        Screen screen;
        const char* choice; // after Enter on the first item
    } cases[] = {
        { { "system 9, left with Esc", screen_of(9), "" }, "Esc" },
        { { "system 9 chosen again", screen_of(9), "" }, "Enter" },
        { { "a lab, left with Esc", "x Down Down Enter Enter", kLab }, "Esc" },
        { { "a lab chosen again", "x Down Down Enter Enter", kLab }, "Enter" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.screen.name);
        const auto plain = run(c.screen, std::string("Enter ") + c.choice);
        const auto chosen = run(c.screen, std::string("F7 F8 F8 Enter ") + c.choice);
        ASSERT_TRUE(plain.has_image && chosen.has_image);
        EXPECT_TRUE(same_picture(chosen.image, plain.image));
    }
    // Leaving the screen for the main menu forgets a lab's zoom too.
    const Screen lab { "lab", "x Down Down Enter Enter", kLab };
    EXPECT_TRUE(same_picture(run(lab, "F7 F10 Down Down Enter Enter").image,
        run(lab, "F10 Down Down Enter Enter").image));
}

TEST(Zoom, BeyondItsLimitsAKeyChangesNothing)
{
    const Screen s { "equation 4", screen_of(4), "" };
    EXPECT_TRUE(
        same_picture(run(s, "F7 F7 F7 F7 F7 F7 F7").image, run(s, "F7 F7 F7 F7 F7 F7").image));
    EXPECT_TRUE(same_picture(run(s, "F8 F8 F8 F8").image, run(s, "F8 F8 F8").image));
    EXPECT_FALSE(same_picture(run(s, "F7 F7 F7 F7 F7").image, run(s, "F7 F7 F7 F7 F7 F7").image));
}

std::vector<std::string> strings_after(const std::string& keys, const std::string& extra = "")
{
    return testing_support::screen_strings(keys, ODELAB_DATA_DIR, "--lang en " + extra);
}

bool has(const std::vector<std::string>& strings, const std::string& s)
{
    for (const std::string& t : strings)
        if (t == s)
            return true;
    return false;
}

// The labels of an axis of `spaces` tick spaces over [lo, hi].
std::vector<std::string> labels(double lo, double hi, int spaces, int decimals)
{
    std::vector<std::string> out;
    const float step = static_cast<float>((hi - lo) / spaces);
    for (int i = 0; i <= spaces; ++i) {
        char text[32];
        const double v = static_cast<float>(static_cast<long double>(step) * i + lo);
        std::snprintf(text, sizeof text, "%.*f", decimals,
            std::fabs(v) < 0.5 * std::pow(10.0, -decimals) ? 0.0 : v);
        out.push_back(text);
    }
    return out;
}

TEST(Zoom, AxesShowTheRangesAroundTheStartPoint)
{
    // System 9 on [-3, 3] x [-2, 2], its start point as the read-out shows.
    const double x0 = -2.0213904380798340, y0 = 1.0857143402099609;
    const struct {
        const char* keys;
        double factor;
        int dx, dy; // the labels' decimals: on y fewer where "-0.46" would
                    // be longer than the vertical strip's four characters
    } cases[] = {
        { "F7", 0.5, 2, 1 },
        { "F7 F7", 0.25, 2, 2 },
        { "F7 F7 F7 F7", 0.0625, 3, 2 },
        { "F8", 2, 1, 1 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keys);
        const std::vector<std::string> shown = strings_after(screen_of(9) + " " + c.keys);
        for (const std::string& l :
            labels(x0 - (x0 + 3) * c.factor, x0 + (3 - x0) * c.factor, 6, c.dx))
            EXPECT_TRUE(has(shown, l)) << "x " << l;
        for (const std::string& l :
            labels(y0 - (y0 + 2) * c.factor, y0 + (2 - y0) * c.factor, 4, c.dy))
            EXPECT_TRUE(has(shown, l)) << "y " << l;
        // The start point itself is unchanged.
        EXPECT_TRUE(has(shown, "-2.02139044")) << "start";
    }
}

TEST(Zoom, TheViewsUseTheZoomedRanges)
{
    // The Duffing lab's equilibria (0, 0), (1, 0) and (-1, 0): around the
    // start point (0.5, 0.5) on [-2, 2] x [-1.5, 1.5], halved the window is
    // [-0.75, 1.25] x [-0.5, 1]: (-1, 0) leaves it while (0, 0) and (1, 0)
    // stay; the F5 view lists only those inside.
    const std::vector<std::string> own = strings_after("x Down Down Enter Enter F5", kLab);
    EXPECT_TRUE(has(own, "(-1, 0)"));
    const std::vector<std::string> zoomed = strings_after("x Down Down Enter Enter F7 F5", kLab);
    EXPECT_TRUE(has(zoomed, "(0, 0)"));
    EXPECT_TRUE(has(zoomed, "(1, 0)"));
    EXPECT_FALSE(has(zoomed, "(-1, 0)"));
}

TEST(Zoom, TheViewsPageNamesTheKeys)
{
    const std::vector<std::string> page = strings_after(screen_of(1) + " F1");
    bool found = false;
    for (const std::string& s : page)
        found = found || (s.find("F7") != std::string::npos && s.find("Home") != std::string::npos);
    EXPECT_TRUE(found);
}

} // namespace
