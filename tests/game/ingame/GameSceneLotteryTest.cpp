// The chapter-end delivery: the gym group saved before anything plays, the skip early and
// late, the zoom of the second delivery and the tap that hands over to the menu.
#include <algorithm>

#include "PanelTestSupport.h"
#include "engine/base/Random.h"
#include "engine/skeleton/SkeletonNode.h"

namespace {

class GameSceneLotteryTest : public paneltest::PanelTest {
protected:
    bw::Node* lottery() const { return node("Node_Lottery"); }
    bw::SkeletonNode* skeleton(const char* name) const {
        return dynamic_cast<bw::SkeletonNode*>(lottery()->findDescendant(name));
    }
    bw::Widget* button(const char* name) const { return dynamic_cast<bw::Widget*>(lottery()->findDescendant(name)); }
    // Starts deliveries until the random draw picks delivery `n`.
    void startDelivery(int n) {
        for (uint32_t seed = 0; seed < 200; ++seed) {
            bw::seedRandom(seed);
            scene->startLottery();
            if (scene->deliverNum == n) return;
        }
        FAIL() << "no seed draws delivery " << n;
    }
    // The largest scale of the overlay over `seconds`, sampled each frame.
    float largestScale(double seconds) {
        float largest = lottery()->getScaleX();
        for (double t = 0; t < seconds; t += 1.0 / 60) {
            runFrames(1);
            largest = std::max(largest, lottery()->getScaleX());
        }
        return largest;
    }
};

TEST_F(GameSceneLotteryTest, TheGymGroupIsSavedBeforeAnythingPlays) {
    data().setOpenNewMember(1, true);
    const int group = data().chapterGymGroup[0];
    ASSERT_GT(group, 0);
    ASSERT_FALSE(data().getOpenGymGroup(group));
    scene->startLottery();
    EXPECT_TRUE(data().getOpenGymGroup(group));
    EXPECT_TRUE(visible("Node_Lottery"));
    EXPECT_TRUE(button("Button_Skip_Lottery")->isVisible());
}

TEST_F(GameSceneLotteryTest, ASkipInTheFirstThirdOfASecondLeavesTheTrainerHidden) {
    scene->startLottery();
    advance(0.2);
    scene->onClick(button("Button_Skip_Lottery"));
    EXPECT_TRUE(button("Button_Lottery_Tap")->isVisible());
    EXPECT_FALSE(button("Button_Skip_Lottery")->isVisible());
    EXPECT_EQ(skeleton("LOTTERY")->getCurrentAnimationName(), "lottery_box_tap");
    advance(5);
    EXPECT_FALSE(skeleton("SPINE_TRAINER")->isVisible());
    EXPECT_EQ(skeleton("LOTTERY")->getCurrentAnimationName(), "lottery_box_tap");
}

TEST_F(GameSceneLotteryTest, TheDeliveryReadiesTheTapAndALateSkipDoesNothing) {
    scene->startLottery();
    advance(1);
    EXPECT_TRUE(skeleton("SPINE_TRAINER")->isVisible());
    EXPECT_EQ(skeleton("SPINE_TRAINER")->getCurrentAnimationName(), "idle_5");
    advance(4.1);  // the delivery ends at 5 s
    EXPECT_TRUE(button("Button_Lottery_Tap")->isVisible());
    EXPECT_FALSE(scene->skipLotteryEnabled);

    scene->onClick(button("Button_Lottery_Tap"));
    EXPECT_EQ(skeleton("LOTTERY")->getCurrentAnimationName(), "lottery_box_open");
    EXPECT_FALSE(button("Button_Lottery_Tap")->isVisible());
    scene->onClick(button("Button_Skip_Lottery"));  // already past: the box stays open
    EXPECT_EQ(skeleton("LOTTERY")->getCurrentAnimationName(), "lottery_box_open");
    EXPECT_FALSE(button("Button_Lottery_Tap")->isVisible());
    advance(2.1);
    EXPECT_FALSE(visible("Node_Lottery"));
}

TEST_F(GameSceneLotteryTest, OnlyTheSecondDeliveryZoomsInAndBackOut) {
    startDelivery(2);
    EXPECT_GT(largestScale(5.0), 1.85f);
    advance(1);
    EXPECT_FLOAT_EQ(lottery()->getScaleX(), 1.0f);

    // The same animation's zoom events under another delivery number change nothing.
    startDelivery(2);
    scene->deliverNum = 3;
    EXPECT_FLOAT_EQ(largestScale(5.0), 1.0f);
}

}  // namespace
