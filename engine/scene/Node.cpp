#include "engine/scene/Node.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/scene/Action.h"
#include "engine/base/LiveHandles.h"
#include "engine/base/Log.h"
#include "engine/base/Sanitizers.h"
#include "engine/base/SharedName.h"

namespace bw {
namespace {

uint64_t nextArrival = 1;
uint64_t treeVersion = 1;

std::vector<std::unique_ptr<Node>>& removedNodes() {
    static std::vector<std::unique_ptr<Node>> list;
    return list;
}

LiveHandles<Node>& liveNodes() {
    static LiveHandles<Node> handles;
    return handles;
}

// Free lists of node memory by size in 16-byte steps; larger nodes go to the heap. Memory
// sanitizer builds use the heap throughout, so every use after free is still caught.
constexpr bool kPoolNodes = !kAddressSanitizer;

class NodeMemory {
public:
    static constexpr std::size_t kStep = 16;
    static constexpr std::size_t kLargest = 1024;

    static bool pooled(std::size_t size) { return kPoolNodes && size <= kLargest; }
    void* take(std::size_t size) {
        Block*& head = heads_[(size + kStep - 1) / kStep];
        if (Block* block = head) {
            head = block->next;
            return block;
        }
        return ::operator new(roundedUp(size));
    }
    void give(void* memory, std::size_t size) {
        Block*& head = heads_[(size + kStep - 1) / kStep];
        auto* block = static_cast<Block*>(memory);
        block->next = head;
        head = block;
    }

private:
    struct Block {
        Block* next;
    };
    static std::size_t roundedUp(std::size_t size) { return (size + kStep - 1) / kStep * kStep; }
    Block* heads_[kLargest / kStep + 1] = {};
};

// Each thread keeps its own lists (nodes live on the main thread; a node freed elsewhere
// just joins that thread's lists).
NodeMemory& nodeMemory() {
    thread_local NodeMemory memory;
    return memory;
}

}  // namespace

void* Node::operator new(std::size_t size) {
    return NodeMemory::pooled(size) ? nodeMemory().take(size) : ::operator new(size);
}

void* Node::operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return Node::operator new(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

void Node::operator delete(void* memory, std::size_t size) noexcept {
    if (!memory) return;
    if (NodeMemory::pooled(size)) {
        nodeMemory().give(memory, size);
    } else {
        ::operator delete(memory);
    }
}

void Node::operator delete(void* memory, const std::nothrow_t&) noexcept {
    // Only called when a constructor after a nothrow new throws; the size is unknown then,
    // so the block goes back to the heap (pooled blocks came from it too).
    ::operator delete(memory);
}

void destroyRemovedNodes() {
    // Destroying may remove more (a destructor dropping children is fine; loop until empty).
    while (!removedNodes().empty()) {
        auto batch = std::move(removedNodes());
        removedNodes().clear();
        batch.clear();
    }
}

Node::Node() : orderOfArrival_(nextArrival++) {
    static const std::string* const noName = sharedName({});
    name_ = noName;
}

void Node::setName(std::string_view name) { name_ = sharedName(name); }

Node::~Node() {
    ++treeVersion;
    if (handle_) liveNodes().remove(handle_);
}

uint64_t Node::getTreeVersion() { return treeVersion; }

void Node::noteNewWork() const {
    if (!hasTimedWork()) ++treeVersion;
}

void Node::scheduleUpdate() {
    noteNewWork();
    updateScheduled_ = true;
}

uint64_t Node::getHandle() const {
    // Registered on first use, so nodes nobody keeps a handle to cost nothing.
    if (!handle_) handle_ = liveNodes().add(const_cast<Node*>(this));
    return handle_;
}

Node* Node::fromHandle(uint64_t handle) { return handle ? liveNodes().find(handle) : nullptr; }

uint8_t Node::getDisplayedOpacity() const {
    float o = opacity_ / 255.f;
    for (Node* p = parent_; p; p = p->parent_) o *= p->opacity_ / 255.f;
    return static_cast<uint8_t>(std::lround(o * 255.f));
}

Color3B Node::getDisplayedColor() const {
    Color3B c = color_;
    for (Node* p = parent_; p; p = p->parent_) c = multiply(c, p->color_);
    return c;
}

bool Node::isVisibleInTree() const {
    for (const Node* n = this; n; n = n->parent_) {
        if (!n->visible_) return false;
    }
    return true;
}

void Node::setLocalZOrder(int z) {
    if (z == localZOrder_) return;
    localZOrder_ = z;
    if (!parent_) return;
    ++treeVersion;
    auto& siblings = parent_->children_;
    std::stable_sort(siblings.begin(), siblings.end(), [](const auto& a, const auto& b) {
        if (a->localZOrder_ != b->localZOrder_) return a->localZOrder_ < b->localZOrder_;
        return a->orderOfArrival_ < b->orderOfArrival_;
    });
}

void Node::insertChild(std::unique_ptr<Node> child) {
    // Keep children sorted by z, then by order of addition.
    child->orderOfArrival_ = nextArrival++;
    ++treeVersion;
    int z = child->localZOrder_;
    // Most children arrive in drawing order: they go last.
    if (children_.empty() || children_.back()->localZOrder_ <= z) {
        children_.push_back(std::move(child));
        return;
    }
    auto pos = std::upper_bound(children_.begin(), children_.end(), z,
                                [](int value, const std::unique_ptr<Node>& n) { return value < n->localZOrder_; });
    children_.insert(pos, std::move(child));
}

Node* Node::addChild(std::unique_ptr<Node> child) {
    if (!child) return nullptr;
    int z = child->localZOrder_;  // read before the move: argument order is unspecified
    return addChild(std::move(child), z);
}

Node* Node::addChild(std::unique_ptr<Node> child, int localZOrder) {
    Node* host = contentHost();
    if (host != this) return host->addChild(std::move(child), localZOrder);
    return addOwnChild(std::move(child), localZOrder);
}

Node* Node::addOwnChild(std::unique_ptr<Node> child, int localZOrder) {
    if (!child) return nullptr;
    if (child->parent_) {
        log(LogLevel::Error, "node '%s' already has a parent", child->name_->c_str());
        return nullptr;
    }
    Node* raw = child.get();
    raw->localZOrder_ = localZOrder;
    raw->parent_ = this;
    insertChild(std::move(child));
    if (running_) raw->setRunningRecursive(true);
    return raw;
}

Node* Node::addChild(std::unique_ptr<Node> child, int localZOrder, const std::string& name) {
    if (child) child->setName(name);
    return addChild(std::move(child), localZOrder);
}

std::vector<Node*> Node::getChildren() const {
    std::vector<Node*> out;
    out.reserve(children_.size());
    for (const auto& c : children_) out.push_back(c.get());
    return out;
}

namespace {

// Name equality for lookups: most names differ in length or in their last letter (the
// numbers of "Button_Level_01_02"), which settles it without a call to memcmp.
bool sameName(const std::string& a, std::string_view b) {
    const size_t n = a.size();
    if (n != b.size()) return false;
    if (n == 0) return true;
    return a[n - 1] == b[n - 1] && std::memcmp(a.data(), b.data(), n - 1) == 0;
}

}  // namespace

Node* Node::getChildByName(std::string_view name) const {
    for (const auto& c : contentHost()->children_) {
        if (sameName(*c->name_, name)) return c.get();
    }
    return nullptr;
}

Node* Node::getChildByTag(int tag) const {
    for (const auto& c : contentHost()->children_) {
        if (c->tag_ == tag) return c.get();
    }
    return nullptr;
}

Node* Node::getChildByPath(std::string_view path) const {
    const Node* node = this;
    while (node && !path.empty()) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
        if (part.empty()) continue;
        node = node->getChildByName(part);
    }
    return const_cast<Node*>(node);
}

Node* Node::findDescendant(std::string_view name) const {
    for (const auto& c : children_) {
        if (sameName(*c->name_, name)) return c.get();
        if (Node* found = c->findDescendant(name)) return found;
    }
    return nullptr;
}

std::unique_ptr<Node> Node::detachChild(Node* child) {
    auto it = std::find_if(children_.begin(), children_.end(),
                           [child](const std::unique_ptr<Node>& c) { return c.get() == child; });
    if (it == children_.end()) return nullptr;
    std::unique_ptr<Node> owned = std::move(*it);
    children_.erase(it);
    ++treeVersion;
    if (owned->running_) owned->setRunningRecursive(false);
    owned->parent_ = nullptr;
    return owned;
}

void Node::removeFromParent() {
    if (parent_) parent_->removeChild(this);
}

void Node::removeChild(Node* child) {
    if (!child) return;
    Node* host = contentHost();
    if (child->parent_ != this && host != this) {
        host->removeChild(child);
        return;
    }
    std::unique_ptr<Node> owned = detachChild(child);
    if (!owned) return;
    owned->cleanup();
    removedNodes().push_back(std::move(owned));
}

void Node::removeAllChildren() {
    Node* host = contentHost();
    if (host != this) {
        host->removeAllChildren();
        return;
    }
    while (!children_.empty()) removeChild(children_.back().get());
}

std::unique_ptr<Node> Node::releaseFromParent() {
    return parent_ ? parent_->detachChild(this) : nullptr;
}

void Node::cleanup() {
    stopAllActions();
    unscheduleAllCallbacks();
    updateScheduled_ = false;
    for (auto& c : children_) c->cleanup();
}

void Node::setRunningRecursive(bool running) {
    if (running) {
        onEnter();
    } else {
        onExit();
    }
}

void Node::onEnter() {
    running_ = true;
    for (size_t i = 0; i < children_.size(); ++i) children_[i]->onEnter();
}

void Node::onExit() {
    running_ = false;
    for (size_t i = 0; i < children_.size(); ++i) children_[i]->onExit();
}

Affine Node::getNodeToParentTransform() const {
    // Translate to position, rotate (clockwise), scale, then move the anchor to the origin.
    float rad = -rotation_ * 3.14159265358979f / 180.f;
    float cs = std::cos(rad), sn = std::sin(rad);
    Affine t;
    t.a = cs * scaleX_;
    t.b = sn * scaleX_;
    t.c = -sn * scaleY_;
    t.d = cs * scaleY_;
    const Size size = getContentSize();
    Vec2 anchorPx{anchor_.x * size.width, anchor_.y * size.height};
    t.tx = position_.x - (t.a * anchorPx.x + t.c * anchorPx.y);
    t.ty = position_.y - (t.b * anchorPx.x + t.d * anchorPx.y);
    return t;
}

Affine Node::getNodeToWorldTransform() const {
    Affine t = getNodeToParentTransform();
    for (const Node* p = parent_; p; p = p->parent_) t = p->getNodeToParentTransform() * t;
    return t;
}

namespace {

Rect boundsOf(const Affine& t, Size s) {
    Vec2 corners[4] = {t.apply({0, 0}), t.apply({s.width, 0}), t.apply({0, s.height}), t.apply({s.width, s.height})};
    float x0 = corners[0].x, x1 = x0, y0 = corners[0].y, y1 = y0;
    for (auto& c : corners) {
        x0 = std::min(x0, c.x);
        x1 = std::max(x1, c.x);
        y0 = std::min(y0, c.y);
        y1 = std::max(y1, c.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

}  // namespace

Rect Node::getBoundingBox() const { return boundsOf(getNodeToParentTransform(), getContentSize()); }
Rect Node::getWorldBoundingBox() const { return boundsOf(getNodeToWorldTransform(), getContentSize()); }

void Node::settlePendingContentSize() const {
    contentSizePending_ = false;
    // The size is a cache of the node's own properties, so working it out on a const path
    // changes nothing a caller can see.
    const_cast<Node*>(this)->settleContentSize();
}

Node::TimedWork& Node::timedWork() {
    if (!work_) work_ = std::make_unique<TimedWork>();
    return *work_;
}

Action* Node::runAction(std::unique_ptr<Action> action) {
    if (!action) return nullptr;
    Action* raw = action.get();
    noteNewWork();
    TimedWork& work = timedWork();
    work.actions.push_back(std::move(action));
    work.noteActionsChanged();
    hasActions_ = true;
    raw->start(this);
    return raw;
}

void Node::purgeStoppedActions() {
    if (!work_) return;
    std::erase_if(work_->actions, [](const std::unique_ptr<Action>& a) { return a->isStopped() || a->isDone(); });
    work_->noteActionsChanged();
    hasActions_ = !work_->actions.empty();
}

void Node::stopAction(Action* action) {
    if (!work_) return;
    for (auto& a : work_->actions) {
        if (a.get() == action) a->stop();
    }
    if (!runningActions_) purgeStoppedActions();
}

void Node::stopActionByTag(int tag) {
    if (!work_) return;
    for (auto& a : work_->actions) {
        if (a->getTag() == tag && !a->isStopped() && !a->isDone()) {
            a->stop();
            break;
        }
    }
    if (!runningActions_) purgeStoppedActions();
}

void Node::stopAllActionsByTag(int tag) {
    if (!work_) return;
    for (auto& a : work_->actions) {
        if (a->getTag() == tag) a->stop();
    }
    if (!runningActions_) purgeStoppedActions();
}

void Node::stopAllActions() {
    if (!work_) return;
    for (auto& a : work_->actions) a->stop();
    if (!runningActions_) {
        work_->actions.clear();
        work_->noteActionsChanged();
        hasActions_ = false;
    }
}

Action* Node::getActionByTag(int tag) const {
    if (!work_) return nullptr;
    for (const auto& a : work_->actions) {
        if (a->getTag() == tag && !a->isStopped() && !a->isDone()) return a.get();
    }
    return nullptr;
}

size_t Node::getNumberOfRunningActions() const {
    if (!work_) return 0;
    return static_cast<size_t>(std::count_if(work_->actions.begin(), work_->actions.end(),
                                             [](const auto& a) { return !a->isStopped() && !a->isDone(); }));
}

void Node::runActions(float dt) {
    if (!hasActions_) return;
    // The list itself stays put while the node lives; actions may be added to it meanwhile.
    TimedWork& work = *work_;
    bool outer = !runningActions_;
    runningActions_ = true;
    // Actions started during this pass begin stepping next frame.
    size_t count = work.actions.size();
    bool ended = false;
    for (size_t i = 0; i < count && i < work.actions.size(); ++i) {
        Action* a = work.at(i);
        if (!a->isStopped() && !a->isDone()) a->step(dt);
        ended = ended || a->isStopped() || a->isDone();
    }
    // The list is combed only after a pass that saw an action end: most frames end none. One
    // stopped during the pass after its turn is seen, and dropped, in the next.
    if (outer) {
        runningActions_ = false;
        if (ended) purgeStoppedActions();
    }
}

void Node::schedule(std::function<void(float)> fn, float interval, const std::string& key) {
    noteNewWork();
    timedWork().schedules.schedule(std::move(fn), interval, key);
    hasSchedules_ = true;
}

void Node::scheduleOnce(std::function<void(float)> fn, float delay, const std::string& key) {
    noteNewWork();
    timedWork().schedules.scheduleOnce(std::move(fn), delay, key);
    hasSchedules_ = true;
}

void Node::unschedule(const std::string& key) {
    if (!work_) return;
    work_->schedules.unschedule(key);
    hasSchedules_ = !work_->schedules.empty();
}

bool Node::isScheduled(const std::string& key) const { return work_ && work_->schedules.isScheduled(key); }

void Node::unscheduleAllCallbacks() {
    if (!work_) return;
    work_->schedules.unscheduleAll();
    hasSchedules_ = !work_->schedules.empty();
}

void Node::runSchedules(float dt) {
    if (updateScheduled_) update(dt);
    if (!hasSchedules_) return;
    work_->schedules.update(dt);
    hasSchedules_ = !work_->schedules.empty();
}

void Node::copyPropertiesTo(Node& target) const {
    target.name_ = name_;
    target.tag_ = tag_;
    target.position_ = position_;
    target.anchor_ = anchor_;
    target.contentSize_ = contentSize_;
    target.contentSizePending_ = contentSizePending_;
    target.scaleX_ = scaleX_;
    target.scaleY_ = scaleY_;
    target.rotation_ = rotation_;
    target.opacity_ = opacity_;
    target.color_ = color_;
    target.visible_ = visible_;
    target.localZOrder_ = localZOrder_;
}

std::unique_ptr<Node> Node::clone() const {
    std::unique_ptr<Node> copy = newInstance();
    copyPropertiesTo(*copy);
    if (children_.empty()) return copy;
    copy->children_.reserve(copy->children_.size() + children_.size());
    if (!copy->children_.empty()) {
        // A kind that makes children of its own: each copy takes its place among them.
        for (const auto& c : children_) copy->addOwnChild(c->clone(), c->localZOrder_);
        return copy;
    }
    // The copies arrive in drawing order with their z-orders, into a node that has no
    // children and is not running: each goes last, as addOwnChild would put it.
    for (const auto& c : children_) {
        std::unique_ptr<Node> child = c->clone();
        child->parent_ = copy.get();
        child->orderOfArrival_ = nextArrival++;
        ++treeVersion;
        copy->children_.push_back(std::move(child));
    }
    return copy;
}

}  // namespace bw
