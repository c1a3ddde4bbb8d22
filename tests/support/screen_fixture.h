// The screen fixture of the in-process screen tests: the program's screens
// started as the program starts them, its two font slots loaded, and for
// the whole-screen tests a clean colour screen with the program's windows
// and help lines, the scripted keyboard, and pictures of the phase window
// to compare.
#pragma once

#include <cstdint>
#include <gtest/gtest.h>
#include <memory>
#include <string>

#include "core/config.h"
#include "platform/backend.h"
#include "platform/graphics.h"
#include "platform/png_writer.h"
#include "tests/support/fonts.h"
#include "tests/support/picture_compare.h"
#include "tests/support/script_keys.h"
#include "tests/support/test_support.h"
#include "toolkit/font.h"
#include "toolkit/reset.h"
#include "toolkit/sthelp.h"
#include "toolkit/window.h"

namespace testing_support {

// A display as the configuration names it: colour EGA 640 x 350 (display
// type 1) or Hercules monochrome 720 x 348 (type 3), and where the 640 x
// 350 layout lies on it.
struct Display {
    bool colour;
    int dx, dy;
};
constexpr Display kColourDisplay = { true, 0, 1 };
constexpr Display kMonochromeDisplay = { false, 40, 0 };

// Opens the graphics of `d` and sets the configuration's display values
// (the state of the layers is the caller's to reset first).
inline void start_screen(Display d)
{
    int driver = d.colour ? EGA : HERCMONO;
    int mode = d.colour ? EGAHI : HERCMONOHI;
    initgraph(&driver, &mode, "");
    kcr = d.colour ? 1 : 0;
    Dx = d.dx;
    Dy = d.dy;
    pxmax = getmaxx();
    pymax = getmaxy();
}

// Writes the two fonts into `dir` and loads them: the 8-row one into slot
// 0, the 14-row one into slot 1.
inline testing::AssertionResult load_fonts(
    const TempDir& dir, const std::string& font8, const std::string& font14)
{
    dir.write("f8.fnt", font8);
    dir.write("f14.fnt", font14);
    if (const int e = LoadFont(dir.file("f8.fnt").c_str(), 0); e != 0)
        return testing::AssertionFailure() << "the 8-row font: error " << e;
    if (const int e = LoadFont(dir.file("f14.fnt").c_str(), 1); e != 0)
        return testing::AssertionFailure() << "the 14-row font: error " << e;
    return testing::AssertionSuccess();
}

// The fixture of the toolkit's screen tests: the toolkit reset, a display
// started (colour unless a test starts another), a temporary working
// directory and a font pair in it loaded, solid glyphs unless a test names
// others.
class FontScreenTest : public ::testing::Test {
protected:
    void SetUp() override { start(kColourDisplay); }
    void TearDown() override { toolkit_reset(); }

    virtual std::string font8() const { return solid_font(8); }
    virtual std::string font14() const { return solid_font(14); }

    void start(Display d)
    {
        toolkit_reset();
        start_screen(d);
        m_dir.enter();
        ASSERT_TRUE(load_fonts(m_dir, font8(), font14()));
    }

    TempDir m_dir;
};

// The phase window's outer rectangle.
constexpr Rect kPhaseWindow = { 10, 30, 400, 250 };

// The pixels of a rectangle of the screen.
inline IndexedImage capture(Rect r = kPhaseWindow)
{
    IndexedImage p;
    p.width = r.x1 - r.x0 + 1;
    p.height = r.y1 - r.y0 + 1;
    for (int y = r.y0; y <= r.y1; ++y)
        for (int x = r.x0; x <= r.x1; ++x)
            p.pixels.push_back(static_cast<uint8_t>(getpixel(x, y)));
    return p;
}

// Puts a captured rectangle back on the screen.
inline void restore(const IndexedImage& p, Rect r = kPhaseWindow)
{
    size_t i = 0;
    for (int y = r.y0; y <= r.y1; ++y)
        for (int x = r.x0; x <= r.x1; ++x)
            putpixel(x, y, p.pixels[i++]);
}

// The fixture; a test class names the reset of its own layer (which resets
// every layer below) with `reset_layers`, and sets the configuration it
// wants in `configure` (the windows and help lines take their colours from
// it).
class ScreenFixture : public ::testing::Test {
protected:
    virtual void reset_layers() = 0;
    virtual void configure() { }

    void SetUp() override
    {
        reset_layers();
        configure();
        // The layout at the screen's top-left corner: screen and layout
        // coordinates are the same.
        start_screen({ true, 0, 0 });
        define_program_windows();
        define_program_help_lines();
        auto b = std::make_unique<ScriptBackend>();
        m_keys = b.get();
        set_backend(std::move(b));
    }
    void TearDown() override
    {
        // A test whose program asked for more keys than its script holds
        // has gone wrong, whatever it checked.
        if (backend() == m_keys) {
            EXPECT_FALSE(m_keys->overrun) << "the program outlived its key script";
        }
        set_backend(nullptr);
        reset_layers();
        closegraph();
    }

    ScriptBackend& keys() { return *m_keys; }

    // The help line on show: the last message of a run.
    static int shown_help()
    {
        for (int i = 0; i < 30; ++i)
            if (sss == &StH[i])
                return i;
        return -1;
    }

    // Whether two captures of the phase window are the same; on a mismatch
    // the failure names the pictures written.
    static testing::AssertionResult same_phase_picture(
        const IndexedImage& actual, const IndexedImage& expected)
    {
        return same_picture(actual, expected, kPhaseWindow.x0, kPhaseWindow.y0);
    }

private:
    ScriptBackend* m_keys = nullptr;
};

} // namespace testing_support
