/*
 * Runs the real game scene for menu tests and lets them look up nodes, touch buttons and read back
 * what was traced. SetUp and relaunch both end in restart, which fills the scene and layer
 * pointers that lookups and presses use without a check. Lookups begin at the scene's child called
 * GameScene, and presses go straight to the layer's onTouch. Sounds and vibrations are read from
 * kept trace events, so keeping is switched on before a scene is built.
 */
#include "OutGameTestSupport.h"

#include "engine/base/FileUtils.h"
#include "engine/base/Trace.h"
#include "engine/base/World.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace outgametest {

namespace {

// The string value of `key` in one JSON trace line.
std::string field(const std::string& line, const std::string& key) {
    // For the key path and a line holding "path":"a.mp3", at ends up on the a and the result stops
    // before the next quote, giving a.mp3.
    const std::string open = "\"" + key + "\":\"";
    size_t at = line.find(open);
    if (at == std::string::npos) return "";
    at += open.size();
    return line.substr(at, line.find('"', at) - at);
}

// Searches depth first. With wantVisible a hidden child is skipped along with its whole subtree,
// but the visibility of root itself is not looked at.
bw::Node* findIn(bw::Node* root, const std::string& name, bool wantVisible) {
    if (!root) return nullptr;
    for (bw::Node* child : root->getChildren()) {
        if (child->getName() == name && (!wantVisible || child->isVisible())) return child;
        if (wantVisible && !child->isVisible()) continue;
        if (bw::Node* found = findIn(child, name, wantVisible)) return found;
    }
    return nullptr;
}

}  // namespace

void OutGameTest::SetUp() {
    SceneTest::SetUp();
    bw::Trace::getInstance()->setKeepEvents(true);
    restart();
}

void OutGameTest::restart() {
    if (scene) runFrames(1);
    scene = startScene();
    ASSERT_NE(scene, nullptr);
    layer = scene->getOutGame();
    ASSERT_NE(layer, nullptr);
}

void OutGameTest::relaunch() {
    // Cleared before the reset, because restart runs a frame for the old scene whenever this
    // pointer is still set.
    scene = nullptr;
    layer = nullptr;
    bw::resetWorld();
    bw::Trace::getInstance()->setKeepEvents(true);
    bw::FileUtils::getInstance()->clearSearchPaths();
    bw::FileUtils::getInstance()->addSearchPath("res");
    ASSERT_TRUE(scenetest::loadBundledData());
    restart();
}

bw::Node* OutGameTest::node(const std::string& path) const {
    bw::Node* root = scene->getChildByName("GameScene");
    return root ? root->getChildByPath(path) : nullptr;
}

bw::Node* OutGameTest::find(const std::string& name) const {
    bw::Node* root = scene->getChildByName("GameScene");
    if (bw::Node* visible = findIn(root, name, true)) return visible;
    return root ? root->findDescendant(name) : nullptr;
}

bool OutGameTest::shown(const bw::Node* n) const {
    if (!n) return false;
    for (; n; n = n->getParent()) {
        if (!n->isVisible()) return false;
    }
    return true;
}

bool OutGameTest::pressNode(bw::Node* node) {
    // The cast also yields null for a null node, so pressing a name that was not found returns
    // false.
    auto* button = dynamic_cast<bw::Widget*>(node);
    if (!button) return false;
    layer->onTouch(button, bw::TouchEventType::Began);
    layer->onTouch(button, bw::TouchEventType::Ended);
    return true;
}

std::vector<std::string> OutGameTest::sounds() const {
    std::vector<std::string> paths;
    for (const bw::TraceEvent& e : bw::Trace::getInstance()->events("audio-play")) paths.push_back(field(e.line, "path"));
    return paths;
}

int OutGameTest::vibrations() const { return static_cast<int>(bw::Trace::getInstance()->events("vibrate").size()); }

void OutGameTest::clearTrace() { bw::Trace::getInstance()->clear(); }

std::string OutGameTest::textOf(const bw::Node* n) const {
    if (auto* text = dynamic_cast<const bw::Text*>(n)) return text->getString();
    return "";
}

void OutGameTest::setSavedInt(const char* key, int value) {
    bw::KeyValueStore::getInstance()->setIntegerForKey(key, value);
}

}  // namespace outgametest
