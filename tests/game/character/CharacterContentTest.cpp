// The bundled character files hold every name the game asks for: each member dressed at
// every grade and the trainer come up without a single unknown-name line, and both
// skeletons play every animation the game and its data name.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "CharacterTestSupport.h"
#include "engine/skeleton/SkeletonData.h"
#include "engine/skeleton/SkeletonDrawList.h"

namespace {

using namespace chartest;

// The lowest and highest drawn y of a skeleton in its parent's space.
std::pair<float, float> drawnSpan(bw::SkeletonNode* s) {
    s->getSkeleton().updateWorldTransform();
    bw::SkeletonDrawList list;
    bw::buildDrawList(s->getSkeleton(), bw::Affine{}, {255, 255, 255, 255}, list);
    float low = 1e9f, high = -1e9f;
    for (const bw::Vertex& v : list.vertices) {
        low = std::min(low, v.position.y);
        high = std::max(high, v.position.y);
    }
    return {low + s->getPositionY(), high + s->getPositionY()};
}

TEST_F(CharacterTest, OnTheMenuTheTrainersHeadStaysClearBelowTheMembersFeet) {
    // The member stands behind, 590 up; the trainer in front at the origin. Measured on the
    // pictures' quads (their clear margins included) without the trainer's arms (raised
    // hands may cross the member's legs) and without the member's floor shadow, through the
    // idles both play on the menu.
    buildStage();
    ASSERT_TRUE(member() && trainer());
    float memberFeet = 1e9f, trainerTop = -1e9f;
    for (int i = 0; i < 80; ++i) {
        advance(0.25);
        for (const char* limb : {"arm_left", "arm_right"})
            for (int seg = 1; seg <= 3; ++seg) trainer()->setAttachment(std::string(limb) + "_" + std::to_string(seg) + "_0", "");
        member()->setAttachment("shadow", "");
        memberFeet = std::min(memberFeet, drawnSpan(member()).first);
        trainerTop = std::max(trainerTop, drawnSpan(trainer()).second);
    }
    // 20 units are 14 design pixels at the menu's 0.7, between the quads' edges; the drawn
    // head and shoes sit further apart than their quads.
    EXPECT_GT(memberFeet - trainerTop, 20.f) << "trainer top " << trainerTop << ", member feet " << memberFeet;
}

TEST_F(CharacterTest, EveryBuildAtEveryGradeEveryFaceAndTheTrainerDressWithoutAnUnknownName) {
    bw::LogCapture logs;
    // Members 0, 1 and 2 wear body types 1, 2 and 3: each build at every grade and the next.
    for (int m = 0; m < 3; ++m) {
        setChapterMember(1, m);
        for (int g = 0; g <= 7; ++g) {
            setGrades(g, g, g, g, g);
            auto s = layer_.createCharacter(false, 1);
            for (int muscle = 0; muscle < 5; ++muscle) layer_.setMuscle(muscle, true, s.get(), false, 1);
        }
    }
    // Every member's face, at the chapter's goal grades.
    for (int m = 0; m < 16; ++m) {
        setChapterMember(1, m);
        layer_.createCharacter(true, 1);
    }
    layer_.createTrainer();
    for (const std::string& line : logs.lines()) ADD_FAILURE() << line;
}

TEST_F(CharacterTest, BothSkeletonsHoldEveryAnimationTheGameAndItsDataName) {
    std::vector<std::string> names;
    for (int i = 1; i <= 5; ++i) names.push_back("idle_" + std::to_string(i));
    for (int i = 1; i <= 5; ++i) names.push_back("swag_" + std::to_string(i));
    for (int i = 1; i <= 3; ++i) names.push_back("hurray_" + std::to_string(i));
    names.push_back("cheerup_1");
    for (const std::string& name : DataManager::getInstance()->charAniFiles)
        if (!name.empty()) names.push_back(name);
    ASSERT_GT(names.size(), 40u) << "the animation names file did not load";

    for (const char* file : {"spine/member", "spine/trainer"}) {
        auto data = bw::loadSkeletonData(std::string(file) + ".json", std::string(file) + ".atlas");
        ASSERT_FALSE(data->bones.empty()) << file;
        for (const std::string& name : names) {
            const bw::Animation* animation = data->findAnimation(name);
            EXPECT_TRUE(animation && animation->getDuration() > 0) << file << " lacks \"" << name << "\"";
        }
    }
}

}  // namespace
