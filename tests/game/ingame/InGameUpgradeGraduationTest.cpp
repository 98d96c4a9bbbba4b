// The muscle upgrade (bar sums, the fill over the screen, what the button saves) and the
// graduation, photo and new-member screens (one skeleton each, never stacked; the photo
// kept as a PNG).
#include <filesystem>
#include <fstream>
#include <utility>

#include "PanelTestSupport.h"
#include "engine/app/Director.h"
#include "engine/render/SdlRenderer.h"
#include "engine/skeleton/SkeletonNode.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/ui/LoadingBar.h"
#include "ingame/InGamePanels.h"
#include "scene/GameScene.h"

namespace {

// Counts direct children only, adding each comparison as 0 or 1. `parent` must not be null.
int childrenNamed(const bw::Node* parent, const std::string& name) {
    int n = 0;
    for (bw::Node* child : parent->getChildren()) n += child->getName() == name;
    return n;
}

// Width and height from a PNG's header.
std::pair<int, int> pngSize(const std::filesystem::path& file) {
    // A file that cannot be opened or is too short leaves zeros in the header, so the size comes
    // out wrong and the comparison fails.
    std::ifstream in(file, std::ios::binary);
    unsigned char header[24] = {};
    in.read(reinterpret_cast<char*>(header), sizeof header);
    // Joins four bytes, highest first, as PNG stores its numbers. Width and height sit at 16 and
    // 20, behind the 8-byte signature and the length and type of the first chunk.
    auto word = [&](int at) { return header[at] << 24 | header[at + 1] << 16 | header[at + 2] << 8 | header[at + 3]; };
    return {word(16), word(20)};
}

// Fixture for the screens that follow a completed level: upgrade, graduation, photo and new
// member.
class InGameUpgradeGraduationTest : public paneltest::PanelTest {
protected:
    // The newest level 1 grows muscle 2 by one grade in a chapter of four such levels.
    void SetUp() override {
        PanelTest::SetUp();
        // With four muscle levels in the chapter, each upgrade is worth a quarter of the bar,
        // which gives the 25 and 75 expected below.
        data().chapterMuscleUpCount[0] = 4;
        data().levels[0].muscleType = 2;
        data().levels[0].muscleUp = 1;
        data().setLevel(1);
    }
    float barPercent() const { return get<bw::LoadingBar>("Progress")->getPercent(); }
    // The member holder of a panel.
    bw::Node* holder(const char* panel) const {
        bw::Node* root = layer->getChildByName(panel);
        // The photo screen's holder is looked up below Panel_Photo, the others from the panel's
        // root.
        if (std::string(panel) == "SNS") root = root->findDescendant("Panel_Photo");
        return root ? root->findDescendant("Node_Character") : nullptr;
    }
};

TEST(UpgradeBarSums, EachUpgradeFillsItsShareAndTheChapterEndFillsTheBar) {
    struct Case {
        const char* what;
        int total, done, levels, levelsDone;
        float start, target;
    };
    // With 4 muscle levels and 3 done the bar runs from 3/4 to 4/4, so 75 to 100. In the third
    // case the share alone would end at 50, but 9 of 10 levels are done, so this one closes the
    // chapter and the target is 100. The last case has a total of zero, where a share cannot be
    // computed by division.
    const Case cases[] = {
        {"first of four", 4, 0, 10, 0, 0, 25},
        {"fourth of four", 4, 3, 10, 7, 75, 100},
        {"the chapter's last level fills it", 4, 1, 10, 9, 25, 100},
        {"a chapter without muscle levels", 0, 0, 5, 1, 0, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const panels::UpgradeBar bar = panels::upgradeBar(c.total, c.done, c.levels, c.levelsDone);
        EXPECT_FLOAT_EQ(bar.start, c.start);
        EXPECT_FLOAT_EQ(bar.target, c.target);
        // A step of zero would leave the bar short of its target for good.
        EXPECT_GT(bar.step, 0);
    }
}

TEST_F(InGameUpgradeGraduationTest, TheBarFillsWhileTheMemberPosesAndTheButtonSavesOnce) {
    // Read before the upgrade, since the test is about the difference of one grade and not about
    // the starting grade.
    const int grade = data().getMuscleGrade(1, true);
    layer->showUpgrade(true);
    runFrames(1);
    // The tolerance leaves room for what the first frame already adds.
    EXPECT_NEAR(barPercent(), 0, 1.5f);
    advance(0.6);
    EXPECT_GT(barPercent(), 5);
    EXPECT_LT(barPercent(), 25);
    // The button stays away until the bar is full, so the upgrade cannot be saved half way.
    EXPECT_FALSE(visible("Button_Upgrade"));
    advance(0.7);
    EXPECT_FLOAT_EQ(barPercent(), 25);
    EXPECT_TRUE(visible("Button_Upgrade"));

    ASSERT_TRUE(release("Button_Upgrade"));
    EXPECT_FALSE(visible("Upgrade"));
    EXPECT_EQ(data().getMuscleGrade(1, true), grade + 1);
    EXPECT_EQ(data().getLevel(), 2);
    // One press moves the grade, the level, the chapter's level count and its muscle count
    // together, each by one.
    EXPECT_EQ(data().getChapterLevel(), 1);
    EXPECT_EQ(data().getMuscleUp(), 1);
    // release() hands the touch straight to the layer, so it reaches the handler even though the
    // button is hidden. Unchanged values therefore show that the handler itself refuses the second
    // press.
    ASSERT_TRUE(release("Button_Upgrade"));  // hidden now: a second press saves nothing
    EXPECT_EQ(data().getMuscleGrade(1, true), grade + 1);
    EXPECT_EQ(data().getLevel(), 2);

    // The fourth upgrade runs from 75 to 100.
    for (int i = 0; i < 2; ++i) data().addMuscleUp();
    // The button saved one upgrade and the loop added two: 3 of 4 done, so the bar starts at 75.
    layer->showUpgrade(true);
    runFrames(1);
    EXPECT_NEAR(barPercent(), 75, 1.5f);
    advance(1.3);
    EXPECT_FLOAT_EQ(barPercent(), 100);
}

TEST_F(InGameUpgradeGraduationTest, TheChaptersLastUpgradeGraduatesAndMovesToTheNextChapter) {
    data().setOpenNewMember(1, true);
    const int levels = data().getChapterTotalLevel(0);
    ASSERT_GE(levels, 2);
    // Stops one short of the chapter's total, so that the upgrade below finishes its last level.
    for (int i = 0; i < levels - 1; ++i) data().addChaperLevel();
    layer->showUpgrade(true);
    advance(1.3);
    ASSERT_TRUE(release("Button_Upgrade"));
    EXPECT_TRUE(visible("Graduation"));
    EXPECT_FALSE(visible("Upgrade"));
    // The next chapter is saved as reached; it becomes current when its member joins.
    EXPECT_EQ(bw::KeyValueStore::getInstance()->getIntegerForKey("SAVE_CHAPTER", 0), 2);
    // Both counts belong to a chapter and start again at zero for the next one.
    EXPECT_EQ(data().getChapterLevel(), 0);
    EXPECT_EQ(data().getMuscleUp(), 0);
}

TEST_F(InGameUpgradeGraduationTest, EachScreenHoldsOneFreshSkeletonAndClosingRemovesIt) {
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        // Shown twice without closing in between: the second call has to replace the skeleton and
        // not add another.
        layer->showGraduation(true);
        EXPECT_EQ(childrenNamed(holder("Graduation"), "SPINE"), 1);
    }
    layer->showGraduation(false);
    EXPECT_EQ(childrenNamed(holder("Graduation"), "SPINE"), 0);
    // Opening again after a close must build a new skeleton, as the old one is gone.
    layer->showGraduation(true);
    EXPECT_EQ(childrenNamed(holder("Graduation"), "SPINE"), 1);

    // The graduation photo in both calls; the new member's arrival twice.
    layer->showSNS(true, true, true);
    layer->showSNS(true, true, true);
    EXPECT_EQ(childrenNamed(holder("SNS"), "SPINE"), 1);
    for (int round = 0; round < 2; ++round) layer->showNewMember(true);
    EXPECT_EQ(childrenNamed(holder("NewMember"), "SPINE"), 1);
    // The door is a second skeleton on this screen, kept outside the member's holder, so it is
    // counted separately.
    EXPECT_EQ(childrenNamed(layer->getChildByName("NewMember")->getChildByName("Node_Spine"), "new_door"), 1);
    layer->showNewMember(false);
    EXPECT_EQ(childrenNamed(holder("NewMember"), "SPINE"), 0);
    layer->showSNS(false, false, false);
    EXPECT_EQ(childrenNamed(holder("SNS"), "SPINE"), 0);
}

TEST_F(InGameUpgradeGraduationTest, AfterTheGraduationBothPhotoButtonsLeadToTheLotteryAndShareKeepsAPng) {
    // Saving a photo needs something to draw with. The offscreen target is 270 by 480 pixels, a
    // quarter of 1080 by 1920.
    auto renderer = bw::SdlRenderer::createOffscreen(270, 480);
    ASSERT_NE(renderer, nullptr);
    // The director gets a plain pointer while this test owns the renderer, so it is taken back
    // further down, before the renderer is destroyed.
    bw::Director::getInstance()->setRenderer(renderer.get());
    layer->showGraduation(true);
    advance(0.2);
    auto* tap = get<bw::Widget>("Button_Graduation");
    ASSERT_NE(tap, nullptr);
    layer->onClick(tap);
    EXPECT_FALSE(visible("Graduation"));
    EXPECT_TRUE(visible("SNS"));
    EXPECT_TRUE(visible("Button_Share_No"));

    // Noted before the press to show that the amount is the same afterwards.
    const int gold = data().getGold();
    ASSERT_TRUE(release("Button_Share"));
    EXPECT_FALSE(visible("SNS"));
    EXPECT_TRUE(visible("Node_Lottery"));
    EXPECT_EQ(data().getGold(), gold);  // sharing pays nothing
    const std::filesystem::path photo =
        std::filesystem::path(saveDir()) / "photos" / ("chapter_" + std::to_string(data().getCurrentChapter()) + "_1.png");
    EXPECT_TRUE(std::filesystem::exists(photo)) << photo;
    // The photo area only: its size in the renderer's pixels (a quarter of design units here).
    const bw::Size area = node("Panel_Photo")->getContentSize();
    // Comparing with the panel's size and not the screen's proves that the picture was cropped.
    // The division drops fractions of a pixel.
    EXPECT_EQ(pngSize(photo), std::make_pair(static_cast<int>(area.width / 4), static_cast<int>(area.height / 4)));
    EXPECT_TRUE(logs.contains("photo: saved " + photo.string()));
    bw::Director::getInstance()->setRenderer(nullptr);

    // Go on without sharing: no second photo.
    scene->getChildByName("GameScene")->findDescendant("Node_Lottery")->setVisible(false);
    layer->showSNS(true, true, true);
    ASSERT_TRUE(release("Button_Share_No"));
    EXPECT_TRUE(visible("Node_Lottery"));
    // Counts the entries of the folder: still just the picture from the share button.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(photo.parent_path()), {}), 1);
}

TEST_F(InGameUpgradeGraduationTest, AfterANewMemberArrivesTheGoButtonStartsPlay) {
    // Sets newMemberJoined, the flag that marks this photo screen as following an arrival and not
    // a graduation.
    layer->setNewMember();
    EXPECT_TRUE(layer->newMemberJoined);
    layer->showNewMember(true);
    advance(0.6);
    auto* skip = get<bw::Widget>("Button_Skip_NewMember");
    ASSERT_NE(skip, nullptr);
    layer->onClick(skip);
    advance(2.6);
    EXPECT_FALSE(visible("NewMember"));
    EXPECT_TRUE(visible("SNS"));
    // After an arrival there is no way past the photo other than the share button, which is
    // checked only after a further two seconds.
    EXPECT_FALSE(visible("Button_Share_No"));
    advance(2);
    ASSERT_TRUE(visible("Button_Share"));
    ASSERT_TRUE(release("Button_Share"));
    EXPECT_FALSE(visible("SNS"));
    // Cleared on leaving, so a later graduation photo is not taken for an arrival.
    EXPECT_FALSE(layer->newMemberJoined);
    EXPECT_FALSE(visible("Node_Lottery"));
    // The same button that keeps a picture after a graduation keeps none here; not even the folder
    // is created.
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(saveDir()) / "photos"));
}

}  // namespace
