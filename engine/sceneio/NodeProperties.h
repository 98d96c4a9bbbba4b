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

#include "engine/base/SharedName.h"
#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/sceneio/PropertyKey.h"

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
    bool has(PropertyKey key) { return find(key) != nullptr; }
    // The value of `key`, which then counts as known; null when absent. A known property
    // name is looked up by its number.
    const rapidjson::Value* find(PropertyKey key) {
        const int number = key.number();
        if (number < 0 || (repeatedKnown_ >> number & 1)) return findByName(key.name());
        const uint32_t index = firstOfKnown_[number];
        if (index == kAbsent) return nullptr;
        markKnown(index);
        return &(object_.MemberBegin() + index)->value;
    }
    bool isNumber(PropertyKey key) {
        const rapidjson::Value* v = find(key);
        return v && v->IsNumber();
    }
    const std::string& path() const;
    const std::string& source() const { return *source_; }

    // Each returns true when the key is present and well-typed (and writes `out`); an
    // absent key returns false and leaves `out`; a badly typed one logs a line. An absent
    // key (most reads: each kind asks for every property it knows) costs no call.
    bool readString(PropertyKey key, std::string& out) {
        const rapidjson::Value* v = find(key);
        return v && stringValue(key, *v, out);
    }
    // The same as a view into the file's text, good while this reader's object lives.
    bool readStringView(PropertyKey key, std::string_view& out) {
        const rapidjson::Value* v = find(key);
        return v && stringViewValue(key, *v, out);
    }
    // The same as the shared copy of the name (engine/base/SharedName.h): picture names
    // are kept once anyway, so reading one makes no string of its own.
    bool readSharedName(PropertyKey key, const std::string*& out) {
        std::string_view view;
        if (!readStringView(key, view)) return false;
        out = sharedName(view);
        return true;
    }
    bool readFloat(PropertyKey key, float& out) {
        const rapidjson::Value* v = find(key);
        return v && floatValue(key, *v, out);
    }
    bool readInt(PropertyKey key, int& out) {
        const rapidjson::Value* v = find(key);
        return v && intValue(key, *v, out);
    }
    // An integer within [low, high].
    bool readIntIn(PropertyKey key, int low, int high, int& out) {
        const rapidjson::Value* v = find(key);
        return v && intInValue(key, *v, low, high, out);
    }
    bool readBool(PropertyKey key, bool& out) {
        const rapidjson::Value* v = find(key);
        return v && boolValue(key, *v, out);
    }
    bool readVec2(PropertyKey key, Vec2& out) {
        const rapidjson::Value* v = find(key);
        return v && vec2Value(key, *v, out);
    }
    bool readSize(PropertyKey key, Size& out) {
        const rapidjson::Value* v = find(key);
        return v && sizeValue(key, *v, out);
    }
    // "#rrggbb" or [r, g, b] (0..255).
    bool readColor(PropertyKey key, Color3B& out) {
        const rapidjson::Value* v = find(key);
        return v && colorValue(key, *v, out);
    }
    // One of `choices` (nullptr-terminated); `out` is its index.
    bool readChoice(PropertyKey key, const char* const* choices, int& out) {
        const rapidjson::Value* v = find(key);
        return v && choiceValue(key, *v, choices, out);
    }
    // A reader of an object member ("title": {...}), or nullptr when absent or no object.
    std::unique_ptr<PropertyReader> nested(PropertyKey key) {
        const rapidjson::Value* v = find(key);
        return v ? nestedValue(key, *v) : nullptr;
    }

    // Logs one line about this node: "scene file F: node P: message".
    void fail(const std::string& message) const;
    // Logs every member no read asked for, except `reserved` ones (nullptr-terminated).
    void reportUnknown(const char* const* reserved = nullptr) const;

private:
    void scanMembers();
    // find() by comparing names: for other names, and for a name the object repeats (each
    // copy then counts as known; the first one's value is read).
    const rapidjson::Value* findByName(std::string_view key);
    void markKnown(size_t index) {
        if (index < 64) {
            known_ |= uint64_t{1} << index;
        } else {
            moreKnown_[index - 64] = true;
        }
    }
    bool isKnown(size_t index) const;
    void failKey(PropertyKey key, const char* rule) const;
    // The reads above for a value that is present.
    bool stringValue(PropertyKey key, const rapidjson::Value& v, std::string& out);
    bool stringViewValue(PropertyKey key, const rapidjson::Value& v, std::string_view& out);
    bool floatValue(PropertyKey key, const rapidjson::Value& v, float& out);
    bool intValue(PropertyKey key, const rapidjson::Value& v, int& out);
    bool intInValue(PropertyKey key, const rapidjson::Value& v, int low, int high, int& out);
    bool boolValue(PropertyKey key, const rapidjson::Value& v, bool& out);
    bool vec2Value(PropertyKey key, const rapidjson::Value& v, Vec2& out);
    bool sizeValue(PropertyKey key, const rapidjson::Value& v, Size& out);
    bool colorValue(PropertyKey key, const rapidjson::Value& v, Color3B& out);
    bool choiceValue(PropertyKey key, const rapidjson::Value& v, const char* const* choices, int& out);
    std::unique_ptr<PropertyReader> nestedValue(PropertyKey key, const rapidjson::Value& v);

    static constexpr uint32_t kAbsent = ~uint32_t{0};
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
    // The member index of each known property name (kAbsent when the object has none), and
    // which of those names it holds more than once.
    uint32_t firstOfKnown_[kKnownPropertyCount];
    uint64_t repeatedKnown_ = 0;
    static_assert(kKnownPropertyCount <= 64, "one bit per known property name");
};

// Builds the node (and its children) described by `object`, in file `source`, below the
// node path `parentPath`. Null only when `object` is no JSON object (logged).
std::unique_ptr<Node> buildNode(const rapidjson::Value& object, const std::string& parentPath,
                                const std::string& source);

}  // namespace bw
