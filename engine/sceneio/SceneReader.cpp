#include "engine/sceneio/SceneReader.h"

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>

#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/sceneio/NodeProperties.h"
#include "engine/scene/Node.h"

namespace bw {

std::unique_ptr<Node> loadSceneFromString(const std::string& json, const std::string& sourceName) {
    rapidjson::Document doc;
    doc.Parse(json.data(), json.size());
    if (doc.HasParseError()) {
        log(LogLevel::Error, "scene file %s: malformed JSON at offset %zu: %s", sourceName.c_str(),
            doc.GetErrorOffset(), rapidjson::GetParseError_En(doc.GetParseError()));
        return nullptr;
    }
    if (!doc.IsObject() || !doc.HasMember("root") || !doc["root"].IsObject()) {
        log(LogLevel::Error, "scene file %s: no \"root\" node object", sourceName.c_str());
        return nullptr;
    }
    SceneBuildError error;
    std::unique_ptr<Node> root = buildNode(doc["root"], "", error);
    if (!root) {
        log(LogLevel::Error, "scene file %s: node %s: %s", sourceName.c_str(),
            error.path.empty() ? "(root)" : error.path.c_str(), error.message.c_str());
        return nullptr;
    }
    return root;
}

std::unique_ptr<Node> loadSceneFile(const std::string& name) {
    std::string path = FileUtils::getInstance().fullPathForFilename(name);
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
