#pragma once
// Timed call-ins that belong to no node (engine services: audio clocks, ad countdowns).
// Node schedules live on the node; this one is owned by the Director.
#include <functional>
#include <string>
#include <vector>

namespace bw {

class Scheduler {
public:
    using Callback = std::function<void(float dt)>;

    // Calls `fn` every `interval` seconds (0 = every frame) under `key`, replacing an
    // existing entry of that key. A pausable entry stops while the Director is paused.
    void schedule(const std::string& key, Callback fn, float interval, bool pausable = true);
    void unschedule(const std::string& key);
    bool isScheduled(const std::string& key) const;
    void unscheduleAll();

    // Advances every entry by dt; `paused` skips the pausable ones. Safe against entries
    // that (un)schedule during their call.
    void update(float dt, bool paused);

private:
    struct Entry {
        std::string key;
        Callback fn;
        float interval = 0;
        double elapsed = 0;
        bool pausable = true;
        bool removed = false;
    };
    std::vector<Entry> entries_;
    bool updating_ = false;
};

}  // namespace bw
