#pragma once
// A progress bar: its texture is cut to `percent` (0..100) of the width, growing from the
// left (or from the right). The content size follows the texture unless set explicitly.
#include <memory>
#include <string>

#include "engine/ui/PictureName.h"
#include "engine/ui/Widget.h"

namespace bw {

class Texture;

enum class LoadingBarDirection { LeftToRight, RightToLeft };

class LoadingBar : public Widget {
public:
    LoadingBar();
    static std::unique_ptr<LoadingBar> create(const std::string& file = {}, float percent = 0);
    const char* kind() const override { return "LoadingBar"; }

    // The bar's picture; a missing one logs one line and the bar draws nothing.
    void loadTexture(const std::string& file);
    const std::string& getTextureName() const { return *textureName_; }
    // Clamped to 0..100 (anything not a number counts as 0).
    void setPercent(float percent);
    float getPercent() const { return percent_; }
    void setDirection(LoadingBarDirection direction) { direction_ = direction; }
    LoadingBarDirection getDirection() const { return direction_; }
    void setContentSize(Size size) override;

    std::unique_ptr<LoadingBar> clone() const { return cloneAs<LoadingBar>(*this); }
    void draw(Renderer& renderer, const Affine& world, uint8_t opacity, Color3B color) override;

protected:
    std::unique_ptr<Node> newInstance() const override { return std::make_unique<LoadingBar>(); }
    void copyPropertiesTo(Node& target) const override;

private:
    const std::string* textureName_ = noPictureName();
    Texture* texture_ = nullptr;
    float percent_ = 0;
    LoadingBarDirection direction_ = LoadingBarDirection::LeftToRight;
    bool customSize_ = false;
};

}  // namespace bw
