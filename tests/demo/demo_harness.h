// Shared set-up of the demonstration tests: a clean 640 x 350 colour screen
// with the program's windows and help lines, a scripted keyboard that feeds
// blocking reads from a list (and can press a key at a given keyboard poll),
// a record of the pauses, and a font whose glyph rows spell their own code
// so that a test can read back the text drawn at a place.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/config.h"
#include "demo/afto_meth.h"
#include "demo/plot_window.h"
#include "experiment/catalogue.h"
#include "experiment/navigation.h"
#include "experiment/rhs.h"
#include "platform/backend.h"
#include "platform/graphics.h"
#include "platform/keyboard.h"
#include "tests/support/test_support.h"
#include "toolkit/font.h"
#include "toolkit/sthelp.h"
#include "toolkit/window.h"

namespace demo_harness {

// BIOS words of the keys the tests press.
constexpr uint16_t enter = 0x1C0D;
constexpr uint16_t esc = 0x011B;
constexpr uint16_t up = 0x4800;
constexpr uint16_t down = 0x5000;
constexpr uint16_t right = 0x4D00;
constexpr uint16_t pgup = 0x4900;
constexpr uint16_t pgdn = 0x5100;
constexpr uint16_t letter_i = 0x1749; // "I", code 73
constexpr uint16_t letter_q = 0x1051; // "Q", code 81
constexpr uint16_t letter_a = 0x1E61;

// Blocking reads take the next key of `keys`; `before_key[n]` runs just
// before the n-th key (from 0) is handed over; `at_poll[n]` is pressed when
// the n-th kbhit finds the buffer empty. A program that outlives its script
// gets Esc and `overrun` is set, so that no test can hang.
class ScriptBackend : public Backend {
public:
    std::deque<uint16_t> keys;
    std::map<size_t, std::function<void()>> before_key;
    std::map<long, uint16_t> at_poll;
    std::vector<unsigned> delays;
    std::function<void()> on_delay;
    size_t handed = 0;
    long polls = 0;
    bool overrun = false;
    static constexpr long max_polls = 1'000'000;

    // Forgets the script and everything recorded.
    void clear()
    {
        keys.clear();
        before_key.clear();
        at_poll.clear();
        delays.clear();
        handed = 0;
        polls = 0;
        overrun = false;
    }

    void wait_key() override
    {
        if (keys.empty()) {
            overrun = true;
            kbd::push_key(esc);
            return;
        }
        if (const auto it = before_key.find(handed); it != before_key.end())
            it->second();
        ++handed;
        kbd::push_key(keys.front());
        keys.pop_front();
    }
    bool poll_key() override
    {
        if (polls > max_polls) {
            overrun = true;
            kbd::push_key(esc);
            return true;
        }
        const auto it = at_poll.find(polls);
        if (it == at_poll.end())
            return false;
        kbd::push_key(it->second);
        at_poll.erase(it);
        return true;
    }
    void on_kbhit() override { ++polls; }
    void delay(unsigned ms) override
    {
        delays.push_back(ms);
        if (on_delay)
            on_delay();
    }
};

// An 8 x 8 font whose every glyph row is the glyph's own code (codes 13 and
// 26 stay blank: a DOS text stream cannot hold them).
inline std::string readable_font()
{
    std::string bytes = { 8, 8 };
    for (int c = 0; c < 256; ++c)
        bytes.append(8, c == 13 || c == 26 ? '\0' : static_cast<char>(c));
    return bytes;
}

// The n characters drawn with the readable font from the cell whose left
// edge is x and whose top row is top, spacing pixels apart, in colour c.
inline std::string read_text(int x, int top, int n, unsigned c, int spacing = 0)
{
    std::string s;
    for (int i = 0; i < n; ++i) {
        int code = 0;
        for (int b = 0; b < 8; ++b)
            code = code << 1 | (getpixel(x + i * (8 + spacing) + b, top) == c ? 1 : 0);
        s += static_cast<char>(code);
    }
    return s;
}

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

using Picture = std::vector<uint8_t>;

inline Picture picture(int x0, int y0, int x1, int y1)
{
    Picture p;
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x)
            p.push_back(static_cast<uint8_t>(getpixel(x, y)));
    return p;
}

// The help line on show.
inline int shown_help()
{
    for (int i = 0; i < 30; ++i)
        if (sss == &StH[i])
            return i;
    return -1;
}

// Colours of the tests: the solution lines and the delta sign differ from
// every colour of the phase window (background 7, outlines 8 and 1).
constexpr int solution_colour = 2;
constexpr int delta_colour = 4;

// A clean colour screen with the program's windows and help lines, the
// readable font in both slots and the scripted keyboard `keys()`.
class DemoTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        graphics_reset();
        window_reset();
        font_reset();
        sthelp_reset();
        catalogue_reset();
        rhs_reset();
        plot_window_reset();
        navigation_reset();
        afto_meth_reset();
        kbd::reset();
        kcr = 1;
        Dx = 0;
        Dy = 0;
        ShtCol = solution_colour;
        ExCol = delta_colour;
        k5chf = 3;
        k5ch = 14;
        k7chf = 3;
        k7ch = 14;
        int driver = EGA;
        int mode = EGAHI;
        initgraph(&driver, &mode, "");
        pxmax = getmaxx();
        pymax = getmaxy();
        define_program_windows();
        define_program_help_lines();
        m_dir.write("read.fnt", readable_font());
        ASSERT_EQ(LoadFont(m_dir.file("read.fnt").c_str(), 0), 0);
        ASSERT_EQ(LoadFont(m_dir.file("read.fnt").c_str(), 1), 0);
        ASSERT_EQ(UseFont(1, 14), 0);
        auto b = std::make_unique<ScriptBackend>();
        m_keys = b.get();
        set_backend(std::move(b));
    }
    void TearDown() override
    {
        set_backend(nullptr);
        kbd::reset();
        font_reset();
        closegraph();
    }

    ScriptBackend& keys() { return *m_keys; }
    testing_support::TempDir& dir() { return m_dir; }

private:
    testing_support::TempDir m_dir;
    ScriptBackend* m_keys = nullptr;
};

} // namespace demo_harness
