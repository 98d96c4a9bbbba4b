// The data validator on the bundled files and on small broken fixtures.
#include "validate/DataSourcesLoader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "data/DataFiles.h"
#include "data/DataManager.h"
#include "engine/base/FileUtils.h"
#include "support/LoopbackServer.h"
#include "support/TestWorld.h"

namespace {

// Runs the data validator and searches the problem lines it would print. Most tests take a full
// set of bundled files in memory, damage or replace one part and pass the set to validateData. The
// later ones call validateDataAt, which gathers the files itself from a folder, a file URL or a
// web server. Problems are kept apart from notes, which tell of checks that could not be made or
// files that could not be fetched.
const std::string kRoot = BRAWNLY_SOURCE_DIR;
const std::string kFixtures = kRoot + "/tests/game/data/fixtures/";

// Reads the files anew on each call, so a test may change its copy freely. An unreadable file
// fails the test but not fatally, and its entry is left out of the set.
DataSources bundled() {
    DataSources sources;
    for (const DataFile& file : dataFiles()) {
            const char* name = file.name;
        auto text = bw::readFile(kRoot + "/data/brawnly/" + name + ".json");
        EXPECT_TRUE(text) << name;
        if (text) sources.files[name] = *text;
    }
    return sources;
}

// An unreadable fixture is recorded as a failure and gives empty text, so the caller still runs
// on.
std::string fixture(const std::string& name) {
    auto text = bw::readFile(kFixtures + name);
    EXPECT_TRUE(text) << name;
    return text.value_or("");
}

// The printed problem lines, for matching.
std::vector<std::string> lines(const DataReport& report) {
    std::vector<std::string> out;
    for (const auto& p : report.problems) out.push_back(formatProblem(p));
    return out;
}

// Matches any part of a line, so an expectation can stop before a detail that depends on the
// bundled data, such as the upper limit of setnum.
bool mentions(const DataReport& report, const std::string& needle) {
    for (const auto& line : lines(report)) {
        if (line.find(needle) != std::string::npos) return true;
    }
    return false;
}

std::string allLines(const DataReport& report) {
    std::string out;
    for (const auto& line : lines(report)) out += line + "\n";
    return out;
}

TEST(DataValidator, TheBundledDataIsSound) {
    DataReport report = validateData(bundled());
    EXPECT_TRUE(report.problems.empty()) << allLines(report);
    // No text file and no skeletons given: those checks are skipped with a note.
    EXPECT_EQ(report.notes.size(), 2u);
}

struct BrokenFile {
    const char* file;     // which of the nine it replaces
    const char* fixture;  // file under tests/game/data/fixtures/
    // Each entry must appear in some line; further problems are allowed.
    std::vector<std::string> expected;
};

TEST(DataValidator, BrokenFilesAreReportedByFileRowAndKey) {
    // Some expected lines name a file other than the replaced one, because the validator compares
    // files with each other. The level fixture has three rows, so the 228 in the bundled
    // common.json falls outside 1 to 3. The pattern fixture also has three, so pattern 3 used by
    // level.json row 3 is outside 0 to 2.
    const BrokenFile cases[] = {
        {"level", "level_out_of_order.json",
         {"level.json row 1 \"chapter\": chapter 3 does not follow chapter 1",
          "level.json row 2 \"chapter\": chapter 2 does not follow chapter 3",
          "level.json row 2 \"setnum\": 40 is outside 0 to",
          "level.json row 2 \"pattern2\": 600 is outside 0 to 580",
          "level.json row 2 \"triviatext\": \"trivia_1\" is not a text key",
          "level.json row 2 \"muscleup\": the last level of chapter 2 must grow a muscle",
          "level.json \"chapter\": chapters 3 to 16 have no levels",
          "common.json row 8 \"value\": 228 is outside 1 to 3"}},
        {"pattern", "pattern_bad_notes.json",
         {"pattern.json row 0 \"answer2\": 5 is outside 1 to 4",
          "pattern.json row 0 \"hide2\": 2 is outside 0 to 1",
          "pattern.json row 1 \"notenum\": 0 is outside 1 to 6",
          "pattern.json row 2 \"answer1\": must be a whole number",
          "pattern.json row 2 \"hide6\": missing",
          "level.json row 3 \"pattern1\": 3 is outside 0 to 2"}},
        {"chapter", "chapter_bad_tiers.json",
         {"chapter.json: needs exactly 16 rows",
          "chapter.json row 0 \"photo\": 90 is outside 0 to 87",
          "chapter.json row 0 \"gymgroup_id\": 9 is outside 1 to 8",
          "chapter.json row 0 \"goaltier_muscle1\": 8 is outside 0 to 7",
          "chapter.json row 0 \"goaltier_muscle2\": is below the basic tier"}},
        {"common", "common_incomplete.json",
         {"common.json row 1 \"value\": must be a whole number",
          "common.json row 2 \"idx\": \"basic_hint\" is set twice",
          "common.json row 3 \"value\": 500 is outside 1 to 228",
          "common.json \"playable_bg\": no row sets it"}},
        {"member", "member_bad_body.json",
         {"member.json row 0 \"body_type\": 4 is outside 1 to 3",
          "member.json row 1 \"body_type\": 0 is outside 1"}},
        {"member_a", "member_a_bad.json",
         {"member_a.json row 0 \"member\": 17 is outside 1 to 16",
          "member_a.json row 1 \"idx\": 9 is outside 1 to 8",
          "member_a.json row 2 \"member\": missing"}},
    };
    for (const BrokenFile& c : cases) {
        // Starting again from the bundled set keeps one case's damage out of the next.
        DataSources sources = bundled();
        sources.files[c.file] = fixture(c.fixture);
        DataReport report = validateData(sources);
        for (const auto& want : c.expected) {
            EXPECT_TRUE(mentions(report, want)) << c.fixture << " lacks: " << want << "\n" << allLines(report);
        }
    }
}

TEST(DataValidator, FilesThatAreMissingUnreadableOrTooLongAreReported) {
    DataSources sources = bundled();
    sources.files.erase("member_b");
    // The array breaks off inside its first row, so nothing can be parsed.
    sources.files["aniset"] = "[{\"go_btn1\": 1,";
    std::string charani = "[";
    // Builds 89 valid rows, one more than the table holds, so only their number is wrong.
    for (int i = 0; i < 89; ++i) charani += (i ? ",{" : "{") + std::string("\"filename\":\"a") + std::to_string(i) + "\"}";
    sources.files["charani"] = charani + "]";
    DataReport report = validateData(sources);
    EXPECT_TRUE(mentions(report, "member_b.json: the file is missing"));
    EXPECT_TRUE(mentions(report, "aniset.json: the file is not valid JSON"));
    EXPECT_TRUE(mentions(report, "charani.json: 89 rows, more than the table's 88"));

    // What the game itself refuses: a NUL byte, and a table file with no rows.
    sources = bundled();
    // The length is given explicitly because appending "\0" as a plain literal would add nothing.
    sources.files["pattern"] += std::string(1, '\0');
    sources.files["chapter"] = "[]";
    sources.files["member_a"] = "[]";
    report = validateData(sources);
    EXPECT_TRUE(mentions(report, "pattern.json: the file holds a NUL byte")) << allLines(report);
    EXPECT_TRUE(mentions(report, "chapter.json: the file holds no rows"));
    // Candidate lists may be empty, as the game also accepts [] for them.
    EXPECT_FALSE(mentions(report, "member_a.json: the file holds no rows"));
}

TEST(DataValidator, TextKeysMustBeInTheTextFile) {
    DataSources sources = bundled();
    // Setting textFile turns on the lookup of text keys. The fixture holds only some of them, so
    // the test can check that absent keys are reported and present ones are not.
    sources.textFile = fixture("en_partial.json");
    DataReport report = validateData(sources);
    EXPECT_TRUE(mentions(report, "member.json row 0 \"intro\": text key \"str_member_1_intro\" is not in text/en.json"));
    EXPECT_TRUE(mentions(report, "level.json row 1 \"triviatext\": text key \"str_trivia_2\""));
    EXPECT_FALSE(mentions(report, "\"str_member_1_name\""));
    EXPECT_FALSE(mentions(report, "\"str_trivia_1\""));
}

TEST(DataValidator, AnimationNamesMustBeInEverySkeleton) {
    DataSources sources = bundled();
    // The names are the keys under animations, so empty objects are enough here.
    auto names = skeletonAnimationNames(R"({"bones": [], "animations": {"idle_1": {}, "idle_6": {}}})");
    ASSERT_TRUE(names);
    // The map key is the path that appears in the problem line.
    sources.skeletonAnimations["spine/member.json"] = *names;
    DataReport report = validateData(sources);
    EXPECT_TRUE(mentions(report, "charani.json row 1 \"filename\": animation \"idle_2\" is not in spine/member.json"));
    EXPECT_FALSE(mentions(report, "\"idle_6\" is not"));
    // Without an animations object the result is empty, which differs from a skeleton that has no
    // animations in it.
    EXPECT_FALSE(skeletonAnimationNames(R"({"bones": []})"));
}

TEST(DataValidator, TheBundledSkeletonsHoldEveryAnimationNameAndAMissingOneIsNoted) {
    DataReport full = validateDataAt(kRoot + "/data", kRoot + "/res");
    EXPECT_TRUE(full.problems.empty()) << allLines(full);
    // No notes means that no check was skipped: the text file and both skeletons were found.
    // front() is evaluated only when a note exists.
    EXPECT_TRUE(full.notes.empty()) << full.notes.front();

    // A resource folder with the member skeleton only: it is still checked, the trainer noted.
    const std::string res = bw::test::makeTempDir("brawnly-validate");
    std::filesystem::create_directories(res + "/spine");
    // The unnamed stream closes at the end of this statement, so the file is complete before the
    // validator reads it.
    std::ofstream(res + "/spine/member.json") << R"({"animations": {"idle_1": {}}})";
    DataReport half = validateDataAt(kRoot + "/data", res);
    EXPECT_TRUE(mentions(half, "animation \"idle_2\" is not in spine/member.json"));
    // An absent skeleton leads to a note, not to a problem for each animation name.
    EXPECT_FALSE(mentions(half, "spine/trainer.json"));
    EXPECT_NE(std::find(half.notes.begin(), half.notes.end(), "spine/trainer.json not found: its names not checked"),
              half.notes.end());
    // The checks above are EXPECTs, which do not return early, so a failed one still reaches this
    // cleanup.
    std::filesystem::remove_all(res);
}

TEST(DataValidator, BasesAreFoldersOrFileUrls) {
    const std::string res = kFixtures + "no-res";
    EXPECT_TRUE(validateDataAt(kRoot + "/data", res).problems.empty());
    // The folder is given without a closing slash and the URL with one; both must lead to the same
    // brawnly folder. The URL form needs kRoot to be an absolute path.
    EXPECT_TRUE(validateDataAt("file://" + kRoot + "/data/", res).problems.empty());
    // Here one file is absent and another is present but not JSON, and each gets its own wording.
    DataReport broken = validateDataAt(kFixtures + "broken", res);
    EXPECT_TRUE(mentions(broken, "common.json: the file is missing"));
    EXPECT_TRUE(mentions(broken, "charani.json: the file is not valid JSON"));
}

class DataValidatorWeb : public bw::test::WorldTest {};

TEST_F(DataValidatorWeb, AWebBaseIsDownloadedAsTheGameDoes) {
    bw::test::LoopbackServer server;
    // Serves the bundled files below /site/brawnly/ and returns false for other paths. For
    // example, /site/brawnly/level.json is cut to level.json and read from the source tree.
    server.setRoutes([](const std::string& path, int& status, std::string& body) {
        const std::string prefix = "/site/brawnly/";
        if (path.rfind(prefix, 0) != 0) return false;
        std::string name = path.substr(prefix.size());
        // This one file fails, while the rest arrive as usual.
        if (name == "member_b.json") {
            status = 404;
            body = "gone";
            return true;
        }
        // A file that cannot be read is answered with 200 and an empty body, not with 404.
        body = bw::readFile(kRoot + "/data/brawnly/" + name).value_or("");
        status = 200;
        return true;
    });
    DataReport report = validateDataAt(server.url("/site/"), kFixtures + "no-res");
    // The whole list is compared, so the text sent with the 404 must not be parsed as data and no
    // other file may have a problem.
    EXPECT_EQ(lines(report), std::vector<std::string>{"member_b.json: the file is missing"});
    bool noted = false;
    // The problem line says only that the file is missing; the failed download is told in a note.
    for (const auto& note : report.notes) noted |= note.find("member_b.json could not be downloaded") != std::string::npos;
    EXPECT_TRUE(noted);
}

}  // namespace
