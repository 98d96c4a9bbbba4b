#pragma once
// The game's name and version as the window title and logs show them.
namespace brawnly {
const char* gameTitle();
const char* gameVersion();
}  // namespace brawnly
