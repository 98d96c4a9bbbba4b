/*
 * Launches the game binary as a child process and gathers what it leaves behind. runGame writes
 * the script, forks, drains the child's output through a pipe, waits for it to end and then loads
 * the trace, which GameRun::kind and field search. startGame shares the same exec step but does
 * not wait, so its caller has to reap the process.
 */
#include "GameProcess.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "support/TestWorld.h"

namespace e2e {

std::vector<std::string> GameRun::kind(const std::string& wanted) const {
    std::vector<std::string> out;
    for (const std::string& line : traceLines) {
        if (field(line, "kind") == wanted) out.push_back(line);
    }
    return out;
}

// Scans the text instead of parsing JSON, so it expects no space after the colon and takes the
// first match. In {"kind":"scene","t":0.0167}, "kind" gives scene, and "t" gives 0.0167, cut at
// the brace.
std::string field(const std::string& line, const std::string& key) {
    std::string needle = "\"" + key + "\":";
    size_t at = line.find(needle);
    if (at == std::string::npos) return "";
    at += needle.size();
    if (at < line.size() && line[at] == '"') {
        size_t end = line.find('"', at + 1);
        return line.substr(at + 1, end - at - 1);
    }
    size_t end = line.find_first_of(",}", at);
    return line.substr(at, end - at);
}

namespace {

// In the child: runs the game binary with `args` from the source root; never returns.
[[noreturn]] void execGame(const std::vector<std::string>& args, int outputFd) {
    dup2(outputFd, STDOUT_FILENO);
    dup2(outputFd, STDERR_FILENO);
    close(outputFd);
    // _exit skips the exit handlers and stdio buffers copied from the test process, which exit
    // would run and flush a second time.
    if (chdir(BRAWNLY_SOURCE_DIR) != 0) _exit(126);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    std::vector<std::string> all = {BRAWNLY_BINARY};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    // These pointers reach into the strings of all, which must stay unchanged until execv.
    for (std::string& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    _exit(127);
}

}  // namespace

pid_t startGame(const std::vector<std::string>& args, const std::string& outputPath) {
    int out = open(outputPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (out < 0) return -1;
    pid_t pid = fork();
    if (pid == 0) execGame(args, out);
    close(out);
    return pid;
}

GameRun runGame(const std::string& script, const std::vector<std::string>& extraArgs) {
    std::string dir = bw::test::makeTempDir("e2e");
    std::string scriptPath = dir + "/run.script";
    std::string tracePath = dir + "/trace.jsonl";
    std::ofstream(scriptPath) << script;

    // The caller's flags go last. A --save-dir among them does not change run.saveDir, which still
    // names the folder made here.
    std::vector<std::string> args = {"--headless", "--save-dir", dir + "/save", "--trace", tracePath,
                                     "--script", scriptPath};
    args.insert(args.end(), extraArgs.begin(), extraArgs.end());

    int pipeFds[2];
    GameRun run;
    run.saveDir = dir + "/save";
    if (pipe(pipeFds) != 0) return run;
    pid_t pid = fork();
    if (pid == 0) {
        close(pipeFds[0]);
        execGame(args, pipeFds[1]);
    }
    // While the parent held this write end open, read would never report end of file.
    close(pipeFds[1]);
    std::array<char, 4096> buffer;
    ssize_t n;
    while ((n = read(pipeFds[0], buffer.data(), buffer.size())) > 0) run.output.append(buffer.data(), n);
    close(pipeFds[0]);
    int status = 0;
    // Waiting comes after draining: a child blocked on a full pipe could not exit.
    waitpid(pid, &status, 0);
    // A child ended by a signal has no exit status and is reported as -1.
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;

    // Read after the child has ended, so no more lines can arrive; a trace that was never created
    // gives none.
    std::ifstream trace(tracePath);
    for (std::string line; std::getline(trace, line);) {
        if (!line.empty()) run.traceLines.push_back(line);
    }
    return run;
}

}  // namespace e2e
