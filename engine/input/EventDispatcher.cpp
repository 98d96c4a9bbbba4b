/*
 * Routes touches and keys to listeners and widgets. A Began first asks the touch listeners in
 * order; if none claims it, the widgets under the point and the scroll views around the top one
 * are recorded. That record, kept per touch id, settles who can hear the later moves and the end,
 * so no new search of the scene is made for them. Nodes are kept as handles and listeners as ids,
 * and looked up again when needed, because callbacks may destroy nodes or change the lists. Moves
 * and ends for an id without a record are ignored.
 */
#include "engine/input/EventDispatcher.h"

#include <algorithm>
#include <map>
#include <unordered_map>
#include <vector>

#include "engine/base/Log.h"
#include "engine/scene/Node.h"
#include "engine/scene/TouchTarget.h"

namespace bw {
namespace {

// Visits the visible part of the tree in drawing order: children behind (negative z), the
// node itself, then the other children.
template <class Visit>
void walkDrawingOrder(Node& node, Visit& visit) {
    // Returning here leaves out the whole subtree, so a visible child of a hidden parent is not
    // visited either.
    if (!node.isVisible()) return;
    size_t count = node.getChildrenCount();
    size_t i = 0;
    // This split relies on the children being sorted by local z. With children at -1, 0 and 2 the
    // order is the -1 child, the node, then 0 and 2; a negative child stored after the 0 one would
    // be visited too late.
    for (; i < count; ++i) {
        Node* child = node.getChildAt(i);
        if (child->getLocalZOrder() >= 0) break;
        walkDrawingOrder(*child, visit);
    }
    visit(node);
    for (; i < count; ++i) walkDrawingOrder(*node.getChildAt(i), visit);
}

// The touch target behind a node handle; nullptr once the node is gone.
TouchTarget* targetFromHandle(uint64_t handle) {
    Node* node = Node::fromHandle(handle);
    return node ? node->asTouchTarget() : nullptr;
}

// The same, only while the node is in the running scene.
TouchTarget* runningTarget(uint64_t handle) {
    Node* node = Node::fromHandle(handle);
    return node && node->isRunning() ? node->asTouchTarget() : nullptr;
}

TouchTarget* scrollerFromHandle(uint64_t handle) {
    TouchTarget* t = targetFromHandle(handle);
    return t && t->scrollsOnDrag() ? t : nullptr;
}

}  // namespace

struct EventDispatcher::Impl {
    struct TouchEntry {
        ListenerId id = 0;
        bool fixed = false;
        int priority = 0;
        uint64_t ownerHandle = 0;  // 0: no owner
        TouchListener listener;
        bool busy = false;  // holds a claimed touch
    };
    struct KeyEntry {
        ListenerId id = 0;
        uint64_t ownerHandle = 0;
        KeyListener listener;
    };
    // Who hears the rest of one touch, settled at Began. Either claimedBy is set and the lists are
    // empty, or claimedBy is 0 and the lists are used.
    struct ActiveTouch {
        Touch touch;
        ListenerId claimedBy = 0;
        std::vector<uint64_t> widgets;    // recipients, top-most first
        std::vector<uint64_t> scrollers;  // scroll views watching the drag, innermost first
        uint64_t scrollingBy = 0;         // the scroll view that took the drag over
    };

    std::vector<TouchEntry> touchListeners;
    std::vector<KeyEntry> keyListeners;
    std::map<int, ActiveTouch> touches;
    // Shared by touch and key listeners. It starts at 1 because 0 stands for no listener, both in
    // claimedBy and as the failure result of addLayerTouchListener.
    ListenerId nextId = 1;
    std::function<Node*()> root;

    TouchEntry* findTouchListener(ListenerId id) {
        for (auto& e : touchListeners) {
            if (e.id == id) return &e;
        }
        return nullptr;
    }

    // The owner of an owned listener; false once the owner is destroyed.
    static bool resolveOwner(uint64_t ownerHandle, Node*& owner) {
        owner = nullptr;
        if (ownerHandle == 0) return true;
        owner = Node::fromHandle(ownerHandle);
        return owner != nullptr;
    }

    static bool ownerTakesInput(uint64_t ownerHandle, Node*& owner) {
        if (!resolveOwner(ownerHandle, owner)) return false;
        return !owner || (owner->isRunning() && owner->isVisibleInTree());
    }

    // Drops the listeners whose owner no longer exists; run at each Began and key event. Between
    // runs the handle lookups keep such listeners silent. Handle 0 means no owner, so those
    // entries stay.
    void pruneDeadListeners() {
        auto dead = [](uint64_t ownerHandle) { return ownerHandle != 0 && !Node::fromHandle(ownerHandle); };
        std::erase_if(touchListeners, [&](const TouchEntry& e) { return dead(e.ownerHandle); });
        std::erase_if(keyListeners, [&](const KeyEntry& e) { return dead(e.ownerHandle); });
    }

    ListenerId addTouch(bool fixed, int priority, Node* owner, TouchListener listener) {
        TouchEntry e;
        e.id = nextId++;
        e.fixed = fixed;
        e.priority = priority;
        e.ownerHandle = owner ? owner->getHandle() : 0;
        e.listener = std::move(listener);
        touchListeners.push_back(std::move(e));
        return touchListeners.back().id;
    }

    // Listener handles in the order they are asked: fixed by priority, then scene-graph ones
    // from the top-most owner down. Ties keep the order of registration.
    std::vector<ListenerId> listenerOrder(Node* scene) {
        std::vector<const TouchEntry*> fixed;
        for (const auto& e : touchListeners) {
            if (e.fixed) fixed.push_back(&e);
        }
        std::stable_sort(fixed.begin(), fixed.end(),
                         [](const TouchEntry* a, const TouchEntry* b) { return a->priority < b->priority; });
        std::vector<ListenerId> out;
        for (const TouchEntry* e : fixed) out.push_back(e->id);

        // Owners that are hidden or outside the scene get no index, so their layer listeners fall
        // out of the order below.
        std::unordered_map<const Node*, size_t> drawIndex;
        if (scene) {
            size_t index = 0;
            auto visit = [&](Node& n) { drawIndex[&n] = index++; };
            walkDrawingOrder(*scene, visit);
        }
        std::vector<std::pair<size_t, ListenerId>> graph;
        for (const auto& e : touchListeners) {
            Node* owner = nullptr;
            if (e.fixed || !resolveOwner(e.ownerHandle, owner) || !owner) continue;
            auto it = drawIndex.find(owner);
            if (it != drawIndex.end()) graph.emplace_back(it->second, e.id);
        }
        // A higher index is drawn later and so lies nearer the top: owners at 1 and 4 are asked as
        // 4, then 1.
        std::stable_sort(graph.begin(), graph.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
        for (const auto& g : graph) out.push_back(g.second);
        return out;
    }

    bool widgetBusy(uint64_t widgetId) const {
        for (const auto& [id, t] : touches) {
            if (std::find(t.widgets.begin(), t.widgets.end(), widgetId) != t.widgets.end()) return true;
        }
        return false;
    }

    bool scrollerBusy(uint64_t scrollerId) const {
        for (const auto& [id, t] : touches) {
            if (std::find(t.scrollers.begin(), t.scrollers.end(), scrollerId) != t.scrollers.end()) return true;
        }
        return false;
    }

    // Hit widgets under `p`, top-most first, down to the first that swallows.
    std::vector<uint64_t> widgetsAt(Node* scene, Vec2 p) {
        std::vector<Node*> candidates;
        auto visit = [&](Node& n) {
            TouchTarget* t = n.asTouchTarget();
            if (t && t->acceptsTouches()) candidates.push_back(&n);
        };
        if (scene) walkDrawingOrder(*scene, visit);
        std::vector<uint64_t> hits;
        for (auto it = candidates.rbegin(); it != candidates.rend(); ++it) {
            TouchTarget* t = (*it)->asTouchTarget();
            if (!t->hitTest(p)) continue;
            // A widget held by another finger still covers what lies under it.
            uint64_t handle = (*it)->getHandle();
            // If one finger holds a swallowing button, a second finger on it gets no hit: the
            // button is left out here, and the break below still hides the widgets under it.
            if (!widgetBusy(handle)) hits.push_back(handle);
            if (t->isSwallowTouches()) break;
        }
        return hits;
    }

    // Starts at the target itself, so a scroll view that is the touched widget follows the drag
    // too. Climbing the parents gives the innermost first.
    static std::vector<uint64_t> scrollersAround(Node* target) {
        std::vector<uint64_t> out;
        for (Node* n = target; n; n = n->getParent()) {
            TouchTarget* t = n->asTouchTarget();
            if (t && t->scrollsOnDrag() && t->acceptsTouches()) out.push_back(n->getHandle());
        }
        return out;
    }

    void began(int id, Vec2 p) {
        // A second Began for an id still in use cancels the older touch first, so that its
        // listener or widgets are let go before the entry is replaced.
        if (touches.count(id)) finish(id, p, true);
        pruneDeadListeners();
        Node* scene = root ? root() : nullptr;
        Touch touch(id, p);

        // The order is a snapshot of ids. A listener removed by an earlier callback is not found
        // and is skipped; one added meanwhile is not asked for this touch.
        for (ListenerId lid : listenerOrder(scene)) {
            TouchEntry* e = findTouchListener(lid);
            Node* owner = nullptr;
            if (!e || e->busy || !e->listener.onTouchBegan || !ownerTakesInput(e->ownerHandle, owner)) continue;
            // Called through a copy, because a callback that removes its own listener would
            // otherwise destroy the function while it runs.
            auto callback = e->listener.onTouchBegan;
            Event event(owner);
            bool claimed = callback(&touch, &event);
            // The callback may have removed this listener (or its owner).
            e = findTouchListener(lid);
            if (claimed && e) {
                e->busy = true;
                ActiveTouch t;
                t.touch = touch;
                t.claimedBy = lid;
                touches[id] = std::move(t);
                return;
            }
        }

        ActiveTouch t;
        t.touch = touch;
        t.widgets = widgetsAt(scene, p);
        // Nothing is stored, so the moves and the end of this touch will be ignored.
        if (t.widgets.empty()) return;
        if (Node* top = Node::fromHandle(t.widgets.front())) t.scrollers = scrollersAround(top);
        // A scroll view follows one finger: one already watching another touch ignores this
        // one (restarting its drag here would jump the content under the first finger).
        std::erase_if(t.scrollers, [this](uint64_t s) { return scrollerBusy(s); });
        std::vector<uint64_t> recipients = t.widgets, scrollers = t.scrollers;
        touches[id] = std::move(t);
        for (uint64_t s : scrollers) {
            if (TouchTarget* sv = scrollerFromHandle(s)) sv->beginDrag(p);
        }
        for (uint64_t w : recipients) {
            if (TouchTarget* widget = runningTarget(w)) widget->receiveTouch(TouchEventType::Began, p);
        }
    }

    // The touch is passed by value so that the pointer given to the callback does not depend on
    // the map entry. Visibility is not checked here, so a listener whose owner was hidden in
    // mid-touch still hears the end.
    void callClaimed(ListenerId lid, TouchPhase phase, Touch touch) {
        TouchEntry* e = findTouchListener(lid);
        Node* owner = nullptr;
        if (!e) return;
        // Cleared before the owner check; a listener whose owner left the scene would otherwise
        // stay busy and be passed over for later touches.
        if (phase != TouchPhase::Moved) e->busy = false;
        // The owner must still exist and be in the running scene.
        if (!resolveOwner(e->ownerHandle, owner) || (owner && !owner->isRunning())) return;
        std::function<void(Touch*, Event*)> callback;
        if (phase == TouchPhase::Moved) callback = e->listener.onTouchMoved;
        if (phase == TouchPhase::Ended) callback = e->listener.onTouchEnded;
        if (phase == TouchPhase::Canceled) {
            callback = e->listener.onTouchCancelled ? e->listener.onTouchCancelled : e->listener.onTouchEnded;
        }
        if (!callback) return;
        Event event(owner);
        callback(&touch, &event);
    }

    void moved(int id, Vec2 p) {
        auto it = touches.find(id);
        if (it == touches.end()) return;
        ActiveTouch& t = it->second;
        t.touch.moveTo(p);
        if (t.claimedBy) {
            callClaimed(t.claimedBy, TouchPhase::Moved, t.touch);
            return;
        }
        if (!t.scrollingBy) {
            // Asked innermost first, and the first to return true wins. If A lies inside B and
            // only B accepts the drag, B takes it and A gets cancelDrag.
            for (uint64_t s : t.scrollers) {
                TouchTarget* sv = runningTarget(s);
                if (sv && sv->dragTo(p)) {
                    t.scrollingBy = s;
                    break;
                }
            }
            if (t.scrollingBy) {
                // The scroll view takes the drag over: everyone else lets go.
                for (uint64_t s : t.scrollers) {
                    if (s != t.scrollingBy) {
                        if (TouchTarget* sv = scrollerFromHandle(s)) sv->cancelDrag();
                    }
                }
                std::vector<uint64_t> released;
                // Taken off the record before they are told, so they hear nothing more of this
                // touch and another finger can press them. The scroll view stays if it was a
                // recipient itself.
                std::erase_if(t.widgets, [&](uint64_t w) {
                    if (w == t.scrollingBy) return false;
                    released.push_back(w);
                    return true;
                });
                for (uint64_t w : released) {
                    if (TouchTarget* widget = runningTarget(w)) widget->receiveTouch(TouchEventType::Canceled, p);
                }
                // A Canceled handler may have ended this touch, which would leave t dangling, so
                // the entry is looked up afresh.
                it = touches.find(id);
                if (it == touches.end()) return;
            }
        } else if (TouchTarget* sv = scrollerFromHandle(t.scrollingBy)) {
            sv->dragTo(p);
        }
        // Copied since a handler may erase the entry during the loop. After a takeover it holds at
        // most the scroll view itself.
        std::vector<uint64_t> recipients = it->second.widgets;
        for (uint64_t w : recipients) {
            if (TouchTarget* widget = runningTarget(w)) widget->receiveTouch(TouchEventType::Moved, p);
        }
    }

    void finish(int id, Vec2 p, bool cancelled) {
        auto it = touches.find(id);
        if (it == touches.end()) return;
        // Taken out of the map before the callbacks run: code called from here sees the touch as
        // over, its widgets are free for another finger, and a nested finish for the same id does
        // nothing.
        ActiveTouch t = std::move(it->second);
        touches.erase(it);
        t.touch.moveTo(p);
        if (t.claimedBy) {
            callClaimed(t.claimedBy, cancelled ? TouchPhase::Canceled : TouchPhase::Ended, t.touch);
            return;
        }
        for (uint64_t s : t.scrollers) {
            TouchTarget* sv = scrollerFromHandle(s);
            if (!sv) continue;
            if (cancelled) {
                sv->cancelDrag();
            } else {
                sv->endDrag();
            }
        }
        for (uint64_t w : t.widgets) {
            TouchTarget* widget = runningTarget(w);
            if (!widget) continue;
            // Ended is sent only when the finger lifts over a widget that is still touchable.
            // Press a button, slide off it and lift, and it gets Canceled, even if no scroll view
            // took the drag.
            bool inside = !cancelled && widget->isTouchable() && widget->hitTest(p);
            widget->receiveTouch(inside ? TouchEventType::Ended : TouchEventType::Canceled, p);
        }
    }
};

EventDispatcher::EventDispatcher() : impl_(std::make_unique<Impl>()) {}

EventDispatcher::~EventDispatcher() = default;

void EventDispatcher::setRoot(std::function<Node*()> root) { impl_->root = std::move(root); }

void EventDispatcher::dispatchTouch(TouchPhase phase, int touchId, Vec2 location) {
    switch (phase) {
        case TouchPhase::Began:
            impl_->began(touchId, location);
            break;
        case TouchPhase::Moved:
            impl_->moved(touchId, location);
            break;
        case TouchPhase::Ended:
            impl_->finish(touchId, location, false);
            break;
        case TouchPhase::Canceled:
            impl_->finish(touchId, location, true);
            break;
    }
}

// The ids are copied first because finish erases from the map. Each touch ends at its last known
// point, so listeners see a delta of zero.
void EventDispatcher::cancelAllTouches() {
    std::vector<std::pair<int, Vec2>> open;
    for (const auto& [id, t] : impl_->touches) open.emplace_back(id, t.touch.getLocation());
    for (const auto& [id, at] : open) impl_->finish(id, at, true);
}

size_t EventDispatcher::activeTouchCount() const { return impl_->touches.size(); }

ListenerId EventDispatcher::addLayerTouchListener(Node* owner, TouchListener listener) {
    if (!owner) {
        log(LogLevel::Error, "touch listener needs an owner node");
        return 0;
    }
    return impl_->addTouch(false, 0, owner, std::move(listener));
}

ListenerId EventDispatcher::addFixedTouchListener(int priority, TouchListener listener, Node* owner) {
    return impl_->addTouch(true, priority, owner, std::move(listener));
}

// A touch this listener has claimed stays on record: its moves go nowhere, its end clears the
// entry, and it is not offered to others.
void EventDispatcher::removeTouchListener(ListenerId id) {
    auto& list = impl_->touchListeners;
    auto it = std::find_if(list.begin(), list.end(), [id](const Impl::TouchEntry& e) { return e.id == id; });
    if (it == list.end()) return;
    list.erase(it);
}

void EventDispatcher::removeListenersForNode(Node* owner) {
    if (!owner) return;
    uint64_t handle = owner->getHandle();
    std::erase_if(impl_->touchListeners, [&](const Impl::TouchEntry& e) { return e.ownerHandle == handle; });
    std::erase_if(impl_->keyListeners, [&](const Impl::KeyEntry& e) { return e.ownerHandle == handle; });
}

ListenerId EventDispatcher::addKeyListener(KeyListener listener, Node* owner) {
    Impl::KeyEntry e;
    e.id = impl_->nextId++;
    e.ownerHandle = owner ? owner->getHandle() : 0;
    e.listener = std::move(listener);
    impl_->keyListeners.push_back(std::move(e));
    return impl_->keyListeners.back().id;
}

void EventDispatcher::removeKeyListener(ListenerId id) {
    auto& list = impl_->keyListeners;
    auto it = std::find_if(list.begin(), list.end(), [id](const Impl::KeyEntry& e) { return e.id == id; });
    if (it == list.end()) return;
    list.erase(it);
}

bool EventDispatcher::dispatchKey(const std::string& name) {
    impl_->pruneDeadListeners();
    // Ids in reverse order of registration. They are a snapshot, so callbacks may add or remove
    // key listeners; removed ones are skipped, new ones wait for the next key.
    std::vector<ListenerId> order;
    for (auto it = impl_->keyListeners.rbegin(); it != impl_->keyListeners.rend(); ++it) order.push_back(it->id);
    for (ListenerId id : order) {
        auto& list = impl_->keyListeners;
        auto it = std::find_if(list.begin(), list.end(), [id](const Impl::KeyEntry& e) { return e.id == id; });
        Node* owner = nullptr;
        if (it == list.end() || !it->listener || !Impl::ownerTakesInput(it->ownerHandle, owner)) continue;
        KeyListener callback = it->listener;
        if (callback(name)) return true;
    }
    return false;
}

}  // namespace bw
