// A level from the menu to each Start button, the notices, progress, and the stage cycle.
#include <gtest/gtest.h>

#include "app/GameApp.h"
#include "data/DataManager.h"
#include "engine/app/Director.h"
#include "engine/skeleton/SkeletonData.h"
#include "engine/skeleton/SkeletonNode.h"
#include "engine/ui/Text.h"
#include "game/ingame/PlayTestSupport.h"
#include "services/ZoTextManager.h"

namespace {

using playtest::Pattern;

// Fixture for whole-level runs: it adds helpers for the centre notice and for playing one pattern
// through to its end.
class InGameLevelFlowTest : public playtest::PlayTest {
protected:
    // The cast is unchecked, so the node at this path has to be a bw::Text.
    std::string centreText() {
        return static_cast<bw::Text*>(node("Node_Center/bg/Text"))->getString();
    }
    // `keyFormat` holds one %d, filled with 1, 2 and 3 in turn, so a test passes whichever of the
    // three wordings is on screen.
    bool isOneOfTexts(const std::string& text, const char* keyFormat) {
        for (int n = 1; n <= 3; ++n) {
            if (text == ZoTextManager::getInstance()->getStringForKey(keyFormat, n)) return true;
        }
        return false;
    }
    // Plays the current pattern right, up to the next Start button or the level's end.
    void clearPattern(const std::vector<int>& notes) {
        enterAnswer(notes);
        tap(button("Node_Down/Button_Go"));
        // Judging starts 1.2 s after the tap and takes 0.8 s per note; the rest covers the wait up
        // to the next Start button, plus 0.1 s of slack. One note gives 1.2 + 0.8 + 2.0 + 1.2 +
        // 0.1 = 5.3 s.
        advance(1.2 + 0.8 * static_cast<double>(notes.size()) + 2.0 + 1.2 + 0.1);
    }
};

TEST_F(InGameLevelFlowTest, EnteringPlayCheersThenShowsStartAfter2_5333Seconds) {
    makeLevel({{{1, 2}}});
    scene().setStart();
    markTime();
    EXPECT_EQ(animationOf("SPINE_TRAINER"), "cheerup_1");
    EXPECT_EQ(animationOf("BG_BACK"), "blue_bg1");
    // Checking one frame before and one frame after 2.5333 s pins the moment to within two frames;
    // a single later check would also accept a button that came too early.
    runUntil(2.5333 - kFrame);
    EXPECT_FALSE(node("Button_Start")->isVisibleInTree());
    runUntil(2.5333 + kFrame);
    EXPECT_TRUE(node("Button_Start")->isVisibleInTree());
    EXPECT_TRUE(node("Node_Top/Button_Pause")->isVisible());
    EXPECT_EQ(static_cast<bw::Text*>(node("Node_Top/Text_Level"))->getString(), "1");
    EXPECT_FALSE(node("Node_Top/Node_Progress_2")->isVisible()) << "a one-pattern level shows no progress";
    // The idle is one of several, so the test accepts indices 4 to 6 and then compares the
    // trainer's animation with the entry of charAniFiles at that index.
    const int idle = layer().idleAniIndex;
    EXPECT_GE(idle, 4);
    EXPECT_LE(idle, 6);
    EXPECT_EQ(animationOf("SPINE_TRAINER"), data().charAniFiles[static_cast<size_t>(idle)]);
    EXPECT_TRUE(skeleton("SPINE_TRAINER")->getCurrent(0)->getLoop()) << "only the current idle loops";
}

TEST_F(InGameLevelFlowTest, OnlyLevelsUpToThePlayableOneStart) {
    makeLevel({{{1}}});
    for (int extra : {0, 1}) {
        SCOPED_TRACE(extra);
        // The level played is 1: with extra 0 the limit is 1 and it starts, with extra 1 the limit
        // is 0 and it must not.
        data().playableLevel = 1 - extra;
        // Set to a value other than -1 beforehand, so that finding -1 afterwards proves this call
        // reset it.
        layer().idleAniIndex = 5;
        scene().setStart();
        advance(2.6);
        EXPECT_EQ(node("Button_Start")->isVisibleInTree(), extra == 0);
        EXPECT_EQ(layer().idleAniIndex == -1, extra == 1) << "exitInGame ran";
        // Leaves play in both rounds, so the second does not begin on top of a level still running
        // from the first.
        layer().exitInGame();
        advance(0.5);
    }
}

// Each pattern uses two stages, one for the demonstration and one for the answer: blue_bg1 and 2,
// then 3 and 4, then 5. The sixth change has no stage of its own and wraps to stage 2.
TEST_F(InGameLevelFlowTest, AThreePatternLevelWalksTheStageCycleAndTheNotices) {
    makeLevel({{{1}}, {{3}}, {{4}}});
    enterPlay();
    EXPECT_EQ(animationOf("BG_BACK"), "blue_bg1");
    tap(node("Button_Start"));
    EXPECT_TRUE(isOneOfTexts(centreText(), "str_notice_start%d")) << centreText();
    advance(1.0 + kFrame);
    EXPECT_TRUE(node("Node_Top/Node_Progress_3")->isVisible());
    EXPECT_TRUE(node("Node_Top/Node_Progress_3/Text_0")->isVisible());
    // The pattern being played shows its number in place of the "off" box.
    EXPECT_FALSE(node("Node_Top/Node_Progress_3/progress_box_off_0")->isVisible());
    advance(0.8 + noticeSeconds() + 0.05);
    EXPECT_EQ(animationOf("BG_BACK"), "blue_bg2") << "the first answering turn";

    clearPattern({1});
    EXPECT_EQ(layer().patternStep, 2);
    EXPECT_EQ(animationOf("BG_BACK"), "blue_bg3");
    tap(node("Button_Start"));
    EXPECT_TRUE(isOneOfTexts(centreText(), "str_notice_getready%d")) << centreText();
    advance(1.0 + 0.8 + noticeSeconds() + 0.05);
    EXPECT_EQ(animationOf("BG_BACK"), "blue_bg4");

    clearPattern({3});
    EXPECT_EQ(animationOf("BG_BACK"), "blue_bg5");
    watchDemonstration();
    // The wrap has its own transition animation, from stage 5 to stage 2, while bgIndex already
    // holds the stage arrived at.
    EXPECT_EQ(animationOf("BG_BACK"), "blue_bg5_bg2");
    EXPECT_EQ(layer().bgIndex, 2);
    // Two patterns are cleared by now and the third has only been demonstrated, hence 2.
    EXPECT_EQ(traced("analytics", "m_levelClear_1"), 2);
}

TEST_F(InGameLevelFlowTest, ProgressMovesFromTheFirstPatternToTheSecond) {
    makeLevel({{{1}}, {{2}}, {{3}}});
    layer().showProgress(true, 1, true);
    bw::Node* bar = node("Node_Top/Node_Progress_3");
    bw::Node* text0 = bar->getChildByName("Text_0");
    bw::Node* box0 = bar->getChildByName("progress_box_off_0");
    bw::Node* text1 = bar->getChildByName("Text_1");
    bw::Node* box1 = bar->getChildByName("progress_box_off_1");
    // Box 0 starts at scale zero because it grows in later, once its number has gone.
    EXPECT_FLOAT_EQ(box0->getScale(), 0.0f);
    advance(0.4);
    EXPECT_FALSE(text0->isVisible()) << "the first number squashed away";
    // The scale is back at 1 although the number is hidden, so the squash leaves nothing behind
    // for the next time it is shown.
    EXPECT_FLOAT_EQ(text0->getScale(), 1.0f);
    EXPECT_EQ(box1->getColor().g, 78) << "flashed blue";
    EXPECT_FALSE(text1->isVisible());
    // Now 0.6 s in: box 1 has shrunk away and number 1, visible since 0.5 s, is taking its place.
    advance(0.2);
    EXPECT_NEAR(box1->getScale(), 0.0f, 0.01f);
    EXPECT_TRUE(text1->isVisible()) << "the second number rises at 0.5 s";
    // At 1.1 s both halves of the swap are finished: pattern 0 is a full-size box and pattern 1 a
    // full-size number.
    advance(0.5);
    EXPECT_TRUE(box0->isVisible());
    EXPECT_NEAR(box0->getScale(), 1.0f, 0.001f);
    EXPECT_NEAR(text1->getScale(), 1.0f, 0.001f);
}

TEST_F(InGameLevelFlowTest, OnlyNotesOneAndTwoSwayAndTheWayBackKeepsItsStage) {
    makeLevel({{{1}}});
    layer().bgIndex = 3;
    for (int note : {3, 4}) {
        layer().moveInGameBG(note, false);
        // An empty name means no animation was started at all; the stage has not been set in this
        // test before.
        EXPECT_EQ(animationOf("BG_BACK"), "") << note;
    }
    layer().moveInGameBG(1, false);
    EXPECT_EQ(animationOf("BG_BACK"), "blue_bg3_left_go");
    // Called while the sway is still out. The return must keep the blue_bg3 name it left with, or
    // the background would jump to another stage half way.
    layer().changeInGameBG(true);
    advance(0.4 + kFrame);
    EXPECT_EQ(animationOf("BG_BACK"), "blue_bg3_left_back");
    // With true the sway plays on BG_JUDGE, whose animation names carry no stage number.
    layer().moveInGameBG(2, true);
    EXPECT_EQ(animationOf("BG_JUDGE"), "blue_judgment_right_go");
    advance(0.4 + kFrame);
    EXPECT_EQ(animationOf("BG_JUDGE"), "blue_judgment_right_back");
}

TEST_F(InGameLevelFlowTest, TheBackgroundFreezesTheJudgingAndTheForegroundResumesItOnTheBeat) {
    makeLevel({{{1, 2, 3}}});
    enterPlay();
    watchDemonstration();
    enterAnswer({1, 2, 3});
    tap(button("Node_Down/Button_Go"));
    markTime();
    runUntil(1.2 + 0.8 + kFrame);
    // Fatal on purpose: the rest means something only if the freeze falls while position 2 is
    // being judged.
    ASSERT_EQ(animationOf("SPINE"), goName(2));

    // Away for a minute: the host runs no frames while the engine is stopped.
    GameApp app;
    app.applicationDidEnterBackground();
    bw::Director* director = bw::Director::getInstance();
    const double frozenAt = director->getTotalTime();
    for (int frame = 0; frame < 3600; ++frame) {
        // Stands in for the host loop, which runs frames only while the director animates; 3600
        // frames are a minute at 60 per second.
        if (director->isAnimating()) runFrames(1);
    }
    // Total time must not move at all, since the beat times checked below are still counted from
    // the mark set before the freeze.
    EXPECT_DOUBLE_EQ(director->getTotalTime(), frozenAt);
    app.applicationWillEnterForeground();

    // The third position is judged 0.8 s after the second, then the pattern clears.
    runUntil(1.2 + 1.6 - kFrame);
    EXPECT_EQ(animationOf("SPINE"), backName(2));
    runUntil(1.2 + 1.6 + kFrame);
    EXPECT_EQ(animationOf("SPINE"), goName(3));
    // Three notes end at 1.2 + 3 x 0.8 = 3.6 s, one beat after the third is judged at 2.8 s.
    runUntil(1.2 + 2.4 + kFrame);
    EXPECT_EQ(traced("analytics", "m_levelClear_1"), 1);
    // The minute away must not be taken for a missed beat.
    EXPECT_EQ(traced("audio-play", "sound/incorrect.wav"), 0);
}

TEST_F(InGameLevelFlowTest, TheStageSkeletonHasEveryAnimationPlayAsksFor) {
    auto stage = bw::loadSkeletonData("spine/bg_spine.json", "spine/bg_spine.atlas");
    ASSERT_NE(stage, nullptr);
    std::set<std::string> names = playtest::stageAnimations();
    // Added by hand to the names the helper lists; in a set, a name already present does no harm.
    names.insert("blue_ground_open");
    for (const std::string& name : names) EXPECT_NE(stage->findAnimation(name), nullptr) << name;
    EXPECT_EQ(log.count("bg_spine"), 0);
}

}  // namespace
