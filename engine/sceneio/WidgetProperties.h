#pragma once
// The widget kinds of scene files: Button, Text, ImageView, Panel, ScrollView, LoadingBar.
#include <memory>
#include <string>

#include "engine/sceneio/NodeProperties.h"

namespace bw {

// A blank widget of that kind, or nullptr for a kind that is no widget.
std::unique_ptr<Node> createWidgetNode(const std::string& kind);

// Applies a widget's own properties (nothing for other nodes). Returns the node that the
// scene file's children go into (a scroll view's inner container), or nullptr for `node`.
Node* applyWidgetProperties(Node& node, PropertyReader& p);

}  // namespace bw
