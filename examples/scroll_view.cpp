// A scroll view: twelve cards in a list taller than the view, dragged with a finger; the
// cards are looked up through the view as if they were its own children.
#include <memory>
#include <string>

#include "ExampleApp.h"
#include "engine/scene/FindChild.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scene.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"

int main(int argc, char** argv) {
    return runExample(argc, argv, "Scroll view", [](bw::Scene& scene) {
        bw::Node* root = addBackdrop(scene, "Scroll view");
        auto* hint = root->addChild(bw::Label::createWithTTF("Drag the cards up", "font/Quillet.ttf", 48), 0, "Text_Hint");
        hint->setPosition(540, 1600);

        auto* view = root->addChild(bw::ScrollView::create(), 0, "ScrollView");
        view->setAnchorPoint({0.5f, 0.5f});
        view->setContentSize({1080, 900});
        view->setPosition(540, 900);
        view->setInnerContainerSize({1080, 1500});
        for (int i = 0; i < 12; ++i) {
            auto card = bw::ImageView::create("card.png");
            card->setPosition(220.f + 320.f * static_cast<float>(i % 3), 1380.f - 360.f * static_cast<float>(i / 3));
            auto label = bw::Text::create("Set " + std::to_string(i + 1), "font/Quillet.ttf", 44);
            label->setPosition(100, 100);
            card->addChild(std::move(label), 0, "Text");
            view->addChild(std::move(card), 0, "Card_" + std::to_string(i));
        }
        view->jumpToTop();
        // Through a plain node pointer the lookup still reaches the cards.
        bw::Node* asNode = view;
        if (auto* last = bw::findChild<bw::ImageView>(asNode, "Card_11")) last->setColor({255, 200, 120});
    });
}
