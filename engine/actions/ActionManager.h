// The action manager: owns running actions and steps them once per frame.
//
// Targets are stepped in the order they first got an action, and each target's actions in
// the order they were run, so a run is repeatable. An action added while the manager is
// stepping (from a callback, for any target) waits for the next frame, as Action.h promises.
// The manager does not own targets: a node removes its actions when it is cleaned up or
// destroyed. While one target is being stepped the manager holds a counted handle to it, and
// an action removed during its own step is kept until that step returns, so a callback may
// remove the target or stop the action safely.
//
// Layout: the targets lie by value in one array, walked in order, and each running action
// notes at its start the memory its steps touch (ActionFootprint). A frame with thousands of
// nodes is bound by fetching that memory, not by arithmetic, so the walk asks for the target
// and the actions a few places ahead of the one it steps; no counted handle is taken per
// action and no lookup by target is made per frame.
// The engine context owns the one manager; nodes reach it as their NodeActions (NodeContext.h).
#pragma once

#include <cstdint>
#include <functional>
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
    // The lists' blocks are recycled (ActionMemory.h): a target that runs a new round of
    // actions after its last one ended is given a new element, and that takes no heap memory
    // once such rounds have been played.
    using Slots = std::vector<Slot, ActionAllocator<Slot>>;
    static constexpr size_t kReachRuns = 3;
    struct Element {
        Node* target;
        Slots slots;
        // The cache lines the slots' footprints cover, as a few runs of neighbouring lines
        // among the 64 from `reach` (a target's actions are mostly made one after another, so
        // they lie close), gathered again when a footprint changes
        // (ActionFootprint::noteChange).
        uintptr_t reach = 0;
        uint8_t runFirst[kReachRuns] = {};
        uint8_t runLines[kReachRuns] = {};  // 0 past the last run
        bool paused = false;
        bool removed = false;
    };
    static constexpr size_t kNone = static_cast<size_t>(-1);
    /// The position of the target's element in elements_, or kNone.
    size_t find(const Node* target) const;
    Element* element(const Node* target);
    const Element* element(const Node* target) const;
    void stopAndClear(size_t at, Slot& slot);
    /// Keeps `slot`'s action alive until its step returns when it is the one being stepped.
    void keepIfStepping(Slot& slot);
    void fetchAhead(size_t i, size_t count) const;
    /// Gathers the footprints of the actions of elements_[i] into its reach.
    void gatherReach(size_t i);
    void compact();

    // Positions in elements_ change only in compact(), which rewrites index_; while a frame is
    // stepped elements are only appended, so the walk goes by position, never by pointer.
    std::vector<Element> elements_;
    std::unordered_map<const Node*, size_t, std::hash<const Node*>, std::equal_to<const Node*>,
                       ActionAllocator<std::pair<const Node* const, size_t>>>
        index_;
    uint64_t updateSerial_ = 0;
    bool updating_ = false;
    Action* stepping_ = nullptr;  // the action whose step() is running
    Ptr<Action> steppingKept_;    // it, once removed during that step
    // Removed actions and targets are only marked, so stopping the actions of many nodes (a
    // scene going away) stays linear: cleared slots are dropped at the end of the next update,
    // removed targets once they make up a quarter of the list (the walk skips them till then).
    std::vector<size_t> cleared_;  // positions of elements with a cleared slot
    size_t removedCount_ = 0;      // elements marked removed and still in the list
};

}  // namespace engine
