/*
 * Feeds argument lists to parseSettings and checks which it refuses and which values land in
 * Settings. The fixture's parse turns a list of strings into the argc and argv pair of a command
 * line. One test walks a table of bad arguments and counts the log lines each leaves; the other
 * writes a bundle and a script file first, then parses values at the limits.
 */
#include "engine/base/Settings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "support/TestWorld.h"

namespace bw {
namespace {

class SettingsTest : public test::WorldTest {
protected:
    // Parses `args` (after the program name) into a fresh Settings.
    bool parse(std::vector<std::string> args, Settings& out) {
        args.insert(args.begin(), "brawnly");
        // The pointers lead into the strings of args, so args must not change again before
        // parseSettings returns.
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        return parseSettings(static_cast<int>(argv.size()), argv.data(), out);
    }
};

TEST_F(SettingsTest, EveryFlagRefusesBadValuesWithALineNamingIt) {
    const std::string folder = saveDir();
    // 4294967296 is 2^32, one more than an unsigned 32-bit seed can hold. A lone "--seed" lacks
    // its value, and a folder is refused where a file is needed.
    const std::vector<std::vector<std::string>> bad = {
        {"--seed", "-1"},
        {"--seed", "4294967296"},
        {"--seed", "0x10"},
        {"--seed", "12abc"},
        {"--seed", ""},
        {"--http-timeout", "-5"},
        {"--http-timeout", "0"},
        {"--http-connect-timeout", "-1"},
        {"--http-max-body", "-100"},
        {"--http-max-body", "99999999999999999999"},
        {"--window-scale", "-1"},
        {"--window-scale", "100000"},
        {"--window-scale", "50.5"},
        {"--ca-bundle", folder + "/missing.pem"},
        {"--ca-bundle", folder},
        {"--script", folder},
        {"--script", folder + "/missing.script"},
        {"--device", "toaster"},
        {"--ads", "sometimes"},
        {"--seed"},
        {"--wat"},
    };
    for (const auto& args : bad) {
        SCOPED_TRACE(args[0] + (args.size() > 1 ? " " + args[1] : ""));
        // A new capture for each case keeps the count below from including lines of earlier cases.
        LogCapture logs;
        Settings s;
        EXPECT_FALSE(parse(args, s));
        // The message for a bad bundle is looked up by the words "CA bundle" instead of by its
        // flag.
        EXPECT_EQ(logs.count(args[0] == "--ca-bundle" ? "CA bundle" : args[0]), 1);
    }
}

TEST_F(SettingsTest, ValuesAtTheEdgesOfTheirRangesAreTaken) {
    const std::string bundle = saveDir() + "/ca.pem";
    const std::string script = saveDir() + "/run.script";
    ASSERT_TRUE(writeFile(bundle, "-----BEGIN CERTIFICATE-----\n"));
    ASSERT_TRUE(writeFile(script, "quit\n"));
    Settings s;
    ASSERT_TRUE(parse({"--seed", "4294967295", "--http-timeout", "1", "--http-connect-timeout", "600000",
                       "--http-max-body", "1", "--window-scale", "10", "--ca-bundle", bundle, "--script", script},
                      s));
    EXPECT_EQ(s.seed, 4294967295u);
    EXPECT_TRUE(s.seedSet);
    EXPECT_EQ(s.httpTotalTimeoutMs, 1);
    EXPECT_EQ(s.httpConnectTimeoutMs, 600000);
    EXPECT_EQ(s.httpMaxBodyBytes, 1);
    EXPECT_EQ(s.windowScalePercent, 10);
    EXPECT_EQ(s.caBundle, bundle);
    Settings fromStdin;
    // "-" is accepted as a script although no file of that name was written.
    EXPECT_TRUE(parse({"--script", "-", "--seed", "0", "--window-scale", "400"}, fromStdin));
}

}  // namespace
}  // namespace bw
