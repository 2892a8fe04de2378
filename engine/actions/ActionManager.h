// The action manager: owns running actions and steps them once per frame.
//
// Targets are stepped in the order they first got an action, and each target's actions in
// the order they were run, so a run is repeatable. The manager does not own targets: a node
// removes its actions when it is cleaned up or destroyed.
#pragma once

#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/actions/Action.h"

namespace engine {

class ActionManager {
  public:
    ActionManager();
    ~ActionManager();
    ActionManager(const ActionManager&) = delete;
    ActionManager& operator=(const ActionManager&) = delete;

    /// Starts `action` on `target`. `paused` holds it until the target resumes.
    void addAction(Ptr<Action> action, Node* target, bool paused);
    void removeAllActionsFromTarget(Node* target);
    void removeAction(Action* action);
    void removeActionByTag(int tag, Node* target);
    void removeAllActionsByTag(int tag, Node* target);
    Action* getActionByTag(int tag, const Node* target) const;
    /// Actions of `target` that have not finished (paused ones count).
    size_t getNumberOfRunningActionsInTarget(const Node* target) const;
    size_t getNumberOfRunningActionsByTag(const Node* target, int tag) const;

    void pauseTarget(Node* target);
    void resumeTarget(Node* target);

    /// One frame.
    void update(float dt);

    /// Targets with at least one action (diagnostics and tests).
    size_t targetCount() const;

  private:
    struct Element {
        Node* target;
        std::vector<Ptr<Action>> actions;  // null entries are removed ones awaiting compaction
        bool paused = false;
        bool removed = false;
    };
    Element* find(const Node* target) const;
    void stopAndClear(Ptr<Action>& slot);
    void compact();

    std::vector<std::unique_ptr<Element>> elements_;
    std::unordered_map<const Node*, Element*> index_;
    bool updating_ = false;
};

}  // namespace engine
