// The whole process from start to the title page written as PNG, beside a
// program that links only libpng and writes the same picture with the same
// compression (bench/png_only.cpp). The ratio of the two medians is the
// figure; target: at most 1.5. The two are started in turn, so that a busy
// machine weighs on both alike.
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "bench/quiet_program.h"
#include "platform/png_writer.h"

namespace {

using Clock = std::chrono::steady_clock;

// Runs a program to its end; its wall time in milliseconds, or a negative
// number when it fails.
double run_ms(const std::vector<std::string>& args)
{
    const bench::QuietProgram program(args);
    const Clock::time_point start = Clock::now();
    const bool ok = program.run() == bench::run_result::ok;
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    return ok ? ms : -1;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

std::string read_file(const std::string& path)
{
    std::ifstream f(path, std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

bool write_raw(const std::string& path, const IndexedImage& image)
{
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return false;
    unsigned char head[4 + 48] = { static_cast<unsigned char>(image.width & 0xFF),
        static_cast<unsigned char>(image.width >> 8),
        static_cast<unsigned char>(image.height & 0xFF),
        static_cast<unsigned char>(image.height >> 8) };
    for (size_t i = 0; i < 16 && i < image.palette.size(); ++i) {
        head[4 + 3 * i] = image.palette[i].r;
        head[5 + 3 * i] = image.palette[i].g;
        head[6 + 3 * i] = image.palette[i].b;
    }
    const bool ok = std::fwrite(head, 1, sizeof head, f) == sizeof head
        && std::fwrite(image.pixels.data(), 1, image.pixels.size(), f) == image.pixels.size();
    return std::fclose(f) == 0 && ok;
}

void BM_StartToPngBesideLibpngAlone(benchmark::State& state)
{
    const bench::ScratchDir dir("odelab-startup-bench");
    if (!dir.made()) {
        state.SkipWithError("no temporary directory");
        return;
    }
    const std::string program_png = dir.file("title.png");
    const std::string yardstick_png = dir.file("png_only.png");
    const std::string raw = dir.file("title.raw");
    const std::vector<std::string> program = { ODELAB_BINARY, "--headless", "--keys", "", "--data",
        ODELAB_DATA_DIR, "--out", program_png };
    const PngCompression& how = screen_png_compression;
    const std::vector<std::string> yardstick = { ODELAB_PNG_ONLY, raw, yardstick_png,
        std::to_string(how.level), std::to_string(how.strategy), std::to_string(how.filters) };

    IndexedImage title;
    if (run_ms(program) < 0 || !read_indexed_png(program_png, title) || !write_raw(raw, title)) {
        state.SkipWithError("odelab did not write the title page");
        return;
    }
    if (run_ms(yardstick) < 0 || read_file(yardstick_png) != read_file(program_png)) {
        state.SkipWithError("png_only does not write the same file as odelab");
        return;
    }
    std::vector<double> program_ms, yardstick_ms;
    for (auto _ : state) {
        const double a = run_ms(program);
        const double b = run_ms(yardstick);
        if (a < 0 || b < 0) {
            state.SkipWithError("a run failed");
            return;
        }
        program_ms.push_back(a);
        yardstick_ms.push_back(b);
    }
    const double p = median(program_ms), y = median(yardstick_ms);
    state.counters["odelab_ms"] = p;
    state.counters["png_only_ms"] = y;
    state.counters["ratio"] = y > 0 ? p / y : 0;
}
BENCHMARK(BM_StartToPngBesideLibpngAlone)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(100)
    ->UseRealTime();

} // namespace
