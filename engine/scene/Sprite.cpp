/*
 * Shows one texture over the node's content box. Both setTexture() overloads go through show(),
 * which swaps the pointer and resizes the node, and then record the name. draw() reads that state
 * and the flip flags without changing them.
 */
#include "engine/scene/Sprite.h"

#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"

namespace bw {

Sprite::Sprite() { setDefaultAnchor({0.5f, 0.5f}); }

std::unique_ptr<Sprite> Sprite::create(const std::string& file) {
    auto sprite = std::make_unique<Sprite>();
    if (!file.empty()) sprite->setTexture(file);
    return sprite;
}

void Sprite::setTexture(const std::string& file) {
    // A missing picture leaves the sprite empty; the cache logs the name once.
    show(file.empty() ? nullptr : TextureCache::getInstance()->addImage(file));
    textureName_ = file;
}

void Sprite::setTexture(Texture* texture) {
    show(texture);
    textureName_ = texture ? texture->getPath() : std::string();
}

void Sprite::show(Texture* texture) {
    texture_ = texture;
    Size size = texture ? Size(static_cast<float>(texture->getWidth()), static_cast<float>(texture->getHeight()))
                        : Size();
    // The size hook runs only when the size differs, so swapping pictures of equal size does not
    // trigger it.
    if (!(size == getContentSize())) {
        setContentSize(size);
        onContentSizeChanged();
    }
}

void Sprite::draw(Renderer& renderer, const Affine& world, uint8_t opacity, Color3B color) {
    if (!texture_ || opacity == 0) return;
    Size size = getContentSize();
    if (size.width <= 0 || size.height <= 0) return;
    // Flipped in x, u0 is 1 and u1 is 0, so the rect below starts at 1 with width -1.
    float u0 = flippedX_ ? 1.f : 0.f, u1 = 1.f - u0;
    float v0 = flippedY_ ? 1.f : 0.f, v1 = 1.f - v0;
    // Rect with a negative extent flips the mapping: uv.minX() = u0 and uv.maxX() = u1.
    Rect uv(u0, v0, u1 - u0, v1 - v0);
    renderer.drawQuad(texture_, world, Rect(0, 0, size.width, size.height), uv, {color.r, color.g, color.b, opacity});
}

void Sprite::copyPropertiesTo(Node& target) const {
    Node::copyPropertiesTo(target);
    // The cast needs a Sprite target, which newInstance() makes. Fields are set directly, so
    // show() does not resize the copy.
    auto& sprite = static_cast<Sprite&>(target);
    sprite.texture_ = texture_;
    sprite.textureName_ = textureName_;
    sprite.flippedX_ = flippedX_;
    sprite.flippedY_ = flippedY_;
}

}  // namespace bw
