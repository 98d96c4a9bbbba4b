#include "app/BuildInfo.h"

namespace brawnly {
const char* gameTitle() { return "Brawnly"; }
const char* gameVersion() { return "0.1.0"; }
}  // namespace brawnly
