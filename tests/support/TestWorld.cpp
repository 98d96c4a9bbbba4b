#include "support/TestWorld.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "engine/app/Director.h"
#include "engine/base/World.h"
#include "engine/base/FileUtils.h"
#include "engine/base/Settings.h"
#include "engine/base/Trace.h"
#include "engine/net/HttpClient.h"

namespace fs = std::filesystem;

// Tests never open a real window or sound device (a variable set by the caller wins).
namespace {
const bool kDummyDrivers = [] {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    return true;
}();
}  // namespace

// Sanitizer runs: SDL's audio drivers keep a small allocation for the life of the process.
extern "C" const char* __lsan_default_suppressions() { return "leak:libSDL2-2.0.so\n"; }

namespace bw::test {

std::string makeTempDir(const std::string& prefix) {
    std::string pattern = (fs::temp_directory_path() / (prefix + "-XXXXXX")).string();
    char* made = mkdtemp(pattern.data());
    return made ? std::string(made) : std::string();
}

void WorldTest::SetUp() {
    saveDir_ = makeTempDir("brawnly-test");
    settings() = Settings{};
    settings().headless = true;
    settings().saveDir = saveDir_;
    resetWorld();
    Trace::getInstance()->setKeepEvents(true);
    // Content resolves as in the game: from res/ first, then from the source root.
    FileUtils::getInstance()->clearSearchPaths();
    FileUtils::getInstance()->addSearchPath("res");
}

void WorldTest::TearDown() {
    resetWorld();
    std::error_code ec;
    if (!saveDir_.empty()) fs::remove_all(saveDir_, ec);
}

void WorldTest::runFrames(int frames) {
    // As the driver does: game time never runs ahead of transfers in flight.
    for (int i = 0; i < frames; ++i) {
        HttpClient::awaitTransfers(1.0 / 60.0);
        Director::getInstance()->mainLoop(1.0 / 60.0);
    }
}

void WorldTest::advance(double seconds) {
    runFrames(static_cast<int>(std::llround(seconds * 60.0)));
}

}  // namespace bw::test
