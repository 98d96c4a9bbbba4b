#include "engine/audio/NullAudioBackend.h"

#include <cmath>
#include <filesystem>
#include <vector>

#include "engine/base/EngineLoop.h"
#include "engine/audio/SoundLength.h"
#include "engine/audio/SoundLengthTable.h"

namespace bw {
namespace {

constexpr const char* kScheduleKey = "audio-null-clock";
// Finishing a little early absorbs float sums of 1/60 s steps.
constexpr double kTimeEpsilon = 1e-6;

// The backend the scheduler entry drives; the entry holds no pointer of its own, so a
// backend destroyed while the engine loop lives leaves a harmless entry behind.
NullAudioBackend*& activeBackend() {
    static NullAudioBackend* active = nullptr;
    return active;
}

}  // namespace

NullAudioBackend::NullAudioBackend() { activeBackend() = this; }

NullAudioBackend::~NullAudioBackend() {
    if (activeBackend() == this) activeBackend() = nullptr;
}

bool NullAudioBackend::load(const std::string& fullPath, std::string& error) {
    // Preloading reads nothing: the length is decoded when a sound first plays.
    std::error_code ec;
    if (durations_.count(fullPath) || std::filesystem::is_regular_file(fullPath, ec)) return true;
    error = "no such file";
    return false;
}

double NullAudioBackend::lengthOf(const std::string& fullPath, std::string& error) {
    if (auto it = durations_.find(fullPath); it != durations_.end()) return it->second;
    if (!load(fullPath, error)) return -1;
    // A bundled sound's length is in its folder's table: no sound library is needed for it.
    if (double recorded = recordedSoundLength(fullPath); recorded >= 0) {
        durations_[fullPath] = recorded;
        return recorded;
    }
    bool noDecoder = false;
    double seconds = decodedSoundLength(fullPath, error, noDecoder);
    // Without SDL_mixer no sound plays; its one log line said so, each play stays quiet.
    if (noDecoder) error.clear();
    if (seconds >= 0) durations_[fullPath] = seconds;
    return seconds;
}

double NullAudioBackend::duration(const std::string& fullPath) {
    std::string error;
    return lengthOf(fullPath, error);
}

bool NullAudioBackend::play(int id, const std::string& fullPath, bool loop, float, std::string& error) {
    double seconds = lengthOf(fullPath, error);
    if (seconds < 0) return false;
    Voice v;
    v.duration = seconds;
    v.loop = loop;
    v.startFrame = EngineLoop::getInstance()->getTotalFrames();
    voices_[id] = v;
    ensureScheduled();
    return true;
}

void NullAudioBackend::ensureScheduled() {
    Scheduler& scheduler = EngineLoop::getInstance()->getScheduler();
    if (scheduler.isScheduled(kScheduleKey)) return;
    scheduler.schedule(
        [](float dt) {
            if (NullAudioBackend* backend = activeBackend()) backend->tick(dt);
        },
        0, kScheduleKey, /*pausable=*/false);
}

void NullAudioBackend::stop(int id) { voices_.erase(id); }

void NullAudioBackend::pause(int id) {
    if (auto it = voices_.find(id); it != voices_.end()) it->second.paused = true;
}

void NullAudioBackend::resume(int id) {
    if (auto it = voices_.find(id); it != voices_.end()) it->second.paused = false;
}

void NullAudioBackend::setLoop(int id, bool loop) {
    if (auto it = voices_.find(id); it != voices_.end()) it->second.loop = loop;
}

void NullAudioBackend::stopAllAndUncache() {
    voices_.clear();
    durations_.clear();
    forgetSoundLengthTables();
}

double NullAudioBackend::position(int id) const {
    auto it = voices_.find(id);
    return it == voices_.end() ? -1 : it->second.position;
}

void NullAudioBackend::tick(float dt) {
    unsigned long frame = EngineLoop::getInstance()->getTotalFrames();
    std::vector<int> finished;
    for (auto& [id, v] : voices_) {
        if (v.paused || v.startFrame == frame) continue;
        v.position += dt;
        if (v.position + kTimeEpsilon < v.duration) continue;
        if (v.loop) {
            v.position = v.duration > 0 ? std::fmod(v.position, v.duration) : 0;
        } else {
            finished.push_back(id);
        }
    }
    // Finish call-ins may start or stop sounds, so they run after the walk.
    for (int id : finished) {
        voices_.erase(id);
        notifyFinished(id);
        if (activeBackend() != this) return;  // a call-in ended the audio engine
    }
}

}  // namespace bw
