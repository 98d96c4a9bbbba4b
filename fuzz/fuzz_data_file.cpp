// One game-data file through the game's parser, then every table getter over in- and
// out-of-range arguments; the bundled file is read back in afterwards.
#include <cjson/cJSON.h>

#include "DataFiles.h"
#include "data/DataFiles.h"
#include "FuzzWorld.h"
#include "data/DataManager.h"
#include "engine/storage/KeyValueStore.h"

namespace {

// Malformed text makes cJSON return null, and that null is handed to parseDataFile as well, so the
// parser must cope with a missing root. The tree is freed right after the call, so the manager
// must not keep pointers into it.
void parseInto(DataManager& dm, size_t file, const std::string& text) {
    cJSON* root = cJSON_ParseWithLength(text.data(), text.size());
    dm.parseDataFile(dataFiles()[file].name, root);
    cJSON_Delete(root);
}

// Results are dropped: the calls matter only for what they do with odd arguments. Loops start
// below zero and run up to or past the count, so both edges of each range are crossed.
void readEveryTable(DataManager& dm) {
    for (int i = -1; i <= LevelRow::kFieldCount; ++i) dm.getLevelData(i);
    dm.getLevelTrivia();
    dm.getLevelGetCoin();
    for (int chapter = -2; chapter <= DataManager::kChapterCount + 1; ++chapter) {
        for (int level : {-1, 0, 1, 7, 1000}) dm.getTotalLevel(chapter, level);
        dm.getChapterTotalLevel(chapter);
        dm.getChapterTotalMuscleUp(chapter);
        dm.getChapterMemberIndex(chapter);
        for (int field = -1; field <= DataManager::kMemberTextCount; ++field) dm.getMemberString(chapter, field);
        dm.getMemberPosing(chapter);
        dm.getMemberFaceType(chapter);
        dm.getMemberBodyType(chapter);
        for (int field = -1; field <= 2; ++field) dm.getChapterString(field, chapter);
        dm.getChapterPhoto(chapter);
        for (int muscle = -1; muscle <= DataManager::kMuscleCount; ++muscle) {
            dm.getChapterBasicTier(muscle, chapter);
            dm.getChapterGoalTier(muscle, chapter);
        }
    }
    for (int total : {-1, 0, 1, 2, 50, 229, 230, 231, 100000}) {
        dm.getTotalLevelToLevel(total);
        dm.getTotalLevelToClapter(total);
        dm.getChapterLastLevel(total);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::setUpWorld();
    fuzz::DataInput input;
    if (!fuzz::splitDataInput(data, size, input)) return 0;
    // Saved progress starts empty for every input (the store keeps it in memory here).
    bw::KeyValueStore::destroyInstance();
    DataManager& dm = *DataManager::getInstance();
    // The static initialiser runs once, on the first input that is not empty, and loads all nine
    // files. Without it the first input would be read into a manager that lacks the other eight.
    static const bool bundledRead = [&] {
        for (size_t f = 0; f < 9; ++f) parseInto(dm, f, fuzz::bundledDataFiles()[f]);
        return true;
    }();
    (void)bundledRead;
    parseInto(dm, input.file, input.text);
    readEveryTable(dm);
    // The manager outlives this call, so the bundled text is parsed over the fuzzed one. Otherwise
    // a later input would start from this one's leftovers, and a failure might not repeat from its
    // input alone.
    parseInto(dm, input.file, fuzz::bundledDataFiles()[input.file]);
    return 0;
}
