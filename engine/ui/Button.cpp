/*
 * Draws a button as one stretched picture chosen from its current state, with an optional label
 * centred over it. Loading fills a name and a texture for each state, and only the normal one can
 * set the content size. draw() and getShownTextureName() each work out the state afresh, so both
 * must keep the same order of choice: disabled look, then highlight, then normal.
 */
#include "engine/ui/Button.h"

#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/scene/Label.h"

namespace bw {
namespace {

// How the normal picture is tinted when it stands in for a missing pressed or disabled one.
constexpr Color3B kPressedTint{200, 200, 200};
constexpr Color3B kGreyTint{128, 128, 128};

}  // namespace

Button::Button() { setTouchEnabled(true); }

Button::~Button() = default;

std::unique_ptr<Button> Button::create(const std::string& normal, const std::string& pressed, const std::string& disabled) {
    auto button = std::make_unique<Button>();
    button->loadTextures(normal, pressed, disabled);
    return button;
}

void Button::load(Picture& picture, const std::string& file) {
    picture.name = sharedPictureName(file);
    picture.texture = TextureCache::getInstance()->addImage(picture.name);
}

void Button::loadTextures(const std::string& normal, const std::string& pressed, const std::string& disabled) {
    load(pressed_, pressed);
    load(disabled_, disabled);
    loadTextureNormal(normal);
}

void Button::loadTextureNormal(const std::string& file) {
    load(normal_, file);
    adaptToNormal();
}

void Button::loadTexturePressed(const std::string& file) { load(pressed_, file); }

void Button::loadTextureDisabled(const std::string& file) { load(disabled_, file); }

// Goes through Node's setter because Button's own override would set customSize_ and stop later
// pictures from resizing the button. Without a normal texture the size stays as it was.
void Button::adaptToNormal() {
    if (customSize_ || !normal_.texture) return;
    Node::setContentSize(Size(static_cast<float>(normal_.texture->getWidth()), static_cast<float>(normal_.texture->getHeight())));
}

void Button::setContentSize(Size size) {
    customSize_ = true;
    Node::setContentSize(size);
}

// The normal name is also the answer when a tinted normal picture stands in for a missing one.
const std::string& Button::getShownTextureName() const {
    if (showsDisabledLook() && disabled_.texture) return *disabled_.name;
    if (!showsDisabledLook() && isHighlighted() && pressed_.texture) return *pressed_.name;
    return *normal_.name;
}

// The getters come through here too, so even reading a title that was never set creates the label;
// title_ is mutable for that reason.
Label& Button::title() const {
    if (!title_) {
        title_ = std::make_unique<Label>();
        title_->setAnchorPoint({0, 0});
    }
    return *title_;
}

void Button::setTitleText(const std::string& text) { title().setString(text); }
const std::string& Button::getTitleText() const { return title().getString(); }
void Button::setTitleFontName(const std::string& fontFile) { title().setFontFile(fontFile); }
const std::string& Button::getTitleFontName() const { return title().getFontFile(); }
void Button::setTitleFontSize(float size) { title().setFontSize(size); }
float Button::getTitleFontSize() const { return title().getFontSize(); }

void Button::setTitleColor(Color3B color) { title().setTextColor({color.r, color.g, color.b, 255}); }

Color3B Button::getTitleColor() const {
    Color4B c = title().getTextColor();
    return {c.r, c.g, c.b};
}

void Button::draw(Renderer& renderer, const Affine& world, uint8_t opacity, Color3B color) {
    Size s = getContentSize();
    const Texture* texture = normal_.texture;
    Color3B tint = color;
    if (showsDisabledLook()) {
        if (disabled_.texture) {
            texture = disabled_.texture;
        } else {
            tint = multiply(color, kGreyTint);
        }
    } else if (isHighlighted()) {
        if (pressed_.texture) {
            texture = pressed_.texture;
        } else {
            tint = multiply(color, kPressedTint);
        }
    }
    if (texture) renderer.drawQuad(texture, world, Rect(0, 0, s.width, s.height), Rect(0, 0, 1, 1), vertexColor(tint, opacity));
    if (title_ && !title_->getString().empty()) {
        Size t = title_->getContentSizeNow();
        // Half the leftover space on each axis: a 120 by 30 title on a 200 by 80 button starts at
        // (40, 25). A larger title gets a negative offset and overhangs evenly.
        Affine at = world * Affine::translation((s.width - t.width) * 0.5f, (s.height - t.height) * 0.5f);
        title_->draw(renderer, at, opacity, color);
    }
}

void Button::copyPropertiesTo(Node& target) const {
    Widget::copyPropertiesTo(target);
    auto& b = static_cast<Button&>(target);
    b.normal_ = normal_;
    b.pressed_ = pressed_;
    b.disabled_ = disabled_;
    b.customSize_ = customSize_;
    // The copy owns a label of its own, while textures are shared by pointer. A source without a
    // title clears the target's.
    b.title_.reset(title_ ? static_cast<Label*>(title_->clone().release()) : nullptr);
}

}  // namespace bw
