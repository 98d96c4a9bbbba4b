#pragma once
// Runs the game binary headless on a driver script from a fresh save folder, as a player's
// first start would, for the benchmarks that measure the whole process.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <string>
#include <vector>

#include "TempDir.h"

namespace bench {

struct GameRun {
    double wallSeconds = 0;
    double peakMegabytes = 0;  // the process's peak resident memory, MiB
    bool ok = false;           // exited with status 0
};

// `script` (the text of a driver script) run by BRAWNLY_BINARY in BRAWNLY_SOURCE_DIR, with
// dummy audio and video drivers and its output dropped.
inline GameRun runGameScript(const std::string& script) {
    TempDir dir;
    const std::string scriptPath = dir.path() + "/run.script";
    std::ofstream(scriptPath) << script;
    std::vector<std::string> args = {BRAWNLY_BINARY, "--headless", "--save-dir", dir.path() + "/save", "--script",
                                     scriptPath};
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
    GameRun run;
    int status = 0;
    rusage usage{};
    if (pid < 0 || wait4(pid, &status, 0, &usage) != pid) return run;
    run.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    run.peakMegabytes = static_cast<double>(usage.ru_maxrss) / 1024.0;  // ru_maxrss is in KiB
    run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return run;
}

}  // namespace bench
