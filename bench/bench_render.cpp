// Drawing costs against a bare SDL program issuing the same quads:
//   - a representative frame (full-screen opaque background, 100 sprites some rotated and
//     tinted, 20 labels with and without outline, one skeleton of 60 bones and 200 slots)
//     through our renderer vs the same triangles sent straight to SDL_RenderGeometry, at
//     540 x 960 and 1080 x 1920: at most 1.2 times;
//   - a 1080 x 1920 screenshot: at most twice the time of drawing the frame.
// The baseline replays the triangles our tree walk produced, already in pixels, with every
// texture uploaded once the way SDL uploads a picture by default.
#include <SDL.h>
#include <SDL_image.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "engine/app/Director.h"
#include "engine/base/World.h"
#include "engine/base/FileUtils.h"
#include "engine/base/Settings.h"
#include "engine/render/HeadlessRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/skeleton/SkeletonNode.h"
#include "engine/skeleton/SkeletonJson.h"
#include "BareSdlFrame.h"
#include "BenchSkeleton.h"
#include "TempDir.h"

namespace {

using bench::TempDir;

// Writes a `w` x `h` PNG: a vertical gradient (opaque) or a soft disc (with alpha).
bool writePicture(const std::string& path, int w, int h, bool disc) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) return false;
    for (int y = 0; y < h; ++y) {
        auto* row = static_cast<uint8_t*>(s->pixels) + y * s->pitch;
        for (int x = 0; x < w; ++x) {
            uint8_t* p = row + x * 4;
            p[0] = static_cast<uint8_t>(40 + 150 * y / h);
            p[1] = static_cast<uint8_t>(90 + 100 * x / w);
            p[2] = 200;
            p[3] = 255;
            if (disc) {
                float dx = (x + 0.5f) / w - 0.5f, dy = (y + 0.5f) / h - 0.5f;
                float d = std::sqrt(dx * dx + dy * dy);
                p[3] = static_cast<uint8_t>(d >= 0.5f ? 0 : d > 0.45f ? (0.5f - d) / 0.05f * 255 : 255);
            }
        }
    }
    bool ok = IMG_SavePNG(s, path.c_str()) == 0;
    SDL_FreeSurface(s);
    return ok;
}

// The scene of the goal, built in a fresh headless world whose pictures live in `dir`.
bool buildFrameScene(const std::string& dir) {
    bw::settings() = bw::Settings{};
    bw::settings().headless = true;
    bw::resetWorld();
    if (!writePicture(dir + "/background.png", 1080, 1920, false) || !writePicture(dir + "/ball.png", 120, 120, true) ||
        !writePicture(dir + "/bench.png", 1024, 1024, true))
        return false;
    bw::FileUtils::getInstance()->addSearchPath(dir);
    bw::FileUtils::getInstance()->addSearchPath(std::string(BRAWNLY_SOURCE_DIR) + "/res");
    auto scene = bw::Scene::create();
    auto background = bw::Sprite::create("background.png");
    background->setPosition(540, 960);
    scene->addChild(std::move(background));
    for (int i = 0; i < 100; ++i) {
        auto sprite = bw::Sprite::create("ball.png");
        sprite->setPosition(60.f + (i % 10) * 106, 200.f + (i / 10) * 150);
        if (i % 3 == 0) sprite->setRotation(static_cast<float>(i * 17 % 360));
        if (i % 4 == 0) sprite->setColor({255, static_cast<uint8_t>(120 + i), 160});
        if (i % 5 == 0) sprite->setOpacity(180);
        scene->addChild(std::move(sprite));
    }
    for (int i = 0; i < 20; ++i) {
        auto label = bw::Label::createWithTTF("Level " + std::to_string(i + 1) + " cleared", "font/Quillet.ttf",
                                              i % 2 ? 36.f : 54.f);
        if (i % 2 == 0) label->enableOutline({40, 20, 60, 255}, 4);
        label->setPosition(i % 2 ? 300.f : 780.f, 150.f + i * 85);
        scene->addChild(std::move(label));
    }
    auto atlas = bw::parseAtlas(bench::makeAtlas(), "bench.atlas");
    if (!atlas) return false;
    auto data = bw::parseSkeletonData(bench::makeSkeleton(1, 11), *atlas, "bench.json");
    if (!data) return false;
    auto skeleton = std::make_unique<bw::SkeletonNode>(data, 1.f);
    skeleton->setSkin("type1");
    skeleton->setAnimation(0, "anim_0", true);
    skeleton->setPosition(540, 700);
    scene->addChild(std::move(skeleton));
    bw::Director::getInstance()->runWithScene(std::move(scene));
    bw::Director::getInstance()->mainLoop(1.0 / 60);
    return true;
}

void BM_DrawFrame(benchmark::State& state) {
    TempDir dir;
    if (!buildFrameScene(dir.path())) {
        state.SkipWithError("the frame scene did not build");
        return;
    }
    bench::timeDraw(state, static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    bw::resetWorld();
}
BENCHMARK(BM_DrawFrame)->Args({540, 960})->Args({1080, 1920})->Unit(benchmark::kMillisecond);

void BM_DrawFrameBareSdl(benchmark::State& state) {
    TempDir dir;
    if (!buildFrameScene(dir.path())) {
        state.SkipWithError("the frame scene did not build");
        return;
    }
    bench::timeBareSdlDraw(state, static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    bw::resetWorld();
}
BENCHMARK(BM_DrawFrameBareSdl)->Args({540, 960})->Args({1080, 1920})->Unit(benchmark::kMillisecond);

void BM_Screenshot1080(benchmark::State& state) {
    TempDir dir;
    if (!buildFrameScene(dir.path())) {
        state.SkipWithError("the frame scene did not build");
        return;
    }
    auto renderer = bw::createHeadlessRenderer(1080, 1920);
    bw::Director* director = bw::Director::getInstance();
    director->setRenderer(renderer.get());
    director->drawScene();
    std::string path = dir.path() + "/shot.png";
    for (auto _ : state) {
        if (!renderer->saveScreenshot(path)) {
            state.SkipWithError("the screenshot was not written");
            break;
        }
    }
    director->setRenderer(nullptr);
    renderer.reset();
    bw::resetWorld();
}
BENCHMARK(BM_Screenshot1080)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
