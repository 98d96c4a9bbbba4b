// The play screen with the real game scene, bundled data and committed art, level 1 made of
// three patterns (4, 4 and 5 notes):
//   - a frame update while judging (both characters, the stage and the effect skeletons
//     running): at most 3 % of a 16.7 ms frame;
//   - that frame drawn at 1080 x 1920: at most 1.2 times a bare SDL program issuing the
//     same triangles;
//   - the whole level, from the menu's play button to the completion panel, headless: at
//     least 2,000 times real time.
#include <benchmark/benchmark.h>
#include <cjson/cJSON.h>

#include <algorithm>
#include <ctime>
#include <string>

#include "BareSdlFrame.h"
#include "TempDir.h"
#include "data/DataFiles.h"
#include "data/DataManager.h"
#include "engine/analytics/Analytics.h"
#include "engine/app/Director.h"
#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/base/Settings.h"
#include "engine/base/World.h"
#include "engine/ui/Widget.h"
#include "ingame/InGameLayer.h"
#include "outgame/OutGameLayer.h"
#include "scene/GameScene.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;
const int kPatterns[3] = {155, 156, 157};

void runFor(double seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60.0 + 0.5); ++i) bw::Director::getInstance()->mainLoop(kFrame);
}

// A fresh headless world with the game scene running on the menu; the layer, or null.
InGameLayer* startGame() {
    bw::settings() = bw::Settings{};
    bw::settings().headless = true;
    bw::settings().saveDir = bench::benchSaveDir();
    bw::resetWorld();
    bw::FileUtils::getInstance()->addSearchPath(std::string(BRAWNLY_SOURCE_DIR) + "/res");
    bw::Analytics::getInstance();  // started at launch, as the game does
    DataManager& dm = *DataManager::getInstance();
    for (const DataFile& file : dataFiles()) {
        auto text = bw::readFile(std::string(BRAWNLY_SOURCE_DIR) + "/data/brawnly/" + file.name + ".json");
        if (!text) return nullptr;
        cJSON* root = cJSON_Parse(text->c_str());
        const bool ok = dm.parseDataFile(file.name, root);
        cJSON_Delete(root);
        if (!ok) return nullptr;
    }
    LevelRow& level = dm.levels[0];
    level.patternQuan = 3;
    level.pattern1 = kPatterns[0];
    level.pattern2 = kPatterns[1];
    level.pattern3 = kPatterns[2];
    std::unique_ptr<GameScene> scene = GameScene::createScene();
    if (!scene) return nullptr;
    GameScene* game = scene.get();
    bw::Director::getInstance()->runWithScene(std::move(scene));
    runFor(1.0);
    return game->getInGame();
}

void tap(InGameLayer& layer, bw::Node* node) {
    auto* widget = dynamic_cast<bw::Widget*>(node);
    if (!widget) return;
    layer.onTouch(widget, bw::TouchEventType::Began);
    layer.onTouch(widget, bw::TouchEventType::Ended);
}

// As the menu's play button does: the menu goes and level 1 starts, up to its Start button.
void enterPlay(InGameLayer& layer) {
    auto* scene = dynamic_cast<GameScene*>(layer.getParent());
    if (OutGameLayer* menu = scene ? scene->getOutGame() : nullptr; menu && menu->outGameNode) {
        menu->outGameNode->setVisible(false);
    }
    DataManager::getInstance()->setLevel(1);
    if (scene) scene->setStart();
    runFor(2.6);
}

// Start, the demonstration and the right answer of the current pattern, up to Go.
void answerPattern(InGameLayer& layer, int step) {
    const DataManager& dm = *DataManager::getInstance();
    const int pattern = kPatterns[step];
    const int notes = dm.patternNoteNum[static_cast<size_t>(pattern)];
    tap(layer, layer.nodeInGame->getChildByName("Button_Start"));
    runFor(1.0 + 0.8 * notes + dm.timeStartNotice + 0.1);
    for (int i = 0; i < notes; ++i) {
        const std::string k = std::to_string(dm.patternAnswer[static_cast<size_t>(pattern)][i]);
        tap(layer, layer.nodeDown->getChildByPath("bg_note_" + k + "/Button_Note_" + k));
        runFor(kFrame);
    }
    runFor(0.9);
}

// Go, then the judging, the celebration and the way to the next Start (or the completion).
double judgePattern(InGameLayer& layer, int step) {
    const int notes = DataManager::getInstance()->patternNoteNum[static_cast<size_t>(kPatterns[step])];
    tap(layer, layer.nodeDown->getChildByName("Button_Go"));
    const double seconds = 1.2 + 0.8 * notes + 2.0 + 1.3;
    runFor(seconds);
    return seconds;
}

bool completed(InGameLayer& layer) {
    bw::Node* panel = layer.getChildByName("Completed");
    return panel && panel->isVisible();
}

// The layer with the first pattern's judging just begun (Go released), or null.
InGameLayer* startJudging() {
    InGameLayer* layer = startGame();
    if (!layer) return nullptr;
    enterPlay(*layer);
    answerPattern(*layer, 0);
    tap(*layer, layer->nodeDown->getChildByName("Button_Go"));
    return layer;
}

// CPU seconds this thread has used (a frame's own cost, without time the machine gave to others).
double threadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

void BM_PlayJudgingFrame(benchmark::State& state) {
    bw::LogCapture quiet;
    InGameLayer* layer = startJudging();
    if (!layer) {
        state.SkipWithError("the game scene did not start");
        return;
    }
    // The judging of four notes and the celebration: Go to the centre hiding.
    const int window = static_cast<int>((1.2 + 0.8 * 4 + 0.9) * 60.0);
    int frame = 0;
    double heaviest = 0;
    for (auto _ : state) {
        if (frame == window) {
            state.PauseTiming();
            layer = startJudging();
            frame = 0;
            state.ResumeTiming();
        }
        const double begin = threadSeconds();
        bw::Director::getInstance()->mainLoop(kFrame);
        heaviest = std::max(heaviest, threadSeconds() - begin);
        ++frame;
    }
    state.counters["heaviest_ms"] = heaviest * 1e3;
    bw::resetWorld();
}
// Five fresh worlds, counted by the median one: the heaviest frame is a maximum, which one
// interruption of the shared machine can double; a frame heavy in every world (a first
// play's effect, say) still counts.
BENCHMARK(BM_PlayJudgingFrame)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

// The judging frame 2.0 s after Go: the second position judged, effects in flight.
InGameLayer* judgingFrame() {
    InGameLayer* layer = startJudging();
    if (layer) runFor(2.0);
    return layer;
}

void BM_PlayDrawFrame(benchmark::State& state) {
    bw::LogCapture quiet;
    if (!judgingFrame()) {
        state.SkipWithError("the game scene did not start");
        return;
    }
    bench::timeDraw(state, 1080, 1920);
    bw::resetWorld();
}
BENCHMARK(BM_PlayDrawFrame)->Unit(benchmark::kMillisecond);

void BM_PlayDrawFrameBareSdl(benchmark::State& state) {
    bw::LogCapture quiet;
    if (!judgingFrame()) {
        state.SkipWithError("the game scene did not start");
        return;
    }
    bench::timeBareSdlDraw(state, 1080, 1920);
    bw::resetWorld();
}
BENCHMARK(BM_PlayDrawFrameBareSdl)->Unit(benchmark::kMillisecond);

void BM_PlayLevelHeadless(benchmark::State& state) {
    bw::LogCapture quiet;
    double gameSeconds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        InGameLayer* layer = startGame();
        state.ResumeTiming();
        if (!layer) {
            state.SkipWithError("the game scene did not start");
            return;
        }
        gameSeconds = 2.6;
        enterPlay(*layer);
        for (int step = 0; step < 3; ++step) {
            answerPattern(*layer, step);
            const int notes = DataManager::getInstance()->patternNoteNum[static_cast<size_t>(kPatterns[step])];
            gameSeconds += 1.0 + 0.8 * notes + DataManager::getInstance()->timeStartNotice + 0.1 + notes * kFrame + 0.9;
            gameSeconds += judgePattern(*layer, step);
        }
        if (!completed(*layer)) {
            state.SkipWithError("the level did not complete");
            return;
        }
    }
    // Game seconds per wall second over the level.
    state.counters["realtime_ratio"] = benchmark::Counter(gameSeconds, benchmark::Counter::kIsIterationInvariantRate);
    bw::resetWorld();
}
BENCHMARK(BM_PlayLevelHeadless)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
