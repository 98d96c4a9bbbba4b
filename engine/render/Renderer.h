#pragma once
// What nodes draw with: textured, tinted triangles in world design units (y up), solid
// rectangles and clipping. Backends map design units to pixels.
#include <string>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"

namespace bw {

class Texture;

struct Vertex {
    Vec2 position;  // world design units
    Color4B color;
    Vec2 uv;        // 0..1 over the texture
};

class Renderer {
public:
    virtual ~Renderer() = default;

    // Starts a frame cleared to `clear`.
    virtual void beginFrame(Color4B clear) = 0;
    // Presents the frame (window) or keeps it for a screenshot (headless).
    virtual void endFrame() = 0;
    // Triangles of `texture` (null = solid colour); `indices` may be null for a plain list.
    virtual void drawTriangles(const Texture* texture, const Vertex* vertices, int vertexCount,
                               const int* indices, int indexCount) = 0;
    // Clipping to a world-space rectangle, nested by intersection.
    virtual void pushClip(const Rect& worldRect) = 0;
    virtual void popClip() = 0;
    // Keeps a copy of the next frame for saveScreenshot. A window's frame is gone once it
    // is presented, so a screenshot there asks for it before drawing; offscreen targets
    // keep every frame anyway.
    virtual void captureNextFrame() {}
    // Writes the last frame (a window: the frame captured) as PNG; false (one log line) on
    // failure.
    virtual bool saveScreenshot(const std::string& path) = 0;
    // Writes the part of the last frame under `worldArea` (design units) as PNG; a backend
    // that cannot crop writes the whole frame.
    virtual bool saveScreenshotArea(const std::string& path, const Rect& worldArea) {
        (void)worldArea;
        return saveScreenshot(path);
    }
    // Pixels per design unit of the frame being drawn (text is rasterised at this size).
    virtual float getPixelScale() const { return 1.f; }

    // A quad over `local` (node space) mapped by `world`, with a texture sub-rectangle.
    void drawQuad(const Texture* texture, const Affine& world, const Rect& local, const Rect& uv, Color4B color);
    // A solid rectangle in node space.
    void drawRect(const Affine& world, const Rect& local, Color4B color) {
        drawQuad(nullptr, world, local, Rect(0, 0, 1, 1), color);
    }
};

}  // namespace bw
