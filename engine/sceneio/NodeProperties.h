#pragma once
// Building one node of a scene file from its JSON object: the shared node properties and
// each kind's own. Errors stop the build and name the node path.
#include <rapidjson/document.h>

#include <memory>
#include <string>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"

namespace bw {

class Node;

struct SceneBuildError {
    std::string path;
    std::string message;
};

// Reads typed properties of one node object, remembering the first type error.
class PropertyReader {
public:
    PropertyReader(const rapidjson::Value& object, SceneBuildError& error, std::string path)
        : object_(object), error_(error), path_(std::move(path)) {}

    bool has(const char* key) const { return object_.HasMember(key); }
    bool isNumber(const char* key) const { return has(key) && object_[key].IsNumber(); }
    bool ok() const { return error_.message.empty(); }
    const std::string& path() const { return path_; }

    // Each returns true when the key is present and well-typed (and writes `out`); an
    // absent key returns false and leaves `out`; a badly typed one records an error.
    bool readString(const char* key, std::string& out);
    bool readFloat(const char* key, float& out);
    bool readInt(const char* key, int& out);
    bool readBool(const char* key, bool& out);
    bool readVec2(const char* key, Vec2& out);
    bool readSize(const char* key, Size& out);
    // "#rrggbb" or [r, g, b] (0..255).
    bool readColor(const char* key, Color3B& out);
    // An object member, or nullptr.
    const rapidjson::Value* object(const char* key);
    void fail(const std::string& message);

private:
    const rapidjson::Value& object_;
    SceneBuildError& error_;
    std::string path_;
};

// Builds the node (and its children) described by `object`; nullptr with `error` set.
std::unique_ptr<Node> buildNode(const rapidjson::Value& object, const std::string& parentPath, SceneBuildError& error);

}  // namespace bw
