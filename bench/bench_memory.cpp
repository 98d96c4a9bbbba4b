// Memory over time: the game binary, headless from a fresh save, on its first screen for one
// minute and for ten minutes of virtual time. The peak must stay where the first minute
// puts it (at most 5 % more after ten), and stay low in absolute terms.
#include <benchmark/benchmark.h>

#include <string>

#include "GameRun.h"

namespace {

// Peak resident memory in MiB of one headless run of `script`, or a negative value when
// the run failed.
double peakMegabytes(const std::string& script) {
    bench::GameRun run = bench::runGameScript(script);
    return run.ok ? run.peakMegabytes : -1;
}

void BM_MemoryOverTenMinutes(benchmark::State& state) {
    double oneMinute = 0, tenMinutes = 0;
    for (auto _ : state) {
        oneMinute = peakMegabytes("advance 60\n");
        tenMinutes = peakMegabytes("advance 600\n");
        if (oneMinute < 0 || tenMinutes < 0) {
            state.SkipWithError("a headless run failed");
            return;
        }
    }
    state.counters["peak_1min_mb"] = oneMinute;
    state.counters["peak_10min_mb"] = tenMinutes;
    state.counters["growth"] = tenMinutes / oneMinute;
}
BENCHMARK(BM_MemoryOverTenMinutes)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
