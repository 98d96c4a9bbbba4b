/*
 * Makes the offscreen renderer through SdlRenderer and works out screenshot sizes.
 */
#include "engine/render/HeadlessRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/render/SdlRenderer.h"

namespace bw {

std::unique_ptr<Renderer> createHeadlessRenderer(int pixelWidth, int pixelHeight) {
    return SdlRenderer::createOffscreen(pixelWidth, pixelHeight);
}

Size headlessPixelSize(int width, int height, int maxSide) {
    if (width <= 0 || height <= 0) return {0, 0};
    int longer = std::max(width, height);
    if (longer <= maxSide) return {static_cast<float>(width), static_cast<float>(height)};
    double k = static_cast<double>(maxSide) / longer;
    // At least 1 after rounding, so a thin screen keeps both sides: 4000 × 1 with maxSide 960
    // gives k = 0.24 and 960 × 1.
    return {static_cast<float>(std::max(1L, std::lround(width * k))),
            static_cast<float>(std::max(1L, std::lround(height * k)))};
}

}  // namespace bw
