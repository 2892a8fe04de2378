// Node: the element of the scene graph.
//
// A node has a transform (position of its anchor point in the parent's space, anchor,
// content size, scale, clockwise rotation in degrees, skew), visibility, opacity and colour,
// a local z-order among its siblings and an optional global z-order for drawing, and a tag
// and a name for lookup. Children are kept sorted by local z-order, then by arrival (the
// order they were added or last re-ordered), which is also their drawing order: children with
// negative z draw before their parent, the rest after it.
//
// Ownership: a parent owns its children (Ptr handles); `getParent()` is a plain pointer.
// Removing a child with cleanup (the default) stops its actions, scheduled callbacks and event
// listeners, recursively, before the parent lets go of it. A node that is destroyed always
// removes what is left of its own actions, timers and listeners, so nothing ever calls back
// into a freed node.
//
// Lifecycle: onEnter() when the node joins a running scene (its timers and actions start
// counting), onExit() when it leaves (they pause). Timers scheduled and actions run on a node
// that is not on stage wait, paused, until it enters.
//
// Services: timers, actions and listeners are kept by the engine context's scheduler, action
// manager and event dispatcher, which a node reaches through the current NodeContext
// (NodeContext.h).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Math.h"
#include "engine/base/Ref.h"
#include "engine/scheduler/Scheduler.h"

namespace engine {

class Action;
class Renderer;

/// What a parent hands to its children while drawing.
struct VisitState {
    AffineTransform world;      ///< parent's node-to-world transform
    float opacity = 1.0f;       ///< displayed opacity to inherit, 0..1
    Color4F color{1, 1, 1, 1};  ///< displayed colour to inherit (alpha unused)
};

class Node : public Ref {
  public:
    static constexpr int kInvalidTag = -1;

    static Ptr<Node> create();
    /// Sets up the node; subclasses call the base first. False means "do not create".
    virtual bool init();

    Node();
    ~Node() override;
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    // ---- Tree --------------------------------------------------------------------------
    void addChild(Node* child);
    void addChild(Node* child, int localZOrder);
    void addChild(Node* child, int localZOrder, int tag);
    void addChild(Node* child, int localZOrder, const std::string& name);
    Node* getParent() const { return parent_; }
    /// Children in drawing order (local z, then arrival).
    const std::vector<Ptr<Node>>& getChildren() const { return children_; }
    size_t getChildrenCount() const { return children_.size(); }
    /// First child with that tag, or nullptr (always nullptr for kInvalidTag, which every
    /// untagged child carries).
    Node* getChildByTag(int tag) const;
    /// First child with that name, or nullptr (always nullptr for the empty name).
    Node* getChildByName(const std::string& name) const;
    /// Removes `child`; with cleanup its actions, timers and listeners stop first.
    void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeChildByName(const std::string& name, bool cleanup = true);
    void removeAllChildren();
    void removeAllChildrenWithCleanup(bool cleanup);
    void removeFromParent();
    void removeFromParentAndCleanup(bool cleanup);
    /// Moves `child` among its siblings to the new local z (it becomes the last of that z).
    void reorderChild(Node* child, int localZOrder);
    /// The topmost ancestor (the scene when the node is on stage; this node when it has no
    /// parent).
    Node* getRootNode();

    // ---- Identity and order ------------------------------------------------------------
    int getTag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }
    const std::string& getName() const { return name_; }
    void setName(const std::string& name) { name_ = name; }
    int getLocalZOrder() const { return localZ_; }
    /// Changes the z-order among siblings: the node becomes the last of its new z. Setting the
    /// z it already has changes nothing (use the parent's reorderChild to move it to the end).
    virtual void setLocalZOrder(int z);
    float getGlobalZOrder() const { return globalZ_; }
    /// Draw order across the whole scene: higher global z draws above everything lower.
    virtual void setGlobalZOrder(float z) { globalZ_ = z; }
    uint64_t getOrderOfArrival() const { return arrival_; }

    // ---- Transform ---------------------------------------------------------------------
    virtual void setPosition(const Vec2& p);
    void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    const Vec2& getPosition() const { return position_; }
    void setPositionX(float x) { setPosition(Vec2(x, position_.y)); }
    void setPositionY(float y) { setPosition(Vec2(position_.x, y)); }
    float getPositionX() const { return position_.x; }
    float getPositionY() const { return position_.y; }
    virtual void setAnchorPoint(const Vec2& a);
    const Vec2& getAnchorPoint() const { return anchor_; }
    Vec2 getAnchorPointInPoints() const {
        return {anchor_.x * contentSize_.width, anchor_.y * contentSize_.height};
    }
    virtual void setContentSize(const Size& s);
    const Size& getContentSize() const { return contentSize_; }
    /// Layers and scenes keep their position at the parent's origin whatever their anchor.
    void setAnchorIgnoredForPosition(bool ignored);
    bool isAnchorIgnoredForPosition() const { return ignoreAnchor_; }
    virtual void setScale(float s);
    void setScale(float sx, float sy);
    virtual void setScaleX(float s);
    virtual void setScaleY(float s);
    /// The X scale (what a uniform setScale set).
    float getScale() const { return scaleX_; }
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }
    /// Degrees, clockwise on screen.
    virtual void setRotation(float degrees);
    float getRotation() const { return rotation_; }
    virtual void setSkewX(float degrees);
    virtual void setSkewY(float degrees);
    float getSkewX() const { return skewX_; }
    float getSkewY() const { return skewY_; }

    /// From this node's space to its parent's.
    AffineTransform getNodeToParentTransform() const;
    AffineTransform getParentToNodeTransform() const;
    /// From this node's space to the root's (scene, window) space.
    AffineTransform getNodeToWorldTransform() const;
    AffineTransform getWorldToNodeTransform() const;
    Vec2 convertToNodeSpace(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpace(const Vec2& nodePoint) const;
    /// Like convertToNodeSpace, but relative to the anchor point.
    Vec2 convertToNodeSpaceAR(const Vec2& worldPoint) const;
    /// The touch's current location (design space) in this node's space. (Templates: touches
    /// belong to the input layer above this one; any type with getLocation() will do.)
    template <class TouchType>
    Vec2 convertTouchToNodeSpace(const TouchType* touch) const {
        return convertToNodeSpace(touch->getLocation());
    }
    template <class TouchType>
    Vec2 convertTouchToNodeSpaceAR(const TouchType* touch) const {
        return convertToNodeSpaceAR(touch->getLocation());
    }
    /// The content rectangle (0, 0, w, h) carried into the parent's space. A node scaled to 0
    /// has an empty box; hidden or transparent nodes keep theirs.
    virtual Rect getBoundingBox() const;

    // ---- Look --------------------------------------------------------------------------
    virtual void setVisible(bool v) { visible_ = v; }
    bool isVisible() const { return visible_; }
    /// True when this node and every ancestor are visible.
    bool isVisibleInTree() const;
    virtual void setOpacity(uint8_t o) { opacity_ = o; }
    uint8_t getOpacity() const { return opacity_; }
    virtual void setColor(const Color3B& c) { color_ = c; }
    const Color3B& getColor() const { return color_; }
    /// Children multiply their opacity (colour) by this node's displayed one.
    void setCascadeOpacityEnabled(bool on) { cascadeOpacity_ = on; }
    bool isCascadeOpacityEnabled() const { return cascadeOpacity_; }
    void setCascadeColorEnabled(bool on) { cascadeColor_ = on; }
    bool isCascadeColorEnabled() const { return cascadeColor_; }
    /// Opacity after the cascading of ancestors that ask for it, 0..255.
    uint8_t getDisplayedOpacity() const;
    Color3B getDisplayedColor() const;

    // ---- Lifecycle ---------------------------------------------------------------------
    virtual void onEnter();
    virtual void onEnterTransitionDidFinish();
    virtual void onExitTransitionDidStart();
    virtual void onExit();
    /// Stops actions, timers and listeners of this node and all its descendants.
    virtual void cleanup();
    bool isRunning() const { return running_; }

    // ---- Scheduling --------------------------------------------------------------------
    /// Calls update(dt) every frame.
    void scheduleUpdate(int priority = 0);
    void unscheduleUpdate();
    virtual void update(float dt);
    /// Schedules `func` under `key` (see Scheduler for the tick rule). repeat counts extra
    /// fires after the first. The node stays alive while `func` runs, so the callback may
    /// remove the node or its parent from the tree.
    void schedule(SchedulerFunc func, std::string_view key, float interval = 0,
                  unsigned repeat = kRepeatForever, float delay = 0);
    /// Fires once after `delay`.
    void scheduleOnce(SchedulerFunc func, float delay, std::string_view key);
    void unschedule(std::string_view key);
    void unscheduleAllCallbacks();
    bool isScheduled(std::string_view key) const;

    /// Pauses this node's timers, actions and event listeners (not its children's). onExit
    /// pauses and onEnter resumes, so an explicit pause lasts while the node stays on stage.
    virtual void pause();
    virtual void resume();
    bool isPaused() const { return paused_; }

    // ---- Actions -----------------------------------------------------------------------
    /// Runs `action` on this node; returns it.
    Action* runAction(Ptr<Action> action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    void stopAllActionsByTag(int tag);
    Action* getActionByTag(int tag) const;
    /// Actions still running on this node ("has no running action" is this == 0).
    size_t getNumberOfRunningActions() const;

    // ---- Drawing -----------------------------------------------------------------------
    /// Draws this node and its subtree in drawing order.
    virtual void visit(Renderer& renderer, const VisitState& parent);
    /// Draws this node alone with its own world transform and displayed colour.
    virtual void draw(Renderer& renderer, const VisitState& self);

    // ---- User data ---------------------------------------------------------------------
    void setUserData(void* data) { userData_ = data; }
    void* getUserData() const { return userData_; }
    void setUserObject(Ptr<Ref> obj) { userObject_ = std::move(obj); }
    Ref* getUserObject() const { return userObject_.get(); }

  protected:
    /// Hook for subclasses whose look depends on the transform (cached geometry).
    virtual void onTransformChanged() {}
    VisitState makeVisitState(const VisitState& parent) const;

  private:
    /// The node-to-parent transform, worked out again first when a setter changed it.
    AffineTransform nodeToParent() const;
    AffineTransform skewedTransform() const;
    void insertChild(Ptr<Node> child);
    void detachChild(size_t index, bool cleanup);

    // What the visit reads comes first, so that a drawing node's fields (a subclass's come
    // after these) lie together; names, tags and user data follow.
    Node* parent_ = nullptr;
    std::vector<Ptr<Node>> children_;
    int localZ_ = 0;
    float globalZ_ = 0;

    Vec2 position_;
    Vec2 anchor_;
    Size contentSize_;
    float scaleX_ = 1, scaleY_ = 1;
    float rotation_ = 0;
    float skewX_ = 0, skewY_ = 0;
    mutable AffineTransform transform_;  // node-to-parent, valid while !transformDirty_
    // The rotation's cosine and sine, valid while !rotationDirty_: a node that moves or grows
    // without turning does not work them out again.
    mutable float rotationCos_ = 1, rotationSin_ = 0;
    bool ignoreAnchor_ = false;
    mutable bool transformDirty_ = true;
    mutable bool rotationDirty_ = true;

    bool visible_ = true;
    uint8_t opacity_ = 255;
    Color3B color_;
    bool cascadeOpacity_ = false;
    bool cascadeColor_ = false;

    bool running_ = false;
    bool paused_ = true;  // off stage until onEnter; pause()/resume() while on stage

    int tag_ = kInvalidTag;
    uint64_t arrival_ = 0;
    std::string name_;
    void* userData_ = nullptr;
    Ptr<Ref> userObject_;
};

}  // namespace engine
