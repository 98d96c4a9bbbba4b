/*
 * Wraps a label held as a member and keeps the widget's content size in step with it. Setters that
 * can change the measured size pass the value on and call fitToLabel, which only marks the size as
 * pending; settleContentSize measures later, so several changes in a row can share one
 * measurement.
 */
#include "engine/ui/Text.h"

namespace bw {

Text::Text() { label_.setAnchorPoint({0, 0}); }

Text::~Text() = default;

std::unique_ptr<Text> Text::create(const std::string& text, const std::string& fontFile, float fontSize) {
    auto t = std::make_unique<Text>();
    if (!fontFile.empty()) t->label_.setFontFile(fontFile);
    // The label is set directly here; the setString call that follows marks the size as pending
    // for all three values.
    t->label_.setFontSize(fontSize);
    t->setString(text);
    return t;
}

void Text::setString(std::string_view text) {
    label_.setString(text);
    fitToLabel();
}

void Text::setFontName(std::string_view fontFile) {
    label_.setFontFile(fontFile);
    fitToLabel();
}

void Text::setFontSize(float size) {
    label_.setFontSize(size);
    fitToLabel();
}

// Colour does not affect the measured size, so nothing is marked pending.
void Text::setTextColor(Color4B color) { label_.setTextColor(color); }

void Text::enableOutline(Color4B color, int width) {
    label_.enableOutline(color, width);
    fitToLabel();
}

void Text::disableOutline() {
    label_.disableOutline();
    fitToLabel();
}

void Text::setTextHorizontalAlignment(TextHAlignment alignment) { label_.setHorizontalAlignment(alignment); }

void Text::setTextVerticalAlignment(TextVAlignment alignment) { label_.setVerticalAlignment(alignment); }

void Text::setTextAreaSize(Size size) {
    label_.setDimensions(size.width, size.height);
    fitToLabel();
}

void Text::setLineHeight(float height) {
    label_.setLineHeight(height);
    fitToLabel();
}

void Text::fitToLabel() { setContentSizePending(); }

void Text::settleContentSize() {
    // Empty text has nothing to measure.
    if (label_.getString().empty() && label_.getDimensions() == Size()) {
        setContentSize(Size());
        return;
    }
    setContentSize(label_.getContentSizeNow());
}

void Text::draw(Renderer& renderer, const Affine& world, uint8_t opacity, Color3B color) {
    if (label_.getString().empty()) return;
    // Centred in the content box (they match unless a size was set from outside).
    Size box = getContentSize();
    Size text = label_.getContentSizeNow();
    // A 120 x 40 text in a 200 x 60 box shifts by (40, 10); a larger text overhangs equally on
    // opposite sides.
    Affine at = world * Affine::translation((box.width - text.width) * 0.5f, (box.height - text.height) * 0.5f);
    label_.draw(renderer, at, opacity, color);
}

void Text::copyPropertiesTo(Node& target) const {
    Widget::copyPropertiesTo(target);
    // The label is not a child, so copying the children would miss it.
    label_.copyTo(static_cast<Text&>(target).label_);
}

}  // namespace bw
