// Step and tolerance entry driven by BIOS key words in the key buffer.
#include <gtest/gtest.h>
#include <initializer_list>
#include <string>

#include "core/config.h"
#include "experiment/param_entry.h"
#include "experiment/reset.h"
#include "platform/graphics.h"
#include "platform/keyboard.h"
#include "plot/catalogue.h"
#include "tests/support/screen_fixture.h"
#include "tests/support/script_keys.h"
#include "tests/support/test_support.h"
#include "toolkit/font.h"
#include "toolkit/sthelp.h"
#include "toolkit/window.h"

namespace {

using keys::ctrl_left;
using keys::ctrl_right;
using keys::enter;
using keys::esc;
using keys::grey_plus;
using keys::left;
using keys::right;
const uint16_t letter_a = testing_support::letter('a');
const uint16_t shift_plus = testing_support::letter('+'); // "+" of the main keyboard
const uint16_t equals = testing_support::letter('='); // the same key without Shift
// Alt with the grey "+": the scan code alone.
constexpr uint16_t alt_grey_plus = 0x4E00;

class ParamEntryTest : public testing_support::ScreenFixture {
protected:
    void reset_layers() override { experiment_reset(); }
    void SetUp() override
    {
        ScreenFixture::SetUp();
        // A font whose glyphs are full blocks, so that a read-out is visible.
        std::string font = { 8, 8 };
        // These 2048 set bytes follow the two header bytes: 256 glyphs of 8 one-byte rows. With no
        // clear bit in any glyph, a pixel test need not know the character's shape.
        font.append(256 * 8, '\xFF');
        m_dir.write("block.fnt", font);
        // A fatal failure here makes googletest skip the test body, so the pixel checks don't run
        // without the font. Slot 1 is the one UseFont selects later.
        ASSERT_EQ(LoadFont(m_dir.file("block.fnt").c_str(), 1), 0);
        // The status line of the sign change, in colours of its own.
        LoadStHelp(25, "+", -1, -1, -1, 3, 4, 0, 0, 0, 0, 0, 0, 0, 0, 0);

        origin.hmin = 0.01f;
        origin.hmax = 0.1f;
        origin.emin = 0.0001f;
        origin.emax = 0.01f;
        origin.step = 0.01f;
        origin.H0 = 0.02f;
        origin.E0 = 0.001f;
    }
    // The whole dialogue is queued before the routine under test runs, so a list must finish with
    // a key that ends it: Enter for paramets, which ignores Esc, and Enter or Esc for step.
    static void push(std::initializer_list<uint16_t> words)
    {
        for (uint16_t w : words)
            ASSERT_TRUE(kbd::push_key(w));
    }

    testing_support::TempDir m_dir;
};

TEST_F(ParamEntryTest, StepKeysAndBounds)
{
    struct Case {
        float h0;
        // This is a view of an array that lives as long as the table, because the table is
        // brace-initialised in place. In a std::vector filled from such braces the lists would
        // dangle.
        std::initializer_list<uint16_t> keys;
        float expected;
        const char* what;
    };
    // Left keys lower the signed value and Right keys raise it, hence Ctrl+Left takes 0.04 to 0.02
    // but -0.04 to -0.08. A magnitude at or past a bound is put one increment inside: -0.02 + 0.01
    // gives -0.01, which becomes -0.02.
    const Case cases[] = {
        { 0.02f, { left, enter }, 0.02f, "0.01 is within eps of the lower bound: one step in" },
        { 0.02f, { grey_plus, enter }, -0.02f, "grey + flips the sign" },
        { 0.02f, { shift_plus, enter }, -0.02f, "the main row's + flips too" },
        { 0.02f, { alt_grey_plus, enter }, -0.02f, "grey + with Alt flips" },
        { 0.02f, { shift_plus, grey_plus, enter }, 0.02f, "both + keys flip back" },
        { 0.02f, { equals, enter }, 0.02f, "= on the + key does not flip" },
        { 0.0f, { ctrl_left, enter }, 0.02f, "Ctrl+Left on 0: lower bound plus step" },
        { 0.04f, { ctrl_left, enter }, 0.02f, "Ctrl+Left halves" },
        { 0.04f, { ctrl_right, enter }, 0.08f, "Ctrl+Right doubles" },
        { -0.04f, { ctrl_left, enter }, -0.08f, "Ctrl+Left doubles a negative step" },
        { -0.04f, { ctrl_right, enter }, -0.02f, "Ctrl+Right halves a negative step" },
        { 0.02f, { right, right, enter }, 0.04f, "Right adds the increment" },
        { -0.02f, { right, enter }, -0.02f, "the magnitude stays above the lower bound" },
        { 0.02f, { esc, letter_a, right, enter }, 0.03f, "Esc and other keys change nothing" },
        { 0.5f, { letter_a, enter }, 0.09f, "a value beyond the upper bound is put one step in" },
        { -0.5f, { enter }, -0.09f, "likewise for a negative value" },
    };
    for (const Case& c : cases) {
        origin.H0 = c.h0;
        push(c.keys);
        paramets(23);
        EXPECT_NEAR(origin.H0, c.expected, 1e-7) << c.what;
        EXPECT_EQ(origin.E0, 0.001f) << c.what;
        // A word left in the buffer would be read by the next case.
        EXPECT_EQ(kbd::pending(), 0) << c.what;
    }
    // The exact float of the bounds example.
    origin.H0 = 0.02f;
    push({ left, enter });
    paramets(23);
    // Doubling a float is exact, so the bound 0.01f plus the increment 0.01f is 0.02f to the last
    // bit and needs no tolerance.
    EXPECT_EQ(origin.H0, 0.02f);
}

TEST_F(ParamEntryTest, UpperBoundHoldsOneIncrementInside)
{
    origin.H0 = 0.05f;
    // Seven increments would make 0.12; the result is held at 0.1 - 0.01 = 0.09.
    push({ right, right, right, right, right, right, right, enter });
    paramets(23);
    EXPECT_NEAR(origin.H0, 0.09, 1e-7);
}

TEST_F(ParamEntryTest, ToleranceUsesItsOwnBounds)
{
    origin.E0 = 0.005f;
    origin.step = 0.001f;
    // Six increments of 0.001 would reach 0.011, past emax, so 0.01 - 0.001 = 0.009 is expected.
    // The step's own range begins at 0.01 and could not give that value.
    push({ right, right, right, right, right, right, enter });
    paramets(24);
    EXPECT_NEAR(origin.E0, 0.009, 1e-7);
    EXPECT_EQ(origin.H0, 0.02f);
}

TEST_F(ParamEntryTest, ValueIsShownInTheFieldAndEndsInThePanelColour)
{
    push({ right, enter });
    UseWind(23);
    UseFont(1, 14);
    paramets(23);
    // "0.03000" in window 21 at offset (7, 7): cells of rows 300..307 from x 107.
    EXPECT_EQ(getpixel(107, 300), static_cast<unsigned>(frame[23].cr2));
    // Characters advance by 9 pixels, so the seventh starts at 107 + 54 = 161 and its last column
    // is 168. This is the bottom right pixel of the read-out.
    EXPECT_EQ(getpixel(107 + 7 * 9 - 2, 307), static_cast<unsigned>(frame[23].cr2));
    EXPECT_EQ(cp, frame[23].cr2);
}

TEST_F(ParamEntryTest, SignChangeBeforeARun)
{
    struct Case {
        float h0;
        std::initializer_list<uint16_t> keys;
        float expected;
        int colour_after; // Enter redraws in the panel colour; Esc leaves help 25's
        const char* what;
    };
    // If the arrows worked as in paramets, Left would be bounded back to 0.02 and Right would then
    // give 0.03, so 0.02 shows that they are ignored. The start 0.005 turns into -0.005, which is
    // too small and becomes -(0.01 + 0.01).
    const Case cases[] = {
        { 0.02f, { grey_plus, enter }, -0.02f, 1, "grey + then Enter" },
        { 0.02f, { grey_plus, grey_plus, esc }, 0.02f, 4, "twice then Esc" },
        { 0.02f, { shift_plus, enter }, -0.02f, 1, "the main row's + then Enter" },
        { -0.02f, { shift_plus, esc }, 0.02f, 4, "the main row's + then Esc" },
        { 0.02f, { equals, enter }, 0.02f, 1, "= changes nothing" },
        { 0.02f, { left, right, enter }, 0.02f, 1, "arrows change nothing" },
        { 0.005f, { grey_plus, esc }, -0.02f, 4, "a step below the bound comes back inside" },
        { 0.02f, { esc }, 0.02f, 4, "Esc alone" },
    };
    for (const Case& c : cases) {
        origin.H0 = c.h0;
        push(c.keys);
        step();
        EXPECT_NEAR(origin.H0, c.expected, 1e-7) << c.what;
        EXPECT_EQ(cp, c.colour_after) << c.what;
        EXPECT_EQ(kbd::pending(), 0) << c.what;
    }
}

} // namespace
