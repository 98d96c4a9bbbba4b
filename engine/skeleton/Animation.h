#pragma once
// Keyed changes over time: bone rotate / translate / scale, slot attachment and colour, and
// named events. Bone values are relative to the posed skeleton's own setup values.
// A timeline's keys live in memory its skeleton data hands out (`keys`): a file holds
// thousands of short timelines, made and released together.
#include <array>
#include <memory_resource>
#include <string>
#include <vector>

namespace bw {

class Skeleton;

enum class Curve : unsigned char { Linear, Stepped };

struct BoneTimeline {
    enum class Kind : unsigned char { Rotate, Translate, Scale };
    explicit BoneTimeline(std::pmr::memory_resource* keys = std::pmr::get_default_resource())
        : times(keys), values(keys), curves(keys) {}
    Kind kind = Kind::Rotate;
    int bone = 0;
    std::pmr::vector<float> times;
    std::pmr::vector<float> values;  // one per key (rotate) or two (translate, scale)
    std::pmr::vector<Curve> curves;  // how each key leads to the next
};

struct AttachmentTimeline {
    explicit AttachmentTimeline(std::pmr::memory_resource* keys = std::pmr::get_default_resource())
        : times(keys), names(keys) {}
    int slot = 0;
    std::pmr::vector<float> times;
    std::pmr::vector<std::string> names;  // empty = clear the slot
};

struct ColorTimeline {
    explicit ColorTimeline(std::pmr::memory_resource* keys = std::pmr::get_default_resource())
        : times(keys), colors(keys), curves(keys) {}
    int slot = 0;
    std::pmr::vector<float> times;
    std::pmr::vector<std::array<float, 4>> colors;  // r, g, b, a in 0..1
    std::pmr::vector<Curve> curves;
};

struct EventData {
    std::string name;
    int intValue = 0;
    float floatValue = 0;
    std::string stringValue;
};

// One keyed event of an animation, as the event listener receives it.
struct AnimationEvent {
    const EventData* data = nullptr;
    float time = 0;
    int intValue = 0;
    float floatValue = 0;
    std::string stringValue;
    const std::string& getName() const { return data->name; }
};

class Animation {
public:
    const std::string& getName() const { return name; }
    float getDuration() const { return duration; }
    // Poses `skeleton` at `time` seconds: before a timeline's first key its first value
    // holds, after the last key the last one; attachment keys act only once reached.
    void apply(Skeleton& skeleton, float time) const;

    std::string name;
    float duration = 0;
    std::vector<BoneTimeline> boneTimelines;
    std::vector<AttachmentTimeline> attachmentTimelines;
    std::vector<ColorTimeline> colorTimelines;
    std::vector<AnimationEvent> events;  // sorted by time
};

}  // namespace bw
