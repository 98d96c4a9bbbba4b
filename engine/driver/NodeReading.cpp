/*
 * Tries the node against the known kinds one after another and fills in what the first matching
 * kind can tell. A node of none of these kinds gives an empty result.
 */
#include "engine/driver/NodeReading.h"

#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "engine/skeleton/SkeletonNode.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/Text.h"

namespace bw {

NodeInspection inspectNode(const Node& node) {
    NodeInspection info;
    // The order matters where one kind derives from another: the first cast that succeeds ends the
    // chain, so the derived kind has to be asked before its base.
    if (auto* label = dynamic_cast<const Label*>(&node)) {
        info.text = label->getString();
    } else if (auto* text = dynamic_cast<const Text*>(&node)) {
        info.text = text->getString();
    } else if (auto* button = dynamic_cast<const Button*>(&node)) {
        info.text = button->getTitleText();
        info.texture = button->getShownTextureName();
    } else if (auto* sprite = dynamic_cast<const Sprite*>(&node)) {
        info.texture = sprite->getTextureName();
    } else if (auto* image = dynamic_cast<const ImageView*>(&node)) {
        info.texture = image->getTextureName();
    } else if (auto* bar = dynamic_cast<const LoadingBar*>(&node)) {
        info.texture = bar->getTextureName();
    } else if (auto* skeleton = dynamic_cast<const SkeletonNode*>(&node)) {
        info.animation = skeleton->getCurrentAnimationName(0);
    }
    return info;
}

}  // namespace bw
