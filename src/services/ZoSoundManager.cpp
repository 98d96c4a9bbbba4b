/*
 * Plays music as a chain of single tracks: each start registers a finish callback, and that
 * callback starts the next track or the same one again. The sound switch is tested when something
 * starts, so turning it off lets the current track end and then breaks the chain.
 */
#include "services/ZoSoundManager.h"

#include <new>

#include "engine/base/World.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Random.h"
#include "engine/device/Device.h"
#include "engine/storage/KeyValueStore.h"

namespace {

constexpr const char* kSoundKey = "SAVE_IS_PLAY_SOUND";
constexpr const char* kVibrationKey = "SAVE_IS_PLAY_VIBRATION";

bw::KeyValueStore& store() { return *bw::KeyValueStore::getInstance(); }

}  // namespace

std::unique_ptr<ZoSoundManager> ZoSoundManager::createInstance() {
    // The constructor is private, which rules out make_unique.
    std::unique_ptr<ZoSoundManager> made(new ZoSoundManager());
    made->init();
    return made;
}

std::string ZoSoundManager::trackPath(int track) { return "sound/bg" + std::to_string(track) + ".mp3"; }

void ZoSoundManager::init() {
    soundOn = store().getBoolForKey(kSoundKey, true);
    vibrationOn = store().getBoolForKey(kVibrationKey, true);
    lastTrack = 0;
    shuffle = false;
    for (int track = 1; track <= kTrackCount; ++track) bw::AudioEngine::preload(trackPath(track));
}

void ZoSoundManager::playBGM(bool shuffleNext) {
    shuffle = shuffleNext;
    int track = 0;
    // Redraws until the track differs from the last. The initial 0 matches no track, so the first
    // draw is accepted; with a single track this would never end.
    do {
        track = bw::randomInt(1, kTrackCount);
    } while (track == lastTrack);
    lastTrack = track;
    // Not looped, so the track can finish and trigger the next choice.
    playBGM(trackPath(track), false);
}

void ZoSoundManager::playBGM(const std::string& path, bool loop) {
    if (!soundOn) return;
    bw::AudioEngine::stop(bgmId);
    bgmId = bw::AudioEngine::play(path, false, 1.0f);
    bw::AudioEngine::setLoop(bgmId, loop);
    // Captures no pointer, as the callback may outlive the manager.
    bw::AudioEngine::setFinishCallback(bgmId, [](int, const std::string& finished) {
        if (hasInstance()) getInstance()->onMusicFinished(finished);
    });
}

void ZoSoundManager::onMusicFinished(const std::string& path) {
    if (shuffle) {
        playBGM(true);
    } else {
        // Reached after a playBGM(false) track, which repeats through this restart.
        playBGM(path, false);
    }
}

void ZoSoundManager::stopBGM() { bw::AudioEngine::stop(bgmId); }

void ZoSoundManager::pauseBGM() { bw::AudioEngine::pause(bgmId); }

void ZoSoundManager::resumeBGM() {
    if (soundOn) bw::AudioEngine::resume(bgmId);
}

int ZoSoundManager::playEffect(const std::string& path, bool loop) {
    if (!soundOn) return 0;
    int id = bw::AudioEngine::play(path, false, 1.0f);
    bw::AudioEngine::setLoop(id, loop);
    return id;
}

void ZoSoundManager::stopAll() { bw::AudioEngine::stopAll(); }

void ZoSoundManager::pauseAll() { bw::AudioEngine::pauseAll(); }

void ZoSoundManager::resumeAll() { bw::AudioEngine::resumeAll(); }

// Turning sound on starts no music by itself; a caller has to use playBGM.
void ZoSoundManager::setSound(bool on) {
    store().setBoolForKey(kSoundKey, on);
    soundOn = on;
}

void ZoSoundManager::setVibration(bool on) {
    store().setBoolForKey(kVibrationKey, on);
    vibrationOn = on;
}

void ZoSoundManager::playVibration() {
    if (vibrationOn) bw::Device::vibrate(kVibrationSeconds);
}
