// The bundled character files hold every name the game asks for: each member dressed at
// every grade and the trainer come up without a single unknown-name line, and both
// skeletons play every animation the game and its data name.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CharacterTestSupport.h"
#include "engine/skeleton/SkeletonData.h"

namespace {

using namespace chartest;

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
