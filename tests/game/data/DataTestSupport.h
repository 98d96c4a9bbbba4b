#pragma once
// Shared pieces of the data tests: a fresh world per test and parsing from JSON text.
#include <string>

#include "data/DataManager.h"
#include "data/JsonTree.h"
#include "support/TestWorld.h"

namespace datatest {

// Parses `json` as the data file `name` into the DataManager; false when either fails.
inline bool parseText(const std::string& name, const std::string& json) {
    JsonTree tree;
    tree.parse(json);
    return DataManager::getInstance()->parseDataFile(name, tree.root());
}

// A level row as JSON: chapter, muscle type, muscle-up and the pattern fields.
inline std::string levelRow(int chapter, int muscleUp = 0, int patternQuan = 1,
                            int pattern1 = 0, int setNum = 0) {
    return "{\"chapter\":" + std::to_string(chapter) +
           ",\"muscletype\":1,\"muscleup\":" + std::to_string(muscleUp) +
           ",\"coin\":10,\"coinfever\":0,\"ad_fail\":0,\"ad_complete\":0,\"bgchange\":0"
           ",\"setnum\":" + std::to_string(setNum) +
           ",\"patternquan\":" + std::to_string(patternQuan) +
           ",\"pattern1\":" + std::to_string(pattern1) +
           ",\"pattern2\":0,\"pattern3\":0,\"triviatext\":\"str_trivia_1\"}";
}

// A level file holding counts[c] rows of chapter c + 1, in order.
inline std::string levelFile(std::initializer_list<int> counts) {
    std::string json = "[";
    int chapter = 1;
    for (int count : counts) {
        for (int i = 0; i < count; ++i) {
            if (json.size() > 1) json += ",";
            json += levelRow(chapter, i == count - 1 ? 1 : 0);
        }
        ++chapter;
    }
    return json + "]";
}

class DataTest : public bw::test::WorldTest {
protected:
    DataManager& data() { return *DataManager::getInstance(); }
};

}  // namespace datatest
