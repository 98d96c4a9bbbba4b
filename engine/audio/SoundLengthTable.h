#pragma once
// The lengths SDL_mixer decodes for a folder's sounds, recorded beside them in lengths.json
// by brawnly-sound-lengths (tools/sound/lengths.cpp), so that a run without a sound device
// learns a bundled sound's length without loading the sound library. An entry holds only
// for a file of the recorded size and content hash; any other file is decoded as before.
#include <cstdint>
#include <string>
#include <string_view>

namespace bw {

inline constexpr const char* kSoundLengthsFile = "lengths.json";

// The hash lengths.json records for a file's bytes: eight FNV-1a lanes over the 64-byte
// blocks (word i of a block, little-endian, into lane i), the bytes after the last whole
// block into lane 0 (words, then single bytes), the lanes folded in order by FNV-1a. Eight
// lanes hash a music file about twice as fast as one; it tells a changed file, it is no
// signature.
std::uint64_t soundContentHash(std::string_view bytes);

// The length recorded for `fullPath` in its folder's lengths.json, or a negative value when
// the folder records none for it or the file is not the one recorded. A table that cannot
// be read gets one log line naming it and records nothing. Main thread.
double recordedSoundLength(const std::string& fullPath);

// Forgets the tables read so far (the silent backend's cache is dropped with it).
void forgetSoundLengthTables();

}  // namespace bw
