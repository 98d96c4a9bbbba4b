// Atlas files under a real skeleton: parse, then pose, animate and draw with their regions.
#include <optional>
#include <string>

#include "FuzzWorld.h"
#include "SkeletonRun.h"
#include "engine/skeleton/Atlas.h"
#include "engine/skeleton/SkeletonData.h"
#include "engine/skeleton/SkeletonJson.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::setUpWorld();
    static const std::string skeletonJson = fuzz::sourceFile("tests/fixtures/skeleton/fixture.json");
    std::optional<bw::Atlas> atlas = bw::parseAtlas(std::string(fuzz::text(data, size)), "tests/fixtures/skeleton/fuzz.atlas");
    if (!atlas) return 0;
    auto skeleton = bw::parseSkeletonData(skeletonJson, *atlas, "fixture.json");
    if (skeleton) fuzz::poseAnimateAndDraw(skeleton);
    return 0;
}
