/*
 * Checks that events logged through Analytics reach two places: analytics.jsonl in the save
 * directory, one JSON object to a line, and the in-memory Trace. The file is written from a queue,
 * so a test calls flush() or resetWorld() before it reads the lines back. The file outlives a
 * world reset and keeps growing, whereas the trace starts empty again.
 */
#include "engine/analytics/Analytics.h"

#include <cjson/cJSON.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "engine/base/World.h"
#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/base/Trace.h"
#include "support/TestWorld.h"

namespace bw {
namespace {

class AnalyticsTest : public test::WorldTest {
protected:
    std::vector<std::string> fileLines() {
        std::vector<std::string> lines;
        // A missing file reads as no lines, so a test fails on its line count.
        std::istringstream in(readFile(saveDir() + "/analytics.jsonl").value_or(""));
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }
};

TEST_F(AnalyticsTest, EachEventIsAppendedAsOneJsonLineAndTraced) {
    Trace::getInstance()->setTime(2.5);
    Analytics::getInstance()->logEvent("m_levelClear_12", "", "");
    resetWorld();  // a new run appends to the same file
    // The quotes, newline and backslash must be escaped. A raw newline would split this event in
    // two and make the line count 3.
    Analytics::getInstance()->logEvent("m_\"odd\"\nname", "from", "back\\slash");
    Analytics::getInstance()->flush();

    auto lines = fileLines();
    ASSERT_EQ(lines.size(), 2u);
    struct Expected {
        double t;
        const char* event;
        const char* param;
        const char* value;
    };
    // The time comes from the trace's clock: 2.5 as set above, then 0 after the reset.
    const Expected expected[] = {{2.5, "m_levelClear_12", "", ""}, {0, "m_\"odd\"\nname", "from", "back\\slash"}};
    for (size_t i = 0; i < lines.size(); ++i) {
        SCOPED_TRACE(lines[i]);
        cJSON* json = cJSON_Parse(lines[i].c_str());
        ASSERT_NE(json, nullptr) << "each line is valid JSON";
        EXPECT_DOUBLE_EQ(cJSON_GetObjectItem(json, "t")->valuedouble, expected[i].t);
        EXPECT_STREQ(cJSON_GetObjectItem(json, "event")->valuestring, expected[i].event);
        cJSON* params = cJSON_GetObjectItem(json, "params");
        // Even an event with an empty parameter name carries one entry, with an empty key and
        // value.
        ASSERT_EQ(cJSON_GetArraySize(params), 1);
        EXPECT_STREQ(params->child->string, expected[i].param);
        EXPECT_STREQ(params->child->valuestring, expected[i].value);
        cJSON_Delete(json);
    }
    auto events = Trace::getInstance()->events("analytics");
    ASSERT_EQ(events.size(), 1u) << "the trace was cleared by the reset";
    EXPECT_NE(events[0].line.find("\"param\":\"from\""), std::string::npos);
}

TEST_F(AnalyticsTest, UnwritableFileIsLoggedOnceAndEventsStillReachTheTrace) {
    std::filesystem::create_directories(saveDir() + "/analytics.jsonl");  // a directory in the way
    LogCapture logs;
    Analytics::getInstance()->logEvent("m_hintUse", "", "");
    Analytics::getInstance()->logEvent("m_skipUse", "", "");
    Analytics::getInstance()->flush();
    // Two events hit the same obstacle, yet only the first failure is logged.
    EXPECT_EQ(logs.count("analytics.jsonl"), 1);
    EXPECT_EQ(Trace::getInstance()->events("analytics").size(), 2u);
}

// The writer takes whatever has queued up while it wrote the last batch: a burst of events
// arrives whole and in order, and the world's end writes what is still queued.
TEST_F(AnalyticsTest, ABurstOfEventsReachesTheFileWholeAndInOrder) {
    for (int i = 0; i < 300; ++i) Analytics::getInstance()->logEvent("m_levelClear_" + std::to_string(i), "", "");
    // No flush() here: the reset itself has to write out the queue before the old world is gone.
    resetWorld();
    auto lines = fileLines();
    ASSERT_EQ(lines.size(), 300u);
    for (int i = 0; i < 300; ++i) {
        // The quotes in the search text matter: without the closing one, m_levelClear_1 would also
        // match m_levelClear_10.
        EXPECT_NE(lines[static_cast<size_t>(i)].find("\"m_levelClear_" + std::to_string(i) + "\""), std::string::npos)
            << lines[static_cast<size_t>(i)];
    }
}

}  // namespace
}  // namespace bw
