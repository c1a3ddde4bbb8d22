// The whole process from start to a picture written as PNG, beside a
// program that links only libpng and writes the same picture
// (bench/png_only.cpp) with zlib's level 4, default strategy and no row
// filter (what the program wrote with before it compressed with
// libdeflate). The ratio of the two medians is the figure; targets: at most
// 1.5 for the title page, 1.3 for the experiment picture of an equation
// with its field, the four methods and the exact solution. The two are
// started in turn, so that a busy machine weighs on both alike.
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <string>
#include <unistd.h>
#include <vector>
#include <zlib.h>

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

// The yardstick's compression: zlib's level, strategy and libpng's row
// filters (none).
constexpr struct {
    int level, strategy, filters;
} yardstick_compression { 4, Z_DEFAULT_STRATEGY, 0 };

// The same pixels and palette.
bool same_picture(const IndexedImage& a, const IndexedImage& b)
{
    if (a.width != b.width || a.height != b.height || a.pixels != b.pixels
        || a.palette.size() != b.palette.size())
        return false;
    for (size_t i = 0; i < a.palette.size(); ++i)
        if (a.palette[i].r != b.palette[i].r || a.palette[i].g != b.palette[i].g
            || a.palette[i].b != b.palette[i].b)
            return false;
    return true;
}

// The program on the scripted display with `keys`, beside png_only writing
// the picture the program wrote.
void beside_libpng_alone(benchmark::State& state, const std::string& keys)
{
    const bench::ScratchDir dir("odelab-startup-bench");
    if (!dir.made()) {
        state.SkipWithError("no temporary directory");
        return;
    }
    const std::string program_png = dir.file("screen.png");
    const std::string yardstick_png = dir.file("png_only.png");
    const std::string raw = dir.file("screen.raw");
    const std::vector<std::string> program = { ODELAB_BINARY, "--headless", "--keys", keys,
        "--data", ODELAB_DATA_DIR, "--out", program_png };
    const auto& how = yardstick_compression;
    const std::vector<std::string> yardstick = { ODELAB_PNG_ONLY, raw, yardstick_png,
        std::to_string(how.level), std::to_string(how.strategy), std::to_string(how.filters) };

    IndexedImage screen, copy;
    if (run_ms(program) < 0 || !read_indexed_png(program_png, screen) || !write_raw(raw, screen)) {
        state.SkipWithError("odelab did not write its picture");
        return;
    }
    if (run_ms(yardstick) < 0 || !read_indexed_png(yardstick_png, copy)
        || !same_picture(copy, screen)) {
        state.SkipWithError("png_only does not write the picture odelab wrote");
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

// The title page: the program's start.
void BM_StartToPngBesideLibpngAlone(benchmark::State& state)
{
    beside_libpng_alone(state, "");
}
BENCHMARK(BM_StartToPngBesideLibpngAlone)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(100)
    ->UseRealTime();

// `n` presses of Down.
std::string down(int n)
{
    std::string keys;
    for (int i = 0; i < n; ++i)
        keys += "Down ";
    return keys;
}

// The keys of the screen tour's experiment-N-all (tools/render-screens):
// equation N with its direction field, the exact solution and the four
// methods from the default start point, each run left to finish before its
// Esc reaches the keyboard poll.
void BM_ExperimentBesideLibpngAlone(benchmark::State& state)
{
    const int e = static_cast<int>(state.range(0));
    const std::string stop = e <= 8 ? "poll:100000000 Esc" : "poll:300000 Esc Esc";
    std::string keys = "x Down Down Enter " + down(e - 1) + "Enter Down Enter " + down(4)
        + "Enter Enter " + stop;
    for (int m = 2; m <= 5; ++m)
        keys += " Down Enter Enter " + stop;
    beside_libpng_alone(state, keys);
}
BENCHMARK(BM_ExperimentBesideLibpngAlone)
    ->Arg(2)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(100)
    ->UseRealTime();

} // namespace
