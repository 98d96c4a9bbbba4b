#pragma once
// A sound's length read from its file header, for the common files whose length SDL_mixer
// takes from the header too: PCM WAV (the data chunk's size) and MP3 that begins with a
// LAME info frame (its frame count, encoder delay and padding). The silent backend asks
// this first, so a headless run of the bundled sounds never loads SDL_mixer.
#include <string>

namespace bw {

// Seconds `fullPath` plays, the same value SDL_mixer's decoders report; negative whenever
// the file is anything but such a plain, well-formed file (SDL_mixer is then asked).
double headerSoundLength(const std::string& fullPath);

}  // namespace bw
