/*
 * Draws the cover shown during a simulated video and takes touches away from the scene under it.
 * show() adds a shade node to the running scene, with a caption and a countdown as its children,
 * and the scene owns them from then on. The overlay object keeps no state of its own:
 * updateCountdown() and hide() look the shade up again by name, and do nothing when it or the
 * scene is gone.
 */
#include <climits>

#include "engine/ads/AdOverlay.h"
#include "engine/app/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scene.h"

namespace bw {
namespace {

constexpr int kOverlayZOrder = INT_MAX;  // above every layer of the game
constexpr Color4B kShade{0, 0, 0, 230};

// The dark full-screen backdrop.
class ShadeNode : public Node {
public:
    const char* kind() const override { return "AdShade"; }
    void draw(Renderer& renderer, const Affine& world, uint8_t opacity, Color3B) override {
        Color4B c = kShade;
        // Scales the shade's own alpha by the opacity passed in: at 128, 230 * 128 / 255 gives
        // 115. The product is computed in int, so it does not overflow a byte.
        c.a = static_cast<uint8_t>(c.a * opacity / 255);
        Size s = getContentSize();
        renderer.drawRect(world, Rect(0, 0, s.width, s.height), c);
    }
};

std::string countdownText(int secondsLeft) { return std::to_string(secondsLeft < 0 ? 0 : secondsLeft); }

// Finds its nodes by name each time, so it never holds a pointer into a scene that may
// have been replaced or torn down.
class SceneAdOverlay : public AdOverlay {
public:
    void show(const std::string& placement, int secondsLeft) override {
        // Removes an earlier cover first, so a second show() does not leave two nodes with the
        // same name.
        hide();
        Scene* scene = Director::getInstance()->getRunningScene();
        if (!scene) return;
        Size size = scene->getContentSize();
        auto shade = std::make_unique<ShadeNode>();
        shade->setName(kAdOverlayName);
        shade->setContentSize(size);
        Node* root = scene->addChild(std::move(shade), kOverlayZOrder, kAdOverlayName);

        auto caption = Label::createWithTTF("video", "font/Quillet.ttf", 96);
        caption->setName("Text_AdVideo");
        caption->setAnchorPoint({0.5f, 0.5f});
        caption->setPosition(size.width / 2, size.height * 0.55f);
        root->addChild(std::move(caption));

        auto countdown = Label::createWithTTF(countdownText(secondsLeft), "font/Quillet.ttf", 72);
        countdown->setName("Text_AdCountdown");
        countdown->setAnchorPoint({0.5f, 0.5f});
        countdown->setPosition(size.width / 2, size.height * 0.45f);
        root->addChild(std::move(countdown));

        TouchListener swallow;
        // Returning true claims every touch that reaches this listener, wherever it lands.
        swallow.onTouchBegan = [](Touch*, Event*) { return true; };
        Director::getInstance()->getEventDispatcher().addFixedTouchListener(INT_MIN, swallow, root);
    }

    void updateCountdown(int secondsLeft) override {
        Node* root = find();
        if (!root) return;
        if (auto* label = root->getChildByName<Label>("Text_AdCountdown")) label->setString(countdownText(secondsLeft));
    }

    void hide() override {
        if (Node* root = find()) root->removeFromParent();
    }

private:
    static Node* find() {
        Scene* scene = Director::getInstance()->getRunningScene();
        return scene ? scene->getChildByName(kAdOverlayName) : nullptr;
    }
};

}  // namespace

std::unique_ptr<AdOverlay> makeSceneAdOverlay() { return std::make_unique<SceneAdOverlay>(); }

}  // namespace bw
