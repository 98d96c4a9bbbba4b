#pragma once
// The renderer for runs without a display: an offscreen RGBA surface drawn by SDL's
// software renderer. It draws only when asked (the Director draws the scene before a screenshot).
#include <memory>

#include "engine/render/Renderer.h"

namespace bw {

// An offscreen renderer of that many pixels (null, with one log line, on failure); the
// design area is letterboxed into it like into a window.
std::unique_ptr<Renderer> createHeadlessRenderer(int pixelWidth, int pixelHeight);

// The screenshot size for a screen of `width` × `height` pixels: the same aspect, scaled
// down so the longer side is at most `maxSide` pixels (never scaled up).
Size headlessPixelSize(int width, int height, int maxSide = 960);

}  // namespace bw
