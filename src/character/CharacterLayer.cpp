/*
 * Builds the member and trainer skeletons piece by piece and keeps them moving. initData finds the
 * stage node and hands over to loadSpine, which creates both, registers the listeners and starts
 * the first idle; from then on a finished idle clip calls back into setAnimation, which starts the
 * next. Dressing puts attachments into named slots and moves bones, with grades and body type read
 * from DataManager and bone positions from the character tables. The layer must already have a
 * parent when initData runs, and without a stage node loadSpine and setAnimation do nothing.
 */
#include "character/CharacterLayer.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "character/CharacterTables.h"
#include "data/DataManager.h"
#include "engine/app/Director.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"

namespace {

constexpr const char* kMemberJson = "spine/member.json";
constexpr const char* kMemberAtlas = "spine/member.atlas";
constexpr const char* kTrainerJson = "spine/trainer.json";
constexpr const char* kTrainerAtlas = "spine/trainer.atlas";
constexpr const char* kMemberName = "SPINE";
constexpr const char* kTrainerName = "SPINE_TRAINER";

// Member muscles 0 to 4 and trainer parts 0 to 4 by part name.
constexpr const char* kMemberParts[5] = {"arm_left", "arm_right", "body_chest", "leg_left", "leg_right"};
// Left and right are swapped against kMemberParts: index 0 is the member's left arm but the
// trainer's right one, so a part index can't be carried from one to the other.
constexpr const char* kTrainerParts[5] = {"arm_right", "arm_left", "body_chest", "leg_right", "leg_left"};
constexpr int kChest = 2;

// "part_n" and "part_a_b", the slot and attachment names of graded pieces.
std::string numbered(const std::string& part, int n) { return part + '_' + std::to_string(n); }

std::string numbered(const std::string& part, int a, int b) { return numbered(part, a) + '_' + std::to_string(b); }

// Shows in `slotName` the attachment `attachmentName` found through that slot.
void dress(bw::SkeletonNode* skeleton, const std::string& slotName, const std::string& attachmentName) {
    // Slot and attachment names often differ: the slot "arm_left_1_4" takes the attachment
    // "arm_left_1_0". A name without a slot is skipped, so a skeleton may lack some pieces.
    bw::Slot* slot = skeleton->findSlot(slotName);
    if (!slot) return;
    slot->setAttachment(skeleton->getAttachment(slotName, attachmentName));
}

void clearSlot(bw::SkeletonNode* skeleton, const std::string& slotName) {
    if (bw::Slot* slot = skeleton->findSlot(slotName)) slot->setAttachment(nullptr);
}

// Moves a bone for good: the live value shows now, the setup value keeps it under animations.
void setBoneX(bw::SkeletonNode* skeleton, const char* boneName, float x) {
    bw::Bone* bone = skeleton->findBone(boneName);
    if (!bone) return;
    bone->setX(x);
    bone->setSetupX(x);
}

// A grade as a table index. Saved grades and the chapter data's tiers should lie in 0..7;
// a damaged save or data file must not reach past the tables.
int tableGrade(int grade, const char* what, int muscle) {
    if (grade >= 0 && grade < character::kGradeCount) return grade;
    bw::log(bw::LogLevel::Error, "character: %s of muscle %d is %d, outside 0..7; using %d", what, muscle, grade,
            std::clamp(grade, 0, character::kGradeCount - 1));
    return std::clamp(grade, 0, character::kGradeCount - 1);
}


// A skeleton whose file could not be loaded has no bones; the loader has named the file
// once, so dressing and playing it are skipped instead of logging every name again.
bool isEmpty(bw::SkeletonNode* skeleton) { return skeleton->getSkeleton().getBones().empty(); }

}  // namespace

std::unique_ptr<CharacterLayer> CharacterLayer::create() {
    auto layer = std::make_unique<CharacterLayer>();
    if (!layer->init()) return nullptr;
    return layer;
}

bool CharacterLayer::init() { return bw::Layer::init(); }

void CharacterLayer::initData() {
    bw::Node* parent = getParent();
    // GameScene is a child of this layer's parent, so it is searched beside the layer, not below
    // it. A break anywhere in the chain leaves characterNode null.
    bw::Node* scene = parent ? parent->getChildByName("GameScene") : nullptr;
    bw::Node* down = scene ? scene->getChildByName("BG_Down") : nullptr;
    characterNode = down ? down->getChildByName("Node_Character") : nullptr;
    if (!characterNode) {
        bw::log(bw::LogLevel::Error, "character: no node %s in the game scene; no characters on stage",
                !scene ? "\"GameScene\"" : !down ? "\"GameScene/BG_Down\"" : "\"GameScene/BG_Down/Node_Character\"");
        return;
    }
    characterNode->setScale(0.7f);
    idleCount = 0;
    loadSpine();
}

void CharacterLayer::loadSpine() {
    if (!characterNode) return;
    auto member = createCharacter(false, -1);
    // The position is set before setAdjustPosY, which multiplies the y already on the node by
    // screenRatio; the other way round, 590 would stay unscaled.
    member->setPosition({0, 590});
    bw::SkeletonNode* memberNode = member.get();
    characterNode->addChild(std::move(member), 0);
    DataManager::getInstance()->setAdjustPosY(memberNode);
    setListeners(memberNode, false);

    if (bw::Node* blue = characterNode->getChildByName("blue_on")) {
        blue->setVisible(false);
        blue->setContentSize(bw::Director::getInstance()->getWinSize());
        blue->setLocalZOrder(2);
    } else {
        bw::log(bw::LogLevel::Error, "character: no node \"blue_on\" in \"Node_Character\"");
    }

    auto trainer = createTrainer();
    trainer->setPosition({0, 0});
    bw::SkeletonNode* trainerNode = trainer.get();
    characterNode->addChild(std::move(trainer), 1);
    setListeners(trainerNode, true);

    // With the counter at 0 the member, asked first, gets "idle_1" and the trainer one of "idle_2"
    // to "idle_4", so the two don't start on the same clip. The listeners are on by now, so the
    // end of these clips already drives the cycle.
    idleCount = 0;
    setAnimation("idle", false, 1.0f, kMemberName);
    setAnimation("idle", false, 1.0f, kTrainerName);
}

std::unique_ptr<bw::SkeletonNode> CharacterLayer::createCharacter(bool useGoal, int chapter) {
    DataManager* data = DataManager::getInstance();
    if (chapter == -1) chapter = data->getCurrentChapter();
    auto node = bw::SkeletonNode::create(kMemberJson, kMemberAtlas, 1.0f);
    node->setName(kMemberName);
    if (isEmpty(node.get())) return node;
    char skin[32];
    // Body type 2 gives the skin "type2"; setMuscle tests the same value to choose the arm tables.
    std::snprintf(skin, sizeof skin, "type%d", data->getMemberBodyType(chapter));
    node->setSkin(skin);

    dress(node.get(), "face_0", "face_0");
    for (const char* ear : {"ear_1_1a", "ear_1_2a", "ear_1_3a", "ear_1_4a"}) dress(node.get(), ear, "ear_0");
    dress(node.get(), "body_pelvis_0", "body_pelvis_0");

    for (int m = 0; m < DataManager::kMuscleCount; ++m) setMuscle(m, false, node.get(), useGoal, chapter);
    setFace(node.get(), chapter);
    return node;
}

std::unique_ptr<bw::SkeletonNode> CharacterLayer::createTrainer() {
    auto node = bw::SkeletonNode::create(kTrainerJson, kTrainerAtlas, 1.0f);
    node->setPosition({0, 0});
    node->setName(kTrainerName);
    if (isEmpty(node.get())) return node;
    node->setSkin("basic");

    dress(node.get(), "face_0", "face_0");
    dress(node.get(), "ear_1_1a", "ear_1_0");
    dress(node.get(), "ear_1_0", "ear_1_1");
    dress(node.get(), "ear_1_2a", "ear_1_0");
    dress(node.get(), "ear_1_4a", "ear_1_0");
    dress(node.get(), "body_pelvis_0", "body_pelvis_0");

    for (int p = 0; p < 5; ++p) setMuscleTrainer(node.get(), p);
    setFaceTrainer(node.get());
    return node;
}

void CharacterLayer::setAnimation(const std::string& name, bool loop, float timeScale, const std::string& nodeName) {
    if (!characterNode) return;
    auto* skeleton = characterNode->getChildByName<bw::SkeletonNode>(nodeName);
    if (!skeleton) {
        bw::log(bw::LogLevel::Error, "character: no skeleton \"%s\" on stage for animation \"%s\"", nodeName.c_str(),
                name.c_str());
        return;
    }
    if (isEmpty(skeleton)) return;
    if (name != "idle") {
        skeleton->setAnimation(0, name, loop);
    } else {
        // An even count gives "idle_1", an odd one a random pick of 2 to 4, so requests alternate
        // between clip 1 and one of the others. `loop` is ignored here because the complete
        // listener, not the track, keeps the idle going.
        const int n = idleCount % 2 == 0 ? 1 : bw::randomInt(2, 4);
        skeleton->setAnimation(0, "idle_" + std::to_string(n), false);
        ++idleCount;
    }
    skeleton->setTimeScale(timeScale);
}

void CharacterLayer::onStart(const bw::TrackEntry&) {}

void CharacterLayer::onEvent(const bw::TrackEntry&, const bw::AnimationEvent&) {}

namespace {

// The idle cycle: after "idle_N", N > 4 plays again and anything else asks for a new idle.
void continueIdle(CharacterLayer& layer, const bw::TrackEntry& entry, const char* nodeName) {
    const std::string& name = entry.getAnimationName();
    // A clip not named "idle_N" ends here without a follow-up; whoever started it must ask for the
    // next one.
    if (name.rfind("idle_", 0) != 0) return;
    // The digits start after the five characters of "idle_". "idle_5" is played again under its
    // own name and leaves idleCount alone, while "idle_3" asks for "idle" and advances it.
    if (std::atoi(name.c_str() + 5) > 4) {
        const std::string again = name;  // the entry is replaced by the call below
        layer.setAnimation(again, false, 1.0f, nodeName);
    } else {
        layer.setAnimation("idle", false, 1.0f, nodeName);
    }
}

}  // namespace

void CharacterLayer::onComplete(const bw::TrackEntry& entry) { continueIdle(*this, entry, kMemberName); }

void CharacterLayer::onComplete2(const bw::TrackEntry& entry) { continueIdle(*this, entry, kTrainerName); }

// Member and trainer need separate complete handlers because the handler supplies the node name
// that the next idle is played on. The lambdas capture the bare `this`, so the layer must outlive
// any skeleton that can still call them.
void CharacterLayer::setListeners(bw::SkeletonNode* skeleton, bool trainer) {
    if (!skeleton) return;
    skeleton->setStartListener([this](const bw::TrackEntry& e) { onStart(e); });
    if (trainer) {
        skeleton->setCompleteListener([this](const bw::TrackEntry& e) { onComplete2(e); });
    } else {
        skeleton->setCompleteListener([this](const bw::TrackEntry& e) { onComplete(e); });
    }
    skeleton->setEventListener([this](const bw::TrackEntry& e, const bw::AnimationEvent& ev) { onEvent(e, ev); });
}

void CharacterLayer::setMuscle(int muscle, bool plusOne, bw::SkeletonNode* skeleton, bool useGoal, int chapter) {
    if (!skeleton) return;
    if (muscle < 0 || muscle >= DataManager::kMuscleCount) {
        bw::log(bw::LogLevel::Error, "character: muscle %d does not exist", muscle);
        return;
    }
    DataManager* data = DataManager::getInstance();
    auto grade = [&](int m) { return useGoal ? data->getChapterGoalTier(m, chapter) : data->getMuscleGrade(m, true); };

    int shown = grade(muscle) + (plusOne ? 1 : 0);
    // One step above the top grade has no piece to show: grade 7 with plusOne gives 8 and the
    // skeleton stays as it is. A negative grade is raised to 0 instead, so `shown` is a valid
    // index for the leg tables below.
    if (shown > 7) return;
    if (shown < 0) shown = tableGrade(shown, "grade", muscle);

    // The grade's own slot is dressed, the smaller grades below it cleared.
    const std::string part = kMemberParts[muscle];
    // The chest is a single piece per grade, arms and legs are three. A left arm at grade 3 with
    // plusOne fills "arm_left_1_4" to "arm_left_3_4" and clears grades 0 to 3 of each. Higher
    // grades aren't cleared, so a skeleton already dressed can be moved up but not down.
    if (muscle == kChest) {
        dress(skeleton, numbered(part, shown), part + "_0");
        for (int g = 0; g < shown; ++g) clearSlot(skeleton, numbered(part, g));
    } else {
        for (int s = 1; s <= 3; ++s) {
            dress(skeleton, numbered(part, s, shown), numbered(part, s, 0));
            for (int g = 0; g < shown; ++g) clearSlot(skeleton, numbered(part, s, g));
        }
    }

    // A bigger chest or arm pushes the arm bones outward.
    const bool type2 = data->getMemberBodyType(chapter) == 2;
    // Both grades count, with plusOne added only to the muscle being set. For body type 2, a left
    // arm at 4 and a chest going from 2 to 3 read kArmLeftType2[4][3], so the bone moves from -19
    // to -28.
    auto armX = [&](int arm, const character::BoneTable& table2, const character::BoneTable& other) {
        const int a = tableGrade(grade(arm) + (plusOne && muscle == arm ? 1 : 0), "arm grade", arm);
        const int c = tableGrade(grade(kChest) + (plusOne && muscle == kChest ? 1 : 0), "chest grade", kChest);
        return type2 ? table2[a][c] : other[a][c];
    };
    if (muscle == 1 || muscle == kChest)
        setBoneX(skeleton, "arm_right_bone_", armX(1, character::kArmRightType2, character::kArmRightOther));
    if (muscle == 0 || muscle == kChest)
        setBoneX(skeleton, "arm_left_bone_", armX(0, character::kArmLeftType2, character::kArmLeftOther));

    // Bigger legs widen the stance: the hip bone moves and the foot reaches a wider target.
    if (muscle == 3) {
        setBoneX(skeleton, "leg_left_bone_", character::kLegLeft[shown]);
        // From grade 4 to 5 the left bone goes from -27.59 to -34 and the foot's target from
        // "ik_left_4" to "ik_left_5"; bone and target change together so that hip and foot keep
        // matching.
        skeleton->setIkTarget("ik_left", "ik_left_" + std::to_string(shown));
    }
    if (muscle == 4) {
        setBoneX(skeleton, "leg_right_bone_", character::kLegRight[shown]);
        skeleton->setIkTarget("ik_right", "ik_right_" + std::to_string(shown));
    }

    // The pelvis follows the bigger leg: the own grades, or with useGoal the shown-at-goal
    // entries, which the screens showing a member at its goal fill in beforehand.
    if (muscle == 3 || muscle == 4) {
        int left = data->getMuscleGrade(3, !useGoal) + (plusOne && muscle == 3 ? 1 : 0);
        int right = data->getMuscleGrade(4, !useGoal) + (plusOne && muscle == 4 ? 1 : 0);
        // Left leg 3 and right leg 5 give pelvis 5, with 0 to 4 cleared; raising the left leg to 4
        // then changes nothing.
        const int n = std::max(left, right);
        dress(skeleton, numbered("body_pelvis", n), "body_pelvis_0");
        for (int g = 0; g < n; ++g) clearSlot(skeleton, numbered("body_pelvis", g));
    }
}

void CharacterLayer::setFace(bw::SkeletonNode* skeleton, int chapter) {
    if (!skeleton) return;
    const int member = DataManager::getInstance()->getChapterMemberIndex(chapter);
    if (member < 0 || member >= character::kFaceRowCount) {
        bw::log(bw::LogLevel::Error, "character: member index %d of chapter %d has no face; face left bare", member,
                chapter);
        return;
    }
    for (int f = 0; f < character::kFaceFeatureCount; ++f) {
        const std::string feature = character::kFaceFeatures[f];
        // Member 3 has 2 for "eye_left", so slot "eye_left_2" takes attachment "eye_left_0". No
        // other variant is cleared, so this suits a freshly created skeleton.
        dress(skeleton, numbered(feature, character::kFaceTable[member][f]), feature + "_0");
    }
}

void CharacterLayer::setMuscleTrainer(bw::SkeletonNode* skeleton, int part) {
    if (!skeleton || part < 0 || part >= 5) return;
    const std::string name = kTrainerParts[part];
    if (part == kChest) {
        dress(skeleton, "body_chest_0", "body_chest_0");
        return;
    }
    for (int s = 1; s <= 3; ++s) {
        const std::string piece = numbered(name, s, 0);
        dress(skeleton, piece, piece);
    }
}

void CharacterLayer::setFaceTrainer(bw::SkeletonNode* skeleton) {
    if (!skeleton) return;
    for (const char* f : character::kFaceFeatures) {
        const std::string feature = f;
        // Both eye slots take the shared attachment "eye_0"; the other features use their own slot
        // name.
        const bool eye = feature == "eye_left" || feature == "eye_right";
        dress(skeleton, feature + "_0", eye ? "eye_0" : feature + "_0");
    }
}
