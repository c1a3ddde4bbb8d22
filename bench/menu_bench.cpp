// Speed of the menus: a full redraw of an 11-item text menu (the size of the
// experiment screen's menu) and one highlight move, on the colour screen.
#include <benchmark/benchmark.h>
#include <cstdio>
#include <string>

#include "core/config.h"
#include "platform/graphics.h"
#include "toolkit/font.h"
#include "toolkit/menu.h"
#include "toolkit/reset.h"

namespace {

void write(const std::string& name, const std::string& bytes)
{
    std::FILE* out = std::fopen(name.c_str(), "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), out);
    std::fclose(out);
}

// Font 1 with a pattern per glyph, and one menu record with 11 items of 16
// characters in their own outlined bars.
void start()
{
    toolkit_reset();
    int driver = EGA;
    int mode = EGAHI;
    initgraph(&driver, &mode, "");
    kcr = 1;
    Dx = 0;
    Dy = 1;
    std::string font = { 14, 8 };
    for (int code = 0; code < 256; ++code)
        for (int r = 0; r < 14; ++r)
            font += static_cast<char>((code * 5 + r * 3) | 0x40);
    const std::string font_name = "/tmp/odelab-menu-bench.fnt";
    write(font_name, font);
    LoadFont(font_name.c_str(), 1);
    std::remove(font_name.c_str());

    std::string menu = "#\n0 0\n1 14 10\nMenu name\n1 1 1 0\n455 20\n445 5 630 25\n0 7 8\n"
                       "445 30 630 320\n11 7 1\n11 1\n0\n170 18\n6 2\n1\n2 2\n0 4\n1 4\n3 2\n";
    for (int i = 0; i < 11; ++i)
        menu += "455 " + std::to_string(35 + 25 * i) + " 17\nItem text line "
            + std::to_string(i % 10) + "\n";
    menu += "@\n";
    const std::string menu_name = "/tmp/odelab-menu-bench.dat";
    const std::string graf_name = "/tmp/odelab-menu-bench-g.dat";
    write(menu_name, menu);
    write(graf_name, "");
    Load_Menu(menu_name.c_str(), graf_name.c_str());
    std::remove(menu_name.c_str());
    std::remove(graf_name.c_str());
    UseMenu(1);
}

void BM_menu_out(benchmark::State& state)
{
    start();
    for (auto _ : state) {
        menu_out();
        benchmark::DoNotOptimize(screen().pixels().data());
    }
    menu_reset();
}
BENCHMARK(BM_menu_out);

void BM_NumMarkGo(benchmark::State& state)
{
    start();
    menu_out();
    for (auto _ : state) {
        NumMarkGo(1);
        benchmark::DoNotOptimize(screen().pixels().data());
    }
    menu_reset();
}
BENCHMARK(BM_NumMarkGo);

} // namespace
