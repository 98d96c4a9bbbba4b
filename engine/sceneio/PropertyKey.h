#pragma once
// The name of a scene-file property as readers ask for it. The engine's own property names
// get a number when the program is compiled, so finding one in a node's object is an index
// into a table made when the object is first read, not a search by name:
//
//     p.readFloat("rotation", f);  // "rotation" becomes a PropertyKey with its number
//
// Any other name works the same, found by a search of the object's members.
#include <iterator>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace bw {

// The property names the engine's node kinds read, each numbered by its place here.
inline constexpr std::string_view kKnownPropertyNames[] = {
    "anchor",    "animation", "atlas",    "background", "backgroundOpacity", "children", "clip",      "color",
    "dimensions", "disabled", "enabled",  "flipX",      "flipY",             "font",     "fontSize",  "hAlign",
    "image",     "inner",     "kind",     "lineHeight", "loop",              "name",     "normal",    "opacity",
    "outline",   "percent",   "position", "pressed",    "rotation",          "scale",    "scrollBar", "size",
    "skeleton",  "skin",      "tag",      "text",       "textColor",         "texture",  "title",     "touch",
    "vAlign",    "visible",   "width",    "z"};
inline constexpr size_t kKnownPropertyCount = std::size(kKnownPropertyNames);

// The number of `name` in kKnownPropertyNames, or -1.
constexpr int knownPropertyNumber(std::string_view name) {
    for (size_t i = 0; i < kKnownPropertyCount; ++i) {
        if (kKnownPropertyNames[i] == name) return static_cast<int>(i);
    }
    return -1;
}

// The same at run time, for the names of a file's members: one probe of a small table.
int knownPropertyNumberOf(std::string_view name);

class PropertyKey {
public:
    // From a name written in the code: numbered while compiling.
    template <size_t N>
    consteval PropertyKey(const char (&name)[N])
        : text_(name), length_(N - 1), number_(knownPropertyNumber(std::string_view(name, N - 1))) {}
    // From a name made at run time.
    explicit PropertyKey(std::string_view name)
        : text_(name.data()), length_(static_cast<uint32_t>(name.size())), number_(knownPropertyNumberOf(name)) {}

    constexpr std::string_view name() const { return {text_, length_}; }
    // Its place in kKnownPropertyNames, or -1.
    constexpr int number() const { return number_; }

private:
    const char* text_;
    uint32_t length_;
    int32_t number_;
};

}  // namespace bw
