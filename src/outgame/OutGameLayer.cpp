#include "outgame/OutGameLayer.h"

#include "scene/GameScene.h"

OutGameLayer::OutGameLayer() = default;
OutGameLayer::~OutGameLayer() = default;

std::unique_ptr<OutGameLayer> OutGameLayer::create() {
    auto layer = std::make_unique<OutGameLayer>();
    if (!layer->init()) return nullptr;
    return layer;
}

bool OutGameLayer::init() { return bw::Layer::init(); }
void OutGameLayer::update(float) {}
bool OutGameLayer::onTouchBegan(bw::Touch*, bw::Event*) { return false; }
void OutGameLayer::onTouchMoved(bw::Touch*, bw::Event*) {}
void OutGameLayer::onTouchEnded(bw::Touch*, bw::Event*) {}
void OutGameLayer::initData() {}
void OutGameLayer::initBG() {
    if (bw::Node* root = getParent() ? getParent()->getChildByName("GameScene") : nullptr) {
        outGameNode = root->getChildByName("Node_OutGame");
    }
}
void OutGameLayer::setBG(int) {}
void OutGameLayer::initTop() {}
void OutGameLayer::initCenter() {}
void OutGameLayer::initDown() {}
void OutGameLayer::showOutGame(bool) {
    if (outGameNode) outGameNode->setVisible(true);
}
void OutGameLayer::showObjectGroup(int, bool, bool) {}
void OutGameLayer::showObject(int, bool, bool) {}
void OutGameLayer::setShowObjectAni(int, int) {}
void OutGameLayer::clearObjectGroup(bool) {}
void OutGameLayer::openNewBG() {}
void OutGameLayer::onTouch(bw::Widget*, bw::TouchEventType) {}
bool OutGameLayer::onBackKey() { return false; }
void OutGameLayer::initLevel() {}
void OutGameLayer::showLevel(bool) {}
void OutGameLayer::playPreLevel(int, int) {}
void OutGameLayer::initAlbum() {}
void OutGameLayer::initAlbumDetail() {}
void OutGameLayer::showAlbum(bool) {}
void OutGameLayer::showAlbumDetail(bool, int) {}
void OutGameLayer::initSetting() {}
void OutGameLayer::showSetting(bool) {}
float OutGameLayer::levelCardHeight(int levels) { return static_cast<float>((levels - 5) / 4 * 218 + 873); }
bool OutGameLayer::parseLevelButtonName(const std::string&, int*, int*) { return false; }
