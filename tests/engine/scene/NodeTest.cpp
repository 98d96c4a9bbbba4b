// The scene graph: drawing order, lookup, transforms, clone, deferred destruction.
#include <gtest/gtest.h>

#include "engine/app/Director.h"
#include "support/TestWorld.h"

namespace bw {
namespace {

class NodeTree : public test::WorldTest {};

std::unique_ptr<Node> named(const std::string& name, int z = 0) {
    auto n = Node::create();
    n->setName(name);
    n->setLocalZOrder(z);
    return n;
}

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
    root->getChildByName("a")->setLocalZOrder(2);
    EXPECT_EQ(order(*root), "dbca");
    root->getChildByName("b")->setLocalZOrder(1);
    EXPECT_EQ(order(*root), "dbca") << "ties keep the order of addition after a z change too";
}

TEST_F(NodeTree, LookupByNameByPathAndAtAnyDepth) {
    auto root = Node::create();
    Node* top = root->addChild(named("Node_Top"));
    Node* pause = top->addChild(named("Button_Pause"));
    pause->addChild(named("Text"));
    root->addChild(named("Text"));
    EXPECT_EQ(root->getChildByName("Button_Pause"), nullptr);
    EXPECT_EQ(root->getChildByPath("Node_Top/Button_Pause"), pause);
    EXPECT_EQ(root->getChildByPath("Node_Top/Missing"), nullptr);
    EXPECT_EQ(root->findDescendant("Button_Pause"), pause);
    EXPECT_EQ(root->findDescendant("Text"), pause->getChildByName("Text")) << "depth first in drawing order";
}

TEST_F(NodeTree, WorldTransformFollowsPositionAnchorScaleAndClockwiseRotation) {
    auto root = Node::create();
    root->setPosition(100, 200);
    Node* child = root->addChild(Node::create());
    child->setContentSize({40, 20});
    child->setAnchorPoint({0.5f, 0.5f});
    child->setPosition(10, 10);
    EXPECT_EQ(child->convertToWorldSpace({20, 10}), Vec2(110, 210)) << "the anchor sits at the position";
    child->setScale(2);
    EXPECT_EQ(child->convertToWorldSpace({0, 0}), Vec2(70, 190));
    child->setScale(1);
    child->setRotation(90);  // clockwise: local +x points down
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
    EXPECT_EQ(child->getDisplayedOpacity(), 64);
    EXPECT_EQ(child->getDisplayedColor(), (Color3B{255, 0, 0}));
    root->setVisible(false);
    EXPECT_TRUE(child->isVisible());
    EXPECT_FALSE(child->isVisibleInTree());
}

TEST_F(NodeTree, CloneCopiesPropertiesAndChildrenButNotActions) {
    auto root = named("off_0", 3);
    root->setPosition(5, 6);
    root->setRotation(30);
    root->setOpacity(100);
    root->addChild(named("inner"));
    auto copy = root->clone();
    EXPECT_EQ(copy->getName(), "off_0");
    EXPECT_EQ(copy->getPosition(), Vec2(5, 6));
    EXPECT_EQ(copy->getRotation(), 30);
    EXPECT_EQ(copy->getOpacity(), 100);
    EXPECT_EQ(copy->getLocalZOrder(), 3);
    ASSERT_NE(copy->getChildByName("inner"), nullptr);
    EXPECT_NE(copy->getChildByName("inner"), root->getChildByName("inner"));
}

TEST_F(NodeTree, RemovedNodesLeaveAtOnceAndAreDestroyedAtTheEndOfTheFrame) {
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
    EXPECT_FALSE(probe->isRunning());
    EXPECT_FALSE(destroyed);
    runFrames(1);
    EXPECT_TRUE(destroyed);
}

TEST_F(NodeTree, NamedSchedulesFireOnTheirIntervalAndStopWhenUnscheduled) {
    Director::getInstance()->runWithScene(Scene::create());
    Node* node = Director::getInstance()->getRunningScene()->addChild(Node::create());
    int ticks = 0;
    node->schedule([&](float) {
        if (++ticks == 10) node->unschedule("PLUS_COIN");
    }, 0.05f, "PLUS_COIN");
    EXPECT_TRUE(node->isScheduled("PLUS_COIN"));
    advance(0.5);
    EXPECT_NEAR(ticks, 10, 0);
    advance(1.0);
    EXPECT_EQ(ticks, 10);
    EXPECT_FALSE(node->isScheduled("PLUS_COIN"));
}

}  // namespace
}  // namespace bw
