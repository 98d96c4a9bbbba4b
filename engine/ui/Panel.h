#pragma once
// A rectangular container: an optional background colour (with its own opacity) or
// background picture over its content size, and optional clipping of its children. A
// touch-enabled panel swallows touches, which makes it a modal background.
#include <memory>
#include <string>

#include "engine/ui/Widget.h"

namespace bw {

class Texture;

class Panel : public Widget {
public:
    Panel();
    static std::unique_ptr<Panel> create() { return std::make_unique<Panel>(); }
    const char* kind() const override { return "Panel"; }

    // A solid background; `opacity` is the colour's own (the node opacity still applies).
    void setBackgroundColor(Color3B color, uint8_t opacity = 255);
    void clearBackgroundColor() { hasBackgroundColor_ = false; }
    bool hasBackgroundColor() const { return hasBackgroundColor_; }
    Color3B getBackgroundColor() const { return backgroundColor_; }
    uint8_t getBackgroundColorOpacity() const { return backgroundOpacity_; }
    void setBackgroundColorOpacity(uint8_t opacity) { backgroundOpacity_ = opacity; }
    // A picture stretched over the content size; an empty name removes it. A missing
    // picture logs one line and draws nothing.
    void setBackgroundImage(const std::string& file);
    const std::string& getBackgroundImage() const { return backgroundImage_; }
    // Children (and the panel's own background) are cut to the content rectangle.
    void setClippingEnabled(bool enabled) { clipping_ = enabled; }
    bool isClippingEnabled() const { return clipping_; }

    std::unique_ptr<Panel> clone() const { return cloneAs<Panel>(*this); }
    void draw(Renderer& renderer, const Affine& world, uint8_t opacity, Color3B color) override;
    bool getClippingRect(Rect& out) const override;

protected:
    std::unique_ptr<Node> newInstance() const override { return std::make_unique<Panel>(); }
    void copyPropertiesTo(Node& target) const override;

private:
    bool hasBackgroundColor_ = false;
    Color3B backgroundColor_;
    uint8_t backgroundOpacity_ = 255;
    std::string backgroundImage_;
    Texture* backgroundTexture_ = nullptr;
    bool clipping_ = false;
};

}  // namespace bw
