#pragma once
// The base of every UI widget: touch and enabled state, the pressed (highlighted) look,
// touch and click listeners, a hit test in world space, and clone with listeners.
//
// Widgets default to anchor (0.5, 0.5). Plain widgets do not take touches until
// setTouchEnabled(true); buttons and scroll views do from the start. The event dispatcher
// (engine/input/EventDispatcher.h) decides who gets a touch; the widget then reports
// Began, Moved, Ended (released inside) or Canceled (released outside, or taken over by a
// scroll view) to its touch listener, and a click to its click listener on Ended.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>

#include "engine/scene/Node.h"
#include "engine/scene/TouchTarget.h"

namespace bw {

class Widget : public Node, public TouchTarget {
public:
    using TouchCallback = std::function<void(Widget* sender, TouchEventType type)>;
    using ClickCallback = std::function<void(Widget* sender)>;

    Widget();
    ~Widget() override;
    static std::unique_ptr<Widget> create() { return std::make_unique<Widget>(); }
    const char* kind() const override { return "Widget"; }

    // Whether the widget takes touches at all.
    void setTouchEnabled(bool enabled) { touchEnabled_ = enabled; }
    bool isTouchEnabled() const { return touchEnabled_; }
    // A disabled widget gets no touches and shows its disabled look.
    virtual void setEnabled(bool enabled);
    bool isEnabled() const { return enabled_; }
    // The look only: false shows the disabled look without changing touch handling.
    void setBright(bool bright) { bright_ = bright; }
    bool isBright() const { return bright_; }
    // The pressed look; it follows the finger while a touch is held.
    void setHighlighted(bool highlighted) { highlighted_ = highlighted; }
    bool isHighlighted() const { return highlighted_; }
    // A swallowing widget (the default) keeps a touch from the widgets under it.
    void setSwallowTouches(bool swallow) { swallowTouches_ = swallow; }
    bool isSwallowTouches() const override { return swallowTouches_; }

    // One touch listener and one click listener; adding replaces the previous one.
    void addTouchEventListener(TouchCallback callback) { input().touchListener = std::move(callback); }
    void addClickEventListener(ClickCallback callback) { input().clickListener = std::move(callback); }
    bool hasTouchEventListener() const { return input_ && input_->touchListener; }
    bool hasClickEventListener() const { return input_ && input_->clickListener; }

    // True when the world point lies in the content rectangle (rotation and scale aware)
    // and inside the clipping rectangle of every ancestor.
    bool hitTest(Vec2 world) const override;
    // True when the widget can take a touch now: running, visible with every ancestor,
    // enabled and touch enabled.
    bool isTouchable() const override;
    bool acceptsTouches() const override { return touchEnabled_ && enabled_; }
    TouchTarget* asTouchTarget() override { return this; }
    Widget* asWidget() override { return this; }

    // Where the current or last touch began, last moved and ended (world design units).
    Vec2 getTouchBeganPosition() const { return input_ ? input_->began : Vec2(); }
    Vec2 getTouchMovePosition() const { return input_ ? input_->moved : Vec2(); }
    Vec2 getTouchEndPosition() const { return input_ ? input_->ended : Vec2(); }

    // Delivers one touch event: updates the pressed look, then calls the touch listener
    // and, on Ended, the click listener. The event dispatcher calls it.
    void receiveTouch(TouchEventType type, Vec2 world) override;

    // A deep copy with properties, children and listeners (no actions or schedules).
    std::unique_ptr<Widget> clone() const;

protected:
    std::unique_ptr<Node> newInstance() const override { return std::make_unique<Widget>(); }
    void copyPropertiesTo(Node& target) const override;
    // The look to draw: disabled (not enabled or not bright), pressed, or normal.
    bool showsDisabledLook() const { return !enabled_ || !bright_; }
    // Colour and opacity as one vertex colour.
    static Color4B vertexColor(Color3B color, uint8_t opacity) { return {color.r, color.g, color.b, opacity}; }

private:
    // Listeners and touch positions: most widgets of a scene never get either, so they
    // live apart, made on the first listener or touch.
    struct Input {
        static void* operator new(std::size_t size) { return Node::operator new(size); }
        static void operator delete(void* memory, std::size_t size) noexcept { Node::operator delete(memory, size); }
        TouchCallback touchListener;
        ClickCallback clickListener;
        Vec2 began, moved, ended;
    };
    Input& input();

    bool touchEnabled_ = false;
    bool enabled_ = true;
    bool bright_ = true;
    bool highlighted_ = false;
    bool swallowTouches_ = true;
    std::unique_ptr<Input> input_;
};

// A clone of `node` as its own type, e.g. cloneAs<Button>(*templateButton).
template <class T>
std::unique_ptr<T> cloneAs(const T& node) {
    return std::unique_ptr<T>(static_cast<T*>(node.Node::clone().release()));
}

}  // namespace bw
