#pragma once
// Checks the nine game-data files before they are published: capacities, keys, types,
// ranges, the chapter layout, every cross-table index, and (when those files exist) that
// the text keys are in the text file and the animation names in the skeleton files.
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

struct DataProblem {
    std::string file;  // "level.json"
    int row = -1;      // row position (0-based), -1 for the whole file
    std::string key;   // empty when the problem is not about one key
    std::string message;
};

// What the checks look at: the files' texts by name ("level"), absent when missing.
struct DataSources {
    std::map<std::string, std::string> files;
    std::optional<std::string> textFile;  // res/text/en.json
    // Animation names per skeleton file ("spine/member.json"), for the skeletons found.
    std::map<std::string, std::set<std::string>> skeletonAnimations;
};

struct DataReport {
    std::vector<DataProblem> problems;
    std::vector<std::string> notes;  // checks that were skipped, and why
};

// Runs every check over `sources`: the game's own reading of each row (so a row the game
// refuses is always reported) and the publishing checks on top of it.
DataReport validateData(const DataSources& sources);

// One line per problem: "level.json row 12 "setnum": ...".
std::string formatProblem(const DataProblem& problem);
