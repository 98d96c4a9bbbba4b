#pragma once
// Runs the real game binary headless with a driver script, as a player's machine would,
// and reads back what it wrote to its trace.
#include <sys/types.h>

#include <string>
#include <vector>

namespace e2e {

struct GameRun {
    int exitCode = -1;
    std::string saveDir;                  // the run's save folder (kept after the run)
    std::string output;                   // standard output and error, together
    std::vector<std::string> traceLines;  // one JSON object per line
    // Lines of the trace whose "kind" is `kind`, in order.
    std::vector<std::string> kind(const std::string& kind) const;
};

// Runs `brawnly --headless --save-dir SAVE --trace TRACE --script SCRIPT EXTRA...` from the
// source root; `script` is the script's text. Each run gets fresh save and trace files.
GameRun runGame(const std::string& script, const std::vector<std::string>& extraArgs = {});

// Starts `brawnly ARGS...` from the source root on SDL's dummy drivers, its output and
// errors written to `outputPath`, and returns at once with its process id (-1 on failure).
pid_t startGame(const std::vector<std::string>& args, const std::string& outputPath);

// The text value of "key" in one trace line ("" when absent).
std::string field(const std::string& line, const std::string& key);

}  // namespace e2e
