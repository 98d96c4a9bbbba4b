// Memory over time: the game binary, headless from a fresh save, on its first screen for one
// minute and for ten minutes of virtual time. The peak must stay where the first minute
// puts it (at most 5 % more after ten), and stay low in absolute terms.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <string>
#include <vector>

#include "TempDir.h"

namespace {

// Peak resident memory in MiB of one headless run of `script`, or a negative value when
// the run failed.
double peakMegabytes(const std::string& script) {
    bench::TempDir dir;
    const std::string scriptPath = dir.path() + "/run.script";
    std::ofstream(scriptPath) << script;
    std::vector<std::string> args = {BRAWNLY_BINARY, "--headless", "--save-dir", dir.path() + "/save", "--script",
                                     scriptPath};
    const pid_t pid = fork();
    if (pid == 0) {
        if (chdir(BRAWNLY_SOURCE_DIR) != 0) _exit(126);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        if (!freopen("/dev/null", "w", stdout) || !freopen("/dev/null", "w", stderr)) _exit(126);
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    if (pid < 0 || wait4(pid, &status, 0, &usage) != pid) return -1;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
    return static_cast<double>(usage.ru_maxrss) / 1024.0;  // ru_maxrss is in KiB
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
