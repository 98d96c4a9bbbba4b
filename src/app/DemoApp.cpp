/*
 * Loads the demo scene file, adds a skeleton to it and ties its button to the counter, bar, star
 * and trainer. Launch sets the design resolution, loads and wires the root, then moves it into a
 * scene and runs that. Each tap raises one shared count, from which the text, bar, skin and colour
 * flash are derived. The skeleton's own listeners carry a jump on to the star's pop and back to
 * idle.
 */
#include "app/DemoApp.h"

#include <string>

#include "engine/action/Actions.h"
#include "engine/app/Director.h"
#include "engine/base/FileUtils.h"
#include "engine/scene/FindChild.h"
#include "engine/sceneio/SceneReader.h"
#include "engine/skeleton/SkeletonNode.h"
#include "engine/ui/Button.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/Text.h"

namespace {

// Marks the counter's scale action so that a new tap can stop just that one and leave its other
// actions running.
constexpr int kPumpTag = 1;

// The test skeleton stands between the counter and the cards: it waves hello, jumps on every
// pump, and goes back to breathing once it has landed.
bw::SkeletonNode* addTrainer(bw::Node& root, bw::Node& star) {
    auto node = bw::SkeletonNode::create("tests/fixtures/skeleton/fixture.json", "tests/fixtures/skeleton/fixture.atlas");
    node->setName("SKELETON");
    node->setPosition(540, 800);
    node->setScale(2.6f);
    // A squat stance, feet planted apart: the IK targets are bones like any other.
    for (auto [bone, x] : {std::pair{"foot_target", -30.f}, std::pair{"foot_target_back", 30.f}}) {
        // A bone missing from the skeleton is skipped, so the trainer still appears, only without
        // the wider stance.
        if (bw::Bone* target = node->findBone(bone)) {
            target->setSetupX(x);
            target->setSetupY(30);
        }
    }
    // Taken before the move into root below; the object stays where it is, so the pointer serves
    // the listeners and the caller for as long as the tree keeps the node.
    bw::SkeletonNode* trainer = node.get();
    // The init capture stores the star's address by value, because the listener runs long after
    // this function has returned.
    trainer->setEventListener([star = &star](const bw::TrackEntry&, const bw::AnimationEvent& event) {
        if (event.getName() == "land") star->runAction(bw::seq(bw::scaleTo(0.08f, 2.f), bw::scaleTo(0.2f, 1.5f)));
    });
    // Only a finished jump leads to idle. The opening wave loops until the first tap replaces it.
    trainer->setCompleteListener([trainer](const bw::TrackEntry& entry) {
        if (entry.getAnimationName() == "jump") trainer->setAnimation(0, "idle", true);
    });
    trainer->setAnimation(0, "wave", true);
    root.addChild(std::move(node));
    return trainer;
}

void wireDemo(bw::Node& root) {
    auto* title = bw::findChild<bw::Node>(&root, "Text_Title");
    auto* star = bw::findChild<bw::Node>(&root, "Star");
    auto* count = bw::findChild<bw::Text>(&root, "Text_Count");
    auto* bar = bw::findChild<bw::LoadingBar>(&root, "Bar_Energy");
    auto* go = bw::findChild<bw::Button>(&root, "Button_Go");
    // All or nothing: if one node is missing, the scene is shown without the trainer, actions or
    // click handling. Past this check the listener can use the pointers without testing them.
    if (!title || !star || !count || !bar || !go) return;
    bw::SkeletonNode* trainer = addTrainer(root, *star);

    // The title breathes forever; the star spins slowly.
    title->runAction(bw::repeatForever(bw::seq(bw::scaleTo(0.6f, 1.06f), bw::scaleTo(0.6f, 1.f))));
    star->runAction(bw::repeatForever(bw::rotateBy(4.f, 360)));

    // The click lambda captures by value, so the count lives behind a shared pointer: it can be
    // raised from a const call and stays one count even if the listener is copied.
    auto reps = std::make_shared<int>(0);
    go->addClickEventListener([=](bw::Widget*) {
        ++*reps;
        count->setString("Reps: " + std::to_string(*reps));
        // Pop the counter and the star; a new tap restarts the pop instead of stacking it.
        count->stopActionByTag(kPumpTag);
        count->setScale(1.4f);
        count->runAction(bw::tagged(kPumpTag, bw::scaleTo(0.2f, 1.f)));
        star->runAction(bw::seq(bw::scaleTo(0.08f, 2.f), bw::scaleTo(0.2f, 1.5f)));
        trainer->setAnimation(0, "jump", false);
        // Ten reps earn the red headband.
        if (*reps == 10) trainer->setSkin("red");
        // The bar goes round in eleven steps: 10 reps give 100, 11 give 0 and 12 give 10.
        float target = static_cast<float>(*reps % 11) * 10.f;
        bar->setPercent(target);
        if (*reps % 10 == 0) {
            // This flash carries no tag, so the next tap's stopActionByTag does not cut it short;
            // it lasts 0.15 + 0.3 + 0.15 = 0.6 seconds and ends on white.
            count->runAction(bw::seq(bw::tintTo(0.15f, 255, 220, 60), bw::delay(0.3f), bw::tintTo(0.15f, 255, 255, 255)));
        }
    });
}

}  // namespace

bool DemoApp::applicationDidFinishLaunching() {
    if (!bw::Application::hasDrawingView()) bw::Application::createWindow("Brawnly engine demo");
    bw::Director* director = bw::Director::getInstance();
    director->setDesignResolutionSize(1080, 1920, bw::ResolutionPolicy::FixedWidth);
    bw::FileUtils::getInstance()->addSearchPath("res");
    auto scene = bw::Scene::create();
    std::unique_ptr<bw::Node> root = bw::loadSceneFile("tests/fixtures/demo/demo.csb");
    // Returning false reports a failed launch before any scene has been run.
    if (!root) return false;
    wireDemo(*root);
    scene->addChild(std::move(root));
    director->runWithScene(std::move(scene));
    return true;
}

void DemoApp::applicationDidEnterBackground() { bw::Director::getInstance()->stopAnimation(); }

void DemoApp::applicationWillEnterForeground() { bw::Director::getInstance()->startAnimation(); }
