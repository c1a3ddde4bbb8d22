// Speed of the program's text output: cells per second for plain and markup
// text, on the colour and the monochrome screen.
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstring>
#include <string>

#include "core/config.h"
#include "platform/graphics.h"
#include "toolkit/font.h"
#include "toolkit/reset.h"
#include "toolkit/toolkit_texts.h"

namespace {

// Loads a 14-row font with a different pattern per glyph into slot 1.
void start(int driver, int mode, int colour_display)
{
    toolkit_reset();
    initgraph(&driver, &mode, "");
    kcr = colour_display;
    std::string f = { 14, 8 };
    for (int code = 0; code < 256; ++code)
        for (int r = 0; r < 14; ++r)
            f += static_cast<char>((code * 7 + r * 3) | 0x40);
    const std::string name = "/tmp/odelab-font-bench.fnt";
    std::FILE* out = std::fopen(name.c_str(), "wb");
    std::fwrite(f.data(), 1, f.size(), out);
    std::fclose(out);
    LoadFont(name.c_str(), 1);
    std::remove(name.c_str());
    UseFont(1, 14);
}

// A help line's worth of text: the methods screen's, in Russian.
const char* const line = text(ToolkitText::help_methods, Language::ru);

void BM_OutTextxy(benchmark::State& state)
{
    start(state.range(0) ? EGA : HERCMONO, state.range(0) ? EGAHI : HERCMONOHI,
        static_cast<int>(state.range(0)));
    const int cells = static_cast<int>(std::strlen(line));
    for (auto _ : state) {
        OutTextxy(0, 340, line, 1);
        benchmark::DoNotOptimize(screen().pixels().data());
    }
    state.SetItemsProcessed(state.iterations() * cells);
}
BENCHMARK(BM_OutTextxy)->Arg(1)->Arg(0)->ArgName("colour");

void BM_OutForxy(benchmark::State& state)
{
    start(EGA, EGAHI, 1);
    const char text[] = "#1005dy/dx = #1014x*y#1005 + 1, y(0) = 1#1102 (exact)@";
    int cells = 0;
    for (const char* s = text; *s != '@'; ++s) {
        if (*s == '#')
            s += 4;
        else
            ++cells;
    }
    for (auto _ : state) {
        OutForxy(10, 100, text);
        benchmark::DoNotOptimize(screen().pixels().data());
    }
    state.SetItemsProcessed(state.iterations() * cells);
}
BENCHMARK(BM_OutForxy);

} // namespace
