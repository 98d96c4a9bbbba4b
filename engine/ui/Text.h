#pragma once
// A text widget: a TTF label (font, size, colour, outline, alignment, fixed dimensions)
// that can take touches like any widget. Its content size follows the rendered text, or
// the fixed dimensions when set.
#include <memory>
#include <string>

#include "engine/scene/Label.h"
#include "engine/ui/Widget.h"

namespace bw {

class Text : public Widget {
public:
    Text();
    ~Text() override;
    // A text in `fontFile` (content name; empty: FontCache's default font) at `fontSize` points.
    static std::unique_ptr<Text> create(const std::string& text = {}, const std::string& fontFile = {},
                                        float fontSize = 24);
    const char* kind() const override { return "Text"; }

    void setString(std::string_view text);
    const std::string& getString() const { return label_.getString(); }
    void setFontName(std::string_view fontFile);
    const std::string& getFontName() const { return label_.getFontFile(); }
    void setFontSize(float size);
    float getFontSize() const { return label_.getFontSize(); }
    void setTextColor(Color4B color);
    Color4B getTextColor() const { return label_.getTextColor(); }
    // An outline of `width` pixels; width 0 turns it off.
    void enableOutline(Color4B color, int width);
    void disableOutline();
    void setTextHorizontalAlignment(TextHAlignment alignment);
    void setTextVerticalAlignment(TextVAlignment alignment);
    TextHAlignment getTextHorizontalAlignment() const { return label_.getHorizontalAlignment(); }
    TextVAlignment getTextVerticalAlignment() const { return label_.getVerticalAlignment(); }
    // A fixed box the text wraps and aligns in; (0, 0) lets the box follow the text.
    void setTextAreaSize(Size size);
    Size getTextAreaSize() const { return label_.getDimensions(); }
    void setLineHeight(float height);
    float getLineHeight() const { return label_.getLineHeight(); }

    // The label that renders the text (not part of the node tree).
    const Label& getLabel() const { return label_; }

    std::unique_ptr<Text> clone() const { return cloneAs<Text>(*this); }
    void draw(Renderer& renderer, const Affine& world, uint8_t opacity, Color3B color) override;

protected:
    std::unique_ptr<Node> newInstance() const override { return std::make_unique<Text>(); }
    void copyPropertiesTo(Node& target) const override;
    void settleContentSize() override;

private:
    // The content size takes the label's, when next asked for.
    void fitToLabel();

    // Part of the text itself, not a node of the tree: one block per text, and a copy
    // copies the label's values in place.
    Label label_;
};

}  // namespace bw
