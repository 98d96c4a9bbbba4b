/*
 * Ties each file name to its loading rules, a reader for the whole file and a check for a single
 * row, so callers walk one table or look a file up by name.
 */
#include "data/DataFiles.h"

#include "data/DataParse.h"
#include "data/DataRows.h"

namespace {

// The validator's view of a row: read it exactly as the parser would, keep only the verdict.
template <auto Read>
bool check(RowReader& row) {
    // Taking the read function as a template argument gives each one a plain function with the
    // signature that DataFile::checkRow needs.
    return Read(row).has_value();
}

}  // namespace

const std::array<DataFile, kDataFileCount>& dataFiles() {
    static const std::array<DataFile, kDataFileCount> files = {{
        {"common", false, false, readCommonFile, check<readCommonRow>},
        {"charani", true, false, readCharAniFile, check<readCharAniRow>},
        {"aniset", true, false, readAniSetFile, check<readAniSetRow>},
        {"chapter", true, false, readChapterFile, check<readChapterRow>},
        {"level", true, false, readLevelFile, check<readLevelRow>},
        {"member", true, false, readMemberFile, check<readMemberRow>},
        {"member_a", false, true, readMemberAFile, check<readCandidateRow>},
        {"member_b", false, true, readMemberBFile, check<readCandidateRow>},
        {"pattern", true, false, readPatternFile, check<readPatternRow>},
    }};
    return files;
}

// Names match exactly, case included; an unknown one gives nullptr, so callers must test.
const DataFile* findDataFile(std::string_view name) {
    for (const DataFile& file : dataFiles()) {
        if (name == file.name) return &file;
    }
    return nullptr;
}
