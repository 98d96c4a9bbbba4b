// Cost of skeletons: one frame of a character-sized skeleton (60 bones, 200 slots, two-bone
// IK on both legs, every bone animated) from the animation update to the draw list, and
// loading a skeleton file of about 1 MB (reading, atlas and skeleton parsing).
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/base/FileUtils.h"
#include "engine/skeleton/SkeletonDrawList.h"
#include "engine/skeleton/SkeletonNode.h"
#include "engine/skeleton/SkeletonJson.h"
#include "BenchSkeleton.h"
#include "TempDir.h"

namespace {

using bench::TempDir;
using bench::kBones;
using bench::kSlots;
using bench::makeAtlas;
using bench::makeSkeleton;

void BM_PoseAndDrawList(benchmark::State& state) {
    auto atlas = bw::parseAtlas(makeAtlas(), "bench.atlas");
    auto data = bw::parseSkeletonData(makeSkeleton(3, 11), *atlas, "bench.json");
    if (!data || data->bones.size() != kBones || data->slots.size() != kSlots) {
        state.SkipWithError("the generated skeleton did not load");
        return;
    }
    bw::SkeletonNode node(data, 1.f);
    node.setSkin("type1");
    node.setAnimation(0, "anim_0", true);
    bw::SkeletonDrawList list;
    const bw::Affine world{0.7f, 0, 0, 0.7f, 540, 600};
    for (auto _ : state) {
        // What a drawn frame does: the node's update, then the draw list reads the pose.
        node.update(1.f / 60);
        bw::buildDrawList(node.getSkeleton(), world, {255, 255, 255, 255}, list);
        benchmark::DoNotOptimize(list.vertices.data());
    }
    state.counters["quads"] = static_cast<double>(list.vertices.size() / 4);
}
BENCHMARK(BM_PoseAndDrawList)->Unit(benchmark::kMicrosecond);

// A skeleton node's frame: its update alone (a frame that is not drawn), or its update with
// the pose read as drawing reads it. The undrawn frame should cost at most a fifth.
void BM_SkeletonFrame(benchmark::State& state) {
    auto atlas = bw::parseAtlas(makeAtlas(), "bench.atlas");
    auto data = bw::parseSkeletonData(makeSkeleton(3, 11), *atlas, "bench.json");
    if (!data) {
        state.SkipWithError("the generated skeleton did not load");
        return;
    }
    bw::SkeletonNode node(data, 1.f);
    node.setSkin("type1");
    node.setAnimation(0, "anim_0", true);
    const bool drawn = state.range(0) != 0;
    for (auto _ : state) {
        node.update(1.f / 60);
        if (drawn) {
            for (const bw::Slot& slot : node.getSkeleton().getSlots())
                benchmark::DoNotOptimize(slot.getBone().getWorldTransform());
        }
    }
    state.SetLabel(drawn ? "posed" : "undrawn");
}
BENCHMARK(BM_SkeletonFrame)->ArgName("drawn")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_LoadSkeletonFile(benchmark::State& state) {
    TempDir dir;
    const std::string json = dir.path() + "/bench.json", atlasFile = dir.path() + "/bench.atlas";
    std::ofstream(json) << makeSkeleton(27, 11);
    std::ofstream(atlasFile) << makeAtlas();
    for (auto _ : state) {
        // The uncached load: read both files and parse them.
        auto atlasText = bw::FileUtils::getInstance()->getStringFromFile(atlasFile);
        auto text = bw::FileUtils::getInstance()->getStringFromFile(json);
        auto atlas = bw::parseAtlas(*atlasText, atlasFile);
        auto data = bw::parseSkeletonData(*text, *atlas, json);
        if (!data) {
            state.SkipWithError("the generated skeleton did not load");
            return;
        }
        benchmark::DoNotOptimize(data.get());
    }
    state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(json));
}
BENCHMARK(BM_LoadSkeletonFile)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
