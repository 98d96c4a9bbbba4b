// The audio engine on its silent backend: lengths from file headers, finish call-ins on
// virtual frames, pause and loop behaviour, bad files.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/app/Director.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/MixerLibrary.h"
#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/base/Settings.h"
#include "engine/base/Trace.h"
#include "support/TestWorld.h"

namespace bw {
namespace {

// Plays generated silent WAV files through AudioEngine and checks what it reports as virtual
// frames pass. putLe and makeWav build a file of exact length, the fixture writes it into a
// temporary directory, and play returns the id that the later calls work on. Time is counted at 60
// frames a second, so a 0.5 s sound ends in frame 30 and a test can check both the frame before
// and the frame itself. Captured log lines and trace events show what the engine reported along
// the way.
void putLe(std::string& out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

// A PCM WAV of `frames` silent sample frames, with an extra chunk before "data".
std::string makeWav(int rate, int channels, int bits, uint32_t frames) {
    // Bytes in one sample frame across all channels: 2 channels of 24 bits give 6.
    uint32_t block = static_cast<uint32_t>(channels * bits / 8);
    uint32_t dataBytes = frames * block;
    std::string w = "RIFF";
    // The RIFF size counts everything after its own 8 bytes: 4 for "WAVE", 24 for the format
    // chunk, 12 for the LIST chunk with its padding, 8 for the data header, then the samples.
    putLe(w, 4 + 24 + 12 + 8 + dataBytes, 4);
    w += "WAVEfmt ";
    putLe(w, 16, 4);
    putLe(w, 1, 2);
    putLe(w, static_cast<uint32_t>(channels), 2);
    putLe(w, static_cast<uint32_t>(rate), 4);
    putLe(w, static_cast<uint32_t>(rate) * block, 4);
    putLe(w, block, 2);
    putLe(w, static_cast<uint32_t>(bits), 2);
    w += "LIST";
    // The size field says 3 although 4 bytes follow, since RIFF does not count the pad byte. A
    // reader that skips only 3 bytes would miss the "data" chunk.
    putLe(w, 3, 4);
    w += std::string("abc\0", 4);  // odd size, padded
    w += "data";
    putLe(w, dataBytes, 4);
    w.append(dataBytes, '\0');
    return w;
}

// `count` MPEG-1 layer III frames at 128 kbit/s, 44.1 kHz (417 bytes each); the first one
// carries a Xing frame count when `xingFrames` is non-zero.
class AudioEngineTest : public test::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        dir = test::makeTempDir("brawnly-audio");
    }
    void TearDown() override {
        // The world goes down before the directory, so the sound files exist for as long as the
        // engine may use them.
        WorldTest::TearDown();
        std::error_code ec;
        // The overload with an error code does not throw, so a failed removal cannot break the
        // teardown.
        std::filesystem::remove_all(dir, ec);
    }
    // Writes a file into the test directory and returns its path.
    std::string file(const std::string& name, const std::string& bytes) {
        std::string path = dir + "/" + name;
        // EXPECT rather than ASSERT, because a fatal assertion can only be used in a function
        // returning void.
        EXPECT_TRUE(writeFile(path, bytes));
        return path;
    }
    // A WAV lasting `seconds` at 8 kHz mono.
    std::string wav(const std::string& name, double seconds) {
        // The sample count is truncated to a whole number: 0.5 s gives 4000 frames, or 8000 bytes
        // of samples.
        return file(name, makeWav(8000, 1, 16, static_cast<uint32_t>(seconds * 8000)));
    }
    std::string dir;
};

TEST_F(AudioEngineTest, HeadlessRunsUseTheSilentBackend) {
    EXPECT_STREQ(AudioEngine::getBackendName(), "null");
}

TEST_F(AudioEngineTest, DurationIsTheLengthSdlMixerDecodes) {
    // The length is frames divided by rate, whatever the channels and bits: 12000 frames at 48 kHz
    // last 0.25 s.
    struct Case { int rate, channels, bits; uint32_t frames; double seconds; };
    const Case cases[] = {
        {8000, 1, 16, 4000, 0.5},
        {44100, 2, 16, 44100 * 2, 2.0},
        {22050, 1, 8, 5512, 5512 / 22050.0},
        {48000, 2, 24, 12000, 0.25},
    };
    for (const auto& c : cases) {
        std::string path = file("tone.wav", makeWav(c.rate, c.channels, c.bits, c.frames));
        EXPECT_NEAR(AudioEngine::getDuration(path), c.seconds, 1e-3) << c.rate << " Hz, " << c.bits << " bits";
        AudioEngine::end();  // drop the cached length before the file changes
    }
    // The bundled music: an MP3 of about 47 s.
    EXPECT_NEAR(AudioEngine::getDuration("sound/bg1.mp3"), 47.2, 0.1);
}

TEST_F(AudioEngineTest, PreloadReadsNothingAndTheLengthIsDecodedWhenTheSoundFirstPlays) {
    std::string path = wav("later.wav", 0.5);
    EXPECT_TRUE(AudioEngine::preload(path));
    // Changed after the preload: the length the sound plays for is the new one.
    wav("later.wav", 1.0);
    int id = AudioEngine::play(path);
    bool finished = false;
    AudioEngine::setFinishCallback(id, [&](int, const std::string&) { finished = true; });
    // At 0.75 s a length kept from the first file, 0.5 s, would already have ended the sound. The
    // next 0.3 s bring it to 1.05 s, just past the new length.
    advance(0.75);
    EXPECT_FALSE(finished);
    advance(0.3);
    EXPECT_TRUE(finished);

    LogCapture capture;
    // Although preload reads no sound data, it does notice a missing file and names it in the log.
    EXPECT_FALSE(AudioEngine::preload(dir + "/absent.wav"));
    EXPECT_EQ(capture.count("absent.wav"), 1);
}

TEST_F(AudioEngineTest, FinishCallInArrivesInTheFrameTheSoundEndsWithItsIdAndPath) {
    std::string path = wav("half.wav", 0.5);
    int id = AudioEngine::play(path, false, 1.0f);
    ASSERT_NE(id, AudioEngine::INVALID_AUDIO_ID);
    int calls = 0;
    unsigned long frame = 0;
    AudioEngine::setFinishCallback(id, [&](int finishedId, const std::string& finishedPath) {
        ++calls;
        frame = Director::getInstance()->getTotalFrames();
        EXPECT_EQ(finishedId, id);
        EXPECT_EQ(finishedPath, path);
    });
    // 0.5 s is 30 frames, so after 29 the sound must still be playing.
    runFrames(29);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(AudioEngine::getState(id), AudioState::Playing);
    runFrames(1);
    EXPECT_EQ(calls, 1);
    // No frame ran before play, so the Director's total is also the age of the sound.
    EXPECT_EQ(frame, 30u);
    EXPECT_EQ(AudioEngine::getState(id), AudioState::Invalid);
    // Another second of frames shows that the finished sound is not reported twice.
    runFrames(60);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(Trace::getInstance()->events("audio-finish").size(), 1u);
}

TEST_F(AudioEngineTest, SoundRestartedFromItsFinishCallInPlaysItsFullLengthAgain) {
    std::string path = wav("half.wav", 0.5);
    std::vector<unsigned long> ends;
    // A named std::function lets the lambda pass itself on as the next callback, which an auto
    // lambda could not do. It is captured by reference and must therefore outlive the frames
    // below. The size check stops the chain after three plays.
    std::function<void(int, const std::string&)> replay = [&](int, const std::string& p) {
        ends.push_back(Director::getInstance()->getTotalFrames());
        if (ends.size() < 3) AudioEngine::setFinishCallback(AudioEngine::play(p), replay);
    };
    AudioEngine::setFinishCallback(AudioEngine::play(path), replay);
    runFrames(120);
    // Each replay starts inside the frame that ended the sound before it and still lasts 30
    // frames, so the ends fall at 30, 60 and 90 with no drift.
    EXPECT_EQ(ends, (std::vector<unsigned long>{30, 60, 90}));
}

TEST_F(AudioEngineTest, PausingTheDirectorDoesNotStopSoundsButPausingTheSoundDoes) {
    std::string path = wav("one.wav", 1.0);
    int id = AudioEngine::play(path);
    bool finished = false;
    AudioEngine::setFinishCallback(id, [&](int, const std::string&) { finished = true; });

    Director::getInstance()->pause();
    // These 20 frames count towards the sound's 60 although the Director is paused.
    runFrames(20);
    AudioEngine::pause(id);
    EXPECT_EQ(AudioEngine::getState(id), AudioState::Paused);
    // Ten times the sound's whole length, so a pause that merely slowed or postponed the end would
    // show.
    runFrames(600);
    EXPECT_FALSE(finished);
    AudioEngine::resume(id);
    // 60 frames less the 20 already played leaves 40: the sound must last through 39 and end in
    // the one after.
    runFrames(39);
    EXPECT_FALSE(finished);
    runFrames(1);
    EXPECT_TRUE(finished);
}

TEST_F(AudioEngineTest, ResumeAllResumesWhatPauseAllPausedButNotASoundPausedOnItsOwn) {
    int music = AudioEngine::play(wav("music.wav", 1.0));
    int effect = AudioEngine::play(wav("effect.wav", 1.0));
    // Paused by itself before pauseAll, so the engine has to remember which sounds pauseAll
    // stopped. If it resumed every paused sound, effect would start again here.
    AudioEngine::pause(effect);
    AudioEngine::pauseAll();
    EXPECT_EQ(AudioEngine::getState(music), AudioState::Paused);
    AudioEngine::resumeAll();
    EXPECT_EQ(AudioEngine::getState(music), AudioState::Playing);
    EXPECT_EQ(AudioEngine::getState(effect), AudioState::Paused);

    // One sound is playing and the other paused at this point, and stopAll has to remove both.
    AudioEngine::stopAll();
    EXPECT_EQ(AudioEngine::getState(music), AudioState::Invalid);
    EXPECT_EQ(AudioEngine::getState(effect), AudioState::Invalid);
}

TEST_F(AudioEngineTest, LoopingSoundNeverFinishesUntilItsLoopFlagIsCleared) {
    std::string path = wav("loop.wav", 0.5);
    int id = AudioEngine::play(path, true);
    int calls = 0;
    AudioEngine::setFinishCallback(id, [&](int, const std::string&) { ++calls; });
    // 600 frames are exactly 20 passes of 30, so the checks below fall right on a loop boundary,
    // where a wrong finish would be reported.
    runFrames(600);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(AudioEngine::getState(id), AudioState::Playing);

    // Frame 610 is 10 frames into a pass: the sound ends at the end of that pass.
    runFrames(10);
    AudioEngine::setLoop(id, false);
    // 20 frames of the pass remain after frame 610: nothing may end by frame 629, and the call
    // comes in frame 630, which is 21 passes of 30.
    runFrames(19);
    EXPECT_EQ(calls, 0);
    runFrames(1);
    EXPECT_EQ(calls, 1);
}

TEST_F(AudioEngineTest, StartingWithoutLoopAndThenSettingLoopKeepsItPlaying) {
    int id = AudioEngine::play(wav("bgm.wav", 0.5), false);
    // Looping is set before any frame has run; the 120 frames below then cover four passes of a
    // sound that would have ended after one.
    AudioEngine::setLoop(id, true);
    EXPECT_TRUE(AudioEngine::isLoop(id));
    runFrames(120);
    EXPECT_EQ(AudioEngine::getState(id), AudioState::Playing);
}

TEST_F(AudioEngineTest, MissingOrBrokenFileGivesAnInvalidIdAndOneLogLineNamingIt) {
    // The RIFF/WAVE start is right, but the only chunk is named "junk" and has the text "junk" for
    // a size, so there is no format or sound data. The explicit length of 20 keeps the zero bytes
    // in the string.
    std::string broken = file("broken.wav", std::string("RIFF\x10\0\0\0WAVEjunkjunk", 20));
    const std::string names[] = {dir + "/absent.wav", broken, "sound/none.wav"};
    for (const auto& name : names) {
        // A new capture for each name keeps the single-line count separate for each file.
        LogCapture capture;
        int id = AudioEngine::play(name);
        EXPECT_EQ(id, AudioEngine::INVALID_AUDIO_ID) << name;
        EXPECT_EQ(capture.lines().size(), 1u) << name;
        EXPECT_EQ(capture.count(name), 1) << name;
        // Every operation accepts the invalid id.
        AudioEngine::setLoop(id, true);
        AudioEngine::setFinishCallback(id, [](int, const std::string&) { FAIL(); });
        AudioEngine::pause(id);
        AudioEngine::resume(id);
        AudioEngine::stop(id);
        EXPECT_EQ(AudioEngine::getState(id), AudioState::Invalid);
    }
    // A second of frames gives a callback wrongly kept for the invalid id the time to run and fail
    // the test.
    runFrames(60);
}

TEST_F(AudioEngineTest, WithoutTheSoundLibraryEverySoundIsRefusedAfterOneLineNamingIt) {
    // Has to be set before the first play, since that is the call that loads the library.
    settings().mixerLibrary = "libbrawnly-no-such-mixer.so.0";
    std::string path = wav("tone.wav", 0.5);
    LogCapture capture;
    EXPECT_TRUE(AudioEngine::preload(path));  // preloading reads nothing
    for (int i = 0; i < 3; ++i) EXPECT_EQ(AudioEngine::play(path), AudioEngine::INVALID_AUDIO_ID);
    EXPECT_LT(AudioEngine::getDuration(path), 0);
    // Three plays and one length query all needed the library, yet the failure is logged once for
    // all of them.
    ASSERT_EQ(capture.lines().size(), 1u);
    EXPECT_EQ(capture.count("cannot load the sound library libbrawnly-no-such-mixer.so.0"), 1);
    runFrames(60);
    // Refused plays are traced as well, one event each.
    EXPECT_EQ(Trace::getInstance()->events("audio-play").size(), 3u);
}

TEST_F(AudioEngineTest, ABackgroundLoadOfTheSoundLibraryIsWaitedForByTheFirstSoundThatNeedsIt) {
    std::string path = wav("tone.wav", 0.5);
    struct Case { const char* library; bool plays; };
    for (const Case& c : {Case{"libbrawnly-no-such-prepared-mixer.so.0", false}, Case{"", true}}) {
        SCOPED_TRACE(c.library);
        settings().mixerLibrary = c.library;
        LogCapture capture;
        startLoadingMixerLibrary();
        startLoadingMixerLibrary();  // one load, however often it is asked for
        // Play follows the start of the load at once, when the library may not be ready. An engine
        // that did not wait would refuse the sound in the case that expects it to play.
        EXPECT_EQ(AudioEngine::play(path) != AudioEngine::INVALID_AUDIO_ID, c.plays);
        EXPECT_EQ(capture.lines().size(), c.plays ? 0u : 1u);
        // Ends the engine before the next pass changes the library name.
        AudioEngine::end();
    }
}

TEST_F(AudioEngineTest, EveryPlayStopPauseAndResumeIsTraced) {
    std::string path = wav("clap.wav", 1.0);
    int id = AudioEngine::play(path, true, 0.5f);
    AudioEngine::pause(id);
    AudioEngine::resume(id);
    AudioEngine::stop(id);
    AudioEngine::stop(id);  // already gone: nothing more to trace
    auto events = Trace::getInstance()->events();
    std::vector<std::string> kinds;
    for (const auto& e : events) kinds.push_back(e.kind);
    EXPECT_EQ(kinds, (std::vector<std::string>{"audio-play", "audio-pause", "audio-resume", "audio-stop"}));
    const std::string& playLine = events[0].line;
    // The fields are looked for one by one, so the test does not depend on their order in the
    // line.
    EXPECT_NE(playLine.find("\"id\":" + std::to_string(id)), std::string::npos) << playLine;
    EXPECT_NE(playLine.find("\"loop\":true"), std::string::npos) << playLine;
    EXPECT_NE(playLine.find("\"volume\":0.5"), std::string::npos) << playLine;
    EXPECT_NE(playLine.find("clap.wav"), std::string::npos) << playLine;
}

TEST_F(AudioEngineTest, VolumeIsClampedToZeroToOne) {
    std::string path = wav("v.wav", 1.0);
    const std::pair<float, float> cases[] = {{-1.0f, 0.0f}, {0.25f, 0.25f}, {3.0f, 1.0f}};
    for (auto [given, kept] : cases) {
        // The volume is given to play and read back through the new id, so this checks what the
        // engine stored.
        EXPECT_FLOAT_EQ(AudioEngine::getVolume(AudioEngine::play(path, false, given)), kept);
    }
}

}  // namespace
}  // namespace bw
