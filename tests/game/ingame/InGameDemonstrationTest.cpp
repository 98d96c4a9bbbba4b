// The trainer's demonstration: one note every 0.8 s, the hand-over, the guide faces.
#include <gtest/gtest.h>

#include "engine/scene/Sprite.h"
#include "engine/skeleton/SkeletonNode.h"
#include "game/ingame/PlayTestSupport.h"

namespace {

using playtest::Pattern;

// These tests play whole patterns through the running layer and check what is on screen at chosen
// moments. The first follows the demonstration from the Start tap to the player's turn, stopping
// one frame before and after each change to catch both early and late ones. The second goes past
// the demonstration, enters an answer and has it judged. Times passed to runUntil count from
// markTime, so that call must directly follow the Start tap.
class InGameDemonstrationTest : public playtest::PlayTest {};

TEST_F(InGameDemonstrationTest, EachNoteIsShownEvery0_8SecondsThenThePlayerGetsTheTurn) {
    struct Case {
        Pattern pattern;
        double handOver;  // from showPattern(true), without the notice time
    };
    // Four notes take 4 * 0.8 = 3.2 s and six take 4.8 s. The first row covers its third note; the
    // second has no cover list and repeats note 4 back to back.
    const Case cases[] = {
        {{{1, 3, 2, 4}, {0, 0, 1, 0}}, 3.2},
        {{{4, 4, 1, 2, 3, 1}}, 4.8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pattern.notes.size());
        makeLevel({c.pattern});
        enterPlay();
        tap(node("Button_Start"));
        markTime();
        const int n = static_cast<int>(c.pattern.notes.size());
        // The layout is chosen by note count, so a four-note pattern starts at
        // Node_Center/Node_4/note_0.
        const std::string layout = "Node_Center/Node_" + std::to_string(n) + "/note_";
        for (int i = 0; i < n; ++i) {
            const int note = c.pattern.notes[static_cast<size_t>(i)];
            // The first note comes 1 s after Start, so slot 3 is due at 1.0 + 2.4 = 3.4 s.
            const double at = 1.0 + 0.8 * i;
            runUntil(at - kFrame);
            EXPECT_FALSE(node(layout + std::to_string(i))->isVisible()) << "slot " << i << " early";
            runUntil(at + kFrame);
            ASSERT_EQ(layer().noteCount, n);
            auto* s = static_cast<bw::Sprite*>(slot(i));
            EXPECT_TRUE(s->isVisible()) << "slot " << i;
            EXPECT_EQ(s->getTextureName(), "code/note_" + std::to_string(note) + ".png");
            EXPECT_EQ(animationOf("SPINE_TRAINER"), goName(note)) << "slot " << i;
            EXPECT_NE(layer().getNoteLayout()->getChildByName("note_" + std::to_string(note) + "_on"), nullptr);
            // Halfway through its 0.8 s step the trainer switches from the go animation to the
            // matching back animation.
            runUntil(at + 0.4 + kFrame);
            EXPECT_EQ(animationOf("SPINE_TRAINER"), backName(note));
            // Covered positions are demonstrated like the rest.
            EXPECT_FALSE(s->getChildByName("note_q")->isVisible());
            EXPECT_FALSE(node("Node_Down")->isVisible()) << "no answering during the demonstration";
        }
        EXPECT_EQ(traced("audio-play", "sound/clap.wav"), n);
        runUntil(1.0 + c.handOver + kFrame);
        EXPECT_FALSE(layer().getNoteLayout()->isVisible());
        EXPECT_TRUE(node("Node_Center/bg/Text")->isVisible()) << "your turn";
        // For the four-note row the notice starts at 4.2 s, and the controls must stay hidden
        // until its own duration has passed too.
        const double turn = 1.0 + c.handOver + noticeSeconds();
        runUntil(turn - kFrame);
        EXPECT_FALSE(node("Node_Down")->isVisible());
        EXPECT_FALSE(node("Node_Top/Button_Undo")->isVisible());
        runUntil(turn + kFrame);
        EXPECT_TRUE(node("Node_Down")->isVisible());
        EXPECT_FALSE(node("Node_Center/bg/Text")->isVisible());
        for (int i = 0; i < n; ++i) {
            // The cover list may be shorter than the notes, as in the second row, so the size is
            // checked before indexing. A missing entry means uncovered.
            const bool covered = static_cast<size_t>(i) < c.pattern.hide.size() && c.pattern.hide[static_cast<size_t>(i)];
            EXPECT_EQ(slot(i)->getChildByName("note_q")->isVisible(), covered) << i;
            EXPECT_EQ(slot(i)->getChildByName("note_off")->isVisible(), !covered) << i;
        }
        EXPECT_TRUE(node("Node_Top/Button_Undo")->isVisible());
        EXPECT_TRUE(node("Node_Top/Button_Reset")->isVisible());
        EXPECT_TRUE(node("Node_Top/Button_Skip")->isVisible());
        layer().exitInGame();
        advance(0.5);
    }
}

TEST_F(InGameDemonstrationTest, AnEnteredNoteMovesTheMemberAndJudgingRevealsCoveredNotes) {
    // Both notes are covered, so the final loop proves that judging reveals the whole pattern and
    // not just one slot.
    makeLevel({{{2, 1}, {1, 1}}});
    enterPlay();
    watchDemonstration();
    tap(button("Node_Down/bg_note_2/Button_Note_2"));
    runFrames(1);
    EXPECT_EQ(animationOf("SPINE"), goName(2));
    EXPECT_EQ(animationOf("BG_BACK").find("_right_go") != std::string::npos, true) << animationOf("BG_BACK");
    advance(0.4);
    EXPECT_EQ(animationOf("SPINE"), backName(2));
    // The go and back moves take 0.4 s each; after both, the member returns to the idle animation
    // that the layer has selected.
    advance(0.4);
    EXPECT_EQ(animationOf("SPINE"), data().charAniFiles[static_cast<size_t>(layer().idleAniIndex)]);
    tap(button("Node_Down/bg_note_1/Button_Note_1"));
    // Waiting 0.9 s lets the 0.8 s move finish before the answer is submitted.
    advance(0.9);
    tap(button("Node_Down/Button_Go"));
    advance(0.3);
    for (int i = 0; i < 2; ++i) {
        EXPECT_FALSE(slot(i)->getChildByName("note_q")->isVisible()) << i;
        EXPECT_TRUE(slot(i)->getChildByName("note_off")->isVisible()) << i;
    }
    EXPECT_EQ(static_cast<bw::Sprite*>(slot(1))->getTextureName(), "code/note_1.png");
}

}  // namespace
