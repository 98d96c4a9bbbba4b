// A skeleton: the trainer walks in, squats whenever the button is pressed, and goes back
// to walking when the squat has finished; a label shows the track's animation.
#include <memory>

#include "ExampleApp.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scene.h"
#include "engine/skeleton/SkeletonNode.h"
#include "engine/ui/Button.h"

int main(int argc, char** argv) {
    return runExample(argc, argv, "Skeleton", [](bw::Scene& scene) {
        bw::Node* root = addBackdrop(scene, "Skeleton");
        // The starting text repeats the animation name given to setAnimation below. Nothing reads
        // the name back from the track, so each place that switches the animation also sets this
        // label.
        auto* shown = root->addChild(bw::Label::createWithTTF("walk_in", "font/Quillet.ttf", 52), 0, "Text_Anim");
        shown->setPosition(540, 1600);

        auto* trainer = root->addChild(bw::SkeletonNode::create("spine/trainer.json", "spine/trainer.atlas"), 0, "SKELETON");
        trainer->setPosition(540, 600);
        trainer->setScale(1.4f);
        trainer->setSkin("basic");
        trainer->setAnimation(0, "walk_in", true);
        // Only the end of squat_go switches back to walking. A completion reported for the looping
        // walk_in is ignored, so the walk is not restarted from here.
        trainer->setCompleteListener([trainer, shown](const bw::TrackEntry& entry) {
            if (entry.getAnimationName() != "squat_go") return;
            trainer->setAnimation(0, "walk_in", true);
            shown->setString("walk_in");
        });

        auto* squat = root->addChild(bw::Button::create("button.png", "button_pressed.png"), 0, "Button_Squat");
        squat->setPosition(540, 250);
        squat->setTitleText("Squat");
        squat->setTitleFontSize(56);
        // The squat replaces the walk on the same track 0 and does not loop, so its completion can
        // reach the listener above. With looping on, the name check there would cut the loop after
        // one round.
        squat->addClickEventListener([trainer, shown](bw::Widget*) {
            trainer->setAnimation(0, "squat_go", false);
            shown->setString("squat_go");
        });
    });
}
