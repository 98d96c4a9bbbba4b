// Answering and judging: note input, Undo and Reset, Go, the judging replay to the frame,
// and what follows a cleared or failed pattern.
#include <gtest/gtest.h>

#include "engine/scene/Sprite.h"
#include "engine/skeleton/SkeletonNode.h"
#include "engine/ui/Button.h"
#include "game/ingame/PlayTestSupport.h"

namespace {

using playtest::Pattern;

class InGameAnswerTest : public playtest::PlayTest {
protected:
    // The slot's face: "lit", "dimmed", "covered" or "empty", and the note it shows.
    std::string faceOf(int i) {
        auto* s = dynamic_cast<bw::Sprite*>(slot(i));
        if (!s || !s->isVisible()) return "empty";
        const bool off = s->getChildByName("note_off")->isVisible();
        const bool q = s->getChildByName("note_q")->isVisible();
        const std::string note = s->getTextureName().substr(10, 1);  // "code/note_N.png"
        return (q ? "covered " : off ? "dimmed " : "lit ") + note;
    }
    void tapGo() { tap(button("Node_Down/Button_Go")); }
    void tapTop(const std::string& name) { tap(button("Node_Top/" + name)); }
};

TEST_F(InGameAnswerTest, AFourNoteAnswerJudgedRightClearsOnTheBeatAndStartsTheNextPattern) {
    makeLevel({{{1, 2, 3, 4}}, {{2, 2}}});
    enterPlay();
    watchDemonstration();
    ASSERT_TRUE(layer().answeringTurn);
    enterAnswer({1, 2, 3, 4});
    EXPECT_FALSE(node("Node_Down/bg_note_1")->getScale() > 0.01f) << "the note buttons vanish once the answer is full";
    EXPECT_TRUE(node("Node_Down/Button_Go")->isVisibleInTree());

    tapGo();
    markTime();
    EXPECT_EQ(animationOf("BG_JUDGE"), "blue_judgment");
    EXPECT_TRUE(skeleton("BG_JUDGE")->isVisible());
    // Position i is judged at 1.2 + 0.8 i s: the member repeats the entered move.
    for (int i = 0; i < 4; ++i) {
        runUntil(1.2 + 0.8 * i - kFrame);
        EXPECT_NE(animationOf("SPINE"), goName(i + 1)) << "position " << i << " judged early";
        runUntil(1.2 + 0.8 * i + kFrame);
        EXPECT_EQ(animationOf("SPINE"), goName(i + 1)) << "position " << i;
        EXPECT_EQ(animationOf("SPINE_TRAINER"), goName(i + 1));
        EXPECT_NE(layer().getNoteLayout()->getChildByName("note_" + std::to_string(i + 1) + "_check"), nullptr);
    }
    EXPECT_EQ(traced("audio-play", "sound/incorrect.wav"), 0);
    // clearGame at 1.2 + 0.8 n: the celebration, one clear event.
    runUntil(4.4 - kFrame);
    EXPECT_EQ(traced("analytics", "m_levelClear_1"), 0);
    runUntil(4.4 + kFrame);
    EXPECT_EQ(traced("analytics", "m_levelClear_1"), 1);
    EXPECT_FALSE(layer().getNoteLayout()->isVisible());
    EXPECT_NE(layer().getChildByName("finish"), nullptr);
    // nextGame 2.0 s later: the second pattern, its Start button 1.2 s after that.
    runUntil(6.4 - kFrame);
    EXPECT_EQ(layer().patternStep, 1);
    runUntil(6.4 + kFrame);
    EXPECT_EQ(layer().patternStep, 2);
    runUntil(7.6 - kFrame);
    EXPECT_FALSE(node("Button_Start")->isVisible());
    runUntil(7.6 + kFrame);
    EXPECT_TRUE(node("Button_Start")->isVisibleInTree());
    EXPECT_EQ(traced("analytics", "m_levelClear_1"), 1);
}

TEST_F(InGameAnswerTest, AThirdPositionWrongFailsThereJudgesNoFourthAndRetriesTheFirstPattern) {
    makeLevel({{{1, 2, 3, 4}}, {{2, 2}}});
    enterPlay();
    watchDemonstration();
    const int stage = layer().bgIndex;
    enterAnswer({1, 2, 4, 3});
    tapGo();
    markTime();
    runUntil(1.2 + 0.8 + kFrame);
    EXPECT_NE(layer().getNoteLayout()->getChildByName("note_2_check"), nullptr);
    EXPECT_EQ(traced("audio-play", "sound/right.wav"), 1);
    runUntil(2.8 - kFrame);
    EXPECT_EQ(traced("audio-play", "sound/incorrect.wav"), 0);
    runUntil(2.8 + kFrame);
    EXPECT_EQ(traced("audio-play", "sound/incorrect.wav"), 1);
    EXPECT_TRUE(layer().judgeFailed);
    EXPECT_EQ(animationOf("SPINE"), goName(4)) << "the member repeats the entered note";
    EXPECT_EQ(animationOf("SPINE_TRAINER"), goName(3)) << "the trainer shows the right one";
    // The failure presentation at + 0.5 s, the member's puff at + 0.8333 s.
    runUntil(3.3 + kFrame);
    EXPECT_EQ(traced("analytics", "m_levelFail_1"), 1);
    EXPECT_NE(layer().getNoteLayout()->getChildByName("note_4_wrong"), nullptr);
    runUntil(3.6333 + kFrame);
    EXPECT_NE(skeleton("SPINE")->getChildByName("wrong"), nullptr);
    // Position 3 is never judged; at + 1.7 s the first pattern starts again on its stage.
    runUntil(4.5 - kFrame);
    EXPECT_EQ(animationOf("SPINE_TRAINER"), goName(3));
    EXPECT_EQ(layer().patternStep, 1);
    runUntil(4.5 + kFrame);
    EXPECT_EQ(traced("audio-play", "sound/incorrect.wav"), 1);
    EXPECT_EQ(traced("analytics", "m_levelFail_1"), 1);
    EXPECT_EQ(traced("analytics", "m_levelClear_1"), 0);
    EXPECT_EQ(layer().patternStep, 1);
    EXPECT_EQ(layer().bgIndex, stage);
    EXPECT_TRUE(layer().skipSuggested);
    advance(1.2 + kFrame);
    EXPECT_TRUE(node("Button_Start")->isVisibleInTree());
    // The retried turn makes Skip pulse once the answer starts.
    watchDemonstration();
    EXPECT_FALSE(layer().skipSuggested);
    EXPECT_GT(node("Node_Top/Button_Skip")->getNumberOfRunningActions(), 0u);
}

TEST_F(InGameAnswerTest, UndoAndResetReturnSlotsToTheirGuideFace) {
    makeLevel({{{1, 2, 3, 4}, {0, 1, 0, 0}}});
    enterPlay();
    watchDemonstration();
    EXPECT_EQ(faceOf(1), "covered 2");

    // Two notes in, two Undos: both slots back to their guide, the covered one covered.
    tap(button("Node_Down/bg_note_4/Button_Note_4"));
    tap(button("Node_Down/bg_note_3/Button_Note_3"));
    EXPECT_EQ(faceOf(0), "lit 4");
    EXPECT_EQ(faceOf(1), "lit 3");
    bw::Node* hint = node("Node_Hint/Button_Hint");
    ASSERT_NE(hint, nullptr);
    tapTop("Button_Undo");
    EXPECT_EQ(hint->getChildByName("hint_highlight"), nullptr);
    tapTop("Button_Undo");
    EXPECT_NE(hint->getChildByName("hint_highlight"), nullptr) << "the second Undo sounds the hint alarm early";
    advance(0.2);
    EXPECT_EQ(layer().inputCount, 0);
    EXPECT_EQ(faceOf(0), "dimmed 1");
    EXPECT_EQ(faceOf(1), "covered 2");
    tapTop("Button_Undo");
    EXPECT_EQ(layer().inputCount, 0);
    EXPECT_EQ(layer().undoCount, 3) << "every press counts, also with nothing to take back";

    // A full answer, then Reset: every slot back, Go gone, the note buttons bounce in again.
    enterAnswer({4, 3, 2, 1});
    ASSERT_TRUE(node("Node_Down/Button_Go")->isVisible());
    tapTop("Button_Reset");
    advance(0.5);
    EXPECT_EQ(layer().inputCount, 0);
    EXPECT_EQ(faceOf(0), "dimmed 1");
    EXPECT_EQ(faceOf(1), "covered 2");
    EXPECT_EQ(faceOf(3), "dimmed 4");
    EXPECT_FALSE(node("Node_Down/Button_Go")->isVisible());
    for (int k = 1; k <= 4; ++k) {
        bw::Node* holder = node("Node_Down/bg_note_" + std::to_string(k));
        EXPECT_TRUE(holder->isVisible());
        EXPECT_FLOAT_EQ(holder->getScale(), 1.0f);
    }
    EXPECT_FLOAT_EQ(node("Node_Down/bg_note_1")->getPositionX(), -381);
}

TEST_F(InGameAnswerTest, ImpatientFingersChangeNothingTheyShouldNot) {
    makeLevel({{{1, 2}}});
    enterPlay();
    // During the demonstration the note buttons and Go are out of reach.
    tap(node("Button_Start"));
    advance(1.5);
    tap(button("Node_Down/bg_note_1/Button_Note_1"));
    layer().pressNote(button("Node_Down/bg_note_1/Button_Note_1"));
    EXPECT_EQ(layer().inputCount, 0);
    advance(2.0 + noticeSeconds());
    ASSERT_TRUE(layer().answeringTurn);

    // Undo straight after the last note: Go must not come for the shortened answer.
    tap(button("Node_Down/bg_note_1/Button_Note_1"));
    tap(button("Node_Down/bg_note_2/Button_Note_2"));
    tapTop("Button_Undo");
    advance(1.0);
    EXPECT_EQ(layer().inputCount, 1);
    EXPECT_FALSE(node("Node_Down/Button_Go")->isVisible());
    EXPECT_TRUE(node("Node_Down/bg_note_2")->isVisible());
    // A note pressed at once into the slot just taken back shows that note, not the answer.
    tap(button("Node_Down/bg_note_1/Button_Note_1"));
    advance(0.5);
    EXPECT_EQ(faceOf(1), "lit 1");

    // Go tapped twice judges once; Undo while the buttons slide away takes nothing back.
    tapTop("Button_Undo");
    tap(button("Node_Down/bg_note_2/Button_Note_2"));
    advance(0.9);
    tapGo();
    tapGo();
    tapTop("Button_Undo");
    EXPECT_EQ(layer().inputCount, 2);
    EXPECT_FALSE(node("Node_Down")->getChildByName("bg_note_1")->getScale() > 0.01f);
    advance(1.2 + 1.6 + 0.1);
    EXPECT_EQ(traced("analytics", "m_levelClear_1"), 1);
    EXPECT_EQ(traced("audio-play", "sound/right.wav"), 2);
    // Notes pressed while judging are ignored.
    layer().pressNote(button("Node_Down/bg_note_1/Button_Note_1"));
    EXPECT_EQ(layer().inputCount, 2);
}

TEST_F(InGameAnswerTest, FailuresAfterTheFirstPatternOfferAContinueOnceThenRestartTheLevel) {
    makeLevel({{{1}}, {{2}}});
    enterPlay();
    watchDemonstration();
    enterAnswer({1});
    tapGo();
    advance(1.2 + 0.8 + 2.0 + 1.2 + 0.1);
    ASSERT_EQ(layer().patternStep, 2);

    // Continue already used in this level: a second failure restarts at pattern 1.
    layer().continueUsed = true;
    watchDemonstration();
    enterAnswer({3});
    tapGo();
    advance(1.2 + 1.7 + 0.1);
    EXPECT_EQ(layer().patternStep, 1);
    EXPECT_FALSE(layer().continueUsed);
    EXPECT_EQ(layer().bgIndex, 1);
    advance(1.2 + 0.05);
    EXPECT_TRUE(node("Button_Start")->isVisibleInTree());
}

}  // namespace
