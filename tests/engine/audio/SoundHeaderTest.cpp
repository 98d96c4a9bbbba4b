// Lengths read from file headers are exactly the lengths SDL_mixer decodes, for every
// bundled sound and for variants of them; anything unusual is left to SDL_mixer.
#include "engine/audio/SoundHeader.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

#include "engine/audio/SoundLength.h"
#include "engine/base/FileUtils.h"
#include "support/TestWorld.h"

namespace bw {
namespace {

// Compares the length headerSoundLength reads from a file's header with the one SDL_mixer gets by
// decoding. WAV files are built by putLe and makeWav, and MP3 variants by patching a copy of the
// bundled music that the fixture loads. Where the header can be used, the two doubles must be
// exactly equal; elsewhere the reader must answer with a negative number, which leaves the file to
// SDL_mixer. A patched MP3 that should be accepted has to go through resealLameFrame after its
// last change.
void putLe(std::string& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

// A PCM WAV of `frames` sample frames; `extra` is a whole chunk placed before "data".
std::string makeWav(std::uint32_t rate, int channels, int bits, std::uint32_t frames, const std::string& extra = "") {
    std::uint32_t block = static_cast<std::uint32_t>(channels * bits / 8);
    std::string w = "RIFF";
    // extra already contains its own 8-byte chunk header, so its whole size is added. It must have
    // an even length, as no pad byte is put after it.
    putLe(w, static_cast<std::uint32_t>(4 + 24 + extra.size() + 8 + frames * block), 4);
    w += "WAVEfmt ";
    putLe(w, 16, 4);
    putLe(w, 1, 2);
    putLe(w, static_cast<std::uint32_t>(channels), 2);
    putLe(w, rate, 4);
    putLe(w, rate * block, 4);
    putLe(w, block, 2);
    putLe(w, static_cast<std::uint32_t>(bits), 2);
    w += extra;
    w += "data";
    putLe(w, frames * block, 4);
    w.append(frames * block, '\x01');
    return w;
}

// The LAME checksum of an info frame, as the encoder writes it.
void resealLameFrame(std::string& mp3, std::size_t lameAt) {
    // A CRC-16 that starts at zero and takes the low bit of each byte first.
    std::uint16_t crc = 0;
    // Covers the file from its first byte up to the checksum itself: with lameAt 156 that is bytes
    // 0 to 189. The string must hold at least lameAt + 36 bytes, which is not checked here.
    for (std::size_t i = 0; i < lameAt + 34; ++i) {
        crc ^= static_cast<unsigned char>(mp3[i]);
        for (int bit = 0; bit < 8; ++bit) crc = (crc & 1) ? static_cast<std::uint16_t>((crc >> 1) ^ 0xA001) : crc >> 1;
    }
    // Stored high byte first, unlike the WAV fields.
    mp3[lameAt + 34] = static_cast<char>(crc >> 8);
    mp3[lameAt + 35] = static_cast<char>(crc & 0xFF);
}

class SoundHeaderTest : public test::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        dir_ = test::makeTempDir("brawnly-sound-header");
        music_ = readFile(std::string(BRAWNLY_SOURCE_DIR) + "/res/sound/bg1.mp3").value_or("");
        // An unreadable file gives an empty string and stops the test here, before substr, which
        // throws when the text is shorter than its start position.
        ASSERT_GT(music_.size(), 2000u);
        // bg1.mp3 is joint stereo with every info field: the LAME extension follows
        // 4 + 32 + 4 + 4 + 4 + 4 + 100 + 4 bytes.
        ASSERT_EQ(music_.substr(156, 4), "LAME");
    }
    void TearDown() override {
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
        WorldTest::TearDown();
    }
    std::string write(const std::string& name, const std::string& bytes) {
        std::string path = dir_ + "/" + name;
        EXPECT_TRUE(writeFile(path, bytes));
        return path;
    }
    // Drops the error text and the decoder flag, so a failed decode reaches the tests only as a
    // length that does not match.
    static double mixerLength(const std::string& path) {
        std::string error;
        bool noDecoder = false;
        return decodedSoundLength(path, error, noDecoder);
    }
    std::string dir_, music_;
};

TEST_F(SoundHeaderTest, EveryBundledSoundHasItsHeaderLengthAndItIsExactlySdlMixers) {
    int count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(std::string(BRAWNLY_SOURCE_DIR) + "/res/sound")) {
        std::string path = entry.path().string();
        double fromHeader = headerSoundLength(path);
        // Checked before the comparison, because a negative answer means the header was not used
        // and two failures could otherwise compare equal.
        EXPECT_GT(fromHeader, 0) << path;
        EXPECT_EQ(fromHeader, mixerLength(path)) << path;
        ++count;
    }
    // Keeps the test from passing on an empty or wrong directory, where the loop would check
    // nothing.
    EXPECT_GT(count, 20);
}

TEST_F(SoundHeaderTest, VariantsReadFromTheHeaderMatchSdlMixerAndOddOnesAreLeftToIt) {
    // Each change is made to a fresh copy, so no case carries over the patches of another.
    auto patched = [this](const std::function<void(std::string&)>& change) {
        std::string bytes = music_;
        change(bytes);
        return bytes;
    };
    // Packs two 12-bit numbers into three bytes, so both must stay within 0 to 4095. Delay 1105 is
    // 0x451 and padding 2000 is 0x7D0, which gives the bytes 45 17 D0.
    auto setDelayPadding = [](std::string& m, int delay, int padding) {
        m[156 + 21] = static_cast<char>(delay >> 4);
        m[156 + 22] = static_cast<char>((delay & 15) << 4 | padding >> 8);
        m[156 + 23] = static_cast<char>(padding & 0xFF);
    };
    struct Case { const char* name; std::string bytes; bool fromHeader; };
    // Each refused case spoils one thing. truncated.wav promises 2000 bytes of samples but ends
    // after 1000 bytes in all; other-encoder.mp3 has a correct checksum, so only the name can rule
    // it out; bad-checksum.mp3 has the same values as delay-padding.mp3 without the new checksum;
    // the tag in tagged.mp3 moves every offset by 10 bytes.
    const Case cases[] = {
        {"mono8k.wav", makeWav(8000, 1, 16, 4000), true},
        {"stereo44k.wav", makeWav(44100, 2, 16, 44100 * 2 + 7), true},
        {"eightbit.wav", makeWav(22050, 1, 8, 5512), true},
        {"24bit.wav", makeWav(48000, 2, 24, 12001), true},
        {"32bit.wav", makeWav(96000, 1, 32, 9600), true},
        {"list.wav", makeWav(44100, 1, 16, 1000, std::string("LIST\x03\0\0\0abc\0", 12)), true},
        {"loop-points.wav", makeWav(44100, 1, 16, 1000, std::string("smpl\x04\0\0\0abcd", 12)), false},
        {"truncated.wav", makeWav(44100, 1, 16, 1000).substr(0, 1000), false},
        {"empty.wav", makeWav(44100, 1, 16, 0), false},
        {"delay-padding.mp3", patched([&](std::string& m) { setDelayPadding(m, 1105, 2000); resealLameFrame(m, 156); }), true},
        {"fewer-frames.mp3", patched([](std::string& m) {
             // The frame count follows the 36 bytes before the info tag, the tag and its 4 flag
             // bytes, and is stored high byte first: 0x03E8 is 1000. Replacing 4 bytes with 4
             // keeps the later offsets valid.
             m.replace(44, 4, std::string("\0\0\x03\xe8", 4));  // 1000 of its 1313
             resealLameFrame(m, 156);
         }), true},
        {"bad-checksum.mp3", patched([&](std::string& m) { setDelayPadding(m, 1105, 2000); }), false},
        {"other-encoder.mp3", patched([](std::string& m) { m[156] = 'X'; resealLameFrame(m, 156); }), false},
        {"no-info-frame.mp3", patched([](std::string& m) { m[36] = 'Q'; }), false},
        {"tagged.mp3", "ID3\x03" + std::string(6, '\0') + music_, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string path = write(c.name, c.bytes);
        double fromHeader = headerSoundLength(path);
        if (c.fromHeader) {
            EXPECT_GT(fromHeader, 0);
            EXPECT_EQ(fromHeader, mixerLength(path));
        } else {
            EXPECT_LT(fromHeader, 0);
        }
    }
}

}  // namespace
}  // namespace bw
