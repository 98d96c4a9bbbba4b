/*
 * Loads pictures with a placeholder to fall back on, and holds saved menu integers to a range.
 * Both paths share one set of strings already logged, so a bad picture name or save key gives one
 * log line until that set is cleared. Pictures that were found are kept in a second set, which
 * spares later calls the look-up.
 */
#include "outgame/OutGameShared.h"

#include <set>
#include <string>

#include "data/DataManager.h"
#include "engine/base/World.h"
#include "engine/base/FileUtils.h"
#include "engine/render/PictureHeaders.h"
#include "engine/base/Log.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/ui/ImageView.h"

namespace outgame {

namespace {

std::set<std::string>& loggedKeys() {
    // Built on the first call and never deleted, so the reference handed out stays valid; the
    // registered reset only empties the set.
    static std::set<std::string>* keys = [] {
        auto* made = new std::set<std::string>();
        bw::registerReset("outgame saved-value log", [made] { made->clear(); });
        return made;
    }();
    return *keys;
}

// Pictures already found on disk: the level list and the album look the same ones up
// every time the game scene is built.
std::set<std::string>& foundPictures() {
    static std::set<std::string>* files = [] {
        auto* made = new std::set<std::string>();
        bw::registerReset("outgame found pictures", [made] { made->clear(); });
        return made;
    }();
    return *files;
}

// True when `file` is a picture along the search paths; the picture folders' listing made
// ahead answers without a look-up on disk.
bool pictureFileExists(const std::string& file) {
    std::string path;
    int width = 0, height = 0;
    return bw::prefetchedPicture(file, path, width, height) || bw::FileUtils::getInstance()->isFileExist(file);
}

}  // namespace

void loadPicture(bw::ImageView* image, const std::string& file, const std::string& placeholder) {
    if (!image) return;
    bool found = foundPictures().count(file) > 0;
    // The insert always reports true here, because count() has just returned 0. Misses are not
    // stored, so a missing file is looked up again on each call.
    if (!found && pictureFileExists(file)) found = foundPictures().insert(file).second;
    if (found) {
        image->loadTexture(file);
        return;
    }
    if (loggedKeys().insert(file).second) {
        bw::log(bw::LogLevel::Error, "picture %s not found; showing %s", file.c_str(), placeholder.c_str());
    }
    image->loadTexture(placeholder);
}

void loadPortrait(bw::ImageView* image, int chapter) {
    const std::string name = DataManager::getInstance()->getMemberString(chapter, 6);
    loadPicture(image, "code/" + name + ".png", "ui/common/portrait_missing.png");
}

int heldToRange(const char* key, int value, int low, int high) {
    if (value >= low && value <= high) return value;
    // For a room range of 1 to 2, a saved 5 gives 2 and a saved -3 gives 1. Only the returned
    // number changes, not the store.
    const int held = value < low ? low : high;
    if (loggedKeys().insert(key).second) {
        bw::log(bw::LogLevel::Warn, "saved %s = %d is out of range %d..%d; the menu uses %d", key, value, low, high,
                held);
    }
    return held;
}

int currentRoom() { return heldToRange("SAVE_CURRENT_BG_NUM", DataManager::getInstance()->getCurrentBGNum(), 1, 2); }

int openedRooms() { return heldToRange("SAVE_OUTGAME_BG_NUM", DataManager::getInstance()->getOutgameBGNum(), 1, 2); }

int savedChapter() {
    const int saved = bw::KeyValueStore::getInstance()->getIntegerForKey("SAVE_CHAPTER", 1);
    // One past the last chapter is a legal value, hence the + 1.
    return heldToRange("SAVE_CHAPTER", saved, 1, DataManager::kChapterCount + 1);
}

}  // namespace outgame
