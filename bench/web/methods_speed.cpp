// Steps per second of each method on equation 4, unpaced, in the browser:
// runs with drawing (stopped by a key after a fixed number of steps, as in
// methods_bench) and the steps alone. Built by the WebAssembly build only;
// bench/web/run.mjs opens it in Chromium.
#include <chrono>
#include <cstdio>

#include "bench/bench_support.h"

namespace {

constexpr int repeats = 5;
using Clock = std::chrono::steady_clock;

double seconds_since(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

double run_with_drawing(int mt)
{
    bench::set_up(4, 2, -2, 2, 1e-6f, -1.9, 0.5);
    long steps = 0;
    const Clock::time_point start = Clock::now();
    for (int r = 0; r < repeats; ++r)
        steps += bench::run_once(mt);
    return static_cast<double>(steps) / seconds_since(start);
}

double steps_alone(int mt)
{
    float sink = 0;
    const Clock::time_point start = Clock::now();
    for (int r = 0; r < repeats; ++r)
        sink += bench::steps_alone(mt);
    const double rate = repeats * static_cast<double>(bench::steps_per_run) / seconds_since(start);
    std::printf("(end value %g)\n", static_cast<double>(sink));
    return rate;
}

} // namespace

int main()
{
    for (int mt = 1; mt <= 4; ++mt) {
        const double drawn = run_with_drawing(mt);
        const double alone = steps_alone(mt);
        std::printf("method %d: %.0f steps/s with drawing, %.0f steps/s alone\n", mt, drawn, alone);
    }
    std::printf("done\n");
    return 0;
}
