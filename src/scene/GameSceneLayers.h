#pragma once
// The layers the scene builds. The character and play layers come from their own folders;
// until a folder holds its layer, the minimal stand-in below keeps the menu running (the
// member and trainer, and the play screen, are then simply absent).
#include <memory>
#include <string>

#include "engine/base/Geometry.h"
#include "engine/scene/Layer.h"
#include "engine/skeleton/SkeletonNode.h"
#include "outgame/OutGameLayer.h"

#if __has_include("character/CharacterLayer.h")
#include "character/CharacterLayer.h"
#else
class CharacterLayer : public bw::Layer {
public:
    const char* kind() const override { return "CharacterLayer"; }
    void initData();
    std::unique_ptr<bw::SkeletonNode> createCharacter(bool useGoal, int chapter);
    void setAnimation(const std::string& name, bool loop, float timeScale, const std::string& nodeName);
    void onStart(const bw::TrackEntry&) {}
    void onComplete(const bw::TrackEntry&) {}
    template <class AnimationEvent>
    void onEvent(const bw::TrackEntry&, const AnimationEvent&) {}
    bw::Node* characterNode = nullptr;
};
#define BRAWNLY_CHARACTER_STAND_IN 1
#endif

#if __has_include("ingame/InGameLayer.h")
#include "ingame/InGameLayer.h"
#else
class InGameLayer : public bw::Layer {
public:
    const char* kind() const override { return "InGameLayer"; }
    void initBG() {}
    void setInGameStart(bool) {}
    void setAnimationStart(int) {}
    void setNewMember() {}
    void showNewMember(bool) {}
    void setEffectAnimation(bw::Node* parent, bw::Vec2 position, const std::string& name, float duration, bool loop);
};
#define BRAWNLY_INGAME_STAND_IN 1
#endif
