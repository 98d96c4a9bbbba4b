#pragma once
// Sound effects and music by content name ("sound/on.wav"): play with loop and volume,
// stop, pause, resume, a finish call-in per sound, and the all-sounds variants.
//
// A process-wide facade over a backend chosen on first use: SDL_mixer when a window runs
// and a sound device opens, otherwise a silent backend that keeps every sound's clock on
// virtual frames (headless runs and tests). Every play/stop/pause/resume is traced.
#include <functional>
#include <memory>
#include <string>

namespace bw {

class AudioBackend;

enum class AudioState { Invalid, Playing, Paused };

class AudioEngine {
public:
    static constexpr int INVALID_AUDIO_ID = -1;
    // Called on the main thread once a non-looping sound has played to its end.
    using FinishCallback = std::function<void(int id, const std::string& path)>;

    AudioEngine() = delete;

    // Starts loading the sound library in the background and returns at once, for a game
    // about to do other work before its first sound: that sound then need not wait for the
    // library. Optional; only the first call does anything. Headless runs load nothing ahead:
    // their silent backend needs the library only for sounds missing from the lengths tables.
    static void prepare();
    // Decodes a file ahead of its first play; false (one log line) when missing or undecodable.
    static bool preload(const std::string& path);
    // Starts a sound and returns its id (1 or more); INVALID_AUDIO_ID (one log line naming
    // the file) when the file is missing or cannot be decoded. Volume is clamped to 0..1.
    static int play(const std::string& path, bool loop = false, float volume = 1.0f);
    // Stops a sound; its finish call-in is not called. Unknown ids are ignored.
    static void stop(int id);
    // Pauses a playing sound (its clock stops) / resumes a paused one.
    static void pause(int id);
    static void resume(int id);
    // Looping sounds start over at their end and never finish.
    static void setLoop(int id, bool loop);
    static bool isLoop(int id);
    static void setVolume(int id, float volume);
    static float getVolume(int id);
    // Replaces the finish call-in of a sound now playing or paused.
    static void setFinishCallback(int id, FinishCallback callback);
    // Playing or Paused while the id is alive; Invalid once stopped, finished or unknown.
    static AudioState getState(int id);
    // Length of a content file in seconds; negative when missing or undecodable.
    static double getDuration(const std::string& path);

    // Stops every sound (no finish call-ins).
    static void stopAll();
    // Pauses every playing sound; resumeAll() resumes exactly those (a sound paused on its
    // own before stays paused).
    static void pauseAll();
    static void resumeAll();
    // Stops everything and releases the backend; the next call starts a new one.
    static void end();

    // Name of the backend in use ("sdl-mixer" or "null"), starting one if needed.
    static const char* getBackendName();
    // Installs a backend (tests, or a host that wants a given one); replaces the current one.
    static void setBackend(std::unique_ptr<AudioBackend> backend);
};

}  // namespace bw
