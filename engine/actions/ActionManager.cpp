#include "engine/actions/ActionManager.h"

#include <algorithm>

#include "engine/scene/Node.h"

namespace engine {

ActionManager::ActionManager() = default;

ActionManager::~ActionManager() {
    for (auto& e : elements_)
        for (auto& a : e->actions)
            a.reset();
}

ActionManager::Element* ActionManager::find(const Node* target) const {
    auto it = index_.find(target);
    return it == index_.end() ? nullptr : it->second;
}

void ActionManager::addAction(Ptr<Action> action, Node* target, bool paused) {
    if (!action || !target) return;
    Element* e = find(target);
    if (!e) {
        elements_.push_back(std::make_unique<Element>());
        e = elements_.back().get();
        e->target = target;
        e->paused = paused;
        index_[target] = e;
    }
    e->actions.push_back(action);
    action->startWithTarget(target);
}

void ActionManager::stopAndClear(Ptr<Action>& slot) {
    Ptr<Action> a = slot;  // keep alive through stop()
    slot.reset();
    if (a && a->isRunning()) a->stop();
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    Element* e = find(target);
    if (!e) return;
    // Stopping may run code that touches this element again; take the list first.
    std::vector<Ptr<Action>> taken;
    taken.swap(e->actions);
    e->removed = true;
    index_.erase(target);
    for (auto& a : taken)
        if (a && a->isRunning()) a->stop();
    if (!updating_) compact();
}

void ActionManager::removeAction(Action* action) {
    if (!action) return;
    for (auto& e : elements_) {
        if (e->removed) continue;
        for (auto& slot : e->actions) {
            if (slot.get() == action) {
                stopAndClear(slot);
                if (!updating_) compact();
                return;
            }
        }
    }
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    Element* e = find(target);
    if (!e) return;
    for (auto& slot : e->actions) {
        if (slot && slot->getTag() == tag) {
            stopAndClear(slot);
            break;
        }
    }
    if (!updating_) compact();
}

void ActionManager::removeAllActionsByTag(int tag, Node* target) {
    Element* e = find(target);
    if (!e) return;
    for (auto& slot : e->actions)
        if (slot && slot->getTag() == tag) stopAndClear(slot);
    if (!updating_) compact();
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    Element* e = find(target);
    if (!e) return nullptr;
    for (const auto& a : e->actions)
        if (a && a->getTag() == tag) return a.get();
    return nullptr;
}

size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
    Element* e = find(target);
    if (!e) return 0;
    return static_cast<size_t>(
        std::count_if(e->actions.begin(), e->actions.end(), [](const auto& a) { return a; }));
}

size_t ActionManager::getNumberOfRunningActionsByTag(const Node* target, int tag) const {
    Element* e = find(target);
    if (!e) return 0;
    return static_cast<size_t>(
        std::count_if(e->actions.begin(), e->actions.end(),
                      [tag](const auto& a) { return a && a->getTag() == tag; }));
}

void ActionManager::pauseTarget(Node* target) {
    if (Element* e = find(target)) e->paused = true;
}

void ActionManager::resumeTarget(Node* target) {
    if (Element* e = find(target)) e->paused = false;
}

size_t ActionManager::targetCount() const {
    return index_.size();
}

void ActionManager::update(float dt) {
    updating_ = true;
    const size_t elementCount = elements_.size();  // targets added during the step wait
    for (size_t i = 0; i < elementCount; ++i) {
        Element* e = elements_[i].get();
        if (e->removed || e->paused) continue;
        Ptr<Node> keepTarget(e->target);  // a callback may remove the target from the tree
        const size_t actionCount = e->actions.size();  // actions run during the step wait
        for (size_t k = 0; k < actionCount && !e->removed; ++k) {
            Ptr<Action> a = e->actions[k];
            if (!a || !a->isRunning()) continue;
            a->step(dt);
            if (e->removed) break;
            // The step may have stopped or removed this very action.
            if (k < e->actions.size() && e->actions[k].get() == a.get() && a->isDone()) {
                e->actions[k].reset();
                if (a->isRunning()) a->stop();
            }
            if (e->paused) break;
        }
    }
    updating_ = false;
    compact();
}

void ActionManager::compact() {
    for (auto& e : elements_) {
        if (e->removed) continue;
        std::erase_if(e->actions, [](const auto& a) { return !a; });
        if (e->actions.empty()) {
            e->removed = true;
            index_.erase(e->target);
        }
    }
    std::erase_if(elements_, [](const auto& e) { return e->removed; });
}

}  // namespace engine
