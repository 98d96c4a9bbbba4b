// Deeply nested input must not run any loader off the stack: the parsers read iteratively
// or, for skeleton files, refuse nesting past a cap as they open it; scene files refuse node
// trees deeper than the builder may recurse.
#include <gtest/gtest.h>

#include <string>

#include "engine/base/Log.h"
#include "engine/scene/Node.h"
#include "engine/sceneio/SceneReader.h"
#include "engine/skeleton/Atlas.h"
#include "engine/skeleton/SkeletonData.h"
#include "engine/skeleton/SkeletonJson.h"
#include "support/TestWorld.h"

namespace bw {
namespace {

class DeepNestingTest : public test::WorldTest {};

// A scene whose root has `depth` levels of nodes, each the only child of the one above.
std::string nestedScene(int depth) {
    std::string json = "{\"root\":";
    for (int i = 1; i < depth; ++i) json += "{\"name\":\"n\",\"children\":[";
    json += "{\"name\":\"leaf\"}";
    for (int i = 1; i < depth; ++i) json += "]}";
    return json + "}";
}

TEST_F(DeepNestingTest, SceneFilesNestUpToTheCapAndDeeperOnesAreRefusedWithALine) {
    EXPECT_NE(loadSceneFromString(nestedScene(kMaxSceneDepth), "csb/Deep.csb"), nullptr);
    for (int depth : {kMaxSceneDepth + 1, 20000}) {
        SCOPED_TRACE(depth);
        LogCapture logs;
        EXPECT_EQ(loadSceneFromString(nestedScene(depth), "csb/Deep.csb"), nullptr);
        EXPECT_EQ(logs.count("csb/Deep.csb"), 1);
        EXPECT_TRUE(logs.contains("nested more than 256 levels"));
    }
}

TEST_F(DeepNestingTest, SkeletonFilesNestUpToTheirCapAndDeeperOnesAreRefusedWithALine) {
    auto atlas = parseAtlas(R"({"pages": []})", "spine/empty.atlas");
    ASSERT_TRUE(atlas);
    // The skeleton object is one level; an unknown member nests the rest.
    auto skeleton = [](int depth) {
        return R"({"bones": [{"name": "root"}], "extra": )" + std::string(depth - 1, '[') +
               std::string(depth - 1, ']') + "}";
    };
    EXPECT_NE(parseSkeletonData(skeleton(64), *atlas, "spine/deep.json"), nullptr);
    LogCapture logs;
    EXPECT_EQ(parseSkeletonData(skeleton(65), *atlas, "spine/deep.json"), nullptr);
    EXPECT_EQ(logs.count("spine/deep.json"), 1);
    EXPECT_TRUE(logs.contains("nested more than 64 levels"));
}

TEST_F(DeepNestingTest, AMillionOpenBracketsAreAParseErrorInEveryLoader) {
    const std::string brackets(1000000, '[');
    // Balanced, it parses; the node ignores a property it does not know.
    const std::string balanced = "{\"root\":{\"name\":\"r\",\"extra\":" + brackets + std::string(1000000, ']') + "}}";
    LogCapture logs;
    EXPECT_EQ(loadSceneFromString(brackets, "csb/Brackets.csb"), nullptr);
    EXPECT_NE(loadSceneFromString(balanced, "csb/Balanced.csb"), nullptr);
    EXPECT_FALSE(parseAtlas(brackets, "spine/brackets.atlas"));
    auto atlas = parseAtlas(R"({"pages": []})", "spine/empty.atlas");
    ASSERT_TRUE(atlas);
    EXPECT_EQ(parseSkeletonData(brackets, *atlas, "spine/brackets.json"), nullptr);
    for (const char* file : {"csb/Brackets.csb", "spine/brackets.atlas", "spine/brackets.json"}) {
        EXPECT_EQ(logs.count(file), 1) << file;
    }
}

}  // namespace
}  // namespace bw
