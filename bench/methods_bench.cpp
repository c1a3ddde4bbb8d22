// Steps per second of each method with drawing, unpaced: a run on a spiral
// (system 10) and on two first-order equations through rf (8, whose slope
// calls pow, and 4, whose slope is plain arithmetic), each stopped by a key
// after a fixed number of steps. Target: 10 million steps a second on a
// first-order equation. BM_StepsOnEquation4 times the steps alone.
#include <benchmark/benchmark.h>
#include <cstdint>
#include <memory>

#include "app/config.h"
#include "demo/plot_window.h"
#include "experiment/catalogue.h"
#include "experiment/methods.h"
#include "platform/backend.h"
#include "platform/graphics.h"
#include "platform/keyboard.h"
#include "toolkit/sthelp.h"
#include "toolkit/window.h"

namespace {

constexpr uint16_t enter = 0x1C0D;
constexpr uint16_t esc = 0x011B;
constexpr uint16_t letter_a = 0x1E61;
constexpr long steps_per_run = 100000;

// Enter for the step sign, then Esc at the pause that the key pressed at
// poll steps_per_run + 1 makes.
class RunBackend : public Backend {
public:
    long polls = 0;
    bool sign_read = false;

    void wait_key() override
    {
        kbd::push_key(sign_read ? esc : enter);
        sign_read = true;
    }
    bool poll_key() override
    {
        if (polls != steps_per_run + 1)
            return false;
        kbd::push_key(letter_a);
        return true;
    }
    void on_kbhit() override { ++polls; }
    void delay(unsigned) override { }
};

void set_up(int eq, double range_x, double min_y, double max_y, float h0, double x0, double y0)
{
    graphics_reset();
    int driver = EGA, mode = EGAHI;
    initgraph(&driver, &mode, "");
    kcr = 1;
    Dx = Dy = 0;
    window_reset();
    define_program_windows();
    sthelp_reset();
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

void run(benchmark::State& state, int eq)
{
    const int mt = static_cast<int>(state.range(0));
    // Ranges and steps that keep every run inside the window for
    // steps_per_run steps.
    if (eq == 10)
        set_up(10, 1, -1, 1, 0.05f, 0.9, 0);
    else if (eq == 8)
        set_up(8, 2, 0, 2, 1e-6f, -1.9, 0.5);
    else
        set_up(4, 2, -2, 2, 1e-6f, -1.9, 0.5);
    long steps = 0;
    for (auto _ : state) {
        auto b = std::make_unique<RunBackend>();
        RunBackend* keys = b.get();
        set_backend(std::move(b));
        KKK = 0;
        meth(mt);
        // The run either was paused after steps_per_run steps or left the window.
        steps += keys->polls > steps_per_run ? steps_per_run : keys->polls;
        set_backend(nullptr);
        kbd::reset();
    }
    state.counters["steps/s"]
        = benchmark::Counter(static_cast<double>(steps), benchmark::Counter::kIsRate);
}

void BM_MethodOnSystem10(benchmark::State& state)
{
    run(state, 10);
}
void BM_MethodOnEquation8(benchmark::State& state)
{
    run(state, 8);
}

void BM_MethodOnEquation4(benchmark::State& state)
{
    run(state, 4);
}

// The steps alone, one after the other, without drawing or key polling: the
// arithmetic of a step is a chain of long-double operations and float
// roundings that each wait for the one before, and this is its rate.
void BM_StepsOnEquation4(benchmark::State& state)
{
    const int mt = static_cast<int>(state.range(0));
    N_prim = 4;
    origin.H0 = 1e-6f;
    origin.E0 = 1e-9f;
    long steps = 0;
    for (auto _ : state) {
        float x = -1.9f;
        float y = 0.5f;
        float H = origin.H0;
        KKK = 0;
        for (long i = 0; i < steps_per_run; ++i)
            method_step(mt, x, y, H);
        benchmark::DoNotOptimize(y);
        steps += steps_per_run;
    }
    state.counters["steps/s"]
        = benchmark::Counter(static_cast<double>(steps), benchmark::Counter::kIsRate);
}

BENCHMARK(BM_MethodOnSystem10)->DenseRange(1, 4)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MethodOnEquation8)->DenseRange(1, 4)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MethodOnEquation4)->DenseRange(1, 4)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StepsOnEquation4)->DenseRange(1, 4)->Unit(benchmark::kMillisecond);

} // namespace
