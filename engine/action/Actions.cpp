/*
 * Builds the timed and instant actions that change a Node over time, and the combinators that
 * chain, group and repeat them. An action needs start(target) before step(dt); step returns the
 * part of dt it did not use, and that leftover lets a chain run on without losing time between its
 * parts. Interval actions turn elapsed time into a progress from 0 to 1 for apply(), while instant
 * ones act on their first step and return all of dt. The free functions at the end are the way in,
 * since the classes are local to this source.
 */
#include "engine/action/Actions.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/scene/Node.h"

namespace bw {

// Clears both flags, so a finished or stopped action can run again; Repeat relies on this to
// restart its body. The target is held as a plain pointer and must outlive the stepping.
void Action::start(Node* target) {
    target_ = target;
    done_ = false;
    stopped_ = false;
}

void Action::stop() { stopped_ = true; }

namespace {

// Time below this counts as reached, so float durations summed in double do not slip a
// frame on rounding.
constexpr double kEpsilon = 1e-6;

// Base for actions with a length. Subclasses capture their starting values in begin(), not in the
// constructor, so an action made early or run again starts from the node's state at that moment.
class IntervalAction : public Action {
public:
    // Negative lengths become 0, so such an action completes on its first step.
    explicit IntervalAction(double duration) : duration_(std::max(0.0, duration)) {}
    double getDuration() const override { return duration_; }
    void start(Node* target) override {
        // The base start must come first, because begin() reads target_.
        Action::start(target);
        elapsed_ = 0;
        begin();
    }
    double step(double dt) override {
        if (done_ || stopped_) return dt;
        elapsed_ += dt;
        // A zero length ends here too, before the division by duration_ below. With duration 0.5,
        // elapsed 0.48 and dt 0.05, progress is set to 1 and 0.03 is returned for whatever
        // follows.
        if (elapsed_ + kEpsilon >= duration_) {
            apply(1.0);
            done_ = true;
            return std::max(0.0, elapsed_ - duration_);
        }
        apply(elapsed_ / duration_);
        return 0;
    }

protected:
    virtual void begin() {}
    virtual void apply(double t) = 0;
    double duration_;
    double elapsed_ = 0;
};

class Delay final : public IntervalAction {
public:
    using IntervalAction::IntervalAction;
    ActionPtr clone() const override { return std::make_unique<Delay>(duration_); }

protected:
    void apply(double) override {}
};

float lerp(float a, float b, double t) { return static_cast<float>(a + (b - a) * t); }

class ScaleTo final : public IntervalAction {
public:
    ScaleTo(double d, float sx, float sy, bool relative) : IntervalAction(d), sx_(sx), sy_(sy), relative_(relative) {}
    ActionPtr clone() const override { return std::make_unique<ScaleTo>(duration_, sx_, sy_, relative_); }

protected:
    // A relative scale multiplies the scale found at start: from 1.5 with factor 2 it runs to 3.
    // apply() then writes absolute values, so two scale actions at once overwrite each other.
    void begin() override {
        fromX_ = target_->getScaleX();
        fromY_ = target_->getScaleY();
        toX_ = relative_ ? fromX_ * sx_ : sx_;
        toY_ = relative_ ? fromY_ * sy_ : sy_;
    }
    void apply(double t) override { target_->setScale(lerp(fromX_, toX_, t), lerp(fromY_, toY_, t)); }

private:
    float sx_, sy_;
    bool relative_;
    float fromX_ = 1, fromY_ = 1, toX_ = 1, toY_ = 1;
};

class MoveTo final : public IntervalAction {
public:
    MoveTo(double d, Vec2 p, bool relative) : IntervalAction(d), p_(p), relative_(relative) {}
    ActionPtr clone() const override { return std::make_unique<MoveTo>(duration_, p_, relative_); }

protected:
    void begin() override {
        from_ = target_->getPosition();
        to_ = relative_ ? from_ + p_ : p_;
        last_ = from_;
    }
    void apply(double t) override {
        // Relative moves add their own progress, so they stack with other moves.
        Vec2 now{lerp(from_.x, to_.x, t), lerp(from_.y, to_.y, t)};
        if (relative_) {
            // Only the progress since the last step is added. For an offset of 50 from x = 100,
            // going from t 0 to 0.2 adds 10, so a node that another move has put at 103 goes to
            // 113.
            Vec2 cur = target_->getPosition();
            target_->setPosition(cur + (now - last_));
        } else {
            target_->setPosition(now);
        }
        last_ = now;
    }

private:
    Vec2 p_;
    bool relative_;
    Vec2 from_, to_, last_;
};

class RotateTo final : public IntervalAction {
public:
    RotateTo(double d, float deg, bool relative) : IntervalAction(d), deg_(deg), relative_(relative) {}
    ActionPtr clone() const override { return std::make_unique<RotateTo>(duration_, deg_, relative_); }

protected:
    // A relative turn fixes its end angle here and apply() writes absolute angles, so unlike
    // relative moves it does not stack with another rotation.
    void begin() override {
        from_ = target_->getRotation();
        to_ = relative_ ? from_ + deg_ : deg_;
    }
    void apply(double t) override { target_->setRotation(lerp(from_, to_, t)); }

private:
    float deg_;
    bool relative_;
    float from_ = 0, to_ = 0;
};

class FadeTo final : public IntervalAction {
public:
    FadeTo(double d, uint8_t to) : IntervalAction(d), to_(to) {}
    ActionPtr clone() const override { return std::make_unique<FadeTo>(duration_, to_); }

protected:
    void begin() override { from_ = target_->getOpacity(); }
    void apply(double t) override {
        // Rounds to nearest instead of truncating: halfway from 255 to 0 is 127.5, which becomes
        // 128.
        target_->setOpacity(static_cast<uint8_t>(std::lround(lerp(from_, to_, t))));
    }

private:
    uint8_t to_;
    float from_ = 255;
};

class TintTo final : public IntervalAction {
public:
    TintTo(double d, Color3B to) : IntervalAction(d), to_(to) {}
    ActionPtr clone() const override { return std::make_unique<TintTo>(duration_, to_); }

protected:
    void begin() override { from_ = target_->getColor(); }
    void apply(double t) override {
        auto c = [t](uint8_t a, uint8_t b) { return static_cast<uint8_t>(std::lround(lerp(a, b, t))); };
        target_->setColor({c(from_.r, to_.r), c(from_.g, to_.g), c(from_.b, to_.b)});
    }

private:
    Color3B to_;
    Color3B from_;
};

// Instant actions run once and hand all of dt on.
class Instant : public Action {
public:
    double getDuration() const override { return 0; }
    double step(double dt) override {
        if (done_ || stopped_) return dt;
        // Marked before perform(), so if the work reaches step() on this action again it does not
        // run twice.
        done_ = true;
        perform();
        return dt;
    }

protected:
    virtual void perform() = 0;
};

class CallFunc final : public Instant {
public:
    explicit CallFunc(std::function<void()> fn) : fn_(std::move(fn)) {}
    ActionPtr clone() const override { return std::make_unique<CallFunc>(fn_); }

protected:
    void perform() override {
        if (fn_) {
            auto fn = fn_;  // the call may destroy this action's owner chain state
            fn();
        }
    }

private:
    std::function<void()> fn_;
};

class SetVisible final : public Instant {
public:
    explicit SetVisible(bool v) : visible_(v) {}
    ActionPtr clone() const override { return std::make_unique<SetVisible>(visible_); }

protected:
    void perform() override { target_->setVisible(visible_); }

private:
    bool visible_;
};

class RemoveSelf final : public Instant {
public:
    ActionPtr clone() const override { return std::make_unique<RemoveSelf>(); }

protected:
    void perform() override { target_->removeFromParent(); }
};

// Runs its children in order, starting each one only when it is reached, so that its begin() sees
// the changes made by the ones before it.
class Sequence final : public Action {
public:
    explicit Sequence(std::vector<ActionPtr> list) : list_(std::move(list)), size_(list_.size()) {
        for (auto& a : list_) duration_ += a->getDuration();
        // Reads list_, since the parameter has been moved from. The raw pointers stay valid
        // because list_ owns the actions and is not changed after construction.
        for (size_t i = 0; i < size_ && i < kNear; ++i) near_[i] = list_[i].get();
    }
    ActionPtr clone() const override {
        std::vector<ActionPtr> copy;
        for (auto& a : list_) copy.push_back(a->clone());
        return std::make_unique<Sequence>(std::move(copy));
    }
    double getDuration() const override { return duration_; }
    void start(Node* target) override {
        Action::start(target);
        index_ = 0;
        if (!list_.empty()) list_[0]->start(target);
    }
    double step(double dt) override {
        if (done_ || stopped_) return dt;
        // Several children can finish in one step. With delays of 0.1 and 0.2 and dt 0.15, the
        // first returns 0.05, the second is started and stepped with 0.05, and the chain returns 0
        // as unfinished. An empty list falls through and hands back all of dt.
        while (index_ < size_) {
            Action& current = at(index_);
            double left = current.step(dt);
            // The child's work, such as a callback, may have stopped this chain; the check keeps
            // the next child from starting.
            if (stopped_) return 0;
            if (!current.isDone()) return 0;
            dt = left;
            if (++index_ < size_) at(index_).start(target_);
        }
        done_ = true;
        return dt;
    }
    void stop() override {
        Action::stop();
        for (auto& a : list_) a->stop();
    }

private:
    // The first steps are also kept in the object itself: stepping a chain then reads no
    // separate list, one memory access less per node and frame.
    static constexpr size_t kNear = 6;
    // Needs i < size_: a near_ slot past the end is null.
    Action& at(size_t i) { return i < kNear ? *near_[i] : *list_[i]; }

    std::vector<ActionPtr> list_;
    size_t size_ = 0;
    size_t index_ = 0;
    double duration_ = 0;
    Action* near_[kNear] = {};
};

class Spawn final : public Action {
public:
    explicit Spawn(std::vector<ActionPtr> list) : list_(std::move(list)) {
        for (auto& a : list_) duration_ = std::max(duration_, a->getDuration());
    }
    ActionPtr clone() const override {
        std::vector<ActionPtr> copy;
        for (auto& a : list_) copy.push_back(a->clone());
        return std::make_unique<Spawn>(std::move(copy));
    }
    double getDuration() const override { return duration_; }
    void start(Node* target) override {
        Action::start(target);
        for (auto& a : list_) a->start(target);
    }
    double step(double dt) override {
        if (done_ || stopped_) return dt;
        // The last child to finish decides what is left. With children of 0.1 and 0.3 and dt 0.4,
        // they return 0.3 and 0.1, and the group returns 0.1. An empty group is done at once and
        // returns dt.
        double leftover = dt;
        bool allDone = true;
        for (auto& a : list_) {
            if (a->isDone()) continue;
            double left = a->step(dt);
            if (stopped_) return 0;
            if (a->isDone()) {
                leftover = std::min(leftover, left);
            } else {
                allDone = false;
            }
        }
        if (!allDone) return 0;
        done_ = true;
        return leftover;
    }
    void stop() override {
        Action::stop();
        for (auto& a : list_) a->stop();
    }

private:
    std::vector<ActionPtr> list_;
    double duration_ = 0;
};

class Repeat final : public Action {
public:
    // times == 0 repeats forever.
    Repeat(ActionPtr inner, unsigned times)
        : inner_(std::move(inner)), times_(times), instantInner_(inner_->getDuration() <= 0) {}
    ActionPtr clone() const override { return std::make_unique<Repeat>(inner_->clone(), times_); }
    double getDuration() const override {
        return times_ == 0 ? std::numeric_limits<double>::infinity() : inner_->getDuration() * times_;
    }
    void start(Node* target) override {
        Action::start(target);
        count_ = 0;
        inner_->start(target);
    }
    double step(double dt) override {
        if (done_ || stopped_) return dt;
        // One step can cover several rounds: with a body of 0.1, three repeats and dt 0.25, two
        // rounds finish, and the third has used 0.05 and stays active.
        for (;;) {
            double left = inner_->step(dt);
            if (stopped_) return 0;
            if (!inner_->isDone()) return 0;
            ++count_;
            if (times_ != 0 && count_ >= times_) {
                done_ = true;
                return left;
            }
            // start() clears the body's done flag and lets it read its starting values anew, so a
            // repeated scaleBy builds on the last round.
            inner_->start(target_);
            // An instant body repeats forever once per frame, not endlessly within one.
            if (instantInner_ && times_ == 0) return 0;
            dt = left;
        }
    }
    void stop() override {
        Action::stop();
        inner_->stop();
    }

private:
    // Must stay declared before instantInner_, which is initialised from the duration of this
    // action. It must not be null.
    ActionPtr inner_;
    unsigned times_;
    unsigned count_ = 0;
    bool instantInner_;  // read once: an action's length is fixed when it is made
};

}  // namespace

ActionPtr delay(float seconds) { return std::make_unique<Delay>(seconds); }
ActionPtr callFunc(std::function<void()> fn) { return std::make_unique<CallFunc>(std::move(fn)); }
ActionPtr scaleTo(float s, float scale) { return std::make_unique<ScaleTo>(s, scale, scale, false); }
ActionPtr scaleTo(float s, float sx, float sy) { return std::make_unique<ScaleTo>(s, sx, sy, false); }
ActionPtr scaleBy(float s, float f) { return std::make_unique<ScaleTo>(s, f, f, true); }
ActionPtr scaleBy(float s, float fx, float fy) { return std::make_unique<ScaleTo>(s, fx, fy, true); }
ActionPtr moveTo(float s, Vec2 p) { return std::make_unique<MoveTo>(s, p, false); }
ActionPtr moveBy(float s, Vec2 d) { return std::make_unique<MoveTo>(s, d, true); }
ActionPtr rotateTo(float s, float deg) { return std::make_unique<RotateTo>(s, deg, false); }
ActionPtr rotateBy(float s, float deg) { return std::make_unique<RotateTo>(s, deg, true); }
ActionPtr fadeIn(float s) { return std::make_unique<FadeTo>(s, 255); }
ActionPtr fadeOut(float s) { return std::make_unique<FadeTo>(s, 0); }
ActionPtr fadeTo(float s, uint8_t o) { return std::make_unique<FadeTo>(s, o); }
ActionPtr tintTo(float s, Color3B c) { return std::make_unique<TintTo>(s, c); }
ActionPtr tintTo(float s, uint8_t r, uint8_t g, uint8_t b) { return std::make_unique<TintTo>(s, Color3B{r, g, b}); }
ActionPtr show() { return std::make_unique<SetVisible>(true); }
ActionPtr hide() { return std::make_unique<SetVisible>(false); }
ActionPtr removeSelf() { return std::make_unique<RemoveSelf>(); }
ActionPtr sequence(std::vector<ActionPtr> actions) { return std::make_unique<Sequence>(std::move(actions)); }
ActionPtr spawnAll(std::vector<ActionPtr> actions) { return std::make_unique<Spawn>(std::move(actions)); }
ActionPtr repeat(ActionPtr action, unsigned times) {
    // Repeating zero times runs nothing and is over at once.
    if (times == 0) return delay(0);
    return std::make_unique<Repeat>(std::move(action), times);
}
// Zero means endless inside Repeat, the reverse of repeat() above, which filters out 0 before
// building one.
ActionPtr repeatForever(ActionPtr action) { return std::make_unique<Repeat>(std::move(action), 0); }
ActionPtr tagged(int tag, ActionPtr action) {
    action->setTag(tag);
    return action;
}

}  // namespace bw
