// The game and brawnly-validate read every row through the same row readers, so they agree:
// fed the same damaged rows, the game refuses each one (the whole file where rows are read
// by position) and the validator reports the same file, row and key.
#include <gtest/gtest.h>

#include <cjson/cJSON.h>

#include <string>

#include "DataTestSupport.h"
#include "data/DataFiles.h"
#include "engine/base/World.h"
#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "validate/DataValidator.h"

namespace {

std::string bundled(const std::string& name) {
    return bw::readFile(std::string(BRAWNLY_SOURCE_DIR) + "/data/brawnly/" + name + ".json").value_or("");
}

// The bundled file with `key` of row `row` replaced by the JSON text `value`, written as is.
std::string withValue(const std::string& file, int row, const char* key, const char* value) {
    cJSON* root = cJSON_Parse(bundled(file).c_str());
    cJSON_ReplaceItemInObject(cJSON_GetArrayItem(root, row), key, cJSON_CreateRaw(value));
    char* text = cJSON_PrintUnformatted(root);
    std::string out = text;
    cJSON_free(text);
    cJSON_Delete(root);
    return out;
}

// Row of common.json that sets `idx`.
int commonRow(const char* idx) {
    cJSON* root = cJSON_Parse(bundled("common").c_str());
    int found = -1, i = 0;
    for (const cJSON* e = root->child; e; e = e->next, ++i) {
        if (std::string(cJSON_GetObjectItem(e, "idx")->valuestring) == idx) found = i;
    }
    cJSON_Delete(root);
    return found;
}

struct BadValue {
    const char* file;
    int row;
    const char* key;
    const char* value;
};

class DataAgreement : public datatest::DataTest {};

TEST_F(DataAgreement, IntegersBeyondTheIntRangeAreRefusedByTheGameAndTheValidatorAlike) {
    const BadValue cases[] = {
        {"level", 0, "chapter", "4294967297"},       // would wrap to 1
        {"level", 3, "coin", "3000000000"},          // would wrap negative
        {"level", 7, "setnum", "-4294967296"},       // would wrap to 0
        {"level", 9, "coinfever", "2147483648"},     // one past the top
        {"pattern", 2, "answer1", "1e10"},
        {"chapter", 1, "photo", "-2147483649"},      // one past the bottom
        {"member", 4, "body_type", "4294967298"},
        {"aniset", 0, "go_btn1", "4294967296"},
        {"member_a", 0, "idx", "4294967297"},
        {"common", commonRow("coin_share"), "value", "3000000000"},
    };
    for (const BadValue& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " " + c.key + " = " + c.value);
        const std::string text = withValue(c.file, c.row, c.key, c.value);
        const std::string where = std::string(c.file) + ".json row " + std::to_string(c.row) + " \"" + c.key + "\"";

        bw::resetWorld();
        bw::LogCapture log;
        const bool positional = findDataFile(c.file)->positional;
        EXPECT_EQ(datatest::parseText(c.file, text), !positional);
        EXPECT_TRUE(log.contains(where + ": ")) << "the game names the row and key";
        EXPECT_TRUE(log.contains("is outside the int range"));

        DataSources sources;
        for (const DataFile& file : dataFiles()) sources.files[file.name] = bundled(file.name);
        sources.files[c.file] = text;
        DataReport report = validateData(sources);
        bool reported = false;
        for (const DataProblem& p : report.problems) reported |= formatProblem(p).rfind(where, 0) == 0;
        EXPECT_TRUE(reported) << "the validator must name " << where;
    }
}

}  // namespace
