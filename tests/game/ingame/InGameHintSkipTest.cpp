// Hints and skip: the control's stock display and alarm, a hint uncovering every covered
// note at once, the free-hint reward and the skip pop-up in both forms.
#include <cstdlib>
#include <filesystem>

#include "PanelTestSupport.h"
#include "engine/ads/DesktopAdProvider.h"
#include "engine/app/Director.h"
#include "engine/render/SdlRenderer.h"
#include "outgame/OutGameLayer.h"
#include "ingame/InGamePanels.h"
#include "services/ZoAdsManager.h"

namespace {

// These tests cover how the hint stock controls the hint button, its alarm and the skip pop-up. A
// typical test sets the stock, calls showHint(true) to begin or refresh the turn, presses a button
// and then checks both the saved stock and the visible panels. Rewards are tested twice: by
// calling setHintAds directly, and through the ad service with a video that runs its course. The
// last test swaps in the scene file's own play node and renders it.
class InGameHintSkipTest : public paneltest::PanelTest {
protected:
    // Setting by difference also lowers the stock: going from 5 to 1 adds -4.
    void withStock(int stock) { data().addHint(stock - data().getHint()); }
    bw::Node* hintNode() const { return node("Node_Hint"); }
    bool highlighted() const { return node("Button_Hint")->getChildByName("hint_highlight") != nullptr; }
};

TEST_F(InGameHintSkipTest, TheControlShowsTheStockAndArmsTheAlarmOnlyForACoveredPatternWithHints) {
    struct Case {
        const char* what;
        int stock;
        bool covered;
        const char* label;
        float fontSize;
        bool enabled;
        bool alarm;
    };
    // The button is enabled when the stock is empty, to open the pop-up, or when there is
    // something to uncover. The alarm needs both a hint and a covered note.
    const Case cases[] = {
        {"empty stock opens the pop-up", 0, true, "+", 80, true, false},
        {"empty stock, nothing covered", 0, false, "+", 80, true, false},
        {"one hint, covered notes", 1, true, "1", 40, true, true},
        {"two hints, nothing covered", 2, false, "2", 40, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        withStock(c.stock);
        // The pattern in play has two notes, so both slots are set to make it wholly covered or
        // wholly open.
        setCovered(0, c.covered);
        setCovered(1, c.covered);
        layer->showHint(true);
        auto* label = dynamic_cast<bw::Text*>(node("Button_Hint")->getChildByName("Text"));
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->getString(), c.label);
        EXPECT_FLOAT_EQ(label->getFontSize(), c.fontSize);
        EXPECT_EQ(get<bw::Widget>("Button_Hint")->isEnabled(), c.enabled);
        // The alarm is a tagged action on the hint node, so finding the tag shows that it is armed
        // without waiting for it.
        EXPECT_EQ(hintNode()->getActionByTag(InGameLayer::kHintAlarmTag) != nullptr, c.alarm);
    }
}

TEST_F(InGameHintSkipTest, TheAlarmFiresAfterItsTimeUnlessARefreshCancelsIt) {
    data().timeHintAlarm = 10;
    withStock(2);
    layer->showHint(true);
    // The two checks fall at 9.9 s and 10.1 s, on either side of the 10 s alarm.
    advance(9.9);
    EXPECT_FALSE(highlighted());
    advance(0.2);
    EXPECT_TRUE(highlighted());

    advance(1.5);  // the highlight is gone; a new turn arms again
    layer->showHint(true);
    advance(5);
    layer->showHint(false);
    layer->showHint(true);  // a refresh restarts the wait
    // This is 14.5 s after the first arming but 9.5 s after the second. An alarm left over from
    // the first would already have fired.
    advance(9.5);
    EXPECT_FALSE(highlighted());
    layer->showHint(false);
    // This passes the 10 s mark of the restarted wait, so a missing highlight means that ending
    // the turn cancelled the alarm.
    advance(2);
    EXPECT_FALSE(highlighted());
}

TEST_F(InGameHintSkipTest, OneHintUncoversEveryCoveredNoteAndShowsPlusAfterwards) {
    withStock(1);
    layer->showHint(true);
    ASSERT_TRUE(release("Button_Hint"));
    EXPECT_EQ(data().getHint(), 0);
    // Using the hint must also disarm the alarm, or it would later point at a button with nothing
    // left to uncover.
    EXPECT_EQ(hintNode()->getActionByTag(InGameLayer::kHintAlarmTag), nullptr);
    advance(1.0);
    for (const char* note : {"note_0", "note_1"}) {
        SCOPED_TRACE(note);
        bw::Node* slot = layer->nodeCenter->getChildByName("Node_2")->getChildByName(note);
        EXPECT_FALSE(slot->getChildByName("note_q")->isVisible());
        EXPECT_EQ(slot->getChildByName("note_q")->getOpacity(), 255);  // ready for the next pattern
        EXPECT_TRUE(slot->getChildByName("note_off")->isVisible());
    }
    layer->showHint(true);
    EXPECT_EQ(textOf("Button_Hint"), "+");
    EXPECT_TRUE(get<bw::Widget>("Button_Hint")->isEnabled());

    // Empty stock: the press opens the pop-up and spends nothing.
    ASSERT_TRUE(release("Button_Hint"));
    EXPECT_TRUE(visible("Node_HintPop"));
    EXPECT_EQ(data().getHint(), 0);
}

TEST_F(InGameHintSkipTest, AHintOnAPatternWithoutHiddenNotesCostsNothing) {
    data().patternHide[1] = {0, 0, 0, 0, 0, 0};
    withStock(2);
    layer->showHint(true);
    ASSERT_TRUE(release("Button_Hint"));
    EXPECT_EQ(data().getHint(), 2);
    // The missing unlock effect shows that the press stopped before any uncovering began.
    EXPECT_EQ(node("Button_Hint")->getChildByName("hint_unlock"), nullptr);
}

TEST_F(InGameHintSkipTest, TheSkipPopUpOffersAFreeHintUntilTwoAreInStock) {
    withStock(1);
    layer->showHint(true);
    layer->showSkipPop(true);
    // A skip costs two hints, so with one in stock the pop-up offers a video in place of the OK
    // button.
    EXPECT_EQ(textOf("Panel_Skip", "Text_Sub"), panels::text("str_desc_skipoff"));
    EXPECT_TRUE(visible("Button_FreeHint_1"));
    EXPECT_FALSE(visible("Button_Skip_OK"));
    EXPECT_FLOAT_EQ(node("Button_FreeHint_1")->getScaleX(), 0.7f);

    layer->showSkipPop(false);
    layer->setHintAds(ZoAdsManager::kRewardHintSkip);  // the video from the skip pop-up paid
    // The reward lifts the stock from 1 to 2, exactly the price of a skip, so the pop-up returns
    // in its other form.
    EXPECT_EQ(data().getHint(), 2);
    EXPECT_TRUE(visible("Node_SkipPop"));
    EXPECT_EQ(textOf("Panel_Skip", "Text_Sub"), panels::text("str_desc_skipon"));
    EXPECT_TRUE(visible("Button_Skip_OK"));
    EXPECT_FALSE(visible("Button_FreeHint_1"));

    // A free hint from the hint pop-up adds to the stock without reopening the skip.
    layer->showSkipPop(false);
    layer->setHintAds(ZoAdsManager::kRewardHintPop);
    EXPECT_EQ(data().getHint(), 3);
    EXPECT_FALSE(visible("Node_SkipPop"));
}

TEST_F(InGameHintSkipTest, AVideoFromTheSkipPopUpPaysOneHintThroughTheAdService) {
    ZoAdsManager* ads = ZoAdsManager::getInstance();
    ads->initAds();
    // The video must have loaded before the free-hint button is pressed.
    advance(bw::DesktopAdProvider::kDefaultLoadDelay + 0.1);
    withStock(1);
    layer->showHint(true);
    layer->showSkipPop(true);
    ASSERT_TRUE(release("Button_FreeHint_1"));
    EXPECT_FALSE(visible("Node_SkipPop"));  // closed while the video plays
    runFrames(2);
    ASSERT_TRUE(ads->adOnScreen);
    // The pop-up is closed during the video, so it is shown by hand to put the button within reach
    // of a second tap. It is hidden again afterwards so that its later return can come only from
    // the reward.
    node("Node_SkipPop")->setVisible(true);
    ASSERT_TRUE(release("Button_FreeHint_1"));  // a second tap asks for nothing more
    node("Node_SkipPop")->setVisible(false);
    advance(bw::DesktopAdProvider::kDefaultVideoSeconds + 0.3);
    EXPECT_FALSE(ads->adOnScreen);
    EXPECT_EQ(data().getHint(), 2);
    EXPECT_TRUE(visible("Node_SkipPop"));
    EXPECT_TRUE(visible("Button_Skip_OK"));
    // The extra second would expose a second payment that arrives late.
    advance(1);
    EXPECT_EQ(data().getHint(), 2);
}

TEST_F(InGameHintSkipTest, AFreeHintArrivingAfterTheTurnIsKeptWithoutReopeningAnything) {
    withStock(0);
    // Ending the turn first leaves the reward with no turn to return to. The hint is still saved,
    // but the pop-up stays closed.
    layer->showHint(false);
    layer->setHintAds(ZoAdsManager::kRewardHintSkip);
    EXPECT_EQ(data().getHint(), 1);
    EXPECT_FALSE(visible("Node_SkipPop"));
    EXPECT_TRUE(logs.contains("free hint saved after its turn ended"));
}

TEST_F(InGameHintSkipTest, SkippingTheLastPatternCompletesTheLevelAndAnEarlierOneMovesOn) {
    const int patterns = 3;
    // Fixing the level at three patterns makes step 2 an earlier pattern and step 3 the last,
    // whatever the level data holds.
    data().levels[static_cast<size_t>(data().getLevel() - 1)].patternQuan = patterns;
    struct Case {
        const char* what;
        int step;
        bool completed;
    };
    const Case cases[] = {{"an earlier pattern", patterns - 1, false}, {"the last pattern", patterns, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        withStock(3);
        layer->patternStep = c.step;
        layer->showHint(true);
        layer->showSkipPop(true);
        ASSERT_TRUE(release("Button_Skip_OK"));
        // The stock goes from 3 to 1 because a skip spends two hints.
        EXPECT_EQ(data().getHint(), 1);
        EXPECT_FALSE(visible("Node_SkipPop"));
        EXPECT_FALSE(visible("Node_Hint"));
        EXPECT_EQ(visible("Completed"), c.completed);
        if (!c.completed) {
            EXPECT_EQ(layer->patternStep, c.step + 1);
        }
        layer->showCompleted(false);
    }
    // A stale press with too few hints spends nothing.
    withStock(1);
    layer->showSkipPop(true);
    // With one hint the OK button is hidden, so it is forced visible to deliver the press. The
    // unchanged stock then proves that the handler checks the price itself.
    node("Button_Skip_OK")->setVisible(true);
    ASSERT_TRUE(release("Button_Skip_OK"));
    EXPECT_EQ(data().getHint(), 1);
}

// The pop-up from the game scene's own file, drawn: its texts are set and it renders. With
// BRAWNLY_SCREENSHOTS_DIR set the picture goes there (docs/images/panel-hint.png comes from it).
TEST_F(InGameHintSkipTest, TheFreeHintPopUpOfTheSceneFileShowsItsTextsAndDraws) {
    auto renderer = bw::SdlRenderer::createOffscreen(540, 960);
    ASSERT_NE(renderer, nullptr);
    // The director gets a plain pointer while this test keeps ownership, so the pointer must be
    // cleared before the renderer goes out of scope.
    bw::Director::getInstance()->setRenderer(renderer.get());
    bw::Node* play = scene->getChildByName("GameScene")->findDescendant("Node_InGame");
    ASSERT_NE(play, nullptr);
    // The menu belongs to the same scene and is hidden to keep it out of the picture.
    if (OutGameLayer* menu = scene->getOutGame(); menu && menu->outGameNode) menu->outGameNode->setVisible(false);
    layer->nodeInGame->setVisible(false);
    // The layer must point at the scene file's node before initHintPop runs, so that the texts are
    // set on this pop-up and not on the fixture's.
    layer->nodeInGame = play;
    play->setVisible(true);
    layer->initHintPop();
    withStock(0);
    layer->showHintPop(true);
    bw::Node* pop = play->getChildByName("Node_HintPop");
    ASSERT_NE(pop, nullptr);
    EXPECT_TRUE(pop->isVisibleInTree());
    auto* title = dynamic_cast<bw::Text*>(pop->getChildByPath("Panel_Hint/Text"));
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->getString(), panels::text("str_title_gethint"));
    advance(0.5);

    const char* dir = std::getenv("BRAWNLY_SCREENSHOTS_DIR");
    const std::string file = std::string(dir ? dir : saveDir().c_str()) + "/panel-hint.png";
    // The capture applies to the next frame, so it has to be requested before drawScene.
    renderer->captureNextFrame();
    bw::Director::getInstance()->drawScene();
    EXPECT_TRUE(renderer->saveScreenshot(file));
    // The size check rules out an empty or cut-off picture, and file_size throws if the file is
    // missing.
    EXPECT_GT(std::filesystem::file_size(file), 1000u);
    bw::Director::getInstance()->setRenderer(nullptr);
}

}  // namespace
