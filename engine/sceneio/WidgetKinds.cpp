// The widget kinds of scene files: Widget, Button, Text, ImageView, Panel, ScrollView,
// LoadingBar.
#include "engine/scene/Node.h"
#include "engine/sceneio/BuiltInKinds.h"
#include "engine/sceneio/NodeProperties.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/Panel.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"

namespace bw {
namespace {

// A scene file colour has three channels, so the alpha is filled in here: {10, 20, 30} becomes
// {10, 20, 30, 255}.
Color4B opaque(Color3B c) { return {c.r, c.g, c.b, 255}; }

// Keeps an explicit "size" when a picture would otherwise set the content size.
template <class Load>
void loadKeepingSize(Node& node, PropertyReader& p, Load load) {
    // Taken before load() runs, because the picture may replace it. The value comes from the node
    // and not from the file, so "size" must already have been applied to the node by now.
    Size explicitSize = node.getContentSize();
    load();
    if (p.has("size")) node.setContentSize(explicitSize);
}

// The touch and enabled flags are read here alone; the readers below handle just their own keys
// and rely on naming "Widget" as a parent, directly or through "Panel", for these two.
Node* readWidget(Widget& widget, PropertyReader& p) {
    bool b = false;
    if (p.readBool("touch", b)) widget.setTouchEnabled(b);
    if (p.readBool("enabled", b)) widget.setEnabled(b);
    return nullptr;
}

Node* readButton(Button& button, PropertyReader& p) {
    // All three pointers start at one valid name, so the empty() tests and the dereferences below
    // also work for a key the file leaves out.
    const std::string* normal = sharedName({});
    const std::string* pressed = normal;
    const std::string* disabled = normal;
    std::string text;
    float f = 0;
    Color3B c;
    p.readSharedName("normal", normal);
    p.readSharedName("pressed", pressed);
    p.readSharedName("disabled", disabled);
    // One picture is enough to load: with just "normal" given, the other two are passed on as the
    // names they started with. With none given, the button's textures and content size are left
    // untouched.
    if (!normal->empty() || !pressed->empty() || !disabled->empty()) {
        loadKeepingSize(button, p, [&] { button.loadTextures(*normal, *pressed, *disabled); });
    }
    // The title is an object with a reader of its own, so its leftover keys have to be reported
    // here, and only after its four known keys have been asked for.
    if (auto title = p.nested("title")) {
        if (title->readString("font", text)) button.setTitleFontName(text);
        if (title->readFloat("size", f)) button.setTitleFontSize(f);
        if (title->readColor("color", c)) button.setTitleColor(c);
        if (title->readString("text", text)) button.setTitleText(text);
        title->reportUnknown();
    }
    return nullptr;
}

// Each property arrives as an optional, and an unset one skips its setter, so the label keeps its
// own default. The string goes in last, when font, alignment and text area are already in place.
Node* readText(Text& label, PropertyReader& p) {
    TextProperties t = readTextProperties(p);
    if (t.font) label.setFontName(*t.font);
    if (t.fontSize) label.setFontSize(*t.fontSize);
    if (t.textColor) label.setTextColor(opaque(*t.textColor));
    // The width decides whether there is an outline: a colour alone, or a width of 0, draws none,
    // while a width of 2 without a colour gives an opaque black outline of 2.
    if (t.outlineWidth && *t.outlineWidth > 0) {
        label.enableOutline(opaque(t.outlineColor.value_or(Color3B{0, 0, 0})), *t.outlineWidth);
    }
    // The casts here and on the next line need the alignment enums to keep the same numeric order
    // as the values readTextProperties hands out.
    if (t.hAlign) label.setTextHorizontalAlignment(static_cast<TextHAlignment>(*t.hAlign));
    if (t.vAlign) label.setTextVerticalAlignment(static_cast<TextVAlignment>(*t.vAlign));
    if (t.dimensions) label.setTextAreaSize(*t.dimensions);
    if (t.lineHeight) label.setLineHeight(*t.lineHeight);
    if (t.text) label.setString(*t.text);
    return nullptr;
}

Node* readImage(ImageView& image, PropertyReader& p) {
    const std::string* text = nullptr;
    // `text` is null until the read succeeds, so it may be dereferenced only inside this branch.
    if (p.readSharedName("texture", text)) loadKeepingSize(image, p, [&] { image.loadTexture(*text); });
    return nullptr;
}

Node* readBar(LoadingBar& bar, PropertyReader& p) {
    const std::string* text = nullptr;
    float f = 0;
    if (p.readSharedName("texture", text)) loadKeepingSize(bar, p, [&] { bar.loadTexture(*text); });
    // Independent of the texture: a bar without a picture still takes its percentage, which is
    // passed on as read.
    if (p.readFloat("percent", f)) bar.setPercent(f);
    return nullptr;
}

Node* readPanel(Panel& panel, PropertyReader& p) {
    const std::string* text = nullptr;
    // A background without "backgroundOpacity" is fully opaque.
    int i = 255;
    bool b = false;
    Color3B c;
    // The limits match the uint8_t the value is narrowed to below. Opacity has no setter of its
    // own here: it is handed over together with "background" and has no effect without that key.
    p.readIntIn("backgroundOpacity", 0, 255, i);
    if (p.readColor("background", c)) panel.setBackgroundColor(c, static_cast<uint8_t>(i));
    if (p.readSharedName("image", text)) panel.setBackgroundImage(*text);
    if (p.readBool("clip", b)) panel.setClippingEnabled(b);
    return nullptr;
}

Node* readScroll(ScrollView& scroll, PropertyReader& p) {
    Size s;
    bool b = false;
    if (p.readSize("inner", s)) scroll.setInnerContainerSize(s);
    if (p.readBool("scrollBar", b)) scroll.setScrollBarEnabled(b);
    // The one reader here that returns a node: children of a scroll view belong in its inner
    // container, not in the view itself.
    return scroll.getInnerContainer();
}

// Makes the factory for a widget that needs nothing from the file to be created. The reader
// argument is ignored, and every property is applied afterwards by the kind's read function.
template <class T>
std::function<std::unique_ptr<T>(PropertyReader&)> blank() {
    return [](PropertyReader&) { return T::create(); };
}

}  // namespace

// An entry holds the kind's name, its parent kind, a factory, a property reader and, where there
// is text or a picture to show, a function filling in a NodeDescription. A new kind needs the
// right parent name, since its reader does not repeat the parent's keys.
std::vector<NodeKind> widgetNodeKinds() {
    std::vector<NodeKind> kinds;
    kinds.push_back(makeNodeKind<Widget>("Widget", "Node", blank<Widget>(), readWidget));
    kinds.push_back(makeNodeKind<Button>("Button", "Widget", blank<Button>(), readButton,
                                         [](const Button& b, NodeDescription& d) {
                                             d.text = b.getTitleText();
                                             d.texture = b.getShownTextureName();
                                         }));
    kinds.push_back(makeNodeKind<Text>("Text", "Widget", blank<Text>(), readText,
                                       [](const Text& t, NodeDescription& d) { d.text = t.getString(); }));
    kinds.push_back(makeNodeKind<ImageView>("ImageView", "Widget", blank<ImageView>(), readImage,
                                            [](const ImageView& i, NodeDescription& d) { d.texture = i.getTextureName(); }));
    kinds.push_back(makeNodeKind<LoadingBar>("LoadingBar", "Widget", blank<LoadingBar>(), readBar,
                                             [](const LoadingBar& b, NodeDescription& d) { d.texture = b.getTextureName(); }));
    kinds.push_back(makeNodeKind<Panel>("Panel", "Widget", blank<Panel>(), readPanel));
    // With "Panel" as parent, the background, image and clip keys come from readPanel, so
    // readScroll handles just "inner" and "scrollBar".
    kinds.push_back(makeNodeKind<ScrollView>("ScrollView", "Panel", blank<ScrollView>(), readScroll));
    return kinds;
}

}  // namespace bw
