#pragma once
// Reading skeleton JSON (the format is described in docs/skeleton-format.md).
#include <memory>
#include <string>

#include "engine/skeleton/SkeletonData.h"

namespace bw {

// Parses skeleton JSON against `atlas`; `fileName` names the file in log lines. Broken
// structure (bad JSON, a bone whose parent is unknown, a slot on an unknown bone, ...) gives
// nullptr and one log line; a bad item inside an animation or skin is skipped with a line.
// The text is parsed in place, so a caller done with it passes it with std::move.
std::shared_ptr<const SkeletonData> parseSkeletonData(std::string json, const Atlas& atlas,
                                                      const std::string& fileName);

}  // namespace bw
