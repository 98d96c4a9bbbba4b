#include "engine/base/SharedName.h"

#include <cstdint>
#include <cstring>
#include <deque>
#include <vector>

namespace bw {
namespace {

// A hash of a short name taken eight bytes at a time (names are node, picture and font
// names: a few to a few dozen letters).
uint64_t hashName(std::string_view name) {
    constexpr uint64_t kMultiplier = 0x9E3779B97F4A7C15ull;
    uint64_t h = name.size() * kMultiplier;
    const char* p = name.data();
    size_t left = name.size();
    for (; left >= 8; p += 8, left -= 8) {
        uint64_t chunk;
        std::memcpy(&chunk, p, 8);
        h = (h ^ chunk) * kMultiplier;
        h ^= h >> 29;
    }
    if (left) {
        // The last eight bytes when there are that many (overlapping the last chunk), else
        // the few there are.
        uint64_t chunk = 0;
        if (name.size() >= 8) {
            std::memcpy(&chunk, name.data() + name.size() - 8, 8);
        } else {
            for (size_t i = 0; i < left; ++i) chunk |= uint64_t{static_cast<unsigned char>(p[i])} << (8 * i);
        }
        h = (h ^ chunk) * kMultiplier;
    }
    // Every input bit reaches the low bits the table indexes by.
    h ^= h >> 33;
    h *= 0xFF51AFD7ED558CCDull;
    h ^= h >> 33;
    return h;
}

// Every name once, found by an open-addressed table of their hashes. The strings are held
// apart from the table (a deque never moves what it holds), so their addresses stay put
// when it grows.
class NameTable {
public:
    const std::string* find(std::string_view name) {
        const uint64_t h = hashName(name);
        for (size_t i = h & mask_;; i = (i + 1) & mask_) {
            Slot& slot = slots_[i];
            if (!slot.name) {
                if ((count_ + 1) * 2 > slots_.size()) {
                    grow();
                    return add(h, name);
                }
                return place(slot, h, name);
            }
            if (slot.hash == h && *slot.name == name) return slot.name;
        }
    }

private:
    struct Slot {
        uint64_t hash = 0;
        const std::string* name = nullptr;
    };

    const std::string* place(Slot& slot, uint64_t h, std::string_view name) {
        names_.emplace_back(name);
        slot = {h, &names_.back()};
        ++count_;
        return slot.name;
    }
    const std::string* add(uint64_t h, std::string_view name) {
        size_t i = h & mask_;
        while (slots_[i].name) i = (i + 1) & mask_;
        return place(slots_[i], h, name);
    }
    void grow() {
        std::vector<Slot> old = std::move(slots_);
        slots_.assign(old.size() * 2, Slot{});
        mask_ = slots_.size() - 1;
        for (const Slot& s : old) {
            if (!s.name) continue;
            size_t i = s.hash & mask_;
            while (slots_[i].name) i = (i + 1) & mask_;
            slots_[i] = s;
        }
    }

    std::vector<Slot> slots_ = std::vector<Slot>(1024);
    size_t mask_ = 1023;
    size_t count_ = 0;
    // In the order they came: a scene names its nodes in the same order every time it is
    // built, so its look-ups walk these in order.
    std::deque<std::string> names_;
};

}  // namespace

const std::string* sharedName(std::string_view name) {
    static const std::string kNone;
    if (name.empty()) return &kNone;
    // Kept for the whole run (never destroyed, so names stay good during exit too).
    static auto* names = new NameTable();
    return names->find(name);
}

}  // namespace bw
