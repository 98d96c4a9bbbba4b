#pragma once
// Background music, sound effects and short vibrations, with the player's two switches
// (sound, vibration) kept in the save store. Music shuffles over six tracks and never
// plays the same track twice in a row.
#include "engine/base/Singleton.h"
#include <memory>
#include <string>

#include "engine/audio/AudioEngine.h"

class ZoSoundManager : public bw::Singleton<ZoSoundManager> {
public:
    static constexpr int kTrackCount = 6;
    static constexpr float kVibrationSeconds = 0.005f;

    // getInstance() also reads the saved switches.

    ZoSoundManager(const ZoSoundManager&) = delete;
    ZoSoundManager& operator=(const ZoSoundManager&) = delete;

    // Loads the switches, clears the track choice and preloads the six music tracks.
    void init();

    // Picks a random track other than the last one and plays it once; when it ends, another
    // random track follows (shuffle) or the same one starts again.
    void playBGM(bool shuffle);
    // Plays `path` as the music (replacing the current music) unless sound is off.
    void playBGM(const std::string& path, bool loop);
    // A bare text would pick playBGM(bool); say playBGM(path, loop) instead.
    void playBGM(const char* path) = delete;
    void stopBGM();
    void pauseBGM();
    // Resumes the music while sound is on.
    void resumeBGM();

    // Starts an effect and returns its audio id; 0 (nothing played) while sound is off.
    int playEffect(const std::string& path, bool loop);

    // Every sound, music included.
    void stopAll();
    void pauseAll();
    void resumeAll();

    // Saves the sound switch, then applies it (what is playing keeps playing).
    void setSound(bool on);
    bool getSound() const { return soundOn; }
    // Saves the vibration switch, then applies it.
    void setVibration(bool on);
    bool getVibration() const { return vibrationOn; }
    // A short buzz while vibration is on.
    void playVibration();

    // The content name of music track n (1 to 6).
    static std::string trackPath(int track);

    bool soundOn = true;
    bool vibrationOn = true;
    int bgmId = bw::AudioEngine::INVALID_AUDIO_ID;  // audio id of the music
    int lastTrack = 0;    // last track drawn, 0 before the first
    bool shuffle = false; // a finished track is followed by another random one

private:
    friend bw::Singleton<ZoSoundManager>;
    static std::unique_ptr<ZoSoundManager> createInstance();
    ZoSoundManager() = default;
    // What a finished music track leads to.
    void onMusicFinished(const std::string& path);
};
