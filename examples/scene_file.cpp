// A scene file: the whole screen comes from examples/res/demo.csb (panels, texts, a
// sprite, a button, a scroll view and a bar); the code only finds the nodes it wires up.
#include <memory>
#include <string>

#include "ExampleApp.h"
#include "engine/action/Actions.h"
#include "engine/scene/FindChild.h"
#include "engine/scene/Scene.h"
#include "engine/sceneio/SceneReader.h"
#include "engine/ui/Button.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/Text.h"

int main(int argc, char** argv) {
    return runExample(argc, argv, "Scene file", [](bw::Scene& scene) {
        std::unique_ptr<bw::Node> root = bw::loadSceneFile("demo.csb");
        if (!root) return;  // logged by the reader
        auto* star = bw::findChild<bw::Node>(root.get(), "Star");
        auto* count = bw::findChild<bw::Text>(root.get(), "Text_Count");
        auto* bar = bw::findChild<bw::LoadingBar>(root.get(), "Bar_Energy");
        auto* go = bw::findChild<bw::Button>(root.get(), "Button_Go");
        if (star && count && bar && go) {
            star->runAction(bw::repeatForever(bw::rotateBy(4.f, 360)));
            auto reps = std::make_shared<int>(0);
            go->addClickEventListener([=](bw::Widget*) {
                count->setString("Reps: " + std::to_string(++*reps));
                bar->setPercent(static_cast<float>(*reps % 11) * 10.f);
            });
        }
        scene.addChild(std::move(root));
    });
}
