#pragma once
// Small lookups the play screen's files share: children by name with one log line naming
// what the scene file lacks, text setting, printf-style names.
#include <charconv>
#include <cstdio>
#include <cstring>
#include <string>

#include "engine/base/Log.h"
#include "engine/scene/Node.h"
#include "engine/ui/Text.h"

namespace ingame {

// The direct child `name` of `parent`, or null (logged) when either is missing.
inline bw::Node* child(const bw::Node* parent, const std::string& name) {
    if (!parent) return nullptr;
    bw::Node* found = parent->getChildByName(name);
    if (!found) {
        bw::log(bw::LogLevel::Error, "play screen: no node \"%s\" in \"%s\"", name.c_str(), parent->getName().c_str());
    }
    return found;
}

// The direct child `name` of `parent` as a T, or null (logged) when missing or of another kind.
template <class T>
T* childAs(const bw::Node* parent, const std::string& name) {
    bw::Node* found = child(parent, name);
    T* typed = dynamic_cast<T*>(found);
    if (found && !typed) {
        bw::log(bw::LogLevel::Error, "play screen: node \"%s\" in \"%s\" is a %s", name.c_str(),
                parent->getName().c_str(), found->kind());
    }
    return typed;
}

// `format` with one integer filled in ("Node_%d", 4 gives "Node_4"), at most 95 letters.
// The usual form, one plain "%d", is filled in without a formatter: the play screen makes
// these names by the hundred while it builds.
inline std::string named(const char* format, int n) {
    constexpr size_t kLongest = 95;
    const char* mark = std::strchr(format, '%');
    if (mark && mark[1] == 'd' && !std::strchr(mark + 2, '%')) {
        char digits[16];
        const char* end = std::to_chars(digits, digits + sizeof digits, n).ptr;
        std::string out(format, mark);
        out.append(digits, static_cast<size_t>(end - digits)).append(mark + 2);
        if (out.size() > kLongest) out.resize(kLongest);
        return out;
    }
    char buffer[kLongest + 1];
    std::snprintf(buffer, sizeof buffer, format, n);
    return buffer;
}

// Sets the string of a text widget; nothing for null or another kind.
inline void setText(bw::Node* node, const std::string& text) {
    if (auto* label = dynamic_cast<bw::Text*>(node)) label->setString(text);
}

inline void setVisible(bw::Node* node, bool visible) {
    if (node) node->setVisible(visible);
}

// A node of the shared effect skeleton at `position` in `parent`, named and playing `name`
// on track 0 (skin "default").
bw::Node* addEffect(bw::Node* parent, bw::Vec2 position, const std::string& name, bool loop);

}  // namespace ingame
