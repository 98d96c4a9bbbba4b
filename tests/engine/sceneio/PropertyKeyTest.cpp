// Property names: the numbers found for a file's member names agree with the list.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/sceneio/PropertyKey.h"

namespace bw {
namespace {

TEST(PropertyKey, EveryKnownNameAndNoNearMissGetsItsNumber) {
    for (size_t i = 0; i < kKnownPropertyCount; ++i) {
        const std::string name(kKnownPropertyNames[i]);
        EXPECT_EQ(knownPropertyNumberOf(name), static_cast<int>(i)) << name;
        // Near misses: each letter changed, one letter more or less, another case.
        std::vector<std::string> misses = {name + "x", name.substr(0, name.size() - 1), "X" + name};
        for (size_t at = 0; at < name.size(); ++at) {
            std::string changed = name;
            changed[at] = static_cast<char>(changed[at] ^ 0x20);
            misses.push_back(changed);
        }
        for (const std::string& miss : misses) {
            EXPECT_EQ(knownPropertyNumberOf(miss), knownPropertyNumber(miss)) << miss;
        }
    }
    EXPECT_EQ(knownPropertyNumberOf(""), -1);
    EXPECT_EQ(knownPropertyNumberOf(std::string("na\0e", 4)), -1);
    EXPECT_EQ(knownPropertyNumberOf("backgroundOpacityX"), -1);
}

TEST(PropertyKey, NamesInTheCodeAreNumberedAndOthersAreNot) {
    constexpr PropertyKey known("rotation");
    static_assert(known.number() == knownPropertyNumber("rotation"));
    EXPECT_EQ(known.name(), "rotation");
    const PropertyKey other("grade");
    EXPECT_EQ(other.number(), -1);
    EXPECT_EQ(PropertyKey(std::string_view("texture")).number(), knownPropertyNumber("texture"));
}

}  // namespace
}  // namespace bw
