/*
 * Hands picture names to sharedName and passes back its pointer.
 */
#include "engine/ui/PictureName.h"

#include "engine/base/SharedName.h"

namespace bw {

const std::string* sharedPictureName(const std::string& file) { return sharedName(file); }

}  // namespace bw
