#pragma once
// The game's name and version: the window title and the launch view show them. The
// version is the project version CMake declares, so there is one source of it.
const char* gameTitle();
const char* gameVersion();
