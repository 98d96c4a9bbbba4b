#pragma once
// The two stage characters: the gym member being trained ("SPINE") and the trainer who
// demonstrates the moves ("SPINE_TRAINER"), both skeletons under the scene's
// "Node_Character". Builds and dresses them (body type, ears, face, muscles by grade),
// plays their animations by name and keeps a small idle cycle going whenever a character
// has nothing else to do. Other screens call createCharacter for a member of their own.
#include <memory>
#include <string>

#include "engine/scene/Layer.h"
#include "engine/skeleton/SkeletonNode.h"

class CharacterLayer : public bw::Layer {
public:
    static std::unique_ptr<CharacterLayer> create();
    bool init() override;

    // Finds "GameScene" → "BG_Down" → "Node_Character" under the layer's parent, scales it
    // to 0.7 and builds both stage characters (loadSpine).
    void initData();
    // Creates, places and starts the member and the trainer.
    void loadSpine();

    // A new member skeleton named "SPINE", dressed for the member of `chapter` (-1 = the
    // current chapter), at the chapter's goal grades when `useGoal`, else at the saved
    // grades. The caller owns and places it.
    std::unique_ptr<bw::SkeletonNode> createCharacter(bool useGoal, int chapter);
    // A new trainer skeleton named "SPINE_TRAINER" at (0, 0), in its fixed look.
    std::unique_ptr<bw::SkeletonNode> createTrainer();

    // Plays `name` on track 0 of the stage skeleton `nodeName` ("SPINE" or
    // "SPINE_TRAINER"). "idle" picks the next idle by the shared idle counter and never loops.
    void setAnimation(const std::string& name, bool loop, float timeScale, const std::string& nodeName);

    // Listener call-ins. onComplete (member) and onComplete2 (trainer) keep the idle cycle
    // going; start and event do nothing.
    void onStart(const bw::TrackEntry& entry);
    void onComplete(const bw::TrackEntry& entry);
    void onComplete2(const bw::TrackEntry& entry);
    void onEvent(const bw::TrackEntry& entry, const bw::AnimationEvent& event);
    // Registers onStart, onComplete (or onComplete2 for the trainer) and onEvent on a
    // stage skeleton, for screens that put a new member on the stage.
    void setListeners(bw::SkeletonNode* skeleton, bool trainer = false);

    // Shows muscle 0 to 4 (left arm, right arm, chest, left leg, right leg) of a member
    // skeleton at its grade (+1 when `plusOne`) and moves the bones that depend on it.
    void setMuscle(int muscle, bool plusOne, bw::SkeletonNode* skeleton, bool useGoal, int chapter);
    // Turns on the face variants of the chapter's member.
    void setFace(bw::SkeletonNode* skeleton, int chapter);
    // Shows trainer part 0 to 4 (right arm, left arm, chest, right leg, left leg) at grade 0.
    void setMuscleTrainer(bw::SkeletonNode* skeleton, int part);
    // Turns on variant 0 of every face feature of the trainer.
    void setFaceTrainer(bw::SkeletonNode* skeleton);

    // The node "Node_Character" of the game scene's layout (not owned).
    bw::Node* characterNode = nullptr;
    // Idle requests so far, shared by both characters; its parity picks the next idle.
    int idleCount = 0;
};
