// Time of one direction field (144 slopes and segments) in the phase window,
// for every equation with its catalogue ranges. Target: under 50 us each.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include "core/config.h"
#include "experiment/rhs.h"
#include "platform/graphics.h"
#include "plot/catalogue.h"
#include "plot/plot_window.h"
#include "plot/reset.h"
#include "toolkit/window.h"

namespace {

void field(benchmark::State& state)
{
    if (chdir(ODELAB_DATA_DIR) != 0) {
        state.SkipWithError("no data directory");
        return;
    }
    plot_reset();
    kcr = 1;
    Dx = 0;
    Dy = 0;
    int driver = EGA;
    int mode = EGAHI;
    initgraph(&driver, &mode, "");
    define_program_windows();
    origin_conditions(13);
    N_prim = static_cast<int16_t>(state.range(0));
    init_current_conditions(N_prim);
    if (!(origin.maxX > origin.minX)) {
        state.SkipWithError("no catalogue entry");
        return;
    }
    // The experiment screen puts the origin pixel at the window centre.
    frame[5].middlex = window_x_middle(5);
    frame[5].middley = window_y_middle(5);
    for (auto _ : state) {
        field_direct();
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * 144);
    closegraph();
}

} // namespace

BENCHMARK(field)->DenseRange(1, 13)->Unit(benchmark::kMicrosecond);
