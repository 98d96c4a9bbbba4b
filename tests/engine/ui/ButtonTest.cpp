// Buttons: the picture for each state and the look that stands in when one is missing,
// sizes following the normal picture, and the centred title.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/base/Log.h"
#include "engine/driver/Driver.h"
#include "engine/ui/Button.h"
#include "engine/ui/WidgetTestSupport.h"

namespace bw {
namespace {

// Renders buttons built from generated single-colour pictures and checks the colours that reach
// the screen along with the getters. A test sets a button up, puts it into the scene, touches it
// if needed, calls shoot() and then samples pixels. The samples come from the last shot, so a
// change shows up only after another shoot(). The scene owns the buttons added to it, and the
// tests keep plain pointers to them.
constexpr Color3B kNormal{200, 0, 0};
constexpr Color3B kPressed{0, 200, 0};
constexpr Color3B kDisabled{0, 0, 200};
constexpr Vec2 kCentre{250, 400};

class Buttons : public test::WidgetTest {
protected:
    // Returns the name to hand to Button. The default 40 × 20 is smaller than the 100 × 100 button
    // and has another shape, so an unstretched picture would leave the corners bare.
    std::string picture(const std::string& name, Color3B c, int w = 40, int h = 20) {
        return makePicture(name, w, h, {c.r, c.g, c.b, 255});
    }
    // A 100 × 100 button at the centre of the window.
    Button* addButton(const std::string& normal, const std::string& pressed, const std::string& disabled) {
        auto b = Button::create(normal, pressed, disabled);
        b->setName("button");
        b->setContentSize({100, 100});
        b->setPosition(kCentre);
        // Ownership moves to the scene; the returned pointer is good until removeAllChildren()
        // drops the button.
        return scene().addChild(std::move(b));
    }
};

TEST_F(Buttons, EachStateShowsItsPictureOrTheNormalOneTinted) {
    const std::string normal = picture("normal.png", kNormal);
    const std::string pressed = picture("pressed.png", kPressed);
    const std::string disabled = picture("disabled.png", kDisabled);
    // The normal picture darkened while pressed, greyed while disabled.
    const Color3B darkened = multiply(kNormal, {200, 200, 200});
    // Red 200 × 128 / 255 is about 100, against about 157 for the darkened look and 200 untinted,
    // so the three looks can be told apart by the centre pixel.
    const Color3B greyed = multiply(kNormal, {128, 128, 128});
    struct Case {
        const char* what;
        bool withPressed, withDisabled;
        // Either flag being off brings up the disabled look, but only `enabled` decides whether a
        // touch highlights the button: with enabled true and bright false it is still highlighted
        // while it shows the disabled picture.
        bool enabled, bright, press;
        // Refers to one of the three local strings above, which outlive the table.
        const std::string& shown;
        Color3B colour;
        bool highlighted;
    };
    const Case cases[] = {
        {"normal", true, true, true, true, false, normal, kNormal, false},
        {"pressed", true, true, true, true, true, pressed, kPressed, true},
        {"pressed without a pressed picture", false, true, true, true, true, normal, darkened, true},
        {"disabled ignores the finger", true, true, false, true, true, disabled, kDisabled, false},
        {"disabled without a disabled picture", true, false, false, true, true, normal, greyed, false},
        {"not bright still takes the finger", true, true, true, false, true, disabled, kDisabled, true},
        {"not bright without a disabled picture", true, false, true, false, false, normal, greyed, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        scene().removeAllChildren();
        Button* b = addButton(normal, c.withPressed ? pressed : "", c.withDisabled ? disabled : "");
        b->setEnabled(c.enabled);
        b->setBright(c.bright);
        // The finger has to be down before the shot and stay down through it, or the pressed look
        // would never be drawn.
        if (c.press) touch(TouchPhase::Began, kCentre);
        EXPECT_EQ(b->isHighlighted(), c.highlighted);
        EXPECT_EQ(b->getShownTextureName(), c.shown);
        shoot();
        // The casts make the channels print as numbers; a uint8_t would be streamed as a
        // character.
        EXPECT_TRUE(near(pixelAt(kCentre), c.colour)) << "centre pixel " << int(pixelAt(kCentre).r) << ","
                                                      << int(pixelAt(kCentre).g) << "," << int(pixelAt(kCentre).b);
        // Lifting the finger here leaves no touch open for the next case. The two checks below
        // still read the shot taken while it was down, so the pressed colour is still expected.
        if (c.press) touch(TouchPhase::Ended, kCentre);
        // The button reaches 50 units from its centre each way. An offset of 45, 45 is just inside
        // the corner, where a 40 × 20 picture at its own size would not reach, and 55 is just past
        // the right edge.
        EXPECT_TRUE(near(pixelAt(kCentre + Vec2(45, 45)), c.colour)) << "stretched over the whole button";
        EXPECT_FALSE(lit(pixelAt(kCentre + Vec2(55, 0))));
    }
}

TEST_F(Buttons, SizeFollowsTheNormalPictureUntilSetAndMissingPicturesShowTheStandIn) {
    auto b = Button::create(picture("wide.png", kNormal, 120, 30));
    EXPECT_EQ(b->getContentSize(), Size(120, 30));
    b->loadTextureNormal(picture("tall.png", kNormal, 30, 90));
    EXPECT_EQ(b->getContentSize(), Size(30, 90));
    b->setContentSize({64, 64});
    // A 120 × 30 picture loaded after setContentSize must not bring back the automatic size, and
    // the clone must keep 64 × 64 too instead of measuring the picture again.
    b->loadTextureNormal(picture("wide2.png", kNormal, 120, 30));
    EXPECT_EQ(b->getContentSize(), Size(64, 64)) << "a set size stays";
    EXPECT_EQ(b->clone()->getContentSize(), Size(64, 64));

    LogCapture capture;
    b->loadTextures("ui/no_such_button.png", "ui/no_such_button_on.png");
    // The searched text is part of both file names, so the count is one message for each missing
    // picture.
    EXPECT_EQ(capture.count("no_such_button"), 2);
    EXPECT_EQ(b->getNormalTextureName(), "ui/no_such_button.png");
    b->setPosition(kCentre);
    // `b` is empty after the move, so the rest of the test goes through `placed`.
    Button* placed = scene().addChild(std::move(b));
    int clicks = 0;
    placed->addClickEventListener([&](Widget*) { ++clicks; });
    shoot();
    EXPECT_TRUE(lit(pixelAt(kCentre))) << "the missing picture's stand-in shows";
    tap(kCentre);
    EXPECT_EQ(clicks, 1) << "a button without its pictures still works";
}

TEST_F(Buttons, TitleIsCentredInItsColourAndCopiedByClones) {
    // At 20 per channel the fill fails the yellow filter below and also counts as unlit, which the
    // last check relies on.
    Button* b = addButton(picture("dark.png", {20, 20, 20}), "", "");
    b->setContentSize({300, 120});
    b->setTitleText("BUY");
    b->setTitleFontSize(60);
    b->setTitleColor({255, 220, 0});
    EXPECT_EQ(b->getTitleText(), "BUY");
    EXPECT_EQ(b->getTitleFontSize(), 60);
    EXPECT_EQ(b->getTitleFontName(), "font/Quillet.ttf");
    EXPECT_EQ(b->getTitleColor(), (Color3B{255, 220, 0}));
    Driver driver;
    EXPECT_EQ(driver.textOf(*b), "BUY");

    shoot();
    // Yellow pixels lie inside the button, their box centred on it.
    int minX = shotWidth(), maxX = 0, minY = shotHeight(), maxY = 0;
    int yellow = 0, outside = 0;
    for (int y = 0; y < shotHeight(); ++y) {
        for (int x = 0; x < shotWidth(); ++x) {
            Color4B c = pixel(x, y);
            // Skips whatever is not close to the title's 255, 220, 0, including glyph edges
            // blended too far into the dark fill.
            if (c.r < 200 || c.g < 170 || c.b > 60) continue;
            ++yellow;
            minX = std::min(minX, x), maxX = std::max(maxX, x);
            minY = std::min(minY, y), maxY = std::max(maxY, y);
            // A 300 × 120 button at (250, 400) covers x 100 to 400 and y 340 to 460. Rows count
            // downward while y counts upward, so y = 460 gives the smaller row.
            if (x < 100 || x > 400 || y < test::WidgetTest::row(460) || y > test::WidgetTest::row(340)) ++outside;
        }
    }
    // Stops the test when no title was drawn: the box would keep its starting values, whose
    // midpoint is the middle of the shot, and the centring checks could pass on nothing.
    ASSERT_GT(yellow, 200);
    EXPECT_EQ(outside, 0);
    EXPECT_NEAR((minX + maxX) / 2.0, kCentre.x, 4);
    EXPECT_NEAR((minY + maxY) / 2.0, row(kCentre.y), 6);

    auto copy = b->clone();
    copy->setTitleText("SOLD");
    EXPECT_EQ(b->getTitleText(), "BUY") << "the clone's title is its own";
    EXPECT_EQ(copy->getTitleFontSize(), 60);
    EXPECT_EQ(copy->getTitleColor(), (Color3B{255, 220, 0}));
    EXPECT_EQ(copy->getNormalTextureName(), b->getNormalTextureName());

    b->setTitleText("");
    shoot();
    EXPECT_FALSE(lit(pixelAt(kCentre))) << "no title, only the dark picture";
}

}  // namespace
}  // namespace bw
