// Shared set-up of the run tests (methods, exact solutions, region): a clean
// 640 x 350 colour screen with the program's windows and help lines, a
// scripted keyboard that feeds blocking reads from a list and can press a
// key at a given keyboard poll (to pause a run), and pictures of the phase
// window to compare.
#pragma once

#include <cstdint>
#include <cstdio>
#include <deque>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/config.h"
#include "demo/plot_window.h"
#include "experiment/catalogue.h"
#include "experiment/rhs.h"
#include "platform/backend.h"
#include "platform/graphics.h"
#include "platform/keyboard.h"
#include "toolkit/font.h"
#include "toolkit/sthelp.h"
#include "toolkit/window.h"

namespace harness {

constexpr uint16_t enter = 0x1C0D;
constexpr uint16_t esc = 0x011B;
constexpr uint16_t grey_plus = 0x4E2B;
constexpr uint16_t letter_a = 0x1E61;
constexpr uint16_t letter_b = 0x3062;

// Keys for blocking reads come from `keys`; `at_poll[n]` is pressed when the
// n-th kbhit finds the buffer empty. A run that outlives its script gets Esc
// and is marked, so that no test can hang or end the process.
class ScriptBackend : public Backend {
public:
    std::deque<uint16_t> keys;
    std::map<long, uint16_t> at_poll;
    long polls = 0;
    bool overrun = false;
    static constexpr long max_polls = 2'000'000;

    void wait_key() override
    {
        if (keys.empty()) {
            overrun = true;
            kbd::push_key(esc);
            return;
        }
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
    void delay(unsigned) override { }
};

// The phase window's outer rectangle (10, 30)-(400, 250).
constexpr int win_x0 = 10, win_y0 = 30, win_x1 = 400, win_y1 = 250;

using Picture = std::vector<uint8_t>;

inline Picture picture()
{
    Picture p;
    for (int y = win_y0; y <= win_y1; ++y)
        for (int x = win_x0; x <= win_x1; ++x)
            p.push_back(static_cast<uint8_t>(getpixel(x, y)));
    return p;
}

inline void restore(const Picture& p)
{
    size_t i = 0;
    for (int y = win_y0; y <= win_y1; ++y)
        for (int x = win_x0; x <= win_x1; ++x)
            putpixel(x, y, p[i++]);
}

// Empty when equal, else the count and the first few differing pixels.
inline std::string difference(const Picture& actual, const Picture& expected)
{
    std::string out;
    int n = 0;
    size_t i = 0;
    for (int y = win_y0; y <= win_y1; ++y)
        for (int x = win_x0; x <= win_x1; ++x, ++i)
            if (actual[i] != expected[i]) {
                if (++n <= 8) {
                    char line[80];
                    std::snprintf(
                        line, sizeof line, " (%d,%d) got %d want %d", x, y, actual[i], expected[i]);
                    out += line;
                }
            }
    if (n == 0)
        return {};
    return std::to_string(n) + " pixels differ:" + out;
}

inline long changed(const Picture& before, const Picture& after)
{
    long n = 0;
    for (size_t i = 0; i < before.size(); ++i)
        n += before[i] != after[i];
    return n;
}

struct Range {
    double minX, maxX, minY, maxY;
};

// A clean colour screen with the program's windows and help lines; the
// scripted keyboard is `keys()`.
class RunTest : public ::testing::Test {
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
        kbd::reset();
        kcr = 1;
        Dx = 0;
        Dy = 0;
        ExCol = 4;
        int driver = EGA;
        int mode = EGAHI;
        initgraph(&driver, &mode, "");
        define_program_windows();
        define_program_help_lines();
        N_Kadr = 1;
        auto b = std::make_unique<ScriptBackend>();
        m_keys = b.get();
        set_backend(std::move(b));
    }
    void TearDown() override
    {
        set_backend(nullptr);
        kbd::reset();
        closegraph();
    }

    ScriptBackend& keys() { return *m_keys; }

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

    // The help line on show: the last message of a run.
    static int shown_help()
    {
        for (int i = 0; i < 30; ++i)
            if (sss == &StH[i])
                return i;
        return -1;
    }

private:
    ScriptBackend* m_keys = nullptr;
};

} // namespace harness
