#pragma once
// The game's name and version as the window title and logs show them.
const char* gameTitle();
const char* gameVersion();
