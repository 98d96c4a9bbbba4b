#include "engine/sceneio/NodeProperties.h"

#include <cfloat>
#include <cmath>

#include <cstdio>
#include <functional>
#include <unordered_map>

#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"
#include "engine/sceneio/WidgetProperties.h"

namespace bw {

void PropertyReader::fail(const std::string& message) {
    if (error_.message.empty()) {
        error_.path = path_;
        error_.message = message;
    }
}

bool PropertyReader::readString(const char* key, std::string& out) {
    if (!has(key)) return false;
    const auto& v = object_[key];
    if (!v.IsString()) {
        fail(std::string("\"") + key + "\" must be a string");
        return false;
    }
    out.assign(v.GetString(), v.GetStringLength());
    return true;
}

bool PropertyReader::readFloat(const char* key, float& out) {
    if (!has(key)) return false;
    const auto& v = object_[key];
    // Beyond float range a number cannot be converted, so it is refused like a non-number.
    if (!v.IsNumber() || !(std::fabs(v.GetDouble()) <= FLT_MAX)) {
        fail(std::string("\"") + key + "\" must be a number");
        return false;
    }
    out = static_cast<float>(v.GetDouble());
    return true;
}

bool PropertyReader::readInt(const char* key, int& out) {
    if (!has(key)) return false;
    const auto& v = object_[key];
    if (!v.IsInt()) {
        fail(std::string("\"") + key + "\" must be an integer");
        return false;
    }
    out = v.GetInt();
    return true;
}

bool PropertyReader::readBool(const char* key, bool& out) {
    if (!has(key)) return false;
    const auto& v = object_[key];
    if (!v.IsBool()) {
        fail(std::string("\"") + key + "\" must be true or false");
        return false;
    }
    out = v.GetBool();
    return true;
}

bool PropertyReader::readVec2(const char* key, Vec2& out) {
    if (!has(key)) return false;
    const auto& v = object_[key];
    if (!v.IsArray() || v.Size() != 2 || !v[0].IsNumber() || !v[1].IsNumber()) {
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

bool PropertyReader::readColor(const char* key, Color3B& out) {
    if (!has(key)) return false;
    const auto& v = object_[key];
    if (v.IsString()) {
        unsigned r, g, b;
        if (v.GetStringLength() == 7 && std::sscanf(v.GetString(), "#%02x%02x%02x", &r, &g, &b) == 3) {
            out = {static_cast<uint8_t>(r), static_cast<uint8_t>(g), static_cast<uint8_t>(b)};
            return true;
        }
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

const rapidjson::Value* PropertyReader::object(const char* key) {
    if (!has(key)) return nullptr;
    const auto& v = object_[key];
    if (!v.IsObject()) {
        fail(std::string("\"") + key + "\" must be an object");
        return nullptr;
    }
    return &v;
}

namespace {

void applyNodeProperties(Node& node, PropertyReader& p) {
    std::string text;
    float f = 0;
    int i = 0;
    bool b = false;
    Vec2 v;
    Size s;
    Color3B c;
    if (p.readInt("tag", i)) node.setTag(i);
    if (p.readSize("size", s)) node.setContentSize(s);
    if (p.readVec2("anchor", v)) node.setAnchorPoint(v);
    if (p.readVec2("position", v)) node.setPosition(v);
    if (p.isNumber("scale")) {
        if (p.readFloat("scale", f)) node.setScale(f);
    } else if (p.readVec2("scale", v)) {
        node.setScale(v.x, v.y);
    }
    if (p.readFloat("rotation", f)) node.setRotation(f);
    if (p.readInt("opacity", i)) {
        if (i < 0 || i > 255) p.fail("\"opacity\" must be 0..255");
        node.setOpacity(static_cast<uint8_t>(i));
    }
    if (p.readColor("color", c)) node.setColor(c);
    if (p.readBool("visible", b)) node.setVisible(b);
    if (p.readInt("z", i)) node.setLocalZOrder(i);
}

void applySpriteProperties(Sprite& sprite, PropertyReader& p) {
    std::string text;
    bool b = false;
    Size keep = sprite.getContentSize();
    bool sized = p.has("size");
    if (p.readString("texture", text)) sprite.setTexture(text);
    if (sized) sprite.setContentSize(keep);
    if (p.readBool("flipX", b)) sprite.setFlippedX(b);
    if (p.readBool("flipY", b)) sprite.setFlippedY(b);
}

}  // namespace

std::unique_ptr<Node> buildNode(const rapidjson::Value& object, const std::string& parentPath, SceneBuildError& error) {
    if (!object.IsObject()) {
        error = {parentPath, "a node must be a JSON object"};
        return nullptr;
    }
    std::string name;
    if (object.HasMember("name") && object["name"].IsString()) name = object["name"].GetString();
    std::string path = parentPath.empty() ? name : parentPath + "/" + name;
    if (path.empty() || path.back() == '/') path += "(unnamed)";
    PropertyReader p(object, error, path);
    p.readString("name", name);

    std::string kind = "Node";
    p.readString("kind", kind);
    std::unique_ptr<Node> node;
    Node* childParent = nullptr;
    if (kind == "Node") {
        node = Node::create();
    } else if (kind == "Sprite") {
        node = Sprite::create();
    } else {
        node = createWidgetNode(kind);
        if (!node) {
            p.fail("unknown kind \"" + kind + "\"");
            return nullptr;
        }
    }
    node->setName(name);
    applyNodeProperties(*node, p);
    if (auto* sprite = dynamic_cast<Sprite*>(node.get())) applySpriteProperties(*sprite, p);
    childParent = applyWidgetProperties(*node, p);
    if (!childParent) childParent = node.get();
    if (!p.ok()) return nullptr;

    if (object.HasMember("children")) {
        const auto& children = object["children"];
        if (!children.IsArray()) {
            p.fail("\"children\" must be an array");
            return nullptr;
        }
        for (const auto& c : children.GetArray()) {
            std::unique_ptr<Node> child = buildNode(c, path, error);
            if (!child) return nullptr;
            int z = child->getLocalZOrder();
            childParent->addChild(std::move(child), z);
        }
    }
    return node;
}

}  // namespace bw
