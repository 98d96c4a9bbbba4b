#pragma once
// How long a sound file plays, as SDL_mixer decodes it, for runs without a sound device
// (headless, tests): the length is read only when first asked for, and SDL_mixer is loaded
// then (engine/audio/MixerLibrary.h).
#include <string>

namespace bw {

// Seconds `fullPath` plays; negative (with the reason in `error`) when SDL_mixer cannot
// decode it. Opens a silent output (SDL's dummy audio driver) if no output is open yet.
// `noDecoder` is set when SDL_mixer itself cannot be loaded (that was logged once already).
double decodedSoundLength(const std::string& fullPath, std::string& error, bool& noDecoder);

}  // namespace bw
