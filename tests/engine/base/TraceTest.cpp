// Trace lines are JSON that any reader takes back: awkward text survives, a number that is
// not finite is null, and the figures keep their short form.
#include <gtest/gtest.h>

#include <rapidjson/document.h>

#include <cmath>
#include <limits>

#include "engine/base/Trace.h"
#include "support/TestWorld.h"

namespace bw {
namespace {

class TraceLines : public test::WorldTest {};

TEST_F(TraceLines, EveryValueReadsBackFromTheLine) {
    const std::string awkward = "say \"hi\"\\ \n\t\x01 caf\xc3\xa9";
    Trace::getInstance()->setTime(1.25);
    trace("check", TraceFields()
                       .add("text", awkward)
                       .add("ratio", 0.1)
                       .add("big", 12345678901234LL)
                       .add("on", true)
                       .add("bad", std::numeric_limits<double>::quiet_NaN()));
    auto events = Trace::getInstance()->events("check");
    ASSERT_EQ(events.size(), 1u);
    const std::string& line = events[0].line;
    EXPECT_EQ(line.rfind("{\"t\":1.2500,\"kind\":\"check\",", 0), 0u) << line;
    EXPECT_NE(line.find("\"ratio\":0.1,"), std::string::npos) << line;

    rapidjson::Document doc;
    doc.Parse(line.c_str());
    ASSERT_FALSE(doc.HasParseError()) << line;
    EXPECT_EQ(std::string(doc["text"].GetString(), doc["text"].GetStringLength()), awkward);
    EXPECT_EQ(doc["big"].GetInt64(), 12345678901234LL);
    EXPECT_TRUE(doc["on"].GetBool());
    EXPECT_TRUE(doc["bad"].IsNull());
}

}  // namespace
}  // namespace bw
