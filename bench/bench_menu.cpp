// The game scene and its menu, with the bundled data and the committed content:
//   - building the whole game scene (the menu's three scene files and the seven play-screen
//     panels it builds up front, sixteen level cards, the layers, the stage and character
//     skeletons) with pictures and skeleton files already cached, as every build after the
//     first finds them: at most 1.5 times a RapidJSON parse of the same scene-file texts,
//     read from disk, in the same run, by the median of rounds of one build and one parse
//     (BM_BuildGameScenePaired, counter `ratio`). The skeleton files (about 440 KB of JSON)
//     are parsed once per run and then shared, so neither side reads them;
//   - one frame's update on the menu with the member and the trainer idling: at most 2 %
//     of a 16.7 ms frame.
#include <benchmark/benchmark.h>
#include <cjson/cJSON.h>
#include <rapidjson/document.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "TempDir.h"
#include "data/DataFiles.h"
#include "data/DataManager.h"
#include "engine/app/Director.h"
#include "engine/base/FileUtils.h"
#include "engine/base/Settings.h"
#include "engine/base/World.h"
#include "scene/GameScene.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;

// A fresh headless world with the bundled data parsed; false when a file fails.
bool startWorld() {
    bw::settings() = bw::Settings{};
    bw::settings().headless = true;
    bw::settings().saveDir = bench::benchSaveDir();
    bw::resetWorld();
    bw::FileUtils::getInstance()->addSearchPath(std::string(BRAWNLY_SOURCE_DIR) + "/res");
    for (const DataFile& file : dataFiles()) {
        auto text = bw::readFile(std::string(BRAWNLY_SOURCE_DIR) + "/data/brawnly/" + file.name + ".json");
        if (!text) return false;
        cJSON* root = cJSON_Parse(text->c_str());
        const bool ok = DataManager::getInstance()->parseDataFile(file.name, root);
        cJSON_Delete(root);
        if (!ok) return false;
    }
    return true;
}

// Every scene file one build reads from disk: the main tree, the level card (cloned per
// chapter), the toast and the play screen's panels.
std::vector<std::string> sceneFilesOfOneBuild() {
    std::vector<std::string> paths;
    for (const char* name : {"GameScene", "NodeLevelList", "NodeToast", "Completed", "Continue", "Graduation",
                             "NewMember", "Pause", "Sns", "Upgrade"}) {
        paths.push_back(std::string(BRAWNLY_SOURCE_DIR) + "/res/csb/" + name + ".csb");
    }
    return paths;
}

// The JSON side: each file read from disk and parsed by RapidJSON.
void parseSceneFiles(const std::vector<std::string>& files) {
    for (const std::string& path : files) {
        auto text = bw::readFile(path);
        rapidjson::Document document;
        document.Parse(text ? text->c_str() : "");
        benchmark::DoNotOptimize(document.IsObject());
    }
}

void BM_BuildGameScene(benchmark::State& state) {
    if (!startWorld()) {
        state.SkipWithError("bundled data did not parse");
        return;
    }
    // The first build decodes the pictures and reads the skeleton files.
    GameScene::createScene();
    for (auto _ : state) {
        std::unique_ptr<GameScene> scene = GameScene::createScene();
        benchmark::DoNotOptimize(scene.get());
        state.PauseTiming();
        scene.reset();
        state.ResumeTiming();
    }
    bw::resetWorld();
}
BENCHMARK(BM_BuildGameScene)->Unit(benchmark::kMillisecond);

void BM_BuildGameSceneJsonOnly(benchmark::State& state) {
    const std::vector<std::string> files = sceneFilesOfOneBuild();
    for (auto _ : state) parseSceneFiles(files);
}
BENCHMARK(BM_BuildGameSceneJsonOnly)->Unit(benchmark::kMillisecond);

// Both sides in rounds, one build then one parse of the same files, counted by the median
// round's ratio (counter `ratio`): measured seconds apart, the two benchmarks above read
// anywhere from 1.8 to 3.9 times on a shared machine.
void BM_BuildGameScenePaired(benchmark::State& state) {
    if (!startWorld()) {
        state.SkipWithError("bundled data did not parse");
        return;
    }
    const std::vector<std::string> files = sceneFilesOfOneBuild();
    using Clock = std::chrono::steady_clock;
    auto millis = [](Clock::time_point a, Clock::time_point b) {
        return std::chrono::duration<double, std::milli>(b - a).count();
    };
    GameScene::createScene();  // the pictures are decoded and the skeleton files read once
    std::vector<double> builds, parses, ratios;
    for (auto _ : state) {
        auto t0 = Clock::now();
        std::unique_ptr<GameScene> scene = GameScene::createScene();
        auto t1 = Clock::now();
        benchmark::DoNotOptimize(scene.get());
        state.PauseTiming();
        scene.reset();
        state.ResumeTiming();
        auto t2 = Clock::now();
        parseSceneFiles(files);
        auto t3 = Clock::now();
        builds.push_back(millis(t0, t1));
        parses.push_back(millis(t2, t3));
        ratios.push_back(millis(t0, t1) / millis(t2, t3));
    }
    auto median = [](std::vector<double> v) {
        std::nth_element(v.begin(), v.begin() + static_cast<long>(v.size() / 2), v.end());
        return v[v.size() / 2];
    };
    state.counters["build_ms"] = median(builds);
    state.counters["json_ms"] = median(parses);
    state.counters["ratio"] = median(ratios);
    bw::resetWorld();
}
BENCHMARK(BM_BuildGameScenePaired)->Unit(benchmark::kMillisecond);

void BM_MenuFrame(benchmark::State& state) {
    if (!startWorld()) {
        state.SkipWithError("bundled data did not parse");
        return;
    }
    std::unique_ptr<GameScene> scene = GameScene::createScene();
    if (!scene) {
        state.SkipWithError("no game scene");
        return;
    }
    bw::Director* director = bw::Director::getInstance();
    director->runWithScene(std::move(scene));
    // Past the start-up cheers: the member and the trainer idle, the neon sign loops.
    for (int i = 0; i < 300; ++i) director->mainLoop(kFrame);
    for (auto _ : state) director->mainLoop(kFrame);
    bw::resetWorld();
}
BENCHMARK(BM_MenuFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
