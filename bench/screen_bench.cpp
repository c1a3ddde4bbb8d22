// A full redraw of the experiment screen: background, the eight windows,
// caption, menu, help line, axes and scales, panels and the region, for
// every equation, on the shipped data files. Kadr5 draws the screen and
// reads F10 at once, so an iteration is the drawing alone. Target: under
// 2 ms.
#include <benchmark/benchmark.h>
#include <memory>
#include <unistd.h>

#include "core/config.h"
#include "experiment/screen.h"
#include "platform/backend.h"
#include "platform/graphics.h"
#include "platform/key_tables.h"
#include "platform/keyboard.h"
#include "plot/catalogue.h"
#include "plot/reset.h"
#include "toolkit/equ.h"
#include "toolkit/font.h"
#include "toolkit/menu.h"
#include "toolkit/sthelp.h"
#include "toolkit/window.h"

namespace {

// Every blocking read gets F10; nothing is pressed during a computation.
class F10Backend : public Backend {
public:
    void wait_key() override { kbd::push_key(keys::f10); }
    bool poll_key() override { return false; }
    void delay(unsigned) override { }
};

// The start-up sequence up to the catalogue, as the program runs it.
bool load_everything()
{
    if (chdir(ODELAB_DATA_DIR) != 0)
        return false;
    plot_reset();
    if (configure() != 0 || !kcr)
        return false;
    if (LoadFont("8x8.fnt", 0) != 0 || LoadFont("8x14lab.fnt", 1) != 0)
        return false;
    define_program_windows();
    define_program_help_lines();
    if (Load_Menu("menu.dat", "menu_g.dat") != 0 || LoadEqu("equ_priv.dat") != 0)
        return false;
    origin_conditions(13);
    pxmax = getmaxx();
    pymax = getmaxy();
    return true;
}

void BM_Kadr5Redraw(benchmark::State& state)
{
    if (!load_everything()) {
        state.SkipWithError("the shipped data files do not load");
        return;
    }
    set_backend(std::make_unique<F10Backend>());
    N_prim = static_cast<int16_t>(state.range(0));
    for (auto _ : state) {
        if (Kadr5() != -2) {
            state.SkipWithError("the experiment screen did not end on F10");
            break;
        }
        benchmark::DoNotOptimize(screen().pixels().data());
    }
    set_backend(nullptr);
    NullFont();
    NullMenu();
    closegraph();
}
BENCHMARK(BM_Kadr5Redraw)->DenseRange(1, 13)->Unit(benchmark::kMicrosecond);

} // namespace
