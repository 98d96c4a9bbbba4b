// Cold start: the game, headless with a fresh save folder, from exec to its first scene
// (a script that waits for the first screen, says "ready" and quits), against the bare SDL
// + SDL_ttf program (bench/baseline/bare_start.cpp, which says "ready" once its frame is
// drawn) run in the same loop, alternating, median of the paired runs: at most 1.1 times.
// The same to the interactive menu (the nine data files in, the game scene built, the play
// button shown): at most 1.3 times; and the game's peak resident memory with the menu
// shown: at most 100 MB. Each run is timed from exec to its "ready" line, which is what
// the player waits for; the time to the end of the process (both programs then close what
// they opened, the game its save store and its threads) is kept beside it.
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

// One run: the wall times from exec to its "ready" line on standard output and to its
// end, in seconds.
struct RunTimes {
    double ready = -1;
    double exit = -1;
};

// True once `said` holds a line that is exactly "ready".
bool saysReady(const std::string& said) {
    for (size_t at = said.find("ready\n"); at != std::string::npos; at = said.find("ready\n", at + 1)) {
        if (at == 0 || said[at - 1] == '\n') return true;
    }
    return false;
}

// Runs `argv` with its standard output read here; negative times when it failed or never
// said "ready". Its peak resident memory in kB into `maxRssKb` when given.
RunTimes timeRun(const std::vector<std::string>& argv, long* maxRssKb = nullptr) {
    std::vector<char*> args;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    RunTimes times;
    int out[2];
    if (pipe(out) != 0) return times;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    posix_spawn_file_actions_addclose(&actions, out[1]);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    auto start = std::chrono::steady_clock::now();
    auto since = [&start] { return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(); };
    pid_t pid = 0;
    int rc = posix_spawn(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    if (rc != 0) {
        close(out[0]);
        return times;
    }
    std::string said;
    char buffer[4096];
    for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;) {
        said.append(buffer, static_cast<size_t>(n));
        if (times.ready < 0 && saysReady(said)) times.ready = since();
    }
    close(out[0]);
    int status = 0;
    struct rusage usage {};
    wait4(pid, &status, 0, &usage);
    if (maxRssKb) *maxRssKb = usage.ru_maxrss;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) times.ready = -1;
    times.exit = times.ready < 0 ? -1 : since();
    return times;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// Paired runs of the game on `script` and of the bare program; counters game_ms, bare_ms,
// ratio (medians, to "ready"), the same to the end of each process (game_exit_ms,
// bare_exit_ms, exit_ratio) and the game's peak memory peak_mb (the largest of its runs).
void coldStart(benchmark::State& state, const std::string& scriptText) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    bench::TempDir dir;
    const std::string script = dir.path() + "/first.script";
    std::ofstream(script) << scriptText;
    long peakKb = 0;
    const std::string font = std::string(BRAWNLY_SOURCE_DIR) + "/res/font/Quillet.ttf";
    std::vector<double> game, bare, ratios, gameExit, bareExit, exitRatios;
    for (auto _ : state) {
        for (int i = 0; i < kPairs; ++i) {
            std::string saves = dir.path() + "/saves-" + std::to_string(i);
            long rssKb = 0;
            const RunTimes g = timeRun({BRAWNLY_BINARY, "--headless", "--save-dir", saves, "--script", script}, &rssKb);
            peakKb = std::max(peakKb, rssKb);
            const RunTimes b = timeRun({BARE_START_BINARY, font});
            if (g.ready < 0 || b.ready < 0) {
                state.SkipWithError("a start-up run failed or never said ready");
                return;
            }
            game.push_back(g.ready);
            bare.push_back(b.ready);
            ratios.push_back(g.ready / b.ready);
            gameExit.push_back(g.exit);
            bareExit.push_back(b.exit);
            exitRatios.push_back(g.exit / b.exit);
        }
    }
    state.counters["game_ms"] = median(game) * 1000;
    state.counters["bare_ms"] = median(bare) * 1000;
    state.counters["ratio"] = median(ratios);
    state.counters["game_exit_ms"] = median(gameExit) * 1000;
    state.counters["bare_exit_ms"] = median(bareExit) * 1000;
    state.counters["exit_ratio"] = median(exitRatios);
    state.counters["peak_mb"] = peakKb / 1024.0;
}

// The launch view, the first thing the player sees.
void BM_ColdStart(benchmark::State& state) { coldStart(state, "expect-visible Text_Title\necho ready\nquit\n"); }
BENCHMARK(BM_ColdStart)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// Up to the menu with its play button, built from the nine data files.
void BM_ColdStartMenu(benchmark::State& state) {
    coldStart(state, "advance 1\nexpect-visible Button_Play\necho ready\nquit\n");
}
BENCHMARK(BM_ColdStartMenu)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
