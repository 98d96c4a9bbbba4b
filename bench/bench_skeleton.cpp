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
#include "TempDir.h"

namespace {

constexpr int kBones = 60;
constexpr int kSlots = 200;
constexpr int kRegions = 40;

using bench::TempDir;

std::string boneName(int i) { return i ? "bone_" + std::to_string(i) : "root"; }

// A body-like tree: a spine chain of 20 bones from the root (bones 1-2 double as one leg),
// a second leg (21-22), seven chains of five hanging off the spine, and two IK targets.
int parentOf(int i) {
    if (i <= 20) return i - 1;
    if (i == 21 || i >= kBones - 2) return 0;
    if (i == 22) return 21;
    return (i - 23) % 5 == 0 ? 3 + (i - 23) / 5 * 2 : i - 1;
}

// One 1024 x 1024 page cut into kRegions regions of 128 x 128.
std::string makeAtlas() {
    std::ostringstream out;
    out << R"({"pages": [{"image": "bench.png", "width": 1024, "height": 1024, "regions": {)";
    for (int r = 0; r < kRegions; ++r)
        out << (r ? "," : "") << "\"part_" << r << "\": [" << (r % 8) * 128 << ", " << (r / 8) * 128 << ", 120, 120]";
    out << "}}]}";
    return out.str();
}

// The skeleton file: kBones bones, kSlots slots in three skins, IK on both legs, and
// `animations` animations keying every bone (`keysPerTimeline` keys a timeline).
std::string makeSkeleton(int animations, int keysPerTimeline) {
    std::ostringstream out;
    out << "{\n\"bones\": [{\"name\": \"root\"}";
    for (int i = 1; i < kBones; ++i) {
        out << ",\n{\"name\": \"" << boneName(i) << "\", \"parent\": \"" << boneName(parentOf(i))
            << "\", \"x\": " << (i % 7) * 3.5 << ", \"y\": " << 10 + i % 5 << ", \"rotation\": " << (i * 37) % 90 - 45
            << ", \"length\": 40}";
    }
    out << "],\n\"slots\": [";
    for (int s = 0; s < kSlots; ++s)
        out << (s ? ",\n" : "") << "{\"name\": \"slot_" << s << "\", \"bone\": \"" << boneName(1 + s % (kBones - 3))
            << "\", \"attachment\": \"part_" << s % kRegions << "\"}";
    out << "],\n\"skins\": {";
    for (const char* skin : {"default", "type1", "type2"}) {
        out << (skin[0] == 'd' ? "" : ",\n") << "\"" << skin << "\": {";
        for (int s = 0; s < kSlots; ++s) {
            out << (s ? ",\n" : "") << "\"slot_" << s << "\": {";
            for (int a = 0; a < 2; ++a)
                out << (a ? ", " : "") << "\"part_" << (s + a) % kRegions << "\": {\"x\": 20, \"y\": " << a * 2
                    << ", \"rotation\": " << s % 30 << ", \"width\": 60, \"height\": 40}";
            out << "}";
        }
        out << "}";
    }
    out << "},\n\"ik\": [";
    out << "{\"name\": \"ik_left\", \"bones\": [\"bone_1\", \"bone_2\"], \"target\": \"" << boneName(kBones - 2)
        << "\"}, ";
    out << "{\"name\": \"ik_right\", \"bones\": [\"bone_21\", \"bone_22\"], \"target\": \"" << boneName(kBones - 1)
        << "\", \"bendPositive\": false}";
    out << "],\n\"events\": {\"zoom\": {}},\n\"animations\": {";
    for (int a = 0; a < animations; ++a) {
        out << (a ? ",\n" : "") << "\"anim_" << a << "\": {\"bones\": {";
        for (int b = 1; b < kBones; ++b) {
            out << (b > 1 ? ",\n" : "") << "\"" << boneName(b) << "\": {\"rotate\": [";
            for (int k = 0; k < keysPerTimeline; ++k)
                out << (k ? ", " : "") << "{\"time\": " << k * 0.1 << ", \"angle\": " << (k * 7 + b) % 40 - 20 << "}";
            out << "]";
            if (b % 3 == 0) {
                out << ", \"translate\": [";
                for (int k = 0; k < keysPerTimeline; ++k)
                    out << (k ? ", " : "") << "{\"time\": " << k * 0.1 << ", \"x\": " << k % 4 << ", \"y\": " << k % 3
                        << (k % 5 == 4 ? ", \"curve\": \"stepped\"" : "") << "}";
                out << "]";
            }
            if (b % 6 == 0) {
                out << ", \"scale\": [";
                for (int k = 0; k < keysPerTimeline; ++k)
                    out << (k ? ", " : "") << "{\"time\": " << k * 0.1 << ", \"x\": " << 1 + k % 3 * 0.1 << ", \"y\": 1}";
                out << "]";
            }
            out << "}";
        }
        out << "},\n\"slots\": {";
        for (int s = 0; s < 20; ++s) {
            out << (s ? ",\n" : "") << "\"slot_" << s * 10 << "\": {\"color\": [{\"time\": 0, \"color\": \"ffffffff\"}, "
                << "{\"time\": " << (keysPerTimeline - 1) * 0.1 << ", \"color\": \"ff8080c0\"}]";
            if (s % 2 == 0)
                out << ", \"attachment\": [{\"time\": 0, \"name\": \"part_" << s * 10 % kRegions
                    << "\"}, {\"time\": 0.3, \"name\": \"part_" << (s * 10 + 1) % kRegions << "\"}]";
            out << "}";
        }
        out << "},\n\"events\": [{\"time\": 0.2, \"name\": \"zoom\"}]}";
    }
    out << "}\n}\n";
    return out.str();
}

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
        // What a frame does: the node's update, then drawing rebuilds the world transforms.
        node.update(1.f / 60);
        node.getSkeleton().updateWorldTransform();
        bw::buildDrawList(node.getSkeleton(), world, {255, 255, 255, 255}, list);
        benchmark::DoNotOptimize(list.vertices.data());
    }
    state.counters["quads"] = static_cast<double>(list.vertices.size() / 4);
}
BENCHMARK(BM_PoseAndDrawList)->Unit(benchmark::kMicrosecond);

void BM_LoadSkeletonFile(benchmark::State& state) {
    TempDir dir;
    const std::string json = dir.path() + "/bench.json", atlasFile = dir.path() + "/bench.atlas";
    std::ofstream(json) << makeSkeleton(27, 11);
    std::ofstream(atlasFile) << makeAtlas();
    for (auto _ : state) {
        // The uncached load: read both files and parse them.
        auto atlasText = bw::FileUtils::getInstance().getStringFromFile(atlasFile);
        auto text = bw::FileUtils::getInstance().getStringFromFile(json);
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
