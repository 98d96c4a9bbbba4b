// Every node kind the engine knows behaves alike in the tree and in the driver's eyes.
#include <gtest/gtest.h>

#include <rapidjson/document.h>

#include <string>

#include "engine/base/Log.h"
#include "engine/scene/Label.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"
#include "engine/sceneio/NodeKinds.h"
#include "engine/sceneio/NodeProperties.h"
#include "engine/skeleton/SkeletonNode.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/Panel.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "support/TestWorld.h"

namespace bw {
namespace {

// Runs the same steps over a list of kinds, so a rule broken by one kind shows up under that
// kind's name. The first test adds a pair of fresh nodes per kind to one shared root through the
// typed addChild. The second goes from a kind name through findNodeKind to the create function of
// the entry found, and compares the node's own kind() with that name. A kind is covered once it
// stands in both lists.
class NodeKinds : public test::WorldTest {};

// Adds a T through the typed addChild, with and without a z-order argument.
template <class T>
void expectZOrderRule(Node& parent, std::unique_ptr<T> kept, std::unique_ptr<T> given) {
    kept->setLocalZOrder(5);
    // Both nodes start at 5, so a result of -3 can come from the argument alone and a result of 5
    // from the earlier setter.
    given->setLocalZOrder(5);
    // The unique_ptr is empty after the move, so the checks go through the pointer addChild
    // returns while the parent keeps the node.
    T* k = parent.addChild(std::move(kept));
    T* g = parent.addChild(std::move(given), -3);
    EXPECT_EQ(k->getLocalZOrder(), 5) << k->kind() << " keeps the z-order set before the call";
    EXPECT_EQ(g->getLocalZOrder(), -3) << g->kind() << " takes the z-order given";
}

TEST_F(NodeKinds, EveryKindKeepsItsOwnZOrderUnlessOneIsGiven) {
    auto root = Node::create();
    LogCapture quiet;  // the file-less skeletons say so
    expectZOrderRule(*root, Node::create(), Node::create());
    expectZOrderRule(*root, Sprite::create(), Sprite::create());
    expectZOrderRule(*root, std::make_unique<Label>(), std::make_unique<Label>());
    expectZOrderRule(*root, Layer::create(), Layer::create());
    expectZOrderRule(*root, Widget::create(), Widget::create());
    expectZOrderRule(*root, Button::create(), Button::create());
    expectZOrderRule(*root, Text::create(), Text::create());
    expectZOrderRule(*root, ImageView::create(), ImageView::create());
    expectZOrderRule(*root, Panel::create(), Panel::create());
    expectZOrderRule(*root, ScrollView::create(), ScrollView::create());
    expectZOrderRule(*root, LoadingBar::create(), LoadingBar::create());
    expectZOrderRule(*root, SkeletonNode::create("", ""), SkeletonNode::create("", ""));
}

TEST_F(NodeKinds, EveryKindASceneFileNamesIsCreatedAsThatKind) {
    rapidjson::Document empty;
    empty.SetObject();
    LogCapture quiet;
    for (const char* name : {"Node", "Sprite", "Label", "Skeleton", "Widget", "Button", "Text", "ImageView", "Panel",
                             "ScrollView", "LoadingBar"}) {
        const NodeKind* kind = findNodeKind(name);
        ASSERT_NE(kind, nullptr) << name;
        // The reader is given an empty object, so create must return a node even when no property
        // is present, as with a Skeleton that names no files.
        PropertyReader p(empty, "inline", name);
        std::unique_ptr<Node> node = kind->create(p);
        ASSERT_NE(node, nullptr) << name;
        EXPECT_STREQ(node->kind(), name) << "the created node reports the kind it was made as";
    }
    EXPECT_EQ(findNodeKind("Gizmo"), nullptr);
}

}  // namespace
}  // namespace bw
