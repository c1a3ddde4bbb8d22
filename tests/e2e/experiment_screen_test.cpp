// The way into the experiment and back, seen from outside: the program run
// in the scripted display from the shipped data, on a colour and on a
// monochrome display.
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "tests/support/test_support.h"

namespace {

using testing_support::TempDir;

// The title page, then the main menu's third item: the equation choice.
const std::string kToChoice = "Enter Down Down Enter";
// Equation 1 on the choice screen: the experiment screen.
const std::string kToExperiment = kToChoice + " Enter";

class ExperimentScreen : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override
    {
        testing_support::copy_dir(ODELAB_DATA_DIR, m_data.path());
        m_data.write("bgi_way.dat", GetParam());
    }

    testing_support::ScreenRun run(const std::string& keys) const
    {
        auto r = testing_support::run_odelab(keys, m_data.path());
        EXPECT_EQ(r.run.status, 0) << r.run.out;
        EXPECT_TRUE(r.has_image);
        return r;
    }
    // The pixels of a rectangle of the 640 x 350 layout.
    static std::vector<uint8_t> area(
        const testing_support::ScreenRun& r, int x0, int y0, int x1, int y1)
    {
        std::vector<uint8_t> p;
        if (!r.has_image)
            return p;
        const int dx = (r.image.width - 640) / 2;
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x)
                p.push_back(r.image.at(x + dx, y));
        return p;
    }
    static std::vector<uint8_t> start_point_area(const testing_support::ScreenRun& r)
    {
        return area(r, 445, 197, 630, 250); // the "X0:" and "Y0:" panels
    }
    static std::vector<uint8_t> phase_window(const testing_support::ScreenRun& r)
    {
        return area(r, 10, 30, 400, 250);
    }

    TempDir m_data;
};

TEST_P(ExperimentScreen, EscOnTheChoiceReturnsToTheMainMenu)
{
    const auto back = run(kToChoice + " Esc");
    EXPECT_NE(back.image.pixels, run(kToChoice).image.pixels);
    // On the main menu F10 ends the program: the Down after it is never read.
    EXPECT_EQ(run(kToChoice + " Esc F10 Down").image.pixels, back.image.pixels);
}

TEST_P(ExperimentScreen, F10OnTheExperimentReturnsStraightToTheMainMenu)
{
    const auto experiment = run(kToExperiment);
    const auto back = run(kToExperiment + " F10");
    EXPECT_NE(back.image.pixels, experiment.image.pixels);
    EXPECT_EQ(back.image.pixels, run(kToChoice + " Esc").image.pixels);
    EXPECT_EQ(run(kToExperiment + " F10 F10 Down").image.pixels, back.image.pixels);
}

TEST_P(ExperimentScreen, EscOnTheChoiceFromTheExperimentPutsTheStartPointBack)
{
    const auto fresh = run(kToExperiment);
    // Item 3: the start point two pixels left.
    const std::string moved = kToExperiment + " Down Down Enter Left Enter";
    EXPECT_NE(start_point_area(run(moved)), start_point_area(fresh));
    // Item 1, then Esc on the choice screen: the screen for the same equation
    // again, the start point where the phase window puts it.
    const auto redrawn = run(moved + " Up Up Enter Esc");
    EXPECT_EQ(start_point_area(redrawn), start_point_area(fresh));
    EXPECT_EQ(phase_window(redrawn), phase_window(fresh));
}

INSTANTIATE_TEST_SUITE_P(Displays, ExperimentScreen, ::testing::Values("1 bgi\n", "3 bgi\n"),
    [](const auto& info) { return info.index == 0 ? "Colour" : "Monochrome"; });

} // namespace
