// Levels played through the real game binary by the play scripts: the --trace file holds
// one level-clear event per cleared pattern and one level-fail event per failed attempt.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "GameProcess.h"

namespace {

// The script's text and the flags of its first line "# flags: ...", as the script runner
// takes them.
struct Script {
    std::string text;
    std::vector<std::string> flags;
};

Script readScript(const std::string& name) {
    Script s;
    std::ifstream in(std::string(BRAWNLY_SOURCE_DIR) + "/tests/scripts/" + name);
    std::stringstream body;
    body << in.rdbuf();
    s.text = body.str();
    const std::string marker = "# flags: ";
    if (s.text.rfind(marker, 0) == 0) {
        std::istringstream words(s.text.substr(marker.size(), s.text.find('\n') - marker.size()));
        for (std::string w; words >> w;) {
            if (size_t at = w.find("@SOURCE_DIR@"); at != std::string::npos) w.replace(at, 12, BRAWNLY_SOURCE_DIR);
            s.flags.push_back(w);
        }
    }
    return s;
}

int events(const e2e::GameRun& run, const std::string& name) {
    int n = 0;
    for (const std::string& line : run.kind("analytics")) n += e2e::field(line, "event") == name;
    return n;
}

TEST(PlayTrace, EachPlayedLevelLogsItsClearsAndFailures) {
    struct Case {
        const char* script;
        int clears, fails;
    };
    for (const Case& c : {Case{"play_one_pattern.script", 1, 0}, Case{"play_retry.script", 1, 1},
                          Case{"play_three_patterns.script", 3, 0}}) {
        SCOPED_TRACE(c.script);
        const Script script = readScript(c.script);
        ASSERT_FALSE(script.text.empty());
        e2e::GameRun run = e2e::runGame(script.text, script.flags);
        ASSERT_EQ(run.exitCode, 0) << run.output;
        EXPECT_EQ(events(run, "m_levelClear_1"), c.clears);
        EXPECT_EQ(events(run, "m_levelFail_1"), c.fails);
    }
}

}  // namespace
