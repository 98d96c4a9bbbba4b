/*
 * Turns a posed skeleton into coloured quads, slot by slot in draw order, opening a new batch when
 * the atlas page changes. Slots with no picture, a missing page or zero opacity add nothing, so a
 * batch that exists holds at least one quad.
 */
#include "engine/skeleton/SkeletonDrawList.h"

#include "engine/skeleton/Skeleton.h"

namespace bw {

void buildDrawList(const Skeleton& skeleton, const Affine& world, Color4B tint, SkeletonDrawList& out) {
    out.clear();
    for (const Slot& slot : skeleton.getSlots()) {
        const RegionAttachment* a = slot.getAttachment();
        if (!a || a->page < 0) continue;
        Color4B c = slot.getColor();
        Color4B color{static_cast<uint8_t>(c.r * tint.r / 255), static_cast<uint8_t>(c.g * tint.g / 255),
                      static_cast<uint8_t>(c.b * tint.b / 255), static_cast<uint8_t>(c.a * tint.a / 255)};
        if (color.a == 0) continue;
        // The page is compared with the last batch alone, to keep the draw order: pages 0, 1, 0
        // give three batches.
        if (out.batches.empty() || out.batches.back().page != a->page) {
            out.batches.push_back({a->page, static_cast<int>(out.vertices.size()), 0,
                                   static_cast<int>(out.indices.size()), 0});
        }
        SkeletonDrawList::Batch& batch = out.batches.back();
        Affine m = world * slot.getBone().getWorldTransform();
        const Rect& uv = a->uv;
        // Picture rows run downwards, skeleton y upwards: the bottom corners take the uv's max y.
        out.vertices.push_back({m.apply(a->corners[0]), color, {uv.minX(), uv.maxY()}});
        out.vertices.push_back({m.apply(a->corners[1]), color, {uv.maxX(), uv.maxY()}});
        out.vertices.push_back({m.apply(a->corners[2]), color, {uv.maxX(), uv.minY()}});
        out.vertices.push_back({m.apply(a->corners[3]), color, {uv.minX(), uv.minY()}});
        // Read before vertexCount grows: the second quad of a batch has base 4 and indices 4, 5,
        // 6, 4, 6, 7.
        int base = batch.vertexCount;
        for (int i : {0, 1, 2, 0, 2, 3}) out.indices.push_back(base + i);
        batch.vertexCount += 4;
        batch.indexCount += 6;
    }
}

}  // namespace bw
