// The play screen's set-up, its touch dispatch and the shared button animations.
#include <gtest/gtest.h>

#include "data/DataManager.h"
#include "engine/skeleton/SkeletonNode.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/ingame/PlayTestSupport.h"

namespace {

// These tests check the layer's initial layout, the routing of touches by button name, and the
// animations shared by buttons and effects. Each starts with a one-pattern level of four notes;
// those that need live controls then enter play. Animation tests advance the clock to a chosen
// point and compare scale or position there, then check the resting state. Most of these rules
// depend on node names, so the helper can build any button by name and send its touches through
// the layer's own handler.
class InGameLayerTest : public playtest::PlayTest {
protected:
    void SetUp() override {
        PlayTest::SetUp();
        makeLevel({{{1, 2, 3, 4}}});
    }
    // A button of `name` on the play screen, wired to the layer's touch handler.
    bw::Button* wiredButton(const std::string& name) {
        auto button = bw::Button::create("ui/ingame/btn_small.png");
        button->setName(name);
        button->setPosition(540, 960);
        // Touches go through the layer's real handler, so the name given above decides which
        // animation and action the button gets.
        button->addTouchEventListener([this](bw::Widget* w, bw::TouchEventType t) { layer().onTouch(w, t); });
        // Set-up leaves the play screen hidden, and it has to be visible for the button to be
        // touched.
        layer().nodeInGame->setVisible(true);
        // The parent takes ownership here and the caller gets a plain pointer, valid until the
        // button is removed from its parent.
        return layer().nodeInGame->addChild(std::move(button));
    }
};

TEST_F(InGameLayerTest, SetUpHidesThePlayScreenAndPlacesItForTheScreen) {
    const float width = data().screenWidth;
    EXPECT_FALSE(layer().nodeInGame->isVisible());
    EXPECT_FALSE(layer().nodeCenter->isVisible());
    EXPECT_FALSE(layer().nodeDown->isVisible());
    for (const char* name : {"Button_Pause", "Button_Reset", "Button_Skip", "Button_Undo", "Text_Level",
                             "Node_Progress_2", "Node_Progress_3"}) {
        EXPECT_FALSE(layer().nodeTop->getChildByName(name)->isVisible()) << name;
    }
    EXPECT_FALSE(node("Node_Down/Button_Go")->isVisible());
    EXPECT_FLOAT_EQ(layer().nodeTop->getPositionY(), data().screenHeight);
    EXPECT_FLOAT_EQ(node("Node_Top/Button_Skip")->getPositionX(), width - 133);
    EXPECT_FLOAT_EQ(node("Node_Center/bg")->getContentSize().width, width);
    // The six layouts hold one to six slots, so the loops check 1 + 2 + ... + 6 = 21 hidden notes.
    for (int n = 1; n <= 6; ++n) {
        for (int i = 0; i < n; ++i) {
            EXPECT_FALSE(node("Node_Center/Node_" + std::to_string(n) + "/note_" + std::to_string(i))->isVisible());
        }
    }
}

TEST_F(InGameLayerTest, PressAnimationsFollowTheButtonsGroup) {
    struct Case {
        const char* name;
        float afterPress;    // scale 0.0667 s after touch-down
        float afterRelease;  // scale 0.1 s after release
        float resting;
    };
    // The small group rests at 0.7 and dips to 0.602, which is 0.7 * 0.86, the same proportion as
    // the full-size dip to 0.86. Names with no bounce stay at 1.0 throughout.
    const Case cases[] = {
        {"Button_Skip_OK", 0.602f, 0.651f, 0.7f},  // on its way back up from 0.602
        {"Button_FreeHint_1", 0.602f, 0.651f, 0.7f},
        {"Button_Pause", 1.0f, 1.0f, 1.0f},
        {"Button_Claim_Test", 0.86f, 1.1f, 1.0f},
        {"Button_Share_No", 1.0f, 1.0f, 1.0f},  // last: its release opens the lottery over the screen
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bw::Button* b = wiredButton(c.name);
        // Starting from an odd scale shows that a press sets the group's own resting size first.
        // Even a button without a bounce must go from 0.3 to 1.0.
        b->setScale(0.3f);
        press(b);
        advance(0.0667);
        EXPECT_NEAR(b->getScale(), c.afterPress, 0.02f);
        // Together with the step above, 0.1667 s have passed since touch-down, by when the press
        // animation must have settled.
        advance(0.1);
        EXPECT_NEAR(b->getScale(), c.resting, 0.001f);
        release(b);
        advance(0.1);
        EXPECT_NEAR(b->getScale(), c.afterRelease, 0.02f);
        advance(0.1);
        EXPECT_NEAR(b->getScale(), c.resting, 0.001f);
        b->removeFromParent();
        // Closing the pause screen keeps one row's release from affecting the next row's button.
        layer().showPause(false);
    }
}

TEST_F(InGameLayerTest, ACancelledTouchEndsAtRestAndDispatchesNothing) {
    enterPlay();
    bw::Node* start = node("Button_Start");
    ASSERT_TRUE(start->isVisibleInTree());
    press(start);
    // Lifting the finger off the button makes this a cancel instead of a release, so the scale
    // recovers but the start action does not run.
    dragOffAndLift();
    advance(0.3);
    EXPECT_FLOAT_EQ(start->getScale(), 1.0f);
    EXPECT_TRUE(start->isVisible()) << "the release handler would have hidden it";
    EXPECT_FALSE(layer().nodeCenter->isVisible());
    EXPECT_EQ(start->getNumberOfRunningActions(), 0u) << "the touch ended the attention pulse";
}

TEST_F(InGameLayerTest, NoteButtonsActAtTouchDownAndGetNoPressBounce) {
    enterPlay();
    watchDemonstration();
    bw::Node* note = node("Node_Down/bg_note_3/Button_Note_3");
    press(note);
    // The note counts at touch-down, and the count is still 1 after the release, so one tap never
    // enters two notes.
    EXPECT_EQ(layer().inputCount, 1);
    EXPECT_EQ(layer().inputNotes[0], 3);
    // While held, the note sits at 0.7 with its lit picture; the release restores both the scale
    // and the unlit picture.
    EXPECT_FLOAT_EQ(note->getScale(), 0.7f);
    EXPECT_EQ(static_cast<bw::Button*>(note)->getNormalTextureName(), "ui/ingame/btn_note_3_on.png");
    release(note);
    EXPECT_EQ(layer().inputCount, 1);
    advance(0.3);
    EXPECT_FLOAT_EQ(note->getScale(), 1.0f);
    EXPECT_EQ(static_cast<bw::Button*>(note)->getNormalTextureName(), "ui/ingame/btn_note_3_off.png");
}

TEST_F(InGameLayerTest, HideButtonLeavesTheNodeHiddenWhereItStarted) {
    layer().showTopButton(3, true);
    bw::Node* undo = node("Node_Top/Button_Undo");
    // Hiding slides the button away, so its starting place is recorded to prove that it is put
    // back for the next showing.
    const bw::Vec2 start = undo->getPosition();
    EXPECT_TRUE(undo->isVisible());
    layer().showTopButton(3, false);
    advance(0.2);
    EXPECT_GT(undo->getPositionX(), start.x) << "on its way out to the right";
    // At 0.2 s the slide is still under way; by 0.5 s the button is hidden and back at its
    // starting position.
    advance(0.3);
    EXPECT_FALSE(undo->isVisible());
    EXPECT_FLOAT_EQ(undo->getPositionX(), start.x);
    EXPECT_FLOAT_EQ(undo->getPositionY(), start.y);
    layer().showTopButton(3, true);
    EXPECT_TRUE(undo->isVisible());
    EXPECT_EQ(static_cast<bw::Text*>(undo->getChildByName("Text"))->getString(), "Undo");
}

TEST_F(InGameLayerTest, TheAttentionPulseRunsUntilTheButtonIsTouched) {
    bw::Node* start = node("Button_Start");
    layer().buttonEffect(start);
    // The effect grows from nothing, overshoots to 1.3 at 0.1667 s and then settles into a pulse
    // between about 1.0 and 1.1.
    EXPECT_FLOAT_EQ(start->getScale(), 0.0f);
    advance(0.1667);
    EXPECT_NEAR(start->getScale(), 1.3f, 0.02f);
    // After 20 s the entrance is long over, so the single remaining action must be the endless
    // pulse.
    advance(20);
    EXPECT_EQ(start->getNumberOfRunningActions(), 1u) << "the endless pulse";
    EXPECT_GE(start->getScale(), 0.99f);
    EXPECT_LE(start->getScale(), 1.101f);
}

TEST_F(InGameLayerTest, HintUseGlidesToTheMiddleOfAWideScreen) {
    struct Case {
        float screenWidth, startX, endX;
    };
    // The start is the width beyond 1080 and the end is half of it: 1280 gives 200 and then 100.
    // At 1080 the effect does not move.
    for (const Case& c : {Case{1080, 0, 0}, Case{1280, 200, 100}}) {
        SCOPED_TRACE(c.screenWidth);
        data().screenWidth = c.screenWidth;
        bw::Node* effect = layer().setEffectAnimation(&layer(), {0, 0}, "hint_use", 1.0f, false);
        ASSERT_NE(effect, nullptr);
        EXPECT_FLOAT_EQ(effect->getPositionX(), c.startX);
        // The glide takes 0.7 s, and one more frame makes sure that its final position has been
        // applied.
        advance(0.7 + kFrame);
        EXPECT_NEAR(effect->getPositionX(), c.endX, 0.01f);
        // The total is now just over 1.1 s, past the 1.0 s duration passed in, so the effect must
        // be gone.
        advance(0.4);
        EXPECT_EQ(layer().getChildByName("hint_use"), nullptr) << "removed after its duration";
    }
}

TEST_F(InGameLayerTest, EffectsPlayTheirAnimationAndLoopingOnesStay) {
    auto* effect = static_cast<bw::SkeletonNode*>(
        layer().setEffectAnimation(layer().nodeCenter, {10, 20}, "note_2_on", 0.6333f, false));
    EXPECT_EQ(effect->getCurrentAnimationName(0), "note_2_on");
    EXPECT_EQ(effect->getName(), "note_2_on");
    // The last argument makes the effect loop, and a looping effect is not removed when its 0.1 s
    // duration ends.
    layer().setEffectAnimation(layer().nodeCenter, {0, 0}, "finish", 0.1f, true);
    // The new member's door and thought stay until their screen removes them.
    layer().setEffectAnimation(layer().nodeCenter, {0, 0}, "new_door", 0.1f, false);
    // This outlasts every duration used above, 0.6333 s and 0.1 s, so an effect that is still
    // present was kept by rule and not by timing.
    advance(0.7);
    EXPECT_EQ(layer().nodeCenter->getChildByName("note_2_on"), nullptr);
    EXPECT_NE(layer().nodeCenter->getChildByName("finish"), nullptr);
    EXPECT_NE(layer().nodeCenter->getChildByName("new_door"), nullptr);
}

}  // namespace
