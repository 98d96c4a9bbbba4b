/*
 * Plays sounds through SDL_mixer, streaming one MP3 as music and mixing everything else on
 * channels. Main-thread calls keep voices and decoded files in maps, while the routing table,
 * shared with the audio thread under a mutex, says which id owns the music stream and each
 * channel. When a sound ends, the audio thread clears its slot and posts the id to the main
 * thread, where handleEnd() restarts a looping voice or reports the finish. A slot is claimed
 * before playback starts and cleared before it is halted, so a natural end is posted and a stop is
 * not.
 */
#include "engine/audio/SdlMixerBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <atomic>
#include <cctype>
#include <cstring>
#include <mutex>
#include <vector>

#include "engine/audio/MixerLibrary.h"
#include "engine/base/EngineLoop.h"
#include "engine/base/Log.h"

namespace bw {
namespace {

constexpr int kInitialChannels = 16;

// Which id plays on which channel and on the music stream. SDL_mixer's end call-ins read
// it on the audio thread, so it is guarded; no SDL_mixer call is made while holding the
// lock (SDL_mixer holds its own audio lock while calling back into us).
struct EndRouting {
    std::mutex mutex;
    std::vector<int> channelIds;
    int musicId = -1;
    // Raised when a backend opens and when one is destroyed, so an end posted under an earlier
    // value is recognised as stale.
    std::atomic<unsigned> generation{0};
    SdlMixerBackend* backend = nullptr;  // read on the main thread only
};

EndRouting& routing() {
    static EndRouting r;
    return r;
}

// Moves an end from the audio thread to the main thread. The generation is taken now and compared
// when the task runs: an end queued before the backend was replaced is dropped and cannot reach
// the new one.
void postEnd(int id) {
    unsigned generation = routing().generation.load();
    EngineLoop::getInstance()->runOnMainThread([id, generation] {
        EndRouting& r = routing();
        if (r.generation.load() == generation && r.backend) r.backend->handleEnd(id);
    });
}

void onChannelDone(int channel) {
    int id = -1;
    {
        std::lock_guard<std::mutex> lock(routing().mutex);
        auto& ids = routing().channelIds;
        if (channel >= 0 && channel < static_cast<int>(ids.size())) {
            id = ids[channel];
            // Clearing the slot frees the channel for the next start() and tells halt() that this
            // sound has already ended.
            ids[channel] = -1;
        }
    }
    if (id >= 0) postEnd(id);
}

void onMusicDone() {
    int id = -1;
    {
        std::lock_guard<std::mutex> lock(routing().mutex);
        id = routing().musicId;
        routing().musicId = -1;
    }
    if (id >= 0) postEnd(id);
}

// Maps 0..1 to SDL_mixer's 0..128, rounding to nearest: 0.7 gives 89.6 + 0.5 = 90.1, cut to 90.
int toMixVolume(float volume) { return static_cast<int>(volume * MIX_MAX_VOLUME + 0.5f); }

}  // namespace

std::unique_ptr<SdlMixerBackend> SdlMixerBackend::open(std::string& error) {
    const char* driver = SDL_getenv("SDL_AUDIODRIVER");
    if (driver && std::strcmp(driver, "dummy") == 0) {
        error = "SDL_AUDIODRIVER is 'dummy'";
        return nullptr;
    }
    const MixerLibrary* mix = loadMixerLibrary(error);
    if (!mix) return nullptr;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = SDL_GetError();
        return nullptr;
    }
    mix->init(MIX_INIT_MP3);  // without it MP3 files fail to load, each with its own log line
    if (mix->openAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        // Taken before the clean-up calls below, which could replace SDL's current error text.
        error = SDL_GetError();
        mix->quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    std::unique_ptr<SdlMixerBackend> backend(new SdlMixerBackend(*mix));
    mix->allocateChannels(kInitialChannels);
    {
        // The table must be ready before the end call-ins are hooked up, as they index it by
        // channel.
        std::lock_guard<std::mutex> lock(routing().mutex);
        routing().channelIds.assign(kInitialChannels, -1);
        routing().musicId = -1;
    }
    routing().generation++;
    routing().backend = backend.get();
    mix->channelFinished(onChannelDone);
    mix->hookMusicFinished(onMusicDone);
    return backend;
}

// Order matters. Routing is cleared and the call-ins are unhooked first, so the halts post no
// ends; playback stops before stopAllAndUncache() frees the sample data; the device closes last.
// Since the slots are already empty, halt() finds nothing to do for the remaining voices.
SdlMixerBackend::~SdlMixerBackend() {
    routing().backend = nullptr;
    routing().generation++;
    {
        std::lock_guard<std::mutex> lock(routing().mutex);
        routing().channelIds.assign(routing().channelIds.size(), -1);
        routing().musicId = -1;
    }
    mix_.channelFinished(nullptr);
    mix_.hookMusicFinished(nullptr);
    mix_.haltChannel(-1);
    mix_.haltMusic();
    stopAllAndUncache();
    mix_.closeAudio();
    mix_.quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlMixerBackend::isMusicFile(const std::string& fullPath) const {
    // Without this, size() - 4 would wrap round for a shorter path and substr would throw.
    if (fullPath.size() < 4) return false;
    std::string ext = fullPath.substr(fullPath.size() - 4);
    for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return ext == ".mp3";
}

bool SdlMixerBackend::load(const std::string& fullPath, std::string& error) {
    if (isMusicFile(fullPath)) {
        if (music_.count(fullPath)) return true;
        Mix_Music* m = mix_.loadMusic(fullPath.c_str());
        if (!m) {
            error = SDL_GetError();
            return false;
        }
        music_[fullPath] = m;
        return true;
    }
    if (chunks_.count(fullPath)) return true;
    Mix_Chunk* c = mix_.loadWav(fullPath.c_str());
    if (!c) {
        error = SDL_GetError();
        return false;
    }
    chunks_[fullPath] = c;
    return true;
}

// Loads the file if needed and leaves it cached. An MP3 whose music duration is not positive can
// still be measured from its chunk, if one was decoded for a second simultaneous play.
double SdlMixerBackend::duration(const std::string& fullPath) {
    std::string error;
    if (!load(fullPath, error)) return -1;
    if (auto it = music_.find(fullPath); it != music_.end()) {
        double seconds = mix_.musicDuration(it->second);
        if (seconds > 0) return seconds;
    }
    if (auto it = chunks_.find(fullPath); it != chunks_.end()) {
        int rate = 0, channels = 0;
        Uint16 format = 0;
        if (mix_.querySpec(&rate, &format, &channels) && rate > 0 && channels > 0) {
            // Chunks are held in the device's output format, so the byte length converts directly:
            // 16-bit stereo is 16 / 8 * 2 = 4 bytes a frame, and 176400 bytes at 44100 Hz are
            // 44100 frames, or 1 second.
            int frameBytes = SDL_AUDIO_BITSIZE(format) / 8 * channels;
            return static_cast<double>(it->second->alen / frameBytes) / rate;
        }
    }
    return -1;
}

// Starts one pass of the voice and records where it plays: channel -1 means the music stream. Both
// branches pass 0 loops, because repeating is left to handleEnd(); that way a setLoop() made
// during playback counts at the next end. On failure the claimed slot is given back.
bool SdlMixerBackend::start(int id, Voice& voice, std::string& error) {
    // MP3s stream as music while the stream is free; a second one at the same time is
    // decoded into a chunk and mixed on a channel instead.
    bool musicFree = false;
    if (isMusicFile(voice.path)) {
        std::lock_guard<std::mutex> lock(routing().mutex);
        musicFree = routing().musicId < 0 || routing().musicId == id;
        // Claimed in the same locked step as the test, and before playMusic(), so an immediate end
        // already finds its id.
        if (musicFree) routing().musicId = id;
    }
    if (musicFree) {
        if (!load(voice.path, error)) {
            std::lock_guard<std::mutex> lock(routing().mutex);
            routing().musicId = -1;
            return false;
        }
        voice.channel = -1;
        mix_.volumeMusic(toMixVolume(voice.volume));
        if (mix_.playMusic(music_[voice.path], 0) != 0) {
            error = SDL_GetError();
            std::lock_guard<std::mutex> lock(routing().mutex);
            if (routing().musicId == id) routing().musicId = -1;
            return false;
        }
        return true;
    }

    Mix_Chunk* chunk = nullptr;
    if (auto it = chunks_.find(voice.path); it != chunks_.end()) {
        chunk = it->second;
    } else {
        // Loaded here and not through load(), which would put an MP3 in the music cache instead of
        // decoding it to a chunk.
        chunk = mix_.loadWav(voice.path.c_str());
        if (!chunk) {
            error = SDL_GetError();
            return false;
        }
        chunks_[voice.path] = chunk;
    }
    // Claim a free channel before starting it, so a very short sound cannot end unseen.
    int channel = -1;
    {
        std::lock_guard<std::mutex> lock(routing().mutex);
        auto& ids = routing().channelIds;
        for (size_t i = 0; i < ids.size(); ++i) {
            if (ids[i] < 0) {
                channel = static_cast<int>(i);
                ids[i] = id;
                break;
            }
        }
        // With all slots taken the table doubles and the first new one is used: 16 busy channels
        // give channel 16 and a table of 32.
        if (channel < 0) {
            channel = static_cast<int>(ids.size());
            ids.resize(ids.size() * 2, -1);
            ids[channel] = id;
        }
    }
    // Asking for -1 only returns the current count. For channel 16 with 16 allocated, the mixer
    // grows to 32, matching the table.
    if (channel >= mix_.allocateChannels(-1)) mix_.allocateChannels(channel * 2);
    mix_.volume(channel, toMixVolume(voice.volume));
    if (mix_.playChannel(channel, chunk, 0) < 0) {
        error = SDL_GetError();
        std::lock_guard<std::mutex> lock(routing().mutex);
        if (routing().channelIds[channel] == id) routing().channelIds[channel] = -1;
        return false;
    }
    voice.channel = channel;
    return true;
}

bool SdlMixerBackend::play(int id, const std::string& fullPath, bool loop, float volume, std::string& error) {
    Voice voice;
    voice.path = fullPath;
    voice.loop = loop;
    voice.volume = volume;
    // A voice is recorded only once it has started, so a failed play leaves no entry behind.
    if (!start(id, voice, error)) return false;
    voices_[id] = voice;
    return true;
}

// Silences a voice without posting its end. The slot is cleared under the lock first, so the end
// call-in set off by the halt finds -1. The halt itself comes after the lock is released, because
// that call-in takes the same mutex. The ownership test keeps a late stop from cutting off another
// sound that has since taken the channel.
void SdlMixerBackend::halt(int id, const Voice& voice) {
    bool ours = false;
    {
        std::lock_guard<std::mutex> lock(routing().mutex);
        if (voice.channel < 0) {
            ours = routing().musicId == id;
            if (ours) routing().musicId = -1;
        } else {
            auto& ids = routing().channelIds;
            ours = voice.channel < static_cast<int>(ids.size()) && ids[voice.channel] == id;
            if (ours) ids[voice.channel] = -1;
        }
    }
    if (!ours) return;  // it ended already; the end is on its way to the main thread
    if (voice.channel < 0) {
        mix_.haltMusic();
    } else {
        mix_.haltChannel(voice.channel);
    }
}

void SdlMixerBackend::stop(int id) {
    auto it = voices_.find(id);
    if (it == voices_.end()) return;
    halt(id, it->second);
    voices_.erase(it);
}

void SdlMixerBackend::pause(int id) {
    auto it = voices_.find(id);
    if (it == voices_.end()) return;
    if (it->second.channel < 0) {
        mix_.pauseMusic();
    } else {
        mix_.pause(it->second.channel);
    }
}

void SdlMixerBackend::resume(int id) {
    auto it = voices_.find(id);
    if (it == voices_.end()) return;
    if (it->second.channel < 0) {
        mix_.resumeMusic();
    } else {
        mix_.resume(it->second.channel);
    }
}

void SdlMixerBackend::setLoop(int id, bool loop) {
    if (auto it = voices_.find(id); it != voices_.end()) it->second.loop = loop;
}

void SdlMixerBackend::setVolume(int id, float volume) {
    auto it = voices_.find(id);
    if (it == voices_.end()) return;
    it->second.volume = volume;
    if (it->second.channel < 0) {
        mix_.volumeMusic(toMixVolume(volume));
    } else {
        mix_.volume(it->second.channel, toMixVolume(volume));
    }
}

void SdlMixerBackend::stopAllAndUncache() {
    // Voices are halted before the chunks and music they play from are freed.
    for (auto& [id, voice] : voices_) halt(id, voice);
    voices_.clear();
    for (auto& [path, chunk] : chunks_) mix_.freeChunk(chunk);
    chunks_.clear();
    for (auto& [path, music] : music_) mix_.freeMusic(music);
    music_.clear();
}

// Runs on the main thread for a sound that reached its end. A looping voice is started again under
// the same id, and start() updates its channel in place, since the music stream or its old channel
// may have been taken meanwhile. If the restart fails, the voice finishes like a non-looping one.
void SdlMixerBackend::handleEnd(int id) {
    auto it = voices_.find(id);
    if (it == voices_.end()) return;  // stopped meanwhile
    if (it->second.loop) {
        std::string error;
        if (start(id, it->second, error)) return;
        log(LogLevel::Error, "audio: cannot restart looping sound %s: %s", it->second.path.c_str(), error.c_str());
    }
    // Erased before the notification, so that a finish call-in already sees the id gone and may
    // start or stop sounds freely.
    voices_.erase(it);
    notifyFinished(id);
}

}  // namespace bw
