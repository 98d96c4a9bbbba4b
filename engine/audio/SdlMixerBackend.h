#pragma once
// The window build's backend on SDL2_mixer: WAV (and other short sounds) decoded into
// chunks on mixing channels, MP3 streamed as music (one music stream at a time; starting
// another stops the first). SDL_mixer reports ends on its audio thread; they are handed to
// the main thread with EngineLoop::runOnMainThread. Looping is done by starting the sound
// again at its end, so the loop flag can change while a sound plays.
#include <map>
#include <memory>
#include <string>

#include "engine/audio/AudioBackend.h"

struct Mix_Chunk;
struct _Mix_Music;

namespace bw {

struct MixerLibrary;

class SdlMixerBackend : public AudioBackend {
public:
    // Loads SDL_mixer (engine/audio/MixerLibrary.h) and opens the default sound device;
    // nullptr (with the reason in `error`) when either fails.
    static std::unique_ptr<SdlMixerBackend> open(std::string& error);
    ~SdlMixerBackend() override;

    const char* name() const override { return "sdl-mixer"; }
    bool load(const std::string& fullPath, std::string& error) override;
    double duration(const std::string& fullPath) override;
    bool play(int id, const std::string& fullPath, bool loop, float volume, std::string& error) override;
    void stop(int id) override;
    void pause(int id) override;
    void resume(int id) override;
    void setLoop(int id, bool loop) override;
    void setVolume(int id, float volume) override;
    void stopAllAndUncache() override;

    // Main thread: a channel or the music stream of `id` reached its end.
    void handleEnd(int id);

private:
    explicit SdlMixerBackend(const MixerLibrary& mix) : mix_(mix) {}
    struct Voice {
        std::string path;
        int channel = -1;  // -1 for the music stream
        bool loop = false;
        float volume = 1;
    };
    bool isMusicFile(const std::string& fullPath) const;
    bool start(int id, Voice& voice, std::string& error);
    void halt(int id, const Voice& voice);

    const MixerLibrary& mix_;
    std::map<std::string, Mix_Chunk*> chunks_;
    std::map<std::string, _Mix_Music*> music_;
    std::map<int, Voice> voices_;
};

}  // namespace bw
