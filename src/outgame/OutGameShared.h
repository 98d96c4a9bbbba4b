#pragma once
// Helpers shared by the menu's screens.
//
// Saved menu values read through a range check: a value out of range (a damaged or
// edited save) is held to its range for the screen, with one log line naming the key; the
// store itself is left as it is, so nothing else in it changes.
#include <string>

namespace bw {
class ImageView;
}

namespace outgame {

// Loads the portrait "code/<name>.png" of the chapter's member into `image`; a missing
// picture logs its name and shows the placeholder portrait instead.
void loadPortrait(bw::ImageView* image, int chapter);
// Loads `file` into `image`, or `placeholder` with one log line when the file is missing.
void loadPicture(bw::ImageView* image, const std::string& file, const std::string& placeholder);

// The displayed gym room, 1 or 2.
int currentRoom();
// The number of opened gym rooms, 1 or 2.
int openedRooms();
// The integer under SAVE_CHAPTER (default 1), 1 to one past the last chapter.
int savedChapter();
// `value` held to [low, high]; logs once per key while the world lives.
int heldToRange(const char* key, int value, int low, int high);

}  // namespace outgame
