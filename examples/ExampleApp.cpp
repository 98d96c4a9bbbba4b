/*
 * Runs an example's build function as an application. runExample handles the command line, then
 * passes an ExampleApp to Application::run; its launch call-back prepares the window, design size
 * and search paths before build fills the scene. A build function can call addBackdrop first and
 * add its nodes to the root it returns.
 */
#include "ExampleApp.h"

#include "engine/app/Director.h"
#include "engine/base/FileUtils.h"
#include "engine/host/Application.h"
#include "engine/host/CommandLine.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Panel.h"

namespace {

class ExampleApp : public bw::AppDelegate {
public:
    ExampleApp(const char* title, std::function<void(bw::Scene&)> build) : title_(title), build_(std::move(build)) {}

    bool applicationDidFinishLaunching() override {
        // A drawing view that already exists is used as it is; failing to create one ends the
        // launch.
        if (!bw::Application::hasDrawingView() && !bw::Application::createWindow(title_)) return false;
        bw::Director* director = bw::Director::getInstance();
        director->setDesignResolutionSize(1080, 1920, bw::ResolutionPolicy::FixedWidth);
        bw::FileUtils::getInstance()->addSearchPath("examples/res");
        bw::FileUtils::getInstance()->addSearchPath("res");
        auto scene = bw::Scene::create();
        build_(*scene);
        director->runWithScene(std::move(scene));
        return true;
    }
    void applicationDidEnterBackground() override { bw::Director::getInstance()->stopAnimation(); }
    void applicationWillEnterForeground() override { bw::Director::getInstance()->startAnimation(); }

private:
    // Only the pointer is kept, so the text must outlive the app.
    const char* title_;
    std::function<void(bw::Scene&)> build_;
};

}  // namespace

int runExample(int argc, char** argv, const char* title, std::function<void(bw::Scene&)> build) {
    // A negative result means carry on; zero or more ends the run with that exit code.
    if (int exitCode = bw::applyCommandLine(argc, argv); exitCode >= 0) return exitCode;
    ExampleApp app(title, std::move(build));
    return bw::Application::run(app);
}

bw::Node* addBackdrop(bw::Scene& scene, const char* heading) {
    auto root = bw::Node::create();
    root->setName("Example");
    root->setContentSize({1080, 1920});
    auto backdrop = bw::Panel::create();
    backdrop->setAnchorPoint({0, 0});
    backdrop->setContentSize({1080, 1920});
    backdrop->setBackgroundColor({0x2b, 0x21, 0x40}, 255);
    // Order -1 keeps the panel behind the title and other nodes at 0.
    root->addChild(std::move(backdrop), -1, "Panel_BG");
    auto title = bw::Label::createWithTTF(heading, "font/Quillet.ttf", 88);
    title->setTextColor({255, 211, 77, 255});
    title->enableOutline({90, 42, 0, 255}, 6);
    title->setPosition(540, 1780);
    // Examples find the title by this name, as the actions example does to animate it.
    root->addChild(std::move(title), 0, "Text_Title");
    return scene.addChild(std::move(root));
}
