#include "engine/sceneio/SceneReader.h"

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/sceneio/NodeProperties.h"
#include "engine/scene/Node.h"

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

}  // namespace

std::unique_ptr<Node> loadSceneFromString(const std::string& json, const std::string& sourceName) {
    rapidjson::Document doc;
    // Iterative: deep nesting in a file must not run the parser off the stack.
    doc.Parse<rapidjson::kParseIterativeFlag>(json.data(), json.size());
    if (doc.HasParseError()) {
        log(LogLevel::Error, "scene file %s: malformed JSON at offset %zu: %s", sourceName.c_str(),
            doc.GetErrorOffset(), rapidjson::GetParseError_En(doc.GetParseError()));
        return nullptr;
    }
    if (!doc.IsObject() || !doc.HasMember("root") || !doc["root"].IsObject()) {
        log(LogLevel::Error, "scene file %s: no \"root\" node object", sourceName.c_str());
        return nullptr;
    }
    if (nodeDepth(doc["root"], kMaxSceneDepth) > kMaxSceneDepth) {
        log(LogLevel::Error, "scene file %s: nodes are nested more than %d levels deep; the scene is not loaded",
            sourceName.c_str(), kMaxSceneDepth);
        return nullptr;
    }
    return buildNode(doc["root"], "", sourceName);
}

std::unique_ptr<Node> loadSceneFile(const std::string& name) {
    std::string path = FileUtils::getInstance()->fullPathForFilename(name);
    if (path.empty()) {
        log(LogLevel::Error, "scene file not found: %s", name.c_str());
        return nullptr;
    }
    auto text = readFile(path);
    if (!text) {
        log(LogLevel::Error, "cannot read scene file %s", path.c_str());
        return nullptr;
    }
    return loadSceneFromString(*text, name);
}

}  // namespace bw
