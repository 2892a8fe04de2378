/*
 * Keeps the registered listeners and the touches now down, and passes touches and keys to the
 * listeners in order. Each delivery works on a fresh sorted copy of the list: negative fixed
 * priorities, then nodes of the running scene from topmost down, then the other fixed priorities.
 * Only a listener that claims a touch when it begins gets the later phases, and the claims are
 * dropped when the touch ends. Handlers may add, remove or pause listeners during a delivery, so a
 * listener's state is checked again just before it is called.
 */
#include "engine/input/EventDispatcher.h"

#include <algorithm>
#include <cstdlib>
#include <unordered_set>

#include "engine/base/Log.h"
#include "engine/scene/Node.h"

namespace engine {
namespace {

// Not owned: setCurrent() stores the pointer, and the dispatcher's destructor does not clear it,
// so it must be reset separately.
EventDispatcher* g_dispatcher = nullptr;

// The node's ancestors from the root down to the node itself.
void pathFromRoot(const Node* node, std::vector<const Node*>& path) {
    path.clear();
    for (const Node* n = node; n; n = n->getParent())
        path.push_back(n);
    std::reverse(path.begin(), path.end());
}

// Whether the node at the end of `a` draws before the one at the end of `b` in the tree walk
// of Node::visit (children of negative z, the node, the other children; siblings by local z,
// then arrival). Both paths start at the same root.
bool drawsBefore(const std::vector<const Node*>& a, const std::vector<const Node*>& b) {
    size_t i = 0;
    const size_t n = std::min(a.size(), b.size());
    while (i < n && a[i] == b[i])
        ++i;
    if (i == a.size() && i == b.size()) return false;       // the same node
    if (i == a.size()) return b[i]->getLocalZOrder() >= 0;  // a is an ancestor of b
    if (i == b.size()) return a[i]->getLocalZOrder() < 0;   // b is an ancestor of a
    // The paths part at two siblings, so their order settles it for both whole subtrees, however
    // deep the nodes lie and whatever local z they have inside.
    const Node* x = a[i];
    const Node* y = b[i];
    if (x->getLocalZOrder() != y->getLocalZOrder())
        return x->getLocalZOrder() < y->getLocalZOrder();
    return x->getOrderOfArrival() < y->getOrderOfArrival();
}

void collectSubtree(const Node* node, std::unordered_set<const Node*>& out) {
    out.insert(node);
    for (const auto& c : node->getChildren())
        collectSubtree(c.get(), out);
}

}  // namespace

EventDispatcher* EventDispatcher::current() {
    return g_dispatcher;
}

EventDispatcher& EventDispatcher::get() {
    if (!g_dispatcher) {
        logError("engine",
                 "input was used with no engine context alive (make an "
                 "engine::EngineContext first)");
        std::abort();
    }
    return *g_dispatcher;
}

void EventDispatcher::setCurrent(EventDispatcher* dispatcher) {
    g_dispatcher = dispatcher;
}

EventDispatcher::EventDispatcher() = default;

EventDispatcher::~EventDispatcher() {
    // Listeners may hold the last reference to nodes whose destructors would call back in.
    std::vector<Ptr<EventListener>> taken;
    // After the swap listeners_ is empty, so a destructor that calls back in finds nothing to
    // remove; taken lets go at the end of the body, while the members still exist.
    taken.swap(listeners_);
    for (auto& l : taken)
        l->registered_ = false;
}

// ---- Registration ----------------------------------------------------------------------

void EventDispatcher::add(Ptr<EventListener> listener, Node* node, int priority) {
    if (!listener) return;
    if (listener->registered_) {
        assert(false && "the listener is already registered");
        return;
    }
    listener->registered_ = true;
    listener->node_ = node;
    listener->fixedPriority_ = node ? 0 : priority;
    listener->order_ = nextOrder_++;
    // A node that is not on stage yet is paused; its listeners wake when it enters.
    listener->paused_ = node && node->isPaused();
    // The dispatcher's destructor unregisters listeners without clearing their claims, so touch
    // ids from an earlier registration may still be there and could match a new touch.
    if (listener->type_ == EventListener::Type::TouchOneByOne)
        static_cast<EventListenerTouchOneByOne&>(*listener).claimed_.clear();
    listeners_.push_back(std::move(listener));
}

void EventDispatcher::addEventListenerWithSceneGraphPriority(Ptr<EventListener> listener,
                                                             Node* node) {
    if (!node) {
        assert(false && "a scene-graph listener needs a node");
        return;
    }
    add(std::move(listener), node, 0);
}

void EventDispatcher::addEventListenerWithFixedPriority(Ptr<EventListener> listener, int priority) {
    add(std::move(listener), nullptr, priority);
}

void EventDispatcher::setPriority(EventListener* listener, int fixedPriority) {
    if (listener && listener->registered_ && !listener->node_)
        listener->fixedPriority_ = fixedPriority;
}

template <class Pred>
void EventDispatcher::removeWhere(Pred pred) {
    // Most calls (a node without listeners leaving the tree) remove nothing: they allocate
    // nothing either.
    if (std::none_of(listeners_.begin(), listeners_.end(),
                     [&](const Ptr<EventListener>& l) { return pred(*l); }))
        return;
    std::vector<Ptr<EventListener>> kept, removed;
    for (auto& l : listeners_)
        (pred(*l) ? removed : kept).push_back(l);
    if (removed.empty()) return;
    for (auto& l : removed) {
        // A delivery under way may still hold this listener in its sorted copy; canReceive() sees
        // the cleared flag and skips it.
        l->registered_ = false;
        l->node_ = nullptr;
        if (l->type_ == EventListener::Type::TouchOneByOne)
            static_cast<EventListenerTouchOneByOne&>(*l).claimed_.clear();
    }
    listeners_.swap(kept);
    // `removed` may hold the last references; they go here, once listeners_ is whole again,
    // because a freed listener can free a node whose destructor calls back into us.
}

void EventDispatcher::removeEventListener(EventListener* listener) {
    if (!listener || !listener->registered_) return;
    removeWhere([listener](const EventListener& l) { return &l == listener; });
}

template <class Fn>
void EventDispatcher::forTargets(Node* target, bool recursive, Fn fn) {
    // Builds the test for which listeners belong to the target and hands it to fn, so removing,
    // pausing and resuming share one rule. Fixed-priority listeners have a null node and never
    // match.
    if (!target) return;
    if (!recursive) {
        fn([target](const EventListener& l) { return l.node_ == target; });
        return;
    }
    std::unordered_set<const Node*> nodes;
    collectSubtree(target, nodes);
    fn([&nodes](const EventListener& l) { return l.node_ && nodes.contains(l.node_); });
}

void EventDispatcher::removeEventListenersForTarget(Node* target, bool recursive) {
    forTargets(target, recursive, [this](auto pred) { removeWhere(pred); });
}

void EventDispatcher::removeAllEventListeners() {
    removeWhere([](const EventListener&) { return true; });
}

void EventDispatcher::pauseEventListenersForTarget(Node* target, bool recursive) {
    forTargets(target, recursive, [this](auto pred) {
        for (auto& l : listeners_)
            if (pred(*l)) l->paused_ = true;
    });
}

void EventDispatcher::resumeEventListenersForTarget(Node* target, bool recursive) {
    forTargets(target, recursive, [this](auto pred) {
        for (auto& l : listeners_)
            if (pred(*l)) l->paused_ = false;
    });
}

// ---- Order -----------------------------------------------------------------------------

std::vector<Ptr<EventListener>> EventDispatcher::orderedListeners(EventListener::Type type,
                                                                  int claimedTouch) const {
    struct Placed {
        Ptr<EventListener> listener;
        std::vector<const Node*> path;
    };
    // For priorities 3, -5 and 0 the result is -5, the scene-graph listeners, 0, 3: zero counts as
    // after the graph.
    std::vector<Ptr<EventListener>> before, after;
    std::vector<Placed> graph;
    const NodeContext* stage = NodeContext::current();
    const Node* root = stage ? stage->getRunningScene() : nullptr;
    for (const auto& l : listeners_) {
        if (l->type_ != type) continue;
        // The cast holds only for touch listeners, so a touch id may be given only together with
        // the TouchOneByOne type.
        if (claimedTouch != kAnyTouch &&
            !static_cast<const EventListenerTouchOneByOne&>(*l).hasClaimed(claimedTouch))
            continue;
        if (!l->node_) {
            (l->fixedPriority_ < 0 ? before : after).push_back(l);
            continue;
        }
        Placed placed{l, {}};
        pathFromRoot(l->node_, placed.path);
        // Drops nodes outside the running scene and ensures the shared root that drawsBefore()
        // needs. Without a stage or scene, root is null, which no path starts with, so
        // fixed-priority listeners alone remain.
        if (placed.path.front() == root) graph.push_back(std::move(placed));
    }
    auto byPriority = [](const Ptr<EventListener>& a, const Ptr<EventListener>& b) {
        return a->fixedPriority_ < b->fixedPriority_;
    };
    std::stable_sort(before.begin(), before.end(), byPriority);
    std::stable_sort(after.begin(), after.end(), byPriority);
    // Topmost first: the reverse of the drawing order; ties keep registration order.
    std::stable_sort(graph.begin(), graph.end(), [](const Placed& a, const Placed& b) {
        // Global z outranks the tree; only nodes equal in it are compared by their paths.
        const float za = a.path.back()->getGlobalZOrder(), zb = b.path.back()->getGlobalZOrder();
        if (za != zb) return za > zb;
        // The arguments are swapped: a goes first when b draws before it, and so lies underneath.
        return drawsBefore(b.path, a.path);
    });

    for (auto& p : graph)
        before.push_back(std::move(p.listener));
    before.insert(before.end(), after.begin(), after.end());
    return before;
}

// Asked right before each callback, not while sorting, because an earlier handler in the same
// delivery can change any of these.
bool EventDispatcher::canReceive(const EventListener& l) const {
    return l.registered_ && l.enabled_ && !l.paused_ && (!l.node_ || l.node_->isRunning());
}

// ---- Touches ---------------------------------------------------------------------------

void EventDispatcher::dispatchTouchInView(TouchPhase phase, int touchId, Vec2 viewPoint) {
    const NodeContext* stage = NodeContext::current();
    dispatch(phase, touchId, stage ? stage->convertToGL(viewPoint) : viewPoint, viewPoint);
}

void EventDispatcher::dispatchTouch(TouchPhase phase, int touchId, Vec2 location) {
    const NodeContext* stage = NodeContext::current();
    dispatch(phase, touchId, location, stage ? stage->convertToUI(location) : location);
}

Touch* EventDispatcher::getActiveTouch(int touchId) const {
    for (const auto& t : touches_)
        if (t->getId() == touchId) return t.get();
    return nullptr;
}

void EventDispatcher::cancelAllTouches() {
    // A copy, as each dispatch erases from touches_. A handler may also finish a touch or start a
    // new one with the same id, so each is cancelled only if it is still the same object.
    std::vector<Ptr<Touch>> down = touches_;
    for (const auto& t : down)
        if (getActiveTouch(t->getId()) == t.get())
            dispatch(TouchPhase::Cancelled, t->getId(), t->getLocation(), t->getLocationInView());
}

void EventDispatcher::dispatch(TouchPhase phase, int touchId, Vec2 location, Vec2 viewPoint) {
    // Holds a reference, so the touch outlives its removal from touches_, here or by a handler's
    // own calls.
    Ptr<Touch> touch(getActiveTouch(touchId));
    if (phase == TouchPhase::Began) {
        // A second "down" for a finger that never came up: the old touch ends first.
        if (touch)
            dispatch(TouchPhase::Cancelled, touchId, touch->getLocation(),
                     touch->getLocationInView());
        touch = Touch::create(touchId, location, viewPoint);
        touches_.push_back(touch);
    } else {
        if (!touch) return;  // no began for it: nothing to follow
        // A cancelled touch keeps its last position.
        if (phase != TouchPhase::Cancelled) touch->moveTo(location, viewPoint);
    }

    // While disabled, touches are still tracked and released, so the list is right when delivery
    // is turned on again.
    if (enabled_) deliverTouch(phase, touch.get());

    // Runs after delivery, so the handlers still find the touch active and claimed. Claims go from
    // every touch listener, even one that was paused and not called, or the next touch with this
    // id would appear claimed.
    if (phase == TouchPhase::Ended || phase == TouchPhase::Cancelled) {
        std::erase_if(touches_, [&](const Ptr<Touch>& t) { return t.get() == touch.get(); });
        for (auto& l : listeners_)
            if (l->type_ == EventListener::Type::TouchOneByOne)
                static_cast<EventListenerTouchOneByOne&>(*l).unclaim(touchId);
    }
}

void EventDispatcher::deliverTouch(TouchPhase phase, Touch* touch) {
    EventTouch event(phase, touch);
    const int id = touch->getId();
    // At the start nobody has claimed the touch, so all touch listeners are asked; later only
    // claimers are sorted.
    const int claimedBy = phase == TouchPhase::Began ? kAnyTouch : id;
    for (const auto& l : orderedListeners(EventListener::Type::TouchOneByOne, claimedBy)) {
        if (!enabled_) break;
        if (!canReceive(*l)) continue;
        auto& listener = static_cast<EventListenerTouchOneByOne&>(*l);
        // The handler may remove the node from the scene, which could free it during the callback.
        Ptr<Node> keepNode(l->node_);
        event.setCurrentTarget(l->node_);
        if (phase == TouchPhase::Began) {
            // A copy: the handler may replace or drop its own listener's callbacks.
            auto began = listener.onTouchBegan;
            if (!began) continue;
            const bool claimed = began(touch, &event);
            if (!claimed) continue;
            // The handler may have removed its own listener, and a claim would then stay on it
            // after the touch.
            if (listener.registered_) listener.claim(id);
            // Listeners below are not asked, so they hold no claim and get none of this touch's
            // later phases.
            if (listener.swallow_) break;
        } else {
            // An earlier handler in this loop may have ended the claim since the list was made.
            if (!listener.hasClaimed(id)) continue;
            auto handler = phase == TouchPhase::Moved   ? listener.onTouchMoved
                           : phase == TouchPhase::Ended ? listener.onTouchEnded
                                                        : listener.onTouchCancelled;
            if (handler) handler(touch, &event);
            if (listener.swallow_) break;
        }
    }
}

// ---- Keys ------------------------------------------------------------------------------

void EventDispatcher::dispatchKey(KeyCode key, bool pressed) {
    if (!enabled_) return;
    EventKeyboard event(key, pressed);
    // Keys are neither claimed nor swallowed, so a handler has no way to hide one from the
    // listeners after it, short of disabling, pausing or removing them.
    for (const auto& l : orderedListeners(EventListener::Type::Keyboard)) {
        if (!enabled_) break;
        if (!canReceive(*l)) continue;
        auto& listener = static_cast<EventListenerKeyboard&>(*l);
        Ptr<Node> keepNode(l->node_);
        event.setCurrentTarget(l->node_);
        auto handler = pressed ? listener.onKeyPressed : listener.onKeyReleased;
        if (handler) handler(key, &event);
    }
}

}  // namespace engine
