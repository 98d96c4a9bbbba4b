#include "engine/skeleton/SkeletonNode.h"


#include "engine/render/Texture.h"

namespace bw {

std::unique_ptr<SkeletonNode> SkeletonNode::create(const std::string& jsonFile, const std::string& atlasFile,
                                                   float scale) {
    return std::make_unique<SkeletonNode>(loadSkeletonData(jsonFile, atlasFile), scale);
}

SkeletonNode::SkeletonNode(std::shared_ptr<const SkeletonData> data, float scale)
    : skeleton_(data), state_(data) {
    skeleton_.setScale(scale);
    scheduleUpdate();
}

std::unique_ptr<Node> SkeletonNode::newInstance() const {
    return std::make_unique<SkeletonNode>(skeleton_.getSharedData(), skeleton_.getScale());
}

const std::string& SkeletonNode::getCurrentAnimationName(int track) const {
    static const std::string kNone;
    TrackEntry* entry = state_.getCurrent(track);
    return entry ? entry->getAnimationName() : kNone;
}

Vec2 SkeletonNode::getBoneWorldPosition(const std::string& boneName) {
    Bone* bone = skeleton_.findBone(boneName);
    return bone ? bone->getWorldPosition() : Vec2{};
}

void SkeletonNode::update(float dt) {
    state_.update(dt);
    state_.applyWhenRead(skeleton_);  // posed once, when drawn or read
}

void SkeletonNode::draw(Renderer& renderer, const Affine& world, uint8_t opacity, Color3B color) {
    // The draw list reads the pose, which brings it up to date (with whatever the game
    // changed since the update) if it is not already.
    buildDrawList(skeleton_, world, {color.r, color.g, color.b, opacity}, drawList_);
    const auto& pages = skeleton_.getData().pages;
    if (pageTextures_.size() != pages.size()) pageTextures_.assign(pages.size(), std::nullopt);
    for (const auto& batch : drawList_.batches) {
        if (batch.page < 0 || batch.page >= static_cast<int>(pages.size())) continue;
        auto& texture = pageTextures_[batch.page];
        if (!texture) texture = TextureCache::getInstance()->addImage(pages[batch.page].image);
        // A missing page picture was logged by the cache; draw nothing rather than blocks.
        if (!*texture) continue;
        renderer.drawTriangles(*texture, &drawList_.vertices[batch.firstVertex], batch.vertexCount,
                               &drawList_.indices[batch.firstIndex], batch.indexCount);
    }
}

}  // namespace bw
