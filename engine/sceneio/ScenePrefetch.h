#pragma once
// Scene files read and parsed on a worker thread before they are loaded.
#include <span>
#include <string>

namespace bw {

// Starts reading and parsing the scene files `names` (content names, as loadSceneFile takes
// them) in order on the engine's prefetch workers, so that the first loadSceneFile of each
// builds its nodes from that parse (waiting for one in progress, reading one still queued
// itself) instead of reading and parsing on the main thread. Everything else stays as without it:
// the lines a load logs are written by loadSceneFile, files that exist nowhere are left to
// it, a prefetch stands only for the path the name leads to when it is loaded, and it serves
// one load (a file loaded again is read again). A name already on its way is not queued
// twice. Main thread only, like loadSceneFile.
void prefetchSceneFiles(std::span<const std::string> names);

// Blocks until the prefetch workers have parsed every file asked for (skeleton files too).
void waitForScenePrefetches();

}  // namespace bw
