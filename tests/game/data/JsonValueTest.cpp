#include "data/JsonValue.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Case {
    const char* json;  // a value as it stands in a data file
    int asInt;
    float asFloat;
    const char* asText;
};

// Each value is read through its printed-back form: numbers in full, integers cut at the
// decimal point, other kinds reading 0, strings keeping their escapes.
const Case kCases[] = {
    {"5", 5, 5.0f, ""},
    {"2.9", 2, 2.9f, "."},
    {"-3.7", -3, -3.7f, "3."},
    {"1e3", 1000, 1000.0f, "00"},
    {"1e20", 0, 1e20f, "e+2"},  // beyond the int range: never wrapped (its row is unusable)
    {"3000000000", 0, 3e9f, "00000000"},
    {"0.1", 0, 0.1f, "."},
    {"\"5\"", 0, 0.0f, "5"},
    {"true", 0, 0.0f, "ru"},
    {"null", 0, 0.0f, "ul"},
    {"\"a\\nb\"", 0, 0.0f, "a\\nb"},
    {"\"say \\\"hi\\\"\"", 0, 0.0f, "say \\\"hi\\\""},
    {"\"caf\\u00e9\"", 0, 0.0f, "caf\xc3\xa9"},
    {"\"a\\/b\"", 0, 0.0f, "a/b"},
    {"\"\"", 0, 0.0f, ""},
};

TEST(JsonValue, ValuesConvertThroughTheirPrintedForm) {
    for (const Case& c : kCases) {
        JsonTree tree;
        ASSERT_TRUE(tree.parse(c.json)) << c.json;
        const JsonNode* item = tree.root();
        EXPECT_EQ(jsonvalue::toInt(item), c.asInt) << c.json;
        EXPECT_FLOAT_EQ(jsonvalue::toFloat(item), c.asFloat) << c.json;
        EXPECT_EQ(jsonvalue::toText(item), c.asText) << c.json;
    }
}

TEST(JsonValue, AnAbsentValueReadsAsZeroAndEmpty) {
    EXPECT_EQ(jsonvalue::toInt(nullptr), 0);
    EXPECT_EQ(jsonvalue::toFloat(nullptr), 0.0f);
    EXPECT_EQ(jsonvalue::toText(nullptr), "");
}

TEST(JsonValue, KeysAreLookedUpRegardlessOfLetterCase) {
    // The first member whose whole name matches, ignoring letter case; a longer or shorter
    // name is another key.
    const struct {
        const char* row;
        int value;
        bool found;
    } cases[] = {
        {"{\"NoteNum\": 4}", 4, true},
        {"{\"notenum\": 1, \"NOTENUM\": 2}", 1, true},
        {"{\"note\": 1, \"notenums\": 2, \"notenum\": 3}", 3, true},
        {"{\"note\": 1, \"notenums\": 2}", 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        JsonTree row;
        ASSERT_TRUE(row.parse(c.row));
        std::vector<RowProblem> problems;
        RowReader quiet("pattern", 0, row.root(), &problems);
        EXPECT_EQ(quiet.getInt("notenum"), c.value);
        EXPECT_EQ(quiet.ok(), c.found);
    }
}

}  // namespace
