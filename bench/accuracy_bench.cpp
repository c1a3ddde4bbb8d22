// The accuracy view redrawn as PgUp, PgDn, Enter or X1 redraw it: the four
// methods at h and its halvings against the reference solution, and the
// whole view drawn, for each catalogue equation from its own start point
// and step, in float (Arg 0) and double (Arg 1). Target: under 50 ms.
#include <benchmark/benchmark.h>
#include <memory>

#include "bench/program_files.h"
#include "experiment/accuracy_view.h"
#include "experiment/screen.h"

namespace {

void BM_AccuracyRedraw(benchmark::State& state)
{
    if (!bench::load_program_files()) {
        state.SkipWithError("the shipped data files do not load");
        return;
    }
    const auto eq = static_cast<int16_t>(state.range(0));
    const bool in_double = state.range(1) != 0;
    // The experiment screen of the equation places its start point.
    N_prim = eq;
    set_backend(std::make_unique<bench::F10Backend>());
    Kadr5();
    set_backend(nullptr);
    const auto x0 = static_cast<float>(origin.currentX);
    const auto y0 = static_cast<float>(origin.currentY);
    const float h = origin.H0;
    const double to = accuracy_default_end(x0, h);
    if (accuracy_scene(x0, y0, h, to, in_double).problem != OrderProblem::none) {
        state.SkipWithError("the view has no table for the start point");
        bench::unload_program_files();
        return;
    }
    for (auto _ : state) {
        const AccuracyScene scene = accuracy_scene(x0, y0, h, to, in_double);
        draw_accuracy_view(scene);
        benchmark::DoNotOptimize(screen().pixels().data());
    }
    bench::unload_program_files();
}
BENCHMARK(BM_AccuracyRedraw)
    ->ArgsProduct({ benchmark::CreateDenseRange(1, 13, 1), { 0, 1 } })
    ->Unit(benchmark::kMillisecond);

} // namespace
