#pragma once
// A picture node: a texture (by content name, cached by path) drawn over its content size.
#include <string>

#include "engine/scene/Node.h"

namespace bw {

class Texture;

class Sprite : public Node {
public:
    Sprite();
    // A sprite showing `file` (content size from the picture); a missing picture logs one
    // line and gives an empty sprite, never null.
    static std::unique_ptr<Sprite> create(const std::string& file = {});
    const char* kind() const override { return "Sprite"; }

    // Swaps the picture; the content size follows the new texture.
    void setTexture(const std::string& file);
    void setTexture(Texture* texture);
    Texture* getTexture() const { return texture_; }
    const std::string& getTextureName() const { return textureName_; }
    void setFlippedX(bool flipped) { flippedX_ = flipped; }
    void setFlippedY(bool flipped) { flippedY_ = flipped; }
    bool isFlippedX() const { return flippedX_; }
    bool isFlippedY() const { return flippedY_; }

    void draw(Renderer& renderer, const Affine& world, uint8_t opacity, Color3B color) override;

protected:
    std::unique_ptr<Node> newInstance() const override { return std::make_unique<Sprite>(); }
    void copyPropertiesTo(Node& target) const override;

private:
    // Shows `texture` at its size (the name is the caller's to set).
    void show(Texture* texture);

    Texture* texture_ = nullptr;
    std::string textureName_;
    bool flippedX_ = false, flippedY_ = false;
};

}  // namespace bw
