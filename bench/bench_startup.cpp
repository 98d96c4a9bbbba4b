// Cold start: the game, headless with a fresh save folder, from exec to its first scene
// (a script that waits for the first screen and quits), against the bare SDL + SDL_ttf
// program (bench/baseline/bare_start.cpp) run in the same loop, alternating, median of the
// paired runs: at most 1.1 times. The same to the interactive menu (the nine data files
// in, the game scene built, the play button shown): at most 1.3 times; and the game's peak
// resident memory with the menu shown: at most 100 MB.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <string>
#include <vector>

#include "TempDir.h"

extern char** environ;

namespace {

// Forty-one pairs: with fifteen, the median of the menu figure moved by up to 0.25 between
// runs on a shared machine.
constexpr int kPairs = 41;

// Wall time of one run of `argv` in seconds, or a negative value when it failed; its peak
// resident memory in kB into `maxRssKb` when given.
double timeRun(const std::vector<std::string>& argv, long* maxRssKb = nullptr) {
    std::vector<char*> args;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    int rc = posix_spawn(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) return -1;
    int status = 0;
    struct rusage usage {};
    wait4(pid, &status, 0, &usage);
    if (maxRssKb) *maxRssKb = usage.ru_maxrss;
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? seconds : -1;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// Paired runs of the game on `script` and of the bare program; counters game_ms, bare_ms,
// ratio (medians) and the game's peak memory peak_mb (the largest of its runs).
void coldStart(benchmark::State& state, const std::string& scriptText) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    bench::TempDir dir;
    const std::string script = dir.path() + "/first.script";
    std::ofstream(script) << scriptText;
    long peakKb = 0;
    const std::string font = std::string(BRAWNLY_SOURCE_DIR) + "/res/font/Quillet.ttf";
    std::vector<double> game, bare, ratios;
    for (auto _ : state) {
        for (int i = 0; i < kPairs; ++i) {
            std::string saves = dir.path() + "/saves-" + std::to_string(i);
            long rssKb = 0;
            double g = timeRun({BRAWNLY_BINARY, "--headless", "--save-dir", saves, "--script", script}, &rssKb);
            peakKb = std::max(peakKb, rssKb);
            double b = timeRun({BARE_START_BINARY, font});
            if (g < 0 || b < 0) {
                state.SkipWithError("a start-up run failed");
                return;
            }
            game.push_back(g);
            bare.push_back(b);
            ratios.push_back(g / b);
        }
    }
    state.counters["game_ms"] = median(game) * 1000;
    state.counters["bare_ms"] = median(bare) * 1000;
    state.counters["ratio"] = median(ratios);
    state.counters["peak_mb"] = peakKb / 1024.0;
}

// The launch view, the first thing the player sees.
void BM_ColdStart(benchmark::State& state) { coldStart(state, "expect-visible Text_Title\nquit\n"); }
BENCHMARK(BM_ColdStart)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// Up to the menu with its play button, built from the nine data files.
void BM_ColdStartMenu(benchmark::State& state) {
    coldStart(state, "advance 1\nexpect-visible Button_Play\nquit\n");
}
BENCHMARK(BM_ColdStartMenu)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
