/*
 * Keeps a flat list of keyed timers and advances them in the order they were added. During an
 * update, removal just marks an entry, so the indexes in use stay valid; the marked ones are
 * erased when the pass ends.
 */
#include "engine/app/Scheduler.h"

#include <algorithm>

namespace bw {

// A replaced entry keeps its place in the list but counts from zero again. One already marked as
// removed is not revived: a new entry is appended.
void Scheduler::schedule(const std::string& key, Callback fn, float interval, bool pausable) {
    for (auto& e : entries_) {
        if (e.key == key && !e.removed) {
            e.fn = std::move(fn);
            e.interval = interval;
            e.elapsed = 0;
            e.pausable = pausable;
            return;
        }
    }
    entries_.push_back({key, std::move(fn), interval, 0, pausable, false});
}

void Scheduler::unschedule(const std::string& key) {
    for (auto& e : entries_) {
        if (e.key == key) e.removed = true;
    }
    if (!updating_) {
        std::erase_if(entries_, [](const Entry& e) { return e.removed; });
    }
}

bool Scheduler::isScheduled(const std::string& key) const {
    return std::any_of(entries_.begin(), entries_.end(),
                       [&](const Entry& e) { return e.key == key && !e.removed; });
}

void Scheduler::unscheduleAll() {
    for (auto& e : entries_) e.removed = true;
    if (!updating_) entries_.clear();
}

void Scheduler::update(float dt, bool paused) {
    updating_ = true;
    // Entries added during the loop start next frame.
    size_t count = entries_.size();
    // Goes by index because a call may append an entry and reallocate the vector.
    for (size_t i = 0; i < count; ++i) {
        if (entries_[i].removed || (paused && entries_[i].pausable)) continue;
        entries_[i].elapsed += dt;
        if (entries_[i].interval <= 0) {
            float step = static_cast<float>(entries_[i].elapsed);
            entries_[i].elapsed = 0;
            Callback fn = entries_[i].fn;  // the call may replace the entry
            fn(step);
            continue;
        }
        int guard = 0;
        // A long frame is caught up in whole intervals: at interval 0.5, a dt of 1.2 makes two
        // calls of 0.5 and keeps 0.2. The guard stops after 100 calls in one update, and the time
        // left over carries to the next.
        while (i < entries_.size() && !entries_[i].removed &&
               entries_[i].elapsed >= entries_[i].interval && guard++ < 100) {
            entries_[i].elapsed -= entries_[i].interval;
            Callback fn = entries_[i].fn;
            fn(entries_[i].interval);
        }
    }
    updating_ = false;
    std::erase_if(entries_, [](const Entry& e) { return e.removed; });
}

}  // namespace bw
