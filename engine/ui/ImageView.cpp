/*
 * Shows one texture stretched over the widget's content size. Loading a picture and switching the
 * size mode both end in adaptToTexture(), which resizes the view only while customSize_ is false.
 */
#include "engine/ui/ImageView.h"

#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"

namespace bw {

ImageView::ImageView() = default;

std::unique_ptr<ImageView> ImageView::create(const std::string& file) {
    auto view = std::make_unique<ImageView>();
    if (!file.empty()) view->loadTexture(file);
    return view;
}

void ImageView::loadTexture(const std::string& file) {
    textureName_ = sharedPictureName(file);
    texture_ = TextureCache::getInstance()->addImage(textureName_);
    adaptToTexture();
}

// Passing true resizes to the loaded picture at once; passing false freezes whatever size the view
// has now.
void ImageView::ignoreContentAdaptWithSize(bool ignore) {
    customSize_ = !ignore;
    adaptToTexture();
}

void ImageView::setContentSize(Size size) {
    customSize_ = true;
    Node::setContentSize(size);
}

// Node's setter is called directly, as the override above would mark the size as custom. After a
// failed load the previous size remains.
void ImageView::adaptToTexture() {
    if (customSize_ || !texture_) return;
    Node::setContentSize(Size(static_cast<float>(texture_->getWidth()), static_cast<float>(texture_->getHeight())));
}

void ImageView::draw(Renderer& renderer, const Affine& world, uint8_t opacity, Color3B color) {
    if (!texture_) return;
    Size s = getContentSize();
    renderer.drawQuad(texture_, world, Rect(0, 0, s.width, s.height), Rect(0, 0, 1, 1), vertexColor(color, opacity));
}

void ImageView::copyPropertiesTo(Node& target) const {
    Widget::copyPropertiesTo(target);
    auto& v = static_cast<ImageView&>(target);
    v.textureName_ = textureName_;
    v.texture_ = texture_;
    v.customSize_ = customSize_;
}

}  // namespace bw
