#include "engine/sceneio/SceneReader.h"

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>
#include <rapidjson/reader.h>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <bit>
#include <atomic>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/base/FileUtils.h"
#include "engine/base/DepthLimitedBuilder.h"
#include "engine/base/Log.h"
#include "engine/base/World.h"
#include "engine/sceneio/NodeProperties.h"
#include "engine/sceneio/ParsedScene.h"
#include "engine/scene/Node.h"

namespace bw {
namespace {

// A node at level L of the tree sits at JSON nesting 2L (the file object is 1, the root
// node 2, its "children" array 3, ...), and its property values one deeper. A text nested no
// deeper than this holds no node below the cap.
constexpr int kJsonDepthOfCappedTree = 2 * kMaxSceneDepth + 1;
// The recursive parser is used up to this nesting; deeper texts are read again iteratively.
constexpr int kRecursiveParseDepth = kJsonDepthOfCappedTree + 64;
constexpr size_t kParseStackBytes = 64 * 1024;

// A document whose parse stack, like its values, lives in a memory pool: with the pools
// reused between loads, a parse asks the heap for nothing.
using SceneDocument =
    rapidjson::GenericDocument<rapidjson::UTF8<>, rapidjson::MemoryPoolAllocator<>, rapidjson::MemoryPoolAllocator<>>;

// Readable bytes after a scene text's NUL, so its whitespace and strings can be scanned 16
// bytes at a time without reading past the buffer.
constexpr size_t kTextPadding = 16;

// A scene text read in place: a type of its own, so that the reader's whitespace skip (half
// of a pretty-printed file is whitespace) and string scan can take whole runs at once.
struct SceneText : rapidjson::GenericInsituStringStream<rapidjson::UTF8<>> {
    using GenericInsituStringStream::GenericInsituStringStream;
};

bool isJsonSpace(char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t'; }

// The first byte at or after `p` that is no JSON whitespace; the text ends in a NUL
// followed by kTextPadding readable bytes.
const char* skipWhitespace(const char* p) {
    if (!isJsonSpace(*p)) return p;
#if defined(__SSE2__)
    const __m128i space = _mm_set1_epi8(' '), newline = _mm_set1_epi8('\n'), ret = _mm_set1_epi8('\r'),
                  tab = _mm_set1_epi8('\t');
    // The NUL stops the search, so no load starts past it.
    for (;; p += 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const __m128i blank = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(bytes, space), _mm_cmpeq_epi8(bytes, newline)),
                                           _mm_or_si128(_mm_cmpeq_epi8(bytes, ret), _mm_cmpeq_epi8(bytes, tab)));
        const unsigned other = static_cast<unsigned>(_mm_movemask_epi8(blank)) ^ 0xFFFFu;
        if (other) return p + std::countr_zero(other);
    }
#else
    while (isJsonSpace(*p)) ++p;
    return p;
#endif
}

// The number of bytes from `p` up to the first quote, backslash or control character (the
// text's NUL is one): the plain part of a string. The same padding rule holds.
size_t plainRun(const char* p) {
    const char* start = p;
#if defined(__SSE2__)
    const __m128i quote = _mm_set1_epi8('"'), backslash = _mm_set1_epi8('\\'), lastControl = _mm_set1_epi8(0x1F);
    for (;; p += 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        // A control character is one no greater than 0x1F, compared without sign.
        const __m128i control = _mm_cmpeq_epi8(_mm_min_epu8(bytes, lastControl), bytes);
        const __m128i stop =
            _mm_or_si128(control, _mm_or_si128(_mm_cmpeq_epi8(bytes, quote), _mm_cmpeq_epi8(bytes, backslash)));
        const unsigned found = static_cast<unsigned>(_mm_movemask_epi8(stop));
        if (found) return static_cast<size_t>(p - start) + std::countr_zero(found);
    }
#else
    while (static_cast<unsigned char>(*p) >= 0x20 && *p != '"' && *p != '\\') ++p;
    return static_cast<size_t>(p - start);
#endif
}

}  // namespace
}  // namespace bw

// The reader's whitespace skip for scene texts.
template <>
inline void rapidjson::SkipWhitespace(bw::SceneText& is) {
    is.src_ = const_cast<char*>(bw::skipWhitespace(is.src_));
}

// The reader keeps a scene text's position in a local copy while it parses, as it does
// for its own in-place stream.
template <>
struct rapidjson::StreamTraits<bw::SceneText> {
    enum { copyOptimization = 1 };
};

// The reader's string scan for scene texts: the plain part of a string is taken as a
// whole (moved down over the room earlier escapes freed), and the reader handles the rest
// one character at a time as before.
template <>
template <>
inline void rapidjson::GenericReader<rapidjson::UTF8<>, rapidjson::UTF8<>, rapidjson::CrtAllocator>::
    ScanCopyUnescapedString<bw::SceneText, bw::SceneText>(bw::SceneText& is, bw::SceneText& os) {
    const size_t n = bw::plainRun(is.src_);
    if (os.dst_ != is.src_) std::memmove(os.dst_, is.src_, n);
    is.src_ += n;
    os.dst_ += n;
}

namespace bw {
namespace {

// The number of node levels below `root` through "children" arrays, counted without
// recursion and stopping once past `limit` (the builder and the tree walks recurse per level).
int nodeDepth(const rapidjson::Value& root, int limit) {
    std::vector<std::pair<const rapidjson::Value*, int>> pending = {{&root, 1}};
    int deepest = 0;
    while (!pending.empty()) {
        auto [node, depth] = pending.back();
        pending.pop_back();
        deepest = std::max(deepest, depth);
        if (deepest > limit) break;
        if (!node->IsObject()) continue;
        auto children = node->FindMember("children");
        if (children == node->MemberEnd() || !children->value.IsArray()) continue;
        for (const auto& child : children->value.GetArray()) pending.push_back({&child, depth + 1});
    }
    return deepest;
}

// Parses the NUL-terminated `text` (which it overwrites: strings are decoded in place and
// the document points into it; kTextPadding readable bytes must follow the NUL) into
// `document`. Returns the nesting depth, or -1 when the text nests deeper than the
// recursive reader goes; `result` holds any parse error.
int parseInPlace(char* text, SceneDocument& document, rapidjson::ParseResult& result) {
    DepthLimitedBuilder<SceneDocument> handler(document, kRecursiveParseDepth);
    SceneText stream(text);
    auto generate = [&](SceneDocument& target) {
        rapidjson::Reader reader;
        result = reader.Parse<rapidjson::kParseInsituFlag>(stream, handler);
        return !result.IsError();
    };
    document.Populate(generate);
    if (handler.stopped()) return -1;
    return handler.deepest();
}

std::unique_ptr<Node> buildTree(const rapidjson::Value& doc, bool checkDepth, const std::string& sourceName) {
    if (!doc.IsObject() || !doc.HasMember("root") || !doc["root"].IsObject()) {
        log(LogLevel::Error, "scene file %s: no \"root\" node object", sourceName.c_str());
        return nullptr;
    }
    if (checkDepth && nodeDepth(doc["root"], kMaxSceneDepth) > kMaxSceneDepth) {
        log(LogLevel::Error, "scene file %s: nodes are nested more than %d levels deep; the scene is not loaded",
            sourceName.c_str(), kMaxSceneDepth);
        return nullptr;
    }
    return buildNode(doc["root"], "", sourceName);
}

void logParseError(const std::string& sourceName, const rapidjson::ParseResult& result) {
    log(LogLevel::Error, "scene file %s: malformed JSON at offset %zu: %s", sourceName.c_str(), result.Offset(),
        rapidjson::GetParseError_En(result.Code()));
}

// The scene of a document parseInPlace() filled in, nested `depth` deep (not -1).
std::unique_ptr<Node> buildParsed(const SceneDocument& doc, const rapidjson::ParseResult& result, int depth,
                                  const std::string& sourceName) {
    if (result.IsError()) {
        logParseError(sourceName, result);
        return nullptr;
    }
    return buildTree(doc, depth > kJsonDepthOfCappedTree, sourceName);
}

// The scene of an untouched `text`, read iteratively: deep nesting cannot run this reader
// off the stack.
std::unique_ptr<Node> loadIteratively(std::string_view text, const std::string& sourceName) {
    rapidjson::Document doc;
    doc.Parse<rapidjson::kParseIterativeFlag>(text.data(), text.size());
    if (doc.HasParseError()) {
        logParseError(sourceName, rapidjson::ParseResult(doc.GetParseError(), doc.GetErrorOffset()));
        return nullptr;
    }
    return buildTree(doc, true, sourceName);
}

// Memory one load reuses from the last: the file's text and the first block of its
// document. The game builds the same handful of files again and again, and fresh blocks of
// that size cost more to fault in than to parse.
class LoadBuffers {
public:
    // The document's values (about as many bytes as the text) and its parse stack.
    static constexpr size_t kValueBytes = 256 * 1024;
    static constexpr size_t kPoolBytes = kValueBytes + kParseStackBytes;

    // The buffers, or nullptr while another load uses them (a node kind that loads a file
    // of its own, or a load on another thread): that load then takes fresh memory. One
    // process-wide set, not one per thread: the first use of a thread_local with a
    // destructor takes the dynamic loader's lock, and a library still loading in the
    // background holds that lock for milliseconds.
    static LoadBuffers* acquire() {
        static LoadBuffers buffers;
        if (buffers.busy_.exchange(true, std::memory_order_acquire)) return nullptr;
        return &buffers;
    }
    void release() { busy_.store(false, std::memory_order_release); }

    std::string text;
    char* pool() {
        if (!pool_) pool_ = std::make_unique<char[]>(kPoolBytes);
        return pool_.get();
    }

private:
    std::unique_ptr<char[]> pool_;
    std::atomic<bool> busy_{false};
};

// The scene of `text`, parsed in place (so `text` is overwritten). Null with `needsCopy` set
// when the text nests deeper than this reader recurses: the caller then reads an untouched
// copy with loadIteratively().
std::unique_ptr<Node> loadInPlace(char* text, char* pool, const std::string& sourceName, bool& needsCopy) {
    needsCopy = false;
    std::optional<rapidjson::MemoryPoolAllocator<>> values, stack;
    if (pool) {
        values.emplace(pool, LoadBuffers::kValueBytes);
        stack.emplace(pool + LoadBuffers::kValueBytes, kParseStackBytes);
    } else {
        values.emplace();
        stack.emplace();
    }
    SceneDocument doc(&*values, kParseStackBytes / 2, &*stack);
    rapidjson::ParseResult result;
    const int depth = parseInPlace(text, doc, result);
    if (depth < 0) {
        needsCopy = true;
        return nullptr;
    }
    return buildParsed(doc, result, depth, sourceName);
}

// The whole file at `path` into the start of `bytes`, followed by a NUL and at least
// kTextPadding more bytes; `length` is the file's size. `bytes` only ever grows, so a
// buffer reused between loads is neither refilled with zeros nor reallocated for a file
// no larger than the last. False when the file cannot be read.
bool readWholeFile(const std::string& path, std::string& bytes, size_t& length) {
    const bool good = readFileInto(path, bytes, length, 1 + kTextPadding);
    bytes[length] = '\0';
    return good;
}

// The scene in the file at `path`; `unreadable` is set (and nothing logged) when the file
// cannot be read at all.
std::unique_ptr<Node> loadFile(const std::string& path, const std::string& name, std::string& text, char* pool,
                               bool& unreadable) {
    size_t length = 0;
    unreadable = !readWholeFile(path, text, length);
    if (unreadable) return nullptr;
    // Parsing in place leaves the text unusable for the rare file that needs the other
    // reader; that file is simply read again.
    bool needsCopy = false;
    std::unique_ptr<Node> root = loadInPlace(text.data(), pool, name, needsCopy);
    if (!needsCopy) return root;
    if (!readWholeFile(path, text, length)) {
        log(LogLevel::Error, "cannot read scene file %s", path.c_str());
        return nullptr;
    }
    return loadIteratively(std::string_view(text.data(), length), name);
}

// Where each scene file was found along the search paths, so that building the same scene
// again opens its files without probing every search path first. Kept while the search
// paths and the resource root stay as they were; a remembered file that cannot be read is
// looked up afresh.
class ScenePaths {
public:
    static ScenePaths& instance() {
        static ScenePaths* paths = [] {
            auto* made = new ScenePaths();
            registerReset("scene file paths", [made] { made->found_.clear(); });
            return made;
        }();
        return *paths;
    }

    // The file's path ("" when it exists nowhere); `remembered` tells whether it came from
    // an earlier lookup.
    std::string find(const std::string& name, bool& remembered) {
        const FileUtils* files = FileUtils::getInstance();
        if (files->getSearchPaths() != searchPaths_ || files->getResourceRoot() != root_) {
            found_.clear();
            searchPaths_ = files->getSearchPaths();
            root_ = files->getResourceRoot();
        }
        auto it = found_.find(name);
        remembered = it != found_.end();
        if (remembered) return it->second;
        std::string path = files->fullPathForFilename(name);
        if (!path.empty()) found_.emplace(name, path);
        return path;
    }
    void forget(const std::string& name) { found_.erase(name); }

private:
    std::vector<std::string> searchPaths_;
    std::string root_;
    std::unordered_map<std::string, std::string> found_;
};

}  // namespace

// A parse of its own: its own text and memory (the reused LoadBuffers are the loads'), made
// on whichever thread reads the file ahead. The document's values and parse stack share one
// block sized from the file, instead of a fresh chunk of the pool's default size each.
struct ParsedScene::Parse {
    // The parse stack seldom holds more than a few hundred values; it grows when it must.
    static constexpr size_t kStackBytes = 8 * 1024;

    std::string text;
    std::unique_ptr<char[]> pool;
    std::optional<rapidjson::MemoryPoolAllocator<>> values, stack;
    std::optional<SceneDocument> doc;
    rapidjson::ParseResult result;
    int depth = -1;  // stays -1 when the file could not be read or nests too deep

    void run(const std::string& path) {
        size_t length = 0;
        if (!readWholeFile(path, text, length)) return;
        // The values take a little more room than the text they point into.
        const size_t valueBytes = (length + length / 2 + 1024) & ~size_t{7};
        pool.reset(new char[valueBytes + kStackBytes]);
        values.emplace(pool.get(), valueBytes);
        stack.emplace(pool.get() + valueBytes, kStackBytes);
        doc.emplace(&*values, kStackBytes / 2, &*stack);
        depth = parseInPlace(text.data(), *doc, result);
    }
};

ParsedScene::ParsedScene(std::string path) : path_(std::move(path)), parse_(std::make_unique<Parse>()) {
    parse_->run(path_);
}

ParsedScene::~ParsedScene() = default;

bool ParsedScene::usable() const { return parse_->depth >= 0; }

std::unique_ptr<Node> ParsedScene::build(const std::string& name) {
    return buildParsed(*parse_->doc, parse_->result, parse_->depth, name);
}

std::string findSceneFile(const std::string& name) {
    bool remembered = false;
    return ScenePaths::instance().find(name, remembered);
}

std::unique_ptr<Node> loadSceneFromString(const std::string& json, const std::string& sourceName) {
    std::string text(json.size() + 1 + kTextPadding, '\0');
    std::copy(json.begin(), json.end(), text.begin());
    bool needsCopy = false;
    std::unique_ptr<Node> root = loadInPlace(text.data(), nullptr, sourceName, needsCopy);
    return needsCopy ? loadIteratively(json, sourceName) : std::move(root);
}

std::unique_ptr<Node> loadSceneFile(const std::string& name) {
    bool remembered = false;
    const std::string path = ScenePaths::instance().find(name, remembered);
    std::unique_ptr<ParsedScene> prefetched = takePrefetchedScene(name, path);
    if (path.empty()) {
        log(LogLevel::Error, "scene file not found: %s", name.c_str());
        return nullptr;
    }
    if (prefetched && prefetched->usable()) return prefetched->build(name);
    bool unreadable = false;
    std::unique_ptr<Node> root;
    if (LoadBuffers* buffers = LoadBuffers::acquire()) {
        struct Release {
            LoadBuffers* buffers;
            ~Release() { buffers->release(); }
        } release{buffers};
        root = loadFile(path, name, buffers->text, buffers->pool(), unreadable);
    } else {
        std::string text;
        root = loadFile(path, name, text, nullptr, unreadable);
    }
    if (!unreadable) return root;
    if (remembered) {
        // Moved or removed since it was found: look for it again.
        ScenePaths::instance().forget(name);
        return loadSceneFile(name);
    }
    log(LogLevel::Error, "cannot read scene file %s", path.c_str());
    return nullptr;
}

}  // namespace bw
