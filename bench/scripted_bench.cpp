// The scripted display: a whole run of the program from start to PNG, and the
// cost of the keyboard calls a computation makes once per step.
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <limits>
#include <string>
#include <unistd.h>
#include <vector>

#include "bench/quiet_program.h"
#include "platform/backend.h"
#include "platform/keyboard.h"
#include "platform/reset.h"
#include "platform/scripted/scripted_display.h"

namespace {

// One whole process: start, the title page, the PNG written, the end. The
// program is spawned directly (no shell), and its peak resident memory is
// taken from the kernel's account of the child. Targets: under 30 ms and
// under 20 MB.
void BM_StartToPng(benchmark::State& state)
{
    const bench::ScratchDir dir("odelab-bench");
    if (!dir.made()) {
        state.SkipWithError("no temporary directory");
        return;
    }
    const std::string out = dir.file("screen.png");
    std::vector<std::string> args
        = { ODELAB_BINARY, "--headless", "--keys", "", "--data", ODELAB_DATA_DIR, "--out", out };
    const bench::QuietProgram program(args);

    long peak_kb = 0;
    for (auto _ : state) {
        rusage usage {};
        const bench::run_result result = program.run(&usage);
        if (result == bench::run_result::cannot_start) {
            state.SkipWithError("cannot start odelab");
            break;
        }
        if (result == bench::run_result::failed) {
            state.SkipWithError("odelab failed");
            break;
        }
        peak_kb = std::max(peak_kb, usage.ru_maxrss);
    }
    state.counters["peak_MB"] = static_cast<double>(peak_kb) / 1024;
}
BENCHMARK(BM_StartToPng)->Unit(benchmark::kMillisecond)->Iterations(50)->UseRealTime();

// A display whose script never ends the program by polling.
void start_display(const std::string& script)
{
    std::vector<ScriptKey> keys;
    std::string error;
    parse_script(script, keys, error);
    platform_reset();
    set_backend(std::make_unique<ScriptedDisplay>(
        std::move(keys), "/dev/null", [](int) { std::abort(); },
        std::numeric_limits<uint64_t>::max()));
}

// A computation polling with no key coming (the script used up).
void BM_KbhitNoKey(benchmark::State& state)
{
    start_display("");
    for (auto _ : state)
        benchmark::DoNotOptimize(kbhit());
    set_backend(nullptr);
}
BENCHMARK(BM_KbhitNoKey);

// Polling while a held key counts down.
void BM_KbhitHeldKey(benchmark::State& state)
{
    start_display("poll:1000000000000 a");
    for (auto _ : state)
        benchmark::DoNotOptimize(kbhit());
    set_backend(nullptr);
}
BENCHMARK(BM_KbhitHeldKey);

// Polling with a key waiting in the buffer.
void BM_KbhitKeyWaiting(benchmark::State& state)
{
    start_display("a");
    kbhit();
    for (auto _ : state)
        benchmark::DoNotOptimize(kbhit());
    set_backend(nullptr);
    kbd::reset();
}
BENCHMARK(BM_KbhitKeyWaiting);

} // namespace
