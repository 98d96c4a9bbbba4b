#include "engine/skeleton/SkeletonJson.h"

#include <rapidjson/document.h>

#include <algorithm>
#include <array>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdio>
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

class Reader {
public:
    Reader(const Atlas& atlas, const std::string& file) : atlas_(atlas), file_(file) {}

    std::shared_ptr<SkeletonData> read(std::string buffer);

private:
    bool fail(const char* what, const std::string& name) {
        log(LogLevel::Error, "skeleton %s: %s \"%s\"; the skeleton is not loaded", file_.c_str(), what, name.c_str());
        return false;
    }
    void skip(const char* what, const std::string& name) {
        log(LogLevel::Error, "skeleton %s: %s \"%s\"; skipped", file_.c_str(), what, name.c_str());
    }
    float number(const Value& object, const char* key, float fallback, const Owner& owner);
    float number(const Value* found, const char* key, float fallback, const Owner& owner);
    int integer(const Value& object, const char* key, int fallback, const Owner& owner);
    bool readBones(const Value& bones);
    bool readSlots(const Value& slots);
    bool readSkins(const Value& skins);
    bool readIk(const Value& ik);
    void readEvents(const Value& events);
    void readAnimation(const std::string& name, const Value& animation);
    bool readCurve(const Value& key) const {
        auto it = key.FindMember("curve");
        return it != key.MemberEnd() && it->value.IsString() && std::string(it->value.GetString()) == "stepped";
    }
    // Reads "time" of each key in order; false for keys to skip (missing or going back).
    bool keyTime(const Value& key, std::vector<float>& times, const Owner& owner);
    bool keyTime(const Value* time, std::vector<float>& times, const Owner& owner);
    int eventFor(const std::string& name);

    const Atlas& atlas_;
    std::string file_;
    std::shared_ptr<SkeletonData> data_;
    std::vector<std::vector<int>> eventRefs_;  // per animation: event data index of each key
};

bool parseColor(const Value& v, Color4B& out) {
    if (!v.IsString()) return false;
    std::string s = v.GetString();
    if (s.size() != 6 && s.size() != 8) return false;
    if (s.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos) return false;
    unsigned long rgba = std::stoul(s, nullptr, 16);
    if (s.size() == 6) rgba = (rgba << 8) | 0xff;
    out = {static_cast<uint8_t>(rgba >> 24), static_cast<uint8_t>(rgba >> 16), static_cast<uint8_t>(rgba >> 8),
           static_cast<uint8_t>(rgba)};
    return true;
}

const Value* member(const Value& object, const char* key) {
    if (!object.IsObject()) return nullptr;
    auto it = object.FindMember(key);
    return it == object.MemberEnd() ? nullptr : &it->value;
}

// The members of one bone key ("time", "angle" or "x" and "y", "curve"), found in one pass:
// files hold thousands of keys. Like FindMember, the first of a repeated name counts.
struct BoneKey {
    const Value* time = nullptr;
    const Value* first = nullptr;
    const Value* second = nullptr;
    bool stepped = false;
};

BoneKey scanBoneKey(const Value& key, bool rotate) {
    BoneKey k;
    if (!key.IsObject()) return k;
    bool curveSeen = false;
    for (const auto& m : key.GetObject()) {
        const std::string_view n(m.name.GetString(), m.name.GetStringLength());
        if (n == "time") {
            if (!k.time) k.time = &m.value;
        } else if (n == (rotate ? "angle" : "x")) {
            if (!k.first) k.first = &m.value;
        } else if (!rotate && n == "y") {
            if (!k.second) k.second = &m.value;
        } else if (n == "curve" && !curveSeen) {
            curveSeen = true;
            k.stepped = m.value.IsString() &&
                        std::string_view(m.value.GetString(), m.value.GetStringLength()) == "stepped";
        }
    }
    return k;
}

// Skeleton files nest seven levels (file, animations, animation, bones, bone, timeline,
// key); anything far past that is not a skeleton.
constexpr int kMaxNesting = 64;

std::string text(const Value& object, const char* key) {
    const Value* v = member(object, key);
    return v && v->IsString() ? std::string(v->GetString(), v->GetStringLength()) : std::string();
}

float Reader::number(const Value& object, const char* key, float fallback, const Owner& owner) {
    return number(member(object, key), key, fallback, owner);
}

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
    const Value* v = member(object, key);
    if (!v) return fallback;
    if (v->IsInt()) return v->GetInt();
    // 3.0 is still a whole number; anything else (a fraction, beyond int) is refused.
    if (v->IsNumber()) {
        double d = v->GetDouble();
        if (std::isfinite(d) && d == std::trunc(d) && d >= INT_MIN && d <= INT_MAX) return static_cast<int>(d);
    }
    log(LogLevel::Error, "skeleton %s: \"%s\" of %s is not a whole number from %d to %d; %d used", file_.c_str(),
        key, owner.str().c_str(), INT_MIN, INT_MAX, fallback);
    return fallback;
}

bool Reader::readBones(const Value& bones) {
    if (!bones.IsArray() || bones.Empty()) return fail("has no \"bones\" array; at least one bone is needed, e.g.", "root");
    for (const Value& b : bones.GetArray()) {
        BoneData bone;
        bone.name = text(b, "name");
        if (bone.name.empty()) return fail("a bone has no", "name");
        std::string parent = text(b, "parent");
        if (!parent.empty()) {
            bone.parent = data_->findBone(parent);
            if (bone.parent < 0) return fail(("bone " + bone.name + " comes before or lacks its parent").c_str(), parent);
        }
        const Owner owner("bone ", bone.name);
        bone.x = number(b, "x", 0, owner);
        bone.y = number(b, "y", 0, owner);
        bone.rotation = number(b, "rotation", 0, owner);
        bone.scaleX = number(b, "scaleX", 1, owner);
        bone.scaleY = number(b, "scaleY", 1, owner);
        bone.length = number(b, "length", 0, owner);
        if (!data_->boneIndex.emplace(bone.name, static_cast<int>(data_->bones.size())).second)
            return fail("two bones are named", bone.name);
        data_->bones.push_back(std::move(bone));
    }
    return true;
}

bool Reader::readSlots(const Value& slots) {
    if (!slots.IsArray()) return fail("\"slots\" is not an", "array");
    for (const Value& s : slots.GetArray()) {
        SlotData slot;
        slot.name = text(s, "name");
        if (slot.name.empty()) return fail("a slot has no", "name");
        std::string bone = text(s, "bone");
        slot.bone = data_->findBone(bone);
        if (slot.bone < 0) return fail(("slot " + slot.name + " is on an unknown bone").c_str(), bone);
        slot.attachment = text(s, "attachment");
        if (const Value* c = member(s, "color"); c && !parseColor(*c, slot.color))
            skip(("colour of slot " + slot.name + " is not rrggbb[aa]").c_str(), c->IsString() ? c->GetString() : "");
        if (!data_->slotIndex.emplace(slot.name, static_cast<int>(data_->slots.size())).second)
            return fail("two slots are named", slot.name);
        data_->slots.push_back(std::move(slot));
    }
    return true;
}

bool Reader::readSkins(const Value& skins) {
    SkeletonData& d = *data_;
    d.skins.push_back({"default", std::vector<std::unordered_map<std::string, int>>(d.slots.size())});
    d.skinIndex.emplace("default", 0);
    if (!skins.IsObject()) return skins.IsNull() ? true : fail("\"skins\" is not an", "object");
    for (const auto& skin : skins.GetObject()) {
        std::string skinName = skin.name.GetString();
        int skinIndex = d.findSkin(skinName);
        if (skinIndex < 0) {
            skinIndex = static_cast<int>(d.skins.size());
            d.skins.push_back({skinName, std::vector<std::unordered_map<std::string, int>>(d.slots.size())});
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
            for (const auto& att : slotEntry.value.GetObject()) {
                RegionAttachment a;
                a.name = att.name.GetString();
                const Owner owner("attachment ", skinName, "/", slotName, "/", a.name);
                std::string type = text(att.value, "type");
                if (!att.value.IsObject() || (!type.empty() && type != "region")) {
                    skip("only region attachments are drawn; not", owner.str());
                    continue;
                }
                std::string regionName = text(att.value, "region");
                if (regionName.empty()) regionName = a.name;
                const AtlasRegion* region = atlas_.findRegion(regionName);
                if (region) {
                    a.page = region->page;
                    a.uv = region->uv;
                } else {
                    skip(("region missing from the atlas, so nothing is drawn for " + owner.str() + ":").c_str(),
                         regionName);
                }
                a.x = number(att.value, "x", 0, owner);
                a.y = number(att.value, "y", 0, owner);
                a.rotation = number(att.value, "rotation", 0, owner);
                a.scaleX = number(att.value, "scaleX", 1, owner);
                a.scaleY = number(att.value, "scaleY", 1, owner);
                a.width = number(att.value, "width", region ? region->width : 0, owner);
                a.height = number(att.value, "height", region ? region->height : 0, owner);
                Affine m = boneLocalTransform(a.x, a.y, a.rotation, a.scaleX, a.scaleY);
                float hw = a.width / 2, hh = a.height / 2;
                a.corners[0] = m.apply({-hw, -hh});
                a.corners[1] = m.apply({hw, -hh});
                a.corners[2] = m.apply({hw, hh});
                a.corners[3] = m.apply({-hw, hh});
                int index = static_cast<int>(d.attachments.size());
                d.attachments.push_back(std::move(a));
                d.skins[skinIndex].attachments[slot][d.attachments.back().name] = index;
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

int Reader::eventFor(const std::string& name) {
    int i = data_->eventIndex.count(name) ? data_->eventIndex[name] : -1;
    if (i >= 0) return i;
    i = static_cast<int>(data_->events.size());
    data_->events.push_back(EventData{name, 0, 0, {}});
    data_->eventIndex.emplace(name, i);
    return i;
}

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

bool Reader::keyTime(const Value& key, std::vector<float>& times, const Owner& owner) {
    return keyTime(member(key, "time"), times, owner);
}

bool Reader::keyTime(const Value* t, std::vector<float>& times, const Owner& owner) {
    float time = t && t->IsNumber() ? t->GetFloat() : -1;
    if (!std::isfinite(time) || time < 0 || (!times.empty() && time < times.back())) {
        skip("key without a time, or out of order, in", owner.str());
        return false;
    }
    times.push_back(time);
    return true;
}

void Reader::readAnimation(const std::string& name, const Value& animation) {
    SkeletonData& d = *data_;
    Animation anim;
    anim.name = name;
    float end = 0;
    if (const Value* bones = member(animation, "bones"); bones && bones->IsObject()) {
        for (const auto& boneEntry : bones->GetObject()) {
            std::string boneName = boneEntry.name.GetString();
            int bone = d.findBone(boneName);
            if (bone < 0 || !boneEntry.value.IsObject()) {
                skip(("animation " + name + " keys an unknown bone").c_str(), boneName);
                continue;
            }
            for (const auto& tlEntry : boneEntry.value.GetObject()) {
                const std::string_view kind(tlEntry.name.GetString(), tlEntry.name.GetStringLength());
                BoneTimeline tl;
                tl.bone = bone;
                if (kind == "rotate") {
                    tl.kind = BoneTimeline::Kind::Rotate;
                } else if (kind == "translate") {
                    tl.kind = BoneTimeline::Kind::Translate;
                } else if (kind == "scale") {
                    tl.kind = BoneTimeline::Kind::Scale;
                } else {
                    skip(("animation " + name + ", bone " + boneName + ": unknown timeline").c_str(), std::string(kind));
                    continue;
                }
                if (!tlEntry.value.IsArray()) continue;
                const Owner owner("animation ", name, ", bone ", boneName, " ", kind);
                float identity = tl.kind == BoneTimeline::Kind::Scale ? 1.f : 0.f;
                size_t keys = tlEntry.value.Size();
                tl.times.reserve(keys);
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
    if (const Value* slots = member(animation, "slots"); slots && slots->IsObject()) {
        for (const auto& slotEntry : slots->GetObject()) {
            std::string slotName = slotEntry.name.GetString();
            int slot = d.findSlot(slotName);
            if (slot < 0 || !slotEntry.value.IsObject()) {
                skip(("animation " + name + " keys an unknown slot").c_str(), slotName);
                continue;
            }
            const Owner attachmentOwner("animation ", name, ", slot ", slotName, " attachment");
            const Owner colorOwner("animation ", name, ", slot ", slotName, " color");
            if (const Value* keys = member(slotEntry.value, "attachment"); keys && keys->IsArray()) {
                AttachmentTimeline tl;
                tl.slot = slot;
                for (const Value& key : keys->GetArray()) {
                    if (!keyTime(key, tl.times, attachmentOwner)) continue;
                    tl.names.push_back(text(key, "name"));
                }
                if (!tl.times.empty()) {
                    end = std::max(end, tl.times.back());
                    anim.attachmentTimelines.push_back(std::move(tl));
                }
            }
            if (const Value* keys = member(slotEntry.value, "color"); keys && keys->IsArray()) {
                ColorTimeline tl;
                tl.slot = slot;
                for (const Value& key : keys->GetArray()) {
                    Color4B c;
                    const Value* cv = member(key, "color");
                    if (!cv || !parseColor(*cv, c)) {
                        skip("colour key must be rrggbb[aa] in", colorOwner.str());
                        continue;
                    }
                    if (!keyTime(key, tl.times, colorOwner)) continue;
                    tl.colors.push_back({c.r / 255.f, c.g / 255.f, c.b / 255.f, c.a / 255.f});
                    tl.curves.push_back(readCurve(key) ? Curve::Stepped : Curve::Linear);
                }
                if (!tl.times.empty()) {
                    end = std::max(end, tl.times.back());
                    anim.colorTimelines.push_back(std::move(tl));
                }
            }
        }
    }
    std::vector<int> refs;
    if (const Value* events = member(animation, "events"); events && events->IsArray()) {
        std::vector<float> times;
        for (const Value& key : events->GetArray()) {
            std::string eventName = text(key, "name");
            if (eventName.empty()) {
                skip("event key without a name in animation", name);
                continue;
            }
            if (!keyTime(key, times, Owner("animation ", name, " events"))) continue;
            int e = eventFor(eventName);
            const EventData& ed = d.events[e];
            const Owner owner("event ", eventName);
            AnimationEvent ev;
            ev.time = times.back();
            ev.intValue = integer(key, "int", ed.intValue, owner);
            ev.floatValue = number(key, "float", ed.floatValue, owner);
            ev.stringValue = member(key, "string") ? text(key, "string") : ed.stringValue;
            end = std::max(end, ev.time);
            anim.events.push_back(std::move(ev));
            refs.push_back(e);
        }
    }
    anim.duration = std::max(end, number(animation, "duration", 0, Owner("animation ", name)));
    d.animationIndex.emplace(name, static_cast<int>(d.animations.size()));
    d.animations.push_back(std::move(anim));
    eventRefs_.push_back(std::move(refs));
}

std::shared_ptr<SkeletonData> Reader::read(std::string buffer) {
    // Parsed in place: the document's strings point into the buffer instead of being copied.
    rapidjson::Document doc;
    DepthLimitedBuilder<rapidjson::Document> builder(doc, kMaxNesting);
    rapidjson::ParseResult parsed;
    auto parse = [&](rapidjson::Document&) {
        rapidjson::InsituStringStream stream(buffer.data());
        rapidjson::Reader reader;
        parsed = reader.Parse<rapidjson::kParseInsituFlag>(stream, builder);
        return !parsed.IsError();
    };
    doc.Populate(parse);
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
    const Value* bones = member(doc, "bones");
    const Value* slots = member(doc, "slots");
    const Value* skins = member(doc, "skins");
    const Value* ik = member(doc, "ik");
    if (!readBones(bones ? *bones : null) || !readSlots(slots ? *slots : emptyArray) ||
        !readSkins(skins ? *skins : null) || !readIk(ik ? *ik : emptyArray))
        return nullptr;
    if (const Value* events = member(doc, "events")) readEvents(*events);
    if (const Value* animations = member(doc, "animations"); animations && animations->IsObject()) {
        for (const auto& a : animations->GetObject()) {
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
        for (size_t i = 0; i < events.size(); ++i) events[i].data = &data_->events[eventRefs_[a][i]];
    }
    return data_;
}

}  // namespace

std::shared_ptr<const SkeletonData> parseSkeletonData(std::string json, const Atlas& atlas,
                                                      const std::string& fileName) {
    return Reader(atlas, fileName).read(std::move(json));
}

}  // namespace bw
