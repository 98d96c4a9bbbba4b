#pragma once
// The scene-graph node: transform, look, children, actions and schedules.
//
// Coordinates are y-up. A child's position is in its parent's local space, whose origin is
// the parent's bottom-left content corner; the anchor point (a fraction of the content size)
// sits at the position, and scale and rotation (degrees, clockwise) pivot there. Opacity and
// colour cascade to children. A parent owns its children; everyone else holds plain
// pointers. removeFromParent() detaches at once, stops the node's actions and schedules, and
// destroys it at the end of the frame, so a call-back may remove its own node.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/base/Scheduler.h"

namespace bw {

class Action;
class Renderer;
class TouchTarget;
class Widget;

// Memory for a node's lists (its children) from the nodes' own free lists: a scene builds
// and drops thousands of small lists along with its nodes.
template <class T>
struct NodeListAllocator {
    using value_type = T;
    NodeListAllocator() = default;
    template <class U>
    NodeListAllocator(const NodeListAllocator<U>&) {}
    T* allocate(std::size_t n);
    void deallocate(T* memory, std::size_t n) noexcept;
    friend bool operator==(NodeListAllocator, NodeListAllocator) { return true; }
};

class Node {
public:
    Node();
    virtual ~Node();
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    static std::unique_ptr<Node> create() { return std::make_unique<Node>(); }

    // Nodes of every kind come from per-size free lists: a scene builds and drops nodes
    // by the thousand, and a freed node's memory serves the next one of its size.
    static void* operator new(std::size_t size);
    static void* operator new(std::size_t size, const std::nothrow_t&) noexcept;
    static void operator delete(void* memory, std::size_t size) noexcept;
    static void operator delete(void* memory, const std::nothrow_t&) noexcept;

    // The node kind as scene files and the driver's dump name it.
    virtual const char* kind() const { return "Node"; }

    // Identity.
    // Names are shared: a scene's nodes use a few hundred names between them, so a node
    // holds a pointer, and a copy copies that.
    const std::string& getName() const { return *name_; }
    void setName(std::string_view name);
    int getTag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }

    // Geometry.
    Vec2 getPosition() const { return position_; }
    float getPositionX() const { return position_.x; }
    float getPositionY() const { return position_.y; }
    void setPosition(Vec2 p) { position_ = p; }
    void setPosition(float x, float y) { position_ = {x, y}; }
    void setPositionX(float x) { position_.x = x; }
    void setPositionY(float y) { position_.y = y; }
    Vec2 getAnchorPoint() const { return anchor_; }
    void setAnchorPoint(Vec2 anchor) { anchor_ = anchor; }
    // A node whose size is costly to work out (text) may leave it pending: it is worked out
    // on the first ask, so any run of changes in between measures nothing.
    Size getContentSize() const {
        if (contentSizePending_) settlePendingContentSize();
        return contentSize_;
    }
    virtual void setContentSize(Size size) {
        contentSizePending_ = false;
        contentSize_ = size;
    }
    // Uniform scale reads as the x scale.
    float getScale() const { return scaleX_; }
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }
    void setScale(float s) { scaleX_ = scaleY_ = s; }
    void setScale(float sx, float sy) { scaleX_ = sx; scaleY_ = sy; }
    void setScaleX(float sx) { scaleX_ = sx; }
    void setScaleY(float sy) { scaleY_ = sy; }
    float getRotation() const { return rotation_; }
    void setRotation(float degrees) { rotation_ = degrees; }

    // Look.
    uint8_t getOpacity() const { return opacity_; }
    virtual void setOpacity(uint8_t opacity) { opacity_ = opacity; }
    Color3B getColor() const { return color_; }
    virtual void setColor(Color3B color) { color_ = color; }
    // Opacity and colour after cascading from every ancestor.
    uint8_t getDisplayedOpacity() const;
    Color3B getDisplayedColor() const;
    bool isVisible() const { return visible_; }
    virtual void setVisible(bool visible) { visible_ = visible; }
    // True when this node and all its ancestors are visible.
    bool isVisibleInTree() const;

    // Drawing order among siblings: lower first; ties keep the order of addition.
    int getLocalZOrder() const { return localZOrder_; }
    void setLocalZOrder(int z);

    // Tree. addChild takes ownership and returns the child. The z-order given wins; without
    // one the child keeps its own. A node that hosts its content in an inner node (a scroll
    // view) adds to, looks up in and removes from that inner node, through any pointer type.
    Node* addChild(std::unique_ptr<Node> child);
    Node* addChild(std::unique_ptr<Node> child, int localZOrder);
    Node* addChild(std::unique_ptr<Node> child, int localZOrder, const std::string& name);
    template <class T>
    T* addChild(std::unique_ptr<T> child) {
        return static_cast<T*>(addChild(std::unique_ptr<Node>(std::move(child))));
    }
    template <class T>
    T* addChild(std::unique_ptr<T> child, int localZOrder) {
        return static_cast<T*>(addChild(std::unique_ptr<Node>(std::move(child)), localZOrder));
    }
    template <class T>
    T* addChild(std::unique_ptr<T> child, int localZOrder, const std::string& name) {
        return static_cast<T*>(addChild(std::unique_ptr<Node>(std::move(child)), localZOrder, name));
    }
    Node* getParent() const { return parent_; }
    // The node's own children in drawing order (for a scroll view: its inner container and
    // scroll bar; walks, drawing and the driver's dump see this structure).
    std::vector<Node*> getChildren() const;
    size_t getChildrenCount() const { return children_.size(); }
    // Room for `count` more children of this node itself (loaders know how many follow).
    void reserveChildren(size_t count) { children_.reserve(children_.size() + count); }
    Node* getChildAt(size_t index) const { return index < children_.size() ? children_[index].get() : nullptr; }
    // A direct child (of the content host) by name, the first in drawing order, or nullptr.
    Node* getChildByName(std::string_view name) const;
    // A direct child (of the content host) by tag, or nullptr.
    Node* getChildByTag(int tag) const;
    // Follows a slash-separated chain of children ("Node_Top/Button_Pause").
    Node* getChildByPath(std::string_view path) const;
    // The first descendant of that name at any depth (depth first, drawing order).
    Node* findDescendant(std::string_view name) const;
    template <class T>
    T* getChildByName(std::string_view name) const { return dynamic_cast<T*>(getChildByName(name)); }
    // The node whose children the tree calls above act on: this node, unless overridden.
    virtual const Node* contentHost() const { return this; }
    Node* contentHost() { return const_cast<Node*>(static_cast<const Node*>(this)->contentHost()); }
    // Detaches and destroys at the end of the frame (actions and schedules stop now).
    void removeFromParent();
    void removeChild(Node* child);
    void removeAllChildren();
    // Detaches and hands ownership back (actions are kept; for moving a node elsewhere).
    std::unique_ptr<Node> releaseFromParent();
    // True while the node is part of the running scene (between onEnter and onExit).
    bool isRunning() const { return running_; }
    // A handle that outlives the node: fromHandle() gives nullptr once it is destroyed.
    // Listeners, widgets and call-backs keep these instead of raw pointers. Never 0.
    uint64_t getHandle() const;
    static Node* fromHandle(uint64_t handle);

    // Transforms.
    Affine getNodeToParentTransform() const;
    Affine getNodeToWorldTransform() const;
    Affine getWorldToNodeTransform() const { return getNodeToWorldTransform().inverse(); }
    Vec2 convertToWorldSpace(Vec2 local) const { return getNodeToWorldTransform().apply(local); }
    Vec2 convertToNodeSpace(Vec2 world) const { return getWorldToNodeTransform().apply(world); }
    // The content rectangle in the parent's space (axis-aligned bounds).
    Rect getBoundingBox() const;
    // The content rectangle in world space (axis-aligned bounds).
    Rect getWorldBoundingBox() const;

    // Actions. The node owns what it runs; stopping destroys at a safe point.
    Action* runAction(std::unique_ptr<Action> action);
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    void stopAllActionsByTag(int tag);
    void stopAllActions();
    Action* getActionByTag(int tag) const;
    size_t getNumberOfRunningActions() const;

    // Schedules (engine/base/Scheduler.h has the firing rule): `fn` every `interval`
    // seconds (0 = every frame) under `key`; scheduleOnce calls it once after `delay`.
    // They run while the node is in the running scene and the Director is not paused.
    void schedule(std::function<void(float)> fn, float interval, const std::string& key);
    void scheduleOnce(std::function<void(float)> fn, float delay, const std::string& key);
    void unschedule(const std::string& key);
    bool isScheduled(const std::string& key) const;
    void unscheduleAllCallbacks();
    // Calls update(dt) every frame.
    void scheduleUpdate();
    void unscheduleUpdate() { updateScheduled_ = false; }
    virtual void update(float dt) {}

    // Called when the node joins / leaves the running scene.
    virtual void onEnter();
    virtual void onExit();

    // Draws this node's own content (children are drawn by the tree walk).
    virtual void draw(Renderer& renderer, const Affine& world, uint8_t opacity, Color3B color) {}
    // Clipping rectangle in this node's space that children are clipped to, if any.
    virtual bool getClippingRect(Rect& out) const { return false; }
    // The node's touch handling when it takes touches itself (widgets), else nullptr.
    virtual TouchTarget* asTouchTarget() { return nullptr; }
    // This node as a widget, or nullptr (widgets override it).
    virtual Widget* asWidget() { return nullptr; }

    // A deep copy: properties and children, without actions or schedules.
    std::unique_ptr<Node> clone() const;

    // Frame work, called by the Director: schedules and per-frame update; then actions.
    void runSchedules(float dt);
    void runActions(float dt);
    bool hasTimedWork() const { return updateScheduled_ || hasActions_ || hasSchedules_; }
    // Changes whenever a node joins, leaves or moves within a tree, is destroyed, or gains
    // timed work while it had none: the frame loop looks for nodes with work again only then.
    static uint64_t getTreeVersion();

protected:
    // A blank node of the same type (clone() fills it).
    virtual std::unique_ptr<Node> newInstance() const { return std::make_unique<Node>(); }
    // Copies this node's own properties (not children) into `target` of the same type.
    virtual void copyPropertiesTo(Node& target) const;
    // Hook after the content size changed (layouts, backgrounds).
    virtual void onContentSizeChanged() {}
    // Marks the content size out of date; the next getContentSize() calls
    // settleContentSize() first, which sets it (a setContentSize() in between wins).
    void setContentSizePending() { contentSizePending_ = true; }
    virtual void settleContentSize() {}
    // Adds to this node itself, never to the content host (for a host's own parts).
    Node* addOwnChild(std::unique_ptr<Node> child, int localZOrder);

private:
    void insertChild(std::unique_ptr<Node> child);
    std::unique_ptr<Node> detachChild(Node* child);
    void cleanup();
    void setRunningRecursive(bool running);
    void purgeStoppedActions();
    // Before work is added: a node that had none is news to the frame loop.
    void noteNewWork() const;
    void settlePendingContentSize() const;

    // Actions and schedules: most nodes never have any, so they live apart, made on the
    // first one and kept until the node goes (a running action may add more).
    struct TimedWork {
        std::vector<std::unique_ptr<Action>> actions;
        // The first actions once more, beside the list: the frame's actions pass then reads
        // no separate list for a node with one or two, one memory access less per node.
        // Kept equal to the list's start by every change to it (noteActionsChanged()).
        static constexpr size_t kNear = 2;
        Action* near[kNear] = {};
        Scheduler schedules;
        Action* at(size_t i) const { return i < kNear ? near[i] : actions[i].get(); }
        void noteActionsChanged() {
            for (size_t i = 0; i < kNear; ++i) near[i] = i < actions.size() ? actions[i].get() : nullptr;
        }
    };
    TimedWork& timedWork();

    // Laid out so that the small fields share words: a scene has thousands of nodes, and
    // each cache line a node spans costs on every build and walk.
    const std::string* name_;
    Vec2 position_;
    Vec2 anchor_;
    Size contentSize_;
    float scaleX_ = 1, scaleY_ = 1;
    float rotation_ = 0;
    int tag_ = -1;
    int localZOrder_ = 0;
    uint8_t opacity_ = 255;
    Color3B color_;
    mutable bool contentSizePending_ = false;
    bool visible_ = true;
    bool running_ = false;
    bool updateScheduled_ = false;
    bool runningActions_ = false;
    // Whether the actions and the schedules are non-empty, kept with every change to them, so
    // the frame loop's passes over nodes read them here instead of in the separate block.
    bool hasActions_ = false;
    bool hasSchedules_ = false;
    uint64_t orderOfArrival_ = 0;
    Node* parent_ = nullptr;
    std::vector<std::unique_ptr<Node>, NodeListAllocator<std::unique_ptr<Node>>> children_;
    std::unique_ptr<TimedWork> work_;
    mutable uint64_t handle_ = 0;

protected:
    // Sprites and widgets default their anchor to the centre.
    void setDefaultAnchor(Vec2 anchor) { anchor_ = anchor; }
};

template <class T>
T* NodeListAllocator<T>::allocate(std::size_t n) {
    if (n > static_cast<std::size_t>(-1) / sizeof(T)) throw std::bad_array_new_length();
    return static_cast<T*>(Node::operator new(n * sizeof(T)));
}

template <class T>
void NodeListAllocator<T>::deallocate(T* memory, std::size_t n) noexcept {
    Node::operator delete(memory, n * sizeof(T));
}

// `node` as a T, or nullptr: a dynamic_cast that needs no search of the class hierarchy
// for a node of exactly type T, nor for a widget.
template <class T>
T* nodeCast(Node* node) {
    if (!node) return nullptr;
    if (typeid(*node) == typeid(T)) return static_cast<T*>(node);
    return dynamic_cast<T*>(node);
}
template <>
inline Widget* nodeCast<Widget>(Node* node) {
    return node ? node->asWidget() : nullptr;
}

// Destroys nodes removed during the frame (the Director calls it at the end of each frame).
void destroyRemovedNodes();

}  // namespace bw
