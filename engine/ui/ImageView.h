#pragma once
// A picture widget: one texture stretched over its content size.
//
// The content size follows the picture (loadTexture) until a size is set explicitly; from
// then on later pictures are stretched to that size. ignoreContentAdaptWithSize(true)
// returns to the picture's own size.
#include <memory>
#include <string>

#include "engine/ui/PictureName.h"
#include "engine/ui/Widget.h"

namespace bw {

class Texture;

class ImageView : public Widget {
public:
    ImageView();
    // An image view showing `file` (empty: no picture yet).
    static std::unique_ptr<ImageView> create(const std::string& file = {});
    const char* kind() const override { return "ImageView"; }

    // Shows `file`; a missing picture logs one line and leaves the view blank.
    void loadTexture(const std::string& file);
    const std::string& getTextureName() const { return *textureName_; }
    Texture* getTexture() const { return texture_; }
    // true: the content size is the picture's; false: keep the size that was set.
    void ignoreContentAdaptWithSize(bool ignore);
    bool isIgnoreContentAdaptWithSize() const { return !customSize_; }
    void setContentSize(Size size) override;

    std::unique_ptr<ImageView> clone() const { return cloneAs<ImageView>(*this); }
    void draw(Renderer& renderer, const Affine& world, uint8_t opacity, Color3B color) override;

protected:
    std::unique_ptr<Node> newInstance() const override { return std::make_unique<ImageView>(); }
    void copyPropertiesTo(Node& target) const override;

private:
    void adaptToTexture();

    const std::string* textureName_ = noPictureName();
    Texture* texture_ = nullptr;
    bool customSize_ = false;
};

}  // namespace bw
