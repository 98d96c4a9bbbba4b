#pragma once
// A silent backend for headless runs and tests. It learns each file's length when the file
// first plays (preloading reads nothing): from the folder's table of SDL_mixer lengths
// (engine/audio/SoundLengthTable.h) when it records the file, else from SDL_mixer itself.
// It runs every sound's clock on virtual frames through the Director's scheduler
// (unpausable, so a paused Director does not stop the music); a sound finishes in the
// first frame its clock reaches its length. A sound's clock starts with the frame after
// the one it was started in.
#include <map>
#include <string>

#include "engine/audio/AudioBackend.h"

namespace bw {

class NullAudioBackend : public AudioBackend {
public:
    NullAudioBackend();
    ~NullAudioBackend() override;

    const char* name() const override { return "null"; }
    bool load(const std::string& fullPath, std::string& error) override;
    double duration(const std::string& fullPath) override;
    bool play(int id, const std::string& fullPath, bool loop, float volume, std::string& error) override;
    void stop(int id) override;
    void pause(int id) override;
    void resume(int id) override;
    void setLoop(int id, bool loop) override;
    void setVolume(int id, float volume) override {}
    void stopAllAndUncache() override;

    // Seconds a sound has played (its position), or a negative value for an unknown id.
    double position(int id) const;

    // Advances every playing sound by `dt` (the scheduler calls it once a frame).
    void tick(float dt);

private:
    struct Voice {
        double duration = 0;
        double position = 0;
        bool loop = false;
        bool paused = false;
        unsigned long startFrame = 0;
    };
    void ensureScheduled();
    // The decoded length, cached; negative (with `error`, empty when SDL_mixer is missing)
    // when it cannot be decoded.
    double lengthOf(const std::string& fullPath, std::string& error);

    std::map<std::string, double> durations_;  // cache: real path -> seconds
    std::map<int, Voice> voices_;
};

}  // namespace bw
