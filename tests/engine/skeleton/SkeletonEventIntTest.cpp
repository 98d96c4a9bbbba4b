// An event's "int" is read as an integer and range-checked, never through a float.
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "engine/base/Log.h"
#include "engine/skeleton/Atlas.h"
#include "engine/skeleton/SkeletonData.h"
#include "engine/skeleton/SkeletonJson.h"
#include "support/TestWorld.h"

namespace bw {
namespace {

// Feeds integer texts through the skeleton parser and checks the value that reaches an event and
// its keys. Each case builds a small document in which the text appears twice, once in the event's
// definition and once in the second of two keys. A whole number within int range is kept exactly;
// anything else becomes 0 and is logged.
class SkeletonEventIntTest : public test::WorldTest {};

TEST_F(SkeletonEventIntTest, IntegersAreExactAndOutOfRangeValuesFallBackWithALine) {
    auto atlas = parseAtlas(R"({"pages": []})", "e.atlas");
    ASSERT_TRUE(atlas);
    struct Case {
        const char* value;
        int expected;
        bool logged;
    };
    // "7.0" passes because its value is whole, while 3e9 is whole but above 2147483647. A quoted
    // number counts as text and is refused.
    const Case cases[] = {
        {"16777217", 16777217, false},  // a float would make it 16777216
        {"-2147483648", INT_MIN, false},
        {"2147483647", INT_MAX, false},
        {"7.0", 7, false},
        {"3e9", 0, true},
        {"-2147483649", 0, true},
        {"1e300", 0, true},
        {"2.5", 0, true},
        {"\"5\"", 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        const std::string json = std::string(R"({"bones": [{"name": "root"}], "events": {"e": {"int": )") + c.value +
                                 R"(}}, "animations": {"a": {"events": [{"time": 0, "name": "e"}, {"time": 0.5, "name": "e", "int": )" +
                                 c.value + "}]}}}";
        LogCapture logs;
        auto data = parseSkeletonData(json, *atlas, "e.json");
        ASSERT_NE(data, nullptr);
        EXPECT_EQ(data->events.at(0).intValue, c.expected);
        const auto& keys = data->findAnimation("a")->events;
        ASSERT_EQ(keys.size(), 2u);
        EXPECT_EQ(keys[0].intValue, c.expected) << "a key without its own int takes the event's";
        EXPECT_EQ(keys[1].intValue, c.expected);
        // A bad value is logged once for the definition and once for the key at 0.5 s. The key at
        // 0 s inherits the fallback 0 and adds no line.
        EXPECT_EQ(logs.count("\"int\" of event e"), c.logged ? 2 : 0);
    }
}

}  // namespace
}  // namespace bw
