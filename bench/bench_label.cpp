// Label costs: building a screen of 20 labels the way scene code does (create, then colour,
// outline, box, alignment and text setters) up to their first drawn frame, against
// rasterising the same 20 texts once with SDL_ttf directly: at most 1.2 times. The
// `rasters_per_label` counter must stay at 1.
#include <SDL.h>
#include <SDL_ttf.h>
#include <benchmark/benchmark.h>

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

void BM_BuildLabels(benchmark::State& state) {
    bw::settings() = bw::Settings{};
    bw::settings().headless = true;
    bw::resetWorld();
    bw::FileUtils::getInstance()->addSearchPath(std::string(BRAWNLY_SOURCE_DIR) + "/res");
    NullRenderer renderer;
    double rasters = 0;
    for (auto _ : state) {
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
        for (auto& label : labels) rasters += label->getTexture() ? label->getTexture()->getVersion() - 1 : 0;
    }
    state.counters["rasters_per_label"] = rasters / static_cast<double>(state.iterations()) / kLabels;
    bw::resetWorld();
}
BENCHMARK(BM_BuildLabels)->Unit(benchmark::kMicrosecond);

// The same texts straight through SDL_ttf: fonts open already (as the engine's cache keeps
// them), each text rendered once, outlined ones also with the outline font, blitted under.
void BM_BuildLabelsBareTtf(benchmark::State& state) {
    if (TTF_Init() != 0) {
        state.SkipWithError("SDL_ttf did not start");
        return;
    }
    TTF_Font* plain[2] = {TTF_OpenFont(kFont.c_str(), 54), TTF_OpenFont(kFont.c_str(), 36)};
    TTF_Font* outline = TTF_OpenFont(kFont.c_str(), 54);
    if (!plain[0] || !plain[1] || !outline) {
        state.SkipWithError("the font did not open");
        return;
    }
    TTF_SetFontOutline(outline, 3);
    for (auto _ : state) {
        for (int i = 0; i < kLabels; ++i) {
            TTF_Font* font = plain[i % 2];
            SDL_Surface* text = TTF_RenderUTF8_Blended_Wrapped(font, textOf(i).c_str(), {255, 240, 200, 255}, 600);
            if (outlined(i)) {
                SDL_Surface* under = TTF_RenderUTF8_Blended_Wrapped(outline, textOf(i).c_str(), {40, 20, 60, 255}, 600);
                SDL_Rect at{3, 3, 0, 0};
                SDL_BlitSurface(text, nullptr, under, &at);
                SDL_FreeSurface(text);
                text = under;
            }
            benchmark::DoNotOptimize(text->pixels);
            SDL_FreeSurface(text);
        }
    }
    TTF_CloseFont(plain[0]);
    TTF_CloseFont(plain[1]);
    TTF_CloseFont(outline);
}
BENCHMARK(BM_BuildLabelsBareTtf)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
