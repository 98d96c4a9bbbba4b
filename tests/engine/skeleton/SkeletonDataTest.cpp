// Loading skeleton and atlas files: sharing, regions, broken files, unknown names.
#include <gtest/gtest.h>

#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "SkeletonFixture.h"

namespace bw {
namespace {

// Checks what loading a skeleton and atlas pair yields, both for good files and for damaged ones.
// Some tests use the shared fixture; others pass JSON text to load(), which writes a pair into the
// save directory and creates a node from it. The results are then read from the node's
// SkeletonData and from the lines a LogCapture collected. A capture must therefore exist before
// the call whose lines are being tested. Damage that spoils a whole file leaves a node with an
// empty skeleton, while a single bad item costs just that item.
class SkeletonDataTest : public test::WorldTest {
protected:
    // Writes a skeleton file pair "<stem>.json" and "<stem>.atlas" into the test's directory
    // and shows it.
    std::unique_ptr<SkeletonNode> load(const std::string& json, const std::string& atlas,
                                       const std::string& stem = "s") {
        // The stem decides the paths, so a test that loads several different pairs must pass a
        // different stem for each. A pair that has already been loaded may be served from memory
        // instead of being read again.
        std::string base = saveDir() + "/" + stem;
        writeFile(base + ".json", json);
        writeFile(base + ".atlas", atlas);
        return SkeletonNode::create(base + ".json", base + ".atlas");
    }
    // One 64 by 64 page with a single region "a", 32 wide and 16 high. An attachment by any other
    // name finds no region here.
    static constexpr const char* kAtlas =
        R"({"pages": [{"image": "p.png", "width": 64, "height": 64, "regions": {"a": [0, 0, 32, 16]}}]})";
};

TEST_F(SkeletonDataTest, FileIsParsedOnceAndSharedByEveryInstance) {
    auto a = test::makeFixture();
    auto b = test::makeFixture();
    // Comparing addresses rather than contents is what proves sharing: two separate parses would
    // give equal data at different addresses.
    EXPECT_EQ(&a->getSkeleton().getData(), &b->getSkeleton().getData());
    const SkeletonData& d = a->getSkeleton().getData();
    EXPECT_EQ(d.bones.size(), 15u);
    EXPECT_EQ(d.slots.size(), 9u);
    EXPECT_EQ(d.skins.size(), 2u);
    EXPECT_EQ(d.animations.size(), 3u);
    EXPECT_EQ(d.pages.at(0).image, "tests/fixtures/skeleton/fixture.png") << "page pictures sit beside the atlas";
    EXPECT_FLOAT_EQ(d.findAnimation("wave")->getDuration(), 0.6f);
}

TEST_F(SkeletonDataTest, AttachmentsTakeTheirRegionAndSizeFromTheAtlas) {
    auto node = test::makeFixture();
    const RegionAttachment* torso = node->getAttachment("torso", "torso");
    ASSERT_NE(torso, nullptr);
    // The uv rectangle is in fractions of the page. The torso picture is 60 by 40 at the origin of
    // a 128 by 128 page, hence 60/128 and 40/128.
    EXPECT_EQ(torso->uv, Rect(0, 0, 60 / 128.f, 40 / 128.f));
    EXPECT_FLOAT_EQ(torso->width, 60);
    // Corners are relative to the bone and run around the picture, so 0 and 2 are opposite. With
    // the centre at (30, 0) and a size of 60 by 40, x runs from 30 - 30 = 0 to 30 + 30 = 60 and y
    // from -20 to 20.
    EXPECT_TRUE(test::near(torso->corners[0], {0, -20})) << "x 30 centres the 60-wide picture on the bone's first half";
    EXPECT_TRUE(test::near(torso->corners[2], {60, 20}));
}

TEST_F(SkeletonDataTest, BrokenFilesGiveAnEmptySkeletonAndALineNamingTheProblem) {
    struct Case {
        const char* what;
        std::string json, atlas, logged;
    };
    // A skeleton with nothing wrong in it, used by the last two cases so that the atlas alone can
    // be the cause of the failure.
    const std::string bone = R"({"bones": [{"name": "root"}], "slots": [{"name": "s", "bone": "root"}]})";
    const Case cases[] = {
        {"not JSON", "{bones:", kAtlas, "not a JSON object"},
        {"no bones", R"({"slots": []})", kAtlas, "\"bones\""},
        {"parent after child", R"({"bones": [{"name": "a", "parent": "b"}, {"name": "b"}]})", kAtlas, "\"b\""},
        {"slot on unknown bone", R"({"bones": [{"name": "root"}], "slots": [{"name": "s", "bone": "x"}]})", kAtlas,
         "unknown bone"},
        {"IK chain not parent and child",
         R"({"bones": [{"name": "r"}, {"name": "a", "parent": "r"}, {"name": "b", "parent": "r"}],
             "ik": [{"name": "k", "bones": ["a", "b"], "target": "r"}]})",
         kAtlas, "child of the first"},
        {"atlas not JSON", bone, "page p.png", "atlas"},
        {"page outside the content folders", bone,
         R"({"pages": [{"image": "../../etc/p.png", "width": 8, "height": 8}]})", "leaves the content folder"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        LogCapture logs;
        // The case's description doubles as the file stem, which gives each case its own pair of
        // files.
        auto node = load(c.json, c.atlas, c.what);
        EXPECT_TRUE(node->getSkeleton().getBones().empty());
        // The first logged line is printed on failure; the empty() test keeps front() from being
        // called on an empty list.
        EXPECT_TRUE(logs.contains(c.logged)) << (logs.lines().empty() ? "" : logs.lines().front());
        // The node exists even though its file failed, so callers need no null check: lookups on
        // it report failure, and an update has to cope with having no bones.
        EXPECT_EQ(node->setAnimation(0, "any", true), nullptr);
        EXPECT_FALSE(node->setSkin("any"));
        node->update(0.1f);
    }
}

TEST_F(SkeletonDataTest, MissingFilesAreReportedOncePerFile) {
    LogCapture logs;
    auto a = SkeletonNode::create("spine/nowhere.json", "spine/nowhere.atlas");
    auto b = SkeletonNode::create("spine/nowhere.json", "spine/nowhere.atlas");
    // Both counted lines come from the first create. The second create of the same pair adds none,
    // otherwise the count would be higher.
    EXPECT_EQ(logs.count("spine/nowhere.atlas"), 2) << "file not found, then the skeleton it belongs to";
    EXPECT_TRUE(a->getSkeleton().getSlots().empty());
}

TEST_F(SkeletonDataTest, BadItemsAreSkippedWithALineAndTheRestLoads) {
    LogCapture logs;
    // One fault of each kind: a text value for "x", an attachment "gone" without a region, a skin
    // entry for slot "nope", a timeline for bone "ghost", and a key at 0.2 s that follows one at
    // 0.5 s.
    auto node = load(R"({
        "bones": [{"name": "root"}, {"name": "b", "parent": "root", "x": "wide"}],
        "slots": [{"name": "s", "bone": "b", "attachment": "a"}],
        "skins": {"default": {"s": {"a": {}, "gone": {}}, "nope": {"a": {}}}},
        "animations": {"move": {
            "bones": {"ghost": {"rotate": [{"time": 0, "angle": 5}]},
                      "b": {"rotate": [{"time": 0.5, "angle": 5}, {"time": 0.2, "angle": 9}, {"time": 1, "angle": 7}]}}
        }}})",
                     kAtlas);
    const SkeletonData& d = node->getSkeleton().getData();
    ASSERT_EQ(d.bones.size(), 2u);
    EXPECT_EQ(d.bones[1].x, 0) << "a non-number falls back to the default";
    EXPECT_TRUE(logs.contains("\"x\" of bone b is not a number"));
    EXPECT_TRUE(logs.contains("unknown slot \"nope\""));
    EXPECT_TRUE(logs.contains("region missing from the atlas"));
    EXPECT_TRUE(logs.contains("unknown bone \"ghost\""));
    EXPECT_TRUE(logs.contains("out of order"));
    const Animation* move = d.findAnimation("move");
    ASSERT_NE(move, nullptr);
    // The timeline of "ghost" is dropped whole, which leaves the one for "b".
    ASSERT_EQ(move->boneTimelines.size(), 1u);
    const auto& times = move->boneTimelines[0].times;
    // Just the key that goes back in time is lost. The key at 1 s comes after the last one kept,
    // 0.5 s, so it stays.
    EXPECT_EQ(std::vector<float>(times.begin(), times.end()), (std::vector<float>{0.5f, 1.f}));
    EXPECT_NE(node->getSkeleton().getSlots()[0].getAttachment(), nullptr);
}

TEST_F(SkeletonDataTest, UnknownNamesAreIgnoredWithOneLinePerName) {
    auto node = test::makeFixture();
    // The capture starts after the fixture is loaded, so the total below counts lines from the
    // lookups alone.
    LogCapture logs;
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(node->findBone("tail"), nullptr);
        EXPECT_EQ(node->findSlot("wing"), nullptr);
        EXPECT_EQ(node->findIkConstraint("arm_ik"), nullptr);
        EXPECT_FALSE(node->setSkin("type9"));
        EXPECT_EQ(node->getAttachment("head", "crown"), nullptr);
        // Slot "wing" was already reported by findSlot above, so this call adds no line. That is
        // why eight calls give seven lines.
        EXPECT_FALSE(node->setAttachment("wing", "feather"));
        EXPECT_FALSE(node->setIkTarget("leg_ik", "nowhere"));
        EXPECT_EQ(node->setAnimation(0, "dance", false), nullptr);
    }
    // The quotes are part of the searched text, so a name is not matched inside a longer word.
    for (const char* name : {"\"tail\"", "\"wing\"", "\"arm_ik\"", "\"type9\"", "\"head/crown\"", "\"nowhere\"",
                             "\"dance\""})
        EXPECT_EQ(logs.count(name), 1) << name;
    EXPECT_EQ(logs.lines().size(), 7u);
    EXPECT_TRUE(logs.contains("fixture.json")) << "lines name the skeleton file";
    auto another = test::makeFixture();
    // A second node on the same file stays silent, so the record of reported names is not kept per
    // node.
    another->setSkin("type9");
    another->setAnimation(0, "dance", true);
    EXPECT_EQ(logs.lines().size(), 7u) << "a name already reported for this file is not reported again";
}

}  // namespace
}  // namespace bw
