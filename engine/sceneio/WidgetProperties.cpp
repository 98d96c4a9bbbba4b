#include "engine/sceneio/WidgetProperties.h"

#include "engine/scene/Node.h"

namespace bw {

std::unique_ptr<Node> createWidgetNode(const std::string& kind) { return nullptr; }

Node* applyWidgetProperties(Node& node, PropertyReader& p) { return nullptr; }

}  // namespace bw
