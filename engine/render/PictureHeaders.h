#pragma once
// Picture files found and measured ahead. Loading a picture looks its name up along the
// search paths (a file-system check per path) and measures its file (a header read), so
// the first build of a screen full of pictures makes a few hundred small system calls one
// after another. A worker can list the picture folders and read those headers while the
// game waits for something else (its data); the build then finds path and size in memory.
// Picture files are game content: they are not expected to change while the game runs.
#include <string>
#include <vector>

namespace bw {

// Starts a worker that lists every .png file under `folders` (content names, resolved
// along FileUtils' search paths, e.g. "ui") and reads each one's header, in the order given
// and folder by folder, breadth first: a folder's pictures are known as soon as that folder
// has been read, before the rest of its tree. A file it cannot
// read is left out: whoever loads that picture reads it and reports the fault. Main thread
// only; a call while a worker runs does nothing.
void prefetchPictureHeaders(std::vector<std::string> folders);

// For the content name `name` ("ui/menu/btn_play.png"): the path FileUtils would find for it
// and its size, when the worker has listed every folder that lookup passes through and read
// the file's header. False (nothing known) otherwise: then the caller looks the name up
// itself. Main thread.
bool prefetchedPicture(const std::string& name, std::string& fullPath, int& width, int& height);

// Waits until the worker has listed and read everything it was given.
void waitForPrefetchedPictureHeaders();

// Stops the worker and forgets everything it found (the world's reset does this too).
void clearPrefetchedPictureHeaders();

}  // namespace bw
