// The reference solution's work against time: how many units of work
// (instructions of the right-hand side evaluated, with each evaluation's
// overhead) the integration does in a second, on right-hand sides that
// keep it busy: a fast oscillation, a tower of 49 powers, the pendulum and a
// stiff equation (the implicit method). The budget of
// solution_work and its poll interval are chosen from these figures: the
// seconds between two polls are the time Esc may wait on the screen.
#include <benchmark/benchmark.h>
#include <string>

#include "numeric/formula.h"
#include "numeric/solution.h"

namespace {

using ld = long double;

// Integrates until `units` of work are spent.
void spend(benchmark::State& state, const numeric::Model& m, ld x0, ld y0, ld to)
{
    const long long units = 50'000'000;
    for (auto _ : state) {
        solution_work work(units);
        true_solution s(m, x0, y0, true, &work);
        ld x = 0, y = 0;
        benchmark::DoNotOptimize(s.at(to, x, y));
        if (s.why() != solution_end::work) {
            state.SkipWithError("the integration ended before its budget");
            return;
        }
    }
    const double total = static_cast<double>(units) * static_cast<double>(state.iterations());
    state.counters["units/s"] = benchmark::Counter(total, benchmark::Counter::kIsRate);
    state.counters["s/poll"]
        = benchmark::Counter(total / static_cast<double>(solution_work::poll_interval),
            benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["s/budget"]
        = benchmark::Counter(total / static_cast<double>(solution_work::default_budget),
            benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void formula_case(benchmark::State& state, const std::string& text, ld x0, ld y0, ld to)
{
    formula::Formula f;
    formula::Error error;
    if (!formula::parse(text, formula::rhs_form(), { { "k", 1e7 } }, f, error)) {
        state.SkipWithError(error.text.c_str());
        return;
    }
    const numeric::Model m(f.pair ? lab_system : lab_equation, &f, nullptr, { -2, 2, -2, 2 });
    spend(state, m, x0, y0, to);
}

void BM_FastOscillation(benchmark::State& state)
{
    formula_case(state, "y' = sin(1e6*x)", 0, 0, 2);
}

void BM_TowerOfPowers(benchmark::State& state)
{
    std::string tower = "x";
    for (int i = 1; i < 49; ++i)
        tower += "^x";
    formula_case(state, "y' = " + tower, 1, 0, 2);
}

void BM_Pendulum(benchmark::State& state)
{
    formula_case(state, "x' = y; y' = -sin(x)", 1, 0, 1e9);
}

void BM_StiffImplicit(benchmark::State& state)
{
    // Far ahead: the implicit steps grow with the smooth solution, so a
    // span this long keeps it busy.
    formula_case(state, "y' = -k*(y - cos(x)) + sin(1e4*x)", 0.1, 1.05, 1.9);
}

BENCHMARK(BM_FastOscillation)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TowerOfPowers)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Pendulum)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StiffImplicit)->Unit(benchmark::kMillisecond);

} // namespace
