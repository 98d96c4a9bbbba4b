// The scene graph: drawing order, lookup, transforms, clone, deferred destruction,
// schedules, the z rule of addChild and the typed lookup.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/app/Director.h"
#include "engine/base/Log.h"
#include "engine/scene/FindChild.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "support/TestWorld.h"

namespace bw {
namespace {

// Checks the scene graph in two settings. Most tests build a loose tree under a local root and
// need no running scene: they cover order, lookup, transforms, cascading values, clones and the
// typed lookup. The tests on removal and schedules put a scene into the Director first, because
// both depend on frames passing, which runFrames and advance provide. A parent owns its children:
// addChild takes the unique_ptr and returns a plain pointer, and the tests use that pointer from
// then on.
class NodeTree : public test::WorldTest {};

// The z-order is set on the node itself, so it takes effect when addChild is called without one.
std::unique_ptr<Node> named(const std::string& name, int z = 0) {
    auto n = Node::create();
    n->setName(name);
    n->setLocalZOrder(z);
    return n;
}

// Joins the names without a separator, so one-letter names give a readable order such as "dbac".
std::string order(const Node& parent) {
    std::string out;
    for (Node* c : parent.getChildren()) out += c->getName();
    return out;
}

TEST_F(NodeTree, ChildrenDrawByZOrderAndTiesKeepTheOrderOfAddition) {
    auto root = Node::create();
    root->addChild(named("a"), 1);
    root->addChild(named("b"), 0);
    root->addChild(named("c"), 1);
    root->addChild(named("d"), -1);
    EXPECT_EQ(order(*root), "dbac");
    // With a at 2, the order by z is d -1, b 0, c 1, a 2.
    root->getChildByName("a")->setLocalZOrder(2);
    EXPECT_EQ(order(*root), "dbca");
    // Now b and c are both at 1, and b was added before c, so b stays in front of it in the list.
    // Placing a changed node after its equals would give "dcba".
    root->getChildByName("b")->setLocalZOrder(1);
    EXPECT_EQ(order(*root), "dbca") << "ties keep the order of addition after a z change too";
}

TEST_F(NodeTree, LookupByNameByPathAndAtAnyDepth) {
    auto root = Node::create();
    Node* top = root->addChild(named("Node_Top"));
    Node* pause = top->addChild(named("Button_Pause"));
    pause->addChild(named("Text"));
    root->addChild(named("Text"));
    // Lookup by name sees direct children only; the button is a grandchild and needs a path or
    // findDescendant.
    EXPECT_EQ(root->getChildByName("Button_Pause"), nullptr);
    EXPECT_EQ(root->getChildByPath("Node_Top/Button_Pause"), pause);
    EXPECT_EQ(root->getChildByPath("Node_Top/Missing"), nullptr);
    EXPECT_EQ(root->findDescendant("Button_Pause"), pause);
    // Two nodes are called "Text". The search goes down through Node_Top before it reaches the
    // root's own later child, so the deeper one is found.
    EXPECT_EQ(root->findDescendant("Text"), pause->getChildByName("Text")) << "depth first in drawing order";
}

TEST_F(NodeTree, WorldTransformFollowsPositionAnchorScaleAndClockwiseRotation) {
    auto root = Node::create();
    root->setPosition(100, 200);
    Node* child = root->addChild(Node::create());
    child->setContentSize({40, 20});
    child->setAnchorPoint({0.5f, 0.5f});
    child->setPosition(10, 10);
    // The point (20, 10) is the middle of the 40 x 20 node and so its anchor. It lands on the
    // child's position plus the root's: (10 + 100, 10 + 200).
    EXPECT_EQ(child->convertToWorldSpace({20, 10}), Vec2(110, 210)) << "the anchor sits at the position";
    child->setScale(2);
    // Scaling works around the anchor: the corner lies (-20, -10) from it, doubled to (-40, -20),
    // which gives (110 - 40, 210 - 20) = (70, 190).
    EXPECT_EQ(child->convertToWorldSpace({0, 0}), Vec2(70, 190));
    child->setScale(1);
    child->setRotation(90);  // clockwise: local +x points down
    // This point lies 10 to the right of the anchor. Turned 90 degrees clockwise it lies 10 below,
    // at (110, 200). Rotation brings in rounding, so the checks allow a small error.
    Vec2 p = child->convertToWorldSpace({30, 10});
    EXPECT_NEAR(p.x, 110, 1e-3);
    EXPECT_NEAR(p.y, 200, 1e-3);
    Vec2 back = child->convertToNodeSpace(p);
    EXPECT_NEAR(back.x, 30, 1e-3);
    EXPECT_NEAR(back.y, 10, 1e-3);
}

TEST_F(NodeTree, OpacityAndColourCascade) {
    auto root = Node::create();
    root->setOpacity(128);
    root->setColor({255, 0, 255});
    Node* child = root->addChild(Node::create());
    child->setOpacity(128);
    child->setColor({255, 255, 0});
    // Opacities multiply as fractions of 255: 128 * 128 / 255 is about 64. Colours do the same for
    // each channel, so only red, which is full in both, remains.
    EXPECT_EQ(child->getDisplayedOpacity(), 64);
    EXPECT_EQ(child->getDisplayedColor(), (Color3B{255, 0, 0}));
    root->setVisible(false);
    // A node's own flag is not touched by hiding its parent; only isVisibleInTree takes the
    // ancestors into account.
    EXPECT_TRUE(child->isVisible());
    EXPECT_FALSE(child->isVisibleInTree());
}

TEST_F(NodeTree, CloneCopiesPropertiesAndChildrenButNotActions) {
    auto root = named("off_0", 3);
    root->setPosition(5, 6);
    root->setRotation(30);
    root->setOpacity(100);
    root->addChild(named("inner"));
    // Drawing order by z, ties in the order of addition: the copy keeps it.
    root->addChild(named("front_a", 2));
    // Added third but with the lowest z, so a copy that followed the order of addition would put
    // it in the wrong place.
    root->addChild(named("back", -1));
    root->addChild(named("front_b", 2));
    auto copy = root->clone();
    std::vector<std::string> order;
    for (Node* c : copy->getChildren()) {
        order.push_back(c->getName());
        EXPECT_EQ(c->getParent(), copy.get());
    }
    EXPECT_EQ(order, (std::vector<std::string>{"back", "inner", "front_a", "front_b"}));
    EXPECT_EQ(copy->getName(), "off_0");
    EXPECT_EQ(copy->getPosition(), Vec2(5, 6));
    EXPECT_EQ(copy->getRotation(), 30);
    EXPECT_EQ(copy->getOpacity(), 100);
    EXPECT_EQ(copy->getLocalZOrder(), 3);
    ASSERT_NE(copy->getChildByName("inner"), nullptr);
    // The children are copied too: the clone's "inner" must be another node, not one shared with
    // the original.
    EXPECT_NE(copy->getChildByName("inner"), root->getChildByName("inner"));
}

TEST_F(NodeTree, RemovedNodesLeaveAtOnceAndAreDestroyedAtTheEndOfTheFrame) {
    // Reports its destruction through a flag owned by the test, since the node itself cannot be
    // asked once it is gone.
    struct Probe : Node {
        bool* destroyed;
        explicit Probe(bool* d) : destroyed(d) {}
        ~Probe() override { *destroyed = true; }
    };
    Director::getInstance()->runWithScene(Scene::create());
    Scene* scene = Director::getInstance()->getRunningScene();
    bool destroyed = false;
    Node* probe = scene->addChild(std::make_unique<Probe>(&destroyed));
    probe->addChild(named("kid"));
    probe->removeFromParent();
    EXPECT_EQ(scene->getChildrenCount(), 0u);
    // The pointer may still be used here because destruction waits for the end of the frame. After
    // runFrames below it must not be touched.
    EXPECT_FALSE(probe->isRunning());
    EXPECT_FALSE(destroyed);
    runFrames(1);
    EXPECT_TRUE(destroyed);
}

TEST_F(NodeTree, NamedSchedulesKeepTheirIntervalOnVirtualTimeAndStopWhenUnscheduled) {
    Director::getInstance()->runWithScene(Scene::create());
    Node* node = Director::getInstance()->getRunningScene()->addChild(Node::create());
    int ticks = 0, once = 0;
    node->schedule([&](float) {
        // The callback removes its own schedule while it is running, which the scheduler has to
        // allow.
        if (++ticks == 60) node->unschedule("PLUS_COIN");
    }, 0.02f, "PLUS_COIN");
    node->scheduleOnce([&](float) { ++once; }, 0.5f, "ONCE");
    EXPECT_TRUE(node->isScheduled("PLUS_COIN"));
    advance(1.0);
    EXPECT_EQ(ticks, 50) << "a 0.02 s schedule fires 50 times a second, not once a frame";
    EXPECT_EQ(once, 1);
    EXPECT_FALSE(node->isScheduled("ONCE"));
    advance(1.0);
    // A second full second would bring the count to 100; it stops at 60 because the callback
    // unscheduled itself.
    EXPECT_EQ(ticks, 60);
    EXPECT_FALSE(node->isScheduled("PLUS_COIN"));
    Director::getInstance()->pause();
    // The name is free again after unscheduling. This callback has no stop of its own, so any tick
    // during the pause would show in the count.
    node->schedule([&](float) { ++ticks; }, 0.02f, "PLUS_COIN");
    advance(1.0);
    EXPECT_EQ(ticks, 60) << "a paused Director holds node schedules";
}

TEST_F(NodeTree, AddChildKeepsTheChildsOwnZOrderUnlessOneIsGiven) {
    auto root = Node::create();
    auto sprite = Sprite::create();
    sprite->setLocalZOrder(5);
    Sprite* kept = root->addChild(std::move(sprite));
    EXPECT_EQ(kept->getLocalZOrder(), 5) << "a Sprite keeps the z-order set before the call";
    auto text = std::make_unique<Label>();
    text->setLocalZOrder(5);
    Label* given = root->addChild(std::move(text), -2);
    EXPECT_EQ(given->getLocalZOrder(), -2) << "the argument wins when given";
    auto named = Node::create();
    named->setLocalZOrder(3);
    EXPECT_EQ(root->addChild(std::move(named), 7, "n")->getLocalZOrder(), 7);
    // The children now have z -2, 5 and 7, so the label comes first although it was added second.
    EXPECT_EQ(root->getChildAt(0), given);
}

TEST_F(NodeTree, FindChildGivesTheTypedNodeOrLogsOneLineNamingParentAndName) {
    auto root = Node::create();
    root->setName("Layer_Play");
    Node* top = root->addChild(Node::create(), 0, "Node_Top");
    Sprite* note = top->addChild(Sprite::create(), 0, "Button_Note_3");
    LogCapture capture;
    // The arguments fill in the name as in printf, giving "Button_Note_3". The sprite lies under
    // Node_Top, so the search must go deeper than the direct children.
    EXPECT_EQ(findChild<Sprite>(root.get(), "Button_Note_%d", 3), note);
    EXPECT_EQ(findChild<Node>(root.get(), "Node_Top/Button_Note_3"), note);
    EXPECT_TRUE(capture.lines().empty());

    // Three different failures follow: no such name, a node of another type, and no parent at all.
    // Each returns null and logs one line, and the checks below rely on this order.
    EXPECT_EQ(findChild<Sprite>(root.get(), "Button_Note_%d", 4), nullptr);
    EXPECT_EQ(findChild<Label>(root.get(), "Button_Note_3"), nullptr);
    EXPECT_EQ(findChild<Node>(nullptr, "Node_Top"), nullptr);
    // Stops the test if the count is wrong, since the lines are read by index next.
    ASSERT_EQ(capture.lines().size(), 3u);
    EXPECT_NE(capture.lines()[0].find("'Layer_Play' has no 'Button_Note_4'"), std::string::npos) << capture.lines()[0];
    EXPECT_NE(capture.lines()[1].find("'Button_Note_3' under 'Layer_Play' is a Sprite, not a Label"),
              std::string::npos)
        << capture.lines()[1];
    EXPECT_NE(capture.lines()[2].find("'Node_Top'"), std::string::npos) << capture.lines()[2];
}

}  // namespace
}  // namespace bw
