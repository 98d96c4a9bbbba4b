#pragma once
// What every program on the host does first with its command line.

namespace bw {

// Reads the flags into settings(), seeds the random engine when a seed was given and opens
// the trace file. Returns -1 to go on, or the exit code to end with (0 after --help, 2 for
// a bad flag or an unwritable trace file).
int applyCommandLine(int argc, char** argv);

}  // namespace bw
