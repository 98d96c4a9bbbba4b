#include "engine/audio/SoundHeader.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

namespace bw {
namespace {

// The first bytes of a file and its size; false when it cannot be read.
bool readHead(const std::string& path, std::size_t limit, std::vector<unsigned char>& head, long& fileSize) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return false;
    bool ok = std::fseek(file, 0, SEEK_END) == 0 && (fileSize = std::ftell(file)) >= 0 &&
              std::fseek(file, 0, SEEK_SET) == 0;
    if (ok) {
        head.resize(std::min<std::size_t>(limit, static_cast<std::size_t>(fileSize)));
        ok = std::fread(head.data(), 1, head.size(), file) == head.size();
    }
    std::fclose(file);
    return ok;
}

std::uint32_t le32(const unsigned char* p) { return p[0] | p[1] << 8 | p[2] << 16 | static_cast<std::uint32_t>(p[3]) << 24; }
std::uint16_t le16(const unsigned char* p) { return static_cast<std::uint16_t>(p[0] | p[1] << 8); }
std::uint32_t be32(const unsigned char* p) { return static_cast<std::uint32_t>(p[0]) << 24 | p[1] << 16 | p[2] << 8 | p[3]; }

// PCM WAV: "fmt " (plain PCM, 8 to 32 bits) and "data" chunks, optionally a "LIST" chunk,
// the data wholly inside the file and the RIFF size matching the file.
double wavLength(const std::vector<unsigned char>& d, long fileSize) {
    if (d.size() < 12) return -1;
    if (std::memcmp(d.data(), "RIFF", 4) != 0 || std::memcmp(d.data() + 8, "WAVE", 4) != 0) return -1;
    if (le32(d.data() + 4) != static_cast<std::uint32_t>(fileSize - 8)) return -1;
    std::uint32_t rate = 0, blockAlign = 0;
    for (std::size_t at = 12; at + 8 <= d.size();) {
        const unsigned char* chunk = d.data() + at;
        std::uint32_t size = le32(chunk + 4);
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            if (rate || (size != 16 && size != 18) || at + 8 + size > d.size()) return -1;
            const unsigned char* f = chunk + 8;
            std::uint16_t format = le16(f), channels = le16(f + 2), align = le16(f + 12), bits = le16(f + 14);
            rate = le32(f + 4);
            bool pcm = format == 1 && channels >= 1 && channels <= 8 && rate > 0 &&
                       (bits == 8 || bits == 16 || bits == 24 || bits == 32) && align == channels * bits / 8 &&
                       le32(f + 8) == rate * align && (size == 16 || le16(f + 16) == 0);
            if (!pcm) return -1;
            blockAlign = align;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            bool whole = rate && size > 0 && size % blockAlign == 0 && at + 8 + size <= static_cast<std::size_t>(fileSize);
            return whole ? static_cast<double>(size) / (static_cast<double>(rate) * blockAlign) : -1;
        } else if (std::memcmp(chunk, "LIST", 4) != 0) {
            return -1;  // loop points, cues, compressed formats: SDL_mixer knows best
        }
        at += 8 + size + (size & 1);
    }
    return -1;
}

// The CRC-16 LAME keeps over the start of its info frame.
std::uint16_t lameCrc(const unsigned char* data, std::size_t size) {
    std::uint16_t crc = 0;
    for (std::size_t i = 0; i < size; ++i) {
        crc ^= data[i];
        for (int bit = 0; bit < 8; ++bit) crc = (crc & 1) ? static_cast<std::uint16_t>((crc >> 1) ^ 0xA001) : crc >> 1;
    }
    return crc;
}

// One MPEG-1 layer III frame header without CRC: its size in bytes and sample rate, or 0.
std::size_t mpegFrameSize(std::uint32_t header, std::uint32_t& rate) {
    static const int kKbps[16] = {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 0};
    static const std::uint32_t kRates[4] = {44100, 48000, 32000, 0};
    bool plain = (header >> 21) == 0x7ff && ((header >> 19) & 3) == 3 && ((header >> 17) & 3) == 1 &&
                 ((header >> 16) & 1) == 1;
    int kbps = kKbps[(header >> 12) & 15];
    rate = kRates[(header >> 10) & 3];
    if (!plain || kbps == 0 || rate == 0) return 0;
    return 144000u * kbps / rate + ((header >> 9) & 1);
}

// MP3 whose first frame is a LAME info frame ("Xing" or "Info" with a frame count, and a
// LAME extension whose checksum holds), followed by an audio frame of the same format:
// the samples are the frames times 1152 less the encoder delay and padding.
double mp3Length(const std::vector<unsigned char>& d) {
    if (d.size() < 4) return -1;
    std::uint32_t header = be32(d.data()), rate = 0, nextRate = 0;
    std::size_t frameSize = mpegFrameSize(header, rate);
    if (frameSize == 0 || frameSize + 4 > d.size()) return -1;
    std::uint32_t next = be32(d.data() + frameSize);
    if (mpegFrameSize(next, nextRate) == 0 || nextRate != rate) return -1;

    std::size_t at = 4 + (((header >> 6) & 3) == 3 ? 17 : 32);  // after the side information
    if (at + 8 > frameSize) return -1;
    if (std::memcmp(d.data() + at, "Xing", 4) != 0 && std::memcmp(d.data() + at, "Info", 4) != 0) return -1;
    std::uint32_t flags = be32(d.data() + at + 4);
    if (!(flags & 1)) return -1;
    std::uint32_t frames = be32(d.data() + at + 8);
    std::size_t lame = at + 12 + ((flags & 2) ? 4 : 0) + ((flags & 4) ? 100 : 0) + ((flags & 8) ? 4 : 0);
    if (lame + 36 > frameSize || std::memcmp(d.data() + lame, "LAME", 4) != 0) return -1;
    if (lameCrc(d.data(), lame + 34) != (d[lame + 34] << 8 | d[lame + 35])) return -1;
    std::uint32_t delayPadding = static_cast<std::uint32_t>(d[lame + 21] << 16 | d[lame + 22] << 8 | d[lame + 23]);
    long long samples = 1152LL * frames - (delayPadding >> 12) - (delayPadding & 0xfff);
    return frames > 0 && samples > 0 ? static_cast<double>(samples) / rate : -1;
}

}  // namespace

double headerSoundLength(const std::string& fullPath) {
    // Both headers sit in the first few kilobytes (a LAME info frame is under 1.5 KiB).
    std::vector<unsigned char> head;
    long fileSize = 0;
    if (!readHead(fullPath, 4096, head, fileSize)) return -1;
    double seconds = wavLength(head, fileSize);
    return seconds > 0 ? seconds : mp3Length(head);
}

}  // namespace bw
