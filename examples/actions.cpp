// Timed actions: a breathing title, a spinning star, a chain that moves, tints and counts
// its laps with a call-back, and a fade that repeats forever.
#include <memory>
#include <string>

#include "ExampleApp.h"
#include "engine/action/Actions.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

int main(int argc, char** argv) {
    return runExample(argc, argv, "Actions", [](bw::Scene& scene) {
        bw::Node* root = addBackdrop(scene, "Actions");
        root->getChildByName("Text_Title")
            ->runAction(bw::repeatForever(bw::seq(bw::scaleTo(0.6f, 1.06f), bw::scaleTo(0.6f, 1.f))));

        auto* star = root->addChild(bw::Sprite::create("star.png"), 0, "Star");
        star->setPosition(540, 1500);
        star->setScale(2.f);
        star->runAction(bw::repeatForever(bw::rotateBy(4.f, 360)));

        auto* laps = root->addChild(bw::Label::createWithTTF("Laps: 0", "font/Quillet.ttf", 64), 0, "Text_Laps");
        laps->setPosition(540, 1250);

        // Left, right, back to the middle, then count: leftover time carries from step to
        // step, so each lap ends exactly 2 s after the one before.
        auto* runner = root->addChild(bw::Sprite::create("card.png"), 0, "Runner");
        runner->setPosition(540, 900);
        auto count = std::make_shared<int>(0);
        runner->runAction(bw::repeatForever(bw::seq(
            bw::spawn(bw::moveTo(0.5f, {240, 900}), bw::tintTo(0.5f, 255, 140, 60)),
            bw::spawn(bw::moveTo(1.f, {840, 900}), bw::tintTo(1.f, 120, 200, 255)),
            bw::spawn(bw::moveTo(0.5f, {540, 900}), bw::tintTo(0.5f, 255, 255, 255)),
            bw::callFunc([laps, count] { laps->setString("Laps: " + std::to_string(++*count)); }))));

        auto* blink = root->addChild(bw::Label::createWithTTF("fade in, fade out", "font/Quillet.ttf", 48), 0,
                                     "Text_Blink");
        blink->setPosition(540, 500);
        blink->runAction(bw::repeatForever(bw::seq(bw::fadeOut(0.8f), bw::fadeIn(0.8f))));
    });
}
