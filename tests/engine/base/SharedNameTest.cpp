// Shared names: one copy per distinct name, whose address never moves.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/SharedName.h"

namespace bw {
namespace {

TEST(SharedName, EqualNamesShareOneCopyAndOthersDoNot) {
    const std::string built = std::string("Button_Level_") + "01_02";
    EXPECT_EQ(sharedName("Button_Level_01_02"), sharedName(built));
    EXPECT_NE(sharedName("Button_Level_01_02"), sharedName("Button_Level_01_03"));
    // Names that differ only past the first eight letters, or only in length.
    EXPECT_NE(sharedName("Panel_Chapter"), sharedName("Panel_Chapter_"));
    EXPECT_NE(sharedName("abcdefgh"), sharedName("abcdefg"));
    EXPECT_EQ(*sharedName("Text"), "Text");
    EXPECT_EQ(*sharedName(""), "");
    // A name with a NUL inside is its whole length.
    EXPECT_EQ(sharedName(std::string_view("a\0b", 3))->size(), 3u);
    EXPECT_NE(sharedName(std::string_view("a\0b", 3)), sharedName("a"));
}

TEST(SharedName, CopiesStayPutAndIntactWhileManyMoreNamesArrive) {
    std::vector<const std::string*> first;
    for (int i = 0; i < 100; ++i) first.push_back(sharedName("early_" + std::to_string(i)));
    for (int i = 0; i < 20000; ++i) sharedName("later_name_" + std::to_string(i));
    for (int i = 0; i < 100; ++i) {
        const std::string name = "early_" + std::to_string(i);
        EXPECT_EQ(*first[static_cast<size_t>(i)], name);
        EXPECT_EQ(sharedName(name), first[static_cast<size_t>(i)]);
    }
}

}  // namespace
}  // namespace bw
