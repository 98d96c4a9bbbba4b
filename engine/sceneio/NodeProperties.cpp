/*
 * Turns the JSON objects of a scene file into a tree of nodes. buildNode() starts a recursion
 * that, for each object, sets up a PropertyReader, looks up the kind, creates the node, runs the
 * kind's readers from the base down and then adds the children. The reader indexes the members
 * once by known name, so later lookups go by number, and it flags the members that were asked for.
 * A badly typed value is logged and leaves the output as it was. reportUnknown() has to come last,
 * because it logs whatever is still unflagged.
 */
#include "engine/sceneio/NodeProperties.h"

#include <algorithm>
#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <utility>
#include <vector>

#include "engine/base/Log.h"
#include "engine/scene/Node.h"
#include "engine/sceneio/NodeKinds.h"

namespace bw {

namespace {

// The node path of `link` as error lines name it: names joined by "/", an empty name (or
// one ending in "/") completed by "(unnamed)".
void appendPath(const NodePathLink& link, std::string& out) {
    if (link.parent) {
        appendPath(*link.parent, out);
    } else if (link.base) {
        out = *link.base;
    }
    // An empty base adds no slash: base "" and name "menu" give "menu". A parent's path is never
    // empty here, since the last line completes it.
    if (!out.empty() && (link.parent || link.base)) out += '/';
    out.append(link.name.data(), link.name.size());
    if (out.empty() || out.back() == '/') out += "(unnamed)";
}

// The known property names by length, as numbers (-1 ends a list).
constexpr size_t kLongestKnownName = 17;
constexpr size_t kMostOfOneLength = 12;
struct NamesByLength {
    // Known names number at most 64 (asserted in the header), so an int8_t holds any of their
    // numbers and the -1.
    int8_t numbers[kLongestKnownName + 1][kMostOfOneLength + 1];
    constexpr NamesByLength() : numbers() {
        for (auto& list : numbers) {
            for (int8_t& n : list) n = -1;
        }
        for (size_t i = 0; i < kKnownPropertyCount; ++i) {
            const size_t length = kKnownPropertyNames[i].size();
            // This constructor runs at compile time for kNamesByLength, where reaching a throw
            // stops the build. A new name that outgrows either limit therefore cannot slip
            // through.
            if (length > kLongestKnownName) throw "a known name is longer than kLongestKnownName";
            // The extra slot per list is never filled, so the scan stops there at the latest and a
            // full list still ends in -1.
            size_t at = 0;
            while (numbers[length][at] >= 0) ++at;
            if (at >= kMostOfOneLength) throw "more names of one length than kMostOfOneLength";
            numbers[length][at] = static_cast<int8_t>(i);
        }
    }
};
constexpr NamesByLength kNamesByLength;

// A name's first and last eight bytes (overlapping, or zero-padded when shorter) as the
// machine loads them, so that a name of eight to sixteen letters compares as two numbers.
struct NameWords {
    uint64_t first = 0, last = 0;
};

// Builds the word byte by byte because memcpy cannot run in a constant expression. On a
// little-endian machine "ab" gives 0x6261, the number that loading those two bytes into a zeroed
// word gives.
constexpr uint64_t wordAt(std::string_view name, size_t from, size_t count) {
    uint64_t word = 0;
    for (size_t i = 0; i < count; ++i) {
        const uint64_t byte = static_cast<unsigned char>(name[from + i]);
        word |= std::endian::native == std::endian::little ? byte << (8 * i) : byte << (8 * (7 - i));
    }
    return word;
}

constexpr NameWords wordsOf(std::string_view name) {
    const size_t n = name.size();
    // Up to eight letters sit in the first word and the last stays 0. A ten-letter name gives
    // bytes 0..7 and 2..9, so no letter is left out.
    if (n <= 8) return {wordAt(name, 0, n), 0};
    return {wordAt(name, 0, 8), wordAt(name, n - 8, 8)};
}

struct KnownWords {
    NameWords words[kKnownPropertyCount];
    constexpr KnownWords() : words() {
        for (size_t i = 0; i < kKnownPropertyCount; ++i) words[i] = wordsOf(kKnownPropertyNames[i]);
    }
};
constexpr KnownWords kKnownWords;

template <size_t Length, size_t At>
constexpr int kCandidate = kNamesByLength.numbers[Length][At];

template <size_t Length, size_t... At>
int matchWords(NameWords words, std::index_sequence<At...>) {
    // The fold stops at the first match. An empty slot (-1) fails its first test; index 0 is
    // substituted there only to keep the array access in range.
    int found = -1;
    (void)((kCandidate<Length, At> >= 0 &&
            kKnownWords.words[kCandidate<Length, At> >= 0 ? kCandidate<Length, At> : 0].first == words.first &&
            kKnownWords.words[kCandidate<Length, At> >= 0 ? kCandidate<Length, At> : 0].last == words.last &&
            (found = kCandidate<Length, At>, true)) ||
           ...);
    return found;
}

// The number of the known name of length `Length` at `text`, or -1: a load or two of the
// name, compared with each known name of that length as numbers.
template <size_t Length>
int numberOfLength(const char* text) {
    if constexpr (Length == 0) {
        return -1;
    } else if constexpr (Length <= 16) {
        // Starts as zeros, so bytes that a name shorter than eight letters does not fill stay
        // zero, as in wordAt().
        NameWords words;
        if constexpr (Length <= 8) {
            std::memcpy(&words.first, text, Length);
            if constexpr (std::endian::native == std::endian::big) words.first <<= 8 * (8 - Length);
        } else {
            std::memcpy(&words.first, text, 8);
            std::memcpy(&words.last, text + Length - 8, 8);
        }
        return matchWords<Length>(words, std::make_index_sequence<kMostOfOneLength>());
    } else {
        // Two words cover sixteen letters at most; with 17 the middle one would go unchecked, so
        // these names are compared whole.
        for (int number : kNamesByLength.numbers[Length]) {
            if (number < 0) break;
            if (std::memcmp(text, kKnownPropertyNames[number].data(), Length) == 0) return number;
        }
        return -1;
    }
}

template <size_t... Lengths>
int numberByLength(std::string_view name, std::index_sequence<Lengths...>) {
    using Match = int (*)(const char*);
    // The slot is the name's length, which is why a function for length 0 exists too. Nothing is
    // range-checked here; knownPropertyNumberOf() lets only lengths 1 to 17 through.
    static constexpr Match kByLength[] = {&numberOfLength<Lengths>...};
    return kByLength[name.size()](name.data());
}

}  // namespace

int knownPropertyNumberOf(std::string_view name) {
    if (name.size() == 0 || name.size() > kLongestKnownName) return -1;
    return numberByLength(name, std::make_index_sequence<kLongestKnownName + 1>());
}

// This reader has no link, so the path is marked as made from the start and path() never follows
// the null pointer.
PropertyReader::PropertyReader(const rapidjson::Value& object, std::string source, std::string path,
                               std::string prefix)
    : object_(object), ownSource_(std::move(source)), path_(std::move(path)), pathMade_(true),
      prefix_(std::move(prefix)) {
    scanMembers();
}

// Keeps only pointers to the source and the link; the link's name may still be filled in after
// this, until the path is first made.
PropertyReader::PropertyReader(const rapidjson::Value& object, const std::string& source, const NodePathLink& link)
    : object_(object), source_(&source), link_(&link) {
    scanMembers();
}

void PropertyReader::scanMembers() {
    // Comes before the early return because find() trusts these entries even when the value is not
    // an object.
    std::fill(std::begin(firstOfKnown_), std::end(firstOfKnown_), kAbsent);
    if (!object_.IsObject()) return;
    const size_t count = object_.MemberCount();
    // Members past the first 64 get a flag each: an object with 70 members needs 6 here.
    if (count > 64) moreKnown_.assign(count - 64, false);
    uint32_t i = 0;
    for (auto it = object_.MemberBegin(); it != object_.MemberEnd(); ++it, ++i) {
        const int number = knownPropertyNumberOf({it->name.GetString(), it->name.GetStringLength()});
        if (number < 0) continue;
        if (firstOfKnown_[number] == kAbsent) {
            firstOfKnown_[number] = i;
        } else {
            // Sends find() to findByName(), which flags all copies. With only the first copy
            // flagged, reportUnknown() would log the others as unknown.
            repeatedKnown_ |= uint64_t{1} << number;
        }
    }
}

const std::string& PropertyReader::path() const {
    // The joined path is kept after the first error line, so a later change to the link would not
    // show in it.
    if (!pathMade_) {
        path_.clear();
        appendPath(*link_, path_);
        pathMade_ = true;
    }
    return path_;
}

bool PropertyReader::isKnown(size_t index) const {
    return index < 64 ? (known_ >> index) & 1 : moreKnown_[index - 64];
}

const rapidjson::Value* PropertyReader::findByName(std::string_view key) {
    if (!object_.IsObject()) return nullptr;
    const rapidjson::Value* first = nullptr;
    size_t i = 0;
    // A repeated key counts as known everywhere; its first value is the one read.
    for (auto it = object_.MemberBegin(); it != object_.MemberEnd(); ++it, ++i) {
        const rapidjson::Value& name = it->name;
        // Comparing lengths first keeps memcmp inside both strings.
        if (name.GetStringLength() != key.size() || std::memcmp(name.GetString(), key.data(), key.size()) != 0) continue;
        markKnown(i);
        if (!first) first = &it->value;
    }
    return first;
}

void PropertyReader::fail(const std::string& message) const {
    log(LogLevel::Error, "scene file %s: node %s: %s%s", source_->c_str(), path().c_str(), prefix_.c_str(),
        message.c_str());
}

void PropertyReader::failKey(PropertyKey key, const char* rule) const {
    std::string message = "\"";
    message.append(key.name()).append("\" ").append(rule);
    fail(message);
}

void PropertyReader::reportUnknown(const char* const* reserved) const {
    if (!object_.IsObject()) return;
    // Mostly every member was read.
    const size_t count = object_.MemberCount();
    // With three members, all read, known_ is 0b111 and equals (1 << 3) - 1. Exactly 64 members
    // take the loop instead, because shifting a 64-bit value by 64 is undefined.
    if (count < 64 && known_ == (uint64_t{1} << count) - 1) return;
    size_t i = 0;
    for (auto it = object_.MemberBegin(); it != object_.MemberEnd(); ++it, ++i) {
        if (isKnown(i)) continue;
        std::string key(it->name.GetString(), it->name.GetStringLength());
        bool skip = false;
        // A null list is fine: the test on r comes before it is followed.
        for (const char* const* r = reserved; !skip && r && *r; ++r) skip = key == *r;
        if (!skip) fail("unknown property \"" + key + "\" ignored");
    }
}

bool PropertyReader::stringValue(PropertyKey key, const rapidjson::Value& v, std::string& out) {
    if (!v.IsString()) {
        failKey(key, "must be a string");
        return false;
    }
    out.assign(v.GetString(), v.GetStringLength());
    return true;
}

bool PropertyReader::stringViewValue(PropertyKey key, const rapidjson::Value& v, std::string_view& out) {
    if (!v.IsString()) {
        failKey(key, "must be a string");
        return false;
    }
    out = std::string_view(v.GetString(), v.GetStringLength());
    return true;
}

// The negated comparison also refuses NaN, for which every comparison is false. A value such as
// 1e39 is above FLT_MAX and is refused too.
bool PropertyReader::floatValue(PropertyKey key, const rapidjson::Value& v, float& out) {
    // Beyond float range a number cannot be converted, so it is refused like a non-number.
    if (!v.IsNumber() || !(std::fabs(v.GetDouble()) <= FLT_MAX)) {
        failKey(key, "must be a number");
        return false;
    }
    out = static_cast<float>(v.GetDouble());
    return true;
}

bool PropertyReader::intValue(PropertyKey key, const rapidjson::Value& v, int& out) {
    // IsInt() is false for 3.0, which is stored as a double, and for 3000000000, which does not
    // fit an int.
    if (!v.IsInt()) {
        failKey(key, "must be an integer");
        return false;
    }
    out = v.GetInt();
    return true;
}

bool PropertyReader::intInValue(PropertyKey key, const rapidjson::Value& v, int low, int high, int& out) {
    // Read into a local, so a value out of range leaves the caller's variable alone. With 0..2
    // allowed, 3 logs "must be 0..2".
    int value = 0;
    if (!intValue(key, v, value)) return false;
    if (value < low || value > high) {
        failKey(key, ("must be " + std::to_string(low) + ".." + std::to_string(high)).c_str());
        return false;
    }
    out = value;
    return true;
}

bool PropertyReader::boolValue(PropertyKey key, const rapidjson::Value& v, bool& out) {
    if (!v.IsBool()) {
        failKey(key, "must be true or false");
        return false;
    }
    out = v.GetBool();
    return true;
}

bool PropertyReader::vec2Value(PropertyKey key, const rapidjson::Value& v, Vec2& out) {
    auto finite = [](const rapidjson::Value& n) { return n.IsNumber() && std::fabs(n.GetDouble()) <= FLT_MAX; };
    // The array and its length are checked before v[0] and v[1] are touched, since indexing past
    // the end is not allowed.
    if (!v.IsArray() || v.Size() != 2 || !finite(v[0]) || !finite(v[1])) {
        failKey(key, "must be [x, y]");
        return false;
    }
    out = {static_cast<float>(v[0].GetDouble()), static_cast<float>(v[1].GetDouble())};
    return true;
}

bool PropertyReader::sizeValue(PropertyKey key, const rapidjson::Value& value, Size& out) {
    Vec2 v;
    // A wrong shape has already been logged by vec2Value(), so each failure gives one line. Zero
    // is accepted on either axis.
    if (!vec2Value(key, value, v)) return false;
    if (v.x < 0 || v.y < 0) {
        failKey(key, "must not be negative");
        return false;
    }
    out = {v.x, v.y};
    return true;
}

namespace {

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// "#rrggbb" (either case) into `out`; false for anything else.
bool parseHexColor(const char* text, size_t length, Color3B& out) {
    if (length != 7 || text[0] != '#') return false;
    // Channels are collected here first, so a bad digit in blue does not leave red and green half
    // written to the output.
    uint8_t channels[3];
    for (int i = 0; i < 3; ++i) {
        // For "#ff8000", i = 1 reads characters 3 and 4, '8' and '0', which give 8 * 16 + 0 = 128.
        int high = hexDigit(text[1 + 2 * i]), low = hexDigit(text[2 + 2 * i]);
        if (high < 0 || low < 0) return false;
        channels[i] = static_cast<uint8_t>(high * 16 + low);
    }
    out = {channels[0], channels[1], channels[2]};
    return true;
}

}  // namespace

bool PropertyReader::colorValue(PropertyKey key, const rapidjson::Value& v, Color3B& out) {
    if (v.IsString()) {
        if (parseHexColor(v.GetString(), v.GetStringLength(), out)) return true;
    } else if (v.IsArray() && v.Size() == 3) {
        bool good = true;
        // Once one element fails, the rest are not looked at, and GetInt() is only called after
        // IsInt(). The range check keeps the casts below from wrapping.
        for (auto& c : v.GetArray()) good = good && c.IsInt() && c.GetInt() >= 0 && c.GetInt() <= 255;
        if (good) {
            out = {static_cast<uint8_t>(v[0].GetInt()), static_cast<uint8_t>(v[1].GetInt()),
                   static_cast<uint8_t>(v[2].GetInt())};
            return true;
        }
    }
    // Shared by a malformed string, a bad array and any other type.
    failKey(key, "must be \"#rrggbb\" or [r, g, b]");
    return false;
}

bool PropertyReader::choiceValue(PropertyKey key, const rapidjson::Value& v, const char* const* choices, int& out) {
    std::string text;
    if (!stringValue(key, v, text)) return false;
    std::string list;
    for (int i = 0; choices[i]; ++i) {
        if (text == choices[i]) {
            out = i;
            return true;
        }
        // The list for the error line grows while searching. Choices a, b, c end up as "a, b or
        // c": the separator before the last one is " or ", and the first has none.
        list += std::string(i ? (choices[i + 1] ? ", " : " or ") : "") + choices[i];
    }
    failKey(key, ("must be " + list).c_str());
    return false;
}

std::unique_ptr<PropertyReader> PropertyReader::nestedValue(PropertyKey key, const rapidjson::Value& v) {
    if (!v.IsObject()) {
        failKey(key, "must be an object");
        return nullptr;
    }
    // A reader with a link passes it on, so the nested one can also make its path late; it must
    // not outlive that link.
    auto reader = link_ ? std::make_unique<PropertyReader>(v, *source_, *link_)
                        : std::make_unique<PropertyReader>(v, *source_, path_);
    // Prefixes add up, so "font" inside "title" logs as "title: font: ". The nested reader flags
    // its own members, and the outer reportUnknown() does not look into them.
    reader->prefix_ = prefix_ + std::string(key.name()) + ": ";
    return reader;
}

namespace {

// One build's memo of kinds by name, each with its chain of bases (the table is not
// changed while a file loads).
class KindMemo {
public:
    struct Entry {
        // Points into the document's text or at a literal, both of which outlive the memo.
        std::string_view name;
        const NodeKind* kind = nullptr;
        // Large enough because forEachKindUpward() stops after 32 steps.
        const NodeKind* chain[32];
        int count = 0;
    };

    // The entry for `name`; its kind is nullptr when no kind of that name can create.
    const Entry& lookup(std::string_view name) {
        for (const Entry& e : entries_) {
            if (e.name == name) return e;
        }
        Entry e;
        e.name = name;
        e.kind = findNodeKind(name);
        // A kind that cannot create counts as unknown, so build() never calls an empty function.
        // Failed lookups are remembered as well.
        if (e.kind && !e.kind->create) e.kind = nullptr;
        if (e.kind) fillChain(e);
        entries_.push_back(e);
        return entries_.back();
    }

    static void fillChain(Entry& e) {
        e.count = 0;
        forEachKindUpward(e.kind, [&](const NodeKind& k) { e.chain[e.count++] = &k; });
    }

    KindMemo() { entries_.reserve(8); }

private:
    // A file names a handful of kinds. References stay good until the next lookup.
    std::vector<Entry> entries_;
};

// Builds one node and calls itself for the children. Their links point at the link in this stack
// frame, which stays alive until they are done. Returns null only when the value is not an object.
std::unique_ptr<Node> build(const rapidjson::Value& object, const NodePathLink* parent, const std::string* base,
                            const std::string& source, KindMemo& kinds) {
    if (!object.IsObject()) {
        std::string where;
        // An entry that is not an object has no name, so the line gives the path of its parent
        // instead.
        if (parent) {
            appendPath(*parent, where);
        } else if (base) {
            where = *base;
        }
        log(LogLevel::Error, "scene file %s: node %s: a node must be a JSON object; skipped", source.c_str(),
            where.empty() ? "(root)" : where.c_str());
        return nullptr;
    }
    NodePathLink link;
    link.parent = parent;
    link.base = parent ? nullptr : base;
    // The reader points at the link, so the name set just below reaches its error lines. It has to
    // be set before anything is logged, because path() keeps its first result.
    PropertyReader p(object, source, link);
    if (const rapidjson::Value* found = p.find("name"); found && found->IsString()) {
        link.name = found->GetString();  // up to a NUL, as the path always read it
    }
    std::string_view name;
    // Logs a name that is not a string; the node then gets an empty name.
    p.readStringView("name", name);

    std::string kindText;
    // Stays "Node" when the key is absent or has the wrong type.
    std::string_view kindName = "Node";
    if (const rapidjson::Value* found = p.find("kind"); found && found->IsString()) {
        kindName = std::string_view(found->GetString(), found->GetStringLength());
    } else if (found) {
        p.readString("kind", kindText);  // logs the bad type
    }
    const KindMemo::Entry* entry = &kinds.lookup(kindName);
    if (!entry->kind) {
        p.fail("unknown kind \"" + std::string(kindName) + "\"; loaded as a plain Node");
        // Taken afresh because lookup() may move the entries. This fallback needs "Node" to be
        // registered with a create function.
        entry = &kinds.lookup("Node");
    }
    std::unique_ptr<Node> node = entry->kind->create(p);
    node->setName(name);

    // Base kinds read first: a widget's own size rule may then override a node's.
    Node* childParent = node.get();
    // The entry must not be used after this loop: building the children calls lookup() again and
    // can move it.
    for (int i = entry->count - 1; i >= 0; --i) {
        if (!entry->chain[i]->read) continue;
        // The most derived kind that names an inner node decides where the children go.
        if (Node* inner = entry->chain[i]->read(*node, p)) childParent = inner;
    }

    if (const rapidjson::Value* found = p.find("children")) {
        const rapidjson::Value& children = *found;
        if (!children.IsArray()) {
            p.fail("\"children\" must be an array");
        } else {
            childParent->reserveChildren(children.Size());
            for (const auto& c : children.GetArray()) {
                std::unique_ptr<Node> child = build(c, &link, nullptr, source, kinds);
                if (!child) continue;
                // Read before the move: argument order is unspecified, so inside the call the
                // pointer might already be empty.
                int z = child->getLocalZOrder();
                childParent->addChild(std::move(child), z);
            }
        }
    }
    // Runs after create, the readers and the children lookup; any earlier, keys still to be read
    // would be logged as unknown.
    p.reportUnknown();
    return node;
}

}  // namespace

std::unique_ptr<Node> buildNode(const rapidjson::Value& object, const std::string& parentPath,
                                const std::string& source) {
    // The memo lasts for one call, so kinds registered between two builds are seen by the next.
    KindMemo kinds;
    return build(object, nullptr, &parentPath, source, kinds);
}

}  // namespace bw
