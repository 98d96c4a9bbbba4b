#include "engine/sceneio/SceneReader.h"

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>
#include <rapidjson/reader.h>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <utility>
#include <vector>

#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/sceneio/NodeProperties.h"
#include "engine/scene/Node.h"

namespace bw {
namespace {

// A node at level L of the tree sits at JSON nesting 2L (the file object is 1, the root
// node 2, its "children" array 3, ...), and its property values one deeper. A text nested no
// deeper than this holds no node below the cap.
constexpr int kJsonDepthOfCappedTree = 2 * kMaxSceneDepth + 1;
// The recursive parser is used up to this nesting; deeper texts are read again iteratively.
constexpr int kRecursiveParseDepth = kJsonDepthOfCappedTree + 64;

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

// Hands a reader's events to the document while tracking the nesting, and stops the
// (recursive) reader once it passes `limit`.
class DepthLimitedHandler {
public:
    DepthLimitedHandler(rapidjson::Document& document, int limit) : document_(document), limit_(limit) {}

    bool Null() { return document_.Null(); }
    bool Bool(bool b) { return document_.Bool(b); }
    bool Int(int i) { return document_.Int(i); }
    bool Uint(unsigned i) { return document_.Uint(i); }
    bool Int64(int64_t i) { return document_.Int64(i); }
    bool Uint64(uint64_t i) { return document_.Uint64(i); }
    bool Double(double d) { return document_.Double(d); }
    bool RawNumber(const char* s, rapidjson::SizeType length, bool copy) { return document_.RawNumber(s, length, copy); }
    bool String(const char* s, rapidjson::SizeType length, bool copy) { return document_.String(s, length, copy); }
    bool Key(const char* s, rapidjson::SizeType length, bool copy) { return document_.Key(s, length, copy); }
    bool StartObject() { return enter() && document_.StartObject(); }
    bool EndObject(rapidjson::SizeType members) {
        --depth_;
        return document_.EndObject(members);
    }
    bool StartArray() { return enter() && document_.StartArray(); }
    bool EndArray(rapidjson::SizeType elements) {
        --depth_;
        return document_.EndArray(elements);
    }

    bool stopped() const { return stopped_; }
    int deepest() const { return deepest_; }

private:
    bool enter() {
        if (++depth_ > limit_) {
            stopped_ = true;
            return false;
        }
        deepest_ = std::max(deepest_, depth_);
        return true;
    }

    rapidjson::Document& document_;
    const int limit_;
    int depth_ = 0;
    int deepest_ = 0;
    bool stopped_ = false;
};

// Parses `text` (which it overwrites: strings are decoded in place and the document points
// into it) into `document`. Returns the nesting depth, or -1 when the text nests deeper than
// the recursive reader goes; `result` holds any parse error.
int parseInPlace(std::string& text, rapidjson::Document& document, rapidjson::ParseResult& result) {
    DepthLimitedHandler handler(document, kRecursiveParseDepth);
    rapidjson::GenericInsituStringStream<rapidjson::UTF8<>> stream(text.data());
    auto generate = [&](rapidjson::Document& target) {
        rapidjson::Reader reader;
        result = reader.Parse<rapidjson::kParseInsituFlag>(stream, handler);
        return !result.IsError();
    };
    document.Populate(generate);
    if (handler.stopped()) return -1;
    return handler.deepest();
}

std::unique_ptr<Node> buildTree(const rapidjson::Document& doc, bool checkDepth, const std::string& sourceName) {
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

// The scene of an untouched `text`, read iteratively: deep nesting cannot run this reader
// off the stack.
std::unique_ptr<Node> loadIteratively(const std::string& text, const std::string& sourceName) {
    rapidjson::Document doc;
    doc.Parse<rapidjson::kParseIterativeFlag>(text.data(), text.size());
    if (doc.HasParseError()) {
        logParseError(sourceName, rapidjson::ParseResult(doc.GetParseError(), doc.GetErrorOffset()));
        return nullptr;
    }
    return buildTree(doc, true, sourceName);
}

// The scene of `text`, parsed in place (so `text` is overwritten). Null with `needsCopy` set
// when the text nests deeper than this reader recurses: the caller then reads an untouched
// copy with loadIteratively().
std::unique_ptr<Node> loadInPlace(std::string& text, const std::string& sourceName, bool& needsCopy) {
    needsCopy = false;
    rapidjson::Document doc;
    rapidjson::ParseResult result;
    const int depth = parseInPlace(text, doc, result);
    if (depth < 0) {
        needsCopy = true;
        return nullptr;
    }
    if (result.IsError()) {
        logParseError(sourceName, result);
        return nullptr;
    }
    return buildTree(doc, depth > kJsonDepthOfCappedTree, sourceName);
}

// The whole file at `path`, or nullopt when it cannot be read.
std::optional<std::string> readWholeFile(const std::string& path) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return std::nullopt;
    std::string bytes;
    const long size = std::fseek(file, 0, SEEK_END) == 0 ? std::ftell(file) : -1;
    if (size > 0) bytes.resize(static_cast<size_t>(size));
    std::rewind(file);
    bytes.resize(std::fread(bytes.data(), 1, bytes.size(), file));
    // The size is a hint: read on to the end (a file that grew, or one without a size).
    char chunk[4096];
    for (size_t n; (n = std::fread(chunk, 1, sizeof chunk, file)) > 0;) bytes.append(chunk, n);
    const bool good = !std::ferror(file);
    std::fclose(file);
    if (!good) return std::nullopt;
    return bytes;
}

}  // namespace

std::unique_ptr<Node> loadSceneFromString(const std::string& json, const std::string& sourceName) {
    std::string text = json;
    bool needsCopy = false;
    std::unique_ptr<Node> root = loadInPlace(text, sourceName, needsCopy);
    return needsCopy ? loadIteratively(json, sourceName) : std::move(root);
}

std::unique_ptr<Node> loadSceneFile(const std::string& name) {
    std::string path = FileUtils::getInstance()->fullPathForFilename(name);
    if (path.empty()) {
        log(LogLevel::Error, "scene file not found: %s", name.c_str());
        return nullptr;
    }
    auto text = readWholeFile(path);
    if (!text) {
        log(LogLevel::Error, "cannot read scene file %s", path.c_str());
        return nullptr;
    }
    // Parsing in place leaves the text unusable for the rare file that needs the other
    // reader; that file is simply read again.
    bool needsCopy = false;
    std::unique_ptr<Node> root = loadInPlace(*text, name, needsCopy);
    if (!needsCopy) return root;
    text = readWholeFile(path);
    if (!text) {
        log(LogLevel::Error, "cannot read scene file %s", path.c_str());
        return nullptr;
    }
    return loadIteratively(*text, name);
}

}  // namespace bw
