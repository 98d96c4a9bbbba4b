// The first chapter played by the game binary from a fresh save (tests/scripts/chapter1.script
// without its screenshots), headless, five times: game seconds per wall second of the median
// run, and the process's peak memory. The launch alone (a one-second script) is measured
// too, to show what play adds.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "GameRun.h"

namespace {

using bench::runGameScript;

// The chapter script without its screenshots, and the game seconds it advances.
std::string chapterScript(double* gameSeconds) {
    std::ifstream in(std::string(BRAWNLY_SOURCE_DIR) + "/tests/scripts/chapter1.script");
    std::string out;
    *gameSeconds = 0;
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("screenshot ", 0) == 0) continue;
        if (line.rfind("advance ", 0) == 0) *gameSeconds += std::stod(line.substr(8));
        out += line + "\n";
    }
    return out;
}

void BM_FirstChapterScripted(benchmark::State& state) {
    double gameSeconds = 0;
    const std::string script = chapterScript(&gameSeconds);
    std::vector<double> walls;
    double peak = 0;
    for (auto _ : state) {
        bench::GameRun run = runGameScript(script);
        if (!run.ok) {
            state.SkipWithError("the chapter script failed");
            return;
        }
        walls.push_back(run.wallSeconds);
        peak = std::max(peak, run.peakMegabytes);
    }
    // The median run: one slowed by a burst of load on the shared machine does not decide it.
    std::sort(walls.begin(), walls.end());
    const double perRun = walls[walls.size() / 2];
    state.counters["game_seconds"] = gameSeconds;
    state.counters["realtime_ratio"] = gameSeconds / perRun;
    state.counters["peak_mb"] = peak;
    state.counters["goal_ratio"] = 2000;
    state.counters["goal_peak_mb"] = 150;
}
BENCHMARK(BM_FirstChapterScripted)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

// The launch and one second on the menu: the part of the chapter run that is not play.
void BM_LaunchOnly(benchmark::State& state) {
    double peak = 0;
    for (auto _ : state) {
        bench::GameRun run = runGameScript("advance 1\n");
        if (!run.ok) {
            state.SkipWithError("the launch script failed");
            return;
        }
        peak = std::max(peak, run.peakMegabytes);
    }
    state.counters["peak_mb"] = peak;
}
BENCHMARK(BM_LaunchOnly)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
