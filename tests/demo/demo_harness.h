// Set-up of the demonstration tests: the screen fixture with the
// demonstration's state reset, the readable font in both slots (a test can
// read back the text drawn at a place) and colours of their own for the
// solution lines and the delta sign.
#pragma once

#include <cstdint>
#include <gtest/gtest.h>

#include "core/config.h"
#include "core/navigation.h"
#include "demo/afto_meth.h"
#include "demo/reset.h"
#include "experiment/rhs.h"
#include "platform/graphics.h"
#include "platform/key_tables.h"
#include "platform/keyboard.h"
#include "plot/catalogue.h"
#include "plot/plot_window.h"
#include "tests/support/fonts.h"
#include "tests/support/screen_fixture.h"
#include "tests/support/test_support.h"
#include "toolkit/font.h"
#include "toolkit/sthelp.h"
#include "toolkit/window.h"

namespace demo_harness {

using keys::down;
using keys::enter;
using keys::esc;
using keys::pgdn;
using keys::pgup;
using keys::right;
using keys::up;
using testing_support::capture;
using testing_support::read_text;
using testing_support::Rect;
using testing_support::same_picture;

// The plot area of the phase window, inside its inner outline.
constexpr int area_x0 = 19, area_y0 = 36, area_x1 = 391, area_y1 = 244;

inline long count_colour(
    unsigned c, int x0 = area_x0, int y0 = area_y0, int x1 = area_x1, int y1 = area_y1)
{
    long n = 0;
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x)
            n += getpixel(x, y) == c;
    return n;
}

// Colours of the tests: the solution lines and the delta sign differ from
// every colour of the phase window (background 7, outlines 8 and 1).
constexpr int solution_colour = 2;
constexpr int delta_colour = 4;

class DemoTest : public testing_support::ScreenFixture {
protected:
    void reset_layers() override { demo_reset(); }
    void configure() override
    {
        ShtCol = solution_colour;
        ExCol = delta_colour;
        k5chf = 3;
        k5ch = 14;
        k7chf = 3;
        k7ch = 14;
    }
    void SetUp() override
    {
        ScreenFixture::SetUp();
        m_dir.write("read.fnt", testing_support::readable_font());
        ASSERT_EQ(LoadFont(m_dir.file("read.fnt").c_str(), 0), 0);
        ASSERT_EQ(LoadFont(m_dir.file("read.fnt").c_str(), 1), 0);
        ASSERT_EQ(UseFont(1, 14), 0);
    }

    testing_support::TempDir& dir() { return m_dir; }

private:
    testing_support::TempDir m_dir;
};

} // namespace demo_harness
