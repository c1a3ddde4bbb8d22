// The scripted display: a whole run of the program from start to PNG, and the
// cost of the keyboard calls a computation makes once per step.
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <limits>
#include <string>
#include <unistd.h>

#include "platform/backend.h"
#include "platform/keyboard.h"
#include "platform/scripted_display.h"

namespace {

void BM_StartToPng(benchmark::State& state)
{
    char dir[] = "/tmp/odelab-bench-XXXXXX";
    if (!mkdtemp(dir)) {
        state.SkipWithError("no temporary directory");
        return;
    }
    const std::string out = std::string(dir) + "/screen.png";
    const std::string command = std::string(ODELAB_BINARY) + " --headless --keys '' --data "
        + ODELAB_DATA_DIR + " --out " + out + " >/dev/null 2>&1";
    for (auto _ : state) {
        if (std::system(command.c_str()) != 0) {
            state.SkipWithError("odelab failed");
            break;
        }
    }
    unlink(out.c_str());
    rmdir(dir);
}
BENCHMARK(BM_StartToPng)->Unit(benchmark::kMillisecond)->Iterations(20)->UseRealTime();

// A display whose script never ends the program by polling.
void start_display(const std::string& script)
{
    std::vector<ScriptKey> keys;
    std::string error;
    parse_script(script, keys, error);
    kbd::reset();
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
