#include "engine/audio/SoundLength.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include "engine/audio/MixerLibrary.h"

namespace bw {
namespace {

// SDL_mixer decodes only into an open output; without a device, the dummy driver gives
// one that plays nowhere. It stays open for the rest of the process.
bool ensureOutput(const MixerLibrary& mix, std::string& error) {
    int rate = 0, channels = 0;
    Uint16 format = 0;
    if (mix.querySpec(&rate, &format, &channels)) return true;
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
    bool ok = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, nullptr, SDL_HINT_OVERRIDE);
    if (!ok) {
        error = std::string("no silent audio output: ") + SDL_GetError();
        return false;
    }
    mix.init(MIX_INIT_MP3);
    if (mix.openAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        error = std::string("no silent audio output: ") + SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    return true;
}

// The length of a decoded effect: its bytes over the output's bytes per second.
double chunkLength(const MixerLibrary& mix, const std::string& fullPath) {
    Mix_Chunk* chunk = mix.loadWav(fullPath.c_str());
    if (!chunk) return -1;
    int rate = 0, channels = 0;
    Uint16 format = 0;
    double seconds = -1;
    if (mix.querySpec(&rate, &format, &channels) && rate > 0 && channels > 0) {
        int frameBytes = SDL_AUDIO_BITSIZE(format) / 8 * channels;
        seconds = static_cast<double>(chunk->alen / frameBytes) / rate;
    }
    mix.freeChunk(chunk);
    return seconds;
}

}  // namespace

double decodedSoundLength(const std::string& fullPath, std::string& error, bool& noDecoder) {
    noDecoder = false;
    const MixerLibrary* mix = loadMixerLibrary(error);
    if (!mix) {
        noDecoder = true;
        return -1;
    }
    if (!ensureOutput(*mix, error)) return -1;
    if (Mix_Music* music = mix->loadMusic(fullPath.c_str())) {
        double seconds = mix->musicDuration(music);
        mix->freeMusic(music);
        if (seconds > 0) return seconds;
    }
    // Formats the music decoder cannot measure, and very short sounds, decode whole.
    double seconds = chunkLength(*mix, fullPath);
    if (seconds < 0) error = SDL_GetError();
    return seconds;
}

}  // namespace bw
