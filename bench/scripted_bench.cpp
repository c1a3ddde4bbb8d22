// The scripted display: a whole run of the program from start to PNG, and the
// cost of the keyboard calls a computation makes once per step.
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <fcntl.h>
#include <limits>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "platform/backend.h"
#include "platform/keyboard.h"
#include "platform/scripted_display.h"

namespace {

// One whole process: start, the title page, the PNG written, the end. The
// program is spawned directly (no shell), and its peak resident memory is
// taken from the kernel's account of the child. Targets: under 30 ms and
// under 20 MB.
void BM_StartToPng(benchmark::State& state)
{
    char dir[] = "/tmp/odelab-bench-XXXXXX";
    if (!mkdtemp(dir)) {
        state.SkipWithError("no temporary directory");
        return;
    }
    const std::string out = std::string(dir) + "/screen.png";
    std::vector<std::string> args
        = { ODELAB_BINARY, "--headless", "--keys", "", "--data", ODELAB_DATA_DIR, "--out", out };
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);

    long peak_kb = 0;
    for (auto _ : state) {
        pid_t pid;
        if (posix_spawn(&pid, argv[0], &quiet, nullptr, argv.data(), environ) != 0) {
            state.SkipWithError("cannot start odelab");
            break;
        }
        int status = 0;
        rusage usage {};
        if (wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status)
            || WEXITSTATUS(status) != 0) {
            state.SkipWithError("odelab failed");
            break;
        }
        peak_kb = std::max(peak_kb, usage.ru_maxrss);
    }
    posix_spawn_file_actions_destroy(&quiet);
    state.counters["peak_MB"] = static_cast<double>(peak_kb) / 1024;
    unlink(out.c_str());
    rmdir(dir);
}
BENCHMARK(BM_StartToPng)->Unit(benchmark::kMillisecond)->Iterations(50)->UseRealTime();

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
