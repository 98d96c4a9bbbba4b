/*
 * Draws the filled part of a bar by cutting the quad and its texture coordinates by the same
 * fraction, so the picture is revealed and not squeezed.
 */
#include "engine/ui/LoadingBar.h"

#include <cmath>

#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"

namespace bw {

LoadingBar::LoadingBar() = default;

std::unique_ptr<LoadingBar> LoadingBar::create(const std::string& file, float percent) {
    auto bar = std::make_unique<LoadingBar>();
    if (!file.empty()) bar->loadTexture(file);
    bar->setPercent(percent);
    return bar;
}

void LoadingBar::loadTexture(const std::string& file) {
    textureName_ = sharedPictureName(file);
    texture_ = TextureCache::getInstance()->addImage(textureName_);
    if (texture_ && !customSize_) {
        Node::setContentSize(Size(static_cast<float>(texture_->getWidth()), static_cast<float>(texture_->getHeight())));
    }
}

void LoadingBar::setPercent(float percent) {
    // NaN has to go first: its comparisons are all false, so clamp would pass it through, and so
    // would the percent_ <= 0 test in draw().
    if (std::isnan(percent)) percent = 0;
    percent_ = std::clamp(percent, 0.f, 100.f);
}

void LoadingBar::setContentSize(Size size) {
    customSize_ = true;
    Node::setContentSize(size);
}

// At 25 percent of a 200 wide bar, f is 0.25 and w is 50. Growing from the left uses x 0 and u 0;
// from the right, x 150 and u 0.75, so the texture's right quarter stays at the right edge.
void LoadingBar::draw(Renderer& renderer, const Affine& world, uint8_t opacity, Color3B color) {
    if (!texture_ || percent_ <= 0) return;
    Size s = getContentSize();
    float f = percent_ / 100.f;
    float w = s.width * f;
    bool fromLeft = direction_ == LoadingBarDirection::LeftToRight;
    Rect local(fromLeft ? 0 : s.width - w, 0, w, s.height);
    Rect uv(fromLeft ? 0 : 1 - f, 0, f, 1);
    renderer.drawQuad(texture_, world, local, uv, vertexColor(color, opacity));
}

void LoadingBar::copyPropertiesTo(Node& target) const {
    Widget::copyPropertiesTo(target);
    auto& b = static_cast<LoadingBar&>(target);
    b.textureName_ = textureName_;
    b.texture_ = texture_;
    b.percent_ = percent_;
    b.direction_ = direction_;
    b.customSize_ = customSize_;
}

}  // namespace bw
