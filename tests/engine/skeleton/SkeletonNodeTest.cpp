// The skeleton as a scene node: time from the Director (and not while it is paused),
// drawing in draw order with the node's transform, opacity and colour, bone positions for
// children, and what the driver reads off it.
#include <gtest/gtest.h>

#include <vector>

#include "SkeletonFixture.h"
#include "engine/app/Director.h"
#include "engine/driver/Driver.h"
#include "engine/render/Renderer.h"
#include "engine/scene/DrawTree.h"
#include "engine/scene/Scene.h"
#include "engine/skeleton/BoneMath.h"

namespace bw {
namespace {

// Keeps what is drawn, one quad (four vertices) per entry.
class QuadRecorder : public Renderer {
public:
    struct Quad {
        const Texture* texture;
        Vertex corners[4];
    };
    std::vector<Quad> quads;

    void beginFrame(Color4B) override {}
    void endFrame() override {}
    // One call may carry several quads, so the vertices are cut into groups of four and the
    // indices are ignored. This relies on each quad's corners being adjacent in the array; a tail
    // of fewer than four is dropped.
    void drawTriangles(const Texture* texture, const Vertex* vertices, int vertexCount, const int*, int) override {
        for (int i = 0; i + 4 <= vertexCount; i += 4) quads.push_back({texture, {vertices[i], vertices[i + 1], vertices[i + 2], vertices[i + 3]}});
    }
    void pushClip(const Rect&) override {}
    void popClip() override {}
    bool saveScreenshot(const std::string&) override { return false; }
};

class SkeletonNodeTest : public test::WorldTest {
protected:
    void SetUp() override {
        // The base set-up has to come first, since the Director is used straight after it.
        WorldTest::SetUp();
        Director::getInstance()->runWithScene(Scene::create());
        // The scene is handed to the Director on creation, so the tests work through this pointer
        // to the running one.
        scene = Director::getInstance()->getRunningScene();
    }
    // Adds the fixture skeleton to the running scene.
    SkeletonNode* addFixture() { return scene->addChild(test::makeFixture()); }
    Scene* scene = nullptr;
};

TEST_F(SkeletonNodeTest, AdvancesWithTheDirectorAndStopsWhilePaused) {
    SkeletonNode* node = addFixture();
    int completions = 0;
    node->setCompleteListener([&](const TrackEntry&) { ++completions; });
    TrackEntry* entry = node->setAnimation(0, "idle", true);
    advance(0.5);
    EXPECT_NEAR(entry->getTrackTime(), 0.5, 1e-6);
    // The torso stands at 90 degrees in the setup pose and "idle" adds 10 at 0.5 s. No test code
    // called update(), so the Director's frame must have done it.
    EXPECT_NEAR(node->findBone("torso")->getWorldRotation(), 100, 1e-3) << "posed by the frame update";

    Director::getInstance()->pause();
    // Two seconds would finish the 1 s loop twice if time still ran, which is why the completion
    // count is checked as well as the time.
    advance(2.0);
    EXPECT_NEAR(entry->getTrackTime(), 0.5, 1e-6);
    EXPECT_EQ(completions, 0);
    Director::getInstance()->resume();
    advance(0.5);
    EXPECT_EQ(completions, 1);
    // Track time keeps growing across loops instead of wrapping to 0: it reads 1.0 here and 1.25
    // after the next quarter second.
    EXPECT_NEAR(entry->getTrackTime(), 1.0, 1e-6);

    node->setVisible(false);
    advance(0.25);
    EXPECT_NEAR(entry->getTrackTime(), 1.25, 1e-6) << "a hidden skeleton keeps its time, like any node's actions";
}

TEST_F(SkeletonNodeTest, DrawsSlotsInDrawOrderWithTheNodeTransformOpacityAndColour) {
    Node* holder = scene->addChild(Node::create());
    // Opacity and colour are set on the parent, so the skeleton has to receive them through the
    // cascade rather than from its own fields.
    holder->setOpacity(128);
    holder->setColor({255, 128, 0});
    auto* node = holder->addChild(test::makeFixture());
    node->setPosition(100, 50);
    node->setScale(2);
    node->setAnimation(0, "wave", false);
    node->update(0.3f);  // head tinted (255, 208, 208), hat shown

    QuadRecorder recorder;
    drawTree(recorder, *scene);
    // The expected quads are the slots that hold an attachment, in the skeleton's own order. All
    // nine do here, because "wave" has put the hat on by 0.3 s.
    std::vector<const Slot*> shown;
    for (const Slot& slot : node->getSkeleton().getSlots())
        if (slot.getAttachment()) shown.push_back(&slot);
    ASSERT_EQ(recorder.quads.size(), shown.size());
    ASSERT_EQ(shown.size(), 9u);
    for (size_t i = 0; i < shown.size(); ++i) {
        SCOPED_TRACE(shown[i]->getName());
        const Rect& uv = shown[i]->getAttachment()->uv;
        // Corner 3 carries the smallest u and v of its region, which is enough to tell which
        // picture a quad shows.
        EXPECT_EQ(recorder.quads[i].corners[3].uv, Vec2(uv.minX(), uv.minY())) << "slots draw in draw order";
        EXPECT_NE(recorder.quads[i].texture, nullptr);
    }
    // The head (slot 7) sits on its bone, rotated 20 degrees about the neck, scaled and moved
    // with the node; its colour is the slot colour times the cascaded colour and opacity.
    const QuadRecorder::Quad& head = recorder.quads[7];
    Vec2 neck = node->convertToWorldSpace(node->getBoneWorldPosition("head"));
    // The head bone is at (0, 160) in the skeleton. Scaled by 2 and moved by (100, 50), it lands
    // on (100, 370).
    EXPECT_TRUE(test::near(neck, {100, 50 + 160 * 2}));
    Vec2 centre = (head.corners[0].position + head.corners[2].position) * 0.5f;
    float turn = radians(20);
    // The picture's centre lies 20 units above the neck, or 40 after scaling. Turning "up" by 20
    // degrees gives (-sin 20, cos 20), so the offset is about (-13.7, 37.6).
    EXPECT_TRUE(test::near(centre, neck + Vec2(-std::sin(turn), std::cos(turn)) * 40));
    // Corners 0 and 1 span the picture's width: 40 units times the node's scale of 2.
    EXPECT_NEAR((head.corners[1].position - head.corners[0].position).length(), 80, 1e-3);
    // Channels multiply as fractions of 255: green is 208 * 128 / 255 = 104, blue is 208 * 0 = 0,
    // and alpha is 255 * 128 / 255 = 128.
    EXPECT_EQ(head.corners[0].color, (Color4B{255, 104, 0, 128}));
    // The first slot has no tint of its own, so it shows the holder's colour and opacity
    // unchanged.
    EXPECT_EQ(recorder.quads[0].corners[0].color, (Color4B{255, 128, 0, 128}));

    // The recorder adds to its list on each draw, so it must be emptied before the next count.
    recorder.quads.clear();
    node->findSlot("torso")->setColor({255, 255, 255, 0});
    node->findSlot("hat")->setAttachment(nullptr);
    drawTree(recorder, *scene);
    EXPECT_EQ(recorder.quads.size(), 7u) << "a transparent slot and a cleared slot draw nothing";
    recorder.quads.clear();
    node->setVisible(false);
    drawTree(recorder, *scene);
    EXPECT_TRUE(recorder.quads.empty());
}

TEST_F(SkeletonNodeTest, ChildAtABonePositionSitsOnThatBone) {
    SkeletonNode* node = addFixture();
    node->setPosition(300, 200);
    node->setScale(1.5f);
    node->setAnimation(0, "jump", false);
    advance(0.5);
    Node* effect = node->addChild(Node::create());
    // The bone's position is given in the skeleton node's own space, which is the space a child's
    // position uses, so it can be assigned without conversion. It is a copy: the child would not
    // follow the bone in later frames.
    effect->setPosition(node->getBoneWorldPosition("wrong"));
    Vec2 bone = node->findBone("wrong")->getWorldPosition();
    // The hip is at 100 + 40 = 140, and the 100 units from there to this bone are stretched to
    // 150, giving y = 290.
    EXPECT_TRUE(test::near(bone, {0, 140 + 1.5f * (60 + 40)})) << "hip up 40; the torso's stretch carries upwards";
    // The node's scale and position come on top: 290 * 1.5 + 200 = 635 for y.
    EXPECT_TRUE(test::near(effect->convertToWorldSpace({0, 0}), Vec2(300, 200) + bone * 1.5f));
}

TEST_F(SkeletonNodeTest, DriverSeesTheTrackZeroAnimation) {
    SkeletonNode* node = addFixture();
    node->setName("SPINE");
    node->setAnimation(0, "wave", true);
    // A second track plays something else, to show that the driver's answer does not depend on the
    // track added last.
    node->setAnimation(1, "jump", true);
    Driver driver;
    EXPECT_TRUE(driver.execute("expect-anim SPINE wave", 1)) << driver.error();
    EXPECT_FALSE(driver.execute("expect-anim SPINE jump", 2));
    // The error names what is really playing, so a failed script line can be understood without a
    // dump.
    EXPECT_NE(driver.error().find("found animation \"wave\""), std::string::npos) << driver.error();
    EXPECT_NE(driver.dumpJson().find(R"("name":"SPINE","kind":"Skeleton")"), std::string::npos);
    EXPECT_NE(driver.dumpJson().find(R"("animation":"wave")"), std::string::npos);
}

}  // namespace
}  // namespace bw
