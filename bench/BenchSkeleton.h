#pragma once
// A character-sized skeleton for benchmarks, generated in memory: kBones bones, kSlots slots
// in three skins, two-bone IK on both legs, every bone animated; and its one-page atlas.
#include <sstream>
#include <string>

namespace bench {

constexpr int kBones = 60;
constexpr int kSlots = 200;
constexpr int kRegions = 40;

inline std::string boneName(int i) { return i ? "bone_" + std::to_string(i) : "root"; }

// A body-like tree: a spine chain of 20 bones from the root (bones 1-2 double as one leg),
// a second leg (21-22), seven chains of five hanging off the spine, and two IK targets.
inline int parentOf(int i) {
    if (i <= 20) return i - 1;
    if (i == 21 || i >= kBones - 2) return 0;
    if (i == 22) return 21;
    return (i - 23) % 5 == 0 ? 3 + (i - 23) / 5 * 2 : i - 1;
}

// One 1024 x 1024 page cut into kRegions regions of 128 x 128.
inline std::string makeAtlas() {
    std::ostringstream out;
    out << R"({"pages": [{"image": "bench.png", "width": 1024, "height": 1024, "regions": {)";
    for (int r = 0; r < kRegions; ++r)
        out << (r ? "," : "") << "\"part_" << r << "\": [" << (r % 8) * 128 << ", " << (r / 8) * 128 << ", 120, 120]";
    out << "}}]}";
    return out.str();
}

// The skeleton file: kBones bones, kSlots slots in three skins, IK on both legs, and
// `animations` animations keying every bone (`keysPerTimeline` keys a timeline).
inline std::string makeSkeleton(int animations, int keysPerTimeline) {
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

}  // namespace bench
