// The data files' parser against cJSON itself: the same texts accepted, the same values,
// the same printed form, for tricky hand-written texts, the bundled files and random
// mutations of them.
#include "data/JsonTree.h"

#include <cjson/cJSON.h>
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "data/DataFiles.h"
#include "data/JsonValue.h"
#include "engine/base/FileUtils.h"

namespace {

std::string cjsonPrinted(const cJSON* item) {
    char* text = cJSON_PrintUnformatted(item);
    std::string out = text ? text : "";
    cJSON_free(text);
    return out;
}

// Walks both trees side by side; returns the first difference, or an empty string.
std::string difference(const JsonNode* node, const cJSON* item) {
    const JsonKind kind = cJSON_IsNull(item)     ? JsonKind::Null
                          : cJSON_IsFalse(item)  ? JsonKind::False
                          : cJSON_IsTrue(item)   ? JsonKind::True
                          : cJSON_IsNumber(item) ? JsonKind::Number
                          : cJSON_IsString(item) ? JsonKind::String
                          : cJSON_IsArray(item)  ? JsonKind::Array
                                                 : JsonKind::Object;
    auto at = [item] { return cjsonPrinted(item).substr(0, 60); };
    if (node->kind != kind) return "kind differs at " + at();
    const double number = node->number();
    if (kind == JsonKind::Number && std::memcmp(&number, &item->valuedouble, sizeof(double)) != 0) {
        return "number differs at " + at();
    }
    if (kind == JsonKind::Number && node->intValue() != item->valueint) return "int differs at " + at();
    if (kind == JsonKind::String && node->text() != item->valuestring) return "text differs at " + at();
    if (item->string && node->key() != item->string) return "key differs at " + at();
    const JsonNode* child = node->begin();
    for (const cJSON* c = item->child; c; c = c->next, child = child->next()) {
        if (child == node->end()) return "fewer children at " + at();
        std::string d = difference(child, c);
        if (!d.empty()) return d;
    }
    if (child != node->end()) return "more children at " + at();
    return {};
}

// Parses `text` both ways and reports any disagreement.
void expectSameAsCjson(const std::string& text) {
    cJSON* reference = cJSON_ParseWithLength(text.data(), text.size());
    JsonTree tree;
    const bool parsed = tree.parse(text);
    ASSERT_EQ(parsed, reference != nullptr) << "accepted differently: " << text.substr(0, 200);
    if (reference) {
        EXPECT_EQ(difference(tree.root(), reference), "") << text.substr(0, 200);
        EXPECT_EQ(jsonvalue::printed(tree.root()), cjsonPrinted(reference)) << text.substr(0, 200);
        JsonTree copy = JsonTree::fromCjson(reference);
        EXPECT_EQ(difference(copy.root(), reference), "") << "converted: " << text.substr(0, 200);
    }
    cJSON_Delete(reference);
}

std::string bundled(const char* name) {
    return bw::readFile(std::string(BRAWNLY_SOURCE_DIR) + "/data/brawnly/" + name + ".json").value_or("");
}

TEST(JsonTree, ReadsTrickyTextsAsCjsonDoes) {
    const std::string deep(1200, '['), deepEnd(1200, ']');
    const std::string atLimit = std::string(999, '[') + std::string(999, ']');
    const std::string overLimit = std::string(1001, '[') + std::string(1001, ']');
    const std::string longNumber = "[" + std::string(70, '1') + "]";
    const std::string cases[] = {
        // numbers: leading zeros, bare fractions, exponents, beyond double, beyond int
        "[0, -0, 01, 1., .5, -, 1e5, 1E+5, 1e-5, 2.5e, 1e400, -1e400, 1e-400, 5e-324, 1.7976931348623157e308]",
        "[2147483647, 2147483648, -2147483648, -2147483649, 4294967297, 9007199254740993, 123456789012345678901]",
        "[0.1, 0.30000000000000004, 3.14159265358979323846, 1e21, 123456789012345.6, -0.0]",
        longNumber, "[" + std::string(63, '1') + "]", "[" + std::string(64, '1') + "]",
        // strings: escapes, \u forms, raw control and high bytes
        R"(["a\nb", "say \"hi\"", "a\/b", "tab\there", "\b\f\r"])",
        R"(["caf\u00e9", "\u0000cut", "a\u0000b", "\ud83d\ude00", "\ud800", "\udc00", "\ud800x", "\u12"])",
        "[\"raw\x01control\", \"high \xc3\xa9 \xff bytes\", \"\x7f\"]",
        R"(["bad \q escape", "unterminated)",
        // structure: keys, duplicates, letter case, empties, trailing text and commas
        R"([{"NoteNum": 4, "notenum": 5, "": 1}, {}, [], [[]], {"a": {"b": [1, {"c": null}]}}])",
        R"([1, 2,])", R"({"a": 1,})", R"([1] trailing text)", R"([1]])", "[1 2]", R"({"a" 1})", R"({1: 2})",
        // whitespace cJSON skips and RapidJSON does not; a byte-order mark; nothing at all
        "[\x01 1,\x0b2,\x0c 3]", "\xef\xbb\xbf[1]", "", "   ", "\n[true,false,null]\n",
        // roots that are not arrays
        "5", "01", "-0", "1-2", "1e", "\"text\"", "true", "nul", "{\"k\": [1]}",
        deep + deepEnd, atLimit, overLimit,
    };
    for (const std::string& text : cases) {
        SCOPED_TRACE(text.substr(0, 80));
        expectSameAsCjson(text);
    }
}

TEST(JsonTree, ReadsTheBundledFilesAndTheirMutationsAsCjsonDoes) {
    std::mt19937 random(1234);
    const std::string alphabet = "[]{}\",:\\u0123456789.eE+- \t\nabcdtrufnl\x01\xc3\xa9";
    for (const DataFile& file : dataFiles()) {
        const std::string text = bundled(file.name);
        ASSERT_FALSE(text.empty()) << file.name;
        expectSameAsCjson(text);
        // A few hundred texts per file, each with a few bytes changed, dropped or added.
        for (int round = 0; round < 150; ++round) {
            std::string mutated = text;
            const int edits = 1 + static_cast<int>(random() % 3);
            for (int e = 0; e < edits; ++e) {
                const size_t at = random() % mutated.size();
                const char c = alphabet[random() % alphabet.size()];
                switch (random() % 3) {
                    case 0: mutated[at] = c; break;
                    case 1: mutated.erase(at, 1 + random() % 4); break;
                    default: mutated.insert(mutated.begin() + static_cast<std::ptrdiff_t>(at), c); break;
                }
                if (mutated.empty()) mutated.push_back('[');
            }
            SCOPED_TRACE(std::string(file.name) + " round " + std::to_string(round));
            expectSameAsCjson(mutated);
            if (HasFatalFailure()) return;
        }
    }
}

TEST(JsonTree, ReadsAsCjsonDoesAfterItsThreadIsPrepared) {
    // The next parse takes the prepared buffers whatever it is: a text they fit, one too
    // long for them, one cJSON reads, one refused (and the parse after it).
    const std::vector<std::pair<std::size_t, std::string>> cases = {
        {128 * 1024, bundled("pattern")}, {64, bundled("level")}, {1024, "[\"\\u0041\", {\"a\": 1}]"},
        {1024, "[1, {\"a\": "}, {1024, "[{\"b\": \"x\"}, 2.5]"}};
    for (const auto& [bytes, text] : cases) {
        SCOPED_TRACE(text.substr(0, 40));
        JsonTree::prepareThread(bytes);
        expectSameAsCjson(text);
        expectSameAsCjson(text);
    }
}

TEST(JsonTree, ParsesOnManyThreadsAtOnce) {
    // Texts of both kinds (the fast reader's and cJSON's) parsed concurrently: the results
    // match a single-threaded parse (run under the sanitizers, this also checks for races).
    const std::vector<std::string> texts = {bundled("pattern"), bundled("level"), "[\"caf\\u00e9\", 01, 1.]",
                                            "\xef\xbb\xbf[1, {\"a\": \"\\u0041\"}]"};
    std::vector<std::string> expected;
    for (const std::string& text : texts) {
        JsonTree tree;
        ASSERT_TRUE(tree.parse(text));
        expected.push_back(jsonvalue::printed(tree.root()));
    }
    std::vector<std::thread> threads;
    std::vector<int> mismatches(8, 0);
    for (int t = 0; t < 8; ++t) {
        threads.emplace_back([&, t] {
            for (int round = 0; round < 20; ++round) {
                const size_t i = static_cast<size_t>(t + round) % texts.size();
                JsonTree tree;
                if (!tree.parse(texts[i]) || jsonvalue::printed(tree.root()) != expected[i]) ++mismatches[t];
            }
        });
    }
    for (std::thread& thread : threads) thread.join();
    for (int m : mismatches) EXPECT_EQ(m, 0);
}

}  // namespace
