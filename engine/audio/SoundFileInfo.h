#pragma once
// Reads how long a sound file plays from its headers alone, without an audio device:
// WAV from the RIFF "fmt " and "data" chunks, MP3 from its frame headers.
#include <optional>
#include <string>
#include <string_view>

namespace bw {

// What the headers tell about a sound file.
struct SoundFileInfo {
    double duration = 0;  // seconds
    int sampleRate = 0;
    int channels = 0;
};

// Parses a WAV file's bytes; nullopt (with the reason in `error`) when it is not a PCM or
// float WAV with a data chunk.
std::optional<SoundFileInfo> parseWavInfo(std::string_view bytes, std::string* error = nullptr);

// Parses an MP3 file's bytes: exact with a Xing/Info/VBRI frame count, otherwise estimated
// from the first frame's bit rate. nullopt (with `error`) when no MPEG audio frame is found.
std::optional<SoundFileInfo> parseMp3Info(std::string_view bytes, std::string* error = nullptr);

// Reads the file at `fullPath` and parses it by extension (.wav, .mp3). Other formats get
// `fallbackSeconds`. nullopt (with `error`) when the file cannot be read or parsed.
std::optional<SoundFileInfo> readSoundFileInfo(const std::string& fullPath, double fallbackSeconds,
                                               std::string* error = nullptr);

}  // namespace bw
