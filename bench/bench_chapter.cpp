// The first chapter played by the game binary from a fresh save (tests/scripts/chapter1.script
// without its screenshots), headless: game seconds per wall second and the process's peak
// memory. The launch alone (a one-second script) is measured too, to show what play adds.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "TempDir.h"

namespace {

struct Run {
    double wallSeconds = 0;
    double peakMegabytes = 0;
    bool ok = false;
};

// Runs the binary on `script` in a fresh save folder.
Run runScript(const std::string& script) {
    bench::TempDir dir;
    const std::string scriptPath = dir.path() + "/run.script";
    std::ofstream(scriptPath) << script;
    std::vector<std::string> args = {BRAWNLY_BINARY, "--headless", "--save-dir", dir.path() + "/save",
                                     "--script", scriptPath};
    const auto start = std::chrono::steady_clock::now();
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
    Run run;
    int status = 0;
    rusage usage{};
    if (pid < 0 || wait4(pid, &status, 0, &usage) != pid) return run;
    run.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    run.peakMegabytes = static_cast<double>(usage.ru_maxrss) / 1024.0;  // ru_maxrss is in KiB
    run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return run;
}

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
    double wall = 0;
    double peak = 0;
    for (auto _ : state) {
        Run run = runScript(script);
        if (!run.ok) {
            state.SkipWithError("the chapter script failed");
            return;
        }
        wall += run.wallSeconds;
        peak = std::max(peak, run.peakMegabytes);
    }
    const double perRun = wall / static_cast<double>(state.iterations());
    state.counters["game_seconds"] = gameSeconds;
    state.counters["realtime_ratio"] = gameSeconds / perRun;
    state.counters["peak_mb"] = peak;
    state.counters["goal_ratio"] = 2000;
    state.counters["goal_peak_mb"] = 150;
}
BENCHMARK(BM_FirstChapterScripted)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// The launch and one second on the menu: the part of the chapter run that is not play.
void BM_LaunchOnly(benchmark::State& state) {
    double peak = 0;
    for (auto _ : state) {
        Run run = runScript("advance 1\n");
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
