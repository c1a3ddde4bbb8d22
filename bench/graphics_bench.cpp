// Speed of the graphics primitives the screens lean on.
#include <benchmark/benchmark.h>
#include <vector>

#include "platform/graphics.h"
#include "platform/reset.h"

namespace {

void start()
{
    platform_reset();
    int d = EGA, m = EGAHI;
    initgraph(&d, &m, "");
}

void BM_ClearDevice(benchmark::State& state)
{
    start();
    for (auto _ : state) {
        cleardevice();
        benchmark::DoNotOptimize(screen().pixels().data());
    }
}
BENCHMARK(BM_ClearDevice);

// A window background: the whole working area, solid or close dots.
void BM_Bar(benchmark::State& state)
{
    start();
    setfillstyle(static_cast<int>(state.range(0)), 3);
    for (auto _ : state) {
        bar(0, 0, 639, 349);
        benchmark::DoNotOptimize(screen().pixels().data());
    }
}
BENCHMARK(BM_Bar)->Arg(SOLID_FILL)->Arg(CLOSE_DOT_FILL);

// A fan of lines across the screen, some running far off it.
void BM_Line(benchmark::State& state)
{
    start();
    for (auto _ : state) {
        for (int i = 0; i < 64; ++i)
            line(i * 10, 0, 639 - i * 10, 349);
        line(-1000000000, -5, 1000000000, 400);
    }
    state.SetItemsProcessed(state.iterations() * 65);
}
BENCHMARK(BM_Line);

// One text cell: an 8 x 14 image block put in copy mode.
void BM_PutimageCell(benchmark::State& state)
{
    start();
    std::vector<uint8_t> cell(imagesize(0, 0, 7, 13));
    getimage(0, 0, 7, 13, cell.data());
    int x = 0;
    for (auto _ : state) {
        putimage(x, 100, cell.data(), COPY_PUT);
        x = (x + 8) % 632;
    }
}
BENCHMARK(BM_PutimageCell);

// Flood fill of the phase window's inside (the region shading).
void BM_FloodfillWindow(benchmark::State& state)
{
    start();
    setcolor(4);
    rectangle(10, 30, 400, 250);
    setfillstyle(INTERLEAVE_FILL, 2);
    for (auto _ : state)
        floodfill(200, 140, 4);
}
BENCHMARK(BM_FloodfillWindow);

} // namespace
