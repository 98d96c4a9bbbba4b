#pragma once
// The desktop host: the application call-ins the game implements, and the loop that feeds
// them (a window with real frame time, or headless with the driver on virtual time).
#include <string>

namespace bw {

// Drawing-surface bits the game asks for before the window exists (applied to GL renderers).
struct SurfaceAttributes {
    int red = 8, green = 8, blue = 8, alpha = 8;
    int depth = 24, stencil = 8;
    int multisamples = 0;
};

// What the host calls in the game.
class AppDelegate {
public:
    // The game's teardown (the host destroys it after run() returns).
    virtual ~AppDelegate() = default;
    // Before the drawing surface is created: the attributes it should have.
    virtual void initSurfaceAttributes(SurfaceAttributes& attributes) {}
    // Once at launch; false ends the process with exit code 1.
    virtual bool applicationDidFinishLaunching() = 0;
    // The app went to the background (window minimised or hidden).
    virtual void applicationDidEnterBackground() = 0;
    // The app came back to the foreground.
    virtual void applicationWillEnterForeground() = 0;
};

class Application {
public:
    // Runs the game until the window closes (or the script ends, headless); the exit code.
    static int run(AppDelegate& delegate);
    // True once there is a drawing view: a window, or the headless renderer.
    static bool hasDrawingView();
    // Opens the window titled `title` and installs its renderer on the Director (window
    // mode; headless runs already have their view). False, with one log line, on failure.
    static bool createWindow(const std::string& title);
    // Ends the host loop after the current frame.
    static void requestQuit();
};

}  // namespace bw
