// The network and sound libraries are loaded only when needed: a start to the menu, with
// its music playing, reads the bundled data as files and the bundled sounds' lengths from
// their headers, so the loader never opens either library.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "GameProcess.h"

namespace {

TEST(OptionalLibraries, AStartToTheMenuWithItsMusicLoadsNeitherTheNetworkNorTheSoundLibrary) {
    setenv("LD_DEBUG", "files", 1);  // the loader names every library it opens, on stderr
    e2e::GameRun run = e2e::runGame("advance 2\nexpect-visible Button_Play\n");
    unsetenv("LD_DEBUG");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    ASSERT_NE(run.output.find("file=libSDL2-2.0.so.0"), std::string::npos) << "no loader report";
    EXPECT_FALSE(run.kind("audio-play").empty());
    EXPECT_EQ(run.output.find("libcurl"), std::string::npos);
    EXPECT_EQ(run.output.find("libSDL2_mixer"), std::string::npos);
}

}  // namespace
