/*
 * Paints an optional colour and then an optional picture over the same content rectangle, so the
 * picture covers the colour.
 */
#include "engine/ui/Panel.h"

#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"

namespace bw {

Panel::Panel() = default;

// Leaving out the opacity sets it back to 255, even after setBackgroundColorOpacity().
void Panel::setBackgroundColor(Color3B color, uint8_t opacity) {
    hasBackgroundColor_ = true;
    backgroundColor_ = color;
    backgroundOpacity_ = opacity;
}

void Panel::setBackgroundImage(const std::string& file) {
    backgroundImage_ = file;
    backgroundTexture_ = file.empty() ? nullptr : TextureCache::getInstance()->addImage(file);
}

void Panel::draw(Renderer& renderer, const Affine& world, uint8_t opacity, Color3B color) {
    Size s = getContentSize();
    Rect box(0, 0, s.width, s.height);
    if (hasBackgroundColor_) {
        // The product is computed as int, so it cannot overflow: 128 and 128 give 16384 / 255 =
        // 64. The picture below uses the node opacity alone.
        auto a = static_cast<uint8_t>(opacity * backgroundOpacity_ / 255);
        renderer.drawRect(world, box, vertexColor(multiply(backgroundColor_, color), a));
    }
    if (backgroundTexture_) renderer.drawQuad(backgroundTexture_, world, box, Rect(0, 0, 1, 1), vertexColor(color, opacity));
}

// The rectangle is in the panel's own coordinates; `out` is left untouched when clipping is off.
bool Panel::getClippingRect(Rect& out) const {
    if (!clipping_) return false;
    Size s = getContentSize();
    out = Rect(0, 0, s.width, s.height);
    return true;
}

void Panel::copyPropertiesTo(Node& target) const {
    Widget::copyPropertiesTo(target);
    auto& p = static_cast<Panel&>(target);
    p.hasBackgroundColor_ = hasBackgroundColor_;
    p.backgroundColor_ = backgroundColor_;
    p.backgroundOpacity_ = backgroundOpacity_;
    p.backgroundImage_ = backgroundImage_;
    p.backgroundTexture_ = backgroundTexture_;
    p.clipping_ = clipping_;
}

}  // namespace bw
