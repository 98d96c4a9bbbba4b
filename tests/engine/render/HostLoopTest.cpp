// The host loop: headless launches with a drawing view and hands over to the driver; the
// window loop turns window events into background and foreground call-ins.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <filesystem>
#include <functional>

#include "engine/host/Application.h"
#include "engine/app/Director.h"
#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/base/Settings.h"
#include "engine/input/EventDispatcher.h"
#include "support/TestWorld.h"

namespace bw {
namespace {

class RecordingApp : public AppDelegate {
public:
    std::function<bool()> onLaunch = [] { return true; };
    int launches = 0, backgrounds = 0, foregrounds = 0;
    bool hadViewAtLaunch = false;
    std::string order;

    bool applicationDidFinishLaunching() override {
        ++launches;
        hadViewAtLaunch = Application::hasDrawingView();
        return onLaunch();
    }
    void applicationDidEnterBackground() override {
        ++backgrounds;
        order += "B";
    }
    void applicationWillEnterForeground() override {
        ++foregrounds;
        order += "F";
    }
};

class HostLoop : public test::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        dir_ = test::makeTempDir("brawnly-host");
    }
    void TearDown() override {
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
        WorldTest::TearDown();
    }
    std::string script(const std::string& text) {
        std::string path = dir_ + "/script.txt";
        writeFile(path, text);
        return path;
    }
    std::string dir_;
};

TEST_F(HostLoop, HeadlessRunsTheScriptWithAnOffscreenViewAtTheScreenshotSize) {
    settings().device = *findDeviceProfile("tablet");
    std::string shot = dir_ + "/shot.png";
    settings().scriptFile = script("advance 0.5\nscreenshot " + shot + "\n");
    RecordingApp app;
    app.onLaunch = [] { return Application::createWindow("Brawnly"); };  // already has one: fine
    EXPECT_EQ(Application::run(app), 0);
    EXPECT_EQ(app.launches, 1);
    EXPECT_TRUE(app.hadViewAtLaunch);
    EXPECT_EQ(Director::getInstance()->getFrameSize(), Size(1536, 2048));
    EXPECT_NEAR(Director::getInstance()->getTotalTime(), 0.5, 1e-9) << "virtual time only";
    SDL_Surface* png = IMG_Load(shot.c_str());
    ASSERT_NE(png, nullptr);
    EXPECT_EQ(png->w, 720);
    EXPECT_EQ(png->h, 960);
    SDL_FreeSurface(png);
    EXPECT_EQ(Director::getInstance()->getRenderer(), nullptr) << "the view goes with the host";
}

TEST_F(HostLoop, AScriptWithoutHeadlessStillRunsOnVirtualTime) {
    LogCapture log;
    settings().headless = false;
    settings().scriptFile = script("advance 0.25\n");
    RecordingApp app;
    EXPECT_EQ(Application::run(app), 0);
    EXPECT_NEAR(Director::getInstance()->getTotalTime(), 0.25, 1e-9);
    EXPECT_TRUE(log.contains("--script runs headless"));
}

TEST_F(HostLoop, HeadlessExitCodeReportsAFailedScriptOrLaunch) {
    LogCapture quiet;
    RecordingApp app;
    settings().scriptFile = script("no-such-command\n");
    EXPECT_NE(Application::run(app), 0);

    settings().scriptFile = dir_ + "/missing.txt";
    EXPECT_NE(Application::run(app), 0);

    app.onLaunch = [] { return false; };
    settings().scriptFile = script("advance 1\n");
    EXPECT_EQ(Application::run(app), 1);
    EXPECT_EQ(Director::getInstance()->getTotalTime(), 0) << "nothing runs after a failed launch";
}

TEST_F(HostLoop, WindowEventsBecomeBackgroundForegroundAndBackKey) {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    settings().headless = false;
    settings().windowScalePercent = 25;
    RecordingApp app;
    app.onLaunch = [] {
        if (!Application::createWindow("Brawnly")) return false;
        auto push = [](Uint8 windowEvent) {
            SDL_Event e{};
            e.type = SDL_WINDOWEVENT;
            e.window.event = windowEvent;
            SDL_PushEvent(&e);
        };
        push(SDL_WINDOWEVENT_MINIMIZED);
        push(SDL_WINDOWEVENT_HIDDEN);  // already in the background: no second call-in
        push(SDL_WINDOWEVENT_RESTORED);
        push(SDL_WINDOWEVENT_SHOWN);
        SDL_Event key{};
        key.type = SDL_KEYDOWN;
        key.key.keysym.sym = SDLK_ESCAPE;
        SDL_PushEvent(&key);
        SDL_Event quit{};
        quit.type = SDL_QUIT;
        SDL_PushEvent(&quit);
        return true;
    };
    std::string keys;
    Director::getInstance()->getEventDispatcher().addKeyListener([&keys](const std::string& k) {
        keys += k;
        return true;
    });
    LogCapture quiet;
    EXPECT_EQ(Application::run(app), 0);
    EXPECT_FALSE(app.hadViewAtLaunch);
    EXPECT_EQ(app.order, "BF") << "minimise then restore; hidden/shown repeats change nothing";
    EXPECT_EQ(keys, "back");
}

TEST_F(HostLoop, AMinimisedWindowRunsNoFramesButStillServicesQueuedWork) {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    settings().headless = false;
    settings().windowScalePercent = 25;
    RecordingApp app;  // keeps animating in the background: the loop itself must hold off
    bool serviced = false;
    app.onLaunch = [&serviced] {
        if (!Application::createWindow("Brawnly")) return false;
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = SDL_WINDOWEVENT_MINIMIZED;
        SDL_PushEvent(&e);
        Director::getInstance()->runOnMainThread([&serviced] {
            serviced = true;
            SDL_Event quit{};
            quit.type = SDL_QUIT;
            SDL_PushEvent(&quit);
        });
        return true;
    };
    LogCapture quiet;
    EXPECT_EQ(Application::run(app), 0);
    EXPECT_TRUE(serviced);
    EXPECT_EQ(Director::getInstance()->getTotalFrames(), 0u) << "no frame ran, so none was drawn";
}

}  // namespace
}  // namespace bw
