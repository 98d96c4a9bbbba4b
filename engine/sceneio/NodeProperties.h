#pragma once
// Building the nodes of a scene file from their JSON objects. A property that is unknown
// or of the wrong type logs one line naming the file, the node path and the property, and
// is skipped; the rest of the node and of the file still loads.
#include <rapidjson/document.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"

namespace bw {

class Node;

// Reads typed properties of one node object and remembers which keys were asked for.
class PropertyReader {
public:
    // `source` names the file and `path` the node in error lines; `prefix` names a nested
    // object ("title: ").
    PropertyReader(const rapidjson::Value& object, std::string source, std::string path, std::string prefix = {});

    // True when the key is present; either way the key counts as known.
    bool has(const char* key);
    // The value of `key`, which then counts as known; null when absent.
    const rapidjson::Value* find(const char* key);
    bool isNumber(const char* key) {
        const rapidjson::Value* v = find(key);
        return v && v->IsNumber();
    }
    const std::string& path() const { return path_; }
    const std::string& source() const { return source_; }

    // Each returns true when the key is present and well-typed (and writes `out`); an
    // absent key returns false and leaves `out`; a badly typed one logs a line.
    bool readString(const char* key, std::string& out);
    bool readFloat(const char* key, float& out);
    bool readInt(const char* key, int& out);
    // An integer within [low, high].
    bool readIntIn(const char* key, int low, int high, int& out);
    bool readBool(const char* key, bool& out);
    bool readVec2(const char* key, Vec2& out);
    bool readSize(const char* key, Size& out);
    // "#rrggbb" or [r, g, b] (0..255).
    bool readColor(const char* key, Color3B& out);
    // One of `choices` (nullptr-terminated); `out` is its index.
    bool readChoice(const char* key, const char* const* choices, int& out);
    // A reader of an object member ("title": {...}), or nullptr when absent or no object.
    std::unique_ptr<PropertyReader> nested(const char* key);

    // Logs one line about this node: "scene file F: node P: message".
    void fail(const std::string& message) const;
    // Logs every member no read asked for, except `reserved` ones (nullptr-terminated).
    void reportUnknown(const char* const* reserved = nullptr) const;

private:

    const rapidjson::Value& object_;
    std::string source_;
    std::string path_;
    std::string prefix_;
    static uint64_t keyBit(const char* key, size_t length);

    // One flag per member of the object, in member order: asked for by a read.
    std::vector<bool> known_;
    uint64_t presentKeys_ = 0;  // keyBit of every member
};

// Builds the node (and its children) described by `object`, in file `source`, below the
// node path `parentPath`. Null only when `object` is no JSON object (logged).
std::unique_ptr<Node> buildNode(const rapidjson::Value& object, const std::string& parentPath,
                                const std::string& source);

}  // namespace bw
