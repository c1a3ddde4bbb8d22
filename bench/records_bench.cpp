// A table of one million steps: the rows stream to a file as they are made,
// so time grows with the steps and memory does not. Target: well under a
// second without --png. The resident set after the run is shown beside the
// one before it (peak growth in kB) for 10^5 and 10^6 steps.
#include <benchmark/benchmark.h>
#include <cstdio>
#include <sys/resource.h>
#include <sys/types.h>

#include "records/session.h"
#include "records/table.h"

namespace {

// A stream that only counts its lines.
ssize_t count_lines(void* cookie, const char* buf, size_t size)
{
    long& lines = *static_cast<long*>(cookie);
    for (size_t i = 0; i < size; ++i)
        lines += buf[i] == '\n';
    return static_cast<ssize_t>(size);
}

long peak_kb()
{
    rusage u {};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss;
}

void BM_TableSteps(benchmark::State& state)
{
    static bool opened = false;
    if (!opened) {
        CommandError error;
        if (!open_session(ODELAB_DATA_DIR, error)) {
            state.SkipWithError(error.text.c_str());
            return;
        }
        opened = true;
    }
    const long steps = state.range(0);
    const int mt = static_cast<int>(state.range(1));
    // Equation 4 with a step that keeps the run inside the window.
    TableRequest r;
    r.equation = 4;
    r.step_given = true;
    r.step = 1e-6;
    // A tolerance that keeps the controlled method's step small.
    r.tol_given = true;
    r.tol = 1e-14;
    r.methods = { mt };
    r.steps = steps;
    const long before = peak_kb();
    long lines = 0;
    for (auto _ : state) {
        std::FILE* out = fopencookie(&lines, "w", { nullptr, count_lines, nullptr, nullptr });
        if (out == nullptr) {
            state.SkipWithError("cannot open the counting stream");
            break;
        }
        CommandError error;
        const bool written = write_table(r, out, false, error);
        std::fclose(out);
        if (!written) {
            state.SkipWithError(error.text.c_str());
            break;
        }
    }
    state.counters["rows/s"]
        = benchmark::Counter(static_cast<double>(steps) * static_cast<double>(state.iterations()),
            benchmark::Counter::kIsRate);
    state.counters["peak_growth_kB"] = static_cast<double>(peak_kb() - before);
}

BENCHMARK(BM_TableSteps)
    ->ArgsProduct({ { 100'000, 1'000'000 }, { 1, 3, 4 } })
    ->Unit(benchmark::kMillisecond);

} // namespace
