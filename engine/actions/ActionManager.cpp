#include "engine/actions/ActionManager.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/scene/Node.h"

namespace engine {

ActionManager::ActionManager() = default;

ActionManager::~ActionManager() {
    for (auto& e : elements_)
        for (auto& s : e->slots)
            s.action.reset();
}

ActionManager::Element* ActionManager::find(const Node* target) const {
    auto it = index_.find(target);
    return it == index_.end() ? nullptr : it->second;
}

void ActionManager::addAction(Action* action, Node* target, bool paused) {
    if (!action || !target) return;
    if (action->isRunning()) {
        logError("actions", "an action that is still running cannot be run again; ignored");
        return;
    }
    Element* e = find(target);
    if (!e) {
        elements_.push_back(std::make_unique<Element>());
        e = elements_.back().get();
        e->target = target;
        e->paused = paused;
        index_[target] = e;
    }
    e->slots.push_back(Slot{Ptr<Action>(action), updating_ ? updateSerial_ : 0});
    action->startWithTarget(target);
}

void ActionManager::stopAndClear(Slot& slot) {
    Ptr<Action> a = slot.action;  // keep alive through stop()
    slot.action.reset();
    dirty_ = true;
    if (a && a->isRunning()) a->stop();
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    Element* e = find(target);
    if (!e) return;
    // Stopping may run code that touches this element again; take the list first.
    std::vector<Slot> taken;
    taken.swap(e->slots);
    e->removed = true;
    dirty_ = true;
    index_.erase(target);
    for (auto& s : taken)
        if (s.action && s.action->isRunning()) s.action->stop();
}

void ActionManager::removeAction(Action* action) {
    if (!action) return;
    auto removeFrom = [&](Element& e) {
        for (auto& slot : e.slots) {
            if (slot.action.get() == action) {
                stopAndClear(slot);
                return true;
            }
        }
        return false;
    };
    // The manager started it on its original target, so look there first.
    Element* owner = find(action->getOriginalTarget());
    if (owner && removeFrom(*owner)) return;
    for (auto& e : elements_)
        if (!e->removed && e.get() != owner && removeFrom(*e)) return;
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    Element* e = find(target);
    if (!e) return;
    for (auto& slot : e->slots) {
        if (slot.action && slot.action->getTag() == tag) {
            stopAndClear(slot);
            break;
        }
    }
}

void ActionManager::removeAllActionsByTag(int tag, Node* target) {
    Element* e = find(target);
    if (!e) return;
    // Index loop: a stop() may run more actions on this target.
    for (size_t i = 0; i < e->slots.size() && !e->removed; ++i)
        if (e->slots[i].action && e->slots[i].action->getTag() == tag) stopAndClear(e->slots[i]);
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    Element* e = find(target);
    if (!e) return nullptr;
    for (const auto& s : e->slots)
        if (s.action && s.action->getTag() == tag) return s.action.get();
    return nullptr;
}

size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
    Element* e = find(target);
    if (!e) return 0;
    return static_cast<size_t>(
        std::count_if(e->slots.begin(), e->slots.end(), [](const Slot& s) { return s.action; }));
}

size_t ActionManager::getNumberOfRunningActionsByTag(const Node* target, int tag) const {
    Element* e = find(target);
    if (!e) return 0;
    return static_cast<size_t>(
        std::count_if(e->slots.begin(), e->slots.end(),
                      [tag](const Slot& s) { return s.action && s.action->getTag() == tag; }));
}

void ActionManager::pauseTarget(Node* target) {
    if (Element* e = find(target)) e->paused = true;
}

void ActionManager::resumeTarget(Node* target) {
    if (Element* e = find(target)) e->paused = false;
}

size_t ActionManager::targetCount() const {
    return static_cast<size_t>(std::count_if(index_.begin(), index_.end(), [](const auto& entry) {
        const auto& slots = entry.second->slots;
        return std::any_of(slots.begin(), slots.end(), [](const Slot& s) { return s.action; });
    }));
}

void ActionManager::update(float dt) {
    updating_ = true;
    const uint64_t serial = ++updateSerial_;
    const size_t elementCount = elements_.size();  // targets added during the step wait
    for (size_t i = 0; i < elementCount; ++i) {
        Element* e = elements_[i].get();
        if (e->removed || e->paused) continue;
        Ptr<Node> keepTarget(e->target);  // a callback may remove the target from the tree
        for (size_t k = 0; k < e->slots.size() && !e->removed; ++k) {
            if (e->slots[k].addedIn == serial) continue;  // run during this update: next frame
            Ptr<Action> a = e->slots[k].action;
            if (!a || !a->isRunning()) continue;
            a->step(dt);
            if (e->removed) break;
            // The step may have stopped or removed this very action.
            if (e->slots[k].action.get() == a.get() && a->isDone()) {
                e->slots[k].action.reset();
                dirty_ = true;
                if (a->isRunning()) a->stop();
            }
            if (e->paused) break;
        }
    }
    updating_ = false;
    compact();
}

void ActionManager::compact() {
    if (!dirty_) return;
    dirty_ = false;
    for (auto& e : elements_) {
        if (e->removed) continue;
        std::erase_if(e->slots, [](const Slot& s) { return !s.action; });
        if (e->slots.empty()) {
            e->removed = true;
            index_.erase(e->target);
        }
    }
    std::erase_if(elements_, [](const auto& e) { return e->removed; });
}

}  // namespace engine
