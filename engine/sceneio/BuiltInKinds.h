#pragma once
// The engine's own node kinds, registered with the table on first use.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/sceneio/NodeKinds.h"

namespace bw {

// The text keys that labels and text widgets share; each is set only when present. The
// strings are views into the scene file's text, good while its reader lives.
struct TextProperties {
    std::optional<std::string_view> font;
    std::optional<float> fontSize;
    std::optional<Color3B> textColor;
    std::optional<Color3B> outlineColor;
    std::optional<int> outlineWidth;
    std::optional<int> hAlign;  // 0 left, 1 center, 2 right
    std::optional<int> vAlign;  // 0 top, 1 center, 2 bottom
    std::optional<Size> dimensions;
    std::optional<float> lineHeight;
    std::optional<std::string_view> text;
};
TextProperties readTextProperties(PropertyReader& p);

// Node, Sprite, Label, Skeleton.
std::vector<NodeKind> sceneNodeKinds();
// Widget, Button, Text, ImageView, Panel, ScrollView, LoadingBar.
std::vector<NodeKind> widgetNodeKinds();

}  // namespace bw
