#pragma once
// The triangles of a posed skeleton, batched by atlas page, ready for Renderer::drawTriangles.
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/render/Renderer.h"

namespace bw {

class Skeleton;

struct SkeletonDrawList {
    // A run of slots in draw order that share one atlas page.
    struct Batch {
        int page = 0;
        int firstVertex = 0, vertexCount = 0;
        int firstIndex = 0, indexCount = 0;  // indices count from the batch's first vertex
    };
    std::vector<Vertex> vertices;
    std::vector<int> indices;
    std::vector<Batch> batches;

    void clear() {
        vertices.clear();
        indices.clear();
        batches.clear();
    }
};

// Fills `out` with the skeleton's visible slots in draw order, mapped by `world` (skeleton
// space to world) and tinted by `tint` (colour and opacity of the showing node).
void buildDrawList(const Skeleton& skeleton, const Affine& world, Color4B tint, SkeletonDrawList& out);

}  // namespace bw
