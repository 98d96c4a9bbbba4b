#pragma once
// The bare SDL baseline of the drawing benchmarks: a renderer that records the triangles our
// tree walk sends, and a plain SDL program replaying them (an offscreen software renderer,
// each picture uploaded once the way SDL uploads a picture by default, the triangles already
// in pixels, cleared and drawn every frame).
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

#include "engine/app/Director.h"
#include "engine/render/HeadlessRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"

namespace bench {

// A renderer that keeps what the tree walk sends, for the bare SDL replay.
class RecordingRenderer : public bw::Renderer {
public:
    struct Call {
        const bw::Texture* texture;
        std::vector<bw::Vertex> vertices;
        std::vector<int> indices;
    };
    std::vector<Call> calls;

    void beginFrame(bw::Color4B) override { calls.clear(); }
    void endFrame() override {}
    void drawTriangles(const bw::Texture* texture, const bw::Vertex* vertices, int vertexCount, const int* indices,
                       int indexCount) override {
        Call c{texture, std::vector<bw::Vertex>(vertices, vertices + vertexCount), {}};
        if (indices) c.indices.assign(indices, indices + indexCount);
        calls.push_back(std::move(c));
    }
    void pushClip(const bw::Rect&) override {}
    void popClip() override {}
    bool saveScreenshot(const std::string&) override { return false; }
};

// The bare SDL program: an offscreen software renderer, each picture uploaded once, the
// frame's triangles in pixels, cleared and drawn every frame.
class BareSdlFrame {
public:
    BareSdlFrame(const RecordingRenderer& recorded, int w, int h) {
        surface_ = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
        renderer_ = SDL_CreateSoftwareRenderer(surface_);
        float sx = w / 1080.f, sy = h / 1920.f;
        for (const auto& call : recorded.calls) {
            Batch b;
            if (call.texture) {
                auto [it, added] = textures_.try_emplace(call.texture, nullptr);
                if (added) it->second = SDL_CreateTextureFromSurface(renderer_, call.texture->getSurface());
                b.texture = it->second;
            }
            for (const auto& v : call.vertices) {
                b.vertices.push_back(SDL_Vertex{{v.position.x * sx, h - v.position.y * sy},
                                                {v.color.r, v.color.g, v.color.b, v.color.a},
                                                {v.uv.x, v.uv.y}});
            }
            b.indices = call.indices;
            batches_.push_back(std::move(b));
        }
    }
    ~BareSdlFrame() {
        for (auto& [key, t] : textures_) SDL_DestroyTexture(t);
        SDL_DestroyRenderer(renderer_);
        SDL_FreeSurface(surface_);
    }
    void draw() {
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
        for (const auto& b : batches_) {
            SDL_RenderGeometry(renderer_, b.texture, b.vertices.data(), static_cast<int>(b.vertices.size()),
                               b.indices.empty() ? nullptr : b.indices.data(), static_cast<int>(b.indices.size()));
        }
        SDL_RenderFlush(renderer_);
    }
    size_t quads() const {
        size_t n = 0;
        for (const auto& b : batches_) n += (b.indices.empty() ? b.vertices.size() / 3 : b.indices.size() / 3) / 2;
        return n;
    }

private:
    struct Batch {
        SDL_Texture* texture = nullptr;
        std::vector<SDL_Vertex> vertices;
        std::vector<int> indices;
    };
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::map<const bw::Texture*, SDL_Texture*> textures_;
    std::vector<Batch> batches_;
};

// Times drawing the running scene through our headless renderer at `w` x `h` (pictures
// uploaded and labels rasterised once first, as in the game).
inline void timeDraw(benchmark::State& state, int w, int h) {
    auto renderer = bw::createHeadlessRenderer(w, h);
    bw::Director* director = bw::Director::getInstance();
    director->setRenderer(renderer.get());
    director->drawScene();
    for (auto _ : state) director->drawScene();
    director->setRenderer(nullptr);
}

// Times the bare SDL program drawing the running scene's triangles at `w` x `h`.
inline void timeBareSdlDraw(benchmark::State& state, int w, int h) {
    RecordingRenderer recorder;
    bw::Director* director = bw::Director::getInstance();
    director->setRenderer(&recorder);
    director->drawScene();
    director->setRenderer(nullptr);
    BareSdlFrame bare(recorder, w, h);
    bare.draw();
    for (auto _ : state) bare.draw();
    state.counters["quads"] = static_cast<double>(bare.quads());
}

}  // namespace bench
