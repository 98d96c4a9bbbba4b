#include "engine/ui/PictureName.h"

#include <unordered_set>

namespace bw {

const std::string* sharedPictureName(const std::string& file) {
    static const std::string kNone;
    if (file.empty()) return &kNone;
    // Elements of an unordered_set never move, so their addresses are stable.
    static auto* names = new std::unordered_set<std::string>();
    return &*names->insert(file).first;
}

}  // namespace bw
