/*
 * Reads a label's string and a sprite's texture name by dynamic_cast; a node of another kind
 * leaves both fields empty.
 */
#include "engine/driver/Inspect.h"

#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"

namespace bw {

NodeInspection inspectNode(const Node& node) {
    NodeInspection info;
    if (auto* label = dynamic_cast<const Label*>(&node)) info.text = label->getString();
    if (auto* sprite = dynamic_cast<const Sprite*>(&node)) info.texture = sprite->getTextureName();
    return info;
}

}  // namespace bw
