// Backend choice and the SDL_mixer backend on SDL's file-writing audio driver (no sound
// card needed): decoding, lengths, ids. Ends are not waited for: that driver runs in real
// time, and the end hand-off is the same main-thread queue the ads tests cover.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/SdlMixerBackend.h"
#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/base/Settings.h"
#include "support/TestWorld.h"

namespace bw {
namespace {

// A 0.25 s, 44.1 kHz stereo 16-bit silent WAV.
std::string quarterSecondWav() {
    // Appends the n low bytes of v, lowest first: 44100 is 0xAC44, which in four bytes becomes 44
    // AC 00 00.
    auto le = [](std::string& out, uint32_t v, int n) {
        for (int i = 0; i < n; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
    };
    // 11025 frames of 4 bytes, two channels of two bytes each, come to 44100 bytes.
    const uint32_t frames = 44100 / 4, block = 4, bytes = frames * block;
    std::string w = "RIFF";
    // 36 is 4 for "WAVE", 24 for the format chunk and 8 for the data header.
    le(w, 36 + bytes, 4);
    w += "WAVEfmt ";
    le(w, 16, 4);
    le(w, 1, 2);
    le(w, 2, 2);
    le(w, 44100, 4);
    le(w, 44100 * block, 4);
    le(w, block, 2);
    le(w, 16, 2);
    w += "data";
    le(w, bytes, 4);
    w.append(bytes, '\0');
    return w;
}

// The tests choose SDL's audio driver through an environment variable that the whole process
// shares, so the fixture saves it and puts it back for the tests that follow.
class SdlMixerBackendTest : public test::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        dir = test::makeTempDir("brawnly-mixer");
        const char* driver = std::getenv("SDL_AUDIODRIVER");
        // Copied into a string, because the pointer from getenv may not survive a later setenv.
        // hadDriver keeps an unset variable apart from one set to nothing.
        savedDriver = driver ? driver : "";
        hadDriver = driver != nullptr;
    }
    void TearDown() override {
        // Comes first: the disk driver writes its output into dir, so the engine has to let go of
        // it before the directory is removed.
        AudioEngine::end();
        if (hadDriver) {
            setenv("SDL_AUDIODRIVER", savedDriver.c_str(), 1);
        } else {
            unsetenv("SDL_AUDIODRIVER");
        }
        WorldTest::TearDown();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    std::string dir, savedDriver;
    bool hadDriver = false;
};

TEST_F(SdlMixerBackendTest, WindowRunWithoutASoundDeviceFallsBackToSilenceWithOneLine) {
    // With headless left on, the engine would choose silence without trying a device, and there
    // would be no line to count.
    settings().headless = false;
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    LogCapture capture;
    EXPECT_STREQ(AudioEngine::getBackendName(), "null");
    EXPECT_EQ(capture.count("no sound device"), 1);
}

TEST_F(SdlMixerBackendTest, DecodesWavIntoAChunkAndPlaysItUnderAnId) {
    // Both variables must be set before open, because SDL reads them when it opens the audio
    // device.
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", (dir + "/out.raw").c_str(), 1);
    std::string error;
    auto backend = SdlMixerBackend::open(error);
    if (!backend) GTEST_SKIP() << "SDL disk audio driver unavailable: " << error;
    // The engine takes over the backend here, before the first sound, so everything below goes
    // through SDL_mixer.
    AudioEngine::setBackend(std::move(backend));
    ASSERT_STREQ(AudioEngine::getBackendName(), "sdl-mixer");

    std::string wav = dir + "/q.wav";
    ASSERT_TRUE(writeFile(wav, quarterSecondWav()));
    EXPECT_TRUE(AudioEngine::preload(wav));
    EXPECT_NEAR(AudioEngine::getDuration(wav), 0.25, 1e-3);

    bool finished = false;
    // Looped, so that it cannot reach its end in real time while the test is running.
    int first = AudioEngine::play(wav, true, 0.5f);
    // The same file played a second time gets an id of its own.
    int second = AudioEngine::play(wav);
    ASSERT_NE(first, AudioEngine::INVALID_AUDIO_ID);
    EXPECT_NE(second, first);
    AudioEngine::setFinishCallback(first, [&](int, const std::string&) { finished = true; });
    AudioEngine::pause(first);
    EXPECT_EQ(AudioEngine::getState(first), AudioState::Paused);
    AudioEngine::stopAll();
    // Finish calls arrive through the main-thread queue, so frames must run before their absence
    // means anything.
    runFrames(2);
    EXPECT_FALSE(finished);  // stopping is not finishing

    LogCapture capture;
    std::string junk = dir + "/junk.wav";
    ASSERT_TRUE(writeFile(junk, "not a sound"));
    EXPECT_EQ(AudioEngine::play(junk), AudioEngine::INVALID_AUDIO_ID);
    EXPECT_EQ(capture.count(junk), 1);
}

}  // namespace
}  // namespace bw
