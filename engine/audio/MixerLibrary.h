#pragma once
// SDL_mixer, loaded at run time: the functions the audio backends call, resolved into a
// table the first time a sound is really needed (a window's sound device opens, or a silent
// run needs a file's length). Internal to engine/audio; the binary does not link SDL_mixer
// (nor its thirty decoder and synthesiser libraries), so a start without sound never loads
// it and a machine without it runs silently.
#include <cstdint>
#include <string>

struct Mix_Chunk;
struct _Mix_Music;

namespace bw {

inline constexpr const char* kDefaultMixerLibrary = "libSDL2_mixer-2.0.so.0";

struct MixerLibrary {
    int (*init)(int flags);
    void (*quit)();
    int (*openAudio)(int frequency, std::uint16_t format, int channels, int chunkSize);
    void (*closeAudio)();
    int (*querySpec)(int* frequency, std::uint16_t* format, int* channels);
    int (*allocateChannels)(int count);
    Mix_Chunk* (*loadWav)(const char* file);
    void (*freeChunk)(Mix_Chunk* chunk);
    _Mix_Music* (*loadMusic)(const char* file);
    void (*freeMusic)(_Mix_Music* music);
    double (*musicDuration)(_Mix_Music* music);
    void (*channelFinished)(void (*done)(int channel));
    void (*hookMusicFinished)(void (*done)());
    int (*playChannel)(int channel, Mix_Chunk* chunk, int loops);
    int (*playMusic)(_Mix_Music* music, int loops);
    int (*haltChannel)(int channel);
    int (*haltMusic)();
    int (*volume)(int channel, int volume);
    int (*volumeMusic)(int volume);
    void (*pause)(int channel);
    void (*resume)(int channel);
    void (*pauseMusic)();
    void (*resumeMusic)();
};

// SDL_mixer from the mixerLibrary setting (empty: kDefaultMixerLibrary), loaded on the first
// call (main thread); later calls return the same table, or the same failure: nullptr with
// `error` naming the library and what was wrong (logged once, when first met).
const MixerLibrary* loadMixerLibrary(std::string& error);

// Starts loading SDL_mixer on a thread of its own and returns at once (once per process;
// nothing when it is loaded already); a later loadMixerLibrary() waits for that load
// instead of starting another.
void startLoadingMixerLibrary();

}  // namespace bw
