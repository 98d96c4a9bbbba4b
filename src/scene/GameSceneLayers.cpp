// Stand-ins for layers and scene parts whose own sources have not been added yet; each
// block disappears on its own once the real source exists.
#include "scene/GameSceneLayers.h"

#include "engine/action/Actions.h"
#include "scene/GameScene.h"

#ifdef BRAWNLY_CHARACTER_STAND_IN
// Needs the layer to be in the scene already, as it goes up to the parent and down into the
// GameScene tree. If either is absent, characterNode stays null and setAnimation() does nothing.
void CharacterLayer::initData() {
    if (Node* scene = getParent()) {
        if (Node* root = scene->getChildByName("GameScene")) characterNode = root->findDescendant("Node_Character");
    }
    if (characterNode) characterNode->setScale(0.7f);
}

// Ignores both arguments and makes a new member each time; naming and placing it is left to the
// caller.
std::unique_ptr<bw::SkeletonNode> CharacterLayer::createCharacter(bool, int) {
    return bw::SkeletonNode::create("spine/member.json", "spine/member.atlas", 1.0f);
}

void CharacterLayer::setAnimation(const std::string& name, bool loop, float timeScale, const std::string& nodeName) {
    if (!characterNode) return;
    // Looks only among the direct children of characterNode, so a skeleton nested deeper is not
    // found and the call has no effect.
    if (auto* skeleton = dynamic_cast<bw::SkeletonNode*>(characterNode->getChildByName(nodeName))) {
        skeleton->setTimeScale(timeScale);
        skeleton->setAnimation(0, name, loop);
    }
}
#endif

#ifdef BRAWNLY_INGAME_STAND_IN
void InGameLayer::setEffectAnimation(bw::Node* parent, bw::Vec2 position, const std::string& name, float duration,
                                     bool loop) {
    if (!parent) return;
    auto effect = bw::SkeletonNode::create("spine/effect.json", "spine/effect.atlas", 1.0f);
    // The one name serves as both the node's name and the animation to play.
    effect->setName(name);
    effect->setPosition(position);
    effect->setSkin("default");
    bw::SkeletonNode* added = parent->addChild(std::move(effect));
    added->setAnimation(0, name, loop);
    // A one-shot effect removes itself after duration; a looping one ignores duration and stays
    // until something else removes it.
    if (!loop) added->runAction(bw::seq(bw::delay(duration), bw::removeSelf()));
}
#endif

#if !__has_include("scene/GameSceneLottery.cpp")
// These empty bodies let init() call initLottery() without effect. They must vanish once the real
// source can be included, since two definitions of a method would break the link.
void GameScene::initLottery() {}
void GameScene::startLottery() {}
void GameScene::readyLotteryTap() {}
void GameScene::setLotteryTap() {}
void GameScene::onEvent(const bw::TrackEntry&, const bw::AnimationEvent&) {}
void GameScene::onClick(bw::Widget*) {}
#endif
