// Labels: when they rasterise, at what size, and the bounds on their values.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>

#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/render/FontCache.h"
#include "engine/render/Texture.h"
#include "engine/scene/Label.h"
#include "engine/ui/Text.h"
#include "engine/render/RenderTestSupport.h"

namespace bw {
namespace {

// Checks when labels do their costly work and what limits it. Setters only record values, asking
// for the content size measures the text, and drawing a visible label rasterises it at the size it
// has on screen. The tests follow this through the texture's version, which counts rasterisations,
// and through the number of fonts in FontCache, which shows whether anything was measured.
// FontCache is shared by all labels, so tests that depend on its state clear it first.
const char* const kFont = "font/Quillet.ttf";

class LabelTest : public test::DrawingTest {
protected:
    void SetUp() override {
        DrawingTest::SetUp();
        useGameResources();
    }
    // The texture starts empty (version 1) and goes up by one per rasterisation.
    static unsigned rasters(const Label& label) { return label.getTexture() ? label.getTexture()->getVersion() - 1 : 0; }
    // Gives 0 when there is no texture or no surface, so a label that was not drawn fails a height
    // check instead of crashing the test.
    static int textureHeight(const Label& label) {
        const Texture* t = label.getTexture();
        return t && t->getSurface() ? t->getSurface()->h : 0;
    }
};

TEST_F(LabelTest, SettersBetweenTwoFramesRasteriseOnceAtTheDrawnSize) {
    // The design is 200 x 400 units and the output 100 x 200 pixels, so a label laid out 60 units
    // high should get a texture of about 30 rows.
    setUpDrawing(200, 400, 100, 200);  // half a pixel per design unit
    Label* label = scene().addChild(Label::createWithTTF("", kFont, 40));
    label->setPosition(100, 200);
    label->setTextColor({255, 200, 0, 255});
    label->enableOutline({0, 0, 0, 255}, 4);
    label->setDimensions(180, 0);
    label->setHorizontalAlignment(TextHAlignment::Left);
    label->setString("Coins 1250");
    Size laidOut = label->getContentSize();
    EXPECT_GT(laidOut.height, 40) << "the content size is current before any frame";
    EXPECT_EQ(rasters(*label), 0u) << "setters lay out but do not rasterise";

    shoot();
    EXPECT_EQ(rasters(*label), 1u);
    EXPECT_NEAR(textureHeight(*label), laidOut.height / 2, 2) << "rasterised at the drawn size, not shrunk";
    shoot();
    // Setting the same values again must not mark the label as changed, or the next shot would
    // raise the count to 2.
    label->setString("Coins 1250");
    label->setTextColor({255, 200, 0, 255});
    shoot();
    EXPECT_EQ(rasters(*label), 1u) << "unchanged frames and unchanged values rasterise nothing";

    label->setString("Coins 2500");
    label->setTextColor({255, 255, 255, 255});
    // Scale 2 times half a pixel per unit is one pixel per unit, so the texture height now matches
    // the layout height. Three setters still cost one rasterisation.
    label->setScale(2);
    shoot();
    EXPECT_EQ(rasters(*label), 2u);
    EXPECT_NEAR(textureHeight(*label), laidOut.height, 2) << "twice the scale, twice the pixels";
}

TEST_F(LabelTest, OutOfRangeValuesAreClampedWithALineNamingTheNode) {
    setUpDrawing(200, 400, 100, 200);
    struct Case {
        const char* what;
        std::function<void(Label&)> set;
    };
    // Each entry pairs the words expected in the log with a setter call far out of range. NAN has
    // its own entry because every ordered comparison with it is false, so a simple test against a
    // maximum would let it through.
    const Case cases[] = {
        {"line height", [](Label& l) { l.setLineHeight(1e9f); }},
        {"line height", [](Label& l) { l.setLineHeight(1e6f); }},
        {"line height", [](Label& l) { l.setLineHeight(NAN); }},
        {"outline width", [](Label& l) { l.enableOutline({0, 0, 0, 255}, 5000); }},
        {"font size", [](Label& l) { l.setFontSize(1e6f); }},
        {"box width", [](Label& l) { l.setDimensions(1e9f, 10); }},
        {"box height", [](Label& l) { l.setDimensions(10, 1e12f); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        scene().removeAllChildren();
        Label* label = scene().addChild(Label::createWithTTF("one\ntwo\nthree", kFont, 30));
        // The name is given before the setter runs, since the logged line has to contain it.
        label->setName("Text_Huge");
        label->setPosition(100, 200);
        LogCapture capture;
        c.set(*label);
        EXPECT_EQ(capture.count("Text_Huge"), 1);
        EXPECT_EQ(capture.count(c.what), 1);
        Size size = label->getContentSize();
        EXPECT_LE(size.width, Label::kMaxDimension);
        // Three lines have two gaps between them, hence twice the largest line height, with room
        // for the text itself on top. The larger bound is used because the height may come from
        // the box or from the text.
        EXPECT_LE(size.height, std::max(Label::kMaxDimension, 2 * Label::kMaxLineHeight + 4 * Label::kMaxFontSize));
        shoot();
        const Texture* t = label->getTexture();
        ASSERT_NE(t, nullptr);
        // The product is taken as double, so two long sides cannot overflow an integer and pass as
        // small.
        EXPECT_LE(static_cast<double>(t->getWidth()) * t->getHeight(), Label::kMaxRasterPixels);
    }
}

TEST_F(LabelTest, AClonePaintsWhatAFreshLabelPaintsAndMeasuresOutliveNoFont) {
    setUpDrawing(400, 400, 400, 400);
    auto makeLabel = [] {
        auto label = Label::createWithTTF("", kFont, 36);
        label->enableOutline({0, 0, 0, 255}, 3);
        label->setDimensions(220, 0);
        label->setHorizontalAlignment(TextHAlignment::Right);
        label->setString("Lift the heavy bar\nthen rest");
        return label;
    };
    Label* fresh = scene().addChild(makeLabel());
    // The clone comes back as a pointer to the base type. Its ownership is released and taken up
    // again as a Label, so that addChild returns a Label pointer.
    Label* copy = scene().addChild(std::unique_ptr<Label>(static_cast<Label*>(fresh->clone().release())));
    fresh->setPosition(200, 300);
    copy->setPosition(200, 100);
    shoot();
    EXPECT_EQ(copy->getContentSize(), fresh->getContentSize());
    ASSERT_TRUE(fresh->getTexture() && fresh->getTexture()->getSurface());
    ASSERT_TRUE(copy->getTexture() && copy->getTexture()->getSurface());
    const SDL_Surface* a = fresh->getTexture()->getSurface();
    const SDL_Surface* b = copy->getTexture()->getSurface();
    ASSERT_EQ(a->w, b->w);
    ASSERT_EQ(a->h, b->h);
    for (int y = 0; y < a->h; ++y) {
        // Rows are compared one at a time, each with its own surface's pitch, and only over w * 4
        // bytes. A row may end in padding whose content means nothing.
        ASSERT_EQ(std::memcmp(static_cast<const uint8_t*>(a->pixels) + y * a->pitch,
                              static_cast<const uint8_t*>(b->pixels) + y * b->pitch, static_cast<size_t>(a->w) * 4), 0)
            << "row " << y;
    }

    // Widths are kept per open font; once the fonts close, a font opened afterwards (maybe
    // at the same address) at another size measures afresh.
    float small = Label::createWithTTF("Dumbbells", kFont, 30)->getContentSize().width;
    FontCache::getInstance()->clear();
    float large = Label::createWithTTF("Dumbbells", kFont, 60)->getContentSize().width;
    // Doubling the font size does not double the width exactly, since glyphs are fitted to each
    // size. A width of 150 at size 30 allows 285 to 315 at size 60; a stale 150 would fail.
    EXPECT_NEAR(large, 2 * small, 0.1f * small);
}

TEST_F(LabelTest, TextNobodyLooksAtIsNeverMeasuredYetEverySizeAskedForIsExact) {
    setUpDrawing(200, 400, 200, 400);
    auto build = [](const std::string& text) {
        auto label = Label::createWithTTF("", kFont, 41);
        label->enableOutline({0, 0, 0, 255}, 3);
        label->setDimensions(150, 0);
        label->setString(text);
        return label;
    };
    const Size expected = build("Coins 1250")->getContentSize();  // measured: opens the fonts
    FontCache::getInstance()->clear();

    // Hidden labels and texts, a clone of each, a frame drawn: no font is even opened.
    Node* hidden = scene().addChild(Node::create());
    // Hiding the parent is enough: the nodes below it keep their own visible flag but are not
    // drawn.
    hidden->setVisible(false);
    Label* label = hidden->addChild(build("Coins 1250"));
    auto text = Text::create("Coins 1250", kFont, 41);
    Text* shown = hidden->addChild(text->clone());
    auto labelCopy = label->clone();
    shoot();
    // This check must come before any size is asked for, because the first getContentSize below
    // opens the font.
    EXPECT_EQ(FontCache::getInstance()->size(), 0u);

    EXPECT_EQ(labelCopy->getContentSize(), expected) << "a clone of a label not yet laid out";
    EXPECT_EQ(label->getContentSize(), expected);
    EXPECT_GT(shown->getContentSize().width, 0);
    EXPECT_EQ(shown->getContentSize(), text->getContentSize());
    // The size the Text node reports must be the one its inner label measures, so the two cannot
    // drift apart.
    EXPECT_EQ(shown->getContentSize(), shown->getLabel().getContentSizeNow());

    // A size set from outside holds until the text changes again, as it always has.
    for (Node* node : {static_cast<Node*>(label), static_cast<Node*>(shown)}) {
        SCOPED_TRACE(node->kind());
        if (auto* l = dynamic_cast<Label*>(node)) l->setString("Coins 2500");
        if (auto* t = dynamic_cast<Text*>(node)) t->setString("Coins 2500");
        // The text was changed just before and is not measured yet. The size set here must win
        // over that pending measurement, or the next read would replace 10 x 10 with the text's
        // size.
        node->setContentSize({10, 10});
        EXPECT_EQ(node->getContentSize(), Size(10, 10));
        // A new text ends the hold of the outside size, so the width follows the text again.
        if (auto* l = dynamic_cast<Label*>(node)) l->setString("Coins 1250");
        if (auto* t = dynamic_cast<Text*>(node)) t->setString("Coins 1250");
        EXPECT_GT(node->getContentSize().width, 10);
    }
    EXPECT_EQ(label->getContentSize(), expected);
}

}  // namespace
}  // namespace bw
