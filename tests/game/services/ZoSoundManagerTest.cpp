// Music, effects and vibration: the two saved switches, the shuffle that never repeats a
// track, what a finished track leads to (on the silent backend's virtual clock), and that
// nothing sounds or buzzes while its switch is off.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/base/Trace.h"
#include "engine/storage/KeyValueStore.h"
#include "services/ZoSoundManager.h"
#include "support/TestWorld.h"

namespace {

using bw::AudioEngine;
using bw::AudioState;

// Each test starts from the fresh world that WorldTest sets up, drives the sound manager, and then
// reads the outcome from the audio engine's state and from the recorded trace events. Time moves
// only when a test calls advance(), which runs frames of 1/60 second, so a track of half a minute
// ends without waiting for it.
class ZoSoundManagerTest : public bw::test::WorldTest {
protected:
    // Content names of the sounds started so far, in order.
    static std::vector<std::string> playedPaths() {
        // Events come back in the order they were recorded, so back() is the latest start. Every
        // audio-play line has to carry a path field, since the search result is used unchecked.
        std::vector<std::string> paths;
        for (const auto& event : bw::Trace::getInstance()->events("audio-play")) {
            auto at = event.line.find("\"path\":\"");
            // The marker "path":" is 8 characters long, so at + 8 is the first character of the
            // value, and the next quote ends it: "path":"sound/coin.wav" yields sound/coin.wav.
            auto end = event.line.find('"', at + 8);
            paths.push_back(event.line.substr(at + 8, end - at - 8));
        }
        return paths;
    }
    // Counts events since the trace was last cleared, which is why some tests clear it before the
    // part they measure.
    static size_t count(const char* kind) { return bw::Trace::getInstance()->events(kind).size(); }
    // Runs virtual time until the music now playing has ended (and a little more).
    void playOutMusic(const std::string& path) { advance(AudioEngine::getDuration(path) + 0.1); }
};

TEST_F(ZoSoundManagerTest, SwitchesAreLoadedAtStartSavedAtOnceAndDefaultToOn) {
    ZoSoundManager* sound = ZoSoundManager::getInstance();
    EXPECT_TRUE(sound->getSound());
    EXPECT_TRUE(sound->getVibration());
    EXPECT_EQ(sound->lastTrack, 0);
    EXPECT_FALSE(sound->shuffle);
    EXPECT_EQ(sound->bgmId, AudioEngine::INVALID_AUDIO_ID);

    sound->setSound(false);
    sound->setVibration(false);
    EXPECT_FALSE(bw::KeyValueStore::getInstance()->getBoolForKey("SAVE_IS_PLAY_SOUND", true));
    EXPECT_FALSE(bw::KeyValueStore::getInstance()->getBoolForKey("SAVE_IS_PLAY_VIBRATION", true));

    // Dropping the instance stands in for a restart. The next getInstance() has to read the
    // switches back from the store, which shows that they were saved and not just held in memory.
    ZoSoundManager::destroyInstance();
    sound = ZoSoundManager::getInstance();
    EXPECT_FALSE(sound->getSound());
    EXPECT_FALSE(sound->getVibration());
}

TEST_F(ZoSoundManagerTest, TwoShuffledPicksInARowAlwaysDifferAndEveryTrackComesUp) {
    ZoSoundManager* sound = ZoSoundManager::getInstance();
    std::set<int> seen;
    // Track numbers begin at 1 and lastTrack begins at 0, so even the first pick passes the
    // "differs from the previous one" check.
    int previous = 0;
    for (int i = 0; i < 300; ++i) {
        // The argument alternates between shuffling and repeating. It only decides what follows a
        // finished track; the pick made here must differ from the last one either way.
        sound->playBGM(i % 2 == 0);
        ASSERT_NE(sound->lastTrack, previous) << "pick " << i;
        ASSERT_GE(sound->lastTrack, 1);
        ASSERT_LE(sound->lastTrack, ZoSoundManager::kTrackCount);
        EXPECT_EQ(sound->shuffle, i % 2 == 0);
        previous = sound->lastTrack;
        seen.insert(previous);
    }
    // With every pick held between 1 and kTrackCount, six distinct values mean that all six tracks
    // came up.
    EXPECT_EQ(seen.size(), 6u);
    const auto paths = playedPaths();
    ASSERT_EQ(paths.size(), 300u);
    EXPECT_EQ(paths.back(), ZoSoundManager::trackPath(sound->lastTrack));
}

TEST_F(ZoSoundManagerTest, NewMusicStopsTheOldAndPlaysOnceAtFullVolume) {
    ZoSoundManager* sound = ZoSoundManager::getInstance();
    sound->playBGM("sound/bg1.mp3", false);
    // The id is kept because the second playBGM replaces bgmId, and the old id is the only way to
    // ask what became of the first music.
    const int first = sound->bgmId;
    ASSERT_NE(first, AudioEngine::INVALID_AUDIO_ID);
    EXPECT_FALSE(AudioEngine::isLoop(first));
    EXPECT_FLOAT_EQ(AudioEngine::getVolume(first), 1.0f);
    sound->playBGM("sound/bg2.mp3", true);
    // A stopped sound's id reads as Invalid, so this shows that the first music was ended and not
    // merely paused.
    EXPECT_EQ(AudioEngine::getState(first), AudioState::Invalid);
    EXPECT_TRUE(AudioEngine::isLoop(sound->bgmId));

    sound->pauseBGM();
    EXPECT_EQ(AudioEngine::getState(sound->bgmId), AudioState::Paused);
    sound->resumeBGM();
    EXPECT_EQ(AudioEngine::getState(sound->bgmId), AudioState::Playing);
    sound->stopBGM();
    EXPECT_EQ(AudioEngine::getState(sound->bgmId), AudioState::Invalid);
}

TEST_F(ZoSoundManagerTest, AFinishedTrackStartsAgainOrIsFollowedByAnotherWhenShuffling) {
    ZoSoundManager* sound = ZoSoundManager::getInstance();
    sound->playBGM(false);
    // The path is kept as text because the same track must appear twice in the list after it ends,
    // once for the first start and once for the repeat.
    const std::string repeated = ZoSoundManager::trackPath(sound->lastTrack);
    const int firstId = sound->bgmId;
    playOutMusic(repeated);
    ASSERT_EQ(playedPaths(), (std::vector<std::string>{repeated, repeated}));
    // The repeat is a new playback with its own id, not the old one rewound, so an id remembered
    // from before the end is of no use afterwards.
    EXPECT_NE(sound->bgmId, firstId);
    EXPECT_EQ(AudioEngine::getState(sound->bgmId), AudioState::Playing);
    // Started over from the beginning: it takes its whole length to end again.
    advance(AudioEngine::getDuration(repeated) - 1.0);
    // The repeat had already run for about 0.1 s, so it now stands about 0.9 s before its end and
    // no third start may have happened. The 1.1 s that follow carry it past the end.
    EXPECT_EQ(playedPaths().size(), 2u);
    advance(1.1);
    EXPECT_EQ(playedPaths().size(), 3u);

    // Clearing leaves only the starts of the shuffled part, so the start below is entry one and
    // round 0 has to see two entries, hence round + 2.
    bw::Trace::getInstance()->clear();
    sound->playBGM(true);
    std::string current = ZoSoundManager::trackPath(sound->lastTrack);
    for (int round = 0; round < 3; ++round) {
        // Each round overshoots the end by about 0.1 s, so after three rounds the running track is
        // some 0.3 s in. That is far less than a track's length, so exactly one new start falls
        // into each round.
        playOutMusic(current);
        const auto paths = playedPaths();
        ASSERT_EQ(paths.size(), static_cast<size_t>(round + 2));
        EXPECT_NE(paths.back(), current) << "round " << round;
        current = paths.back();
    }
}

TEST_F(ZoSoundManagerTest, LoopingMusicNeverFinishes) {
    ZoSoundManager* sound = ZoSoundManager::getInstance();
    sound->playBGM("sound/bg3.mp3", true);
    const int id = sound->bgmId;
    // Long enough for two full passes, so a loop wrongly treated as a finished track would show up
    // as a new id, a second start or a finish event.
    advance(2 * AudioEngine::getDuration("sound/bg3.mp3") + 1);
    EXPECT_EQ(sound->bgmId, id);
    EXPECT_EQ(playedPaths().size(), 1u);
    EXPECT_EQ(count("audio-finish"), 0u);
}

TEST_F(ZoSoundManagerTest, WithSoundOffNothingStartsButTheShuffleStateStillMoves) {
    ZoSoundManager* sound = ZoSoundManager::getInstance();
    sound->playBGM(false);
    const int music = sound->bgmId;
    const int track = sound->lastTrack;
    sound->setSound(false);
    bw::Trace::getInstance()->clear();

    // With the switch off an effect gives 0, whereas a file that cannot be found gives
    // INVALID_AUDIO_ID.
    EXPECT_EQ(sound->playEffect("sound/on.wav", false), 0);
    sound->playBGM(true);
    // bgmId must go on naming the music that is still playing; otherwise pausing it below would
    // miss it.
    EXPECT_EQ(sound->bgmId, music);
    EXPECT_NE(sound->lastTrack, track);
    EXPECT_TRUE(sound->shuffle);
    sound->playBGM("sound/bg1.mp3", false);
    EXPECT_EQ(sound->bgmId, music);
    EXPECT_EQ(count("audio-play"), 0u);
    // Switching off does not stop what plays; resuming is refused while off.
    EXPECT_EQ(AudioEngine::getState(music), AudioState::Playing);
    sound->pauseBGM();
    sound->resumeBGM();
    EXPECT_EQ(AudioEngine::getState(music), AudioState::Paused);
    // The track that was playing ends: its follower is chosen but not started.
    AudioEngine::resume(music);
    // lastTrack is already the silent pick made by playBGM(true), while the music still sounding
    // is the older track. The wait below therefore uses the length of track, not of lastTrack.
    const int before = sound->lastTrack;
    playOutMusic(ZoSoundManager::trackPath(track));
    EXPECT_EQ(count("audio-play"), 0u);
    EXPECT_NE(sound->lastTrack, before);
}

TEST_F(ZoSoundManagerTest, EffectsReturnTheirIdAndKeepTheirLoopFlag) {
    ZoSoundManager* sound = ZoSoundManager::getInstance();
    // The returned id is the caller's only handle on an effect; the manager's bgmId is for music.
    const int once = sound->playEffect("sound/coin.wav", false);
    const int looped = sound->playEffect("sound/clap.wav", true);
    EXPECT_NE(once, looped);
    EXPECT_EQ(AudioEngine::getState(once), AudioState::Playing);
    EXPECT_FALSE(AudioEngine::isLoop(once));
    EXPECT_TRUE(AudioEngine::isLoop(looped));
    EXPECT_EQ(playedPaths(), (std::vector<std::string>{"sound/coin.wav", "sound/clap.wav"}));

    sound->pauseAll();
    EXPECT_EQ(AudioEngine::getState(looped), AudioState::Paused);
    sound->resumeAll();
    EXPECT_EQ(AudioEngine::getState(looped), AudioState::Playing);
    sound->stopAll();
    EXPECT_EQ(AudioEngine::getState(looped), AudioState::Invalid);

    bw::LogCapture log;  // a missing file is the audio engine's to report
    EXPECT_EQ(sound->playEffect("sound/missing.wav", false), AudioEngine::INVALID_AUDIO_ID);
    EXPECT_TRUE(log.contains("sound/missing.wav"));
}

TEST_F(ZoSoundManagerTest, VibrationBuzzesFiveMillisecondsOnlyWhileOn) {
    ZoSoundManager* sound = ZoSoundManager::getInstance();
    sound->playVibration();
    const auto buzzes = bw::Trace::getInstance()->events("vibrate");
    ASSERT_EQ(buzzes.size(), 1u);
    // The duration is recorded in seconds, so 0.005 is five milliseconds.
    EXPECT_NE(buzzes[0].line.find("\"duration\":0.005"), std::string::npos) << buzzes[0].line;

    sound->setVibration(false);
    sound->playVibration();
    EXPECT_EQ(count("vibrate"), 1u);
}

TEST_F(ZoSoundManagerTest, EveryNamedSoundIsThere) {
    std::vector<std::string> names = {"on", "off", "incorrect", "right", "clear", "coin", "clap", "hint_use",
                                      "muscleup", "graduate", "shutter", "newcommer", "newroom", "item_gain",
                                      "item_set"};
    for (int n = 1; n <= 4; ++n) names.push_back("correct" + std::to_string(n));
    for (const auto& name : names) {
        // The length is asked for without playing anything. A length of zero or less fails the
        // test, and the 4 second limit keeps effects short next to the music, which must last 30
        // to 60 seconds.
        const double seconds = AudioEngine::getDuration("sound/" + name + ".wav");
        EXPECT_GT(seconds, 0.0) << name;
        EXPECT_LT(seconds, 4.0) << name;
    }
    for (int track = 1; track <= ZoSoundManager::kTrackCount; ++track) {
        const double seconds = AudioEngine::getDuration(ZoSoundManager::trackPath(track));
        EXPECT_GE(seconds, 30.0) << track;
        EXPECT_LE(seconds, 60.0) << track;
    }
}

}  // namespace
