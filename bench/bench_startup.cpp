// Cold start: the game, headless with a fresh save folder, from exec to its first scene
// (a script that waits for the first screen and quits), against the bare SDL + SDL_ttf
// program (bench/baseline/bare_start.cpp) run in the same loop, alternating, median of the
// paired runs: at most 1.1 times.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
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

constexpr int kPairs = 15;

// Wall time of one run of `argv` in seconds, or a negative value when it failed.
double timeRun(const std::vector<std::string>& argv) {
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
    waitpid(pid, &status, 0);
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? seconds : -1;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

void BM_ColdStart(benchmark::State& state) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    bench::TempDir dir;
    const std::string script = dir.path() + "/first.script";
    std::ofstream(script) << "advance 1\nexpect-visible Text_Title\nquit\n";
    const std::string font = std::string(BRAWNLY_SOURCE_DIR) + "/res/font/Quillet.ttf";
    std::vector<double> game, bare, ratios;
    for (auto _ : state) {
        for (int i = 0; i < kPairs; ++i) {
            std::string saves = dir.path() + "/saves-" + std::to_string(i);
            double g = timeRun({BRAWNLY_BINARY, "--headless", "--save-dir", saves, "--script", script});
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
}
BENCHMARK(BM_ColdStart)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
