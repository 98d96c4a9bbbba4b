#pragma once
// Picture sizes read ahead. Loading a picture measures its file (a header read), so the
// first build of a screen full of pictures makes a few hundred small reads one after
// another. A worker can read those headers while the game waits for something else (its
// data), and the build then finds the sizes in memory. Picture files are game content:
// they are not expected to change while the game runs.
#include <string>
#include <vector>

namespace bw {

// Starts a worker that reads the header of every .png file under `folders` (content names,
// resolved along FileUtils' search paths, e.g. "ui"). A file it cannot read is left out:
// whoever loads that picture reads it and reports the fault. Main thread only; a call
// while a worker runs does nothing.
void prefetchPictureHeaders(std::vector<std::string> folders);

// The size read ahead for the picture file at `fullPath` (a path as FileUtils gives it),
// if the worker has read it. Any thread.
bool prefetchedPictureSize(const std::string& fullPath, int& width, int& height);

// Waits until the worker has read every header it was given.
void waitForPrefetchedPictureHeaders();

// Stops the worker and forgets every size it read (the world's reset does this too).
void clearPrefetchedPictureHeaders();

}  // namespace bw
