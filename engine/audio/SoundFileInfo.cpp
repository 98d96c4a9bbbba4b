/*
 * Works out the playing time of WAV and MP3 data in memory by reading headers, without decoding
 * samples. readSoundFileInfo loads the whole file and picks a parser by extension; other
 * extensions get the caller's fallback length. The WAV parser walks the chunks until it reaches
 * the sample data. The MP3 parser searches for a believable first frame, then uses the frame total
 * from vbrFrameCount or, without one, estimates from the bit rate. Failures give nullopt and, when
 * the caller passed a string, a reason.
 */
#include "engine/audio/SoundFileInfo.h"

#include <algorithm>
#include <cctype>
#include <cstdint>

#include "engine/base/FileUtils.h"

namespace bw {
namespace {

// None of the three byte readers checks bounds, so callers must first make sure the bytes exist.
// The casts to uint8_t keep bytes of 0x80 and above from sign-extending where char is signed.
uint32_t le16(std::string_view b, size_t at) {
    return static_cast<uint8_t>(b[at]) | static_cast<uint8_t>(b[at + 1]) << 8;
}
uint32_t le32(std::string_view b, size_t at) {
    return le16(b, at) | le16(b, at + 2) << 16;
}
uint32_t be32(std::string_view b, size_t at) {
    return static_cast<uint32_t>(static_cast<uint8_t>(b[at])) << 24 |
           static_cast<uint32_t>(static_cast<uint8_t>(b[at + 1])) << 16 |
           static_cast<uint32_t>(static_cast<uint8_t>(b[at + 2])) << 8 |
           static_cast<uint32_t>(static_cast<uint8_t>(b[at + 3]));
}

bool fail(std::string* error, const char* why) {
    if (error) *error = why;
    return false;
}

// One decoded MPEG audio frame header.
struct MpegFrame {
    int version = 0;  // 1 = MPEG-1, 2 = MPEG-2, 25 = MPEG-2.5
    int layer = 0;    // 1..3
    int bitrateKbps = 0;
    int sampleRate = 0;
    int samplesPerFrame = 0;
    int length = 0;  // bytes, header included
    bool mono = false;
};

// Worked example: FF FB 90 00 gives version bits 3 (MPEG-1), layer bits 1 (layer III), bitrate
// index 9 (128 kbps) and rate index 0 (44100 Hz), so the frame is 144 * 128000 / 44100 = 417 bytes
// long, rounded down. A header with reserved values is rejected before f is written.
bool parseMpegHeader(std::string_view b, size_t at, MpegFrame& f) {
    if (at + 4 > b.size()) return false;
    auto u = [&](size_t i) { return static_cast<uint8_t>(b[at + i]); };
    if (u(0) != 0xFF || (u(1) & 0xE0) != 0xE0) return false;
    int versionBits = (u(1) >> 3) & 3;
    int layerBits = (u(1) >> 1) & 3;
    int bitrateIndex = u(2) >> 4;
    int rateIndex = (u(2) >> 2) & 3;
    if (versionBits == 1 || layerBits == 0 || bitrateIndex == 0 || bitrateIndex == 15 || rateIndex == 3) {
        return false;  // reserved values, or free format (no fixed frame length)
    }
    static const int kBitrates[5][15] = {
        {0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448},  // MPEG-1 layer I
        {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384},     // MPEG-1 layer II
        {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320},      // MPEG-1 layer III
        {0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256},     // MPEG-2/2.5 layer I
        {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160},          // MPEG-2/2.5 II, III
    };
    static const int kRates[3][3] = {{44100, 48000, 32000}, {22050, 24000, 16000}, {11025, 12000, 8000}};
    f.version = versionBits == 3 ? 1 : versionBits == 2 ? 2 : 25;
    f.layer = 4 - layerBits;
    int table = f.version == 1 ? f.layer - 1 : (f.layer == 1 ? 3 : 4);
    f.bitrateKbps = kBitrates[table][bitrateIndex];
    f.sampleRate = kRates[f.version == 1 ? 0 : f.version == 2 ? 1 : 2][rateIndex];
    f.samplesPerFrame = f.layer == 1 ? 384 : (f.layer == 3 && f.version != 1) ? 576 : 1152;
    int padding = (u(2) >> 1) & 1;
    if (f.layer == 1) {
        f.length = (12 * f.bitrateKbps * 1000 / f.sampleRate + padding) * 4;
    } else {
        f.length = f.samplesPerFrame / 8 * f.bitrateKbps * 1000 / f.sampleRate + padding;
    }
    f.mono = (u(3) >> 6) == 3;
    return f.length > 4;
}

// Frame count from a Xing/Info or VBRI header inside the first frame; 0 when absent.
uint32_t vbrFrameCount(std::string_view b, size_t frameAt, const MpegFrame& f) {
    // The tag follows the 4-byte header and the side information, whose size depends on version
    // and channel mode: it starts 36 bytes into an MPEG-1 stereo frame and 21 bytes into a mono
    // one. Bit 0 of its flags tells whether the frame count is present.
    size_t sideInfo = f.version == 1 ? (f.mono ? 17 : 32) : (f.mono ? 9 : 17);
    size_t xing = frameAt + 4 + sideInfo;
    if (xing + 12 <= b.size()) {
        std::string_view tag = b.substr(xing, 4);
        if ((tag == "Xing" || tag == "Info") && (be32(b, xing + 4) & 1)) return be32(b, xing + 8);
    }
    // VBRI sits at a fixed 32 bytes after the header, whatever the version or channel mode.
    size_t vbri = frameAt + 4 + 32;
    if (vbri + 18 <= b.size() && b.substr(vbri, 4) == "VBRI") return be32(b, vbri + 14);
    return 0;
}

// Folds the case of text only, so the suffix must be given in lower case: "song.WAV" matches
// ".wav".
bool endsWith(const std::string& text, std::string_view suffix) {
    if (text.size() < suffix.size()) return false;
    return std::equal(suffix.rbegin(), suffix.rend(), text.rbegin(),
                      [](char a, char b) { return a == std::tolower(static_cast<unsigned char>(b)); });
}

}  // namespace

std::optional<SoundFileInfo> parseWavInfo(std::string_view b, std::string* error) {
    if (b.size() < 12 || b.substr(0, 4) != "RIFF" || b.substr(8, 4) != "WAVE") {
        fail(error, "not a RIFF/WAVE file");
        return std::nullopt;
    }
    SoundFileInfo info;
    uint32_t blockAlign = 0;
    bool haveFormat = false;
    size_t at = 12;
    while (at + 8 <= b.size()) {
        std::string_view id = b.substr(at, 4);
        uint32_t size = le32(b, at + 4);
        size_t body = at + 8;
        if (id == "fmt ") {
            if (size < 16 || body + 16 > b.size()) break;
            uint32_t format = le16(b, body);
            if (format != 1 && format != 3 && format != 0xFFFE) {
                fail(error, "unsupported WAV encoding (not PCM or float)");
                return std::nullopt;
            }
            info.channels = static_cast<int>(le16(b, body + 2));
            info.sampleRate = static_cast<int>(le32(b, body + 4));
            blockAlign = le16(b, body + 12);
            // The duration divides by both the block size and the rate, so a zero in either has to
            // be rejected before the data chunk is reached.
            haveFormat = info.channels > 0 && info.sampleRate > 0 && blockAlign > 0;
            if (!haveFormat) {
                fail(error, "WAV format chunk has zero channels, rate or block size");
                return std::nullopt;
            }
        } else if (id == "data") {
            if (!haveFormat) break;
            // A streamed or truncated file may claim more than it holds: count what is there.
            uint64_t available = b.size() - body;
            uint64_t bytes = std::min<uint64_t>(size, available);
            // The integer division drops an incomplete last block: 176402 bytes in 4-byte blocks
            // at 44100 Hz count as 44100 blocks, exactly 1 second.
            info.duration = static_cast<double>(bytes / blockAlign) / info.sampleRate;
            return info;
        }
        at = body + size + (size & 1);  // chunks are padded to even sizes
    }
    fail(error, haveFormat ? "WAV file has no data chunk" : "WAV file has no format chunk");
    return std::nullopt;
}

std::optional<SoundFileInfo> parseMp3Info(std::string_view b, std::string* error) {
    size_t at = 0;
    if (b.size() >= 10 && b.substr(0, 3) == "ID3") {
        // The tag size keeps seven bits per byte: 00 00 02 01 means 2 * 128 + 1 = 257. It leaves
        // out the 10-byte header and the optional 10-byte footer, so the search starts at 267, or
        // at 277 with a footer.
        uint32_t tagSize = (static_cast<uint8_t>(b[6]) & 0x7F) << 21 | (static_cast<uint8_t>(b[7]) & 0x7F) << 14 |
                           (static_cast<uint8_t>(b[8]) & 0x7F) << 7 | (static_cast<uint8_t>(b[9]) & 0x7F);
        at = 10 + tagSize + ((static_cast<uint8_t>(b[5]) & 0x10) ? 10 : 0);
    }
    size_t end = b.size();
    if (end >= 128 && b.substr(end - 128, 3) == "TAG") end -= 128;  // trailing ID3v1 tag
    // A real first frame is followed by another header (or the end of the data), which
    // rules out stray 0xFF bytes inside tags or junk.
    for (; at + 4 <= end; ++at) {
        MpegFrame f;
        if (!parseMpegHeader(b, at, f)) continue;
        MpegFrame next;
        size_t nextAt = at + static_cast<size_t>(f.length);
        if (nextAt + 4 <= end && !parseMpegHeader(b, nextAt, next)) continue;
        SoundFileInfo info;
        info.sampleRate = f.sampleRate;
        info.channels = f.mono ? 1 : 2;
        if (uint32_t frames = vbrFrameCount(b, at, f)) {
            info.duration = static_cast<double>(frames) * f.samplesPerFrame / f.sampleRate;
        } else {
            // Takes the first frame's bit rate for all the remaining bytes: 480000 bytes at 128
            // kbps give 30 seconds.
            info.duration = static_cast<double>(end - at) * 8.0 / (f.bitrateKbps * 1000.0);
        }
        return info;
    }
    fail(error, "no MPEG audio frame found");
    return std::nullopt;
}

std::optional<SoundFileInfo> readSoundFileInfo(const std::string& fullPath, double fallbackSeconds,
                                               std::string* error) {
    std::optional<std::string> bytes = readFile(fullPath);
    if (!bytes) {
        fail(error, "cannot read the file");
        return std::nullopt;
    }
    if (endsWith(fullPath, ".wav")) return parseWavInfo(*bytes, error);
    if (endsWith(fullPath, ".mp3")) return parseMp3Info(*bytes, error);
    // Sample rate and channels stay 0, as nothing was parsed. The fallback covers unknown formats
    // only; an unreadable file has already failed above.
    SoundFileInfo info;
    info.duration = fallbackSeconds;
    return info;
}

}  // namespace bw
