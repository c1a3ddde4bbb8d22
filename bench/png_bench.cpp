// The PNG compression of the program's screens: the time to write a screen
// and the size of the file for libdeflate's levels, on a set of screens the
// program draws (colour and monochrome). The figures and the choice made
// from them (screen_png_compression) are in bench/README.md.
#include <benchmark/benchmark.h>
#include <cstdio>
#include <string>
#include <sys/stat.h>
#include <vector>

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
    for (int level : { 1, 2, 3, 4, 5, 6, 7, 9, 12 }) {
        const std::string name = "png/libdeflate:" + std::to_string(level);
        benchmark::RegisterBenchmark(name.c_str(), write_screens, PngCompression { level })
            ->Unit(benchmark::kMillisecond);
    }
    return true;
}();

} // namespace
