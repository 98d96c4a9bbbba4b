#pragma once
// How the desktop process ends once the game loop has returned and the application object
// is gone.
namespace bw {

// The save store is closed first (checkpointed, its -wal and -shm removed; one still
// opening in the background is waited for), then the network worker is stopped (a reply
// being read on one of its helpers is finished first), then the analytics sink writes the
// events still queued and stops its writer. A release build then writes out the
// rest of what must persist (every stdio stream, with the logs, the event log and the
// trace, is flushed) and ends the process with `code` at once: the
// kernel frees memory and threads in one go, faster than freeing the scene tree, caches
// and singletons one by one and running every library's finalisers. A sanitizer build
// returns `code` instead, so that the return from main tears everything else down as
// before and leaks and use-after-free are still reported.
int exitProcess(int code);

}  // namespace bw
