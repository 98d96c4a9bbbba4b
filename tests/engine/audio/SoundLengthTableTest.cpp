// The recorded SDL_mixer lengths beside the sounds: the committed table matches what
// SDL_mixer decodes for every bundled sound, and an entry is used only for the very file
// it was recorded for.
#include <gtest/gtest.h>

#include <rapidjson/document.h>

#include <cinttypes>
#include <cstdio>
#include <filesystem>
#include <set>
#include <string>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/SoundLength.h"
#include "engine/audio/SoundLengthTable.h"
#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "support/TestWorld.h"

namespace bw {
namespace {

namespace fs = std::filesystem;

// Checks the table of recorded sound lengths from two sides. The first test reads the committed
// table as JSON and compares each bundled sound's size, hash and decoded length with its entry,
// without going through AudioEngine. The second writes small tables beside a generated WAV and
// asks AudioEngine for the length, which shows whether the entry or the file itself was believed.
// Both use hex to write a hash the way the table stores it.
std::string hex(std::uint64_t value) {
    // Sixteen digits and the closing zero byte.
    char text[17];
    // The zero padding gives every hash the same width: 0xAB becomes 00000000000000ab. Without it,
    // a hash with leading zeros would not match its entry as text.
    std::snprintf(text, sizeof text, "%016" PRIx64, value);
    return text;
}

TEST(SoundLengthTable, TheCommittedTableRecordsWhatSdlMixerDecodesForEveryBundledSound) {
    const fs::path dir = fs::path(BRAWNLY_SOURCE_DIR) / "res/sound";
    auto text = readFile((dir / kSoundLengthsFile).string());
    ASSERT_TRUE(text) << "no " << kSoundLengthsFile << ": run build/bin/brawnly-sound-lengths res/sound";
    rapidjson::Document doc;
    doc.Parse(text->data(), text->size());
    // Must hold before the lookup below, since RapidJSON does not allow indexing a member that is
    // absent.
    ASSERT_TRUE(doc.IsObject() && doc.HasMember("sounds"));
    const auto& sounds = doc["sounds"];

    std::set<std::string> onDisk;
    for (const auto& entry : fs::directory_iterator(dir)) {
        const std::string ext = entry.path().extension().string();
        // The table lies in the same directory, so files without a sound extension are passed
        // over.
        if (ext != ".wav" && ext != ".mp3" && ext != ".ogg") continue;
        const std::string name = entry.path().filename().string();
        onDisk.insert(name);
        SCOPED_TRACE(name + " (stale table? run build/bin/brawnly-sound-lengths res/sound)");
        ASSERT_TRUE(sounds.HasMember(name.c_str()));
        const auto& recorded = sounds[name.c_str()];
        auto bytes = readFile(entry.path().string());
        ASSERT_TRUE(bytes);
        EXPECT_EQ(recorded["bytes"].GetUint64(), bytes->size());
        EXPECT_EQ(recorded["hash"].GetString(), hex(soundContentHash(*bytes)));
        std::string error;
        bool noDecoder = false;
        const double decoded = decodedSoundLength(entry.path().string(), error, noDecoder);
        // Size and hash need no decoder and are checked before this. The skip leaves the whole
        // test, so the remaining files and the final count are not checked either.
        if (noDecoder) GTEST_SKIP() << "SDL_mixer is not installed";
        EXPECT_NEAR(recorded["seconds"].GetDouble(), decoded, 1e-6) << error;
    }
    // Every sound on disk was found in the table above, so equal counts mean that the table has no
    // further entries.
    EXPECT_EQ(sounds.MemberCount(), onDisk.size()) << "the table records files that are gone";
}

class SoundLengthTableUse : public test::WorldTest {};

TEST_F(SoundLengthTableUse, AnEntryHoldsOnlyForTheRecordedFileAndABadTableIsSaidOnce) {
    // A 0.5 s WAV: 8 kHz mono, 16 bits, 4000 frames of silence.
    std::string wav = "RIFF";
    auto le = [&wav](uint32_t v, int n) {
        for (int i = 0; i < n; ++i) wav.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
    };
    // 4000 frames of 2 bytes make 8000 bytes of samples; 36 covers "WAVE", the format chunk and
    // the data header.
    le(36 + 8000, 4);
    wav += "WAVEfmt ";
    le(16, 4), le(1, 2), le(1, 2), le(8000, 4), le(16000, 4), le(2, 2), le(16, 2);
    wav += "data";
    le(8000, 4);
    wav.append(8000, '\0');
    const std::string hash = hex(soundContentHash(wav));
    const std::string size = std::to_string(wav.size());
    // The recorded 9 seconds are deliberately wrong for a 0.5 s file, so an answer of 9 can only
    // come from the table and 0.5 only from the sound.
    auto entry = [](const std::string& bytes, const std::string& h) {
        return "{\"sounds\": {\"tone.wav\": {\"bytes\": " + bytes + ", \"hash\": \"" + h + "\", \"seconds\": 9}}}";
    };
    // lines is how many log lines must name the table. An entry that does not fit the file, or is
    // absent, is passed over silently; only a table that cannot be read properly is reported.
    struct Case {
        const char* what;
        std::string table;
        double seconds;
        int lines;
    };
    const Case cases[] = {
        {"the recorded file", entry(size, hash), 9.0, 0},
        {"another content", entry(size, "0123456789abcdef"), 0.5, 0},
        {"another size", entry("12", hash), 0.5, 0},
        {"no entry", "{\"sounds\": {}}", 0.5, 0},
        {"not JSON", "{\"sounds\": ", 0.5, 1},
        {"malformed entry", "{\"sounds\": {\"tone.wav\": {\"bytes\": -1}}}", 0.5, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string dir = test::makeTempDir("sound-lengths");
        ASSERT_TRUE(writeFile(dir + "/tone.wav", wav));
        ASSERT_TRUE(writeFile(dir + "/" + kSoundLengthsFile, c.table));
        // Starts before the first query, because the table is read then and both queries together
        // may log one line at most.
        LogCapture capture;
        EXPECT_NEAR(AudioEngine::getDuration(dir + "/tone.wav"), c.seconds, 1e-3);
        EXPECT_NEAR(AudioEngine::getDuration(dir + "/tone.wav"), c.seconds, 1e-3);  // read once
        EXPECT_EQ(capture.count(kSoundLengthsFile), c.lines);
        // Drops the cached length and table before the next case brings its own.
        AudioEngine::end();
        fs::remove_all(dir);
    }
}

}  // namespace
}  // namespace bw
