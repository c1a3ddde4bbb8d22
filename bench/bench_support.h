// What the benchmarks of the methods share, natively and in the browser: a
// run of meth stopped by a key after a fixed number of steps, its set-up on
// one equation, and the steps alone without drawing.
#pragma once

#include <cstdint>
#include <memory>

#include "core/config.h"
#include "experiment/methods.h"
#include "experiment/reset.h"
#include "platform/backend.h"
#include "platform/graphics.h"
#include "platform/key_tables.h"
#include "platform/keyboard.h"
#include "plot/catalogue.h"
#include "plot/plot_window.h"
#include "toolkit/sthelp.h"
#include "toolkit/window.h"

namespace bench {

constexpr long steps_per_run = 100000;

// Enter for the step sign, then Esc at the pause that the key pressed at
// poll steps_per_run + 1 makes.
class RunBackend : public Backend {
public:
    long polls = 0;
    bool sign_read = false;

    void wait_key() override
    {
        kbd::push_key(sign_read ? keys::esc : keys::enter);
        sign_read = true;
    }
    bool poll_key() override
    {
        if (polls != steps_per_run + 1)
            return false;
        kbd::push_key(keys::ascii_word('a'));
        return true;
    }
    void on_kbhit() override { ++polls; }
    void delay(unsigned) override { }
};

// The experiment screen on equation eq with the phase window's ranges
// [-range_x, range_x] x [min_y, max_y], the step h0 and the start (x0, y0).
inline void set_up(
    int eq, double range_x, double min_y, double max_y, float h0, double x0, double y0)
{
    experiment_reset();
    int driver = EGA, mode = EGAHI;
    initgraph(&driver, &mode, "");
    kcr = 1;
    Dx = Dy = 0;
    define_program_windows();
    define_program_help_lines();
    N_Kadr = 1;
    N_prim = static_cast<int16_t>(eq);
    origin.minX = -range_x;
    origin.maxX = range_x;
    origin.minY = min_y;
    origin.maxY = max_y;
    origin.H0 = h0;
    origin.E0 = 1e-9f; // method 3 keeps a small step and stays inside
    origin.hmin = 1e-9f;
    origin.hmax = 1;
    origin.step = 1e-9f;
    UseWind(5);
    out_wind();
    window_22_30(5);
    origin.currentX = x0;
    origin.currentY = y0;
}

// One run of method mt as set up, to the pause after steps_per_run steps or
// out of the window; the number of steps it made.
inline long run_once(int mt)
{
    auto b = std::make_unique<RunBackend>();
    RunBackend* keys = b.get();
    set_backend(std::move(b));
    KKK = 0;
    meth(mt);
    const long steps = keys->polls > steps_per_run ? steps_per_run : keys->polls;
    set_backend(nullptr);
    kbd::reset();
    return steps;
}

// steps_per_run steps of method mt on equation 4 from (-1.9, 0.5), one
// after the other; the last y.
inline float steps_alone(int mt)
{
    N_prim = 4;
    origin.H0 = 1e-6f;
    origin.E0 = 1e-9f;
    float x = -1.9f;
    float y = 0.5f;
    float H = origin.H0;
    KKK = 0;
    for (long i = 0; i < steps_per_run; ++i)
        method_step(mt, x, y, H);
    return y;
}

} // namespace bench
