// The stability view (F3) and the page of the views (F1) of the experiment
// screen, through the whole program: on the stiff lab the read-out names
// Euler's largest stable step 2/k = 0.04 and RK4's real-axis limit 2.785,
// and the trail of Euler's run lies outside Euler's region at h = 0.05 and
// inside at h = 0.03; Esc puts the experiment screen back pixel for pixel.
#include <cstdlib>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "tests/support/screen_texts.h"
#include "tests/support/test_support.h"

namespace {

using testing_support::run_odelab;
using testing_support::shell_quote;

const std::string stiff_lab
    = "--lab " + shell_quote(std::string(ODELAB_SOURCE_DIR) + "/data/labs/stiff.toml");

// The experiment screen of the stiff lab with its step moved up `rights`
// times by 0.005 from 0.01.
std::string at_step(int rights)
{
    std::string keys = "x Down Down Enter Enter Down Down Down Enter";
    for (int i = 0; i < rights; ++i)
        keys += " Right";
    return keys + " Enter";
}

// The strings on the screen after `keys`, and its picture.
struct Reading {
    testing_support::ScreenRun run;
    std::vector<testing_support::ScreenEntry> texts;

    // The string that stands right of `label` on the same line, at x.
    std::string at(int x, const std::string& label) const
    {
        int row = -1;
        for (const auto& e : texts)
            if (e.kind == 'T' && e.text == label)
                row = e.box.y1;
        for (const auto& e : texts)
            if (e.kind == 'T' && e.box.x0 >= x && e.box.x0 <= x + 4 && row >= 0
                && std::abs(e.box.y1 - row) <= 3)
                return e.text;
        return "";
    }
};

Reading read_screen(const std::string& keys)
{
    testing_support::TempDir dir;
    Reading r;
    r.run = run_odelab(keys, ODELAB_DATA_DIR,
        "--lang en " + stiff_lab + " --text-log " + shell_quote(dir.file("texts")));
    EXPECT_EQ(r.run.run.status, 0) << r.run.run.err;
    std::string error;
    EXPECT_TRUE(testing_support::parse_screen_texts(
        testing_support::read_file(dir.file("texts")), r.texts, error))
        << error;
    return r;
}

// The read-out's columns (text boxes begin at these pixels).
constexpr int kGrowth = 400, kStep = 472, kLimit = 544;

TEST(StabilityView, TheStiffLabsReadOutAndTrail)
{
    struct Case {
        int rights;
        const char* step;
        const char* growth; // |R(h lambda)| of Euler: |1 - 50 h|
        int trail_x; // the pixel of h lambda = -50 h on the real axis
        int colour; // 12 outside Euler's region, 2 inside
    };
    const Case cases[] = {
        { 8, "0.05", "1.5", 18 + 48, 12 },
        { 4, "0.03", "0.5", 18 + 96, 2 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.step);
        const Reading r = read_screen(at_step(c.rights) + " F3");
        ASSERT_TRUE(r.run.has_image);
        EXPECT_EQ(r.at(kGrowth, "Euler"), c.growth);
        EXPECT_EQ(r.at(kStep, "Euler"), "0.04");
        EXPECT_EQ(r.at(kLimit, "Euler"), "2");
        EXPECT_EQ(r.at(kLimit, "Runge-Kutta"), "2.785");
        EXPECT_EQ(r.at(kStep, "Impl. Euler"), "any");
        // The trail in the plane: points of its colour only, about h lambda.
        int count = 0, other = 0;
        long sum_x = 0;
        for (int y = 58; y <= 304; ++y)
            for (int x = 18; x <= 258; ++x) {
                const int p = r.run.image.at(x, y);
                if (p == c.colour) {
                    ++count;
                    sum_x += x;
                } else if (p == 14 - c.colour) {
                    ++other;
                }
            }
        ASSERT_GT(count, 0);
        EXPECT_EQ(other, 0);
        EXPECT_NEAR(static_cast<double>(sum_x) / count, c.trail_x, 2);
    }
    // Doubling 0.03 twice in the view passes the limit: 0.12 is outside.
    const Reading doubled = read_screen(at_step(4) + " F3 PgUp PgUp");
    EXPECT_EQ(doubled.at(kGrowth, "Euler"), "5");
    const Reading halved = read_screen(at_step(8) + " F3 PgDn");
    EXPECT_EQ(halved.at(kGrowth, "Euler"), "0.25");
}

// Esc from the view and from the page leaves the experiment screen exactly
// as it was, a trajectory drawn on it included.
TEST(StabilityView, EscPutsTheExperimentScreenBack)
{
    const std::string before
        = "x Down Down Enter Enter Down Down Down Down Down Enter Enter poll:100000000 Esc";
    const auto plain = run_odelab(before, ODELAB_DATA_DIR, stiff_lab);
    for (const char* round : { " F3 PgUp Esc", " F1 Esc", " F3 Esc F1 Esc" }) {
        SCOPED_TRACE(round);
        const auto back = run_odelab(before + round, ODELAB_DATA_DIR, stiff_lab);
        ASSERT_TRUE(back.has_image && plain.has_image);
        EXPECT_TRUE(testing_support::same_picture(back.image, plain.image));
    }
    // The view is not the experiment screen: F3 changes the picture.
    const auto view = run_odelab(before + " F3", ODELAB_DATA_DIR, stiff_lab);
    EXPECT_FALSE(testing_support::same_picture(view.image, plain.image));
}

} // namespace
