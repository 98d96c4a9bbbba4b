// Reading scene files ahead on a worker thread: the same trees and the same lines as loads
// without it, written by the load on its own thread; loads that meet a parse still queued or
// in progress, names that lead elsewhere by then, and a reset with work queued.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <span>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/base/World.h"
#include "engine/scene/Node.h"
#include "engine/sceneio/NodeKinds.h"
#include "engine/sceneio/SceneReader.h"
#include "engine/sceneio/ScenePrefetch.h"
#include "support/TestWorld.h"

namespace bw {
namespace {

// Everything of a tree the game reads, as text ("null" for no tree).
void describeTree(const Node& node, std::ostringstream& out, int depth) {
    NodeDescription d = describeNode(node);
    out << std::string(depth * 2, ' ') << node.getName() << ' ' << node.kind() << ' ' << node.getTag() << ' '
        << node.getPosition().x << ',' << node.getPosition().y << ' ' << node.getContentSize().width << 'x'
        << node.getContentSize().height << ' ' << node.getScaleX() << ' ' << node.getRotation() << ' '
        << int(node.getOpacity()) << ' ' << node.isVisible() << ' ' << node.getLocalZOrder() << " [" << d.text
        << "] [" << d.texture << "] [" << d.animation << "]\n";
    for (size_t i = 0; i < node.getChildrenCount(); ++i) describeTree(*node.getChildAt(i), out, depth + 1);
}

std::string describeTree(const std::unique_ptr<Node>& root) {
    if (!root) return "null";
    std::ostringstream out;
    describeTree(*root, out, 0);
    return out.str();
}

// The scene files the game builds, as the bundled resources hold them.
const std::vector<std::string> kBundled = {"csb/GameScene.csb", "csb/NodeLevelList.csb", "csb/Pause.csb",
                                           "csb/Continue.csb",  "csb/Completed.csb",     "csb/Upgrade.csb",
                                           "csb/Graduation.csb", "csb/NewMember.csb",    "csb/Sns.csb",
                                           "csb/NodeToast.csb"};

void prefetchSceneFile(const std::string& name) { prefetchSceneFiles(std::span(&name, 1)); }

class ScenePrefetchTest : public test::WorldTest {
protected:
    // Lines as LogCapture writes them, with the thread that wrote each.
    void SetUp() override {
        WorldTest::SetUp();
        previous_ = setLogSink([this](LogLevel level, const std::string& line) {
            lines.push_back(std::string(logLevelName(level)) + ": " + line);
            writers.push_back(std::this_thread::get_id());
        });
    }
    void TearDown() override {
        setLogSink(std::move(previous_));
        WorldTest::TearDown();
    }
    bool allLinesFromThisThread() const {
        return std::count(writers.begin(), writers.end(), std::this_thread::get_id()) ==
               static_cast<long>(writers.size());
    }
    // The bundled files loaded without a prefetch.
    std::vector<std::string> loadBundled() {
        std::vector<std::string> trees;
        for (const std::string& name : kBundled) trees.push_back(describeTree(loadSceneFile(name)));
        return trees;
    }

    std::vector<std::string> lines;
    std::vector<std::thread::id> writers;

private:
    LogSink previous_;
};

TEST_F(ScenePrefetchTest, APrefetchedFileBuildsTheTreeAndLogsTheLinesOfALoadWithoutIt) {
    struct Case {
        const char* what;
        std::string text;  // empty: no such file
    };
    const Case cases[] = {
        {"good, with a bad property",
         R"({"root": {"name": "A", "children": [{"name": "B", "kind": "Text", "text": "Hi", "hAlign": "middle"},
            {"name": "C", "opacity": 300, "position": [5, 6], "tag": 3}, {"name": "D", "kind": "Gizmo"}]}})"},
        {"not JSON", R"({"root": {"name": "A", "children": [)"},
        {"no root", "[1, 2]"},
        {"nested too deep for the parse", std::string(20000, '[')},
        {"missing", ""},
    };
    const std::string dir = saveDir() + "/scenes";
    FileUtils::getInstance()->addSearchPath(dir, true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string name = "csb/Case.csb";
        std::remove((dir + "/" + name).c_str());
        if (!c.text.empty()) {
            ASSERT_TRUE(writeFile(dir + "/" + name, c.text));
        }
        lines.clear();
        const std::string plain = describeTree(loadSceneFile(name));
        const std::vector<std::string> plainLines = lines;
        EXPECT_FALSE(plainLines.empty());

        resetWorld();
        FileUtils::getInstance()->addSearchPath("res");
        FileUtils::getInstance()->addSearchPath(dir, true);
        lines.clear();
        writers.clear();
        prefetchSceneFile(name);
        waitForScenePrefetches();
        EXPECT_TRUE(lines.empty()) << "the lines wait for the load";
        EXPECT_EQ(describeTree(loadSceneFile(name)), plain);
        EXPECT_EQ(lines, plainLines);
        EXPECT_TRUE(allLinesFromThisThread());
        // The prefetch served that load: the next one reads the file again, as without it.
        lines.clear();
        EXPECT_EQ(describeTree(loadSceneFile(name)), plain);
        EXPECT_EQ(lines, plainLines);
    }
}

TEST_F(ScenePrefetchTest, LoadsTakeFinishedParsesWaitForOneInProgressAndReadQueuedOnesThemselves) {
    const std::vector<std::string> plain = loadBundled();
    ASSERT_TRUE(lines.empty()) << lines[0];
    resetWorld();
    FileUtils::getInstance()->addSearchPath("res");
    // In the order the game loads them, right after asking: the first is most likely in
    // progress, the last still queued.
    prefetchSceneFiles(kBundled);
    EXPECT_EQ(loadBundled(), plain);
    // In reverse order: the first files are loaded while the last are parsed.
    prefetchSceneFiles(kBundled);
    for (size_t i = kBundled.size(); i-- > 0;) EXPECT_EQ(describeTree(loadSceneFile(kBundled[i])), plain[i]) << i;
    EXPECT_TRUE(lines.empty()) << lines.size() << " lines";

    // A finished parse is the one the load builds from: the file is not read again.
    const std::string dir = saveDir() + "/scenes";
    FileUtils::getInstance()->addSearchPath(dir, true);
    ASSERT_TRUE(writeFile(dir + "/csb/Edited.csb", R"({"root": {"name": "Before"}})"));
    prefetchSceneFile("csb/Edited.csb");
    waitForScenePrefetches();
    ASSERT_TRUE(writeFile(dir + "/csb/Edited.csb", R"({"root": {"name": "After"}})"));
    EXPECT_EQ(loadSceneFile("csb/Edited.csb")->getName(), "Before");
    EXPECT_EQ(loadSceneFile("csb/Edited.csb")->getName(), "After");
}

TEST_F(ScenePrefetchTest, ANameThatLeadsToAnotherFileByItsLoadReadsThatFile) {
    const std::string first = saveDir() + "/first", second = saveDir() + "/second";
    ASSERT_TRUE(writeFile(first + "/csb/Moved.csb", R"({"root": {"name": "First"}})"));
    ASSERT_TRUE(writeFile(second + "/csb/Moved.csb", R"({"root": {"name": "Second"}})"));
    FileUtils::getInstance()->addSearchPath(first, true);
    prefetchSceneFile("csb/Moved.csb");
    waitForScenePrefetches();
    FileUtils::getInstance()->addSearchPath(second, true);
    EXPECT_EQ(loadSceneFile("csb/Moved.csb")->getName(), "Second");
    EXPECT_TRUE(lines.empty());
}

TEST_F(ScenePrefetchTest, AResetWithParsesQueuedDropsThemAndLoadsAfterItReadTheFiles) {
    const std::vector<std::string> plain = loadBundled();
    prefetchSceneFiles(kBundled);
    resetWorld();  // waits for the parse in progress, drops the queue
    FileUtils::getInstance()->addSearchPath("res");
    EXPECT_EQ(loadBundled(), plain);
    // Left unloaded until the process ends: the parse in progress is waited for at exit.
    prefetchSceneFiles(kBundled);
    EXPECT_TRUE(lines.empty()) << lines.size() << " lines";
}

}  // namespace
}  // namespace bw
