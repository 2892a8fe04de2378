// NodeContext: what every node of the scene graph reaches, and the window it is shown in.
//
// A node schedules timers, runs actions and owns input listeners, and a scene or a layer fills
// the window. The scheduler sits below the scene layer, so a node uses it directly; the action
// manager and the event dispatcher sit above it (they step nodes and order them by the tree),
// so a node reaches them through the two small interfaces below, which they implement. The
// context also keeps the window: the design size (the window in design units), the real frame
// that surface is stretched over, and the scene that is on it (the root whose listeners hear
// input).
//
// The engine context (engine/context/EngineContext.h) makes one with its scheduler, action
// manager and dispatcher and makes it current for its lifetime; the director keeps its window
// and its running scene here. A node used with no engine context alive has nothing to run on:
// NodeContext::get() then stops the program with a line saying so.
#pragma once

#include <cstddef>

#include "engine/base/Math.h"

namespace engine {

class Action;
class Node;
class Scheduler;

/// The action manager as the nodes see it (engine/actions/ActionManager.h).
class NodeActions {
  public:
    /// Starts `action` on `target`, taking a reference of its own; `paused` holds it until the
    /// target resumes.
    virtual void addAction(Action* action, Node* target, bool paused) = 0;
    virtual void removeAllActionsFromTarget(Node* target) = 0;
    virtual void removeAction(Action* action) = 0;
    virtual void removeActionByTag(int tag, Node* target) = 0;
    virtual void removeAllActionsByTag(int tag, Node* target) = 0;
    virtual Action* getActionByTag(int tag, const Node* target) const = 0;
    virtual size_t getNumberOfRunningActionsInTarget(const Node* target) const = 0;
    virtual void pauseTarget(Node* target) = 0;
    virtual void resumeTarget(Node* target) = 0;

  protected:
    ~NodeActions() = default;
};

/// The event dispatcher as the nodes see it (engine/input/EventDispatcher.h).
class NodeListeners {
  public:
    virtual void removeEventListenersForTarget(Node* target, bool recursive = false) = 0;
    virtual void pauseEventListenersForTarget(Node* target, bool recursive = false) = 0;
    virtual void resumeEventListenersForTarget(Node* target, bool recursive = false) = 0;

  protected:
    ~NodeListeners() = default;
};

class NodeContext {
  public:
    static constexpr Size kDesignSize{1024, 768};

    NodeContext(Scheduler& scheduler, NodeActions& actions, NodeListeners& listeners)
        : scheduler_(scheduler), actions_(actions), listeners_(listeners) {}
    NodeContext(const NodeContext&) = delete;
    NodeContext& operator=(const NodeContext&) = delete;

    /// The current node context, or nullptr when no engine context is alive (destructors
    /// use it).
    static NodeContext* current();
    /// The current node context; with none, logs why and stops the program.
    static NodeContext& get();
    /// Makes `context` the current one (null: none). The engine context calls it.
    static void setCurrent(NodeContext* context);

    Scheduler& scheduler() const { return scheduler_; }
    NodeActions& actions() const { return actions_; }
    NodeListeners& listeners() const { return listeners_; }

    // ---- The window --------------------------------------------------------------------
    /// The window in design units (1024 x 768 unless the director is told otherwise).
    Size getWinSize() const { return winSize_; }
    void setWinSize(const Size& size) { winSize_ = size; }
    /// The real frame (window or device pixels) the design surface is stretched over.
    Size getFrameSize() const { return frameSize_; }
    void setFrameSize(const Size& size) { frameSize_ = size; }
    /// A point of the frame (origin top-left, pixels) in design space, and back.
    Vec2 convertToGL(const Vec2& viewPoint) const;
    Vec2 convertToUI(const Vec2& glPoint) const;

    /// The scene on stage (the director sets it), or nullptr.
    Node* getRunningScene() const { return runningScene_; }
    void setRunningScene(Node* scene) { runningScene_ = scene; }

  private:
    Scheduler& scheduler_;
    NodeActions& actions_;
    NodeListeners& listeners_;
    Size winSize_ = kDesignSize;
    Size frameSize_ = kDesignSize;
    Node* runningScene_ = nullptr;
};

}  // namespace engine
