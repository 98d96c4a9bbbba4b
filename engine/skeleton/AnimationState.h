#pragma once
// Plays animations on numbered tracks over a skeleton: loop flag, time scale, and start,
// complete (at the end of every loop) and event listeners called during update().
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/skeleton/SkeletonData.h"

namespace bw {

class Skeleton;

// One animation playing on a track.
class TrackEntry {
public:
    const Animation& getAnimation() const { return *animation_; }
    const std::string& getAnimationName() const { return animation_->getName(); }
    int getTrackIndex() const { return track_; }
    bool getLoop() const { return loop_; }
    void setLoop(bool loop) { loop_ = loop; }
    // Seconds played since the entry was set (time scale applied).
    double getTrackTime() const { return time_; }
    // Where in the animation the entry is: looped or held at the end.
    float getAnimationTime() const;
    // True once a non-looping entry has reached its end.
    bool isComplete() const { return completed_; }

private:
    friend class AnimationState;
    const Animation* animation_ = nullptr;
    int track_ = 0;
    bool loop_ = false;
    bool fresh_ = true;  // not advanced yet: an event keyed at 0 still fires
    bool completed_ = false;
    double time_ = 0;
};

class AnimationState {
public:
    using EntryListener = std::function<void(const TrackEntry&)>;
    using EventListener = std::function<void(const TrackEntry&, const AnimationEvent&)>;

    // Tracks are numbered 0 .. kMaxTracks - 1.
    static constexpr int kMaxTracks = 16;

    explicit AnimationState(std::shared_ptr<const SkeletonData> data);
    ~AnimationState();
    AnimationState(const AnimationState&) = delete;
    AnimationState& operator=(const AnimationState&) = delete;

    // Plays `name` on `track` from its start, replacing what played there. The entry stays
    // valid until the track is set again or cleared. An unknown name is logged once and
    // ignored (nullptr; the track keeps playing what it had).
    TrackEntry* setAnimation(int track, const std::string& name, bool loop);
    // The entry playing on `track`, or nullptr.
    TrackEntry* getCurrent(int track) const;
    void clearTrack(int track);
    void clearTracks();

    // Speed of every track (1 = normal, 0 = frozen; negative counts as 0).
    void setTimeScale(float scale) { timeScale_ = scale < 0 ? 0 : scale; }
    float getTimeScale() const { return timeScale_; }

    void setStartListener(EntryListener fn) { onStart_ = std::move(fn); }
    void setCompleteListener(EntryListener fn) { onComplete_ = std::move(fn); }
    void setEventListener(EventListener fn) { onEvent_ = std::move(fn); }

    // Advances every track by `dt` seconds (times the time scale) and calls the listeners:
    // starts, then each entry's events and completions in time order. A listener may set or
    // clear animations, including on its own track.
    void update(float dt);
    // Poses `skeleton`: bones and colours from its setup pose, then each track in order.
    void apply(Skeleton& skeleton) const;
    // The same pose, applied when the skeleton is next read or changed (a frame nobody
    // draws or reads costs nothing). Setting or clearing a track between updates applies
    // the pending pose first, so reads see what apply() now would have given. `skeleton`
    // must outlive this state.
    void applyWhenRead(Skeleton& skeleton);

private:
    struct Notice {
        enum class Kind { Start, Event, Complete } kind;
        std::shared_ptr<TrackEntry> entry;
        const AnimationEvent* event = nullptr;
    };
    void advance(const std::shared_ptr<TrackEntry>& entry, double dt);
    // Tracks are about to change outside update(): a pending pose is the old tracks' pose.
    void settlePendingPose();
    void dispatch();
    bool validTrack(int track) const;

    std::shared_ptr<const SkeletonData> data_;
    std::vector<std::shared_ptr<TrackEntry>> tracks_;
    std::vector<Notice> notices_;
    bool dispatching_ = false;
    bool updating_ = false;
    Skeleton* lazyTarget_ = nullptr;  // the skeleton applyWhenRead last handed a pose to
    float timeScale_ = 1;
    EntryListener onStart_, onComplete_;
    EventListener onEvent_;
};

}  // namespace bw
