// Pause and the continue offer: the ring's timing, declining, a continue paid by a video
// exactly once, a second failure restarting the level, and pause freezing every chain.
#include "PanelTestSupport.h"
#include "engine/action/Actions.h"
#include "engine/ads/DesktopAdProvider.h"
#include "engine/app/Director.h"
#include "ingame/InGamePanels.h"
#include "services/ZoAdsManager.h"

namespace {

// Fixture for the continue offer, with short timings fixed in set-up so that the tests can count
// in whole seconds.
class InGamePauseContinueTest : public paneltest::PanelTest {
protected:
    void SetUp() override {
        PanelTest::SetUp();
        // One second per light: light 0 goes out at once and light i after i seconds. The "no
        // thanks" button follows after two seconds.
        data().timeContinue = 1;
        data().timeNoThanksContinue = 2;
    }
    // Only the lit pieces are returned; each has an "off_" piece with the same number and
    // rotation.
    bw::Node* light(int i) const { return node("Node_Continue")->getChildByName("on_" + std::to_string(i)); }
    // Fails pattern `step` of a level of five patterns.
    void failPattern(int step) {
        // Levels count from 1 and the list from 0. Five patterns leave steps 2 to 4, which the
        // tests fail, inside the level.
        data().levels[static_cast<size_t>(data().getLevel() - 1)].patternQuan = 5;
        layer->patternStep = step;
        layer->nextPattern(false);
    }
};

TEST_F(InGamePauseContinueTest, TheRingGoesDarkOneLightAPerSecondThenTheLevelRestarts) {
    bw::Node* ring = node("Node_Continue");
    ASSERT_NE(ring, nullptr);
    for (int i = 0; i < panels::kRingLights; ++i) {
        SCOPED_TRACE(i);
        for (const char* prefix : {"off_", "on_"}) {
            bw::Node* piece = ring->getChildByName(prefix + std::to_string(i));
            ASSERT_NE(piece, nullptr);
            EXPECT_FLOAT_EQ(piece->getRotation(), panels::kRingRotations[static_cast<size_t>(i)]);
        }
    }

    failPattern(3);
    ASSERT_TRUE(visible("Continue"));
    runFrames(1);
    EXPECT_FALSE(light(0)->isVisible());
    EXPECT_TRUE(light(1)->isVisible());
    EXPECT_FALSE(visible("Button_Continue_No"));
    advance(2.1);
    EXPECT_TRUE(visible("Button_Continue_No"));
    // Waits are written as differences so that the checks read as times since the offer opened:
    // 11.4 s lies between light 11 going out and light 12 following.
    advance(11.4 - 2.1);
    EXPECT_FALSE(light(11)->isVisible());
    EXPECT_TRUE(light(12)->isVisible());
    advance(0.7);  // 12.1 s: the last light is out, the offer still stands
    EXPECT_FALSE(light(12)->isVisible());
    EXPECT_TRUE(visible("Continue"));
    EXPECT_EQ(layer->patternStep, 3);
    advance(1.0);  // 13.1 s
    EXPECT_FALSE(visible("Continue"));
    EXPECT_EQ(layer->patternStep, 1);
}

TEST_F(InGamePauseContinueTest, DecliningRestartsTheLevelAtItsFirstPattern) {
    failPattern(2);
    // Past the two seconds after which the decline button appears.
    advance(2.5);
    ASSERT_TRUE(release("Button_Continue_No"));
    EXPECT_FALSE(visible("Continue"));
    EXPECT_EQ(layer->patternStep, 1);
    EXPECT_FALSE(layer->continueUsed);
    layer->setContinue();  // a video reward arriving now has no offer to pay into
    EXPECT_EQ(layer->patternStep, 1);
    EXPECT_FALSE(layer->continueUsed);
    EXPECT_TRUE(logs.contains("no continue offer open; dropped"));
}

TEST_F(InGamePauseContinueTest, AVideoContinueReplaysThePatternOnceAndTheNextFailureRestarts) {
    ZoAdsManager* ads = ZoAdsManager::getInstance();
    ads->initAds();
    // The provider needs its load delay before a video is ready; without this wait the continue
    // button would have nothing to show.
    advance(bw::DesktopAdProvider::kDefaultLoadDelay + 0.1);
    failPattern(3);
    advance(1.5);
    ASSERT_TRUE(release("Button_Continue"));
    runFrames(2);
    ASSERT_TRUE(ads->adOnScreen);
    // The return value only says that the button exists; that the press was ignored shows below,
    // where one continue is used and the step stays 3.
    ASSERT_TRUE(release("Button_Continue"));  // ignored while the video shows
    // The ring waits while the video covers the game.
    advance(bw::DesktopAdProvider::kDefaultVideoSeconds - 0.5);
    EXPECT_TRUE(light(12)->isVisible());
    // Carries the clock past the video's end, when the reward closes the offer and pattern 3 is
    // played again.
    advance(0.8);
    EXPECT_FALSE(ads->adOnScreen);
    EXPECT_FALSE(visible("Continue"));
    EXPECT_TRUE(layer->continueUsed);
    EXPECT_EQ(layer->patternStep, 3);
    EXPECT_FALSE(bw::Director::getInstance()->isPaused());

    layer->setContinue();  // a duplicate reward pays nothing more
    EXPECT_EQ(layer->patternStep, 3);

    // continueUsed is still set, so this failure skips the offer and goes straight back to step 1.
    failPattern(4);
    EXPECT_FALSE(visible("Continue"));
    EXPECT_EQ(layer->patternStep, 1);
}

TEST_F(InGamePauseContinueTest, PauseFreezesActionsAndSchedulesWhileTouchesStillArrive) {
    failPattern(3);
    int fired = 0;
    int ticks = 0;
    // An action and a scheduled callback are driven separately, so both are started to show that
    // pause stops each of them.
    layer->nodeInGame->runAction(bw::seq(bw::delay(1.0f), bw::callFunc([&fired] { ++fired; })));
    layer->schedule([&ticks](float) { ++ticks; }, 0.1f, "test ticks");
    advance(0.5);
    const int ticksBefore = ticks;
    layer->showPause(true);
    EXPECT_TRUE(visible("Pause"));
    EXPECT_EQ(textOf("Button_Play"), panels::text("str_btn_play"));
    // Far longer than the 13 seconds the ring needs to run out, so an offer still open proves that
    // it stood still.
    advance(30);
    EXPECT_TRUE(visible("Continue"));
    EXPECT_TRUE(light(1)->isVisible());
    EXPECT_EQ(fired, 0);
    EXPECT_EQ(ticks, ticksBefore);

    ASSERT_TRUE(release("Button_Play"));
    EXPECT_FALSE(visible("Pause"));
    // Game time is now 0.5 + 0.6 = 1.1 s: just past the 1 s delay of the action and the moment
    // light 1 goes out.
    advance(0.6);
    EXPECT_FALSE(light(1)->isVisible());
    EXPECT_EQ(fired, 1);
    EXPECT_GT(ticks, ticksBefore);
    EXPECT_EQ(layer->patternStep, 3);
    // The callback holds a reference to the local `ticks`, so it has to be removed before this
    // function returns, while the layer lives on.
    layer->unschedule("test ticks");
}

}  // namespace
