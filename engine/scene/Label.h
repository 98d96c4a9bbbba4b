#pragma once
// A text node rendered with a TTF font: size, text colour, outline, alignment inside fixed
// dimensions, line height and several lines ("\n").
//
// Setters only note the change: the text is laid out (line breaks and the content size, in
// design units) when the size is first asked for or the label is drawn, and rasterised when
// it is drawn, at the size it is drawn in pixels. So any run of setters between two frames
// costs one layout and one rasterisation, and a label never shown measures nothing. Values
// outside sane bounds (font size, outline, line height, box) are clamped with a log line
// naming the node.
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Node.h"

namespace bw {

class Texture;

enum class TextHAlignment { Left, Center, Right };
enum class TextVAlignment { Top, Center, Bottom };

class Label : public Node {
public:
    Label();
    ~Label() override;
    // A label in `fontFile` (content name, e.g. "font/Title.ttf") at `fontSize` points.
    static std::unique_ptr<Label> createWithTTF(const std::string& text, const std::string& fontFile, float fontSize);
    const char* kind() const override { return "Label"; }

    void setString(std::string_view text);
    const std::string& getString() const { return text_; }
    void setFontFile(std::string_view fontFile);
    const std::string& getFontFile() const { return *fontFile_; }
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

    // The content size; exact whenever asked (kept for callers that ask for it explicitly).
    Size getContentSizeNow() const { return getContentSize(); }
    // The rendered text (null before the first draw); its version goes up by one per
    // rasterisation.
    const Texture* getTexture() const { return texture_.get(); }
    void draw(Renderer& renderer, const Affine& world, uint8_t opacity, Color3B color) override;
    // Gives `target` this label's properties, as a clone would (a label held inside
    // another node is copied this way; children are not copied).
    void copyTo(Label& target) const { Label::copyPropertiesTo(target); }

    // Bounds applied by the setters.
    static constexpr float kMaxFontSize = 512;
    static constexpr int kMaxOutlineWidth = 64;
    static constexpr float kMaxLineHeight = 2048;
    static constexpr float kMaxDimension = 16384;
    // Largest picture one label rasterises to (pixels); bigger text is drawn from a
    // smaller picture.
    static constexpr double kMaxRasterPixels = 2048.0 * 2048.0;

protected:
    std::unique_ptr<Node> newInstance() const override { return std::make_unique<Label>(); }
    void copyPropertiesTo(Node& target) const override;
    void settleContentSize() override;

private:
    // After a change of a value the layout depends on.
    void layoutChanged();
    void ensureLayout();
    void relayout();
    void rasterise(float scale);
    float bounded(const char* what, float value, float low, float high) const;

    std::string text_;
    const std::string* fontFile_;  // a shared name; FontCache::getDefaultFont() until set
    float fontSize_ = 24;
    Color4B textColor_{255, 255, 255, 255};
    Color4B outlineColor_{0, 0, 0, 255};
    int outlineWidth_ = 0;
    TextHAlignment hAlign_ = TextHAlignment::Center;
    TextVAlignment vAlign_ = TextVAlignment::Center;
    Size dimensions_;
    float lineHeight_ = 0;
    // Layout at design size, made on the first ask after a change.
    bool layoutPending_ = false;
    std::vector<std::string> lines_;
    int outlineUsed_ = 0;       // the outline after a font fallback (0 when it cannot be drawn)
    // Raster: the picture of lines_, made on draw at `rasterScale_` pixels per design unit.
    bool rasterDirty_ = true;
    float rasterScale_ = 0;
    bool reportedArea_ = false;
    std::unique_ptr<Texture> texture_;
    Rect textRect_;  // where the rendered text sits inside the content box
    Size layoutBox_;  // the content size the layout gives
};

}  // namespace bw
