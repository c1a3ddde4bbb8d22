// A full redraw of the experiment screen: background, the eight windows,
// caption, menu, help line, axes and scales, panels and the region, for
// every equation, on the shipped data files. Kadr5 draws the screen and
// reads F10 at once, so an iteration is the drawing alone. Target: under
// 2 ms.
#include <benchmark/benchmark.h>
#include <memory>

#include "bench/program_files.h"
#include "experiment/screen.h"

namespace {

void BM_Kadr5Redraw(benchmark::State& state)
{
    if (!bench::load_program_files()) {
        state.SkipWithError("the shipped data files do not load");
        return;
    }
    set_backend(std::make_unique<bench::F10Backend>());
    N_prim = static_cast<int16_t>(state.range(0));
    for (auto _ : state) {
        if (Kadr5() != -2) {
            state.SkipWithError("the experiment screen did not end on F10");
            break;
        }
        benchmark::DoNotOptimize(screen().pixels().data());
    }
    set_backend(nullptr);
    bench::unload_program_files();
}
BENCHMARK(BM_Kadr5Redraw)->DenseRange(1, 13)->Unit(benchmark::kMicrosecond);

} // namespace
