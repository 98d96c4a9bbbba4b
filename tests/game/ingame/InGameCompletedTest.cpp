// Level completion: the coin sums, the claim saved at once and only once, the count-up and
// the next-level decisions.
#include <climits>
#include <cmath>

#include "PanelTestSupport.h"
#include "engine/ads/DesktopAdProvider.h"
#include "engine/storage/KeyValueStore.h"
#include "ingame/InGamePanels.h"
#include "services/ZoAdsManager.h"

namespace {

// These tests check the claim arithmetic directly, then drive the completion panel from opening to
// the next level. Each panel test calls atLevel before showCompleted(true), then claims through a
// button or getCompletedCoin and advances the clock through the count-up. Saved gold and displayed
// gold are checked separately, because the first changes at the claim and the second follows over
// time. Gold, level and the stored original level are shared state, so tests set them explicitly
// instead of relying on starting values.
class InGameCompletedTest : public paneltest::PanelTest {
protected:
    // Plays as the newest level `level` with `coin` coins and `muscleUp` grades to grow.
    void atLevel(int level, int coin, int muscleUp = 0) {
        // Levels count from 1 and the array from 0, so level 3 writes levels[2]. A level of 0
        // would become a huge index after the cast.
        data().levels[static_cast<size_t>(level - 1)].coin = coin;
        data().levels[static_cast<size_t>(level - 1)].muscleUp = muscleUp;
        data().setLevel(level);
        // Storing the same number as the original level makes this the newest level. A replay case
        // must overwrite it after this call.
        bw::KeyValueStore::getInstance()->setIntegerForKey("SAVE_ORIGINAL_LEVEL", level);
    }
};

TEST(CoinSums, ClaimsAreTruncatedAndHeldBelowTheIntLimit) {
    struct Case {
        const char* what;
        int coin;
        bool byAd;
        float bonus;
        int gold;
        float claim;
        int added;
        bool clamped;
    };
    // For the fraction row, 15 * 2.5 gives a claim of 37.5 and 37 gold is added. At INT_MAX - 10,
    // a claim of 1000 finds room for 10 and sets the flag. The negative row adds 0 without
    // counting as clamped.
    const Case cases[] = {
        {"no coins", 0, false, 3, 100, 0, 0, false},
        {"plain claim ignores the bonus", 20, false, 3, 100, 20, 20, false},
        {"video triples", 20, true, 3, 100, 60, 60, false},
        {"fraction truncated", 15, true, 2.5f, 0, 37.5f, 37, false},
        {"held at the limit", 1000, false, 3, INT_MAX - 10, 1000, 10, true},
        {"already at the limit", 5, false, 3, INT_MAX, 5, 0, true},
        {"negative bonus pays nothing", 20, true, -1, 100, -20, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const float claim = panels::claimCoins(c.coin, c.byAd, c.bonus);
        EXPECT_FLOAT_EQ(claim, c.claim);
        // Starting at false gives the check a defined value even if the flag is written only on
        // clamping.
        bool clamped = false;
        EXPECT_EQ(panels::goldToAdd(claim, c.gold, &clamped), c.added);
        EXPECT_EQ(clamped, c.clamped);
    }
    // Converting NaN to int is undefined in C++, so the sum must give 0 before any such
    // conversion.
    EXPECT_EQ(panels::goldToAdd(std::nanf(""), 0), 0);
}

TEST_F(InGameCompletedTest, ThePlainClaimIsSavedAtOnceAndCountsUpIntoTheCounter) {
    atLevel(3, 20);
    // Adding the difference makes the gold exactly 100 from any starting amount.
    data().addGold(100 - data().getGold());
    data().timeNoThanksComplete = 2;
    layer->showCompleted(true);
    EXPECT_EQ(textOf("Text_Level", "Text_Level"), "3");
    EXPECT_EQ(textOf("Node_Gold"), "+20");
    EXPECT_FALSE(visible("Button_Completed_No"));
    advance(2.4);
    EXPECT_TRUE(visible("Button_Completed_No"));

    ASSERT_TRUE(release("Button_Completed_No"));
    EXPECT_EQ(data().getGold(), 120);  // saved before any animation
    EXPECT_FALSE(visible("Button_Claim"));
    EXPECT_TRUE(visible("Button_Gold"));
    advance(1.05);  // halfway through the count
    const int shown = std::stoi(textOf("Button_Gold"));
    EXPECT_GT(shown, 100);
    EXPECT_LT(shown, 120);
    // The next-level button waits for the count to finish: hidden at 1.05 s, visible by 1.35 s.
    EXPECT_FALSE(visible("Button_Next_Level"));
    advance(0.3);
    EXPECT_EQ(textOf("Button_Gold"), "120");
    EXPECT_TRUE(visible("Button_Next_Level"));
    EXPECT_FALSE(visible("Node_Gold"));

    // Neither a second press nor a late video pays again.
    layer->getCompletedCoin(0);
    // Argument 0 is the plain claim and 1 the video claim. Both meet a claim that is already
    // closed, so gold stays at 120.
    layer->getCompletedCoin(1);
    EXPECT_EQ(data().getGold(), 120);
    EXPECT_TRUE(logs.contains("no claim open; dropped"));
}

TEST_F(InGameCompletedTest, AZeroCoinLevelStillOffersTheNextLevel) {
    atLevel(2, 0);
    const int before = data().getGold();
    layer->showCompleted(true);
    EXPECT_EQ(textOf("Node_Gold"), "+0");
    layer->getCompletedCoin(0);
    // This is the same span as a paying claim needs, so a zero claim also reaches the end of the
    // count and its button.
    advance(1.35);
    EXPECT_EQ(data().getGold(), before);
    EXPECT_EQ(textOf("Button_Gold"), std::to_string(before));
    EXPECT_TRUE(visible("Button_Next_Level"));
}

TEST_F(InGameCompletedTest, GoldNearTheLimitIsHeldThereWithALine) {
    atLevel(3, 1000);
    data().addGold(INT_MAX - 10 - data().getGold());
    layer->showCompleted(true);
    layer->getCompletedCoin(0);
    EXPECT_EQ(data().getGold(), INT_MAX);
    EXPECT_TRUE(logs.contains("would pass the limit; held at the limit"));
    advance(1.4);
    EXPECT_EQ(textOf("Button_Gold"), std::to_string(INT_MAX));
    // The logged 2147483648 is INT_MAX + 1, so the sum has to be formed in a type wider than a
    // 32-bit int.
    data().addGold(1);  // any other income is held too
    EXPECT_EQ(data().getGold(), INT_MAX);
    EXPECT_TRUE(logs.contains("gold: 2147483648 is beyond the limit"));
}

TEST_F(InGameCompletedTest, AWatchedVideoPaysTheBonusOnceThroughTheAdService) {
    atLevel(4, 20);
    data().adBonusInGame = 3;
    // From 50 gold, 20 coins times the bonus of 3 add 60 and give 110. A second payment would give
    // 170.
    data().addGold(50 - data().getGold());
    ZoAdsManager* ads = ZoAdsManager::getInstance();
    ads->initAds();
    // The wait outlasts the provider's load delay, so a video is ready when the claim button is
    // pressed.
    advance(bw::DesktopAdProvider::kDefaultLoadDelay + 0.1);
    layer->showCompleted(true);
    ASSERT_TRUE(release("Button_Claim"));
    runFrames(2);
    ASSERT_TRUE(ads->adOnScreen);
    ASSERT_TRUE(release("Button_Claim"));  // a second tap while the video shows asks nothing
    EXPECT_EQ(ads->rewardKind, ZoAdsManager::kRewardCoinBonus);
    advance(bw::DesktopAdProvider::kDefaultVideoSeconds + 0.3);
    EXPECT_EQ(data().getGold(), 110);
    EXPECT_EQ(textOf("Node_Gold"), "60");
    advance(1.4);
    EXPECT_EQ(textOf("Button_Gold"), "110");
    // Gold is read again after the count to show that the animation itself adds nothing.
    EXPECT_EQ(data().getGold(), 110);
}

TEST_F(InGameCompletedTest, NextLevelDecidesBetweenPlayUpgradeAndMenu) {
    // Chapter 1's levels from the bundled data.
    const int chapterLevels = data().getChapterTotalLevel(1);
    // With at least three levels, levels 1 and 2 in the table cannot be the chapter's last one.
    ASSERT_GE(chapterLevels, 3);
    struct Case {
        const char* what;
        int level, original, muscleUp;
        int levelAfter, chapterLevelAfter;
        bool upgrade;
    };
    // A level equal to the original is the newest: without muscle it advances both counters, with
    // muscle it opens the upgrade and leaves them. A replay never touches the chapter counter, and
    // its muscle value is ignored.
    const Case cases[] = {
        {"newest level without muscle", 2, 2, 0, 3, 1, false},
        {"newest level with muscle opens the upgrade, saves nothing", 2, 2, 1, 2, 0, true},
        {"replaying an earlier level moves on", 1, 3, 1, 2, 0, false},
        {"replaying a chapter's last level leaves play", chapterLevels, chapterLevels + 2, 1, chapterLevels, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The first row leaves the chapter level at 1, so each row resets it to start from 0.
        data().resetChaperLevel();
        atLevel(c.level, 10, c.muscleUp);
        bw::KeyValueStore::getInstance()->setIntegerForKey("SAVE_ORIGINAL_LEVEL", c.original);
        layer->showCompleted(true);
        layer->getCompletedCoin(0);
        advance(1.4);
        ASSERT_TRUE(release("Button_Next_Level"));
        EXPECT_FALSE(visible("Completed"));
        EXPECT_EQ(data().getLevel(), c.levelAfter);
        EXPECT_EQ(data().getChapterLevel(), c.chapterLevelAfter);
        EXPECT_EQ(visible("Upgrade"), c.upgrade);
        // The second row opens the upgrade, which must be closed before the next row checks that
        // it is hidden.
        layer->showUpgrade(false);
    }
}

}  // namespace
