// Text widgets: the content size follows string, font size, outline and text area; the
// text draws in its colour with its outline around it; clones carry all of it.
#include <gtest/gtest.h>

#include "engine/ui/Text.h"
#include "engine/ui/WidgetTestSupport.h"

namespace bw {
namespace {

// Checks text widgets by measuring and by drawing. The size test changes one property at a time
// and compares the new content size with an earlier one, so its steps depend on their order. The
// drawing test counts pixels near a colour over the whole shot, which avoids relying on exact
// glyph positions but needs a fresh shoot() after each change. The clone test changes the copy and
// looks for effects on the source.
class Texts : public test::WidgetTest {
protected:
    // How many pixels of the shot are close to `c`.
    int pixelsNear(Color3B c, int tolerance = 40) const {
        // near() yields a bool, which adds 0 or 1 to the count.
        int n = 0;
        for (int y = 0; y < shotHeight(); ++y)
            for (int x = 0; x < shotWidth(); ++x) n += near(pixel(x, y), c, tolerance);
        return n;
    }
};

TEST_F(Texts, ContentSizeFollowsStringFontSizeOutlineAndTextArea) {
    auto text = Text::create("Reps", "font/Quillet.ttf", 30);
    EXPECT_EQ(text->getString(), "Reps");
    EXPECT_EQ(text->getFontSize(), 30);
    EXPECT_EQ(text->getFontName(), "font/Quillet.ttf");
    Size base = text->getContentSize();
    EXPECT_GT(base.width, 20);
    EXPECT_GT(base.height, 20);

    text->setString("Reps: 12");
    Size longer = text->getContentSize();
    EXPECT_GT(longer.width, base.width);
    EXPECT_EQ(longer.height, base.height);

    text->setFontSize(60);
    Size bigger = text->getContentSize();
    // Going from size 30 to 60 should roughly double both sides; 1.7 leaves room for glyph metrics
    // that do not scale exactly.
    EXPECT_GT(bigger.width, longer.width * 1.7f);
    EXPECT_GT(bigger.height, longer.height * 1.7f);

    text->enableOutline({0, 0, 0, 255}, 4);
    // An outline of 4 adds its width on the left and on the right, hence 8.
    EXPECT_EQ(text->getContentSize().width, bigger.width + 8);
    EXPECT_EQ(text->getLabel().getOutlineWidth(), 4);
    text->disableOutline();
    EXPECT_EQ(text->getContentSize(), bigger);

    text->setTextAreaSize({400, 150});
    EXPECT_EQ(text->getContentSize(), Size(400, 150));
    // An empty area hands the size back to the measured text; otherwise it would stay at 400 ×
    // 150.
    text->setTextAreaSize({});
    EXPECT_EQ(text->getContentSize(), bigger);

    text->setString("");
    EXPECT_EQ(text->getContentSize(), Size());
}

TEST_F(Texts, DrawsInItsColourWithTheOutlineAroundAndTheNodeColourTinting) {
    // Pure red and pure green are far apart, so no pixel counts as both at this tolerance.
    constexpr Color3B red{255, 0, 0}, green{0, 255, 0};
    auto made = Text::create("WWW", "font/Quillet.ttf", 60);
    made->setTextColor({255, 0, 0, 255});
    made->setPosition({250, 400});
    Text* text = scene().addChild(std::move(made));
    EXPECT_EQ(text->getTextColor(), (Color4B{255, 0, 0, 255}));
    shoot();
    EXPECT_GT(pixelsNear(red), 300);
    // No green before the outline is enabled means that the green counted later comes from it.
    EXPECT_EQ(pixelsNear(green), 0);

    text->enableOutline({0, 255, 0, 255}, 3);
    shoot();
    EXPECT_GT(pixelsNear(red), 200);
    EXPECT_GT(pixelsNear(green), 300) << "the outline shows around the glyphs";

    text->disableOutline();
    // The node colour multiplies the text colour, so red 255 × 0 gives 0 although the text colour
    // itself is unchanged.
    text->setColor({0, 0, 0});
    shoot();
    EXPECT_EQ(pixelsNear(red), 0) << "a black node colour tints the text away";
}

TEST_F(Texts, CloneCarriesTheTextAndKeepsItsOwnLabel) {
    auto text = Text::create("Bench", "font/Quillet.ttf", 40);
    text->setTextColor({1, 2, 3, 255});
    text->enableOutline({9, 9, 9, 255}, 2);
    text->setTextHorizontalAlignment(TextHAlignment::Left);
    text->setTouchEnabled(true);
    auto copy = text->clone();
    EXPECT_EQ(copy->getString(), "Bench");
    EXPECT_EQ(copy->getFontSize(), 40);
    EXPECT_EQ(copy->getTextColor(), (Color4B{1, 2, 3, 255}));
    EXPECT_EQ(copy->getLabel().getOutlineWidth(), 2);
    EXPECT_EQ(copy->getTextHorizontalAlignment(), TextHAlignment::Left);
    EXPECT_EQ(copy->getContentSize(), text->getContentSize());
    EXPECT_TRUE(copy->isTouchEnabled());
    // A label shared by both widgets would change the source's string here as well.
    copy->setString("Bench press");
    EXPECT_EQ(text->getString(), "Bench");
    EXPECT_GT(copy->getContentSize().width, text->getContentSize().width);
}

}  // namespace
}  // namespace bw
