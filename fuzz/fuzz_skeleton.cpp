// Skeleton files against a real atlas: parse, pose, animate and draw.
#include <optional>
#include <string>

#include "FuzzWorld.h"
#include "SkeletonRun.h"
#include "engine/skeleton/Atlas.h"
#include "engine/skeleton/SkeletonData.h"
#include "engine/skeleton/SkeletonJson.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::setUpWorld();
    // The atlas is parsed on the first input and shared by later ones. If that parse fails, the
    // empty optional is kept too, and each input returns at the check below.
    static const std::optional<bw::Atlas> atlas =
        bw::parseAtlas(fuzz::sourceFile("tests/fixtures/skeleton/fixture.atlas"), "tests/fixtures/skeleton/fixture.atlas");
    if (!atlas) return 0;
    auto skeleton = bw::parseSkeletonData(std::string(fuzz::text(data, size)), *atlas, "fuzz.json");
    if (skeleton) fuzz::poseAnimateAndDraw(skeleton);
    return 0;
}
