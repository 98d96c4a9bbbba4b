#pragma once
// What AudioEngine plays through: one implementation per platform, picked at start-up.
// Paths arrive resolved (real file paths); ids are chosen by AudioEngine and never reused.
#include <functional>
#include <string>

namespace bw {

class AudioBackend {
public:
    // Told the id of a sound that played to its end; always called on the main thread.
    using FinishSink = std::function<void(int id)>;

    virtual ~AudioBackend() = default;
    AudioBackend() = default;
    AudioBackend(const AudioBackend&) = delete;
    AudioBackend& operator=(const AudioBackend&) = delete;

    // Short name for logs and the trace ("sdl-mixer", "null").
    virtual const char* name() const = 0;
    // Decodes and caches a file; false (with the reason in `error`) when it cannot be played.
    virtual bool load(const std::string& fullPath, std::string& error) = 0;
    // Length of a file in seconds, or a negative value when unknown.
    virtual double duration(const std::string& fullPath) = 0;
    // Starts a loaded (or loadable) file under `id`; false (with `error`) when it cannot. An
    // empty `error` means the reason was logged already (no sound library: sounds are off).
    virtual bool play(int id, const std::string& fullPath, bool loop, float volume, std::string& error) = 0;
    virtual void stop(int id) = 0;
    virtual void pause(int id) = 0;
    virtual void resume(int id) = 0;
    // A looping sound starts over at its end and never finishes.
    virtual void setLoop(int id, bool loop) = 0;
    // Volume from 0 to 1.
    virtual void setVolume(int id, float volume) = 0;
    // Stops everything and drops cached files.
    virtual void stopAllAndUncache() = 0;

    void setFinishSink(FinishSink sink) { finishSink_ = std::move(sink); }

protected:
    // Reports a finished sound to AudioEngine (main thread only).
    void notifyFinished(int id) {
        if (finishSink_) finishSink_(id);
    }

private:
    FinishSink finishSink_;
};

}  // namespace bw
