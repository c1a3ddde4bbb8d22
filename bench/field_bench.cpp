// Time of one direction field (144 slopes and segments) in the phase window.
#include <benchmark/benchmark.h>

#include "app/config.h"
#include "experiment/catalogue.h"
#include "experiment/rhs.h"
#include "platform/graphics.h"
#include "toolkit/window.h"

namespace {

void field(benchmark::State& state)
{
    graphics_reset();
    window_reset();
    kcr = 1;
    Dx = 0;
    Dy = 0;
    int driver = EGA;
    int mode = EGAHI;
    initgraph(&driver, &mode, "");
    define_program_windows();
    frame[5].middlex = 205;
    frame[5].middley = 140;
    origin.minX = -4;
    origin.maxX = 4;
    origin.minY = -4;
    origin.maxY = 4;
    N_prim = static_cast<int16_t>(state.range(0));
    for (auto _ : state) {
        field_direct();
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * 144);
    closegraph();
}

} // namespace

// A first-order equation with a domain test, one without, and a system.
BENCHMARK(field)->Arg(2)->Arg(4)->Arg(11);
