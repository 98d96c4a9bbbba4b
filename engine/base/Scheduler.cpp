#include "engine/base/Scheduler.h"

#include <algorithm>

namespace bw {
namespace {

// Float intervals and 1/60 s steps never sum exactly; this much early still counts as due.
constexpr double kDueTolerance = 1e-6;
// A frame that fell this many intervals behind skips the rest rather than stall the game.
constexpr int kMaxCallsPerFrame = 100;

}  // namespace

void Scheduler::add(Callback fn, float interval, const std::string& key, bool once, bool pausable) {
    Entry fresh{key, std::move(fn), std::max(0.f, interval), 0, once, pausable, false, updating_};
    for (auto& e : entries_) {
        if (e.key == key && !e.removed) {
            e = std::move(fresh);
            return;
        }
    }
    entries_.push_back(std::move(fresh));
}

void Scheduler::schedule(Callback fn, float interval, const std::string& key, bool pausable) {
    add(std::move(fn), interval, key, false, pausable);
}

void Scheduler::scheduleOnce(Callback fn, float delay, const std::string& key, bool pausable) {
    add(std::move(fn), delay, key, true, pausable);
}

void Scheduler::unschedule(const std::string& key) {
    for (auto& e : entries_) {
        if (e.key == key) e.removed = true;
    }
    if (!updating_) std::erase_if(entries_, [](const Entry& e) { return e.removed; });
}

bool Scheduler::isScheduled(const std::string& key) const {
    return std::any_of(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.key == key && !e.removed; });
}

void Scheduler::unscheduleAll() {
    for (auto& e : entries_) e.removed = true;
    if (!updating_) entries_.clear();
}

bool Scheduler::empty() const {
    return std::none_of(entries_.begin(), entries_.end(), [](const Entry& e) { return !e.removed; });
}

void Scheduler::fire(size_t i) {
    // Every access goes through the index: a call may add entries and move the vector.
    if (entries_[i].interval <= 0 && !entries_[i].once) {
        float step = static_cast<float>(entries_[i].elapsed);
        entries_[i].elapsed = 0;
        Callback fn = entries_[i].fn;  // the call may replace or remove its entry
        fn(step);
        return;
    }
    int calls = 0;
    while (i < entries_.size() && !entries_[i].removed && !entries_[i].startsNextFrame &&
           entries_[i].elapsed + kDueTolerance >= entries_[i].interval && calls++ < kMaxCallsPerFrame) {
        Entry& e = entries_[i];
        e.elapsed = std::max(0.0, e.elapsed - e.interval);
        float interval = e.interval;
        Callback fn = e.fn;
        if (e.once) e.removed = true;
        fn(interval);
    }
}

void Scheduler::update(float dt, bool paused) {
    bool outer = !updating_;
    updating_ = true;
    size_t count = entries_.size();
    for (size_t i = 0; i < count && i < entries_.size(); ++i) {
        Entry& e = entries_[i];
        if (e.removed || e.startsNextFrame || (paused && e.pausable)) continue;
        e.elapsed += dt;
        fire(i);
    }
    if (!outer) return;
    updating_ = false;
    std::erase_if(entries_, [](const Entry& e) { return e.removed; });
    for (auto& e : entries_) e.startsNextFrame = false;
}

}  // namespace bw
