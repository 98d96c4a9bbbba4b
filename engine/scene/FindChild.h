#pragma once
// Typed node lookup that says what went wrong:
//
//     Button* note = findChild<Button>(root, "Button_Note_%d", i);
//
// The name is printf-formatted when arguments follow it. A plain name matches the first
// descendant of that name at any depth (depth first, drawing order); a name with slashes
// follows that chain of children ("Node_Top/Button_Pause"). A missing node or one of
// another kind logs one error line naming the parent and the name (and both kinds), and
// gives nullptr, so callers can `if (!note) return;` without a silent failure.
#include <cstdio>
#include <string>
#include <typeinfo>

#include "engine/scene/Node.h"

namespace bw {

namespace detail {

// The looked-up node, or nullptr with the log line; `wanted` names the expected type.
Node* findChildChecked(const Node* parent, const std::string& name, const std::type_info& wanted,
                       bool (*isWanted)(Node*));

template <class... Args>
std::string formatName(const char* fmt, Args... args) {
    if constexpr (sizeof...(Args) == 0) {
        return fmt;
    } else {
        int n = std::snprintf(nullptr, 0, fmt, args...);
        if (n < 0) return fmt;
        std::string out(static_cast<size_t>(n) + 1, '\0');
        std::snprintf(out.data(), out.size(), fmt, args...);
        out.resize(static_cast<size_t>(n));
        return out;
    }
}

}  // namespace detail

template <class T, class... Args>
T* findChild(const Node* parent, const char* fmt, Args... args) {
    Node* found = detail::findChildChecked(parent, detail::formatName(fmt, args...), typeid(T),
                                           [](Node* n) { return dynamic_cast<T*>(n) != nullptr; });
    return static_cast<T*>(found);
}

template <class T>
T* findChild(const Node* parent, const std::string& name) {
    return findChild<T>(parent, "%s", name.c_str());
}

}  // namespace bw
