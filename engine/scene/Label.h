#pragma once
// A text node rendered with a TTF font: size, text colour, outline, alignment inside fixed
// dimensions, line height and several lines ("\n").
#include <memory>
#include <string>

#include "engine/scene/Node.h"

namespace bw {

class Texture;

enum class TextHAlignment { Left, Center, Right };
enum class TextVAlignment { Top, Center, Bottom };

class Label : public Node {
public:
    Label();
    ~Label() override;
    // A label in `fontFile` (content name, e.g. "font/Quillet.ttf") at `fontSize` points.
    static std::unique_ptr<Label> createWithTTF(const std::string& text, const std::string& fontFile, float fontSize);
    const char* kind() const override { return "Label"; }

    void setString(const std::string& text);
    const std::string& getString() const { return text_; }
    void setFontFile(const std::string& fontFile);
    const std::string& getFontFile() const { return fontFile_; }
    void setFontSize(float size);
    float getFontSize() const { return fontSize_; }
    // The glyph colour (the node colour still tints on top of it).
    void setTextColor(Color4B color);
    Color4B getTextColor() const { return textColor_; }
    // An outline of `width` pixels; width 0 turns it off.
    void enableOutline(Color4B color, int width);
    void disableOutline() { enableOutline(outlineColor_, 0); }
    int getOutlineWidth() const { return outlineWidth_; }
    Color4B getOutlineColor() const { return outlineColor_; }
    void setHorizontalAlignment(TextHAlignment a);
    void setVerticalAlignment(TextVAlignment a);
    TextHAlignment getHorizontalAlignment() const { return hAlign_; }
    TextVAlignment getVerticalAlignment() const { return vAlign_; }
    // Fixed box the text is aligned in (0 x 0: the box follows the text).
    void setDimensions(float width, float height);
    Size getDimensions() const { return dimensions_; }
    // Distance between baselines; 0 = the font's own.
    void setLineHeight(float height);
    float getLineHeight() const { return lineHeight_; }

    // The content size is up to date after any change (renders lazily when needed).
    Size getContentSizeNow();
    // The rendered text (null before the first render); its version counts the renders.
    const Texture* getTexture() const { return texture_.get(); }
    void draw(Renderer& renderer, const Affine& world, uint8_t opacity, Color3B color) override;

protected:
    std::unique_ptr<Node> newInstance() const override { return std::make_unique<Label>(); }
    void copyPropertiesTo(Node& target) const override;

private:
    void markDirty();
    void render();

    std::string text_;
    std::string fontFile_ = "font/Quillet.ttf";
    float fontSize_ = 24;
    Color4B textColor_{255, 255, 255, 255};
    Color4B outlineColor_{0, 0, 0, 255};
    int outlineWidth_ = 0;
    TextHAlignment hAlign_ = TextHAlignment::Center;
    TextVAlignment vAlign_ = TextVAlignment::Center;
    Size dimensions_;
    float lineHeight_ = 0;
    bool dirty_ = true;
    std::unique_ptr<Texture> texture_;
    Rect textRect_;  // where the rendered text sits inside the content box
};

}  // namespace bw
