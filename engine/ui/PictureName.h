#pragma once
// Picture names kept once for every widget that shows them, so copying a widget (a level
// card cloned per chapter) copies a pointer instead of each name.
#include <string>

namespace bw {

// The shared copy of `file`; it lives as long as the program (names are few and short).
const std::string* sharedPictureName(const std::string& file);
// The shared empty name (no picture), without a look-up: every new widget starts with it.
inline const std::string* noPictureName() {
    static const std::string* const none = sharedPictureName({});
    return none;
}

}  // namespace bw
