/*
 * Walks a node tree depth first and issues its draw calls, passing world transform, opacity and
 * tint down as arguments, so a child's result depends on its whole chain of ancestors.
 */
#include "engine/scene/DrawTree.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Renderer.h"
#include "engine/scene/Node.h"

namespace bw {

namespace {

void drawNode(Renderer& r, Node& node, const Affine& parentWorld, float parentOpacity, Color3B parentColor) {
    // Returns before any clip is pushed, and skips the whole subtree.
    if (!node.isVisible()) return;
    Affine world = parentWorld * node.getNodeToParentTransform();
    float opacity = parentOpacity * node.getOpacity() / 255.f;
    Color3B color = multiply(parentColor, node.getColor());
    Rect clip;
    bool clipped = node.getClippingRect(clip);
    if (clipped) {
        Vec2 a = world.apply(clip.origin);
        Vec2 b = world.apply({clip.maxX(), clip.maxY()});
        // A mirroring transform swaps the corners, so min and abs keep the size non-negative.
        r.pushClip(Rect(std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)));
    }
    // Rounded for this node's draw only; children get the float, so rounding does not build up.
    // Two nested nodes at 128 give about 64.25, drawn as 64.
    auto o8 = static_cast<uint8_t>(opacity * 255.f + 0.5f);
    // Children with negative z draw behind the node's own content.
    size_t count = node.getChildrenCount();
    size_t i = 0;
    // Relies on children being in ascending z: the first one at 0 or above ends this loop, and the
    // later loop resumes from the same i.
    for (; i < count; ++i) {
        Node* child = node.getChildAt(i);
        if (child->getLocalZOrder() >= 0) break;
        drawNode(r, *child, world, opacity, color);
    }
    node.draw(r, world, o8, color);
    for (; i < count; ++i) drawNode(r, *node.getChildAt(i), world, opacity, color);
    // Popped after the children, so the clip covers them too.
    if (clipped) r.popClip();
}

}  // namespace

void drawTree(Renderer& renderer, Node& root) {
    drawNode(renderer, root, Affine::identity(), 1.f, Color3B::white());
}

}  // namespace bw
