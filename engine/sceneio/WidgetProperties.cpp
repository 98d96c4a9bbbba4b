/*
 * Creates blank widgets by kind name and fills them from a scene file's properties.
 * createWidgetNode picks the class from the name; applyWidgetProperties finds the class again by
 * dynamic_cast, so it needs no kind string. Flags shared by all widgets are applied first, then
 * the branch for a button, text, image or bar, then the panel and scroll view blocks. Setters run
 * only after a successful read, so a widget keeps its defaults for missing keys.
 */
#include "engine/sceneio/WidgetProperties.h"

#include "engine/scene/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/Panel.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"

namespace bw {
namespace {

Color4B opaque(Color3B c) { return {c.r, c.g, c.b, 255}; }

// Turns one of three words into 0, 1 or 2 by its place in the argument list: "center" for "hAlign"
// gives 1. A missing key and a wrong word both return false and leave `out` alone, but a wrong
// word is also reported through p.fail.
bool readAlignment(PropertyReader& p, const char* key, int& out, const char* first, const char* second,
                   const char* third) {
    std::string text;
    if (!p.readString(key, text)) return false;
    if (text == first) out = 0;
    else if (text == second) out = 1;
    else if (text == third) out = 2;
    else {
        p.fail(std::string("\"") + key + "\" must be " + first + ", " + second + " or " + third);
        return false;
    }
    return true;
}

// Keeps an explicit "size" when a picture would otherwise set the content size.
template <class Load>
void loadKeepingSize(Node& node, PropertyReader& p, Load load) {
    // Read before load(), which may change it. The node must already carry the file's "size" at
    // this point, as only the presence of that key is checked afterwards.
    Size explicitSize = node.getContentSize();
    load();
    if (p.has("size")) node.setContentSize(explicitSize);
}

}  // namespace

// Names must match exactly, including case: "button" gives nullptr.
std::unique_ptr<Node> createWidgetNode(const std::string& kind) {
    if (kind == "Widget") return Widget::create();
    if (kind == "Button") return Button::create();
    if (kind == "Text") return Text::create();
    if (kind == "ImageView") return ImageView::create();
    if (kind == "Panel") return Panel::create();
    if (kind == "ScrollView") return ScrollView::create();
    if (kind == "LoadingBar") return LoadingBar::create();
    return nullptr;
}

Node* applyWidgetProperties(Node& node, PropertyReader& p) {
    auto* widget = dynamic_cast<Widget*>(&node);
    // A node that is no widget leaves before any property is read, so nothing is reported for it
    // here.
    if (!widget) return nullptr;
    // These scratch variables are shared by all the branches below. Each is used only right after
    // a read into it returned true, so a value left over from an earlier property is never
    // applied.
    std::string text;
    float f = 0;
    int i = 0;
    bool b = false;
    Size s;
    Color3B c;
    if (p.readBool("touch", b)) widget->setTouchEnabled(b);
    if (p.readBool("enabled", b)) widget->setEnabled(b);

    if (auto* button = dynamic_cast<Button*>(&node)) {
        std::string normal, pressed, disabled;
        p.readString("normal", normal);
        p.readString("pressed", pressed);
        p.readString("disabled", disabled);
        // Any one picture triggers the load, and the missing ones go in as empty names. Without
        // this test a button with no pictures would still go through loadTextures.
        if (!normal.empty() || !pressed.empty() || !disabled.empty()) {
            loadKeepingSize(node, p, [&] { button->loadTextures(normal, pressed, disabled); });
        }
        if (const rapidjson::Value* title = p.object("title")) {
            // The title is read with its own error record, which is then passed on to `p` with a
            // "title: " prefix. One bad key does not stop the others from being applied.
            SceneBuildError titleError;
            PropertyReader t(*title, titleError, p.path() + " title");
            if (t.readString("font", text)) button->setTitleFontName(text);
            if (t.readFloat("size", f)) button->setTitleFontSize(f);
            if (t.readColor("color", c)) button->setTitleColor(c);
            if (t.readString("text", text)) button->setTitleText(text);
            if (!titleError.message.empty()) p.fail("title: " + titleError.message);
        }
    } else if (auto* label = dynamic_cast<Text*>(&node)) {
        if (p.readString("font", text)) label->setFontName(text);
        if (p.readFloat("fontSize", f)) label->setFontSize(f);
        if (p.readColor("textColor", c)) label->setTextColor(opaque(c));
        if (const rapidjson::Value* outline = p.object("outline")) {
            SceneBuildError outlineError;
            PropertyReader o(*outline, outlineError, p.path() + " outline");
            // Starting values for missing keys: black, and a width of 0, which means no outline.
            // {"width": 3} alone therefore gives a black outline of 3, and a colour alone gives
            // none.
            Color3B oc{0, 0, 0};
            int width = 0;
            o.readColor("color", oc);
            o.readInt("width", width);
            if (!outlineError.message.empty()) p.fail("outline: " + outlineError.message);
            // Depends on the width alone, so an error reported for the outline's colour does not
            // suppress the outline.
            if (width > 0) label->enableOutline(opaque(oc), width);
        }
        if (readAlignment(p, "hAlign", i, "left", "center", "right")) {
            // The cast is right only while the enum's values follow the order of the words above:
            // left 0, center 1, right 2. The vertical one below depends on top, center, bottom in
            // the same way.
            label->setTextHorizontalAlignment(static_cast<TextHAlignment>(i));
        }
        if (readAlignment(p, "vAlign", i, "top", "center", "bottom")) {
            label->setTextVerticalAlignment(static_cast<TextVAlignment>(i));
        }
        if (p.readSize("dimensions", s)) label->setTextAreaSize(s);
        if (p.readFloat("lineHeight", f)) label->setLineHeight(f);
        if (p.readString("text", text)) label->setString(text);
    } else if (auto* image = dynamic_cast<ImageView*>(&node)) {
        if (p.readString("texture", text)) loadKeepingSize(node, p, [&] { image->loadTexture(text); });
    } else if (auto* bar = dynamic_cast<LoadingBar*>(&node)) {
        if (p.readString("texture", text)) loadKeepingSize(node, p, [&] { bar->loadTexture(text); });
        if (p.readFloat("percent", f)) bar->setPercent(f);
    }
    // Panels, and scroll views which are panels too.
    if (auto* panel = dynamic_cast<Panel*>(&node)) {
        uint8_t opacity = 255;
        if (p.readInt("backgroundOpacity", i)) {
            if (i < 0 || i > 255) p.fail("\"backgroundOpacity\" must be 0..255");
            opacity = static_cast<uint8_t>(i);
        }
        // Opacity is passed only along with a colour; "backgroundOpacity" without "background"
        // changes nothing on the panel.
        if (p.readColor("background", c)) panel->setBackgroundColor(c, opacity);
        if (p.readString("image", text)) panel->setBackgroundImage(text);
        if (p.readBool("clip", b)) panel->setClippingEnabled(b);
    }
    if (auto* scroll = dynamic_cast<ScrollView*>(&node)) {
        if (p.readSize("inner", s)) scroll->setInnerContainerSize(s);
        if (p.readBool("scrollBar", b)) scroll->setScrollBarEnabled(b);
        // Children from the file go into the inner container; the nullptr below means they go into
        // the node itself.
        return scroll->getInnerContainer();
    }
    return nullptr;
}

}  // namespace bw
