#include "engine/scene/Node.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/scene/NodeContext.h"

namespace engine {
namespace {

// A wide scene's nodes lie all over the heap, and its visit is bound by fetching them: while a
// child is visited, the memory of the one a few places on is asked for, its fields and those a
// drawing node (a sprite) keeps after them.
constexpr size_t kVisitAhead = 4;
constexpr size_t kVisitBytes = sizeof(Node) + 96;

inline void fetchNode(const Node* n) {
#if defined(__GNUC__) || defined(__clang__)
    const auto* p = reinterpret_cast<const char*>(n);
    for (size_t at = 0; at < kVisitBytes; at += 64)
        __builtin_prefetch(p + at, 0, 3);
#else
    (void)n;
#endif
}

// A byte's value as a fraction of 255, as Color4F makes it (v / 255.0f), looked up rather than
// divided for every node drawn.
constexpr std::array<float, 256> kUnitOf = [] {
    std::array<float, 256> t{};
    for (int v = 0; v < 256; ++v)
        t[static_cast<size_t>(v)] = static_cast<float>(v) / 255.0f;
    return t;
}();
static_assert(kUnitOf[255] == 1.0f && kUnitOf[51] == Color4F(Color3B{51, 0, 0}).r);

uint64_t nextArrival() {
    static uint64_t counter = 0;
    return ++counter;
}

// Holds a node for the length of a callback, so a node that removes itself (or its parent)
// from the tree inside its own timer or update is freed only when the callback returns. A node
// nobody owns yet (count 0) is left alone: retaining and releasing it would delete it.
class KeepAlive {
  public:
    explicit KeepAlive(Node* n) : node_(n->referenceCount() > 0 ? n : nullptr) {
        if (node_) node_->retain();
    }
    ~KeepAlive() {
        if (node_) node_->release();
    }
    KeepAlive(const KeepAlive&) = delete;
    KeepAlive& operator=(const KeepAlive&) = delete;

  private:
    Node* node_;
};

// The scheduler's Keeper for a node's timers: what KeepAlive does, around a timer's call.
bool keepNodeAlive(const void* target, bool keep) {
    auto* node = const_cast<Node*>(static_cast<const Node*>(target));
    if (!keep) {
        node->release();
        return false;
    }
    if (node->referenceCount() == 0) return false;
    node->retain();
    return true;
}
}  // namespace

Ptr<Node> Node::create() {
    return createWithInit<Node>();
}

bool Node::init() {
    return true;
}

Node::Node() : arrival_(nextArrival()) {}

Node::~Node() {
    // Whatever is still registered for this node goes now, so nothing calls back into it.
    if (NodeContext* stage = NodeContext::current()) {
        stage->actions().removeAllActionsFromTarget(this);
        stage->scheduler().unscheduleAllForTarget(this);
        stage->listeners().removeEventListenersForTarget(this);
    }
    for (auto& c : children_)
        c->parent_ = nullptr;
}

// ---- Tree ------------------------------------------------------------------------------

void Node::addChild(Node* child) {
    addChild(child, child ? child->localZ_ : 0);
}

void Node::addChild(Node* child, int localZOrder) {
    if (!child) return;
    addChild(child, localZOrder, child->tag_);
}

void Node::addChild(Node* child, int localZOrder, int tag) {
    if (!child) return;
    if (child->parent_) {
        assert(false && "addChild: the node already has a parent");
        return;
    }
    for (const Node* n = this; n; n = n->parent_) {
        if (n == child) {
            assert(false && "addChild: a node cannot become its own descendant");
            return;
        }
    }
    Ptr<Node> keep(child);
    child->tag_ = tag;
    child->localZ_ = localZOrder;
    child->arrival_ = nextArrival();
    child->parent_ = this;
    insertChild(keep);
    if (running_) {
        child->onEnter();
        child->onEnterTransitionDidFinish();
    }
}

void Node::addChild(Node* child, int localZOrder, const std::string& name) {
    if (!child) return;
    child->name_ = name;
    addChild(child, localZOrder, child->tag_);
}

void Node::insertChild(Ptr<Node> child) {
    auto pos = std::upper_bound(children_.begin(), children_.end(), child,
                                [](const Ptr<Node>& a, const Ptr<Node>& b) {
                                    if (a->localZ_ != b->localZ_) return a->localZ_ < b->localZ_;
                                    return a->arrival_ < b->arrival_;
                                });
    children_.insert(pos, std::move(child));
}

Node* Node::getChildByTag(int tag) const {
    if (tag == kInvalidTag) return nullptr;
    for (const auto& c : children_)
        if (c->tag_ == tag) return c.get();
    return nullptr;
}

Node* Node::getChildByName(const std::string& name) const {
    if (name.empty()) return nullptr;
    for (const auto& c : children_)
        if (c->name_ == name) return c.get();
    return nullptr;
}

void Node::detachChild(size_t index, bool cleanup) {
    Ptr<Node> child = children_[index];  // alive until we are done with it
    if (running_) {
        child->onExitTransitionDidStart();
        child->onExit();
    }
    if (cleanup) child->cleanup();
    // onExit or cleanup may have re-arranged the children; find it again.
    auto it = std::find_if(children_.begin(), children_.end(),
                           [&](const Ptr<Node>& c) { return c.get() == child.get(); });
    if (it != children_.end()) children_.erase(it);
    child->parent_ = nullptr;
}

void Node::removeChild(Node* child, bool cleanup) {
    if (!child) return;
    for (size_t i = 0; i < children_.size(); ++i) {
        if (children_[i].get() == child) {
            detachChild(i, cleanup);
            return;
        }
    }
}

void Node::removeChildByTag(int tag, bool cleanup) {
    removeChild(getChildByTag(tag), cleanup);
}
void Node::removeChildByName(const std::string& name, bool cleanup) {
    removeChild(getChildByName(name), cleanup);
}

void Node::removeAllChildren() {
    removeAllChildrenWithCleanup(true);
}

void Node::removeAllChildrenWithCleanup(bool cleanup) {
    std::vector<Ptr<Node>> taken = children_;
    for (auto& c : taken)
        removeChild(c.get(), cleanup);
}

void Node::removeFromParent() {
    removeFromParentAndCleanup(true);
}

void Node::removeFromParentAndCleanup(bool cleanup) {
    if (parent_) parent_->removeChild(this, cleanup);
}

void Node::reorderChild(Node* child, int localZOrder) {
    if (!child) return;
    auto it = std::find_if(children_.begin(), children_.end(),
                           [&](const Ptr<Node>& c) { return c.get() == child; });
    if (it == children_.end()) return;
    Ptr<Node> keep = *it;
    children_.erase(it);
    keep->localZ_ = localZOrder;
    keep->arrival_ = nextArrival();
    insertChild(keep);
}

void Node::setLocalZOrder(int z) {
    if (z == localZ_) return;  // same z: keeps its place among its siblings
    if (parent_) {
        parent_->reorderChild(this, z);
    } else {
        localZ_ = z;
    }
}

Node* Node::getRootNode() {
    Node* n = this;
    while (n->parent_)
        n = n->parent_;
    return n;
}

// ---- Transform -------------------------------------------------------------------------

void Node::setPosition(const Vec2& p) {
    position_ = p;
    transformDirty_ = true;
    onTransformChanged();
}
void Node::setAnchorPoint(const Vec2& a) {
    anchor_ = a;
    transformDirty_ = true;
    onTransformChanged();
}
void Node::setContentSize(const Size& s) {
    contentSize_ = s;
    transformDirty_ = true;
    onTransformChanged();
}
void Node::setAnchorIgnoredForPosition(bool ignored) {
    ignoreAnchor_ = ignored;
    transformDirty_ = true;
    onTransformChanged();
}
void Node::setScale(float s) {
    scaleX_ = scaleY_ = s;
    transformDirty_ = true;
    onTransformChanged();
}
void Node::setScale(float sx, float sy) {
    scaleX_ = sx;
    scaleY_ = sy;
    transformDirty_ = true;
    onTransformChanged();
}
void Node::setScaleX(float s) {
    scaleX_ = s;
    transformDirty_ = true;
    onTransformChanged();
}
void Node::setScaleY(float s) {
    scaleY_ = s;
    transformDirty_ = true;
    onTransformChanged();
}
void Node::setRotation(float degrees) {
    rotation_ = degrees;
    transformDirty_ = true;
    rotationDirty_ = true;
    onTransformChanged();
}
void Node::setSkewX(float degrees) {
    skewX_ = degrees;
    transformDirty_ = true;
    onTransformChanged();
}
void Node::setSkewY(float degrees) {
    skewY_ = degrees;
    transformDirty_ = true;
    onTransformChanged();
}

// Kept here, where the visit can take it in line: the usual node asks for nothing else.
inline AffineTransform Node::nodeToParent() const {
    if (!transformDirty_) return transform_;
    if (skewX_ != 0 || skewY_ != 0) return skewedTransform();
    // parent <- translate(position) * rotate * scale * translate(-anchor): the product that
    // skewedTransform() takes written out, each entry the same sum of the same products less
    // the terms that multiply by 1 or add a zero, so that a node draws exactly where the full
    // product puts it, at a fraction of its cost.
    const Vec2 anchor = getAnchorPointInPoints();
    Vec2 pos = position_;
    if (ignoreAnchor_) pos += anchor;  // the anchor does not shift the node
    float a = scaleX_, b = 0, c = 0, d = scaleY_;
    if (rotation_ != 0) {
        if (rotationDirty_) {
            const float rad = degreesToRadians(rotation_);
            rotationCos_ = std::cos(rad);
            rotationSin_ = std::sin(rad);
            rotationDirty_ = false;
        }
        const float cs = rotationCos_, sn = rotationSin_;
        a = cs * scaleX_;
        b = -sn * scaleX_;
        c = sn * scaleY_;
        d = cs * scaleY_;
    }
    const AffineTransform t{
        a, b, c, d, a * -anchor.x + c * -anchor.y + pos.x, b * -anchor.x + d * -anchor.y + pos.y};
    transform_ = t;
    transformDirty_ = false;
    return t;
}

AffineTransform Node::skewedTransform() const {
    // parent <- translate(position) * rotate * skew * scale * translate(-anchor)
    const Vec2 anchor = getAnchorPointInPoints();
    Vec2 pos = position_;
    if (ignoreAnchor_) pos += anchor;
    AffineTransform m = AffineTransform::translation(pos.x, pos.y);
    if (rotation_ != 0) {
        const float rad = degreesToRadians(rotation_);
        const float c = std::cos(rad), s = std::sin(rad);
        // Clockwise rotation with y up: (x, y) -> (x cos + y sin, -x sin + y cos).
        m = m * AffineTransform{c, -s, s, c, 0, 0};
    }
    m = m * AffineTransform{
                1, std::tan(degreesToRadians(skewY_)), std::tan(degreesToRadians(skewX_)), 1, 0, 0};
    m = m * AffineTransform::scaling(scaleX_, scaleY_) *
        AffineTransform::translation(-anchor.x, -anchor.y);
    transform_ = m;
    transformDirty_ = false;
    return m;
}

AffineTransform Node::getNodeToParentTransform() const {
    return nodeToParent();
}

AffineTransform Node::getParentToNodeTransform() const {
    return getNodeToParentTransform().inverse();
}

AffineTransform Node::getNodeToWorldTransform() const {
    AffineTransform t = getNodeToParentTransform();
    for (const Node* p = parent_; p; p = p->parent_)
        t = p->getNodeToParentTransform() * t;
    return t;
}

AffineTransform Node::getWorldToNodeTransform() const {
    return getNodeToWorldTransform().inverse();
}

Vec2 Node::convertToNodeSpace(const Vec2& worldPoint) const {
    return getWorldToNodeTransform().apply(worldPoint);
}

Vec2 Node::convertToWorldSpace(const Vec2& nodePoint) const {
    return getNodeToWorldTransform().apply(nodePoint);
}

Vec2 Node::convertToNodeSpaceAR(const Vec2& worldPoint) const {
    return convertToNodeSpace(worldPoint) - getAnchorPointInPoints();
}

Rect Node::getBoundingBox() const {
    return getNodeToParentTransform().applyRect(
        Rect(0, 0, contentSize_.width, contentSize_.height));
}

// ---- Look ------------------------------------------------------------------------------

bool Node::isVisibleInTree() const {
    for (const Node* n = this; n; n = n->parent_)
        if (!n->visible_) return false;
    return true;
}

uint8_t Node::getDisplayedOpacity() const {
    float o = opacity_ / 255.0f;
    for (const Node* p = parent_; p && p->cascadeOpacity_; p = p->parent_)
        o *= p->opacity_ / 255.0f;
    return static_cast<uint8_t>(std::lround(o * 255.0f));
}

Color3B Node::getDisplayedColor() const {
    float r = color_.r / 255.0f, g = color_.g / 255.0f, b = color_.b / 255.0f;
    for (const Node* p = parent_; p && p->cascadeColor_; p = p->parent_) {
        r *= p->color_.r / 255.0f;
        g *= p->color_.g / 255.0f;
        b *= p->color_.b / 255.0f;
    }
    auto q = [](float v) { return static_cast<uint8_t>(std::lround(v * 255.0f)); };
    return {q(r), q(g), q(b)};
}

// ---- Lifecycle -------------------------------------------------------------------------

void Node::onEnter() {
    running_ = true;
    resume();
    // A copy: a child's onEnter may add or remove siblings.
    std::vector<Ptr<Node>> kids = children_;
    for (auto& c : kids)
        if (c->parent_ == this && !c->running_) c->onEnter();
}

void Node::onEnterTransitionDidFinish() {
    std::vector<Ptr<Node>> kids = children_;
    for (auto& c : kids)
        if (c->parent_ == this) c->onEnterTransitionDidFinish();
}

void Node::onExitTransitionDidStart() {
    std::vector<Ptr<Node>> kids = children_;
    for (auto& c : kids)
        if (c->parent_ == this) c->onExitTransitionDidStart();
}

void Node::onExit() {
    pause();
    running_ = false;
    std::vector<Ptr<Node>> kids = children_;
    for (auto& c : kids)
        if (c->parent_ == this && c->running_) c->onExit();
}

void Node::cleanup() {
    stopAllActions();
    unscheduleAllCallbacks();
    NodeContext::get().listeners().removeEventListenersForTarget(this);
    std::vector<Ptr<Node>> kids = children_;
    for (auto& c : kids)
        c->cleanup();
}

// ---- Scheduling ------------------------------------------------------------------------

void Node::scheduleUpdate(int priority) {
    NodeContext::get().scheduler().scheduleUpdate(
        [this](float dt) {
            KeepAlive keep(this);
            update(dt);
        },
        this, priority, paused_);
}

void Node::unscheduleUpdate() {
    NodeContext::get().scheduler().unscheduleUpdate(this);
}

void Node::update(float) {}

void Node::schedule(SchedulerFunc func, std::string_view key, float interval, unsigned repeat,
                    float delay) {
    // The scheduler keeps the node alive around the call (as KeepAlive does), so `func` goes
    // in as it is: a small callback is stored in place, and setting a timer again takes
    // nothing from the heap.
    NodeContext::get().scheduler().schedule(std::move(func), this, key, interval, repeat, delay,
                                            paused_, &keepNodeAlive);
}

void Node::scheduleOnce(SchedulerFunc func, float delay, std::string_view key) {
    schedule(std::move(func), key, 0, 0, delay);
}

void Node::unschedule(std::string_view key) {
    NodeContext::get().scheduler().unschedule(key, this);
}

void Node::unscheduleAllCallbacks() {
    NodeContext::get().scheduler().unscheduleAllForTarget(this);
}

bool Node::isScheduled(std::string_view key) const {
    return NodeContext::get().scheduler().isScheduled(key, this);
}

void Node::pause() {
    paused_ = true;
    NodeContext& stage = NodeContext::get();
    stage.scheduler().pauseTarget(this);
    stage.actions().pauseTarget(this);
    stage.listeners().pauseEventListenersForTarget(this);
}

void Node::resume() {
    paused_ = false;
    NodeContext& stage = NodeContext::get();
    stage.scheduler().resumeTarget(this);
    stage.actions().resumeTarget(this);
    stage.listeners().resumeEventListenersForTarget(this);
}

// ---- Actions ---------------------------------------------------------------------------

Action* Node::runAction(Ptr<Action> action) {
    if (!action) return nullptr;
    // The manager takes its own reference; `action` (the caller's) goes when this returns.
    Action* raw = action.get();
    NodeContext::get().actions().addAction(raw, this, paused_);
    return raw;
}

void Node::stopAllActions() {
    NodeContext::get().actions().removeAllActionsFromTarget(this);
}
void Node::stopAction(Action* action) {
    NodeContext::get().actions().removeAction(action);
}
void Node::stopActionByTag(int tag) {
    NodeContext::get().actions().removeActionByTag(tag, this);
}
void Node::stopAllActionsByTag(int tag) {
    NodeContext::get().actions().removeAllActionsByTag(tag, this);
}
Action* Node::getActionByTag(int tag) const {
    return NodeContext::get().actions().getActionByTag(tag, this);
}
size_t Node::getNumberOfRunningActions() const {
    return NodeContext::get().actions().getNumberOfRunningActionsInTarget(this);
}

// ---- Drawing ---------------------------------------------------------------------------

VisitState Node::makeVisitState(const VisitState& parent) const {
    VisitState s;
    s.world = parent.world * nodeToParent();
    s.opacity = kUnitOf[opacity_];
    s.color = {kUnitOf[color_.r], kUnitOf[color_.g], kUnitOf[color_.b], 1.0f};
    return s;
}

void Node::visit(Renderer& renderer, const VisitState& parent) {
    if (!visible_) return;
    // This node's displayed values, which are also what it hands its children: they take
    // the opacity (colour) it shows when it cascades, and it shows its parent's share of them
    // when the parent cascades. Built in place, once, for the node and its children alike.
    VisitState self;
    self.world = parent.world * nodeToParent();
    float opacity = kUnitOf[opacity_];
    float r = kUnitOf[color_.r], g = kUnitOf[color_.g], b = kUnitOf[color_.b];
    if (parent_ && parent_->cascadeOpacity_) opacity *= parent.opacity;
    if (parent_ && parent_->cascadeColor_) {
        r *= parent.color.r;
        g *= parent.color.g;
        b *= parent.color.b;
    }
    self.opacity = opacity;
    self.color = {r, g, b, 1.0f};

    // (A draw may change the tree: the children are counted afresh on every step.)
    const size_t count = children_.size();
    for (size_t k = 0; k < kVisitAhead && k < count; ++k)
        fetchNode(children_[k].get());
    size_t i = 0;
    for (; i < children_.size() && children_[i]->localZ_ < 0; ++i) {
        if (i + kVisitAhead < children_.size()) fetchNode(children_[i + kVisitAhead].get());
        children_[i]->visit(renderer, self);
    }
    draw(renderer, self);
    for (; i < children_.size(); ++i) {
        if (i + kVisitAhead < children_.size()) fetchNode(children_[i + kVisitAhead].get());
        children_[i]->visit(renderer, self);
    }
}

void Node::draw(Renderer&, const VisitState&) {}

}  // namespace engine
