#include "data/DataFiles.h"

#include "data/DataManager.h"
#include "data/DataRows.h"

namespace {

// The validator's view of a row: read it exactly as the parser would, keep only the verdict.
template <auto Read>
bool check(RowReader& row) {
    return Read(row).has_value();
}

}  // namespace

const std::array<DataFile, kDataFileCount>& dataFiles() {
    static const std::array<DataFile, kDataFileCount> files = {{
        {"common", false, false, &DataManager::parseCommon, check<readCommonRow>},
        {"charani", true, false, &DataManager::parseCharAni, check<readCharAniRow>},
        {"aniset", true, false, &DataManager::parseAniSet, check<readAniSetRow>},
        {"chapter", true, false, &DataManager::parseChapter, check<readChapterRow>},
        {"level", true, false, &DataManager::parseLevel, check<readLevelRow>},
        {"member", true, false, &DataManager::parseMember, check<readMemberRow>},
        {"member_a", false, true, &DataManager::parseMemberA, check<readCandidateRow>},
        {"member_b", false, true, &DataManager::parseMemberB, check<readCandidateRow>},
        {"pattern", true, false, &DataManager::parsePattern, check<readPatternRow>},
    }};
    return files;
}

const DataFile* findDataFile(std::string_view name) {
    for (const DataFile& file : dataFiles()) {
        if (name == file.name) return &file;
    }
    return nullptr;
}
