/*
 * Builds a SkeletonData from JSON text in two stages: the text is parsed in place into a document,
 * then its sections are read in the order bones, slots, skins, IK constraints, events, animations,
 * because later ones resolve names through the indices the earlier ones filled. Faults in the
 * skeleton's structure end the load with nullptr, while a bad number, colour, attachment or key
 * costs just that item and one log line. Event pointers are set last, when the event list has
 * stopped growing.
 */
#include "engine/skeleton/SkeletonJson.h"

#include <rapidjson/document.h>

#include <algorithm>
#include <array>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "engine/base/DepthLimitedBuilder.h"
#include "engine/base/Log.h"
#include "engine/skeleton/BoneMath.h"
#include "engine/skeleton/SkeletonData.h"

namespace bw {
namespace {

using Value = rapidjson::Value;

// What a value belongs to ("animation squat_go, bone hip rotate"), for log lines only: the
// pieces are joined when a line is written, so a sound file builds no names at all.
class Owner {
public:
    // The pieces are views, so the strings behind them must outlive the Owner and stay unmoved
    // until its last str(). Pieces left out are empty and add nothing.
    Owner(std::string_view a, std::string_view b = {}, std::string_view c = {}, std::string_view d = {},
          std::string_view e = {}, std::string_view f = {})
        : parts_{a, b, c, d, e, f} {}
    std::string str() const {
        std::string out;
        for (std::string_view p : parts_) out += p;
        return out;
    }

private:
    std::array<std::string_view, 6> parts_;
};

// Holds the state of one load. eventRefs_ is not emptied between reads and the atlas is kept by
// reference, so a Reader serves a single read() and the atlas must stay alive until it returns.
class Reader {
public:
    Reader(const Atlas& atlas, const std::string& file) : atlas_(atlas), file_(file) {}

    std::shared_ptr<SkeletonData> read(std::string buffer);

private:
    // For faults that end the load: its false travels up through the read methods to read(), which
    // then returns nullptr.
    bool fail(const char* what, const std::string& name) {
        log(LogLevel::Error, "skeleton %s: %s \"%s\"; the skeleton is not loaded", file_.c_str(), what, name.c_str());
        return false;
    }
    // For faults that cost one item: the caller goes on with the next one or with a default.
    void skip(const char* what, const std::string& name) {
        log(LogLevel::Error, "skeleton %s: %s \"%s\"; skipped", file_.c_str(), what, name.c_str());
    }
    float number(const Value& object, const char* key, float fallback, const Owner& owner);
    float number(const Value* found, const char* key, float fallback, const Owner& owner);
    int integer(const Value& object, const char* key, int fallback, const Owner& owner);
    int integer(const Value* found, const char* key, int fallback, const Owner& owner);
    bool readBones(const Value& bones);
    bool readSlots(const Value& slots);
    bool readSkins(const Value& skins);
    bool readIk(const Value& ik);
    void readEvents(const Value& events);
    void readAnimation(const std::string& name, const Value& animation);
    // Reads "time" of each key in order; false for keys to skip (missing or going back).
    bool keyTime(const Value* time, std::pmr::vector<float>& times, const Owner& owner);
    int eventFor(const std::string& name);

    const Atlas& atlas_;
    std::string file_;
    std::shared_ptr<SkeletonData> data_;
    std::vector<std::vector<int>> eventRefs_;  // per animation: event data index of each key
};

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Reads rrggbb or rrggbbaa; without aa the colour is opaque. "ff8000" gives 0xff8000, is shifted
// to 0xff8000ff and comes out as 255, 128, 0, 255. On false, out is untouched, so the caller's
// default survives.
bool parseColor(const Value& v, Color4B& out) {
    if (!v.IsString()) return false;
    const std::string_view s(v.GetString());  // up to a NUL, as a C string reads
    if (s.size() != 6 && s.size() != 8) return false;
    uint32_t rgba = 0;
    for (char c : s) {
        int digit = hexDigit(c);
        if (digit < 0) return false;
        rgba = rgba << 4 | static_cast<uint32_t>(digit);
    }
    if (s.size() == 6) rgba = (rgba << 8) | 0xff;
    out = {static_cast<uint8_t>(rgba >> 24), static_cast<uint8_t>(rgba >> 16), static_cast<uint8_t>(rgba >> 8),
           static_cast<uint8_t>(rgba)};
    return true;
}

// Gives nullptr for a missing member and for a value that is no object, so callers need no check
// of their own. The pointer leads into the document and lasts as long as it does.
const Value* member(const Value& object, const char* key) {
    if (!object.IsObject()) return nullptr;
    auto it = object.FindMember(key);
    return it == object.MemberEnd() ? nullptr : &it->value;
}

// The members of `object` named `names`, in that order (nullptr where absent), found in one
// pass instead of one search each: files hold thousands of small objects. Like FindMember,
// the first of a repeated name counts.
template <size_t N>
std::array<const Value*, N> members(const Value& object, const std::array<std::string_view, N>& names) {
    std::array<const Value*, N> found{};
    if (!object.IsObject()) return found;
    for (const auto& m : object.GetObject()) {
        const std::string_view n(m.name.GetString(), m.name.GetStringLength());
        for (size_t i = 0; i < N; ++i) {
            // The first letter first: most names differ there, and it saves a memcmp call.
            if (!n.empty() && n.size() == names[i].size() && n[0] == names[i][0] && n == names[i]) {
                if (!found[i]) found[i] = &m.value;
                break;
            }
        }
    }
    return found;
}

// "curve": "stepped" (compared as a C string, up to a NUL).
bool isStepped(const Value* curve) {
    return curve && curve->IsString() && std::strcmp(curve->GetString(), "stepped") == 0;
}

// The members of one bone key ("time", "angle" or "x" and "y", "curve"), found in one pass:
// files hold thousands of keys. Like FindMember, the first of a repeated name counts.
struct BoneKey {
    const Value* time = nullptr;
    const Value* first = nullptr;
    const Value* second = nullptr;
    bool stepped = false;
};

// A rotate key puts "angle" in first and leaves second null; other kinds put "x" in first and "y"
// in second. A key that is no object comes back with a null time, which keyTime() then refuses.
BoneKey scanBoneKey(const Value& key, bool rotate) {
    BoneKey k;
    if (!key.IsObject()) return k;
    // stepped alone cannot show whether a curve was met, since it is also false for other curves.
    // Without this flag a repeated "curve" could turn a key stepped after its first one said
    // otherwise.
    bool curveSeen = false;
    for (const auto& m : key.GetObject()) {
        const char* n = m.name.GetString();
        // By length, then compares of a known size (inlined, no calls).
        switch (m.name.GetStringLength()) {
            case 1:
                if (rotate) break;
                if (n[0] == 'x' && !k.first) k.first = &m.value;
                if (n[0] == 'y' && !k.second) k.second = &m.value;
                break;
            case 4:
                if (std::memcmp(n, "time", 4) == 0 && !k.time) k.time = &m.value;
                break;
            case 5:
                if (rotate && std::memcmp(n, "angle", 5) == 0) {
                    if (!k.first) k.first = &m.value;
                } else if (std::memcmp(n, "curve", 5) == 0 && !curveSeen) {
                    curveSeen = true;
                    k.stepped = m.value.IsString() && m.value.GetStringLength() == 7 &&
                                std::memcmp(m.value.GetString(), "stepped", 7) == 0;
                }
                break;
            default:
                break;
        }
    }
    return k;
}

// Skeleton files nest seven levels (file, animations, animation, bones, bone, timeline,
// key); anything far past that is not a skeleton.
constexpr int kMaxNesting = 64;

// A missing value, one of another type and an empty string give the same empty result, so callers
// that test for empty treat them alike. The length is passed on, which keeps a NUL inside the
// string.
std::string text(const Value* v) {
    return v && v->IsString() ? std::string(v->GetString(), v->GetStringLength()) : std::string();
}

std::string text(const Value& object, const char* key) { return text(member(object, key)); }

float Reader::number(const Value& object, const char* key, float fallback, const Owner& owner) {
    return number(member(object, key), key, fallback, owner);
}

// An absent value gives the fallback silently; a present but unusable one gives it with a log
// line.
float Reader::number(const Value* v, const char* key, float fallback, const Owner& owner) {
    if (!v) return fallback;
    // A double beyond float range would not convert (undefined behaviour), so it counts
    // as no number at all.
    if (!v->IsNumber() || !std::isfinite(v->GetDouble()) || std::fabs(v->GetDouble()) > FLT_MAX) {
        log(LogLevel::Error, "skeleton %s: \"%s\" of %s is not a number; %g used", file_.c_str(), key, owner.str().c_str(),
            fallback);
        return fallback;
    }
    return static_cast<float>(v->GetDouble());
}

int Reader::integer(const Value& object, const char* key, int fallback, const Owner& owner) {
    return integer(member(object, key), key, fallback, owner);
}

int Reader::integer(const Value* v, const char* key, int fallback, const Owner& owner) {
    if (!v) return fallback;
    if (v->IsInt()) return v->GetInt();
    // 3.0 is still a whole number; anything else (a fraction, beyond int) is refused.
    if (v->IsNumber()) {
        // 3e9 is a whole number but above INT_MAX, and 2.5 has a fraction, so both give the
        // fallback. The range is tested on the double, before the cast, because casting a double
        // outside int's range is undefined.
        double d = v->GetDouble();
        if (std::isfinite(d) && d == std::trunc(d) && d >= INT_MIN && d <= INT_MAX) return static_cast<int>(d);
    }
    log(LogLevel::Error, "skeleton %s: \"%s\" of %s is not a whole number from %d to %d; %d used", file_.c_str(),
        key, owner.str().c_str(), INT_MIN, INT_MAX, fallback);
    return fallback;
}

// Appends bones in file order and relies on parents coming first, so a loop in the hierarchy
// cannot arise and a pass over the array meets a parent before its children.
bool Reader::readBones(const Value& bones) {
    if (!bones.IsArray() || bones.Empty()) return fail("has no \"bones\" array; at least one bone is needed, e.g.", "root");
    static constexpr std::array<std::string_view, 8> kKeys{"name",     "parent", "x",      "y",
                                                           "rotation", "scaleX", "scaleY", "length"};
    enum { Name, Parent, X, Y, Rotation, ScaleX, ScaleY, Length };
    data_->bones.reserve(bones.Size());
    data_->boneIndex.reserve(bones.Size());
    for (const Value& b : bones.GetArray()) {
        const auto m = members(b, kKeys);
        BoneData bone;
        bone.name = text(m[Name]);
        if (bone.name.empty()) return fail("a bone has no", "name");
        std::string parent = text(m[Parent]);
        if (!parent.empty()) {
            // The bone's own name is not in boneIndex yet, so a bone that names itself as parent
            // fails as one that names a later bone does. With root then hip, hip's parent is found
            // as 0.
            bone.parent = data_->findBone(parent);
            if (bone.parent < 0) return fail(("bone " + bone.name + " comes before or lacks its parent").c_str(), parent);
        }
        const Owner owner("bone ", bone.name);
        bone.x = number(m[X], "x", 0, owner);
        bone.y = number(m[Y], "y", 0, owner);
        bone.rotation = number(m[Rotation], "rotation", 0, owner);
        bone.scaleX = number(m[ScaleX], "scaleX", 1, owner);
        bone.scaleY = number(m[ScaleY], "scaleY", 1, owner);
        bone.length = number(m[Length], "length", 0, owner);
        if (!data_->boneIndex.emplace(bone.name, static_cast<int>(data_->bones.size())).second)
            return fail("two bones are named", bone.name);
        data_->bones.push_back(std::move(bone));
    }
    return true;
}

// Needs the bones read first. A slot without a bone fails too: its bone name is then empty, and no
// bone has an empty name.
bool Reader::readSlots(const Value& slots) {
    if (!slots.IsArray()) return fail("\"slots\" is not an", "array");
    static constexpr std::array<std::string_view, 4> kKeys{"name", "bone", "attachment", "color"};
    enum { Name, Bone, Attachment, Color };
    data_->slots.reserve(slots.Size());
    data_->slotIndex.reserve(slots.Size());
    for (const Value& s : slots.GetArray()) {
        const auto m = members(s, kKeys);
        SlotData slot;
        slot.name = text(m[Name]);
        if (slot.name.empty()) return fail("a slot has no", "name");
        std::string bone = text(m[Bone]);
        slot.bone = data_->findBone(bone);
        if (slot.bone < 0) return fail(("slot " + slot.name + " is on an unknown bone").c_str(), bone);
        slot.attachment = text(m[Attachment]);
        // A bad colour does not cost the slot: parseColor() leaves slot.color at its default.
        if (const Value* c = m[Color]; c && !parseColor(*c, slot.color))
            skip(("colour of slot " + slot.name + " is not rrggbb[aa]").c_str(), c->IsString() ? c->GetString() : "");
        if (!data_->slotIndex.emplace(slot.name, static_cast<int>(data_->slots.size())).second)
            return fail("two slots are named", slot.name);
        data_->slots.push_back(std::move(slot));
    }
    return true;
}

bool Reader::readSkins(const Value& skins) {
    static constexpr std::array<std::string_view, 9> kKeys{"type",   "region", "x",     "y",     "rotation",
                                                           "scaleX", "scaleY", "width", "height"};
    enum { Type, Region, X, Y, Rotation, ScaleX, ScaleY, Width, Height };
    SkeletonData& d = *data_;
    // Skin 0 exists even when the file has no skins, since findAttachment() falls back to it. A
    // skin gets one map per slot, so the slots must be complete here and a valid slot number can
    // index the list without a further check.
    d.skins.push_back({"default", std::vector<NameIndex>(d.slots.size())});
    d.skinIndex.emplace("default", 0);
    if (!skins.IsObject()) return skins.IsNull() ? true : fail("\"skins\" is not an", "object");
    size_t attachments = 0;
    for (const auto& skin : skins.GetObject())
        if (skin.value.IsObject())
            for (const auto& slotEntry : skin.value.GetObject())
                if (slotEntry.value.IsObject()) attachments += slotEntry.value.MemberCount();
    d.attachments.reserve(attachments);
    for (const auto& skin : skins.GetObject()) {
        std::string skinName = skin.name.GetString();
        // A skin called "default" in the file finds entry 0 and fills it; a repeated skin name
        // adds to the first one's maps in the same way.
        int skinIndex = d.findSkin(skinName);
        if (skinIndex < 0) {
            skinIndex = static_cast<int>(d.skins.size());
            d.skins.push_back({skinName, std::vector<NameIndex>(d.slots.size())});
            d.skinIndex.emplace(skinName, skinIndex);
        }
        if (!skin.value.IsObject()) {
            skip("skin is not an object:", skinName);
            continue;
        }
        for (const auto& slotEntry : skin.value.GetObject()) {
            std::string slotName = slotEntry.name.GetString();
            int slot = d.findSlot(slotName);
            if (slot < 0 || !slotEntry.value.IsObject()) {
                skip(("skin " + skinName + " names an unknown slot").c_str(), slotName);
                continue;
            }
            NameIndex& bySlot = d.skins[skinIndex].attachments[slot];
            bySlot.reserve(bySlot.size() + slotEntry.value.MemberCount());
            for (const auto& att : slotEntry.value.GetObject()) {
                const auto m = members(att.value, kKeys);
                RegionAttachment a;
                a.name = att.name.GetString();
                const Owner owner("attachment ", skinName, "/", slotName, "/", a.name);
                // A missing type counts as "region". members() gave nulls if the value is no
                // object, which also leaves the type empty, hence the separate IsObject() test.
                const std::string_view type = m[Type] && m[Type]->IsString()
                                                  ? std::string_view(m[Type]->GetString(), m[Type]->GetStringLength())
                                                  : std::string_view();
                if (!att.value.IsObject() || (!type.empty() && type != "region")) {
                    skip("only region attachments are drawn; not", owner.str());
                    continue;
                }
                std::string regionName = text(m[Region]);
                if (regionName.empty()) regionName = a.name;
                // Without a region the attachment is still stored, with page -1, so that the draw
                // list passes it over. It also hides a default-skin attachment of that name,
                // because findAttachment() stops at the first match.
                const AtlasRegion* region = atlas_.findRegion(regionName);
                if (region) {
                    a.page = region->page;
                    a.uv = region->uv;
                } else {
                    skip(("region missing from the atlas, so nothing is drawn for " + owner.str() + ":").c_str(),
                         regionName);
                }
                a.x = number(m[X], "x", 0, owner);
                a.y = number(m[Y], "y", 0, owner);
                a.rotation = number(m[Rotation], "rotation", 0, owner);
                a.scaleX = number(m[ScaleX], "scaleX", 1, owner);
                a.scaleY = number(m[ScaleY], "scaleY", 1, owner);
                a.width = number(m[Width], "width", region ? region->width : 0, owner);
                a.height = number(m[Height], "height", region ? region->height : 0, owner);
                Affine local = boneLocalTransform(a.x, a.y, a.rotation, a.scaleX, a.scaleY);
                // The picture is centred on its own origin: width 10 and height 4 give corners
                // from (-5, -2) to (5, 2) before local maps them. Doing this once here leaves one
                // transform per corner when drawing.
                float hw = a.width / 2, hh = a.height / 2;
                a.corners[0] = local.apply({-hw, -hh});
                a.corners[1] = local.apply({hw, -hh});
                a.corners[2] = local.apply({hw, hh});
                a.corners[3] = local.apply({-hw, hh});
                // Taken before the push, and the name is read back from the stored copy because a
                // has been moved from. If a name repeats within the slot, the map ends up with the
                // later index.
                int index = static_cast<int>(d.attachments.size());
                d.attachments.push_back(std::move(a));
                bySlot[d.attachments.back().name] = index;
            }
        }
    }
    return true;
}

bool Reader::readIk(const Value& ik) {
    if (!ik.IsArray()) return fail("\"ik\" is not an", "array");
    for (const Value& c : ik.GetArray()) {
        IkConstraintData data;
        data.name = text(c, "name");
        if (data.name.empty()) return fail("an IK constraint has no", "name");
        const Value* bones = member(c, "bones");
        if (!bones || !bones->IsArray() || bones->Empty() || bones->Size() > 2)
            return fail("IK constraint needs one or two \"bones\":", data.name);
        for (const Value& b : bones->GetArray()) {
            int bone = b.IsString() ? data_->findBone(b.GetString()) : -1;
            if (bone < 0) return fail("IK constraint names an unknown bone:", data.name);
            data.bones.push_back(bone);
        }
        // Order matters: bones 3 and 5 pass only if bone 5 has parent 3. Listing child before
        // parent fails, and so does naming one bone twice, as a bone is not its own parent.
        if (data.bones.size() == 2 && data_->bones[data.bones[1]].parent != data.bones[0])
            return fail("the second bone of an IK constraint must be the child of the first:", data.name);
        std::string target = text(c, "target");
        data.target = data_->findBone(target);
        if (data.target < 0) return fail(("IK constraint " + data.name + " has an unknown target").c_str(), target);
        if (const Value* bend = member(c, "bendPositive"); bend && bend->IsBool()) data.bendPositive = bend->GetBool();
        data.mix = number(c, "mix", 1, Owner("IK constraint ", data.name));
        if (!data_->ikIndex.emplace(data.name, static_cast<int>(data_->ikConstraints.size())).second)
            return fail("two IK constraints are named", data.name);
        data_->ikConstraints.push_back(std::move(data));
    }
    return true;
}

// Finds an event or creates it with zero values and empty text, so a key may use an event the file
// does not declare. The push may move the list, so a reference into events from before the call
// must not be used after it.
int Reader::eventFor(const std::string& name) {
    int i = data_->eventIndex.count(name) ? data_->eventIndex[name] : -1;
    if (i >= 0) return i;
    i = static_cast<int>(data_->events.size());
    data_->events.push_back(EventData{name, 0, 0, {}});
    data_->eventIndex.emplace(name, i);
    return i;
}

// Must run before the animations, whose keys take these values as defaults. A repeated name
// overwrites the earlier values, and an event whose value is no object ends up with 0, 0 and empty
// text.
void Reader::readEvents(const Value& events) {
    if (!events.IsObject()) {
        skip("\"events\" is not an object:", "events");
        return;
    }
    for (const auto& e : events.GetObject()) {
        std::string name = e.name.GetString();
        EventData& data = data_->events[eventFor(name)];
        data.intValue = integer(e.value, "int", 0, Owner("event ", name));
        data.floatValue = number(e.value, "float", 0, Owner("event ", name));
        data.stringValue = text(e.value, "string");
    }
}

// On true the time has been appended, so the caller must add the key's value next and do its own
// checks beforehand, or the parallel lists slip apart. Equal times are accepted: of 0, 0.5, 0.5,
// 0.3 just the last is refused. A time that is missing or no number becomes -1 and fails the same
// test as a negative one.
bool Reader::keyTime(const Value* t, std::pmr::vector<float>& times, const Owner& owner) {
    float time = t && t->IsNumber() ? t->GetFloat() : -1;
    if (!std::isfinite(time) || time < 0 || (!times.empty() && time < times.back())) {
        skip("key without a time, or out of order, in", owner.str());
        return false;
    }
    times.push_back(time);
    return true;
}

// Reads bone, slot and event keys in turn while end follows the latest key time among them.
// Timelines left without keys are dropped, so a stored one has at least one time and times.back()
// can be read.
void Reader::readAnimation(const std::string& name, const Value& animation) {
    static constexpr std::array<std::string_view, 4> kKeys{"bones", "slots", "events", "duration"};
    enum { Bones, Slots, Events, Duration };
    const auto m = members(animation, kKeys);
    SkeletonData& d = *data_;
    Animation anim;
    anim.name = name;
    float end = 0;
    if (const Value* bones = m[Bones]; bones && bones->IsObject()) {
        size_t timelines = 0;
        for (const auto& boneEntry : bones->GetObject())
            if (boneEntry.value.IsObject()) timelines += boneEntry.value.MemberCount();
        anim.boneTimelines.reserve(timelines);
        for (const auto& boneEntry : bones->GetObject()) {
            const std::string_view boneName(boneEntry.name.GetString());  // up to a NUL, as a C string reads
            int bone = d.findBone(boneName);
            if (bone < 0 || !boneEntry.value.IsObject()) {
                skip(("animation " + name + " keys an unknown bone").c_str(), std::string(boneName));
                continue;
            }
            for (const auto& tlEntry : boneEntry.value.GetObject()) {
                const std::string_view kind(tlEntry.name.GetString(), tlEntry.name.GetStringLength());
                // The key lists take their memory from keyMemory, which does not reuse freed
                // blocks before it is released; the reserves below keep a growing list from
                // leaving old blocks behind.
                BoneTimeline tl(&d.keyMemory);
                tl.bone = bone;
                if (kind == "rotate") {
                    tl.kind = BoneTimeline::Kind::Rotate;
                } else if (kind == "translate") {
                    tl.kind = BoneTimeline::Kind::Translate;
                } else if (kind == "scale") {
                    tl.kind = BoneTimeline::Kind::Scale;
                } else {
                    skip(("animation " + name + ", bone " + std::string(boneName) + ": unknown timeline").c_str(),
                         std::string(kind));
                    continue;
                }
                if (!tlEntry.value.IsArray()) continue;
                const Owner owner("animation ", name, ", bone ", boneName, " ", kind);
                float identity = tl.kind == BoneTimeline::Kind::Scale ? 1.f : 0.f;
                size_t keys = tlEntry.value.Size();
                tl.times.reserve(keys);
                // A rotate key stores one value, the others two: key i of a translate timeline has
                // x at 2 * i and y at 2 * i + 1, so three keys give three times and six values.
                tl.values.reserve(tl.kind == BoneTimeline::Kind::Rotate ? keys : 2 * keys);
                tl.curves.reserve(keys);
                const bool rotate = tl.kind == BoneTimeline::Kind::Rotate;
                for (const Value& key : tlEntry.value.GetArray()) {
                    const BoneKey k = scanBoneKey(key, rotate);
                    if (!keyTime(k.time, tl.times, owner)) continue;
                    if (rotate) {
                        tl.values.push_back(number(k.first, "angle", 0, owner));
                    } else {
                        tl.values.push_back(number(k.first, "x", identity, owner));
                        tl.values.push_back(number(k.second, "y", identity, owner));
                    }
                    tl.curves.push_back(k.stepped ? Curve::Stepped : Curve::Linear);
                }
                if (tl.times.empty()) continue;
                end = std::max(end, tl.times.back());
                anim.boneTimelines.push_back(std::move(tl));
            }
        }
    }
    if (const Value* slots = m[Slots]; slots && slots->IsObject()) {
        anim.attachmentTimelines.reserve(slots->MemberCount());
        anim.colorTimelines.reserve(slots->MemberCount());
        for (const auto& slotEntry : slots->GetObject()) {
            const std::string_view slotName(slotEntry.name.GetString());  // up to a NUL, as a C string reads
            int slot = d.findSlot(slotName);
            if (slot < 0 || !slotEntry.value.IsObject()) {
                skip(("animation " + name + " keys an unknown slot").c_str(), std::string(slotName));
                continue;
            }
            const Owner attachmentOwner("animation ", name, ", slot ", slotName, " attachment");
            const Owner colorOwner("animation ", name, ", slot ", slotName, " color");
            static constexpr std::array<std::string_view, 2> kTimelines{"attachment", "color"};
            const auto timelines = members(slotEntry.value, kTimelines);
            if (const Value* keys = timelines[0]; keys && keys->IsArray()) {
                static constexpr std::array<std::string_view, 2> kKeyMembers{"time", "name"};
                AttachmentTimeline tl(&d.keyMemory);
                tl.slot = slot;
                tl.times.reserve(keys->Size());
                tl.names.reserve(keys->Size());
                for (const Value& key : keys->GetArray()) {
                    const auto k = members(key, kKeyMembers);
                    if (!keyTime(k[0], tl.times, attachmentOwner)) continue;
                    // A key without a name stores an empty one, the same form SlotData uses for no
                    // attachment.
                    tl.names.push_back(text(k[1]));
                }
                if (!tl.times.empty()) {
                    end = std::max(end, tl.times.back());
                    anim.attachmentTimelines.push_back(std::move(tl));
                }
            }
            if (const Value* keys = timelines[1]; keys && keys->IsArray()) {
                static constexpr std::array<std::string_view, 3> kKeyMembers{"color", "time", "curve"};
                ColorTimeline tl(&d.keyMemory);
                tl.slot = slot;
                tl.times.reserve(keys->Size());
                tl.colors.reserve(keys->Size());
                tl.curves.reserve(keys->Size());
                for (const Value& key : keys->GetArray()) {
                    const auto k = members(key, kKeyMembers);
                    Color4B c;
                    // Tested before keyTime(), which would otherwise add a time that has no
                    // colour.
                    if (!k[0] || !parseColor(*k[0], c)) {
                        skip("colour key must be rrggbb[aa] in", colorOwner.str());
                        continue;
                    }
                    if (!keyTime(k[1], tl.times, colorOwner)) continue;
                    tl.colors.push_back({c.r / 255.f, c.g / 255.f, c.b / 255.f, c.a / 255.f});
                    tl.curves.push_back(isStepped(k[2]) ? Curve::Stepped : Curve::Linear);
                }
                if (!tl.times.empty()) {
                    end = std::max(end, tl.times.back());
                    anim.colorTimelines.push_back(std::move(tl));
                }
            }
        }
    }
    // Indices rather than pointers, because eventFor() may still move the list, in this animation
    // or a later one.
    std::vector<int> refs;
    if (const Value* events = m[Events]; events && events->IsArray()) {
        static constexpr std::array<std::string_view, 5> kKeyMembers{"name", "time", "int", "float", "string"};
        enum { Name, Time, Int, Float, String };
        std::pmr::vector<float> times;  // only for the order check
        for (const Value& key : events->GetArray()) {
            const auto k = members(key, kKeyMembers);
            std::string eventName = text(k[Name]);
            if (eventName.empty()) {
                skip("event key without a name in animation", name);
                continue;
            }
            if (!keyTime(k[Time], times, Owner("animation ", name, " events"))) continue;
            int e = eventFor(eventName);
            // Bound after eventFor(), which may have moved events, and used until the next key.
            // What the key leaves out comes from here: if the event has int 2, a key without "int"
            // carries 2 and one with 5 carries 5. An undeclared event supplies zeros and empty
            // text.
            const EventData& ed = d.events[e];
            const Owner owner("event ", eventName);
            AnimationEvent ev;
            ev.time = times.back();
            ev.intValue = integer(k[Int], "int", ed.intValue, owner);
            ev.floatValue = number(k[Float], "float", ed.floatValue, owner);
            ev.stringValue = k[String] ? text(k[String]) : ed.stringValue;
            end = std::max(end, ev.time);
            anim.events.push_back(std::move(ev));
            refs.push_back(e);
        }
    }
    // The duration in the file can lengthen the animation but not cut off keys: with the last key
    // at 1.2, a duration of 2 gives 2, and 1 or none gives 1.2.
    anim.duration = std::max(end, number(m[Duration], "duration", 0, Owner("animation ", name)));
    // emplace keeps the first index if a name repeats, so findAnimation() gives the first such
    // animation. The later one is still pushed, and its refs with it, which keeps eventRefs_ in
    // step.
    d.animationIndex.emplace(name, static_cast<int>(d.animations.size()));
    d.animations.push_back(std::move(anim));
    eventRefs_.push_back(std::move(refs));
}

// Takes the text by value because the in-place parse writes into it. The names and texts kept in
// the result are copied out of the document, since the buffer goes when this returns.
std::shared_ptr<SkeletonData> Reader::read(std::string buffer) {
    // Parsed in place: the document's strings point into the buffer instead of being copied.
    rapidjson::Document doc;
    DepthLimitedBuilder<rapidjson::Document> builder(doc, kMaxNesting);
    rapidjson::ParseResult parsed;
    // Runs inside Populate(), which takes over the built root value if this returns true;
    // otherwise doc stays null. The parse result is kept outside for the error offset.
    auto parse = [&](rapidjson::Document&) {
        rapidjson::InsituStringStream stream(buffer.data());
        rapidjson::Reader reader;
        parsed = reader.Parse<rapidjson::kParseInsituFlag>(stream, builder);
        return !parsed.IsError();
    };
    doc.Populate(parse);
    // Asked first, because a stopped parse would otherwise be reported as text that is no JSON
    // object.
    if (builder.stopped()) {
        log(LogLevel::Error, "skeleton %s: nested more than %d levels; the skeleton is not loaded", file_.c_str(),
            kMaxNesting);
        return nullptr;
    }
    if (parsed.IsError() || !doc.IsObject()) {
        log(LogLevel::Error, "skeleton %s: not a JSON object (offset %zu); the skeleton is not loaded", file_.c_str(),
            parsed.Offset());
        return nullptr;
    }
    data_ = std::make_shared<SkeletonData>();
    data_->file = file_;
    data_->pages = atlas_.pages;
    // Locals, not statics: a parse on a worker thread may still run while statics go at exit.
    const Value emptyArray(rapidjson::kArrayType);
    const Value null;
    static constexpr std::array<std::string_view, 6> kKeys{"bones", "slots", "skins", "ik", "events", "animations"};
    enum { Bones, Slots, Skins, Ik, Events, Animations };
    const auto m = members(doc, kKeys);
    // The order is part of the logic: slots look up bones, skins need the slot count, and || stops
    // at the first failure. Missing bones become null and fail, missing slots or IK constraints
    // count as empty lists, and missing skins leave just the default one.
    if (!readBones(m[Bones] ? *m[Bones] : null) || !readSlots(m[Slots] ? *m[Slots] : emptyArray) ||
        !readSkins(m[Skins] ? *m[Skins] : null) || !readIk(m[Ik] ? *m[Ik] : emptyArray))
        return nullptr;
    if (m[Events]) readEvents(*m[Events]);
    if (const Value* animations = m[Animations]; animations && animations->IsObject()) {
        data_->animations.reserve(animations->MemberCount());
        data_->animationIndex.reserve(animations->MemberCount());
        eventRefs_.reserve(animations->MemberCount());
        for (const auto& a : animations->GetObject()) {
            // Skipped before readAnimation(), so neither animations nor eventRefs_ gets an entry
            // and their positions still match.
            if (!a.value.IsObject()) {
                skip("animation is not an object:", a.name.GetString());
                continue;
            }
            readAnimation(a.name.GetString(), a.value);
        }
    }
    // Events may be declared by their first key, so their data settles only now.
    for (size_t a = 0; a < data_->animations.size(); ++a) {
        auto& events = data_->animations[a].events;
        // From here on events must not grow or be moved, or these pointers would dangle. Handing
        // on the shared_ptr does not move the list.
        for (size_t i = 0; i < events.size(); ++i) events[i].data = &data_->events[eventRefs_[a][i]];
    }
    return data_;
}

}  // namespace

// Each call has its own Reader and so its own state; the atlas is read but not changed. Moving
// json hands the text over without a copy. A nullptr result has already been logged.
std::shared_ptr<const SkeletonData> parseSkeletonData(std::string json, const Atlas& atlas,
                                                      const std::string& fileName) {
    return Reader(atlas, fileName).read(std::move(json));
}

}  // namespace bw
