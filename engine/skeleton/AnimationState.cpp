/*
 * Plays animations on tracks in two separate steps: update() moves time on and calls listeners,
 * apply() poses a skeleton from the resulting times. During an update, advance queues notices for
 * each track, and dispatch delivers them once all tracks have moved. Notices share ownership of
 * their entry, so it survives being replaced or cleared before its listener runs. A pose may also
 * be left pending on a skeleton; track changes outside update() settle it first.
 */
#include "engine/skeleton/AnimationState.h"

#include <cmath>

#include "engine/base/Log.h"
#include "engine/skeleton/Skeleton.h"

namespace bw {
namespace {

// At most this many loops are reported in one update (a tiny animation under a long frame).
constexpr double kMaxLoopsPerUpdate = 100;

}  // namespace

// With a duration of 2, a track time of 5 gives 1 when looping and 2 when not. A looping entry at
// exactly 4 is back at 0.
float TrackEntry::getAnimationTime() const {
    double duration = animation_->getDuration();
    if (duration <= 0) return 0;
    if (!loop_) return static_cast<float>(std::min(time_, duration));
    return static_cast<float>(std::fmod(time_, duration));
}

AnimationState::AnimationState(std::shared_ptr<const SkeletonData> data) : data_(std::move(data)) {}

AnimationState::~AnimationState() {
    // The skeleton may have been given another state's pose since, which must be left in place.
    if (lazyTarget_ && lazyTarget_->pendingPose_ == this) lazyTarget_->setPendingPose(nullptr);
}

void AnimationState::applyWhenRead(Skeleton& skeleton) {
    lazyTarget_ = &skeleton;
    skeleton.setPendingPose(this);
}

void AnimationState::settlePendingPose() {
    // Inside update() the pose that counts is the one after it, which is handed over anew.
    if (!updating_ && lazyTarget_ && lazyTarget_->pendingPose_ == this) lazyTarget_->applyPendingPose();
}

bool AnimationState::validTrack(int track) const {
    if (track >= 0 && track < kMaxTracks) return true;
    log(LogLevel::Error, "skeleton %s: track %d is out of range (0 to %d); ignored", data_->file.c_str(), track,
        kMaxTracks - 1);
    return false;
}

TrackEntry* AnimationState::setAnimation(int track, const std::string& name, bool loop) {
    // Both checks come before any change, so a bad track or name leaves the tracks and the pending
    // pose as they were.
    if (!validTrack(track)) return nullptr;
    const Animation* animation = data_->findAnimation(name);
    if (!animation) {
        data_->reportUnknown("animation", name);
        return nullptr;
    }
    settlePendingPose();
    auto entry = std::make_shared<TrackEntry>();
    entry->animation_ = animation;
    entry->track_ = track;
    entry->loop_ = loop;
    // Gaps are filled with null entries: setting track 3 first leaves 0 to 2 null, which is why
    // loops over the tracks test each entry.
    if (static_cast<int>(tracks_.size()) <= track) tracks_.resize(track + 1);
    tracks_[track] = entry;
    // Only queued here; the listener hears of it in the next update, or in the dispatch already
    // running.
    notices_.push_back({Notice::Kind::Start, entry});
    return entry.get();
}

TrackEntry* AnimationState::getCurrent(int track) const {
    if (track < 0 || track >= static_cast<int>(tracks_.size())) return nullptr;
    return tracks_[track].get();
}

void AnimationState::clearTrack(int track) {
    settlePendingPose();
    if (track >= 0 && track < static_cast<int>(tracks_.size())) tracks_[track].reset();
}

void AnimationState::clearTracks() {
    settlePendingPose();
    tracks_.clear();
}

// Moves one entry on by `dt` and queues what it passed, without calling any listener itself.
void AnimationState::advance(const std::shared_ptr<TrackEntry>& entry, double dt) {
    TrackEntry& e = *entry;
    const Animation& anim = *e.animation_;
    double from = e.time_;
    double to = from + dt;
    bool fresh = e.fresh_;
    e.fresh_ = false;
    e.time_ = to;
    // A finished entry's track time goes on counting, but it queues nothing more.
    if (e.completed_) return;
    // The window excludes `from` and includes `to`, so an event on the border of two updates fires
    // once. Only a fresh entry includes its start, which lets an event at 0 fire.
    auto inWindow = [&](double t) { return (t > from || (fresh && t >= from)) && t <= to; };
    double duration = anim.getDuration();

    if (duration <= 0) {
        // With no length there is no window to test: a single play fires its events once, a
        // looping one fires them and completes once per update.
        if (fresh || e.loop_) {
            for (const AnimationEvent& ev : anim.events) notices_.push_back({Notice::Kind::Event, entry, &ev});
        }
        notices_.push_back({Notice::Kind::Complete, entry});
        if (!e.loop_) e.completed_ = true;
        return;
    }
    if (!e.loop_) {
        for (const AnimationEvent& ev : anim.events) {
            if (inWindow(ev.time)) notices_.push_back({Notice::Kind::Event, entry, &ev});
        }
        if (to >= duration) {
            notices_.push_back({Notice::Kind::Complete, entry});
            e.completed_ = true;
        }
        return;
    }
    // With duration 1, going from 0.8 to 2.3 visits loops 0, 1 and 2. The ends at 1 and 2 fall
    // inside the window, so two completions are queued, each after its own loop's events.
    double first = std::floor(from / duration);
    double last = std::floor(to / duration);
    // Drops the oldest loops and keeps the latest.
    if (last - first > kMaxLoopsPerUpdate) first = last - kMaxLoopsPerUpdate;
    for (double loop = first; loop <= last; ++loop) {
        double start = loop * duration;
        for (const AnimationEvent& ev : anim.events) {
            if (inWindow(start + ev.time)) notices_.push_back({Notice::Kind::Event, entry, &ev});
        }
        double end = start + duration;
        if (end > from && end <= to) notices_.push_back({Notice::Kind::Complete, entry});
    }
}

void AnimationState::update(float dt) {
    double scaled = static_cast<double>(dt) * timeScale_;
    // Written as a negation so that NaN becomes 0 as well as negative values.
    if (!(scaled >= 0)) scaled = 0;
    // Starts of entries set since the last update come first.
    std::vector<std::shared_ptr<TrackEntry>> playing(tracks_.begin(), tracks_.end());
    // A listener may call update() again; restoring the old value keeps the flag set until the
    // outermost call ends.
    bool nested = updating_;
    updating_ = true;
    for (const auto& entry : playing) {
        if (entry) advance(entry, scaled);
    }
    // Runs after every track has advanced, so listeners see all tracks at their new times. Notices
    // are in track order, not merged by time across tracks.
    dispatch();
    updating_ = nested;
}

void AnimationState::dispatch() {
    // A nested call returns at once; the loop already running reaches the notices it added.
    if (dispatching_) return;
    dispatching_ = true;
    // Listeners may set animations, which queue more starts: keep going until none is left.
    // A start listener that sets a new animation every time would never end: cap it.
    constexpr size_t kMaxNotices = 10000;
    for (size_t i = 0; i < notices_.size(); ++i) {
        if (i == kMaxNotices) {
            log(LogLevel::Error, "skeleton %s: listeners keep setting animations; %zu call-ins dropped",
                data_->file.c_str(), notices_.size() - i);
            break;
        }
        // Copied, because a listener can grow the vector and invalidate a reference into it.
        Notice notice = notices_[i];
        switch (notice.kind) {
            case Notice::Kind::Start:
                if (onStart_) onStart_(*notice.entry);
                break;
            case Notice::Kind::Event:
                if (onEvent_) onEvent_(*notice.entry, *notice.event);
                break;
            case Notice::Kind::Complete:
                if (onComplete_) onComplete_(*notice.entry);
                break;
        }
    }
    notices_.clear();
    dispatching_ = false;
}

void AnimationState::apply(Skeleton& skeleton) const {
    // Timelines write only what they key, so without this reset a bone would keep the pose of an
    // animation no longer playing.
    skeleton.setBonesToSetupPose();
    for (const auto& entry : tracks_) {
        // Bone values start from the setup pose each time, so where two tracks key the same
        // property, the higher track replaces the lower one's result instead of blending with it.
        if (entry) entry->animation_->apply(skeleton, entry->getAnimationTime());
    }
}

}  // namespace bw
