// Scroll views: a drag takes the touch over from the widget under it, clipped content
// takes no touches, positions clamp at both ends, the inner container keeps its top edge,
// the scroll bar follows the view, flicks coast on virtual time, and clones scroll alone.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/ui/Button.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/WidgetTestSupport.h"

namespace bw {
namespace {

// A 400 × 600 view with its bottom-left corner at (50, 100) over 2,000 units of content:
// at the top the container sits at y = 600 − 2000 = −1400, at the bottom at 0.
constexpr Vec2 kViewOrigin{50, 100};
constexpr Size kViewSize{400, 600};
constexpr float kInnerHeight = 2000;
constexpr float kTopY = kViewSize.height - kInnerHeight;

class ScrollViews : public test::WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        auto view = ScrollView::create();
        view->setName("list");
        view->setAnchorPoint({0, 0});
        view->setPosition(kViewOrigin);
        view->setContentSize(kViewSize);
        view->setInnerContainerSize({kViewSize.width, kInnerHeight});
        view->setInertiaScrollEnabled(false);
        view_ = scene().addChild(std::move(view));
        // Near the top of the content: its centre shows at (250, 600) when scrolled to the top.
        card_ = addButton("card", {200, 1900});
    }

    // A 100 × 100 button at `at` in the content, logging its events.
    Button* addButton(const std::string& name, Vec2 at) {
        auto b = Button::create();
        b->setName(name);
        b->setContentSize({100, 100});
        b->setPosition(at);
        record(b.get());
        return view_->addChild(std::move(b));
    }

    ScrollView* view_ = nullptr;
    Button* card_ = nullptr;
};

TEST_F(ScrollViews, ContentStartsAtTheTopAndTapsReachTheButtonWhereItShows) {
    EXPECT_EQ(view_->getInnerContainerY(), kTopY);
    EXPECT_EQ(view_->getScrolledPercentVertical(), 0);
    EXPECT_EQ(card_->getParent(), view_->getInnerContainer()) << "children go into the container";
    tap({250, 600});
    EXPECT_EQ(takeEvents(), "card:began card:ended card:click");

    // Halfway down the card has moved 700 up, out of sight, and "mid" shows where it was.
    addButton("mid", {200, 1200});
    view_->jumpToPercentVertical(50);
    tap({250, 600});
    EXPECT_EQ(takeEvents(), "mid:began mid:ended mid:click");
}

TEST_F(ScrollViews, DragPastTheThresholdCancelsTheButtonUnderTheFingerAndScrolls) {
    struct Case {
        const char* what;
        float dy;
        int steps;
        const char* events;
        float innerY;
    };
    const Case cases[] = {
        {"a wobble under the threshold is still a tap", ScrollView::kDragThreshold - 2, 4,
         "card:began card:moved card:moved card:moved card:moved card:ended card:click", kTopY},
        {"an upward drag scrolls the content with the finger", 200, 10, "card:began card:canceled", kTopY + 200},
        {"a downward drag at the top end is clamped but still takes the touch", -200, 10,
         "card:began card:canceled", kTopY},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        view_->jumpToTop();
        takeEvents();
        drag({250, 600}, {0, c.dy}, c.steps);
        EXPECT_EQ(takeEvents(), c.events);
        EXPECT_EQ(view_->getInnerContainerY(), c.innerY);
        EXPECT_FALSE(card_->isHighlighted());
        EXPECT_FALSE(view_->isDragging());
        EXPECT_EQ(dispatcher().activeTouchCount(), 0u);
    }
}

TEST_F(ScrollViews, ReturningOntoTheButtonAfterATakeOverStillGivesNoClick) {
    touch(TouchPhase::Began, {250, 600});
    touch(TouchPhase::Moved, {250, 700});
    touch(TouchPhase::Moved, {250, 600});
    touch(TouchPhase::Ended, {250, 600});
    EXPECT_EQ(takeEvents(), "card:began card:canceled");
    EXPECT_EQ(view_->getInnerContainerY(), kTopY);
}

TEST_F(ScrollViews, SecondFingerNeitherJumpsTheListNorTakesItsDragOver) {
    // Shows at y = 300 at the top, 400 once the first finger has scrolled 100.
    addButton("other", {200, 1600});
    touch(TouchPhase::Began, {250, 600}, 1);
    touch(TouchPhase::Moved, {250, 700}, 1);
    touch(TouchPhase::Began, {250, 400}, 2);
    touch(TouchPhase::Moved, {250, 710}, 1);
    EXPECT_EQ(view_->getInnerContainerY(), kTopY + 110) << "the first finger still moves the list 1:1";
    touch(TouchPhase::Moved, {250, 440}, 2);
    EXPECT_EQ(view_->getInnerContainerY(), kTopY + 110) << "the second finger does not scroll";
    touch(TouchPhase::Ended, {250, 710}, 1);
    touch(TouchPhase::Ended, {250, 440}, 2);
    EXPECT_EQ(takeEvents(), "card:began card:canceled other:began other:moved other:ended other:click");
    EXPECT_EQ(dispatcher().activeTouchCount(), 0u);

    drag({150, 300}, {0, 50});
    EXPECT_EQ(view_->getInnerContainerY(), kTopY + 160) << "with both fingers up the list scrolls again";
}

TEST_F(ScrollViews, TouchOnAChildPartScrolledOutsideTheViewReachesNothingInside) {
    // Straddles the view's bottom edge at y = 100: half shows, half is clipped away.
    Button* edge = addButton("edge", {200, -kTopY});
    EXPECT_EQ(edge->convertToWorldSpace({50, 50}), Vec2(250, 100));
    auto below = Button::create();
    below->setName("below");
    below->setContentSize({100, 60});
    below->setPosition({250, 70});
    record(below.get());
    scene().addChild(std::move(below), -1);

    tap({250, 75});  // on the clipped half: the widget behind the view gets it
    EXPECT_EQ(takeEvents(), "below:began below:ended below:click");
    drag({250, 75}, {0, 200});
    EXPECT_EQ(view_->getInnerContainerY(), kTopY) << "a drag from outside the view does not scroll it";
    takeEvents();

    tap({250, 125});  // on the half that shows
    EXPECT_EQ(takeEvents(), "edge:began edge:ended edge:click");
}

TEST_F(ScrollViews, JumpsAndDragsClampAtBothEnds) {
    struct Case {
        float percent;
        float innerY;
        float shownPercent;
    };
    const Case jumps[] = {
        {-20, kTopY, 0}, {0, kTopY, 0}, {25, kTopY * 0.75f, 25}, {50, kTopY / 2, 50},
        {100, 0, 100},   {250, 0, 100}, {NAN, kTopY, 0},
    };
    for (const Case& c : jumps) {
        SCOPED_TRACE("jump to " + std::to_string(c.percent));
        view_->jumpToPercentVertical(c.percent);
        EXPECT_FLOAT_EQ(view_->getInnerContainerY(), c.innerY);
        EXPECT_FLOAT_EQ(view_->getScrolledPercentVertical(), c.shownPercent);
    }

    // Drags on the view's empty middle (no widget there but the view itself).
    struct DragCase {
        float startPercent;
        float dy;
        float innerY;
    };
    const DragCase drags[] = {
        {0, -300, kTopY},               // past the top end
        {100, 300, 0},                  // past the bottom end
        {50, 100, kTopY / 2 + 100},     // in the middle, 1:1 with the finger
        {50, -2500, kTopY},             // far past an end from the middle
        {0, 1500, 0},
    };
    for (const DragCase& d : drags) {
        SCOPED_TRACE("drag " + std::to_string(d.dy) + " from " + std::to_string(d.startPercent) + "%");
        view_->jumpToPercentVertical(d.startPercent);
        drag({150, 300}, {0, d.dy});
        EXPECT_FLOAT_EQ(view_->getInnerContainerY(), d.innerY);
    }
}

TEST_F(ScrollViews, InnerContainerIsNeverSmallerThanTheViewAndKeepsItsTopEdge) {
    view_->setInnerContainerSize({100, 1000});
    EXPECT_EQ(view_->getInnerContainerSize(), Size(kViewSize.width, 1000));
    EXPECT_EQ(view_->getInnerContainerY(), kViewSize.height - 1000) << "still showing the top";

    view_->setInnerContainerSize({100, 100});
    EXPECT_EQ(view_->getInnerContainerSize(), kViewSize);
    EXPECT_EQ(view_->getInnerContainerY(), 0);
    view_->jumpToPercentVertical(100);
    EXPECT_EQ(view_->getInnerContainerY(), 0) << "nothing to scroll";
    EXPECT_EQ(view_->getScrolledPercentVertical(), 0);
    drag({150, 300}, {0, 200});
    EXPECT_EQ(view_->getInnerContainerY(), 0);

    // Growing again while at the bottom: the top edge stays where it was.
    view_->setInnerContainerSize({kViewSize.width, 3000});
    EXPECT_EQ(view_->getInnerContainerY(), kViewSize.height - 3000);
    view_->jumpToBottom();
    view_->setInnerContainerSize({kViewSize.width, 2000});
    EXPECT_EQ(view_->getInnerContainerY(), 0) << "the kept top would leave a gap, so it clamps";
}

TEST_F(ScrollViews, ScrollBarShowsWhereTheViewIsAndCanBeTurnedOff) {
    // The bar runs 8 units wide, 4 in from the right edge; 600 × 600 / 2000 = 180 tall.
    const float barX = kViewOrigin.x + kViewSize.width - 8;
    const Vec2 nearTop{barX, kViewOrigin.y + kViewSize.height - 40};
    const Vec2 nearBottom{barX, kViewOrigin.y + 40};
    struct Case {
        const char* what;
        bool enabled;
        float percent;
        float innerHeight;
        bool topLit, bottomLit;
    };
    const Case cases[] = {
        {"at the top", true, 0, kInnerHeight, true, false},
        {"at the bottom", true, 100, kInnerHeight, false, true},
        {"turned off", false, 0, kInnerHeight, false, false},
        {"turned on again", true, 100, kInnerHeight, false, true},
        {"content that fits", true, 0, 500, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        view_->setScrollBarEnabled(c.enabled);
        EXPECT_EQ(view_->isScrollBarEnabled(), c.enabled);
        view_->setInnerContainerSize({kViewSize.width, c.innerHeight});
        view_->jumpToPercentVertical(c.percent);
        shoot();
        EXPECT_EQ(lit(pixelAt(nearTop)), c.topLit);
        EXPECT_EQ(lit(pixelAt(nearBottom)), c.bottomLit);
    }
    int bars = 0;
    for (Node* n : static_cast<Node*>(view_)->getChildren()) bars += std::string(n->kind()) == "ScrollBar";
    EXPECT_EQ(bars, 1) << "turning it on twice gives one bar";
}

TEST_F(ScrollViews, FlickCoastsOnAfterLiftingUntilItStopsOrHitsTheEnd) {
    view_->setInertiaScrollEnabled(true);
    drag({150, 300}, {0, 100}, 5);  // 20 units a frame: 1,200 units a second
    float lifted = view_->getInnerContainerY();
    EXPECT_EQ(lifted, kTopY + 100);
    EXPECT_TRUE(view_->isCoasting());
    runFrames(1);
    EXPECT_GT(view_->getInnerContainerY(), lifted + 10);
    advance(3);
    EXPECT_FALSE(view_->isCoasting()) << "friction stops it";
    float stopped = view_->getInnerContainerY();
    EXPECT_GT(stopped, lifted + 100);
    EXPECT_LE(stopped, 0);

    // A finger coming down stops a coast at once.
    view_->jumpToTop();
    drag({150, 300}, {0, 100}, 5);
    touch(TouchPhase::Began, {150, 300});
    EXPECT_FALSE(view_->isCoasting());
    float held = view_->getInnerContainerY();
    runFrames(10);
    EXPECT_EQ(view_->getInnerContainerY(), held);
    touch(TouchPhase::Ended, {150, 300});

    // A hard flick toward the end stops there.
    view_->jumpToPercentVertical(90);
    drag({150, 300}, {0, 400}, 4);
    advance(2);
    EXPECT_EQ(view_->getInnerContainerY(), 0);
    EXPECT_FALSE(view_->isCoasting());

    // Without inertia the content stays where the finger left it.
    view_->setInertiaScrollEnabled(false);
    view_->jumpToTop();
    drag({150, 300}, {0, 100}, 5);
    advance(1);
    EXPECT_EQ(view_->getInnerContainerY(), kTopY + 100);
}

TEST_F(ScrollViews, TreeCallsActOnTheContentWhicheverPointerTheyAreCalledThrough) {
    Node* asNode = view_;
    EXPECT_EQ(asNode->getChildByName("card"), card_);
    EXPECT_EQ(view_->getChildByName("card"), card_);
    EXPECT_EQ(asNode->getChildByName<Button>("card"), card_);
    Node* added = asNode->addChild(Node::create(), 0, "Panel_Soon");
    EXPECT_EQ(added->getParent(), view_->getInnerContainer()) << "added through Node* lands in the container";
    EXPECT_EQ(view_->getChildByName("Panel_Soon"), added);
    asNode->removeChild(added);
    EXPECT_EQ(view_->getChildByName("Panel_Soon"), nullptr);
    EXPECT_EQ(asNode->getChildrenCount(), view_->getChildrenCount()) << "both see the same structure";
    asNode->removeAllChildren();
    EXPECT_EQ(view_->getChildByName("card"), nullptr);
    EXPECT_NE(view_->getInnerContainer(), nullptr) << "the container itself stays";
}

TEST_F(ScrollViews, CloneHasItsOwnContainerAndChildrenAndScrollsOnItsOwn) {
    view_->jumpToPercentVertical(50);
    auto copy = view_->clone();
    copy->setName("copy");
    ScrollView* clone = scene().addChild(std::move(copy));
    EXPECT_EQ(clone->getInnerContainerY(), kTopY / 2);
    EXPECT_EQ(clone->getInnerContainerSize(), view_->getInnerContainerSize());
    EXPECT_FALSE(clone->isInertiaScrollEnabled());
    int containers = 0;
    for (Node* n : static_cast<Node*>(clone)->getChildren()) containers += std::string(n->kind()) == "InnerContainer";
    EXPECT_EQ(containers, 1);
    auto* copiedCard = clone->getChildByName<Button>("card");
    ASSERT_NE(copiedCard, nullptr);
    EXPECT_NE(copiedCard, card_);
    EXPECT_EQ(copiedCard->getParent(), clone->getInnerContainer());

    // With the original hidden, the same point is the clone's.
    view_->setVisible(false);
    clone->jumpToTop();
    drag({250, 600}, {0, 150});
    EXPECT_EQ(takeEvents(), "card:began card:canceled") << "the copied listener fires for the copy";
    EXPECT_EQ(clone->getInnerContainerY(), kTopY + 150);
    EXPECT_EQ(view_->getInnerContainerY(), kTopY / 2) << "the original did not move";
}

}  // namespace
}  // namespace bw
