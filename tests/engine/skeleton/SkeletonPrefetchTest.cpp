// Reading skeleton files ahead on a worker thread: the same data and the same lines as a
// load without it, written when the pair is first loaded; missing, moved and abandoned
// pairs.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <thread>

#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/base/World.h"
#include "engine/skeleton/SkeletonData.h"
#include "support/TestWorld.h"

namespace bw {
namespace {

// Checks that reading a skeleton pair ahead on a worker thread changes nothing a caller can
// observe. A test asks for a pair with prefetchSkeletonData, may wait for the worker with
// waitForSkeletonPrefetches, and then collects the result with loadSkeletonData. Log lines from
// the parse are held back until that load and are written by the thread that makes it. Results are
// compared as text made by describe(), and resetWorld() separates one load of a pair from the
// next. If the worker's result does not fit, because files are missing or the search paths have
// changed, the load reads the files itself.
constexpr const char* kAtlas =
    R"({"pages": [{"image": "p.png", "width": 64, "height": 64, "regions": {"a": [0, 0, 32, 16]}}]})";

// Everything the parse fills in that the runtime reads, as text.
std::string describe(const SkeletonData& d) {
    std::ostringstream out;
    for (const auto& b : d.bones) out << "bone " << b.name << ' ' << b.parent << ' ' << b.x << ' ' << b.y << '\n';
    for (const auto& s : d.slots) out << "slot " << s.name << ' ' << s.bone << ' ' << s.attachment << '\n';
    // Corner 2 depends on both the picture's size and its offset, so one corner is enough to
    // reveal a difference in either.
    for (const auto& a : d.attachments)
        out << "attachment " << a.name << ' ' << a.page << ' ' << a.corners[2].x << ' ' << a.corners[2].y << '\n';
    for (const auto& a : d.animations) {
        out << "animation " << a.name << ' ' << a.duration << '\n';
        for (const auto& tl : a.boneTimelines) {
            for (float t : tl.times) out << t << ' ';
            for (float v : tl.values) out << v << ' ';
            out << '\n';
        }
        for (const auto& tl : a.attachmentTimelines)
            for (const auto& n : tl.names) out << n << ' ';
        for (const auto& e : a.events) out << e.getName() << ' ' << e.time << ' ' << e.intValue << '\n';
    }
    return out.str();
}

class SkeletonPrefetchTest : public test::WorldTest {
protected:
    // Writes "<stem>.json" and "<stem>.atlas" into `dir`; their paths.
    std::pair<std::string, std::string> write(const std::string& dir, const std::string& stem,
                                              const std::string& json, const std::string& atlas = kAtlas) {
        std::string base = dir + "/" + stem;
        writeFile(base + ".json", json);
        writeFile(base + ".atlas", atlas);
        return {base + ".json", base + ".atlas"};
    }
};

TEST_F(SkeletonPrefetchTest, APrefetchedPairLoadsAsWithoutAndLogsWhenLoaded) {
    struct Case {
        const char* what;
        std::string json, atlas;
    };
    // The first case packs in many faults, so that the order and wording of a long list of lines
    // is compared. The other two fail as a whole, once in the skeleton file and once in the atlas.
    const Case cases[] = {
        {"bad items", R"({
            "bones": [{"name": "root"}, {"name": "b", "parent": "root", "x": "wide", "y": 3}],
            "slots": [{"name": "s", "bone": "b", "attachment": "a"}],
            "skins": {"default": {"s": {"a": {"x": 4}, "gone": {}}, "nope": {"a": {}}}},
            "events": {"hit": {"int": 2}},
            "animations": {"move": {
                "bones": {"ghost": {"rotate": [{"time": 0, "angle": 5}]},
                          "b": {"rotate": [{"time": 0.5, "angle": 5}, {"time": 0.2}, {"time": 1, "angle": 7}],
                                "translate": [{"time": 0, "x": 1, "y": "up"}]}},
                "slots": {"s": {"attachment": [{"time": 0.1, "name": "gone"}]}},
                "events": [{"time": 0.4, "name": "hit"}, {"time": 0.6, "name": "new", "int": 1.5}]
            }}})",
         kAtlas},
        {"not JSON", "{bones:", kAtlas},
        {"atlas not JSON", R"({"bones": [{"name": "root"}]})", "page"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto [json, atlas] = write(saveDir(), "pair", c.json, c.atlas);
        std::vector<std::string> plainLines;
        std::string plain;
        {
            // The reference run, without a prefetch. The inner block ends this capture before the
            // test installs its own sink.
            LogCapture logs;
            plain = describe(*loadSkeletonData(json, atlas));
            plainLines = logs.lines();
        }
        // Forgets the pair just loaded; otherwise the prefetch would have nothing to do and the
        // second run would prove nothing.
        resetWorld();
        // Lines as LogCapture writes them, with the thread that wrote each.
        std::vector<std::string> lines;
        std::vector<std::thread::id> writers;
        // A sink of its own is needed to learn which thread wrote each line. The previous one is
        // kept so it can be put back.
        LogSink previous = setLogSink([&](LogLevel level, const std::string& line) {
            lines.push_back(std::string(logLevelName(level)) + ": " + line);
            writers.push_back(std::this_thread::get_id());
        });
        prefetchSkeletonData(json, atlas);
        // Without this wait the list might be empty merely because the worker had not got there
        // yet.
        waitForSkeletonPrefetches();
        EXPECT_TRUE(lines.empty()) << "the parse's lines wait for the load";
        auto ahead = loadSkeletonData(json, atlas);
        EXPECT_EQ(describe(*ahead), plain);
        // Guards the next comparison: two empty lists would be equal and show nothing.
        EXPECT_FALSE(plainLines.empty());
        EXPECT_EQ(lines, plainLines);
        EXPECT_EQ(std::count(writers.begin(), writers.end(), std::this_thread::get_id()),
                  static_cast<long>(writers.size()))
            << "every line comes from the loading thread";
        prefetchSkeletonData(json, atlas);
        // The same pointer comes back, so the second prefetch neither replaced the data nor, as
        // the next line checks, logged the faults again.
        EXPECT_EQ(loadSkeletonData(json, atlas), ahead) << "a loaded pair is not read again";
        EXPECT_EQ(lines, plainLines);
        // The sink refers to local variables of this loop pass, so it must be removed before they
        // go out of scope.
        setLogSink(std::move(previous));
        resetWorld();
    }
}

TEST_F(SkeletonPrefetchTest, MissingAndMovedFilesAreLeftToTheLoad) {
    LogCapture logs;
    prefetchSkeletonData("spine/nowhere.json", "spine/nowhere.atlas");
    // A prefetch that finds no file says nothing; the report is left to the load, which writes the
    // same two lines as it would without a prefetch.
    EXPECT_TRUE(logs.lines().empty());
    EXPECT_TRUE(loadSkeletonData("spine/nowhere.json", "spine/nowhere.atlas")->bones.empty());
    EXPECT_EQ(logs.count("spine/nowhere.atlas"), 2) << "file not found, then the skeleton it belongs to";

    // The names lead elsewhere once a search path is put in front: the load reads the new files.
    const std::string first = saveDir() + "/first", second = saveDir() + "/second";
    // The two files differ in their number of bones, one against two, which shows later which of
    // them was read.
    write(first, "moved", R"({"bones": [{"name": "root"}]})");
    write(second, "moved", R"({"bones": [{"name": "root"}, {"name": "tail", "parent": "root"}]})");
    FileUtils::getInstance()->addSearchPath(first);
    prefetchSkeletonData("moved.json", "moved.atlas");
    // Makes sure the version in the first folder has been dealt with before the path changes, so a
    // stale result is there to be refused.
    waitForSkeletonPrefetches();
    // With true the folder goes in front of the existing ones, so "moved.json" now leads to the
    // second version.
    FileUtils::getInstance()->addSearchPath(second, true);
    EXPECT_EQ(loadSkeletonData("moved.json", "moved.atlas")->bones.size(), 2u);
}

TEST_F(SkeletonPrefetchTest, PairsLoadInAnyOrderAndAResetMidParseDropsThem) {
    const char* const pairs[][2] = {{"spine/bg_spine.json", "spine/bg_spine.atlas"},
                                    {"spine/member.json", "spine/member.atlas"},
                                    {"spine/effect.json", "spine/effect.atlas"},
                                    {"spine/lottery.json", "spine/lottery.atlas"}};
    LogCapture logs;
    for (const auto& p : pairs) prefetchSkeletonData(p[0], p[1]);
    // The last is most likely still queued (loaded here), the first parsed or in hand.
    for (int i = 3; i >= 0; --i) EXPECT_FALSE(loadSkeletonData(pairs[i][0], pairs[i][1])->bones.empty()) << i;
    EXPECT_TRUE(logs.lines().empty()) << logs.lines().size() << " lines";

    for (const auto& p : pairs) prefetchSkeletonData(p[0], p[1]);
    resetWorld();  // waits for the pair in hand, drops the queue
    FileUtils::getInstance()->addSearchPath("res");
    // The request made before the reset is gone, so this load has to do its own reading rather
    // than wait for the worker.
    auto again = loadSkeletonData(pairs[0][0], pairs[0][1]);
    EXPECT_FALSE(again->bones.empty());
    EXPECT_TRUE(logs.lines().empty());
}

}  // namespace
}  // namespace bw
