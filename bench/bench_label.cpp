// Label costs: building a screen of 20 labels the way scene code does (create, then colour,
// outline, box, alignment and text setters) up to their first drawn frame, against
// rasterising the same 20 texts once with SDL_ttf directly: at most 1.2 times, as the median
// of paired rounds (BM_BuildLabelsPaired, counter `ratio`), so a noisy machine slows both
// sides of a round alike. The `rasters_per_label` counter must stay at 1.
#include <SDL.h>
#include <SDL_ttf.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "engine/base/World.h"
#include "engine/base/FileUtils.h"
#include "engine/base/Settings.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/scene/Label.h"

namespace {

constexpr int kLabels = 20;
const std::string kFont = std::string(BRAWNLY_SOURCE_DIR) + "/res/font/Quillet.ttf";

std::string textOf(int i) { return i % 4 == 3 ? "Chapter " + std::to_string(i) + "\nComplete" : "Coins " + std::to_string(i * 125); }
int sizeOf(int i) { return i % 2 ? 36 : 54; }
bool outlined(int i) { return i % 2 == 0; }

// Draws nothing: what matters is what the labels do to get ready for a frame.
class NullRenderer : public bw::Renderer {
public:
    void beginFrame(bw::Color4B) override {}
    void endFrame() override {}
    void drawTriangles(const bw::Texture*, const bw::Vertex*, int, const int*, int) override {}
    void pushClip(const bw::Rect&) override {}
    void popClip() override {}
    bool saveScreenshot(const std::string&) override { return false; }
};

// The game's side: a world with the bundled font and a renderer to draw into.
struct LabelWorld {
    LabelWorld() {
        bw::settings() = bw::Settings{};
        bw::settings().headless = true;
        bw::resetWorld();
        bw::FileUtils::getInstance()->addSearchPath(std::string(BRAWNLY_SOURCE_DIR) + "/res");
    }
    ~LabelWorld() { bw::resetWorld(); }
    NullRenderer renderer;
};

// One screen of labels built, drawn once and dropped; the rasterisations it took.
int buildLabels(bw::Renderer& renderer) {
    std::vector<std::unique_ptr<bw::Label>> labels;
    for (int i = 0; i < kLabels; ++i) {
        auto label = bw::Label::createWithTTF("", "font/Quillet.ttf", static_cast<float>(sizeOf(i)));
        label->setTextColor({255, 240, 200, 255});
        if (outlined(i)) label->enableOutline({40, 20, 60, 255}, 3);
        label->setDimensions(600, 0);
        label->setHorizontalAlignment(bw::TextHAlignment::Center);
        label->setString(textOf(i));
        benchmark::DoNotOptimize(label->getContentSize());
        labels.push_back(std::move(label));
    }
    for (auto& label : labels) label->draw(renderer, bw::Affine::identity(), 255, bw::Color3B::white());
    // A label's texture starts empty at version 1; each rasterisation adds one.
    int rasters = 0;
    for (auto& label : labels) rasters += label->getTexture() ? static_cast<int>(label->getTexture()->getVersion()) - 1 : 0;
    return rasters;
}

// The same texts straight through SDL_ttf: fonts open already (as the engine's cache keeps
// them), each text rendered once, outlined ones also with the outline font, blitted under.
// The 20 pictures are kept until the screen goes, as the labels keep theirs: a picture freed
// at once would hand the next text the same warm memory, which no screen of 20 texts gets.
struct BareFonts {
    BareFonts() {
        if (TTF_Init() != 0) return;
        plain[0] = TTF_OpenFont(kFont.c_str(), 54);
        plain[1] = TTF_OpenFont(kFont.c_str(), 36);
        outline = TTF_OpenFont(kFont.c_str(), 54);
        if (outline) TTF_SetFontOutline(outline, 3);
    }
    ~BareFonts() {
        for (TTF_Font* f : {plain[0], plain[1], outline})
            if (f) TTF_CloseFont(f);
    }
    bool ok() const { return plain[0] && plain[1] && outline; }
    TTF_Font* plain[2] = {nullptr, nullptr};
    TTF_Font* outline = nullptr;
};

void buildBare(const BareFonts& fonts) {
    std::vector<SDL_Surface*> kept;
    for (int i = 0; i < kLabels; ++i) {
        SDL_Surface* text = TTF_RenderUTF8_Blended_Wrapped(fonts.plain[i % 2], textOf(i).c_str(), {255, 240, 200, 255}, 600);
        if (outlined(i)) {
            SDL_Surface* under = TTF_RenderUTF8_Blended_Wrapped(fonts.outline, textOf(i).c_str(), {40, 20, 60, 255}, 600);
            SDL_Rect at{3, 3, 0, 0};
            SDL_BlitSurface(text, nullptr, under, &at);
            SDL_FreeSurface(text);
            text = under;
        }
        benchmark::DoNotOptimize(text->pixels);
        kept.push_back(text);
    }
    for (SDL_Surface* s : kept) SDL_FreeSurface(s);
}

void BM_BuildLabels(benchmark::State& state) {
    LabelWorld world;
    double rasters = 0;
    for (auto _ : state) rasters += buildLabels(world.renderer);
    state.counters["rasters_per_label"] = rasters / static_cast<double>(state.iterations()) / kLabels;
}
BENCHMARK(BM_BuildLabels)->Unit(benchmark::kMicrosecond);

void BM_BuildLabelsBareTtf(benchmark::State& state) {
    BareFonts fonts;
    if (!fonts.ok()) {
        state.SkipWithError("SDL_ttf or the font did not start");
        return;
    }
    for (auto _ : state) buildBare(fonts);
}
BENCHMARK(BM_BuildLabelsBareTtf)->Unit(benchmark::kMicrosecond);

// Rounds of one label screen and one bare screen, alternating; the median of the per-round
// ratios, and the medians of each side in microseconds.
void BM_BuildLabelsPaired(benchmark::State& state) {
    LabelWorld world;
    BareFonts fonts;
    if (!fonts.ok()) {
        state.SkipWithError("SDL_ttf or the font did not start");
        return;
    }
    using Clock = std::chrono::steady_clock;
    auto micros = [](Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double, std::micro>(b - a).count(); };
    buildLabels(world.renderer);  // the fonts open and the glyphs load on both sides first
    buildBare(fonts);
    std::vector<double> ours, bare, ratios;
    for (auto _ : state) {
        auto t0 = Clock::now();
        buildLabels(world.renderer);
        auto t1 = Clock::now();
        buildBare(fonts);
        auto t2 = Clock::now();
        ours.push_back(micros(t0, t1));
        bare.push_back(micros(t1, t2));
        ratios.push_back(ours.back() / bare.back());
    }
    auto median = [](std::vector<double> v) {
        std::nth_element(v.begin(), v.begin() + v.size() / 2, v.end());
        return v[v.size() / 2];
    };
    state.counters["labels_us"] = median(ours);
    state.counters["bare_us"] = median(bare);
    state.counters["ratio"] = median(ratios);
}
BENCHMARK(BM_BuildLabelsPaired)->Unit(benchmark::kMicrosecond)->Iterations(301);

}  // namespace

BENCHMARK_MAIN();
