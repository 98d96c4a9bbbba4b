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

// The whole file, or nothing when it cannot be read or is not `expectedSize` bytes long
// (0: any size).
std::optional<std::string> readWhole(const std::string& path, std::uint64_t expectedSize = 0) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return std::nullopt;
    std::string bytes;
    if (expectedSize > 0) {
        // One read into a buffer of the recorded size; one byte more shows a longer file.
        bytes.resize(expectedSize + 1);
        bytes.resize(std::fread(bytes.data(), 1, bytes.size(), file));
    } else {
        char buffer[65536];
        size_t n = 0;
        while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0) bytes.append(buffer, n);
    }
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (failed || (expectedSize > 0 && bytes.size() != expectedSize)) return std::nullopt;
    return bytes;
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
    constexpr std::uint64_t kPrime = 0x100000001b3ULL;
    std::uint64_t hash = 0xcbf29ce484222325ULL;
    size_t i = 0;
    for (; i + 8 <= bytes.size(); i += 8) {
        std::uint64_t word;
        std::memcpy(&word, bytes.data() + i, sizeof word);
        if constexpr (std::endian::native == std::endian::big) word = __builtin_bswap64(word);
        hash = (hash ^ word) * kPrime;
    }
    for (; i < bytes.size(); ++i) hash = (hash ^ static_cast<unsigned char>(bytes[i])) * kPrime;
    return hash;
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
    std::optional<std::string> bytes = readWhole(fullPath, entry->second.bytes);
    if (!bytes || soundContentHash(*bytes) != entry->second.hash) return -1;
    return entry->second.seconds;
}

void forgetSoundLengthTables() { tables().clear(); }

}  // namespace bw
