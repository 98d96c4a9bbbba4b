#include "engine/render/Renderer.h"

namespace bw {

void Renderer::drawQuad(const Texture* texture, const Affine& world, const Rect& local, const Rect& uv, Color4B color) {
    // uv rows: texture v grows downwards while design y grows upwards.
    Vertex v[4] = {
        {world.apply({local.minX(), local.minY()}), color, {uv.minX(), uv.maxY()}},
        {world.apply({local.maxX(), local.minY()}), color, {uv.maxX(), uv.maxY()}},
        {world.apply({local.maxX(), local.maxY()}), color, {uv.maxX(), uv.minY()}},
        {world.apply({local.minX(), local.maxY()}), color, {uv.minX(), uv.minY()}},
    };
    static const int indices[6] = {0, 1, 2, 0, 2, 3};
    drawTriangles(texture, v, 4, indices, 6);
}

}  // namespace bw
