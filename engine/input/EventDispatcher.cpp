#include "engine/input/EventDispatcher.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

#include "engine/core/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

namespace engine {
namespace {

// Where a node stands in the drawing order of the running scene.
struct DrawRank {
    float globalZ = 0;
    size_t walk = 0;  // position in the tree walk, the order nodes draw within one global z
    bool found = false;
};

using RankMap = std::unordered_map<const Node*, DrawRank>;

// Walks the tree as Node::visit draws it: children of negative z, the node, the others.
void rankSubtree(const Node* node, size_t& counter, RankMap& ranks) {
    const auto& kids = node->getChildren();
    size_t i = 0;
    for (; i < kids.size() && kids[i]->getLocalZOrder() < 0; ++i)
        rankSubtree(kids[i].get(), counter, ranks);
    if (auto it = ranks.find(node); it != ranks.end())
        it->second = {node->getGlobalZOrder(), counter, true};
    ++counter;
    for (; i < kids.size(); ++i)
        rankSubtree(kids[i].get(), counter, ranks);
}

void collectSubtree(const Node* node, std::unordered_set<const Node*>& out) {
    out.insert(node);
    for (const auto& c : node->getChildren())
        collectSubtree(c.get(), out);
}

}  // namespace

EventDispatcher::EventDispatcher() = default;

EventDispatcher::~EventDispatcher() {
    // Listeners may hold the last reference to nodes whose destructors would call back in.
    std::vector<Ptr<EventListener>> taken;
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
    std::vector<Ptr<EventListener>> kept, removed;
    for (auto& l : listeners_)
        (pred(*l) ? removed : kept).push_back(l);
    if (removed.empty()) return;
    for (auto& l : removed) {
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

std::vector<Ptr<EventListener>> EventDispatcher::orderedListeners(EventListener::Type type) const {
    std::vector<Ptr<EventListener>> before, graph, after;
    for (const auto& l : listeners_) {
        if (l->type_ != type) continue;
        if (l->node_)
            graph.push_back(l);
        else
            (l->fixedPriority_ < 0 ? before : after).push_back(l);
    }
    auto byPriority = [](const Ptr<EventListener>& a, const Ptr<EventListener>& b) {
        return a->fixedPriority_ < b->fixedPriority_;
    };
    std::stable_sort(before.begin(), before.end(), byPriority);
    std::stable_sort(after.begin(), after.end(), byPriority);

    if (!graph.empty()) {
        RankMap ranks;
        for (const auto& l : graph)
            ranks.emplace(l->node_, DrawRank{});
        Director* director = Director::instanceIfAlive();
        if (const Scene* scene = director ? director->getRunningScene() : nullptr) {
            size_t counter = 0;
            rankSubtree(scene, counter, ranks);
        }
        std::erase_if(graph, [&](const Ptr<EventListener>& l) { return !ranks[l->node_].found; });
        // Topmost first: the reverse of the drawing order; ties keep registration order.
        std::stable_sort(graph.begin(), graph.end(),
                         [&](const Ptr<EventListener>& a, const Ptr<EventListener>& b) {
                             const DrawRank& ra = ranks[a->node_];
                             const DrawRank& rb = ranks[b->node_];
                             if (ra.globalZ != rb.globalZ) return ra.globalZ > rb.globalZ;
                             return ra.walk > rb.walk;
                         });
    }

    before.insert(before.end(), graph.begin(), graph.end());
    before.insert(before.end(), after.begin(), after.end());
    return before;
}

bool EventDispatcher::canReceive(const EventListener& l) const {
    return l.registered_ && l.enabled_ && !l.paused_ && (!l.node_ || l.node_->isRunning());
}

// ---- Touches ---------------------------------------------------------------------------

void EventDispatcher::dispatchTouchInView(TouchPhase phase, int touchId, Vec2 viewPoint) {
    Director* director = Director::instanceIfAlive();
    dispatch(phase, touchId, director ? director->convertToGL(viewPoint) : viewPoint, viewPoint);
}

void EventDispatcher::dispatchTouch(TouchPhase phase, int touchId, Vec2 location) {
    Director* director = Director::instanceIfAlive();
    dispatch(phase, touchId, location, director ? director->convertToUI(location) : location);
}

Touch* EventDispatcher::getActiveTouch(int touchId) const {
    for (const auto& t : touches_)
        if (t->getId() == touchId) return t.get();
    return nullptr;
}

void EventDispatcher::cancelAllTouches() {
    std::vector<Ptr<Touch>> down = touches_;
    for (const auto& t : down)
        if (getActiveTouch(t->getId()) == t.get())
            dispatch(TouchPhase::Cancelled, t->getId(), t->getLocation(), t->getLocationInView());
}

void EventDispatcher::dispatch(TouchPhase phase, int touchId, Vec2 location, Vec2 viewPoint) {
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
        if (phase != TouchPhase::Cancelled) touch->moveTo(location, viewPoint);
    }

    if (enabled_) deliverTouch(phase, touch.get());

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
    for (const auto& l : orderedListeners(EventListener::Type::TouchOneByOne)) {
        if (!enabled_) break;
        if (!canReceive(*l)) continue;
        auto& listener = static_cast<EventListenerTouchOneByOne&>(*l);
        Ptr<Node> keepNode(l->node_);
        event.setCurrentTarget(l->node_);
        if (phase == TouchPhase::Began) {
            // A copy: the handler may replace or drop its own listener's callbacks.
            auto began = listener.onTouchBegan;
            if (!began) continue;
            const bool claimed = began(touch, &event);
            if (!claimed) continue;
            if (listener.registered_) listener.claim(id);
            if (listener.swallow_) break;
        } else {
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
