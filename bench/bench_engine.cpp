// Engine frame and loading costs, against these goals:
//   - one 1/60 s frame of a scene of 2,000 nodes, each running a five-step action chain
//     repeated forever: at most 1 ms of CPU;
//   - 36,000 headless frames (600 s of game time) of that scene: at least 200 times faster
//     than real time (the realtime_ratio counter);
//   - loading a 500-node scene file with the scene reader: at most 5 ms.
#include <SDL.h>
#include <SDL_image.h>
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/action/Actions.h"
#include "engine/app/Director.h"
#include "engine/base/World.h"
#include "engine/base/FileUtils.h"
#include "engine/base/Settings.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/sceneio/SceneReader.h"
#include "TempDir.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr int kAnimatedNodes = 2000;

using bench::TempDir;

// A fresh headless world running a scene of `kAnimatedNodes` nodes, each repeating
// move, scale, fade, wait and a call-back; staggered lengths keep the steps out of step.
// Returns the counter the call-backs bump.
long& runAnimatedScene() {
    static long callbacks = 0;
    callbacks = 0;
    bw::settings() = bw::Settings{};
    bw::settings().headless = true;
    bw::resetWorld();
    auto scene = bw::Scene::create();
    for (int i = 0; i < kAnimatedNodes; ++i) {
        auto node = std::make_unique<bw::Node>();
        node->setPosition(static_cast<float>(i % 40) * 27, static_cast<float>(i / 40) * 38);
        node->setContentSize({24, 24});
        float t = 0.2f + static_cast<float>(i % 7) * 0.05f;
        node->runAction(bw::repeatForever(bw::seq(bw::moveBy(t, {12, -8}), bw::scaleTo(t * 0.5f, 1.2f),
                                                  bw::fadeTo(t * 0.7f, static_cast<uint8_t>(100 + i % 100)),
                                                  bw::delay(t * 0.3f), bw::callFunc([] { ++callbacks; }))));
        scene->addChild(std::move(node));
    }
    bw::Director::getInstance()->runWithScene(std::move(scene));
    // Warm up past the first round of every chain.
    for (int i = 0; i < 120; ++i) bw::Director::getInstance()->mainLoop(kFrame);
    return callbacks;
}

void BM_FrameUpdate2000Actions(benchmark::State& state) {
    long& callbacks = runAnimatedScene();
    long before = callbacks;
    for (auto _ : state) bw::Director::getInstance()->mainLoop(kFrame);
    state.counters["nodes"] = kAnimatedNodes;
    state.counters["callbacks_per_frame"] =
        static_cast<double>(callbacks - before) / static_cast<double>(state.iterations());
    state.counters["goal_ms"] = 1;
    bw::resetWorld();
}
BENCHMARK(BM_FrameUpdate2000Actions)->Unit(benchmark::kMicrosecond);

void BM_HeadlessTenMinutes(benchmark::State& state) {
    runAnimatedScene();
    constexpr int kFrames = 36000;
    for (auto _ : state) {
        for (int i = 0; i < kFrames; ++i) bw::Director::getInstance()->mainLoop(kFrame);
    }
    // Game seconds per wall second: 600 s of game time per iteration.
    state.counters["realtime_ratio"] =
        benchmark::Counter(kFrames * kFrame, benchmark::Counter::kIsIterationInvariantRate);
    state.counters["goal_ratio"] = 200;
    bw::resetWorld();
}
// Wall time, so five repetitions counted by the median one: a burst of load on the shared
// machine in one of them does not decide the figure.
BENCHMARK(BM_HeadlessTenMinutes)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// A tree of `state.range(0)` idle nodes (ten wide, nested four deep) of which 20 run a
// repeating move: the per-frame cost should follow the 20, not the tree.
void BM_FrameWalk(benchmark::State& state) {
    bw::settings() = bw::Settings{};
    bw::settings().headless = true;
    bw::resetWorld();
    const int total = static_cast<int>(state.range(0));
    auto scene = bw::Scene::create();
    std::vector<bw::Node*> parents{scene.get()};
    int made = 0, running = 0;
    for (size_t p = 0; made < total; ++p) {
        bw::Node* parent = parents[p];
        for (int c = 0; c < 10 && made < total; ++c, ++made) {
            auto node = std::make_unique<bw::Node>();
            node->setPosition(static_cast<float>(c * 10), static_cast<float>(p % 50));
            if (made % (total / 20) == 0 && running < 20) {
                node->runAction(bw::repeatForever(bw::seq(bw::moveBy(0.5f, {10, 0}), bw::moveBy(0.5f, {-10, 0}))));
                ++running;
            }
            parents.push_back(node.get());
            parent->addChild(std::move(node));
        }
    }
    bw::Director::getInstance()->runWithScene(std::move(scene));
    for (int i = 0; i < 10; ++i) bw::Director::getInstance()->mainLoop(kFrame);
    for (auto _ : state) bw::Director::getInstance()->mainLoop(kFrame);
    state.counters["nodes"] = total;
    state.counters["running"] = running;
    bw::resetWorld();
}
BENCHMARK(BM_FrameWalk)->Arg(200)->Arg(2000)->Unit(benchmark::kMicrosecond);

// Writes a `w` × `h` PNG of one colour; false on failure.
bool writePicture(const std::string& path, int w, int h, SDL_Color c) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) return false;
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, c.r, c.g, c.b, c.a));
    bool ok = IMG_SavePNG(s, path.c_str()) == 0;
    SDL_FreeSurface(s);
    return ok;
}

// One row of a shop-like list: a panel holding a picture, a title, a price button, a
// progress bar and a few plain and image nodes (ten nodes in all).
std::string sceneRow(int i) {
    std::string n = std::to_string(i);
    std::string y = std::to_string(1800 - i * 36);
    return R"({"kind":"Panel","name":"Row_)" + n + R"(","anchor":[0,0],"position":[0,)" + y +
           R"(],"size":[1080,34],"background":"#30264a","backgroundOpacity":200,"children":[)"
           R"({"kind":"Sprite","name":"Icon","texture":"icon.png","position":[40,17],"scale":0.5},)"
           R"({"kind":"Text","name":"Text_Name","text":"Item )" + n +
           R"(","font":"font/Quillet.ttf","fontSize":24,"textColor":"#ffffff","position":[200,17]},)"
           R"({"kind":"Button","name":"Button_Buy","normal":"button.png","pressed":"button_on.png",)"
           R"("position":[900,17],"size":[160,30],"title":{"text":"Buy","size":20,"color":"#ffffff"}},)"
           R"({"kind":"LoadingBar","name":"Bar","texture":"bar.png","percent":)" + std::to_string(i % 100) +
           R"(,"position":[600,17]},)"
           R"({"kind":"ImageView","name":"Frame","texture":"icon.png","position":[40,17],"opacity":128},)"
           R"({"kind":"Node","name":"Marker_A","position":[10,10]},)"
           R"({"kind":"Node","name":"Marker_B","position":[20,10],"visible":false},)"
           R"({"kind":"Sprite","name":"Star","texture":"icon.png","position":[760,17],"rotation":15},)"
           R"({"kind":"Node","name":"Holder","position":[1000,17],"z":2}]})";
}

// A 500-node scene file (root, 49 rows of ten, nine plain nodes) in `dir`; its content name.
std::string writeSceneFile(const std::string& dir) {
    writePicture(dir + "/icon.png", 64, 64, {255, 200, 0, 255});
    writePicture(dir + "/button.png", 160, 60, {40, 160, 60, 255});
    writePicture(dir + "/button_on.png", 160, 60, {30, 120, 45, 255});
    writePicture(dir + "/bar.png", 300, 20, {0, 200, 255, 255});
    std::string children;
    int nodes = 1;
    for (int i = 0; nodes + 10 <= 500; ++i, nodes += 10) {
        if (!children.empty()) children += ',';
        children += sceneRow(i);
    }
    for (int i = 0; nodes < 500; ++i, ++nodes) {
        children += R"(,{"kind":"Node","name":"Spare_)" + std::to_string(i) + R"("})";
    }
    std::string json = R"({"format":"brawnly-scene","version":1,"root":{"kind":"Node","name":"BenchScene",)"
                       R"("size":[1080,1920],"children":[)" + children + "]}}";
    std::ofstream(dir + "/bench_scene.csb") << json;
    return "bench_scene.csb";
}

int countNodes(const bw::Node& n) {
    int count = 1;
    for (size_t i = 0; i < n.getChildrenCount(); ++i) count += countNodes(*n.getChildAt(i));
    return count;
}

void BM_LoadSceneFile500Nodes(benchmark::State& state) {
    bw::settings() = bw::Settings{};
    bw::settings().headless = true;
    bw::resetWorld();
    TempDir dir;
    std::string name = writeSceneFile(dir.path());
    bw::FileUtils::getInstance()->addSearchPath(dir.path());
    bw::FileUtils::getInstance()->addSearchPath("res");
    int nodes = 0;
    {
        auto first = bw::loadSceneFile(name);  // pictures and the font load once, as in the game
        if (!first) {
            state.SkipWithError("the scene file did not load");
            return;
        }
        nodes = countNodes(*first);
    }
    for (auto _ : state) {
        auto root = bw::loadSceneFile(name);
        benchmark::DoNotOptimize(root.get());
    }
    state.counters["nodes"] = nodes;
    state.counters["goal_ms"] = 5;
    bw::resetWorld();
}
BENCHMARK(BM_LoadSceneFile500Nodes)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
