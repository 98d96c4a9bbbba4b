#pragma once
// Shared by the drawing tests: a small design on an offscreen renderer, generated pictures
// and pixel reads from saved screenshots.
#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/app/Director.h"
#include "engine/base/World.h"
#include "engine/base/Color.h"
#include "engine/base/FileUtils.h"
#include "engine/render/SdlRenderer.h"
#include "engine/scene/Scene.h"
#include "support/TestWorld.h"

namespace bw::test {

class DrawingTest : public WorldTest {
protected:
    // A `designW` × `designH` design (exact fit on a screen of the same pixels) drawn into
    // a `pixelW` × `pixelH` offscreen target; the running scene is scene().
    void setUpDrawing(float designW, float designH, int pixelW, int pixelH) {
        Director* d = Director::getInstance();
        d->setFrameSize({designW, designH});
        d->setDesignResolutionSize(designW, designH, ResolutionPolicy::ExactFit);
        renderer_ = SdlRenderer::createOffscreen(pixelW, pixelH);
        ASSERT_TRUE(renderer_);
        d->setRenderer(renderer_.get());
        d->runWithScene(Scene::create());
        if (dir_.empty()) dir_ = makeTempDir("brawnly-render");
    }
    void TearDown() override {
        resetWorld();  // nodes (and their textures) go before the renderer
        renderer_.reset();
        std::error_code ec;
        if (!dir_.empty()) std::filesystem::remove_all(dir_, ec);
        WorldTest::TearDown();
    }

    // Makes the game's res/ folder (fonts) a search path, once.
    void useGameResources() {
        auto& paths = FileUtils::getInstance()->getSearchPaths();
        std::string res = FileUtils::getInstance()->getResourceRoot() + "/res";
        if (std::find(paths.begin(), paths.end(), res) == paths.end()) FileUtils::getInstance()->addSearchPath("res");
    }

    Scene& scene() { return *Director::getInstance()->getRunningScene(); }
    SdlRenderer& renderer() { return *renderer_; }
    const std::string& dir() const { return dir_; }

    // Writes a `w` × `h` PNG whose left half is `left` and right half `right`; its path.
    std::string makePicture(const std::string& name, int w, int h, Color4B left, Color4B right) {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
        for (int y = 0; y < h; ++y) {
            auto* row = static_cast<uint8_t*>(s->pixels) + y * s->pitch;
            for (int x = 0; x < w; ++x) {
                Color4B c = x < w / 2 ? left : right;
                uint8_t* p = row + x * 4;
                p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a;
            }
        }
        std::string path = dir_ + "/" + name;
        IMG_SavePNG(s, path.c_str());
        SDL_FreeSurface(s);
        return path;
    }
    std::string makePicture(const std::string& name, int w, int h, Color4B color) {
        return makePicture(name, w, h, color, color);
    }

    // Draws the scene, saves it and loads it back (so the PNG path is exercised too).
    void shoot() {
        if (shot_) SDL_FreeSurface(shot_);
        shot_ = nullptr;
        Director::getInstance()->drawScene();
        std::string path = dir_ + "/shot.png";
        ASSERT_TRUE(renderer_->saveScreenshot(path));
        SDL_Surface* loaded = IMG_Load(path.c_str());
        ASSERT_NE(loaded, nullptr);
        shot_ = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(loaded);
    }
    // The screenshot's pixel at (x, y), y down as in the picture.
    Color4B pixel(int x, int y) const {
        if (!shot_ || x < 0 || y < 0 || x >= shot_->w || y >= shot_->h) return {0, 0, 0, 0};
        const uint8_t* p = static_cast<const uint8_t*>(shot_->pixels) + y * shot_->pitch + x * 4;
        return {p[0], p[1], p[2], p[3]};
    }
    int shotWidth() const { return shot_ ? shot_->w : 0; }
    int shotHeight() const { return shot_ ? shot_->h : 0; }

    ~DrawingTest() override {
        if (shot_) SDL_FreeSurface(shot_);
    }

private:
    std::unique_ptr<SdlRenderer> renderer_;
    std::string dir_;
    SDL_Surface* shot_ = nullptr;
};

}  // namespace bw::test
