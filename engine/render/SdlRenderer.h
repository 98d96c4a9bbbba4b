#pragma once
// The SDL_Renderer backend: textured, tinted triangles through SDL_RenderGeometry into a
// window or an offscreen RGBA surface. The design area (the design window size) is
// letterboxed into the target at the target's own pixel size; design y goes up, pixel y down.
// Opaque pictures in opaque colours are drawn unblended (the same pixels, several times
// cheaper in SDL's software renderer); window frames go straight to the back buffer.
#include <algorithm>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/render/Renderer.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
struct SDL_Rect;
struct SDL_Vertex;

namespace bw {

class SdlRenderer : public Renderer {
public:
    // Draws into `window` (not owned): accelerated when available, else software; null
    // (one log line) when SDL cannot make a renderer for it.
    static std::unique_ptr<SdlRenderer> createForWindow(SDL_Window* window);
    // Draws into an offscreen RGBA surface of that many pixels; needs no display.
    static std::unique_ptr<SdlRenderer> createOffscreen(int pixelWidth, int pixelHeight);
    ~SdlRenderer() override;
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    void beginFrame(Color4B clear) override;
    void endFrame() override;
    void drawTriangles(const Texture* texture, const Vertex* vertices, int vertexCount, const int* indices,
                       int indexCount) override;
    void pushClip(const Rect& worldRect) override;
    void popClip() override;
    void captureNextFrame() override;
    bool saveScreenshot(const std::string& path) override;
    bool saveScreenshotArea(const std::string& path, const Rect& worldArea) override;
    float getPixelScale() const override { return std::max(scaleX_, scaleY_); }

    // The target's size in pixels.
    int getPixelWidth() const { return pixelWidth_; }
    int getPixelHeight() const { return pixelHeight_; }
    // Window pixels (window coordinates, y down) to design units and back, through the letterbox.
    Vec2 pixelToWorld(Vec2 pixel);
    Vec2 worldToPixel(Vec2 world);
    // Pixel rectangle (x, y, w, h; y down) the design area covers.
    Rect getDesignViewport();
    // Decodes together the pictures among `textures` that are not uploaded yet (each
    // frame's end does so for the pictures it draws; callers may do it ahead of a frame).
    void prepareTextures(const Texture* const* textures, int count);
    // SDL textures currently uploaded (for tests and stats).
    size_t uploadedTextureCount() const {
        return static_cast<size_t>(std::count_if(uploaded_.begin(), uploaded_.end(),
                                                 [](const auto& entry) { return entry.second.sdl != nullptr; }));
    }

private:
    SdlRenderer() = default;
    void updateViewport();
    void forget(const Texture* texture);
    void applyClip();
    void avoidTransposedRectCopies(SDL_Vertex* quads, int quadCount);

    struct Uploaded {
        SDL_Texture* sdl = nullptr;
        unsigned version = 0;
        bool opaque = false;   // every pixel of the picture has full alpha
        bool blended = true;   // the blend mode last set on `sdl`
    };
    Uploaded* upload(const Texture* texture);
    // Software textures for the picture files among `pictures` still to be decoded, decoded
    // straight into; those are taken off the list.
    void decodeIntoTextures(std::vector<const Texture*>& pictures);

    // A frame is recorded, then drawn at its end, so that every picture it needs for the
    // first time can be decoded together before any is drawn.
    struct Op {
        enum Kind { Draw, Clip, Skip } kind = Skip;
        const Texture* texture = nullptr;  // Draw (null: solid colour)
        int firstVertex = 0, vertexCount = 0, firstIndex = 0, indexCount = 0;
        bool opaqueColours = true;
        bool underClip = false;  // Draw: a clip was set
        bool clipped = false;  // Clip: to clipRect, or none
        int clipRect[4] = {0, 0, 0, 0};  // x, y, w, h
    };
    void flush();
    void drawNow(const Op& op);
    bool coversTarget(const Op& op) const;

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Surface* surface_ = nullptr;   // offscreen target (owned)
    void* surfacePixels_ = nullptr;    // its pixels (owned: the surface only points at them)
    bool software_ = false;
    // A window frame asked for by captureNextFrame, read back before it is presented.
    SDL_Surface* capture_ = nullptr;
    bool capturing_ = false;
    bool drawBlended_ = true;  // the renderer's blend mode for untextured triangles
    int pixelWidth_ = 0, pixelHeight_ = 0;
    // design → pixel: px = offsetX_ + x·scaleX_, py = pixelHeight_ − (offsetY_ + y·scaleY_)
    float scaleX_ = 1, scaleY_ = 1, offsetX_ = 0, offsetY_ = 0;
    float windowToPixel_ = 1;  // window coordinates → drawable pixels (high-DPI screens)
    std::vector<SDL_Rect> clips_;
    std::unordered_map<const Texture*, Uploaded> uploaded_;
    int observerId_ = 0;
    std::vector<Op> ops_;
    std::vector<SDL_Vertex> frameVertices_;  // pixel positions, as SDL draws them
    std::vector<int> frameIndices_;
};

}  // namespace bw
