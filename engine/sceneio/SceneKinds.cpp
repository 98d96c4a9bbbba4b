// The scene-graph kinds of scene files: Node, Sprite, Label, Skeleton.
#include "engine/scene/Label.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"
#include "engine/sceneio/BuiltInKinds.h"
#include "engine/sceneio/NodeProperties.h"
#include "engine/skeleton/SkeletonNode.h"

namespace bw {
namespace {

Color4B opaque(Color3B c) { return {c.r, c.g, c.b, 255}; }

// A setter runs only when its read succeeds, so a property that yields no value leaves the node as
// its creation made it.
Node* readNode(Node& node, PropertyReader& p) {
    float f = 0;
    int i = 0;
    bool b = false;
    Vec2 v;
    Size s;
    Color3B c;
    if (p.readInt("tag", i)) node.setTag(i);
    if (p.readSize("size", s)) node.setContentSize(s);
    if (p.readVec2("anchor", v)) node.setAnchorPoint(v);
    if (p.readVec2("position", v)) node.setPosition(v);
    // One number scales both axes alike, so 2 acts like the pair 2, 2. The type is asked first so
    // that a number goes only to the float reader and anything else only to the pair reader.
    if (p.isNumber("scale")) {
        if (p.readFloat("scale", f)) node.setScale(f);
    } else if (p.readVec2("scale", v)) {
        node.setScale(v.x, v.y);
    }
    if (p.readFloat("rotation", f)) node.setRotation(f);
    // The range 0 to 255 is what makes the cast to uint8_t lossless; 256 would wrap to 0.
    if (p.readIntIn("opacity", 0, 255, i)) node.setOpacity(static_cast<uint8_t>(i));
    if (p.readColor("color", c)) node.setColor(c);
    if (p.readBool("visible", b)) node.setVisible(b);
    if (p.readInt("z", i)) node.setLocalZOrder(i);
    return nullptr;
}

Node* readSprite(Sprite& sprite, PropertyReader& p) {
    const std::string* text = nullptr;
    bool b = false;
    // An explicit size wins over the picture's.
    Size keep = sprite.getContentSize();
    if (p.readSharedName("texture", text)) {
        sprite.setTexture(*text);
        // Setting the texture may change the content size, so the size held before it is put back.
        // This counts on readNode having applied "size" earlier: a sprite given 100 by 50 keeps
        // that whatever the picture measures.
        if (p.has("size")) sprite.setContentSize(keep);
    }
    if (p.readBool("flipX", b)) sprite.setFlippedX(b);
    if (p.readBool("flipY", b)) sprite.setFlippedY(b);
    return nullptr;
}

// Applies only the optionals that readTextProperties filled in, so the label keeps its own
// defaults for the rest.
Node* readLabel(Label& label, PropertyReader& p) {
    TextProperties t = readTextProperties(p);
    if (t.font) label.setFontFile(*t.font);
    if (t.fontSize) label.setFontSize(*t.fontSize);
    if (t.textColor) label.setTextColor(opaque(*t.textColor));
    // The width decides whether there is an outline; a missing colour falls back to black.
    if (t.outlineWidth) label.enableOutline(opaque(t.outlineColor.value_or(Color3B{0, 0, 0})), *t.outlineWidth);
    // The alignments arrive as positions in the word lists of readTextProperties, so the order of
    // those lists and the values of these enums must change together.
    if (t.hAlign) label.setHorizontalAlignment(static_cast<TextHAlignment>(*t.hAlign));
    if (t.vAlign) label.setVerticalAlignment(static_cast<TextVAlignment>(*t.vAlign));
    if (t.dimensions) label.setDimensions(t.dimensions->width, t.dimensions->height);
    if (t.lineHeight) label.setLineHeight(*t.lineHeight);
    if (t.text) label.setString(*t.text);
    return nullptr;
}

// The files are needed to construct the node, so they are read here and not in readSkeleton. If
// either is missing, a node over empty skeleton data is returned instead of null.
std::unique_ptr<SkeletonNode> createSkeleton(PropertyReader& p) {
    std::string json, atlas;
    bool haveJson = p.readString("skeleton", json);
    bool haveAtlas = p.readString("atlas", atlas);
    if (!haveJson || !haveAtlas) {
        p.fail("a Skeleton needs \"skeleton\" and \"atlas\" files; it shows nothing");
        return std::make_unique<SkeletonNode>(std::make_shared<const SkeletonData>(), 1.f);
    }
    return SkeletonNode::create(json, atlas);
}

Node* readSkeleton(SkeletonNode& skeleton, PropertyReader& p) {
    std::string text;
    bool loop = true;
    // Read ahead of the animation because setAnimation takes it as an argument; without a readable
    // value the animation loops.
    p.readBool("loop", loop);
    if (p.readString("skin", text)) skeleton.setSkin(text);
    if (p.readString("animation", text)) skeleton.setAnimation(0, text, loop);
    return nullptr;
}

}  // namespace

// Gathers the text settings without touching a node, leaving an optional empty where nothing was
// read, so the caller can tell an absent setting from a given one.
TextProperties readTextProperties(PropertyReader& p) {
    // The position of a word is the value stored, so "right" gives 2; the null ends the list.
    static const char* const kHorizontal[] = {"left", "center", "right", nullptr};
    static const char* const kVertical[] = {"top", "center", "bottom", nullptr};
    TextProperties t;
    std::string_view s;
    float f = 0;
    int i = 0;
    Color3B c;
    Size size;
    if (p.readStringView("font", s)) t.font = s;
    if (p.readFloat("fontSize", f)) t.fontSize = f;
    if (p.readColor("textColor", c)) t.textColor = c;
    if (auto outline = p.nested("outline")) {
        // An outline object counts as given even without a width: one with only a colour leaves 0
        // here, and readLabel still calls enableOutline.
        t.outlineWidth = 0;
        if (outline->readColor("color", c)) t.outlineColor = c;
        if (outline->readIntIn("width", 0, 64, i)) t.outlineWidth = i;
        outline->reportUnknown();
    }
    if (p.readChoice("hAlign", kHorizontal, i)) t.hAlign = i;
    if (p.readChoice("vAlign", kVertical, i)) t.vAlign = i;
    if (p.readSize("dimensions", size)) t.dimensions = size;
    if (p.readFloat("lineHeight", f)) t.lineHeight = f;
    if (p.readStringView("text", s)) t.text = s;
    return t;
}

std::vector<NodeKind> sceneNodeKinds() {
    std::vector<NodeKind> kinds;
    kinds.push_back(makeNodeKind<Node>(
        "Node", "", [](PropertyReader&) { return Node::create(); }, readNode));
    kinds.push_back(makeNodeKind<Sprite>(
        "Sprite", "Node", [](PropertyReader&) { return Sprite::create(); }, readSprite,
        [](const Sprite& s, NodeDescription& d) { d.texture = s.getTextureName(); }));
    kinds.push_back(makeNodeKind<Label>(
        "Label", "Node", [](PropertyReader&) { return std::make_unique<Label>(); }, readLabel,
        [](const Label& l, NodeDescription& d) { d.text = l.getString(); }));
    // The description reports track 0, the same track readSkeleton starts the animation on.
    kinds.push_back(makeNodeKind<SkeletonNode>(
        "Skeleton", "Node", createSkeleton, readSkeleton,
        [](const SkeletonNode& s, NodeDescription& d) { d.animation = s.getCurrentAnimationName(0); }));
    return kinds;
}

}  // namespace bw
