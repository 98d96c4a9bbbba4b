// Touch dispatch: layer listeners first, then the top-most touchable widget under the
// finger; pressed state, cancelling, visibility, lifetimes and key events.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/app/Director.h"
#include "engine/base/World.h"
#include "engine/input/EventDispatcher.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Panel.h"
#include "support/TestWorld.h"

namespace bw {
namespace {

// Short names for the event log. The switch has no default, so a compiler can warn when a phase is
// added; the last return covers values outside the four.
const char* name(TouchEventType t) {
    switch (t) {
        case TouchEventType::Began: return "began";
        case TouchEventType::Moved: return "moved";
        case TouchEventType::Ended: return "ended";
        case TouchEventType::Canceled: return "canceled";
    }
    return "?";
}

class TouchDispatch : public test::WorldTest {
protected:
    // Starts an empty scene and keeps a plain pointer to it; the Director owns the scene. One test
    // calls this again after a reset, which replaces the old pointer.
    void SetUp() override {
        WorldTest::SetUp();
        Director::getInstance()->runWithScene(Scene::create());
        scene_ = Director::getInstance()->getRunningScene();
    }

    EventDispatcher& dispatcher() { return Director::getInstance()->getEventDispatcher(); }
    // The id stands for the finger, so the phases of one touch must use the same id. Tests with
    // one finger leave it at 0.
    void touch(TouchPhase phase, Vec2 at, int id = 0) { dispatcher().dispatchTouch(phase, id, at); }
    void tap(Vec2 at) {
        touch(TouchPhase::Began, at);
        touch(TouchPhase::Ended, at);
    }

    // A 100 × 100 button centred at `at` under `parent` that logs "name:phase" to events_.
    Button* addButton(Node* parent, const std::string& buttonName, Vec2 at, int z = 0) {
        auto b = Button::create();
        b->setName(buttonName);
        b->setContentSize({100, 100});
        b->setPosition(at);
        // A later addTouchEventListener on the same button replaces this one, and then nothing is
        // logged under the button's name.
        b->addTouchEventListener([this](Widget* w, TouchEventType t) { events_.push_back(w->getName() + ":" + name(t)); });
        return parent->addChild(std::move(b), z);
    }

    // A full-window layer with a listener whose began answers `claim`; logs "layer:phase".
    Layer* addLayer(bool claim, const std::string& tag = "layer") {
        Layer* layer = scene_->addChild(Layer::create());
        TouchListener l;
        // claim and tag are captured by value because the listener runs long after addLayer has
        // returned. A true answer keeps the rest of the touch with this listener.
        l.onTouchBegan = [this, claim, tag](Touch*, Event*) {
            events_.push_back(tag + ":began");
            return claim;
        };
        l.onTouchMoved = [this, tag](Touch*, Event*) { events_.push_back(tag + ":moved"); };
        l.onTouchEnded = [this, tag](Touch*, Event*) { events_.push_back(tag + ":ended"); };
        // The listener is tied to the layer, so the layer's place in the drawing order and its
        // visibility decide when it is asked.
        dispatcher().addLayerTouchListener(layer, std::move(l));
        return layer;
    }

    // Joins the events with single spaces, so one string comparison checks both their order and
    // that nothing else was logged.
    std::string log() const {
        std::string out;
        for (const auto& e : events_) out += (out.empty() ? "" : " ") + e;
        return out;
    }

    Scene* scene_ = nullptr;
    std::vector<std::string> events_;
};

TEST_F(TouchDispatch, PressMoveAndReleaseInsideGivesBeganMovedEndedAndOneClick) {
    Button* b = addButton(scene_, "b", {200, 200});
    int clicks = 0;
    b->addClickEventListener([&](Widget*) { ++clicks; });
    touch(TouchPhase::Began, {200, 200});
    EXPECT_TRUE(b->isHighlighted());
    touch(TouchPhase::Moved, {230, 210});
    touch(TouchPhase::Ended, {230, 210});
    EXPECT_EQ(log(), "b:began b:moved b:ended");
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(b->isHighlighted());
    EXPECT_EQ(dispatcher().activeTouchCount(), 0u);
}

TEST_F(TouchDispatch, MovingOffUnhighlightsAndReleasingOutsideCancelsWithoutClick) {
    Button* b = addButton(scene_, "b", {200, 200});
    int clicks = 0;
    b->addClickEventListener([&](Widget*) { ++clicks; });
    touch(TouchPhase::Began, {200, 200});
    // The button covers x 150 to 250, so 400 is outside. It goes on getting moves because it holds
    // the touch, and only its highlight changes.
    touch(TouchPhase::Moved, {400, 200});
    EXPECT_FALSE(b->isHighlighted()) << "the pressed look follows the finger";
    touch(TouchPhase::Moved, {210, 200});
    EXPECT_TRUE(b->isHighlighted());
    touch(TouchPhase::Moved, {400, 200});
    touch(TouchPhase::Ended, {400, 200});
    // All three moves are reported, inside or outside; the place of the release decides between
    // ended and canceled.
    EXPECT_EQ(log(), "b:began b:moved b:moved b:moved b:canceled");
    EXPECT_EQ(clicks, 0);
}

TEST_F(TouchDispatch, SystemCancelReachesThePressedButton) {
    addButton(scene_, "b", {200, 200});
    touch(TouchPhase::Began, {200, 200});
    // Stands for the system taking the touch away: the button is told, although no finger was
    // lifted, and the touch is forgotten.
    dispatcher().cancelAllTouches();
    EXPECT_EQ(log(), "b:began b:canceled");
    EXPECT_EQ(dispatcher().activeTouchCount(), 0u);
}

TEST_F(TouchDispatch, TopMostOfOverlappingWidgetsWins) {
    // Later siblings, higher z and children draw above; the one drawn last gets the touch.
    addButton(scene_, "low", {200, 200}, 1);
    addButton(scene_, "high", {220, 200}, 2);
    addButton(scene_, "same_z_earlier", {200, 200}, 0);
    // x 210 lies inside all three buttons, as "high" covers 170 to 270 and the others 150 to 250.
    // Only the drawing order can decide.
    tap({210, 200});
    EXPECT_EQ(log(), "high:began high:ended");

    events_.clear();
    Button* parent = addButton(scene_, "parent", {600, 600}, 3);
    // The child's position is in its parent's own space, where (50, 50) is the middle of a 100 ×
    // 100 button. It therefore lies at the parent's centre, under the tap.
    addButton(parent, "child", {50, 50});
    tap({600, 600});
    EXPECT_EQ(log(), "child:began child:ended");
}

TEST_F(TouchDispatch, NonSwallowingWidgetSharesTheTouchWithTheOneBelow) {
    addButton(scene_, "below", {200, 200});
    addButton(scene_, "above", {200, 200})->setSwallowTouches(false);
    tap({200, 200});
    // Each phase goes to both widgets, the upper one first, before the next phase starts.
    EXPECT_EQ(log(), "above:began below:began above:ended below:ended");
}

TEST_F(TouchDispatch, TouchEnabledPanelBlocksWhatLiesBelowIt) {
    addButton(scene_, "under", {200, 200});
    auto modal = Panel::create();
    modal->setContentSize({1080, 1920});
    // With the anchor at its corner the panel covers the window from its origin; a centred one
    // would reach only partly into it.
    modal->setAnchorPoint({0, 0});
    Panel* panel = scene_->addChild(std::move(modal), 5);
    tap({200, 200});
    EXPECT_EQ(log(), "under:began under:ended") << "a panel without touch lets touches through";
    events_.clear();
    // Once touchable, the panel takes the touch although it has no listener, so the log stays
    // empty.
    panel->setTouchEnabled(true);
    tap({200, 200});
    EXPECT_EQ(log(), "");
}

TEST_F(TouchDispatch, HiddenDisabledOrUntouchableWidgetsGetNothingAndLetTouchesThrough) {
    struct Case {
        const char* what;
        // A plain function pointer is enough, since the lambdas in the table capture nothing.
        void (*apply)(Button* top, Node* holder);
    };
    const Case cases[] = {
        {"hidden parent", [](Button*, Node* holder) { holder->setVisible(false); }},
        {"hidden button", [](Button* top, Node*) { top->setVisible(false); }},
        {"disabled", [](Button* top, Node*) { top->setEnabled(false); }},
        {"touch disabled", [](Button* top, Node*) { top->setTouchEnabled(false); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case needs a new scene, or the buttons of the last one would still take touches.
        // The event list belongs to the fixture and not to the world, so it is cleared by hand.
        resetWorld();
        SetUp();
        events_.clear();
        addButton(scene_, "under", {200, 200});
        // The holder is drawn above "under", so "top" would win the tap if it could be touched.
        // Hiding the holder alone tests that visibility is inherited.
        Node* holder = scene_->addChild(Node::create(), 1);
        Button* top = addButton(holder, "top", {200, 200});
        c.apply(top, holder);
        tap({200, 200});
        EXPECT_EQ(log(), "under:began under:ended");
    }
}

TEST_F(TouchDispatch, HitTestFollowsRotationAndScale) {
    Button* b = addButton(scene_, "b", {500, 500});
    b->setContentSize({200, 20});
    b->setRotation(90);  // now 20 wide and 200 tall
    // Turned by 90 degrees around (500, 500), the button covers x 490 to 510 and y 400 to 600.
    // (500, 590) is now inside and (590, 500) outside, the reverse of the unturned button.
    EXPECT_TRUE(b->hitTest({500, 590}));
    EXPECT_FALSE(b->hitTest({590, 500}));
    b->setRotation(0);
    b->setScale(2);
    // Doubled, the 200 wide button reaches from x 300 to 700, so 690 hits; unscaled it would end
    // at 600.
    EXPECT_TRUE(b->hitTest({690, 500}));
    // A scale of 0 cannot be inverted to bring the point into the button's space, so this has to
    // be handled as a miss.
    b->setScale(0);
    EXPECT_FALSE(b->hitTest({500, 500})) << "a button scaled to nothing cannot be hit";
}

TEST_F(TouchDispatch, DeclinedTouchGoesOnToWidgetsAndClaimedTouchStaysWithTheListener) {
    addButton(scene_, "b", {200, 200});
    addLayer(false);
    tap({200, 200});
    // The listener that declined gets no ended event; only the button that took the touch does.
    EXPECT_EQ(log(), "layer:began b:began b:ended");

    events_.clear();
    addLayer(true, "claimer");
    touch(TouchPhase::Began, {200, 200});
    touch(TouchPhase::Moved, {210, 200});
    touch(TouchPhase::Ended, {210, 200});
    // The older layer below is not asked at all once the claimer has answered true, and neither is
    // the button.
    EXPECT_EQ(log(), "claimer:began claimer:moved claimer:ended") << "the top-most layer is asked first";
}

TEST_F(TouchDispatch, ListenersAreAskedFixedFirstThenTopMostOwnerFirst) {
    Layer* back = addLayer(false, "back");
    addLayer(false, "front");
    // The order is worked out from the current tree, so a change of z after registration counts.
    back->setLocalZOrder(10);  // now drawn last, so asked first
    TouchListener fixed;
    fixed.onTouchBegan = [this](Touch*, Event* e) {
        // A fixed listener has no owner node, so the event's current target is null; "fixed:owned"
        // in the log would show otherwise.
        events_.push_back(e->getCurrentTarget() ? "fixed:owned" : "fixed:began");
        return false;
    };
    dispatcher().addFixedTouchListener(1, fixed);
    // No widget lies at this point and every listener declines, so all three are asked in turn.
    tap({1, 1});
    EXPECT_EQ(log(), "fixed:began back:began front:began");
}

TEST_F(TouchDispatch, ListenersOfHiddenOrRemovedOwnersAreSkipped) {
    // Both layers would claim the touch and log it, so an empty log proves that neither was asked.
    Layer* hidden = addLayer(true, "hidden");
    hidden->setVisible(false);
    Layer* removed = addLayer(true, "removed");
    removed->removeFromParent();
    // The removed layer has left the scene but is not destroyed yet; the second tap covers the
    // time after its destruction.
    tap({1, 1});
    runFrames(1);  // the removed layer is destroyed now
    tap({1, 1});
    EXPECT_EQ(log(), "");
}

TEST_F(TouchDispatch, OwnerRemovedInItsOwnCallbackIsSafeAndNeverCalledAgain) {
    Layer* layer = scene_->addChild(Layer::create());
    int calls = 0;
    TouchListener l;
    l.onTouchBegan = [&calls, layer](Touch*, Event*) {
        ++calls;
        // The layer takes itself out of the scene while its own listener runs, so neither the
        // layer nor the running function may be destroyed before the call returns.
        layer->removeFromParent();
        return true;
    };
    l.onTouchEnded = [&calls](Touch*, Event*) { ++calls; };
    dispatcher().addLayerTouchListener(layer, l);
    addButton(scene_, "b", {200, 200});
    // The listener claimed this touch, so the button below gets no part of it even though the
    // owner has gone. The button's two events come from the later tap.
    touch(TouchPhase::Began, {200, 200});
    touch(TouchPhase::Ended, {200, 200});
    EXPECT_EQ(calls, 1) << "an owner that left the scene is not told the end";
    runFrames(1);
    tap({200, 200});
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(log(), "b:began b:ended");
}

TEST_F(TouchDispatch, ButtonRemovedOrDestroyedDuringItsTouchIsLeftAlone) {
    Button* b = addButton(scene_, "b", {200, 200});
    // Replaces the logging listener of addButton, which is why the log shows "began" without the
    // button's name.
    b->addTouchEventListener([this](Widget* w, TouchEventType t) {
        events_.push_back(name(t));
        if (t == TouchEventType::Began) w->removeFromParent();
    });
    touch(TouchPhase::Began, {200, 200});
    // From here on b points to a destroyed button and must not be used. The dispatcher has to drop
    // its own reference as well, or the move below would reach freed memory.
    runFrames(1);  // destroyed between the press and the release
    touch(TouchPhase::Moved, {210, 200});
    touch(TouchPhase::Ended, {210, 200});
    EXPECT_EQ(log(), "began");

    // A listener that replaces itself while running.
    events_.clear();
    Button* c = addButton(scene_, "c", {600, 600});
    c->addTouchEventListener([this, c](Widget*, TouchEventType) {
        // The function that is running gets replaced here, so it must be kept alive until it
        // returns. The new listener misses the began that installed it and first hears the ended.
        c->addTouchEventListener([this](Widget*, TouchEventType t) { events_.push_back(std::string("new:") + name(t)); });
    });
    tap({600, 600});
    EXPECT_EQ(log(), "new:ended");
}

TEST_F(TouchDispatch, TouchesArriveWhilePaused) {
    addButton(scene_, "resume", {200, 200});
    Director::getInstance()->pause();
    // The Director's pause stops game time but not input; otherwise a resume button could not be
    // pressed.
    tap({200, 200});
    EXPECT_EQ(log(), "resume:began resume:ended");
}

TEST_F(TouchDispatch, TwoFingersPressTwoButtonsIndependently) {
    addButton(scene_, "a", {200, 200});
    addButton(scene_, "b", {600, 200});
    touch(TouchPhase::Began, {200, 200}, 1);
    touch(TouchPhase::Began, {600, 200}, 2);
    // A button belongs to one finger at a time, so this third touch gives "a" no second began, and
    // its release gives no ended.
    touch(TouchPhase::Began, {200, 200}, 3);  // "a" is already held
    touch(TouchPhase::Ended, {600, 200}, 2);
    touch(TouchPhase::Ended, {200, 200}, 1);
    touch(TouchPhase::Ended, {200, 200}, 3);
    EXPECT_EQ(log(), "a:began b:began b:ended a:ended");
}

TEST_F(TouchDispatch, KeyEventsGoNewestFirstUntilHandledAndSkipHiddenOwners) {
    std::vector<std::string> keys;
    // Registered first, so this listener is asked last and sees only the keys that the layer's
    // listener leaves unhandled.
    dispatcher().addKeyListener([&](const std::string& k) {
        keys.push_back("global:" + k);
        return true;
    });
    Layer* layer = scene_->addChild(Layer::create());
    dispatcher().addKeyListener(
        [&](const std::string& k) {
            keys.push_back("layer:" + k);
            // Handles "back" and passes the rest on: "back" stops here, while "escape" goes to the
            // global listener as well.
            return k == "back";
        },
        layer);
    EXPECT_TRUE(dispatcher().dispatchKey("back"));
    EXPECT_TRUE(dispatcher().dispatchKey("escape"));
    layer->setVisible(false);
    // With its owner hidden the layer's listener is skipped, so the same key now reaches the
    // global one.
    EXPECT_TRUE(dispatcher().dispatchKey("back"));
    EXPECT_EQ(keys, (std::vector<std::string>{"layer:back", "layer:escape", "global:escape", "global:back"}));
}

TEST_F(TouchDispatch, ListenersLeaveNoTraceInTheOwnersTree) {
    Layer* layer = addLayer(true);
    dispatcher().addKeyListener([](const std::string&) { return true; }, layer);
    // Listeners are kept outside the node tree. A helper child would change the child count and be
    // copied into clones.
    EXPECT_EQ(layer->getChildrenCount(), 0u);
    auto copy = layer->clone();
    EXPECT_EQ(copy->getChildrenCount(), 0u);
    // The clone was not added to the scene, so the one pair of events comes from the original.
    tap({1, 1});
    EXPECT_EQ(log(), "layer:began layer:ended") << "the original still listens";
}

TEST_F(TouchDispatch, RemovingAListenerOrItsOwnerUnregistersIt) {
    Layer* layer = addLayer(true);
    ListenerId id = dispatcher().addKeyListener([](const std::string&) { return true; }, layer);
    // One call drops both kinds of listener the layer owns. The tap then logs nothing, and the key
    // comes back unhandled, as no other key listener exists.
    dispatcher().removeListenersForNode(layer);
    tap({1, 1});
    EXPECT_FALSE(dispatcher().dispatchKey("back"));
    dispatcher().removeKeyListener(id);  // already gone: harmless
    EXPECT_EQ(log(), "");

    TouchListener l;
    l.onTouchBegan = [this](Touch*, Event*) {
        events_.push_back("fixed");
        return true;
    };
    ListenerId fixed = dispatcher().addFixedTouchListener(0, l);
    // A fixed listener has no owner to remove it through, so the id returned at registration is
    // the handle for it.
    dispatcher().removeTouchListener(fixed);
    tap({1, 1});
    EXPECT_EQ(log(), "");
}

}  // namespace
}  // namespace bw
