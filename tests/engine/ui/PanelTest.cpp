// Panels: the background colour with its own opacity under the node's, the background
// picture stretched over the content size, and clipping of the children.
#include <gtest/gtest.h>

#include <string>

#include "engine/base/Log.h"
#include "engine/ui/Panel.h"
#include "engine/ui/WidgetTestSupport.h"

namespace bw {
namespace {

// Draws a 200 × 100 panel and samples points on both sides of its edges, which lie at x = 150 and
// 350 and y = 350 and 450. addPanel gives the panel to the scene and returns a plain pointer that
// lasts until removeAllChildren(). Pixels are read from the last shot, so shoot() has to come
// between changing a panel and sampling it.
class Panels : public test::WidgetTest {
protected:
    // A 200 × 100 panel centred on the window.
    Panel* addPanel() {
        auto p = Panel::create();
        p->setContentSize({200, 100});
        p->setPosition({250, 400});
        return scene().addChild(std::move(p));
    }
};

TEST_F(Panels, BackgroundColourFillsTheContentWithItsOwnOpacityUnderTheNodeOpacity) {
    struct Case {
        uint8_t backgroundOpacity, nodeOpacity;
        uint8_t expectedRed;
    };
    // The two opacities multiply: 240 × 128/255 × 128/255 is about 60, and with only one of them
    // at 128 it is about 120. The check allows 3 either way for rounding.
    const Case cases[] = {{255, 255, 240}, {128, 255, 120}, {255, 128, 120}, {128, 128, 60}, {0, 255, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.backgroundOpacity) + " under " + std::to_string(c.nodeOpacity));
        scene().removeAllChildren();
        Panel* p = addPanel();
        p->setBackgroundColor({240, 0, 0}, c.backgroundOpacity);
        p->setOpacity(c.nodeOpacity);
        EXPECT_TRUE(p->hasBackgroundColor());
        EXPECT_EQ(p->getBackgroundColorOpacity(), c.backgroundOpacity);
        shoot();
        // This point and the next lie 10 units inside opposite corners, so a fill that is too
        // small or shifted misses one of them.
        EXPECT_NEAR(pixelAt({160, 360}).r, c.expectedRed, 3);
        EXPECT_NEAR(pixelAt({340, 440}).r, c.expectedRed, 3);
        EXPECT_EQ(pixelAt({140, 400}).r, 0) << "nothing outside the content";
        EXPECT_EQ(pixelAt({250, 460}).r, 0);
    }
    scene().removeAllChildren();
    Panel* p = addPanel();
    p->setBackgroundColor({240, 0, 0});
    p->clearBackgroundColor();
    shoot();
    EXPECT_FALSE(lit(pixelAt({250, 400})));
}

TEST_F(Panels, BackgroundPictureStretchesOverTheContentAndAMissingOneShowsTheStandIn) {
    Panel* p = addPanel();
    // 10 × 4 picture, left half white, right half blue: stretched, the halves meet at x = 250.
    p->setBackgroundImage(makePicture("bg.png", 10, 4, {255, 255, 255, 255}, {0, 0, 255, 255}));
    shoot();
    EXPECT_TRUE(near(pixelAt({160, 360}), {255, 255, 255}));
    EXPECT_TRUE(near(pixelAt({220, 440}), {255, 255, 255}));
    EXPECT_TRUE(near(pixelAt({280, 360}), {0, 0, 255}));
    EXPECT_TRUE(near(pixelAt({340, 440}), {0, 0, 255}));
    EXPECT_FALSE(lit(pixelAt({360, 400})));

    p->setBackgroundColor({0, 255, 0});
    shoot();
    EXPECT_TRUE(near(pixelAt({160, 360}), {255, 255, 255})) << "the picture lies over the colour";

    p->clearBackgroundColor();
    LogCapture capture;
    p->setBackgroundImage("ui/no_such_panel.png");
    EXPECT_EQ(capture.count("no_such_panel.png"), 1);
    EXPECT_EQ(p->getBackgroundImage(), "ui/no_such_panel.png");
    shoot();
    EXPECT_TRUE(lit(pixelAt({250, 400}))) << "the missing picture's stand-in shows";
    p->setBackgroundImage(makePicture("bg2.png", 2, 2, {255, 255, 255, 255}));
    p->setBackgroundImage("");
    shoot();
    EXPECT_FALSE(lit(pixelAt({250, 400}))) << "an empty name removes the picture";
}

TEST_F(Panels, ClippingCutsChildrenToTheContentRectangle) {
    Panel* p = addPanel();
    auto child = Panel::create();
    child->setContentSize({400, 40});
    child->setBackgroundColor({255, 255, 255});
    // The position is in the panel's own coordinates, so the child's centre lands at (250, 400) in
    // the window and it spans x 50 to 450.
    child->setPosition({100, 50});  // twice as wide as its parent, centred on it
    p->addChild(std::move(child));
    shoot();
    // x = 100 is on the child but outside the panel. Seeing it lit first shows that clipping, not
    // a misplaced child, darkens it afterwards.
    EXPECT_TRUE(lit(pixelAt({100, 400})));
    p->setClippingEnabled(true);
    shoot();
    EXPECT_FALSE(lit(pixelAt({100, 400})));
    EXPECT_TRUE(lit(pixelAt({200, 400})));
    EXPECT_TRUE(p->clone()->isClippingEnabled());
}

}  // namespace
}  // namespace bw
