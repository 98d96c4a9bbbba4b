#include "ingame/InGameLayer.h"

std::unique_ptr<InGameLayer> InGameLayer::create() {
    auto layer = std::make_unique<InGameLayer>();
    if (!layer->init()) return nullptr;
    return layer;
}

bool InGameLayer::init() { return bw::Layer::init(); }
void InGameLayer::initData() {}
void InGameLayer::initBG() {}
void InGameLayer::initTop() {}
void InGameLayer::initCenter() {}
void InGameLayer::initDown() {}
void InGameLayer::onTouch(bw::Widget* sender, bw::TouchEventType type) {}
bool InGameLayer::onTouchBegan(bw::Touch* touch, bw::Event* event) { return false; }
void InGameLayer::onTouchMoved(bw::Touch* touch, bw::Event* event) {}
void InGameLayer::onTouchEnded(bw::Touch* touch, bw::Event* event) {}
void InGameLayer::update(float dt) {}
void InGameLayer::showTopButton(int index, bool show) {}
void InGameLayer::hideButton(bw::Node* node, int direction) {}
void InGameLayer::buttonEffect(bw::Node* button) {}
void InGameLayer::buttonEffectRepeat(bw::Node* button) {}
bw::Node* InGameLayer::setEffectAnimation(bw::Node* parent, bw::Vec2 position, const std::string& name,
                                          float duration, bool loop) { return nullptr; }
bw::Node* InGameLayer::getSceneTree() const { return nullptr; }
bw::Node* InGameLayer::findSceneNode(const std::string& name) const { return nullptr; }
bw::Node* InGameLayer::findCharacterNode(const std::string& name) const { return nullptr; }
bool InGameLayer::dispatchRelease(bw::Widget* button, const std::string& name) { return false; }
