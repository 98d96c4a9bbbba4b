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

// FNV-1a over `bytes` (a multiple of eight long) taken as little-endian words.
std::uint64_t hashWords(std::uint64_t hash, std::string_view bytes) {
    for (size_t i = 0; i + 8 <= bytes.size(); i += 8) {
        std::uint64_t word;
        std::memcpy(&word, bytes.data() + i, sizeof word);
        if constexpr (std::endian::native == std::endian::big) word = __builtin_bswap64(word);
        hash = (hash ^ word) * kHashPrime;
    }
    return hash;
}

// FNV-1a over the last few bytes, one by one.
std::uint64_t hashTail(std::uint64_t hash, std::string_view bytes) {
    for (unsigned char c : bytes) hash = (hash ^ c) * kHashPrime;
    return hash;
}

// The content hash of the file at `path`, read in pieces of one buffer, so a music file is
// never in memory whole; false when it cannot be read or is not `expectedSize` bytes long.
bool hashFile(const std::string& path, std::uint64_t expectedSize, std::uint64_t& hash) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return false;
    char buffer[65536];  // a multiple of eight: every piece but the last is whole words
    std::uint64_t total = 0;
    hash = kHashStart;
    for (;;) {
        const size_t n = std::fread(buffer, 1, sizeof buffer, file);
        total += n;
        if (n < sizeof buffer) {
            const size_t whole = n / 8 * 8;
            hash = hashTail(hashWords(hash, {buffer, whole}), {buffer + whole, n - whole});
            break;
        }
        hash = hashWords(hash, {buffer, n});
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
    const size_t whole = bytes.size() / 8 * 8;
    return hashTail(hashWords(kHashStart, bytes.substr(0, whole)), bytes.substr(whole));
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
