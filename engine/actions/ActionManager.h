// The action manager: owns running actions and steps them once per frame.
//
// Targets are stepped in the order they first got an action, and each target's actions in
// the order they were run, so a run is repeatable. An action added while the manager is
// stepping (from a callback, for any target) waits for the next frame, as Action.h promises.
// The manager does not own targets: a node removes its actions when it is cleaned up or
// destroyed. While one target is being stepped the manager holds a counted handle to it and
// to the action being stepped, so a callback may remove the target or stop the action safely.
// The engine context owns the one manager; nodes reach it as their NodeActions (NodeContext.h).
#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/actions/Action.h"
#include "engine/scene/NodeContext.h"

namespace engine {

class ActionManager final : public NodeActions {
  public:
    ActionManager();
    ~ActionManager();
    ActionManager(const ActionManager&) = delete;
    ActionManager& operator=(const ActionManager&) = delete;

    /// Starts `action` on `target`, holding a reference to it. `paused` holds it until the
    /// target resumes. An action runs on one target at a time: one that is still running is
    /// refused (logged).
    void addAction(Action* action, Node* target, bool paused) override;
    void removeAllActionsFromTarget(Node* target) override;
    void removeAction(Action* action) override;
    void removeActionByTag(int tag, Node* target) override;
    void removeAllActionsByTag(int tag, Node* target) override;
    Action* getActionByTag(int tag, const Node* target) const override;
    /// Actions of `target` that have not finished (paused ones count).
    size_t getNumberOfRunningActionsInTarget(const Node* target) const override;
    size_t getNumberOfRunningActionsByTag(const Node* target, int tag) const;

    void pauseTarget(Node* target) override;
    void resumeTarget(Node* target) override;

    /// One frame.
    void update(float dt);

    /// Targets with at least one action (diagnostics and tests).
    size_t targetCount() const;

  private:
    struct Slot {
        Ptr<Action> action;  // null once removed, until compaction
        uint64_t addedIn;    // the update() it was added during, 0 when added between frames
    };
    struct Element {
        Node* target;
        std::vector<Slot> slots;
        bool paused = false;
        bool removed = false;
    };
    Element* find(const Node* target) const;
    void stopAndClear(Slot& slot);
    void compact();

    std::vector<std::unique_ptr<Element>> elements_;
    std::unordered_map<const Node*, Element*> index_;
    uint64_t updateSerial_ = 0;
    bool updating_ = false;
    // Removed slots and targets are only marked; the list is compacted once, at the end of
    // the next update, so stopping the actions of many nodes (a scene going away) stays linear.
    bool dirty_ = false;
};

}  // namespace engine
