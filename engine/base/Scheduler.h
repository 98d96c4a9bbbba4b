#pragma once
// Named timed call-ins: the one implementation behind node schedules and the Director's
// engine-wide ones (audio clocks, ad countdowns, download retries).
//
// Firing rule: an entry of interval t fires each time its elapsed time reaches t (to within
// a microsecond, so sixty 1/60 s frames make exactly one second), once per interval that
// fell due, and the remainder carries into the next period. Interval 0 fires every frame
// with that frame's dt. Scheduling a key that exists replaces its call and interval and
// starts its time again from zero. Entries (re)scheduled during update() start next frame.
#include <functional>
#include <string>
#include <vector>

namespace bw {

class Scheduler {
public:
    using Callback = std::function<void(float dt)>;

    // Calls `fn` every `interval` seconds under `key`; `fn` receives the interval (or the
    // frame's dt for interval 0). A pausable entry waits while the Director is paused.
    void schedule(Callback fn, float interval, const std::string& key, bool pausable = true);
    // Calls `fn` once, `delay` seconds from now, then forgets the key (`fn` may schedule it
    // again). `fn` receives the delay.
    void scheduleOnce(Callback fn, float delay, const std::string& key, bool pausable = true);
    void unschedule(const std::string& key);
    bool isScheduled(const std::string& key) const;
    void unscheduleAll();
    bool empty() const;

    // Advances every entry by dt; `paused` holds the pausable ones. Safe against calls
    // that schedule or unschedule (their own key included) while they run.
    void update(float dt, bool paused = false);

private:
    struct Entry {
        std::string key;
        Callback fn;
        float interval = 0;
        double elapsed = 0;
        bool once = false;
        bool pausable = true;
        bool removed = false;
        bool startsNextFrame = false;
    };
    void add(Callback fn, float interval, const std::string& key, bool once, bool pausable);
    // Runs entry i's due calls for this frame.
    void fire(size_t i);

    std::vector<Entry> entries_;
    bool updating_ = false;
};

}  // namespace bw
