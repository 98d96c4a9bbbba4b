// The stage characters: the idle cycle, muscles by grade with the bones they move, faces
// by member, and what happens with broken or missing character content.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "CharacterTestSupport.h"
#include "character/CharacterTables.h"

namespace {

using namespace chartest;

// Stage tests build the whole scene, let idles run out or call the completion handlers by hand,
// and read the playing animation and idleCount. Character tests set the chapter's member and the
// five grades first, because creating a character reads them, and then look at slots, bone
// positions and IK targets. Broken-content tests change the search path before the character files
// are loaded and count the log lines that follow.
float boneX(bw::SkeletonNode* s, const char* bone) { return s->findBone(bone)->getPose().x; }
float setupX(bw::SkeletonNode* s, const char* bone) { return s->findBone(bone)->getSetupPose().x; }

// ---- Idle cycle.

TEST_F(CharacterTest, TheFirstTwoIdleRequestsAreTheMembersIdleOneAndTheTrainersRandomIdle) {
    buildStage();
    ASSERT_TRUE(member() && trainer());
    EXPECT_EQ(member()->getCurrentAnimationName(), "idle_1");
    const std::string t = trainer()->getCurrentAnimationName();
    // The trainer's idle is picked at random from 2 to 4, so any of the three will do.
    EXPECT_TRUE(t == "idle_2" || t == "idle_3" || t == "idle_4") << t;
    // One count for each idle request: the member's at 0, the trainer's at 1. An even count means
    // idle_1, an odd one a random idle.
    EXPECT_EQ(layer->idleCount, 2);
    // An idle plays once; its completion is what asks for the next one.
    EXPECT_FALSE(member()->getCurrent()->getLoop());
    // Stage placement: member in front of the trainer, the dimmer above both, hidden.
    EXPECT_FLOAT_EQ(characterNode->getScale(), 0.7f);
    EXPECT_EQ(member()->getLocalZOrder(), 0);
    EXPECT_EQ(trainer()->getLocalZOrder(), 1);
    bw::Node* blue = characterNode->getChildByName("blue_on");
    EXPECT_FALSE(blue->isVisible());
    EXPECT_EQ(blue->getLocalZOrder(), 2);
}

TEST_F(CharacterTest, IdlesKeepAlternatingOnVirtualTimeAndNeverLoop) {
    buildStage();
    std::set<std::string> seen;
    for (int i = 0; i < 40; ++i) {
        advance(0.5);
        seen.insert(member()->getCurrentAnimationName());
        seen.insert(trainer()->getCurrentAnimationName());
        EXPECT_FALSE(member()->getCurrent()->getLoop());
    }
    EXPECT_TRUE(seen.count("idle_1"));
    // The names are compared as text: "idle_5" and "swag_1" sort after "idle_4", and a bare "idle"
    // sorts before "idle_1", so these would fail.
    for (const std::string& name : seen) EXPECT_TRUE(name >= "idle_1" && name <= "idle_4") << name;
    EXPECT_GT(layer->idleCount, 10);
}

TEST_F(CharacterTest, IdleCompletions) {
    buildStage();
    struct Case {
        const char* played;
        const char* expectAfter;  // nullptr: a new idle by the parity rule
        bool countGrows;
    };
    // The rows run on one stage and the count carries over. It is 2 after the stage is built, the
    // first two rows leave it alone, and idle_3 then finds an even 2, so idle_1 follows and the
    // count becomes 3.
    const Case cases[] = {
        {"idle_7", "idle_7", false},   // above 4: plays again
        {"idle_5", "idle_5", false},
        {"idle_3", nullptr, true},     // 4 or less: a new idle
        {"swag_1", "swag_1", false},   // other animations are the screen's business
    };
    for (const Case& c : cases) {
        // Played on the node itself, past the layer, so only the completion call below can change
        // the count.
        member()->setAnimation(0, c.played, false);
        const int before = layer->idleCount;
        layer->onComplete(*member()->getCurrent());
        EXPECT_EQ(layer->idleCount, before + (c.countGrows ? 1 : 0)) << c.played;
        const std::string now = member()->getCurrentAnimationName();
        if (c.expectAfter) {
            EXPECT_EQ(now, c.expectAfter) << c.played;
        } else {
            EXPECT_EQ(now, before % 2 == 0 ? "idle_1" : now) << c.played;
            EXPECT_TRUE(now >= "idle_1" && now <= "idle_4") << now;
        }
    }
    // The trainer's completions drive the trainer.
    trainer()->setAnimation(0, "idle_6", false);
    layer->onComplete2(*trainer()->getCurrent());
    EXPECT_EQ(trainer()->getCurrentAnimationName(), "idle_6");
}

TEST_F(CharacterTest, AnIdleAboveFourRepeatsUntilAScreenPlaysSomethingElse) {
    buildStage();
    // The last argument picks the character by node name: SPINE is the member, SPINE_TRAINER the
    // trainer.
    layer->setAnimation("idle_5", false, 1.0f, "SPINE");
    advance(4.0);  // several lengths of idle_5
    EXPECT_EQ(member()->getCurrentAnimationName(), "idle_5");
    layer->setAnimation("squat_go", false, 1.0f, "SPINE");
    advance(2.0);
    EXPECT_EQ(member()->getCurrentAnimationName(), "squat_go");  // held, not replaced by an idle
}

TEST_F(CharacterTest, IdleIgnoresLoopWhileOtherAnimationsKeepItAndTheTimeScale) {
    buildStage();
    // The loop flag is dropped for an idle, but the speed of 1.5 still reaches the skeleton.
    layer->setAnimation("idle", true, 1.5f, "SPINE");
    EXPECT_FALSE(member()->getCurrent()->getLoop());
    EXPECT_FLOAT_EQ(member()->getTimeScale(), 1.5f);
    layer->setAnimation("walk_in", true, 1.0f, "SPINE_TRAINER");
    EXPECT_EQ(trainer()->getCurrentAnimationName(), "walk_in");
    EXPECT_TRUE(trainer()->getCurrent()->getLoop());
}

TEST_F(CharacterTest, AnAnimationNamedIdleUnderscoreReadsZeroAndAsksForANewIdle) {
    // A small skeleton file whose animation is named exactly "idle_".
    const std::string dir = bw::test::makeTempDir("brawnly-chars");
    std::filesystem::create_directories(dir + "/spine");
    std::ofstream(dir + "/spine/odd.json")
        << R"({"bones":[{"name":"root"}],"animations":{"idle_":{"duration":0.1},"idle_1":{"duration":1}}})";
    std::ofstream(dir + "/spine/odd.atlas") << R"({"pages":[]})";
    bw::FileUtils::getInstance()->addSearchPath(dir, true);
    buildStage();
    // The layer finds its characters by name, so the old SPINE has to go before the new node takes
    // that name.
    member()->removeFromParent();
    auto odd = bw::SkeletonNode::create("spine/odd.json", "spine/odd.atlas", 1.0f);
    odd->setName("SPINE");
    bw::SkeletonNode* node = characterNode->addChild(std::move(odd));
    // A node made outside the layer does not report completions to it until this call. Without it
    // idle_ would end and nothing would follow.
    layer->setListeners(node);
    // The count must be even: 4 asks for idle_1, which this file has. An odd count would pick from
    // idle_2 to idle_4, which it lacks.
    layer->idleCount = 4;
    node->setAnimation(0, "idle_", false);
    // 0.2 is past the 0.1 of idle_ and well short of the 1 of idle_1, so this node completes just
    // once.
    advance(0.2);
    EXPECT_EQ(node->getCurrentAnimationName(), "idle_1");
    EXPECT_EQ(layer->idleCount, 5);
    std::filesystem::remove_all(dir);
}

// ---- Muscles.

TEST_F(CharacterTest, ChestGradeThreeOnBodyTypeOneMovesBothArmsOut) {
    // The grades are given in the order left arm, right arm, chest, left leg, right leg; the
    // muscle numbers 0 to 4 follow the same order.
    setGrades(0, 0, 3, 0, 0);  // member 0 has body type 1
    auto s = layer_.createCharacter(false, 1);
    EXPECT_EQ(s->getSkeleton().getSkinName(), "type1");
    // Each grade has a slot of its own, while the attachment in it keeps the name ending in 0.
    // Showing grade 3 therefore fills body_chest_3 and leaves the slots below it empty.
    EXPECT_EQ(shown(s.get(), "body_chest_3"), "body_chest_0");
    for (int g = 0; g < 3; ++g) EXPECT_EQ(shown(s.get(), "body_chest_" + std::to_string(g)), "") << g;
    EXPECT_FLOAT_EQ(boneX(s.get(), "arm_left_bone_"), -57.84f);
    // The offset has to be in the setup pose too, so that a bone put back to its setup pose keeps
    // the place the muscles gave it.
    EXPECT_FLOAT_EQ(setupX(s.get(), "arm_left_bone_"), -57.84f);
    EXPECT_FLOAT_EQ(boneX(s.get(), "arm_right_bone_"), 53.36f);
    EXPECT_FLOAT_EQ(setupX(s.get(), "arm_right_bone_"), 53.36f);
}

TEST_F(CharacterTest, PlusOneOnTheLeftArmOfBodyTypeTwoShowsTheNextGradeAndUsesItsRow) {
    setChapterMember(1, 1);  // body type 2
    setGrades(6, 0, 0, 0, 0);
    auto s = layer_.createCharacter(false, 1);
    EXPECT_EQ(s->getSkeleton().getSkinName(), "type2");
    // The first true asks for one grade above the saved one: 6 + 1 = 7. All three arm segments and
    // the arm bone's offset go by 7.
    layer_.setMuscle(0, true, s.get(), false, 1);
    EXPECT_FLOAT_EQ(boneX(s.get(), "arm_left_bone_"), -47.83f);
    for (int seg = 1; seg <= 3; ++seg) {
        const std::string part = "arm_left_" + std::to_string(seg) + "_";
        EXPECT_EQ(shown(s.get(), part + "7"), part + "0");
        for (int g = 0; g < 7; ++g) EXPECT_EQ(shown(s.get(), part + std::to_string(g)), "") << part << g;
    }
    // The saved grade is untouched: showing the next grade is not growing.
    EXPECT_EQ(DataManager::getInstance()->getMuscleGrade(0, true), 6);
}

TEST_F(CharacterTest, ChestAtGradeSevenPlusOneChangesNothing) {
    setGrades(2, 2, 7, 1, 1);
    auto s = layer_.createCharacter(false, 1);
    const float left = boneX(s.get(), "arm_left_bone_"), right = boneX(s.get(), "arm_right_bone_");
    // 7 is the last grade, so one more is held at 7 and the same table entry is used.
    layer_.setMuscle(2, true, s.get(), false, 1);
    EXPECT_EQ(shown(s.get(), "body_chest_7"), "body_chest_0");
    EXPECT_FLOAT_EQ(boneX(s.get(), "arm_left_bone_"), left);
    EXPECT_FLOAT_EQ(boneX(s.get(), "arm_right_bone_"), right);
    // The table is read by arm grade, then chest grade: left arm 2 and chest 7.
    EXPECT_FLOAT_EQ(left, character::kArmLeftOther[2][7]);
}

TEST_F(CharacterTest, LegsMoveTheirBonesAndIkTargetsAndThePelvisFollowsTheBiggerLeg) {
    setGrades(0, 0, 0, 0, 5);
    auto s = layer_.createCharacter(false, 1);
    // The left leg is 0 and the right 5, and the pelvis takes the larger.
    EXPECT_EQ(shown(s.get(), "body_pelvis_5"), "body_pelvis_0");
    for (int g = 0; g < 5; ++g) EXPECT_EQ(shown(s.get(), "body_pelvis_" + std::to_string(g)), "") << g;
    EXPECT_FLOAT_EQ(boneX(s.get(), "leg_left_bone_"), -19.78f);
    EXPECT_FLOAT_EQ(boneX(s.get(), "leg_right_bone_"), 34.f);
    // Each foot's IK target follows its own leg's grade, so the two sides differ here.
    EXPECT_EQ(s->findIkConstraint("ik_left")->getTarget().getName(), "ik_left_0");
    EXPECT_EQ(s->findIkConstraint("ik_right")->getTarget().getName(), "ik_right_5");
    // A wider stance: the right foot stands further out than at grade 0.
    EXPECT_GT(s->getBoneWorldPosition("leg_right_3").x, s->getBoneWorldPosition("ik_right_0").x);
}

TEST_F(CharacterTest, GoalGradesShowTheChaptersGoalWhateverTheSavedGrades) {
    setChapterMember(2, 3);
    // With the saved grades at 0, a grade above 0 on the character can only come from the goals.
    setGrades(0, 0, 0, 0, 0);
    DataManager* data = DataManager::getInstance();
    auto s = layer_.createCharacter(true, 2);
    EXPECT_EQ(s->getSkeleton().getSkinName(), "type" + std::to_string(data->getMemberBodyType(2)));
    const char* parts[5] = {"arm_left_1_", "arm_right_1_", "body_chest_", "leg_left_1_", "leg_right_1_"};
    bool anyAboveZero = false;
    for (int m = 0; m < 5; ++m) {
        const int goal = data->getChapterGoalTier(m, 2);
        anyAboveZero |= goal > 0;
        EXPECT_NE(shown(s.get(), parts[m] + std::to_string(goal)), "") << m;
        // At goal 0 the slot ending in 0 is the one shown, so it is expected to be empty only
        // above that.
        if (goal > 0) {
            EXPECT_EQ(shown(s.get(), parts[m] + std::string("0")), "") << m;
        }
    }
    EXPECT_TRUE(anyAboveZero) << "chapter 2's goals should be above the starting grades";
    const int legGoal = data->getChapterGoalTier(4, 2);
    EXPECT_EQ(s->findIkConstraint("ik_right")->getTarget().getName(), "ik_right_" + std::to_string(legGoal));
}

TEST_F(CharacterTest, DamagedGradesAreLoggedAndKeptInsideTheTables) {
    bw::LogCapture logs;
    // The right arm's -3 is raised to 0 and the chest's 12 lowered to 7, which gives entry [0][7]
    // below.
    setGrades(0, -3, 12, 0, 0);
    auto s = layer_.createCharacter(false, 1);
    EXPECT_TRUE(logs.contains("outside 0..7"));
    // The arms use the nearest table entries instead of reading past the tables.
    EXPECT_FLOAT_EQ(boneX(s.get(), "arm_right_bone_"), character::kArmRightOther[0][7]);
}

// ---- Faces.

TEST_F(CharacterTest, FacesFollowTheTableByMemberIndex) {
    struct Case {
        int member;
        std::vector<std::string> on, off;
    };
    const Case cases[] = {
        {1, {"glasses_0", "eye_left_1", "hair_front_1"}, {"glasses_1"}},
        {0, {"glasses_1", "nose_1"}, {"glasses_0"}},
        {6, {"eye_left_2", "eye_right_2", "face_diy_3", "nose_3", "face_mark_3", "hair_front_3", "hair_back_3",
             "glasses_3"},
         {"eye_left_3", "face_diy_2"}},
        {12, {"eye_left_1", "face_diy_3", "nose_4", "face_mark_4", "hair_front_2", "glasses_3"}, {"nose_1"}},
    };
    for (const Case& c : cases) {
        setChapterMember(1, c.member);
        auto s = layer_.createCharacter(false, 1);
        for (const std::string& slot : c.on) {
            // Cuts the number off the slot name: "eye_left_2" becomes "eye_left", whose attachment
            // is "eye_left_0".
            const std::string feature = slot.substr(0, slot.rfind('_'));
            EXPECT_EQ(shown(s.get(), slot), feature + "_0") << "member " << c.member << " " << slot;
        }
        for (const std::string& slot : c.off) EXPECT_EQ(shown(s.get(), slot), "") << "member " << c.member << " " << slot;
    }
}

TEST_F(CharacterTest, EveryMemberLooksLikeNoOtherByFaceAndBuild) {
    // The first eight rows repeat faces (rows 1, 2 and 4; rows 5 and 7), so those members
    // differ by body type (build, skin and outfit); the later rows are faces of their own.
    std::set<std::vector<int>> rows, looks;
    DataManager* data = DataManager::getInstance();
    for (int m = 0; m < character::kFaceRowCount; ++m) {
        std::vector<int> row(character::kFaceTable[m], character::kFaceTable[m] + character::kFaceFeatureCount);
        if (m >= 8) {
            EXPECT_FALSE(rows.count(row)) << "member " << m << " repeats an earlier face";
        }
        rows.insert(row);
        // The body type is added only after the bare row went into rows, so rows compares faces
        // and looks compares face and build together.
        row.push_back(data->memberBodyType[m]);
        EXPECT_TRUE(looks.insert(row).second) << "member " << m << " looks like an earlier member";
    }
}

// ---- The trainer.

TEST_F(CharacterTest, TheTrainerWearsItsFixedLook) {
    auto t = layer_.createTrainer();
    EXPECT_EQ(t->getName(), "SPINE_TRAINER");
    EXPECT_EQ(t->getSkeleton().getSkinName(), "basic");
    for (const char* slot : {"face_0", "body_pelvis_0", "body_chest_0", "arm_right_1_0", "leg_left_3_0", "ear_1_0",
                             "ear_1_1a", "ear_1_4a", "hair_front_0", "glasses_0"})
        EXPECT_NE(shown(t.get(), slot), "") << slot;
    // These two slots hold attachments that are not named after the slot.
    EXPECT_EQ(shown(t.get(), "eye_left_0"), "eye_0");
    EXPECT_EQ(shown(t.get(), "ear_1_0"), "ear_1_1");
}

// ---- Broken content: one line naming what is missing, and the game goes on.

TEST_F(CharacterTest, AMissingAnimationIsLoggedOnceAndTheCharacterKeepsItsPose) {
    buildStage();
    bw::LogCapture logs;
    // Asked for three times, the missing name may be logged only once.
    for (int i = 0; i < 3; ++i) {
        layer->setAnimation("moonwalk", false, 1.0f, "SPINE");
        advance(0.2);
    }
    EXPECT_EQ(logs.count("moonwalk"), 1);
    EXPECT_EQ(member()->getCurrentAnimationName().rfind("idle_", 0), 0u);
}

TEST_F(CharacterTest, MissingSkeletonFilesLeaveEmptyCharactersAndOneLineEach) {
    const std::string dir = bw::test::makeTempDir("brawnly-chars");
    // With the old paths still in place the bundled characters would be found and nothing would be
    // missing.
    bw::FileUtils::getInstance()->clearSearchPaths();
    bw::FileUtils::getInstance()->addSearchPath(dir);
    bw::LogCapture logs;
    buildStage();
    ASSERT_TRUE(member() && trainer());
    advance(1.0);
    EXPECT_EQ(logs.count("spine/member.json"), 1) << logs.lines().front();
    EXPECT_EQ(logs.count("spine/trainer.json"), 1);
    std::filesystem::remove_all(dir);
}

TEST_F(CharacterTest, AnIncompleteSkeletonNamesEachMissingPieceOnce) {
    // A member file with a body but no skins, no chest slots and no animations.
    const std::string dir = bw::test::makeTempDir("brawnly-chars");
    std::filesystem::create_directories(dir + "/spine");
    std::ofstream(dir + "/spine/member.json")
        << R"({"bones":[{"name":"root"},{"name":"head","parent":"root"}],"slots":[{"name":"face_0","bone":"head"}]})";
    std::ofstream(dir + "/spine/member.atlas") << R"({"pages":[]})";
    // The true puts the folder ahead of the bundled one, so its member.json is the one loaded.
    bw::FileUtils::getInstance()->addSearchPath(dir, true);
    bw::LogCapture logs;
    // The second character meets the same gaps, and they must not be logged again.
    for (int i = 0; i < 2; ++i) layer_.createCharacter(false, 1);
    EXPECT_EQ(logs.count("\"type1\""), 1);
    EXPECT_EQ(logs.count("\"body_chest_0\""), 1);
    EXPECT_EQ(logs.count("\"face_0/face_0\""), 1);  // the slot exists, its attachment does not
    EXPECT_EQ(logs.count("\"ik_left\""), 1);
    std::filesystem::remove_all(dir);
}

TEST_F(CharacterTest, WithoutTheCharacterHolderTheLayerLogsAndStaysEmpty) {
    bw::Director::getInstance()->runWithScene(bw::Scene::create());
    auto* l = bw::Director::getInstance()->getRunningScene()->addChild(CharacterLayer::create());
    bw::LogCapture logs;
    // A bare scene has no node to hold the characters, so this has to leave characterNode null.
    l->initData();
    EXPECT_EQ(l->characterNode, nullptr);
    EXPECT_TRUE(logs.contains("GameScene"));
    l->setAnimation("idle", false, 1.0f, "SPINE");  // nothing to play on, nothing breaks
    advance(0.5);
}

}  // namespace
