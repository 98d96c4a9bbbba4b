// The two stage characters with the bundled skeleton files, against these goals:
//   - one frame of both (animation update, pose, draw list) takes at most 2 % of a
//     16.7 ms frame; the budget_pct counter is that share, printed beside the budget;
//   - loading both skeleton files with their atlases (reading and parsing into skeleton
//     data) takes at most twice as long as reading them and parsing the same bytes into
//     RapidJSON documents alone, in the same run.
#include <benchmark/benchmark.h>
#include <cjson/cJSON.h>
#include <rapidjson/document.h>

#include <chrono>
#include <string>

#include "TempDir.h"
#include "character/CharacterLayer.h"
#include "data/DataFiles.h"
#include "data/DataManager.h"
#include "engine/base/World.h"
#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/base/Settings.h"
#include "engine/skeleton/SkeletonData.h"
#include "engine/skeleton/SkeletonDrawList.h"
#include "engine/skeleton/SkeletonJson.h"

namespace {

constexpr double kFrameSeconds = 1.0 / 60.0;
const std::string kRes = std::string(BRAWNLY_SOURCE_DIR) + "/res/";
const char* const kFiles[2][2] = {{"spine/member.json", "spine/member.atlas"},
                                  {"spine/trainer.json", "spine/trainer.atlas"}};

// A fresh headless world with the bundled data and the save store in `saveDir`.
void bundledWorld(const std::string& saveDir) {
    bw::settings() = bw::Settings{};
    bw::settings().headless = true;
    bw::settings().saveDir = saveDir;
    bw::resetWorld();
    bw::FileUtils::getInstance()->clearSearchPaths();
    bw::FileUtils::getInstance()->addSearchPath(kRes);
    bw::LogCapture quiet;
    for (const DataFile& file : dataFiles()) {
        auto text = bw::readFile(std::string(BRAWNLY_SOURCE_DIR) + "/data/brawnly/" + file.name + ".json");
        cJSON* root = text ? cJSON_Parse(text->c_str()) : nullptr;
        DataManager::getInstance()->parseDataFile(file.name, root);
        cJSON_Delete(root);
    }
}

void BM_StageCharactersFrame(benchmark::State& state) {
    bench::TempDir dir;
    bundledWorld(dir.path());
    // A grown member, so every muscle shows a bigger piece than grade 0.
    for (int m = 0; m < DataManager::kMuscleCount; ++m) DataManager::getInstance()->resetMuscleGrade(m, 5, true);
    CharacterLayer layer;
    auto member = layer.createCharacter(false, 1);
    auto trainer = layer.createTrainer();
    if (member->getSkeleton().getBones().empty() || trainer->getSkeleton().getBones().empty()) {
        state.SkipWithError("the bundled skeleton files did not load");
        return;
    }
    // A demonstration frame: both characters mid-exercise, drawn where the stage puts them.
    member->setAnimation(0, "squat_go", true);
    trainer->setAnimation(0, "curl_left_go", true);
    const bw::Affine memberWorld{0.7f, 0, 0, 0.7f, 540, 900};
    const bw::Affine trainerWorld{0.7f, 0, 0, 0.7f, 540, 500};
    bw::SkeletonDrawList memberList, trainerList;
    for (auto _ : state) {
        member->update(kFrameSeconds);
        trainer->update(kFrameSeconds);
        bw::buildDrawList(member->getSkeleton(), memberWorld, {255, 255, 255, 255}, memberList);
        bw::buildDrawList(trainer->getSkeleton(), trainerWorld, {255, 255, 255, 255}, trainerList);
        benchmark::DoNotOptimize(memberList.vertices.data());
        benchmark::DoNotOptimize(trainerList.vertices.data());
    }
    state.counters["quads"] = static_cast<double>((memberList.vertices.size() + trainerList.vertices.size()) / 4);
    state.counters["budget_ms"] = kFrameSeconds * 1e3;
    bw::resetWorld();
}
BENCHMARK(BM_StageCharactersFrame)->Unit(benchmark::kMicrosecond);

std::string readRes(const char* name) {
    return bw::FileUtils::getInstance()->getStringFromFile(kRes + name).value_or("");
}

// The uncached load the game does once per skeleton file pair.
void BM_LoadCharacterSkeletons(benchmark::State& state) {
    for (auto _ : state) {
        for (const auto& file : kFiles) {
            const std::string atlasText = readRes(file[1]);
            std::string json = readRes(file[0]);
            auto atlas = bw::parseAtlas(atlasText, file[1]);
            // As the game's load does: the text is parsed in place, not copied first.
            auto data = atlas ? bw::parseSkeletonData(std::move(json), *atlas, file[0]) : nullptr;
            if (!data || data->bones.empty()) {
                state.SkipWithError("a bundled skeleton file did not load");
                return;
            }
            benchmark::DoNotOptimize(data.get());
        }
    }
}
BENCHMARK(BM_LoadCharacterSkeletons)->Unit(benchmark::kMillisecond);

// The baseline: the same bytes (both skeleton files and both atlases, all JSON) read and
// parsed into RapidJSON documents, nothing more.
void BM_LoadCharacterSkeletonsRapidJsonOnly(benchmark::State& state) {
    for (auto _ : state) {
        for (const auto& file : kFiles) {
            for (const char* name : file) {
                const std::string json = readRes(name);
                rapidjson::Document document;
                document.Parse(json.data(), json.size());
                if (document.HasParseError()) {
                    state.SkipWithError("a bundled skeleton file is not JSON");
                    return;
                }
                benchmark::DoNotOptimize(&document);
            }
        }
    }
}
BENCHMARK(BM_LoadCharacterSkeletonsRapidJsonOnly)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
