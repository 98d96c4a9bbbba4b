#include "engine/sceneio/NodeProperties.h"

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "engine/base/Log.h"
#include "engine/scene/Node.h"
#include "engine/sceneio/NodeKinds.h"

namespace bw {

PropertyReader::PropertyReader(const rapidjson::Value& object, std::string source, std::string path,
                               std::string prefix)
    : object_(object), source_(std::move(source)), path_(std::move(path)), prefix_(std::move(prefix)) {
    if (!object_.IsObject()) return;
    known_.assign(object_.MemberCount(), false);
    for (auto it = object_.MemberBegin(); it != object_.MemberEnd(); ++it) {
        presentKeys_ |= keyBit(it->name.GetString(), it->name.GetStringLength());
    }
}

// One of 64 bits by a key's length and first letter: a read of a key this object cannot
// hold (most reads: each kind asks for every property it knows) skips the member scan.
uint64_t PropertyReader::keyBit(const char* key, size_t length) {
    return uint64_t{1} << ((length * 7 + static_cast<unsigned char>(length ? key[0] : 0)) & 63);
}

const rapidjson::Value* PropertyReader::find(const char* key) {
    const size_t length = std::strlen(key);
    if (!(presentKeys_ & keyBit(key, length))) return nullptr;
    const rapidjson::Value* first = nullptr;
    size_t i = 0;
    // A repeated key counts as known everywhere; its first value is the one read.
    for (auto it = object_.MemberBegin(); it != object_.MemberEnd(); ++it, ++i) {
        const char* name = it->name.GetString();
        if (it->name.GetStringLength() == length && name[0] == key[0] && std::memcmp(name, key, length) == 0) {
            known_[i] = true;
            if (!first) first = &it->value;
        }
    }
    return first;
}

bool PropertyReader::has(const char* key) { return find(key) != nullptr; }

void PropertyReader::fail(const std::string& message) const {
    log(LogLevel::Error, "scene file %s: node %s: %s%s", source_.c_str(), path_.c_str(), prefix_.c_str(),
        message.c_str());
}

void PropertyReader::reportUnknown(const char* const* reserved) const {
    if (!object_.IsObject()) return;
    size_t i = 0;
    for (auto it = object_.MemberBegin(); it != object_.MemberEnd(); ++it, ++i) {
        if (known_[i]) continue;
        std::string key(it->name.GetString(), it->name.GetStringLength());
        bool skip = false;
        for (const char* const* r = reserved; !skip && r && *r; ++r) skip = key == *r;
        if (!skip) fail("unknown property \"" + key + "\" ignored");
    }
}

bool PropertyReader::readString(const char* key, std::string& out) {
    const rapidjson::Value* found = find(key);
    if (!found) return false;
    const rapidjson::Value& v = *found;
    if (!v.IsString()) {
        fail(std::string("\"") + key + "\" must be a string");
        return false;
    }
    out.assign(v.GetString(), v.GetStringLength());
    return true;
}

bool PropertyReader::readFloat(const char* key, float& out) {
    const rapidjson::Value* found = find(key);
    if (!found) return false;
    const rapidjson::Value& v = *found;
    // Beyond float range a number cannot be converted, so it is refused like a non-number.
    if (!v.IsNumber() || !(std::fabs(v.GetDouble()) <= FLT_MAX)) {
        fail(std::string("\"") + key + "\" must be a number");
        return false;
    }
    out = static_cast<float>(v.GetDouble());
    return true;
}

bool PropertyReader::readInt(const char* key, int& out) {
    const rapidjson::Value* found = find(key);
    if (!found) return false;
    const rapidjson::Value& v = *found;
    if (!v.IsInt()) {
        fail(std::string("\"") + key + "\" must be an integer");
        return false;
    }
    out = v.GetInt();
    return true;
}

bool PropertyReader::readIntIn(const char* key, int low, int high, int& out) {
    int value = 0;
    if (!readInt(key, value)) return false;
    if (value < low || value > high) {
        fail(std::string("\"") + key + "\" must be " + std::to_string(low) + ".." + std::to_string(high));
        return false;
    }
    out = value;
    return true;
}

bool PropertyReader::readBool(const char* key, bool& out) {
    const rapidjson::Value* found = find(key);
    if (!found) return false;
    const rapidjson::Value& v = *found;
    if (!v.IsBool()) {
        fail(std::string("\"") + key + "\" must be true or false");
        return false;
    }
    out = v.GetBool();
    return true;
}

bool PropertyReader::readVec2(const char* key, Vec2& out) {
    const rapidjson::Value* found = find(key);
    if (!found) return false;
    const rapidjson::Value& v = *found;
    auto finite = [](const rapidjson::Value& n) { return n.IsNumber() && std::fabs(n.GetDouble()) <= FLT_MAX; };
    if (!v.IsArray() || v.Size() != 2 || !finite(v[0]) || !finite(v[1])) {
        fail(std::string("\"") + key + "\" must be [x, y]");
        return false;
    }
    out = {static_cast<float>(v[0].GetDouble()), static_cast<float>(v[1].GetDouble())};
    return true;
}

bool PropertyReader::readSize(const char* key, Size& out) {
    Vec2 v;
    if (!readVec2(key, v)) return false;
    if (v.x < 0 || v.y < 0) {
        fail(std::string("\"") + key + "\" must not be negative");
        return false;
    }
    out = {v.x, v.y};
    return true;
}

namespace {

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// "#rrggbb" (either case) into `out`; false for anything else.
bool parseHexColor(const char* text, size_t length, Color3B& out) {
    if (length != 7 || text[0] != '#') return false;
    uint8_t channels[3];
    for (int i = 0; i < 3; ++i) {
        int high = hexDigit(text[1 + 2 * i]), low = hexDigit(text[2 + 2 * i]);
        if (high < 0 || low < 0) return false;
        channels[i] = static_cast<uint8_t>(high * 16 + low);
    }
    out = {channels[0], channels[1], channels[2]};
    return true;
}

}  // namespace

bool PropertyReader::readColor(const char* key, Color3B& out) {
    const rapidjson::Value* found = find(key);
    if (!found) return false;
    const rapidjson::Value& v = *found;
    if (v.IsString()) {
        if (parseHexColor(v.GetString(), v.GetStringLength(), out)) return true;
    } else if (v.IsArray() && v.Size() == 3) {
        bool good = true;
        for (auto& c : v.GetArray()) good = good && c.IsInt() && c.GetInt() >= 0 && c.GetInt() <= 255;
        if (good) {
            out = {static_cast<uint8_t>(v[0].GetInt()), static_cast<uint8_t>(v[1].GetInt()),
                   static_cast<uint8_t>(v[2].GetInt())};
            return true;
        }
    }
    fail(std::string("\"") + key + "\" must be \"#rrggbb\" or [r, g, b]");
    return false;
}

bool PropertyReader::readChoice(const char* key, const char* const* choices, int& out) {
    std::string text;
    if (!readString(key, text)) return false;
    std::string list;
    for (int i = 0; choices[i]; ++i) {
        if (text == choices[i]) {
            out = i;
            return true;
        }
        list += std::string(i ? (choices[i + 1] ? ", " : " or ") : "") + choices[i];
    }
    fail(std::string("\"") + key + "\" must be " + list);
    return false;
}

std::unique_ptr<PropertyReader> PropertyReader::nested(const char* key) {
    const rapidjson::Value* found = find(key);
    if (!found) return nullptr;
    const rapidjson::Value& v = *found;
    if (!v.IsObject()) {
        fail(std::string("\"") + key + "\" must be an object");
        return nullptr;
    }
    return std::make_unique<PropertyReader>(v, source_, path_, prefix_ + key + ": ");
}

std::unique_ptr<Node> buildNode(const rapidjson::Value& object, const std::string& parentPath,
                                const std::string& source) {
    if (!object.IsObject()) {
        log(LogLevel::Error, "scene file %s: node %s: a node must be a JSON object; skipped", source.c_str(),
            parentPath.empty() ? "(root)" : parentPath.c_str());
        return nullptr;
    }
    std::string name;
    if (object.HasMember("name") && object["name"].IsString()) name = object["name"].GetString();
    std::string path = parentPath.empty() ? name : parentPath + "/" + name;
    if (path.empty() || path.back() == '/') path += "(unnamed)";
    PropertyReader p(object, source, path);
    p.readString("name", name);

    std::string kindName = "Node";
    p.readString("kind", kindName);
    const NodeKind* kind = findNodeKind(kindName);
    if (!kind || !kind->create) {
        p.fail("unknown kind \"" + kindName + "\"; loaded as a plain Node");
        kind = findNodeKind("Node");
    }
    std::unique_ptr<Node> node = kind->create(p);
    node->setName(name);

    // Base kinds read first: a widget's own size rule may then override a node's.
    const NodeKind* chain[32];
    int count = 0;
    forEachKindUpward(kind, [&](const NodeKind& k) { chain[count++] = &k; });
    Node* childParent = node.get();
    for (int i = count - 1; i >= 0; --i) {
        if (!chain[i]->read) continue;
        if (Node* inner = chain[i]->read(*node, p)) childParent = inner;
    }

    if (const rapidjson::Value* found = p.find("children")) {
        const rapidjson::Value& children = *found;
        if (!children.IsArray()) {
            p.fail("\"children\" must be an array");
        } else {
            for (const auto& c : children.GetArray()) {
                std::unique_ptr<Node> child = buildNode(c, path, source);
                if (!child) continue;
                int z = child->getLocalZOrder();
                childParent->addChild(std::move(child), z);
            }
        }
    }
    p.reportUnknown();
    return node;
}

}  // namespace bw
