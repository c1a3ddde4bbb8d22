// Runge-Kutta steps a second on a catalogue equation and on the same
// equation typed as a formula, with drawing, as the screen's run makes them:
// equation 4 and system 10. Target: the formula at least a third of the
// catalogue's rate.
#include <benchmark/benchmark.h>

#include "bench/bench_support.h"
#include "experiment/rhs.h"
#include "numeric/formula.h"

namespace {

constexpr int rk4 = 4;

void run(benchmark::State& state, int eq, const char* text)
{
    if (eq == 10)
        bench::set_up(10, 1, -1, 1, 0.05f, 0.9, 0);
    else
        bench::set_up(4, 2, -2, 2, 1e-6f, -1.9, 0.5);
    if (text != nullptr) {
        formula::Error error;
        if (!formula::parse(text, formula::rhs_form(), {}, rhs::lab, error)) {
            state.SkipWithError(error.text.c_str());
            return;
        }
        N_prim = rhs::lab.pair ? lab_system : lab_equation;
    }
    long steps = 0;
    for (auto _ : state)
        steps += bench::run_once(rk4);
    state.counters["steps/s"]
        = benchmark::Counter(static_cast<double>(steps), benchmark::Counter::kIsRate);
}

void BM_RungeKuttaOnEquation4(benchmark::State& state)
{
    run(state, 4, nullptr);
}
void BM_RungeKuttaOnFormula4(benchmark::State& state)
{
    run(state, 4, "y' = (y*y - 1)*0.5");
}
void BM_RungeKuttaOnSystem10(benchmark::State& state)
{
    run(state, 10, nullptr);
}
void BM_RungeKuttaOnFormula10(benchmark::State& state)
{
    run(state, 10, "x' = y - 0.1*x; y' = -x - 0.1*y");
}

BENCHMARK(BM_RungeKuttaOnEquation4)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RungeKuttaOnFormula4)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RungeKuttaOnSystem10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RungeKuttaOnFormula10)->Unit(benchmark::kMillisecond);

} // namespace
