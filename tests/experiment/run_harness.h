// Set-up of the run tests (methods, exact solutions, region): the screen
// fixture with the experiment's state reset and equations made current with
// given ranges and steps.
#pragma once

#include <cstdint>
#include <gtest/gtest.h>
#include <vector>

#include "core/config.h"
#include "experiment/reset.h"
#include "experiment/rhs.h"
#include "platform/graphics.h"
#include "platform/key_tables.h"
#include "platform/keyboard.h"
#include "plot/catalogue.h"
#include "plot/plot_window.h"
#include "tests/support/ranges.h"
#include "tests/support/screen_fixture.h"
#include "toolkit/font.h"
#include "toolkit/sthelp.h"
#include "toolkit/window.h"

namespace harness {

using testing_support::capture;
using testing_support::differing_pixels;
using testing_support::Range;
using testing_support::restore;

class RunTest : public testing_support::ScreenFixture {
protected:
    void reset_layers() override { experiment_reset(); }
    void configure() override
    {
        ExCol = 4;
        N_Kadr = 1;
    }

    // Makes equation eq current with the given ranges, draws the empty phase
    // window and places the default start point and origin pixel; the cursor
    // marker is taken away again so that only the run draws.
    void prepare(int eq, Range r, float H0 = 0.05f, float E0 = 0.001f)
    {
        N_prim = static_cast<int16_t>(eq);
        origin.minX = r.minX;
        origin.maxX = r.maxX;
        origin.minY = r.minY;
        origin.maxY = r.maxY;
        origin.H0 = H0;
        origin.E0 = E0;
        origin.hmin = 0.001f;
        origin.hmax = 1e30f;
        origin.emin = 1e-30f;
        origin.emax = 1e30f;
        origin.step = 0.001f;
        ASSERT_EQ(UseWind(5), 0);
        out_wind();
        ASSERT_EQ(window_22_30(5), 0);
        deact_bar_cursor(5);
        UseWind(5);
    }
};

// A pixel a run changed, at its screen place.
struct Lit {
    int x, y, colour;
};

// The pixels that differ between two captures of the phase window, at their
// screen places, with the colour of `after`.
inline std::vector<Lit> changed(const IndexedImage& before, const IndexedImage& after)
{
    std::vector<Lit> lit;
    for (int y = 0; y < before.height; ++y)
        for (int x = 0; x < before.width; ++x)
            if (before.at(x, y) != after.at(x, y))
                lit.push_back({ x + testing_support::kPhaseWindow.x0,
                    y + testing_support::kPhaseWindow.y0, after.at(x, y) });
    return lit;
}

} // namespace harness
