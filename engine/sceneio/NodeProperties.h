#pragma once
// Building the nodes of a scene file from their JSON objects. A property that is unknown
// or of the wrong type logs one line naming the file, the node path and the property, and
// is skipped; the rest of the node and of the file still loads.
#include <rapidjson/document.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"

namespace bw {

class Node;

// Where a node sits in its file, for error lines: its name and its parent's link. The
// slash-joined path is only made when a line is logged.
struct NodePathLink {
    const NodePathLink* parent = nullptr;
    std::string_view name;
    // For a link without parent: the path its node hangs below ("" for a file's root).
    const std::string* base = nullptr;
};

// Reads typed properties of one node object and remembers which keys were asked for.
class PropertyReader {
public:
    // `source` names the file and `path` the node in error lines; `prefix` names a nested
    // object ("title: ").
    PropertyReader(const rapidjson::Value& object, std::string source, std::string path, std::string prefix = {});
    // The same for the builder: `source` and `link` outlive the reader, and the path is
    // made from `link` only when a line needs it.
    PropertyReader(const rapidjson::Value& object, const std::string& source, const NodePathLink& link);

    // True when the key is present; either way the key counts as known.
    bool has(std::string_view key) { return find(key) != nullptr; }
    // The value of `key`, which then counts as known; null when absent. Most reads ask for
    // a key the object does not hold, which one bit tells here.
    const rapidjson::Value* find(std::string_view key) {
        const uint64_t bit = uint64_t{1} << keySlot(key.data(), key.size());
        return (presentSlots_ & bit) ? findPresent(key, bit) : nullptr;
    }
    bool isNumber(std::string_view key) {
        const rapidjson::Value* v = find(key);
        return v && v->IsNumber();
    }
    const std::string& path() const;
    const std::string& source() const { return *source_; }

    // Each returns true when the key is present and well-typed (and writes `out`); an
    // absent key returns false and leaves `out`; a badly typed one logs a line.
    bool readString(std::string_view key, std::string& out);
    // The same as a view into the file's text, good while this reader's object lives.
    bool readStringView(std::string_view key, std::string_view& out);
    bool readFloat(std::string_view key, float& out);
    bool readInt(std::string_view key, int& out);
    // An integer within [low, high].
    bool readIntIn(std::string_view key, int low, int high, int& out);
    bool readBool(std::string_view key, bool& out);
    bool readVec2(std::string_view key, Vec2& out);
    bool readSize(std::string_view key, Size& out);
    // "#rrggbb" or [r, g, b] (0..255).
    bool readColor(std::string_view key, Color3B& out);
    // One of `choices` (nullptr-terminated); `out` is its index.
    bool readChoice(std::string_view key, const char* const* choices, int& out);
    // A reader of an object member ("title": {...}), or nullptr when absent or no object.
    std::unique_ptr<PropertyReader> nested(std::string_view key);

    // Logs one line about this node: "scene file F: node P: message".
    void fail(const std::string& message) const;
    // Logs every member no read asked for, except `reserved` ones (nullptr-terminated).
    void reportUnknown(const char* const* reserved = nullptr) const;

private:
    void scanMembers();
    void markKnown(size_t index);
    bool isKnown(size_t index) const;
    void failKey(std::string_view key, const char* rule) const;
    // One of 64 slots by a key's length and first two letters.
    static unsigned keySlot(const char* key, size_t length) {
        const unsigned first = length ? static_cast<unsigned char>(key[0]) : 0;
        const unsigned second = length > 1 ? static_cast<unsigned char>(key[1]) : 0;
        return static_cast<unsigned>(length * 7 + first + second * 3) & 63;
    }
    // find() for a key whose slot holds a member.
    const rapidjson::Value* findPresent(std::string_view key, uint64_t bit);

    const rapidjson::Value& object_;
    // Owned copies for readers made from strings; the builder's point at its own.
    std::string ownSource_;
    const std::string* source_ = &ownSource_;
    const NodePathLink* link_ = nullptr;
    mutable std::string path_;
    mutable bool pathMade_ = false;
    std::string prefix_;

    // One flag per member of the object, in member order: asked for by a read. The first
    // 64 are bits; larger objects keep the rest in `moreKnown_`.
    uint64_t known_ = 0;
    std::vector<bool> moreKnown_;
    // Members by one of 64 slots of their key (keySlot): a read of a key this object
    // cannot hold (most reads: each kind asks for every property it knows) looks at no
    // member, and one whose slot holds a single member compares that member only.
    uint64_t presentSlots_ = 0;
    uint64_t sharedSlots_ = 0;  // slots of more than one member (searched in full)
    uint8_t memberOfSlot_[64];
};

// Builds the node (and its children) described by `object`, in file `source`, below the
// node path `parentPath`. Null only when `object` is no JSON object (logged).
std::unique_ptr<Node> buildNode(const rapidjson::Value& object, const std::string& parentPath,
                                const std::string& source);

}  // namespace bw
