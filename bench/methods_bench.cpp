// Steps per second of each method with drawing, unpaced: a run on a spiral
// (system 10) and on two first-order equations through rf (8, whose slope
// calls pow, and 4, whose slope is plain arithmetic), each stopped by a key
// after a fixed number of steps. Target: 10 million steps a second on a
// first-order equation. BM_StepsOnEquation4 times the steps alone.
#include <benchmark/benchmark.h>

#include "bench/bench_support.h"

namespace {

using bench::set_up;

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
    for (auto _ : state)
        steps += bench::run_once(mt);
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
    long steps = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(bench::steps_alone(mt));
        steps += bench::steps_per_run;
    }
    state.counters["steps/s"]
        = benchmark::Counter(static_cast<double>(steps), benchmark::Counter::kIsRate);
}

BENCHMARK(BM_MethodOnSystem10)->DenseRange(1, 4)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MethodOnEquation8)->DenseRange(1, 4)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MethodOnEquation4)->DenseRange(1, 4)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StepsOnEquation4)->DenseRange(1, 4)->Unit(benchmark::kMillisecond);

} // namespace
