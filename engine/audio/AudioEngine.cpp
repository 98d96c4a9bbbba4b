/*
 * Gives sounds their ids and keeps a record of each one playing or paused, while a replaceable
 * backend does the actual playing. Calls on an id find its record, update it and pass the change
 * to the backend; an id without a record is ignored or answered with a default. A sound that ends
 * comes back through the finish sink, which drops the record and then tells the caller. The
 * records, the backend and the id counter share one static struct, which is cleared on a world
 * reset.
 */
#include "engine/audio/AudioEngine.h"

#include <algorithm>
#include <map>

#include "engine/base/World.h"
#include "engine/audio/MixerLibrary.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/audio/SdlMixerBackend.h"
#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/base/Settings.h"
#include "engine/base/Trace.h"

namespace bw {
namespace {

// Exists from a successful play until the sound stops or finishes, so a missing record is what
// getState() reports as Invalid.
struct Sound {
    std::string path;  // the content name the caller gave
    bool loop = false;
    float volume = 1;
    AudioState state = AudioState::Playing;
    // Set by pauseAll() so that resumeAll() can tell its own pauses from those made for a single
    // sound.
    bool pausedByAll = false;
    AudioEngine::FinishCallback onFinish;
};

struct AudioWorld {
    std::unique_ptr<AudioBackend> backend;
    std::map<int, Sound> sounds;
    int nextId = 1;  // ids start at 1, so callers may keep 0 for "nothing playing"
};

AudioWorld& world() {
    static AudioWorld w;
    return w;
}

void handleFinished(int id);

// Needs a non-null backend. Sounds of the old one are dropped without their finish callbacks being
// called here, and nextId runs on, so their ids are not given to new sounds.
void installBackend(std::unique_ptr<AudioBackend> backend) {
    AudioWorld& w = world();
    if (w.backend) w.backend->stopAllAndUncache();
    w.sounds.clear();
    w.backend = std::move(backend);
    w.backend->setFinishSink(handleFinished);
}

// Ids restart at 1, so an id kept from before may later name a different sound. The next call that
// needs a backend starts a new one.
void teardown() {
    AudioWorld& w = world();
    w.sounds.clear();
    w.backend.reset();
    w.nextId = 1;
}

// The backend, started on first use: SDL_mixer for a window, silent for headless runs or
// when no sound device opens.
AudioBackend& backend() {
    AudioWorld& w = world();
    if (!w.backend) {
        registerReset("audio", teardown);
        std::unique_ptr<AudioBackend> chosen;
        if (!settings().headless) {
            std::string error;
            chosen = SdlMixerBackend::open(error);
            if (!chosen) log(LogLevel::Warn, "audio: no sound device (%s); sounds play silently", error.c_str());
        }
        if (!chosen) chosen = std::make_unique<NullAudioBackend>();
        installBackend(std::move(chosen));
    }
    return *w.backend;
}

// The pointer stays good while other sounds come and go, as map nodes do not move, but not past
// the erasure of its own record.
Sound* findSound(int id) {
    auto& sounds = world().sounds;
    auto it = sounds.find(id);
    return it == sounds.end() ? nullptr : &it->second;
}

void traceSound(const char* kind, int id, const Sound& s) {
    trace(kind, TraceFields().add("id", id).add("path", s.path));
}

void handleFinished(int id) {
    auto& sounds = world().sounds;
    auto it = sounds.find(id);
    if (it == sounds.end()) return;
    // The record is moved out and erased before the callback runs, so the callback may play or
    // stop sounds freely; asking for the state of its own id there gives Invalid.
    Sound sound = std::move(it->second);
    sounds.erase(it);
    traceSound("audio-finish", id, sound);
    if (sound.onFinish) sound.onFinish(id, sound.path);
}

// Resolves a content name to a file; empty (one log line) when there is none.
std::string resolve(const std::string& path) {
    std::string full = FileUtils::getInstance()->fullPathForFilename(path);
    if (full.empty()) log(LogLevel::Error, "audio: sound file not found: %s", path.c_str());
    return full;
}

float clampVolume(float v) { return v > 0 ? std::min(v, 1.0f) : 0.0f; }  // NaN becomes 0

}  // namespace

void AudioEngine::prepare() {
    // Headless, the silent backend finds the bundled sounds' lengths in their folder's table
    // and loads the library only for a file the table does not record.
    if (!settings().headless) startLoadingMixerLibrary();
}

bool AudioEngine::preload(const std::string& path) {
    AudioBackend& b = backend();
    std::string full = resolve(path);
    if (full.empty()) return false;
    std::string error;
    if (!b.load(full, error)) {
        log(LogLevel::Error, "audio: cannot decode sound file %s: %s", path.c_str(), error.c_str());
        return false;
    }
    return true;
}

// Returns INVALID_AUDIO_ID when the file is missing or the backend refuses it. The trace event is
// written in either case, with that id.
int AudioEngine::play(const std::string& path, bool loop, float volume) {
    AudioBackend& b = backend();
    volume = clampVolume(volume);
    std::string full = resolve(path);
    int id = INVALID_AUDIO_ID;
    if (!full.empty()) {
        std::string error;
        int candidate = world().nextId;
        if (b.play(candidate, full, loop, volume, error)) {
            id = candidate;
            // The counter moves on success alone: if id 4 is refused, the next attempt is offered
            // 4 again.
            world().nextId++;
            Sound s;
            s.path = path;
            s.loop = loop;
            s.volume = volume;
            world().sounds[id] = std::move(s);
        } else if (!error.empty()) {
            log(LogLevel::Error, "audio: cannot play sound file %s: %s", path.c_str(), error.c_str());
        }
    }
    trace("audio-play", TraceFields().add("id", id).add("path", path).add("loop", loop).add("volume", volume));
    return id;
}

// The finish callback is not called for a stopped sound. The trace comes before the erase because
// it reads the record.
void AudioEngine::stop(int id) {
    Sound* s = findSound(id);
    if (!s) return;
    traceSound("audio-stop", id, *s);
    backend().stop(id);
    world().sounds.erase(id);
}

void AudioEngine::pause(int id) {
    Sound* s = findSound(id);
    if (!s || s->state != AudioState::Playing) return;
    traceSound("audio-pause", id, *s);
    s->state = AudioState::Paused;
    // Marks this as a pause of the single sound, which resumeAll() leaves in place.
    s->pausedByAll = false;
    backend().pause(id);
}

// Lifts either kind of pause, including one made by pauseAll().
void AudioEngine::resume(int id) {
    Sound* s = findSound(id);
    if (!s || s->state != AudioState::Paused) return;
    traceSound("audio-resume", id, *s);
    s->state = AudioState::Playing;
    s->pausedByAll = false;
    backend().resume(id);
}

void AudioEngine::setLoop(int id, bool loop) {
    Sound* s = findSound(id);
    if (!s) return;
    s->loop = loop;
    backend().setLoop(id, loop);
}

bool AudioEngine::isLoop(int id) {
    Sound* s = findSound(id);
    return s && s->loop;
}

void AudioEngine::setVolume(int id, float volume) {
    Sound* s = findSound(id);
    if (!s) return;
    // The record holds the clamped value, so after setting 1.5 getVolume() gives 1.
    s->volume = clampVolume(volume);
    backend().setVolume(id, s->volume);
}

float AudioEngine::getVolume(int id) {
    Sound* s = findSound(id);
    return s ? s->volume : 0.0f;
}

void AudioEngine::setFinishCallback(int id, FinishCallback callback) {
    if (Sound* s = findSound(id)) s->onFinish = std::move(callback);
}

AudioState AudioEngine::getState(int id) {
    Sound* s = findSound(id);
    return s ? s->state : AudioState::Invalid;
}

// Gives -1 when the file is not found, matching the backend's negative value for an unknown
// length.
double AudioEngine::getDuration(const std::string& path) {
    AudioBackend& b = backend();
    std::string full = resolve(path);
    return full.empty() ? -1 : b.duration(full);
}

void AudioEngine::stopAll() {
    // Looks at the stored backend instead of calling backend(), which would open a sound device
    // just to stop nothing.
    if (!world().backend) return;
    // The ids are copied first because stop() erases from the map this loop reads.
    std::vector<int> ids;
    for (const auto& [id, s] : world().sounds) ids.push_back(id);
    for (int id : ids) stop(id);
}

void AudioEngine::pauseAll() {
    if (!world().backend) return;
    for (auto& [id, s] : world().sounds) {
        if (s.state != AudioState::Playing) continue;
        traceSound("audio-pause", id, s);
        s.state = AudioState::Paused;
        s.pausedByAll = true;
        world().backend->pause(id);
    }
}

// If sound 1 was paused on its own and pauseAll() then paused sound 2, just sound 2 starts again.
void AudioEngine::resumeAll() {
    if (!world().backend) return;
    for (auto& [id, s] : world().sounds) {
        if (s.state != AudioState::Paused || !s.pausedByAll) continue;
        traceSound("audio-resume", id, s);
        s.state = AudioState::Playing;
        s.pausedByAll = false;
        world().backend->resume(id);
    }
}

void AudioEngine::end() {
    if (!world().backend) return;
    // Stopping the sounds one by one gives each its trace event before teardown() clears the
    // records.
    stopAll();
    teardown();
}

const char* AudioEngine::getBackendName() { return backend().name(); }

void AudioEngine::setBackend(std::unique_ptr<AudioBackend> b) {
    if (!b) return;
    // Registered here as well, because backend() registers the teardown only when it has to choose
    // a backend itself.
    registerReset("audio", teardown);
    installBackend(std::move(b));
}

}  // namespace bw
