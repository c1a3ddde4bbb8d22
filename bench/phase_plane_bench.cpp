// The phase plane's equilibria and nullclines, recomputed whenever the
// equation, a parameter or the window's ranges change: on the catalogue's
// systems and on the Van der Pol lab's typed system, at the phase window's
// pixel resolution. Target: a parameter change (both together) in < 16 ms.
#include <benchmark/benchmark.h>
#include <string>

#include "numeric/equilibria.h"
#include "numeric/formula.h"
#include "numeric/lab.h"
#include "numeric/model.h"
#include "numeric/nullclines.h"
#include "plot/catalogue.h"
#include "plot/plot_window.h"

namespace {

const numeric::Ranges window { -3, 3, -3, 3 };

formula::Formula van_der_pol()
{
    formula::Formula f;
    formula::Error e;
    formula::parse("x' = y; y' = mu*(1 - x^2)*y - x", formula::rhs_form(), { { "mu", 1.0 } }, f, e);
    return f;
}

// range(0): a catalogue system 9..12, or 0 for the Van der Pol lab.
numeric::Model model_of(int n, const formula::Formula& typed)
{
    return n == 0 ? numeric::Model(lab_system, &typed, nullptr, window)
                  : numeric::Model(n, nullptr, nullptr, window);
}

void BM_Equilibria(benchmark::State& state)
{
    const formula::Formula typed = van_der_pol();
    const numeric::Model m = model_of(static_cast<int>(state.range(0)), typed);
    for (auto _ : state)
        benchmark::DoNotOptimize(numeric::equilibria(m));
}

void BM_Nullclines(benchmark::State& state)
{
    const formula::Formula typed = van_der_pol();
    const numeric::Model m = model_of(static_cast<int>(state.range(0)), typed);
    for (auto _ : state)
        benchmark::DoNotOptimize(numeric::nullclines(m, kPhaseSpanX, kPhaseSpanY));
}

// The Van der Pol lab's equation with mu turnable, as the lab file gives it.
LabEquation turnable_van_der_pol()
{
    LabEquation e;
    e.rhs_text = "x' = y; y' = mu*(1 - x^2)*y - x";
    e.parameters = { { "mu", 1.0 } };
    e.ranges = { { true, 0, 5, 0.1 } };
    e.rhs = van_der_pol();
    return e;
}

// A new value of mu bound into the formula (parsed again), alone.
void BM_ParameterRebinding(benchmark::State& state)
{
    LabEquation e = turnable_van_der_pol();
    std::string error;
    double mu = 1;
    for (auto _ : state) {
        mu = mu == 1 ? 3 : 1;
        if (!set_lab_parameter(e, 0, mu, error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        benchmark::DoNotOptimize(e.rhs);
    }
}

// A parameter change whole: the value bound, then the equilibria and both
// nullclines of the new right-hand side.
void BM_ParameterChange(benchmark::State& state)
{
    LabEquation e = turnable_van_der_pol();
    std::string error;
    double mu = 1;
    for (auto _ : state) {
        mu = mu == 1 ? 3 : 1;
        if (!set_lab_parameter(e, 0, mu, error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        const numeric::Model m(lab_system, &e.rhs, nullptr, window);
        benchmark::DoNotOptimize(numeric::equilibria(m));
        benchmark::DoNotOptimize(numeric::nullclines(m, kPhaseSpanX, kPhaseSpanY));
    }
}

} // namespace

BENCHMARK(BM_ParameterRebinding)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ParameterChange)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Equilibria)->Arg(0)->DenseRange(9, 12)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Nullclines)->Arg(0)->DenseRange(9, 12)->Unit(benchmark::kMillisecond);
