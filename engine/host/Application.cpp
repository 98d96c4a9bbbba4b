/*
 * Runs the game under SDL in a window, or headless with a real-time loop or a script. run() lets
 * the delegate choose surface attributes, sets the Director's frame size, starts a view or the
 * video system, launches the game, hands over to one of the loops and cleans up in shutDown(). All
 * of this shares one Host object, which owns the window and the renderer, while the Director is
 * given a plain pointer to the renderer. Attributes have to be known before the window is created.
 */
#include "engine/host/Application.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <memory>
#include <thread>
#include <vector>

#include "engine/app/Director.h"
#include "engine/base/EngineLoop.h"
#include "engine/base/Log.h"
#include "engine/base/Settings.h"
#include "engine/driver/Driver.h"
#include "engine/input/EventDispatcher.h"
#include "engine/render/HeadlessRenderer.h"
#include "engine/render/SdlRenderer.h"

namespace bw {
namespace {

// The longest frame time fed to the game: a stall (a dragged window, a breakpoint) must
// not make timed actions jump ahead.
constexpr double kMaxFrameTime = 0.1;

// A signal handler may do little more than set a flag of this type; runHeadlessLoop() polls it
// between frames.
volatile std::sig_atomic_t gStopSignal = 0;

void onStopSignal(int) { gStopSignal = 1; }

// State shared by the loops, event handling and window set-up. `windowRenderer` points at the
// object `renderer` owns and stays null in headless runs; it must be cleared when that object
// goes.
struct Host {
    AppDelegate* delegate = nullptr;
    SurfaceAttributes attributes;
    bool videoStarted = false;
    SDL_Window* window = nullptr;
    std::unique_ptr<Renderer> renderer;
    SdlRenderer* windowRenderer = nullptr;  // the window's renderer, for input mapping
    bool quit = false;
    bool inBackground = false;
    bool mouseDown = false;
    std::vector<SDL_FingerID> fingers;  // touch id = index of the finger's slot
};

Host& host() {
    static Host h;
    return h;
}

bool startVideo() {
    Host& h = host();
    if (h.videoStarted) return true;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        log(LogLevel::Error, "cannot start the video system: %s", SDL_GetError());
        return false;
    }
    h.videoStarted = true;
    return true;
}

// The window's size: the device profile's pixels, by --window-scale or shrunk to fit the desktop.
void windowSize(int& width, int& height) {
    const DeviceProfile& device = settings().device;
    double k = 1;
    if (settings().windowScalePercent > 0) {
        k = settings().windowScalePercent / 100.0;
    } else {
        SDL_Rect usable;
        // For a 1080 by 1920 profile on a usable area of 1920 by 1040, the height decides: 1040 *
        // 0.92 / 1920 is about 0.498, which makes a 538 by 956 window. This branch never enlarges
        // the window beyond the profile, and k stays 1 when the bounds are unknown.
        if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0) {
            // Leave room for the title bar.
            k = std::min({1.0, usable.w / static_cast<double>(device.width), usable.h * 0.92 / device.height});
        }
    }
    width = std::max(1, static_cast<int>(device.width * k));
    height = std::max(1, static_cast<int>(device.height * k));
}

// SDL reads these when a window is created, so a later call would not change an open one.
void applySurfaceAttributes(const SurfaceAttributes& a) {
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, a.red);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, a.green);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, a.blue);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, a.alpha);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, a.depth);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, a.stencil);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, a.multisamples > 0 ? 1 : 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, a.multisamples);
}

// One trip can bring several events, such as minimised and then hidden; the flag makes the
// delegate hear of it once.
void enterBackground() {
    Host& h = host();
    if (h.inBackground) return;
    h.inBackground = true;
    if (h.delegate) h.delegate->applicationDidEnterBackground();
}

void enterForeground() {
    Host& h = host();
    if (!h.inBackground) return;
    h.inBackground = false;
    if (h.delegate) h.delegate->applicationWillEnterForeground();
}

// Takes window coordinates and passes on world coordinates. Without a window renderer there is
// nothing to convert with, so the touch is dropped.
void dispatchTouch(TouchPhase phase, int id, float windowX, float windowY) {
    Host& h = host();
    if (!h.windowRenderer) return;
    Vec2 world = h.windowRenderer->pixelToWorld({windowX, windowY});
    Director::getInstance()->getEventDispatcher().dispatchTouch(phase, id, world);
}

// Gives each finger a small id that stays the same until it lifts. With A in slot 0 and B in slot
// 1, lifting A frees slot 0 for the next finger while B stays 1. Without `claim` an unknown finger
// gives -1.
int fingerSlot(SDL_FingerID finger, bool claim) {
    auto& fingers = host().fingers;
    for (size_t i = 0; i < fingers.size(); ++i) {
        if (fingers[i] == finger) return static_cast<int>(i);
    }
    if (!claim) return -1;
    for (size_t i = 0; i < fingers.size(); ++i) {
        // -1 marks a freed slot. Slots are reused and not erased, because erasing would shift the
        // ids of fingers still down.
        if (fingers[i] == -1) {
            fingers[i] = finger;
            return static_cast<int>(i);
        }
    }
    fingers.push_back(finger);
    return static_cast<int>(fingers.size() - 1);
}

void handleEvent(const SDL_Event& e) {
    Host& h = host();
    switch (e.type) {
        case SDL_QUIT:
        case SDL_APP_TERMINATING:
            h.quit = true;
            break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_MINIMIZED || e.window.event == SDL_WINDOWEVENT_HIDDEN) {
                enterBackground();
            } else if (e.window.event == SDL_WINDOWEVENT_RESTORED || e.window.event == SDL_WINDOWEVENT_SHOWN) {
                enterForeground();
            }
            break;
        case SDL_APP_DIDENTERBACKGROUND:
            enterBackground();
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            enterForeground();
            break;
        // Touch screens send finger events and SDL's synthetic mouse copies: take the fingers.
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT) {
                h.mouseDown = true;
                dispatchTouch(TouchPhase::Began, 0, static_cast<float>(e.button.x), static_cast<float>(e.button.y));
            }
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which != SDL_TOUCH_MOUSEID && h.mouseDown) {
                dispatchTouch(TouchPhase::Moved, 0, static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
            }
            break;
        case SDL_MOUSEBUTTONUP:
            // The mouseDown check keeps an Ended from being sent without its Began.
            if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT && h.mouseDown) {
                h.mouseDown = false;
                dispatchTouch(TouchPhase::Ended, 0, static_cast<float>(e.button.x), static_cast<float>(e.button.y));
            }
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            if (!h.window) break;
            int w = 0, hgt = 0;
            SDL_GetWindowSize(h.window, &w, &hgt);
            int id = fingerSlot(e.tfinger.fingerId, e.type == SDL_FINGERDOWN);
            if (id < 0) break;
            TouchPhase phase = e.type == SDL_FINGERDOWN   ? TouchPhase::Began
                               : e.type == SDL_FINGERUP ? TouchPhase::Ended
                                                        : TouchPhase::Moved;
            // SDL gives finger positions as fractions of the window: 0.5 in a window 400 wide
            // becomes 200.
            dispatchTouch(phase, id, e.tfinger.x * w, e.tfinger.y * hgt);
            if (phase == TouchPhase::Ended) h.fingers[static_cast<size_t>(id)] = -1;
            break;
        }
        case SDL_KEYDOWN:
            if (!e.key.repeat && (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK)) {
                Director::getInstance()->getEventDispatcher().dispatchKey("back");
            }
            break;
        default:
            break;
    }
}

int runWindowLoop() {
    Host& h = host();
    Director* director = Director::getInstance();
    // The game may have opened its window during launch; otherwise one without a title is made
    // here.
    if (!h.window && !Application::createWindow("")) return 1;
    const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    Uint64 last = SDL_GetPerformanceCounter();
    while (!h.quit) {
        Uint64 frameStart = SDL_GetPerformanceCounter();
        SDL_Event e;
        while (SDL_PollEvent(&e)) handleEvent(e);
        if (h.quit) break;
        Uint64 now = SDL_GetPerformanceCounter();
        double dt = std::min((now - last) / frequency, kMaxFrameTime);
        // `last` advances in the background too, so the time spent there is not added to the first
        // frame after it.
        last = now;
        director = Director::getInstance();
        if (director->isAnimating() && !h.inBackground) {
            director->mainLoop(dt);
            director->drawScene();
        } else {
            // Minimised, hidden or stopped: nothing is drawn or animated, but HTTP
            // completions, sound call-ins and other queued work still arrive.
            EngineLoop::getInstance()->drainMainThreadQueue();
        }
        double spent = (SDL_GetPerformanceCounter() - frameStart) / frequency;
        // Sleeps only for what is left: an interval of 16.67 ms with 5 ms spent gives a delay of
        // 11 ms, cut to whole milliseconds. A remainder of 1 ms or less is not slept at all.
        double wait = director->getAnimationInterval() - spent;
        if (wait > 0.001) SDL_Delay(static_cast<Uint32>(wait * 1000));
    }
    return 0;
}

int runHeadlessLoop() {
    Host& h = host();
    // A stop signal from an earlier run would otherwise end this one at once.
    gStopSignal = 0;
    auto previousInt = std::signal(SIGINT, onStopSignal);
    auto previousTerm = std::signal(SIGTERM, onStopSignal);
    std::printf("brawnly: running headless without a script; stop with Ctrl+C\n");
    std::fflush(stdout);
    using Clock = std::chrono::steady_clock;
    auto last = Clock::now();
    while (!gStopSignal && !h.quit) {
        auto frameStart = Clock::now();
        double dt = std::min(std::chrono::duration<double>(frameStart - last).count(), kMaxFrameTime);
        last = frameStart;
        Director* director = Director::getInstance();
        if (director->isAnimating()) director->mainLoop(dt);
        auto next = frameStart + std::chrono::duration<double>(director->getAnimationInterval());
        // The target counts from the frame's start, so work time is part of the interval, and a
        // frame that overran does not sleep.
        std::this_thread::sleep_until(next);
    }
    std::signal(SIGINT, previousInt);
    std::signal(SIGTERM, previousTerm);
    return 0;
}

// The order follows who uses whom: the Director drops its pointer before the renderer is
// destroyed, the renderer goes before its window, and the window before the video system. The
// input state is cleared for a later run().
void shutDown() {
    Host& h = host();
    if (Director::getInstance()->getRenderer() == h.renderer.get()) Director::getInstance()->setRenderer(nullptr);
    h.windowRenderer = nullptr;
    h.renderer.reset();
    if (h.window) SDL_DestroyWindow(h.window);
    h.window = nullptr;
    if (h.videoStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    h.videoStarted = false;
    h.delegate = nullptr;
    h.fingers.clear();
    h.mouseDown = false;
    h.inBackground = false;
}

}  // namespace

bool Application::hasDrawingView() { return Director::getInstance()->getRenderer() != nullptr; }

bool Application::createWindow(const std::string& title) {
    Host& h = host();
    Director* director = Director::getInstance();
    if (settings().headless) {
        // A renderer the Director already has is kept, so a repeated call makes no second one.
        if (director->getRenderer()) return true;
        Size pixels = headlessPixelSize(settings().device.width, settings().device.height);
        h.renderer = createHeadlessRenderer(static_cast<int>(pixels.width), static_cast<int>(pixels.height));
        director->setRenderer(h.renderer.get());
        return h.renderer != nullptr;
    }
    if (h.window) {
        SDL_SetWindowTitle(h.window, title.c_str());
        return true;
    }
    if (!startVideo()) return false;
    applySurfaceAttributes(h.attributes);
    int width = 0, height = 0;
    windowSize(width, height);
    h.window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!h.window) {
        log(LogLevel::Error, "cannot open the window: %s", SDL_GetError());
        return false;
    }
    auto renderer = SdlRenderer::createForWindow(h.window);
    if (!renderer) {
        SDL_DestroyWindow(h.window);
        // Clearing the pointer lets a later call try again and keeps shutDown() from destroying
        // the window twice.
        h.window = nullptr;
        return false;
    }
    h.windowRenderer = renderer.get();
    h.renderer = std::move(renderer);
    director->setRenderer(h.renderer.get());
    // Making the window and its renderer shows (and on some drivers hides and re-shows) it:
    // those are not trips to the background.
    SDL_PumpEvents();
    // Pumping first brings waiting system events into SDL's queue, where the flush can remove
    // them; left there, a hide event would call enterBackground().
    SDL_FlushEvent(SDL_WINDOWEVENT);
    return true;
}

void Application::requestQuit() { host().quit = true; }

int Application::run(AppDelegate& delegate) {
    Host& h = host();
    h.delegate = &delegate;
    h.quit = false;
    delegate.initSurfaceAttributes(h.attributes);
    const DeviceProfile& device = settings().device;
    Director::getInstance()->setFrameSize(Size(static_cast<float>(device.width), static_cast<float>(device.height)));

    if (!settings().headless && !settings().scriptFile.empty()) {
        // A script runs on virtual time, which a window's real-time loop cannot give it.
        log(LogLevel::Warn, "--script runs headless: ignoring the window");
        // The setting itself is changed because createWindow() reads it too.
        settings().headless = true;
    }
    int code = 0;
    if (settings().headless) {
        // Headless runs have their (offscreen) view from the start, so screenshots work.
        if (!createWindow("")) {
            shutDown();
            return 1;
        }
        if (!delegate.applicationDidFinishLaunching()) {
            code = 1;
        } else if (!settings().scriptFile.empty()) {
            code = runDriverScript(settings().scriptFile);
        } else {
            code = runHeadlessLoop();
        }
    } else {
        // Video is up before launch, so a setKeepScreenOn() call made there reaches SDL at once.
        if (!startVideo()) return 1;
        code = delegate.applicationDidFinishLaunching() ? runWindowLoop() : 1;
    }
    shutDown();
    return code;
}

}  // namespace bw
