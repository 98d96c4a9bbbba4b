/*
 * Checks the data tables against each other and against the game's own row reader, gathering the
 * findings in one DataReport. validateData goes through the tables in dependency order:
 * animations, button sets, patterns and members come before the tables that index them. It then
 * rereads the rows with RowReader, and last compares the text keys and animation names collected
 * on the way with the outside files. Checker does the typed lookups and drops repeated findings,
 * so the order of the checks decides which message is kept.
 */
#include "validate/DataValidator.h"

#include <cjson/cJSON.h>

#include <climits>
#include <cmath>
#include <cstdio>
#include <memory>

#include "data/DataFiles.h"
#include "data/DataManager.h"
#include "data/JsonTree.h"
#include "data/JsonValue.h"

namespace {

using Json = std::unique_ptr<cJSON, decltype(&cJSON_Delete)>;

// The result is null for text that does not parse. Nodes taken from it belong to the returned
// holder and die with it.
Json parse(const std::string& text) {
    return Json(cJSON_ParseWithLength(text.data(), text.size()), &cJSON_Delete);
}

// Makes the key of a numbered column: numbered("go_btn%d", 2) gives "go_btn2". The format must
// take exactly one int, and a key longer than 39 characters would be cut.
std::string numbered(const char* format, int n) {
    char key[40];
    std::snprintf(key, sizeof key, format, n);
    return key;
}

// Reads values out of parsed rows and reports what is wrong with them. The typed readers return
// nullopt once a fault has been dealt with, so a caller can skip dependent checks without
// reporting again.
class Checker {
public:
    explicit Checker(DataReport& report) : report_(report) {}

    // One problem per file, row and key: the game's reading and the publishing checks often
    // find the same fault.
    void problem(const std::string& file, int row, const std::string& key, std::string message) {
        std::string name = file + ".json";
        for (const DataProblem& p : report_.problems) {
            // The first message wins. An empty member file, for example, is reported as holding no
            // rows, and the later complaint about too few members has the same file, row -1 and
            // empty key, so it is dropped.
            if (p.file == name && p.row == row && p.key == key) return;
        }
        report_.problems.push_back({std::move(name), row, key, std::move(message)});
    }

    // The file's root array, or nullptr after reporting why there is none.
    const cJSON* rootArray(const DataSources& sources, const std::string& name, Json& holder,
                           int capacity) {
        // `holder` takes ownership of the parsed tree, so the returned pointer is valid only as
        // long as the caller keeps it.
        auto found = sources.files.find(name);
        if (found == sources.files.end()) {
            problem(name, -1, "", "the file is missing");
            return nullptr;
        }
        if (found->second.find('\0') != std::string::npos) {
            problem(name, -1, "", "the file holds a NUL byte, so it is not valid JSON");
            return nullptr;
        }
        holder = parse(found->second);
        if (!holder) {
            problem(name, -1, "", "the file is not valid JSON");
            return nullptr;
        }
        if (!cJSON_IsArray(holder.get())) {
            problem(name, -1, "", "the file is not a JSON array");
            return nullptr;
        }
        int rows = cJSON_GetArraySize(holder.get());
        const DataFile* file = findDataFile(name);
        // Too few or too many rows do not stop the checks: the array is still returned so that its
        // rows are examined too. A name findDataFile does not know counts as one that may not be
        // empty.
        if (rows == 0 && !(file && file->mayBeEmpty)) {
            problem(name, -1, "", "the file holds no rows");
        }
        if (rows > capacity) {
            problem(name, -1, "",
                    std::to_string(rows) + " rows, more than the table's " +
                        std::to_string(capacity));
        }
        int row = 0;
        for (const cJSON* e = holder->child; e; e = e->next, ++row) {
            if (!cJSON_IsObject(e)) problem(name, row, "", "the row is not a JSON object");
        }
        return holder.get();
    }

    // The item of `key`, reporting its absence.
    const cJSON* item(const std::string& file, int row, const cJSON* object, const std::string& key) {
        // cJSON_GetObjectItem ignores letter case in the key. A row that is not an object gives
        // nullptr silently, since rootArray has already reported it once; otherwise each column
        // would add a problem.
        const cJSON* found = cJSON_IsObject(object) ? cJSON_GetObjectItem(object, key.c_str()) : nullptr;
        if (!found && cJSON_IsObject(object)) problem(file, row, key, "missing");
        return found;
    }

    // An integer in [low, high]; nullopt after reporting a missing key, a wrong type or range.
    std::optional<int> integer(const std::string& file, int row, const cJSON* object,
                               const std::string& key, int low, int high) {
        const cJSON* found = item(file, row, object, key);
        if (!found) return std::nullopt;
        // JSON has one number type, so 3.0 passes as a whole number and 3.5 does not.
        if (!cJSON_IsNumber(found) || std::floor(found->valuedouble) != found->valuedouble) {
            problem(file, row, key, "must be a whole number");
            return std::nullopt;
        }
        double v = found->valuedouble;
        // The range is tested on the double, before the cast, because converting a value such as
        // 1e12 to int would be undefined. Both ends are allowed.
        if (v < low || v > high) {
            char text[96];
            std::snprintf(text, sizeof text, "%.0f is outside %d to %d", v, low, high);
            problem(file, row, key, text);
            return std::nullopt;
        }
        return static_cast<int>(v);
    }

    // Like integer, but fractions are accepted; both ends of the range are allowed here too.
    std::optional<double> number(const std::string& file, int row, const cJSON* object,
                                 const std::string& key, double low, double high) {
        const cJSON* found = item(file, row, object, key);
        if (!found) return std::nullopt;
        if (!cJSON_IsNumber(found)) {
            problem(file, row, key, "must be a number");
            return std::nullopt;
        }
        if (found->valuedouble < low || found->valuedouble > high) {
            char text[96];
            std::snprintf(text, sizeof text, "%g is outside %g to %g", found->valuedouble, low, high);
            problem(file, row, key, text);
            return std::nullopt;
        }
        return found->valuedouble;
    }

    // Returns a copy, so the value may outlive the parsed tree. An empty string is reported like a
    // wrong type.
    std::optional<std::string> text(const std::string& file, int row, const cJSON* object,
                                    const std::string& key) {
        const cJSON* found = item(file, row, object, key);
        if (!found) return std::nullopt;
        if (!cJSON_IsString(found) || !found->valuestring || !*found->valuestring) {
            problem(file, row, key, "must be a non-empty text");
            return std::nullopt;
        }
        return std::string(found->valuestring);
    }

    // A text key: a text beginning "str_", remembered for the text-file check.
    void textKey(const std::string& file, int row, const cJSON* object, const std::string& key) {
        auto value = text(file, row, object, key);
        if (!value) return;
        if (value->rfind("str_", 0) != 0) {
            problem(file, row, key, "\"" + *value + "\" is not a text key (they begin \"str_\")");
            return;
        }
        // Only well-formed keys are kept, so a key with the wrong prefix is not reported a second
        // time as absent from the text file.
        textKeys_.push_back({file, row, key, *value});
    }

    // One use of a text key, with the place to report if the text file lacks it. `file` is the
    // bare table name, since problem() adds ".json".
    struct TextUse {
        std::string file;
        int row;
        std::string key;
        std::string value;
    };
    std::vector<TextUse> textKeys_;
    // The names read from charani, kept until the skeleton comparison at the end.
    std::vector<std::string> animationNames_;

private:
    // Not owned: the report must outlive the checker.
    DataReport& report_;
};

// A table that could not be read counts as having no rows.
int rowsOf(const cJSON* root) { return root ? cJSON_GetArraySize(root) : 0; }

// The highest index into a table; unbounded when the table's file is missing (that is
// reported once, not again for every index into it).
int lastIndex(const cJSON* root, int capacity) {
    // Rows beyond the capacity do not count: 5 rows with a capacity of 3 give 2. A table that is
    // present but empty gives -1, so every index into it is refused, 0 included.
    return root ? std::min(rowsOf(root), capacity) - 1 : INT_MAX;
}

}  // namespace

DataReport validateData(const DataSources& sources) {
    DataReport report;
    Checker c(report);
    using DM = DataManager;

    // The holders live to the end of the function because later sections still use earlier tables:
    // the level checks, for instance, take their limits from the pattern and aniset arrays.
    Json charaniJson(nullptr, &cJSON_Delete), anisetJson(nullptr, &cJSON_Delete),
        levelJson(nullptr, &cJSON_Delete), patternJson(nullptr, &cJSON_Delete),
        memberJson(nullptr, &cJSON_Delete), chapterJson(nullptr, &cJSON_Delete),
        commonJson(nullptr, &cJSON_Delete), memberAJson(nullptr, &cJSON_Delete),
        memberBJson(nullptr, &cJSON_Delete);

    // Animation names first: every other table points into it.
    const cJSON* charani = c.rootArray(sources, "charani", charaniJson, DM::kCharAniCapacity);
    // Zero when charani could not be read; the count is used only inside the block below.
    int animations = std::min(rowsOf(charani), DM::kCharAniCapacity);
    if (charani) {
        std::set<std::string> seen;
        int row = 0;
        for (const cJSON* e = charani->child; e; e = e->next, ++row) {
            auto name = c.text("charani", row, e, "filename");
            if (!name) continue;
            // insert reports false for a name already in the set, so the second row is the one
            // blamed. The comparison is case-sensitive.
            if (!seen.insert(*name).second) c.problem("charani", row, "filename", "\"" + *name + "\" is listed twice");
            c.animationNames_.push_back(*name);
        }
        // Row positions start at 0, so reaching row 12 takes 13 rows.
        if (animations < 13) {
            c.problem("charani", -1, "", "needs the idles at rows 4 to 6 and the celebrations at rows 10 to 12");
        }
    }
    // The limit for each animation index in the tables below.
    const int lastAnimation = lastIndex(charani, DM::kCharAniCapacity);

    const cJSON* aniset = c.rootArray(sources, "aniset", anisetJson, DM::kAniSetCapacity);
    if (aniset) {
        int row = 0;
        for (const cJSON* e = aniset->child; e; e = e->next, ++row) {
            for (int n = 1; n <= 4; ++n) {
                c.integer("aniset", row, e, numbered("go_btn%d", n), 0, lastAnimation);
                c.integer("aniset", row, e, numbered("back_btn%d", n), 0, lastAnimation);
            }
        }
    }

    const cJSON* pattern = c.rootArray(sources, "pattern", patternJson, DM::kPatternCapacity);
    if (pattern) {
        int row = 0;
        for (const cJSON* e = pattern->child; e; e = e->next, ++row) {
            auto notes = c.integer("pattern", row, e, "notenum", 1, DM::kPatternLength);
            for (int i = 1; i <= DM::kPatternLength; ++i) {
                // If notenum itself is bad, every slot counts as unused, so one fault does not
                // spread into the answers.
                bool used = notes && i <= *notes;
                // A used answer must be 1 to 4, an unused one may also be 0. With notenum 3,
                // answer1 to answer3 may not be 0, but answer4 may.
                c.integer("pattern", row, e, numbered("answer%d", i), used ? 1 : 0, used ? 4 : 4);
                c.integer("pattern", row, e, numbered("hide%d", i), 0, 1);
            }
        }
    }

    const cJSON* member = c.rootArray(sources, "member", memberJson, DM::kMemberCapacity);
    if (member) {
        // Together with the capacity check in rootArray this demands exactly kMemberCapacity rows.
        if (rowsOf(member) < DM::kMemberCapacity) {
            c.problem("member", -1, "", "needs " + std::to_string(DM::kMemberCapacity) + " members, one per chapter");
        }
        int row = 0;
        for (const cJSON* e = member->child; e; e = e->next, ++row) {
            for (const char* key : {"name", "intro", "hobby", "desc", "thanks"}) c.textKey("member", row, e, key);
            c.text("member", row, e, "face_sns");
            c.text("member", row, e, "face_album");
            c.integer("member", row, e, "posing", 0, lastAnimation);
            c.integer("member", row, e, "face_type", 0, 1000);
            c.integer("member", row, e, "body_type", 1, 1000);
        }
    }
    // A position counted from 0; member_a and member_b count members from 1 and add one to it.
    const int lastMember = lastIndex(member, DM::kMemberCapacity);

    const cJSON* chapter = c.rootArray(sources, "chapter", chapterJson, DM::kChapterCount);
    if (chapter) {
        if (rowsOf(chapter) != DM::kChapterCount) {
            c.problem("chapter", -1, "", "needs exactly 16 rows, one per chapter");
        }
        int row = 0;
        for (const cJSON* e = chapter->child; e; e = e->next, ++row) {
            c.textKey("chapter", row, e, "goal");
            c.textKey("chapter", row, e, "sns");
            c.integer("chapter", row, e, "photo", 0, lastAnimation);
            c.integer("chapter", row, e, "gymgroup_id", 1, DM::kGymGroupCount);
            c.number("chapter", row, e, "rate_a", 0, 1e6);
            c.number("chapter", row, e, "rate_b", 0, 1e6);
            for (int m = 1; m <= DM::kMuscleCount; ++m) {
                auto basic = c.integer("chapter", row, e, numbered("basictier_muscle%d", m), 0, DM::kMaxGrade);
                auto goal = c.integer("chapter", row, e, numbered("goaltier_muscle%d", m), 0, DM::kMaxGrade);
                // Compared only when both tiers were read and in range. Equal tiers are accepted.
                if (basic && goal && *goal < *basic) {
                    c.problem("chapter", row, numbered("goaltier_muscle%d", m), "is below the basic tier");
                }
            }
        }
    }

    // Levels: chapters as consecutive runs of rows, chapter 1 first, each ending in growth.
    const cJSON* level = c.rootArray(sources, "level", levelJson, DM::kLevelCapacity);
    // Declared outside the block because the limit of playable_lv depends on it; it stays 0 when
    // the level table could not be read.
    int levelRows = 0;
    if (level) {
        levelRows = rowsOf(level);
        // Chapter 0 stands for "no chapter yet", which makes chapter 1 the only valid start and
        // keeps the growth check off the first row.
        int row = 0, previousChapter = 0, previousUp = 1;
        std::vector<bool> seenChapter(DM::kChapterCount + 1, false);
        const int lastPattern = lastIndex(pattern, DM::kPatternCapacity);
        const int lastSet = lastIndex(aniset, DM::kAniSetCapacity);
        for (const cJSON* e = level->child; e; e = e->next, ++row) {
            auto ch = c.integer("level", row, e, "chapter", 1, DM::kChapterCount);
            c.integer("level", row, e, "muscletype", 1, DM::kMuscleCount);
            auto up = c.integer("level", row, e, "muscleup", 0, DM::kMaxGrade);
            c.integer("level", row, e, "coin", 0, 1000000);
            for (const char* key : {"coinfever", "ad_fail", "ad_complete", "bgchange"}) {
                c.integer("level", row, e, key, -1000000, 1000000);
            }
            c.integer("level", row, e, "setnum", 0, lastSet);
            auto quan = c.integer("level", row, e, "patternquan", 1, 3);
            for (int p = 1; p <= 3; ++p) {
                // Slots past patternquan only have to hold some whole number within wide limits.
                // With patternquan 2, pattern1 and pattern2 must be valid pattern rows, while
                // pattern3 may be -1.
                bool used = quan && p <= *quan;
                c.integer("level", row, e, numbered("pattern%d", p), used ? 0 : -1000000,
                          used ? lastPattern : 1000000);
            }
            c.textKey("level", row, e, "triviatext");
            // Without a usable chapter the row cannot take part in the run checks; its chapter
            // fault has been reported already.
            if (!ch) continue;
            if (*ch != previousChapter) {
                // A change of chapter shows that the row before it ended a run, so growth is
                // judged here, one row late. For chapters 1, 1, 2 the test happens at row 2 and
                // concerns row 1.
                if (previousChapter != 0 && previousUp < 1) {
                    c.problem("level", row - 1, "muscleup", "the last level of chapter " +
                              std::to_string(previousChapter) + " must grow a muscle");
                }
                // Both conditions are needed. In the sequence 1, 2, 1, 2 the third row fails
                // because 1 does not follow 2; the fourth does follow 1, and is caught only
                // because chapter 2 has been seen.
                if (*ch != previousChapter + 1 || seenChapter[*ch]) {
                    c.problem("level", row, "chapter", "chapter " + std::to_string(*ch) +
                              " does not follow chapter " + std::to_string(previousChapter) +
                              " (chapters must be consecutive runs of rows, chapter 1 first)");
                }
                seenChapter[*ch] = true;
                previousChapter = *ch;
            }
            // An unreadable muscleup counts as growth, so it is not reported again at the end of
            // the chapter.
            previousUp = up.value_or(1);
        }
        // The last run has no chapter change after it, so its growth check is repeated here; `row`
        // now equals the row count.
        if (previousChapter != 0 && previousUp < 1) {
            c.problem("level", row - 1, "muscleup", "the last level of chapter " +
                      std::to_string(previousChapter) + " must grow a muscle");
        }
        // If the rows stop in chapter 14, this reports chapters 15 to 16.
        if (previousChapter != 0 && previousChapter < DM::kChapterCount) {
            c.problem("level", -1, "chapter", "chapters " + std::to_string(previousChapter + 1) +
                      " to 16 have no levels");
        }
    }

    const cJSON* common = c.rootArray(sources, "common", commonJson, 1000);
    if (common) {
        // The limits are doubles for both kinds of setting; `isInt` picks the reader, and
        // whole-number limits are cast back to int there.
        struct Setting { const char* key; bool isInt; double low, high; };
        // The upper limit of playable_lv follows the level table: 40 rows within its capacity
        // allow 1 to 40. The max with 1 keeps the range from turning upside down when there are no
        // levels.
        const Setting settings[] = {
            {"time_startnotice", false, 0.01, 60}, {"time_continue", false, 0.01, 60},
            {"time_nothanks_continue", false, 0, 60}, {"time_nothanks_complete", false, 0, 60},
            {"adbonus_ingame", false, 1, 100}, {"coin_share", true, 0, 1000000},
            {"basic_hint", true, 0, 1000}, {"time_hintalarm", true, 0, 600},
            {"playable_lv", true, 1, static_cast<double>(std::max(1, std::min(levelRows, DM::kLevelCapacity)))},
            {"playable_bg", true, 1, 2},
        };
        std::map<std::string, int> rowOf;
        int row = 0;
        for (const cJSON* e = common->child; e; e = e->next, ++row) {
            auto idx = c.text("common", row, e, "idx");
            if (!idx) continue;
            // emplace leaves the first row in place and returns false for a repeat. The repeated
            // row still has its value checked below.
            if (!rowOf.emplace(*idx, row).second) c.problem("common", row, "idx", "\"" + *idx + "\" is set twice");
            bool known = false;
            for (const Setting& s : settings) {
                if (*idx != s.key) continue;
                known = true;
                if (s.isInt) {
                    c.integer("common", row, e, "value", static_cast<int>(s.low), static_cast<int>(s.high));
                } else {
                    c.number("common", row, e, "value", s.low, s.high);
                }
            }
            // An unknown setting is no problem in itself, but its value must still be a number.
            if (!known) c.number("common", row, e, "value", -1e9, 1e9);
        }
        for (const Setting& s : settings) {
            // The setting's name serves as the key, so several absent settings stay separate
            // problems instead of merging into one.
            if (!rowOf.count(s.key)) c.problem("common", -1, s.key, "no row sets it");
        }
    }

    for (const char* name : {"member_a", "member_b"}) {
        Json& holder = std::string(name) == "member_a" ? memberAJson : memberBJson;
        const cJSON* root = c.rootArray(sources, name, holder, 100000);
        if (!root) continue;
        int row = 0;
        for (const cJSON* e = root->child; e; e = e->next, ++row) {
            c.integer(name, row, e, "idx", 1, DM::kCandidateChapters);
            // Members are counted from 1 here: if the last position is 15, then 1 to 16 is
            // allowed. INT_MAX means the member table could not be read, and adding one to it
            // would overflow.
            c.integer(name, row, e, "member", 1, lastMember == INT_MAX ? INT_MAX : lastMember + 1);
        }
    }

    // Every row as the game itself reads it: whatever the game would refuse is a problem
    // (after the checks above, whose messages are the more precise where both find a fault).
    for (const DataFile& file : dataFiles()) {
        auto found = sources.files.find(file.name);
        // Files that are absent or hold a NUL byte were reported by rootArray, so they are passed
        // over here.
        if (found == sources.files.end() || found->second.find('\0') != std::string::npos) continue;
        JsonTree tree;
        if (!tree.parse(found->second) || !tree.root()->is(JsonKind::Array)) continue;
        const JsonNode* root = tree.root();
        int row = 0;
        for (const JsonNode* e = root->begin(); e != root->end(); e = e->next(), ++row) {
            // The reader gets a list to fill, and its findings then go through problem(), which
            // drops those whose row and key are already reported.
            std::vector<RowProblem> rowProblems;
            RowReader reader(file.name, row, e, &rowProblems);
            file.checkRow(reader);
            for (const RowProblem& p : rowProblems) c.problem(file.name, row, p.key, p.message);
        }
    }

    // Text keys against the text file.
    if (!sources.textFile) {
        // The text file is optional, so its absence is a note and does not make the data fail.
        report.notes.push_back("text/en.json not found: text keys not checked");
    } else {
        Json texts = parse(*sources.textFile);
        if (!cJSON_IsObject(texts.get())) {
            // Added directly, because problem() would turn the name into "text/en.json.json". A
            // text that does not parse is null and ends here as well.
            report.problems.push_back({"text/en.json", -1, "", "not a JSON object"});
        } else {
            for (const auto& use : c.textKeys_) {
                // Text keys are exact: compare case-sensitively.
                const cJSON* found = cJSON_GetObjectItemCaseSensitive(texts.get(), use.value.c_str());
                // An absent key and a value that is not a string give the same message.
                if (!cJSON_IsString(found)) {
                    c.problem(use.file, use.row, use.key,
                              "text key \"" + use.value + "\" is not in text/en.json");
                }
            }
        }
    }

    // Animation names against the skeletons.
    if (sources.skeletonAnimations.empty()) {
        report.notes.push_back("no skeleton files found: animation names not checked");
    }
    // A name must be in each skeleton found. One that is absent from two of them gives a single
    // problem, naming the skeleton that sorts first, since the file, row and key are the same.
    for (const auto& [skeleton, names] : sources.skeletonAnimations) {
        for (size_t row = 0; row < c.animationNames_.size(); ++row) {
            const std::string& name = c.animationNames_[row];
            if (!names.count(name)) {
                c.problem("charani", static_cast<int>(row), "filename",
                          "animation \"" + name + "\" is not in " + skeleton);
            }
        }
    }
    return report;
}

// Leaves out the parts that do not apply: a problem in common.json with row -1 and key coin_share
// prints as common.json "coin_share": no row sets it. Rows are printed counting from 0.
std::string formatProblem(const DataProblem& p) {
    std::string line = p.file;
    if (p.row >= 0) line += " row " + std::to_string(p.row);
    if (!p.key.empty()) line += " \"" + p.key + "\"";
    return line + ": " + p.message;
}
