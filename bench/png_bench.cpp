// The PNG compression of the program's screens: the time to write a screen
// and the size of the file for libdeflate's levels and for zlib's levels,
// strategies and row filters through libpng, on a set of screens the
// program draws (colour and monochrome). The figures
// and the choice made from them (screen_png_compression) are in
// bench/README.md.
#include <benchmark/benchmark.h>
#include <cstdio>
#include <png.h>
#include <string>
#include <sys/stat.h>
#include <vector>
#include <zlib.h>

#include "bench/quiet_program.h"
#include "platform/framebuffer.h"
#include "platform/png_writer.h"

namespace {

struct Screen {
    Framebuffer fb;
    bool mono = false;
};

// The screens: drawn by the program on the scripted display and read back.
const std::vector<Screen>& screens()
{
    static const std::vector<Screen> all = [] {
        struct Shot {
            const char* keys;
            bool mono;
        };
        const Shot shots[] = {
            { "", false }, // the title page
            { "Enter Enter", false }, // the methods
            { "Enter Enter F1", false }, // their general information
            // The experiment: the direction field, and a run of the Runge-Kutta
            // method on equation 10.
            { "Enter Enter F1 Esc Esc Down Down Enter Enter Down Enter", false },
            { "Enter Enter F1 Esc Esc Down Down Enter Enter Down Enter Up Enter Down Down Down "
              "Down "
              "Down Down Down Down Down Enter Down Down Down Down Down Down Down Down Enter Enter "
              "poll:20000 Esc",
                false },
            { "", true },
            { "Enter Enter F1 Esc Esc Down Down Enter Enter Down Enter", true },
        };
        std::vector<Screen> out;
        const bench::ScratchDir dir("odelab-png-bench");
        if (!dir.made())
            return out;
        const std::string path = dir.file("screen.png");
        for (const Shot& s : shots) {
            const std::string data = std::string(ODELAB_DATA_DIR) + (s.mono ? "-mono" : "");
            const bench::QuietProgram program(
                { ODELAB_BINARY, "--headless", "--keys", s.keys, "--data", data, "--out", path });
            IndexedImage image;
            if (program.run() != bench::run_result::ok || !read_indexed_png(path, image))
                continue;
            out.push_back({ framebuffer_of(image), s.mono });
        }
        return out;
    }();
    return all;
}

void write_screens(benchmark::State& state, PngCompression how)
{
    const std::vector<Screen>& all = screens();
    if (all.empty()) {
        state.SkipWithError("the program drew no screens (build odelab and odelab_data)");
        return;
    }
    const bench::ScratchDir dir("odelab-png-bench");
    if (!dir.made()) {
        state.SkipWithError("no temporary directory");
        return;
    }
    const std::string path = dir.file("screen.png");
    double bytes = 0;
    for (auto _ : state) {
        bytes = 0;
        for (const Screen& s : all) {
            if (!write_indexed_png(path, s.fb, s.mono, nullptr, how)) {
                state.SkipWithError("cannot write the picture");
                return;
            }
            struct stat st { };
            stat(path.c_str(), &st);
            bytes += static_cast<double>(st.st_size);
        }
    }
    state.counters["screens"] = static_cast<double>(all.size());
    state.counters["mean_KB"] = bytes / static_cast<double>(all.size()) / 1024;
    // Seconds per screen: the inverse of screens written a second.
    state.counters["s_per_screen"] = benchmark::Counter(static_cast<double>(all.size()),
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

const bool registered = [] {
    const struct {
        const char* name;
        int strategy;
    } strategies[] = { { "default", Z_DEFAULT_STRATEGY }, { "filtered", Z_FILTERED },
        { "rle", Z_RLE }, { "huffman", Z_HUFFMAN_ONLY } };
    const struct {
        const char* name;
        int filters;
    } filters[] = { { "none", PNG_FILTER_NONE }, { "sub", PNG_FILTER_SUB }, { "up", PNG_FILTER_UP },
        { "paeth", PNG_FILTER_PAETH }, { "adaptive", PNG_ALL_FILTERS } };
    for (int level : { 1, 2, 3, 4, 6, 9 })
        for (const auto& s : strategies) {
            if (s.strategy == Z_HUFFMAN_ONLY && level != 1)
                continue; // the level does not matter
            for (const auto& f : filters) {
                const std::string name
                    = "png/level:" + std::to_string(level) + "/" + s.name + "/" + f.name;
                benchmark::RegisterBenchmark(name.c_str(), write_screens,
                    PngCompression { PngDeflater::zlib, level, s.strategy, f.filters })
                    ->Unit(benchmark::kMillisecond);
            }
        }
    for (int level : { 1, 2, 3, 4, 5, 6, 7, 9, 12 }) {
        const std::string name = "png/libdeflate:" + std::to_string(level);
        benchmark::RegisterBenchmark(name.c_str(), write_screens,
            PngCompression { PngDeflater::libdeflate, level, 0, PNG_FILTER_NONE })
            ->Unit(benchmark::kMillisecond);
    }
    return true;
}();

} // namespace
