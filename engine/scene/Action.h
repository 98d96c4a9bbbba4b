#pragma once
// Timed actions: composable values run on a node.
//
//   label->runAction(seq(spawn(scaleTo(0.1667f, 1), fadeIn(0.1667f)), delay(0.3f), hide()));
//
// Timing is exact over chains: a step's leftover time carries into the next step within the
// same frame, so a call-back at the end of a chain fires in the frame its summed durations
// end, with no drift over long chains (time is kept in double).
#include <memory>

namespace bw {

class Node;

class Action {
public:
    virtual ~Action() = default;

    // A fresh copy in its initial state (repeats and clones use it).
    virtual std::unique_ptr<Action> clone() const = 0;
    // Total duration in seconds (0 for instant actions; infinity for repeat-forever).
    virtual double getDuration() const = 0;

    // Binds to the target and resets to the beginning; called before the first step.
    virtual void start(Node* target);
    // Advances by dt seconds. Returns the time left over after finishing (0 while running).
    virtual double step(double dt) = 0;
    // Marks the action (and any inner actions) stopped; it does nothing more.
    virtual void stop();

    bool isDone() const { return done_; }
    bool isStopped() const { return stopped_; }
    Node* getTarget() const { return target_; }
    int getTag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }

protected:
    Node* target_ = nullptr;
    bool done_ = false;
    bool stopped_ = false;
    int tag_ = -1;
};

using ActionPtr = std::unique_ptr<Action>;

}  // namespace bw
