// Bad flags and malformed script commands end the game with a line naming them and exit
// status 2; a failed expectation stays status 1.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameProcess.h"
#include "support/TestWorld.h"

namespace {

TEST(CommandLineTest, BadFlagsAndMalformedCommandsExitWithStatus2AndALine) {
    const std::string folder = bw::test::makeTempDir("cli");
    struct Case {
        std::vector<std::string> args;
        std::string script;
        std::string line;  // part of the output that names the fault
    };
    const std::vector<Case> cases = {
        {{"--script", folder}, "quit\n", "--script"},
        {{"--seed", "-1"}, "quit\n", "--seed"},
        {{"--seed", "4294967296"}, "quit\n", "--seed"},
        {{"--http-timeout", "-5"}, "quit\n", "--http-timeout"},
        {{"--window-scale", "100000"}, "quit\n", "--window-scale"},
        {{"--ca-bundle", folder + "/none.pem"}, "quit\n", "none.pem"},
        {{}, "advance 1 2\n", "line 1: 'advance 1 2'"},
        {{}, "advance 0x10\n", "line 1: 'advance 0x10'"},
        {{}, "advance 0.1\njump\n", "line 2: 'jump': unknown command"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        e2e::GameRun run = e2e::runGame(c.script, c.args);
        EXPECT_EQ(run.exitCode, 2) << run.output;
        EXPECT_NE(run.output.find(c.line), std::string::npos) << run.output;
    }
    e2e::GameRun failed = e2e::runGame("expect-visible No_Such_Node\n");
    EXPECT_EQ(failed.exitCode, 1) << failed.output;
}

}  // namespace
