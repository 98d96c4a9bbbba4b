/*
 * Scrolls by moving one child, the inner container, up and down inside a clipped view. The moves
 * made here go through setInnerY, which clamps the offset between minInnerY (top of the content)
 * and 0 (bottom). A touch runs beginDrag, dragTo and endDrag; a quick release schedules coast,
 * which runs until the speed fades, an end is met or stopCoasting is called. The container and the
 * bar are found among the children by type at each use, so a clone has no stored pointers to
 * correct.
 */
#include "engine/ui/ScrollView.h"

#include <algorithm>
#include <cmath>

#include "engine/base/EngineLoop.h"
#include "engine/render/Renderer.h"

namespace bw {
namespace {

constexpr const char* kCoastKey = "bw.scrollview.coast";
// A flick counts when the finger moved within this long before lifting.
constexpr double kFlickWindow = 0.1;
constexpr float kMaxSpeed = 8000;  // design units per second
constexpr float kStopSpeed = 20;
// A coast covers about velocity / 4 units in all: from the 8000 cap some 2000 units, slowing to
// kStopSpeed in about 1.5 s.
constexpr float kFrictionPerSecond = 4;  // velocity decays as exp(-k t)
constexpr float kBarWidth = 8;
constexpr float kBarMargin = 4;

// The node that holds a scroll view's content.
class InnerContainer : public Widget {
public:
    InnerContainer() { setDefaultAnchor({0, 0}); }
    const char* kind() const override { return "InnerContainer"; }

protected:
    std::unique_ptr<Node> newInstance() const override { return std::make_unique<InnerContainer>(); }
};

// The thin position indicator at the right edge of a scroll view.
class ScrollBar : public Node {
public:
    const char* kind() const override { return "ScrollBar"; }

    void draw(Renderer& renderer, const Affine& world, uint8_t opacity, Color3B color) override {
        // The bar reads its parent at each draw, so scrolling and resizing need not notify it.
        auto* view = dynamic_cast<ScrollView*>(getParent());
        if (!view) return;
        Size viewSize = view->getContentSize();
        float inner = view->getInnerContainerSize().height;
        if (inner <= viewSize.height + 0.5f) return;
        // A view 800 high over content 3200 high gives a bar of 200 with 600 of travel; at 50
        // percent its top is at 500. The minimum of 30 keeps it visible over very long content.
        float barHeight = std::max(30.f, viewSize.height * viewSize.height / inner);
        float travel = viewSize.height - barHeight;
        float top = viewSize.height - travel * view->getScrolledPercentVertical() / 100.f;
        Rect bar(viewSize.width - kBarWidth - kBarMargin, top - barHeight, kBarWidth, barHeight);
        renderer.drawRect(world, bar, {color.r, color.g, color.b, static_cast<uint8_t>(opacity * 150 / 255)});
    }

protected:
    std::unique_ptr<Node> newInstance() const override { return std::make_unique<ScrollBar>(); }
};

constexpr int kBarZ = 1 << 30;

}  // namespace

ScrollView::ScrollView() {
    setTouchEnabled(true);
    setClippingEnabled(true);
    // addOwnChild attaches to the view itself; addChild would go to the container.
    addOwnChild(std::make_unique<InnerContainer>(), 0);
    addOwnChild(std::make_unique<ScrollBar>(), kBarZ);
}

ScrollView::ScrollView(BlankTag) {}

ScrollView::~ScrollView() = default;

std::unique_ptr<Node> ScrollView::newInstance() const {
    // The clone's container and bar come from cloning this one's children.
    return std::unique_ptr<Node>(new ScrollView(BlankTag{}));
}

void ScrollView::copyPropertiesTo(Node& target) const {
    Panel::copyPropertiesTo(target);
    auto& s = static_cast<ScrollView&>(target);
    s.direction_ = direction_;
    // Only the flag is copied here; the bar is a child and comes with the children.
    s.scrollBarEnabled_ = scrollBarEnabled_;
    s.inertiaEnabled_ = inertiaEnabled_;
}

Widget* ScrollView::findInnerContainer() const {
    for (size_t i = 0; i < Node::getChildrenCount(); ++i) {
        if (auto* c = dynamic_cast<InnerContainer*>(Node::getChildAt(i))) return c;
    }
    return nullptr;
}

Node* ScrollView::findScrollBar() const {
    for (size_t i = 0; i < Node::getChildrenCount(); ++i) {
        if (auto* c = dynamic_cast<ScrollBar*>(Node::getChildAt(i))) return c;
    }
    return nullptr;
}

const Node* ScrollView::contentHost() const {
    const Widget* inner = findInnerContainer();
    return inner ? inner : this;
}

Widget* ScrollView::getInnerContainer() {
    if (Widget* inner = findInnerContainer()) return inner;
    // Only a blank clone lacks one, until its children are copied in.
    auto made = std::make_unique<InnerContainer>();
    made->setContentSize(getContentSize());
    return static_cast<Widget*>(addOwnChild(std::move(made), 0));
}

void ScrollView::setScrollBarEnabled(bool enabled) {
    scrollBarEnabled_ = enabled;
    Node* bar = findScrollBar();
    if (enabled && !bar) addOwnChild(std::make_unique<ScrollBar>(), kBarZ);
    if (!enabled && bar) Node::removeChild(bar);
}

// A view 800 high with content 3200 high gives -2400. Content no taller than the view gives 0,
// which pins it in place.
float ScrollView::minInnerY() {
    return std::min(0.f, getContentSize().height - getInnerContainer()->getContentSize().height);
}

void ScrollView::setInnerY(float y) {
    Widget* inner = getInnerContainer();
    // minInnerY is at most 0, so the bounds are in the order std::clamp requires.
    inner->setPosition(0, std::clamp(y, minInnerY(), 0.f));
}

float ScrollView::getInnerContainerY() { return getInnerContainer()->getPositionY(); }

Size ScrollView::getInnerContainerSize() { return getInnerContainer()->getContentSize(); }

void ScrollView::setInnerContainerSize(Size size) {
    Widget* inner = getInnerContainer();
    Size view = getContentSize();
    // With the origin at the bottom, growth would push the top edge up, so the offset is worked
    // out again from the old top. In a view 800 high, a container growing from 800 to 3200 at
    // offset 0 moves to -2400.
    float top = inner->getPositionY() + inner->getContentSize().height;
    inner->setContentSize(Size(std::max(size.width, view.width), std::max(size.height, view.height)));
    setInnerY(top - inner->getContentSize().height);
}

void ScrollView::setContentSize(Size size) {
    Widget* inner = getInnerContainer();
    // How far the content's top edge stands above the view's top; kept across the resize.
    float topGap = inner->getPositionY() + inner->getContentSize().height - getContentSize().height;
    Node::setContentSize(size);
    Size old = inner->getContentSize();
    // The container grows with the view but does not shrink with it.
    inner->setContentSize(Size(std::max(old.width, size.width), std::max(old.height, size.height)));
    setInnerY(size.height + topGap - inner->getContentSize().height);
}

void ScrollView::jumpToPercentVertical(float percent) {
    stopCoasting();
    // std::clamp lets NaN through, so it is replaced first.
    if (std::isnan(percent)) percent = 0;
    percent = std::clamp(percent, 0.f, 100.f);
    // With a minimum of -2400, 25 percent gives -1800; getScrolledPercentVertical turns that back
    // into 25.
    setInnerY(minInnerY() * (1 - percent / 100.f));
}

float ScrollView::getScrolledPercentVertical() {
    float minY = minInnerY();
    // Content that fits has no range to divide by and reads as 0.
    if (minY >= 0) return 0;
    return (1 - getInnerContainerY() / minY) * 100.f;
}

void ScrollView::beginDrag(Vec2 world) {
    stopCoasting();
    dragging_ = false;
    // Measured in the view's own space, which stays still while the container moves, so finger and
    // content travel in the same units.
    dragStart_ = convertToNodeSpace(world);
    dragStartY_ = getInnerContainerY();
    samples_.clear();
}

bool ScrollView::dragTo(Vec2 world) {
    if (direction_ == ScrollDirection::None) return false;
    float dy = convertToNodeSpace(world).y - dragStart_.y;
    // Once passed, the threshold is not tested again, so the finger may come back near its start
    // and still scroll. The distance counts from the touch start, so the content catches up the
    // first units at once.
    if (!dragging_ && std::fabs(dy) > kDragThreshold) dragging_ = true;
    if (!dragging_) return false;
    setInnerY(dragStartY_ + dy);
    double now = EngineLoop::getInstance()->getTotalTime();
    // The sample keeps the unclamped offset, so the speed is the finger's even when the content is
    // held at an end.
    samples_.push_back({now, dragStartY_ + dy});
    std::erase_if(samples_, [now](const Sample& s) { return s.time < now - kFlickWindow; });
    return true;
}

void ScrollView::endDrag() {
    bool wasDragging = dragging_;
    dragging_ = false;
    if (!wasDragging || !inertiaEnabled_ || samples_.size() < 2) return;
    double now = EngineLoop::getInstance()->getTotalTime();
    const Sample& last = samples_.back();
    const Sample& first = samples_.front();
    // Moves that all came at one instant (a scripted drag) give no speed to carry on with.
    if (now - last.time > kFlickWindow * 0.5 || last.time - first.time <= 1e-6) return;
    // Moving 90 units in 0.06 s gives 1500 units per second; the sign keeps the direction.
    velocity_ = std::clamp(static_cast<float>((last.y - first.y) / (last.time - first.time)), -kMaxSpeed, kMaxSpeed);
    if (std::fabs(velocity_) < kStopSpeed) return;
    coasting_ = true;
    schedule([this](float dt) { coast(dt); }, 0, kCoastKey);
}

void ScrollView::coast(float dt) {
    float y = getInnerContainerY() + velocity_ * dt;
    setInnerY(y);
    velocity_ *= std::exp(-kFrictionPerSecond * dt);
    // setInnerY leaves an offset within range unchanged, so a difference means that an end stopped
    // the move.
    bool atEnd = getInnerContainerY() != y;
    if (atEnd || std::fabs(velocity_) < kStopSpeed) stopCoasting();
}

void ScrollView::stopCoasting() {
    if (!coasting_) return;
    coasting_ = false;
    velocity_ = 0;
    unschedule(kCoastKey);
}

}  // namespace bw
