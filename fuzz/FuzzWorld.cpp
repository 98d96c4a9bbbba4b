#include "FuzzWorld.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "engine/app/Director.h"
#include "engine/base/World.h"
#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/base/Settings.h"
#include "engine/render/HeadlessRenderer.h"

namespace fs = std::filesystem;

// SDL's audio drivers keep a small allocation for the life of the process.
extern "C" const char* __lsan_default_suppressions() { return "leak:libSDL2-2.0.so\n"; }

namespace fuzz {
namespace {

std::unique_ptr<bw::Renderer>& renderer() {
    static std::unique_ptr<bw::Renderer> r;
    return r;
}

}  // namespace

void setUpWorld() {
    static bool done = false;
    if (done) return;
    done = true;
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    // Content errors are the point of fuzzing: their lines would only slow the run down.
    if (!std::getenv("BRAWNLY_FUZZ_LOG")) bw::setLogSink([](bw::LogLevel, const std::string&) {});
    std::string save = (fs::temp_directory_path() / ("brawnly-fuzz-" + std::to_string(getpid()))).string();
    fs::create_directories(save);
    bw::settings() = bw::Settings{};
    bw::settings().headless = true;
    bw::settings().saveDir = save;
    bw::resetWorld();
    bw::FileUtils::getInstance()->clearSearchPaths();
    bw::FileUtils::getInstance()->addSearchPath(std::string(BRAWNLY_SOURCE_DIR) + "/res");
    bw::FileUtils::getInstance()->addSearchPath(BRAWNLY_SOURCE_DIR);
    // Small, so drawing stays cheap while still running every draw path.
    renderer() = bw::createHeadlessRenderer(90, 160);
    bw::Director::getInstance()->setRenderer(renderer().get());
}

void runAndDraw(int frames, double dt) {
    bw::Director* director = bw::Director::getInstance();
    for (int i = 0; i < frames; ++i) director->mainLoop(dt);
    director->drawScene();
}

std::string sourceFile(const std::string& path) {
    auto text = bw::readFile(std::string(BRAWNLY_SOURCE_DIR) + "/" + path);
    return text ? *text : std::string();
}

}  // namespace fuzz
