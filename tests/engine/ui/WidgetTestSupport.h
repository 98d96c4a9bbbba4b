#pragma once
// Shared by the widget tests: a 500 × 800 design drawn 1:1 into an offscreen target,
// fingers fed through the event dispatcher on virtual time, and a log of what widgets
// were told.
#include <string>
#include <vector>

#include "engine/input/EventDispatcher.h"
#include "engine/render/RenderTestSupport.h"
#include "engine/ui/Widget.h"

namespace bw::test {

class WidgetTest : public DrawingTest {
protected:
    static constexpr float kWidth = 500;
    static constexpr float kHeight = 800;

    void SetUp() override {
        DrawingTest::SetUp();
        setUpDrawing(kWidth, kHeight, static_cast<int>(kWidth), static_cast<int>(kHeight));
    }

    EventDispatcher& dispatcher() { return Director::getInstance()->getEventDispatcher(); }
    void touch(TouchPhase phase, Vec2 at, int id = 0) { dispatcher().dispatchTouch(phase, id, at); }
    void tap(Vec2 at) {
        touch(TouchPhase::Began, at);
        touch(TouchPhase::Ended, at);
    }
    // Presses at `from`, moves by `by` in `steps` equal moves one frame apart, and lifts
    // where the last move ended.
    void drag(Vec2 from, Vec2 by, int steps = 10) {
        touch(TouchPhase::Began, from);
        for (int i = 1; i <= steps; ++i) {
            runFrames(1);
            touch(TouchPhase::Moved, from + Vec2(by.x * i / steps, by.y * i / steps));
        }
        touch(TouchPhase::Ended, from + by);
    }

    // Logs "name:began", "name:moved", ... and "name:click" for everything `w` is told.
    void record(Widget* w) {
        w->addTouchEventListener([this](Widget* sender, TouchEventType type) {
            static const char* const names[] = {"began", "moved", "ended", "canceled"};
            events_.push_back(sender->getName() + ":" + names[static_cast<int>(type)]);
        });
        w->addClickEventListener([this](Widget* sender) { events_.push_back(sender->getName() + ":click"); });
    }
    // The log so far, space-separated, and cleared.
    std::string takeEvents() {
        std::string out;
        for (const auto& e : events_) out += (out.empty() ? "" : " ") + e;
        events_.clear();
        return out;
    }

    // Window point (y up) to screenshot row (y down).
    static int row(float y) { return static_cast<int>(kHeight - y); }
    // The screenshot pixel under a window point.
    Color4B pixelAt(Vec2 p) const { return pixel(static_cast<int>(p.x), row(p.y)); }
    static bool lit(Color4B c) { return c.r + c.g + c.b > 60; }
    static bool near(Color4B c, Color3B want, int tolerance = 3) {
        auto close = [tolerance](int a, int b) { return a - b <= tolerance && b - a <= tolerance; };
        return close(c.r, want.r) && close(c.g, want.g) && close(c.b, want.b);
    }

private:
    std::vector<std::string> events_;
};

}  // namespace bw::test
