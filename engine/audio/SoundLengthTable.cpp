#include "engine/audio/SoundLengthTable.h"

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>

#include <bit>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <optional>

#include "engine/base/Log.h"

namespace bw {
namespace {

struct Recorded {
    std::uint64_t bytes = 0;
    std::uint64_t hash = 0;
    double seconds = -1;
};
using Table = std::map<std::string, Recorded>;  // file name -> what was recorded

std::map<std::string, Table>& tables() {  // folder -> its table (empty when it has none)
    static std::map<std::string, Table> read;
    return read;
}

// The whole file, or nothing when it cannot be read.
std::optional<std::string> readWhole(const std::string& path) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return std::nullopt;
    std::string bytes;
    char buffer[65536];
    size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0) bytes.append(buffer, n);
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (failed) return std::nullopt;
    return bytes;
}

constexpr std::uint64_t kHashStart = 0xcbf29ce484222325ULL;
constexpr std::uint64_t kHashPrime = 0x100000001b3ULL;

std::uint64_t littleEndianWord(const char* bytes) {
    std::uint64_t word;
    std::memcpy(&word, bytes, sizeof word);
    if constexpr (std::endian::native == std::endian::big) word = __builtin_bswap64(word);
    return word;
}

// The content hash being computed: eight FNV-1a lanes over the file's 64-byte blocks, word
// i of a block into lane i, so that the eight multiplications of a block run side by side.
class ContentHash {
public:
    static constexpr size_t kBlock = 64;

    // Hashes whole blocks (`bytes` is a multiple of kBlock long).
    void addBlocks(std::string_view bytes) {
        for (size_t i = 0; i + kBlock <= bytes.size(); i += kBlock) {
            for (size_t lane = 0; lane < kLanes; ++lane) {
                lanes_[lane] = (lanes_[lane] ^ littleEndianWord(bytes.data() + i + 8 * lane)) * kHashPrime;
            }
        }
    }
    // The hash, given the bytes after the last whole block: they go into lane 0, word by word
    // then byte by byte; the lanes are then folded in order by FNV-1a.
    std::uint64_t finish(std::string_view rest) {
        size_t i = 0;
        for (; i + 8 <= rest.size(); i += 8) lanes_[0] = (lanes_[0] ^ littleEndianWord(rest.data() + i)) * kHashPrime;
        for (; i < rest.size(); ++i) lanes_[0] = (lanes_[0] ^ static_cast<unsigned char>(rest[i])) * kHashPrime;
        std::uint64_t hash = kHashStart;
        for (std::uint64_t lane : lanes_) hash = (hash ^ lane) * kHashPrime;
        return hash;
    }

private:
    static constexpr size_t kLanes = kBlock / 8;
    std::uint64_t lanes_[kLanes] = {kHashStart, kHashStart, kHashStart, kHashStart,
                                    kHashStart, kHashStart, kHashStart, kHashStart};
};

// The content hash of the file at `path`, read in pieces of one buffer, so a music file is
// never in memory whole; false when it cannot be read or is not `expectedSize` bytes long.
bool hashFile(const std::string& path, std::uint64_t expectedSize, std::uint64_t& hash) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return false;
    char buffer[65536];  // whole blocks: every piece but the last goes in as it is
    static_assert(sizeof buffer % ContentHash::kBlock == 0);
    std::uint64_t total = 0;
    ContentHash content;
    for (;;) {
        const size_t n = std::fread(buffer, 1, sizeof buffer, file);
        total += n;
        if (n < sizeof buffer) {
            const size_t whole = n / ContentHash::kBlock * ContentHash::kBlock;
            content.addBlocks({buffer, whole});
            hash = content.finish({buffer + whole, n - whole});
            break;
        }
        content.addBlocks({buffer, n});
    }
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    return !failed && total == expectedSize;
}

// The entries of `path`; empty (with one line when the file is there but unusable) otherwise.
Table readTable(const std::string& path) {
    Table table;
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) return table;
    std::optional<std::string> text = readWhole(path);
    rapidjson::Document doc;
    if (text) doc.Parse<rapidjson::kParseIterativeFlag>(text->data(), text->size());
    const char* problem = !text                               ? "cannot be read"
                          : doc.HasParseError()               ? rapidjson::GetParseError_En(doc.GetParseError())
                          : !doc.IsObject() || !doc.HasMember("sounds") || !doc["sounds"].IsObject()
                              ? "has no \"sounds\" object"
                              : nullptr;
    if (problem) {
        log(LogLevel::Error, "audio: sound lengths file %s %s; its sounds are decoded instead", path.c_str(), problem);
        return table;
    }
    for (const auto& member : doc["sounds"].GetObject()) {
        const rapidjson::Value& e = member.value;
        if (!e.IsObject() || !e.HasMember("bytes") || !e["bytes"].IsUint64() || !e.HasMember("hash") ||
            !e["hash"].IsString() || !e.HasMember("seconds") || !e["seconds"].IsNumber() ||
            e["seconds"].GetDouble() < 0) {
            log(LogLevel::Error, "audio: sound lengths file %s: entry %s is malformed; that sound is decoded instead",
                path.c_str(), member.name.GetString());
            continue;
        }
        char* end = nullptr;
        const char* hash = e["hash"].GetString();
        Recorded r{e["bytes"].GetUint64(), std::strtoull(hash, &end, 16), e["seconds"].GetDouble()};
        if (end == hash || *end != '\0') {
            log(LogLevel::Error, "audio: sound lengths file %s: entry %s is malformed; that sound is decoded instead",
                path.c_str(), member.name.GetString());
            continue;
        }
        table[member.name.GetString()] = r;
    }
    return table;
}

}  // namespace

std::uint64_t soundContentHash(std::string_view bytes) {
    const size_t whole = bytes.size() / ContentHash::kBlock * ContentHash::kBlock;
    ContentHash content;
    content.addBlocks(bytes.substr(0, whole));
    return content.finish(bytes.substr(whole));
}

double recordedSoundLength(const std::string& fullPath) {
    const std::filesystem::path file(fullPath);
    const std::string folder = file.parent_path().string();
    auto it = tables().find(folder);
    if (it == tables().end()) {
        it = tables().emplace(folder, readTable((file.parent_path() / kSoundLengthsFile).string())).first;
    }
    auto entry = it->second.find(file.filename().string());
    if (entry == it->second.end()) return -1;
    if (entry->second.bytes == 0) return -1;
    std::uint64_t hash = 0;
    if (!hashFile(fullPath, entry->second.bytes, hash) || hash != entry->second.hash) return -1;
    return entry->second.seconds;
}

void forgetSoundLengthTables() { tables().clear(); }

}  // namespace bw
