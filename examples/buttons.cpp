// Touch and buttons: a button that counts taps, one that is disabled, and a layer listener
// that reports where every touch landed and lets it go on to the buttons.
#include <memory>
#include <string>

#include "ExampleApp.h"
#include "engine/app/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"

int main(int argc, char** argv) {
    return runExample(argc, argv, "Touch and buttons", [](bw::Scene& scene) {
        bw::Node* root = addBackdrop(scene, "Buttons");
        auto* count = root->addChild(bw::Label::createWithTTF("Taps: 0", "font/Quillet.ttf", 64), 0, "Text_Count");
        count->setPosition(540, 1450);
        auto* where = root->addChild(bw::Label::createWithTTF("Touch anywhere", "font/Quillet.ttf", 44), 0,
                                     "Text_Where");
        where->setPosition(540, 300);

        auto* go = root->addChild(bw::Button::create("button.png", "button_pressed.png"), 0, "Button_Go");
        go->setPosition(540, 1100);
        go->setTitleText("Pump!");
        go->setTitleFontSize(56);
        auto taps = std::make_shared<int>(0);
        go->addClickEventListener([count, taps](bw::Widget*) { count->setString("Taps: " + std::to_string(++*taps)); });

        auto* off = root->addChild(bw::Button::create("button.png", "button_pressed.png"), 0, "Button_Off");
        off->setPosition(540, 850);
        off->setTitleText("Disabled");
        off->setTitleFontSize(48);
        off->setEnabled(false);
        off->addClickEventListener([count](bw::Widget*) { count->setString("a disabled button was clicked"); });

        // Listeners are asked before widgets; declining the touch passes it on to them.
        bw::TouchListener listener;
        listener.onTouchBegan = [where](bw::Touch* touch, bw::Event*) {
            bw::Vec2 p = touch->getLocation();
            where->setString("Touched at " + std::to_string(static_cast<int>(p.x)) + ", " +
                             std::to_string(static_cast<int>(p.y)));
            return false;
        };
        bw::Director::getInstance()->getEventDispatcher().addLayerTouchListener(root, std::move(listener));
    });
}
