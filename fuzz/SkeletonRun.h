#pragma once
// Shows a parsed skeleton in the running scene, tries every skin and (a few of) its
// animations, and draws each.
#include <memory>

namespace bw {
class SkeletonData;
}

namespace fuzz {

void poseAnimateAndDraw(std::shared_ptr<const bw::SkeletonData> data);

}  // namespace fuzz
