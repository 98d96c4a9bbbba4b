// The network and sound libraries are loaded only when needed: the first screen plays no
// sound and the bundled data is read as files, so a start opens neither library; the menu
// has no use for the network one, and headless its music's length is in the sounds' table.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "GameProcess.h"

namespace {

// The run's output with the loader naming every library it opens (on stderr).
e2e::GameRun runWithLoaderReport(const std::string& script) {
    setenv("LD_DEBUG", "files", 1);
    e2e::GameRun run = e2e::runGame(script);
    unsetenv("LD_DEBUG");
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("file=libSDL2-2.0.so.0"), std::string::npos) << "no loader report";
    return run;
}

TEST(OptionalLibraries, TheFirstScreenOpensNeitherTheNetworkNorTheSoundLibrary) {
    e2e::GameRun run = runWithLoaderReport("expect-visible Text_Title\n");
    EXPECT_TRUE(run.kind("audio-play").empty());
    EXPECT_EQ(run.output.find("libcurl"), std::string::npos);
    EXPECT_EQ(run.output.find("libSDL2_mixer"), std::string::npos);
}

TEST(OptionalLibraries, AHeadlessStartToTheMenuOnTheBundledDataOpensNeitherLibrary) {
    e2e::GameRun run = runWithLoaderReport("advance 2\nexpect-visible Button_Play\n");
    EXPECT_EQ(run.kind("http-response").size(), 9u);
    EXPECT_EQ(run.kind("audio-play").size(), 1u);
    EXPECT_EQ(run.output.find("libcurl"), std::string::npos);
    EXPECT_EQ(run.output.find("libSDL2_mixer"), std::string::npos);
}

}  // namespace
