#pragma once
// A vertical scroll list: a clipped view over an inner container that the finger drags.
//
// Children added to a scroll view go into its inner container, whose origin is the
// container's bottom-left corner and whose size is set with setInnerContainerSize (at
// least the view's size). The container starts with its top at the top of the view.
// Dragging moves it with the finger, clamped at both ends, and a flick carries on a little
// (on virtual time). The scroll view is its container's content host: addChild,
// getChildByName, getChildByTag, getChildByPath, removeChild and removeAllChildren act on
// the container, whether called through a ScrollView* or a Node*. getChildren,
// getChildrenCount and getChildAt show the structure (the container and the scroll bar);
// the content's own list is getInnerContainer()->getChildren().
#include <memory>
#include <string>
#include <vector>

#include "engine/ui/Panel.h"

namespace bw {

enum class ScrollDirection { None, Vertical };

class ScrollView : public Panel {
public:
    // A drag must pass this many design units before it scrolls (and cancels the widget
    // under the finger).
    static constexpr float kDragThreshold = 10;

    ScrollView();
    ~ScrollView() override;
    static std::unique_ptr<ScrollView> create() { return std::make_unique<ScrollView>(); }
    const char* kind() const override { return "ScrollView"; }

    void setDirection(ScrollDirection direction) { direction_ = direction; }
    ScrollDirection getDirection() const { return direction_; }

    // The scrolled node holding the content.
    Widget* getInnerContainer();
    // Resizes the container (never smaller than the view), keeping its top edge in place.
    void setInnerContainerSize(Size size);
    Size getInnerContainerSize();
    // Container offset: 0 at the bottom end, view height − container height at the top.
    float getInnerContainerY();

    // 0 shows the top of the content, 100 the bottom; values outside are clamped.
    void jumpToPercentVertical(float percent);
    void jumpToTop() { jumpToPercentVertical(0); }
    void jumpToBottom() { jumpToPercentVertical(100); }
    // Where the view is now, on the same scale.
    float getScrolledPercentVertical();

    void setScrollBarEnabled(bool enabled);
    bool isScrollBarEnabled() const { return scrollBarEnabled_; }
    // A flick keeps scrolling for a moment after the finger lifts (default on).
    void setInertiaScrollEnabled(bool enabled) { inertiaEnabled_ = enabled; }
    bool isInertiaScrollEnabled() const { return inertiaEnabled_; }

    // The inner container receives the tree calls.
    const Node* contentHost() const override;
    using Node::contentHost;

    // Drag tracking, fed by the event dispatcher for touches that begin inside.
    bool scrollsOnDrag() const override { return true; }
    void beginDrag(Vec2 world) override;
    // True once the drag has passed the threshold and scrolls.
    bool dragTo(Vec2 world) override;
    void endDrag() override;
    void cancelDrag() override { dragging_ = false; }
    bool isDragging() const { return dragging_; }
    // True while a flick is still carrying the content.
    bool isCoasting() const { return coasting_; }

    void setContentSize(Size size) override;
    std::unique_ptr<ScrollView> clone() const { return cloneAs<ScrollView>(*this); }

protected:
    struct BlankTag {};
    explicit ScrollView(BlankTag);
    std::unique_ptr<Node> newInstance() const override;
    void copyPropertiesTo(Node& target) const override;

private:
    struct Sample {
        double time;
        float y;
    };
    Widget* findInnerContainer() const;
    Node* findScrollBar() const;
    void setInnerY(float y);
    float minInnerY();
    void stopCoasting();
    void coast(float dt);

    ScrollDirection direction_ = ScrollDirection::Vertical;
    bool scrollBarEnabled_ = true;
    bool inertiaEnabled_ = true;
    bool dragging_ = false;
    bool coasting_ = false;
    Vec2 dragStart_;
    float dragStartY_ = 0;
    float velocity_ = 0;
    std::vector<Sample> samples_;
};

}  // namespace bw
