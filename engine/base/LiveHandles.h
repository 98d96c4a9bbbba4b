#pragma once
// Stable handles for objects that may be destroyed while someone still refers to them: the
// holder keeps a number, and find() gives nullptr once the object is gone. Main thread only.
#include <cstdint>
#include <unordered_map>

namespace bw {

template <class T>
class LiveHandles {
public:
    // Registers `object` under a new handle (never 0, never reused).
    uint64_t add(T* object) {
        uint64_t handle = next_++;
        live_[handle] = object;
        return handle;
    }
    void remove(uint64_t handle) { live_.erase(handle); }
    T* find(uint64_t handle) const {
        auto it = live_.find(handle);
        return it == live_.end() ? nullptr : it->second;
    }

private:
    std::unordered_map<uint64_t, T*> live_;
    uint64_t next_ = 1;
};

}  // namespace bw
