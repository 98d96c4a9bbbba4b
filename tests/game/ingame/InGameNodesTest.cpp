// The play screen's printf-style names: the quick path for one "%d" gives what the
// formatter gives, and other formats still go through it.
#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <string>

#include "ingame/InGameNodes.h"

namespace {

TEST(InGameNodes, NamedFillsInOneIntegerAsTheFormatterWould) {
    struct Case {
        const char* format;
        int n;
    };
    const std::string longPrefix(120, 'x');
    const std::string longFormat = longPrefix + "%d";
    for (const Case& c : {Case{"Node_%d", 4}, Case{"%d", -12}, Case{"code/note_%d.png", 0}, Case{"note_%d_wrong", 5},
                          Case{"blue_bg%d", INT_MIN}, Case{"plain", 7}, Case{"%02d_x", 3}, Case{"100%%_%d", 9},
                          Case{longFormat.c_str(), 42}}) {
        char expected[96];
        std::snprintf(expected, sizeof expected, c.format, c.n);
        EXPECT_EQ(ingame::named(c.format, c.n), expected) << c.format;
    }
}

}  // namespace
