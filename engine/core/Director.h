// The director: runs scenes and steps the world one frame at a time.
//
// The engine context (engine/context/EngineContext.h) makes the one director of a run, with the
// context's scheduler, action manager, event dispatcher and node context; the game's scenes reach
// it through instance(). Nothing here reads a clock: the caller passes each frame's dt to step().
// One step:
//   1. if not paused, the scheduler advances (actions first, then updates, then timers);
//   2. a scene change asked for during the frame takes effect;
//   3. the running scene is drawn when a renderer is attached.
// The window (design size, frame size) and the scene on stage are kept in the node context, where
// the nodes and the event dispatcher read them.
//
// Scenes. The director keeps a stack; the top is the scene that should be running, and the
// change happens at the end of the frame in which it was asked for (runWithScene on an idle
// director is immediate). Scene changes asked for from inside callbacks are therefore safe:
// the scene that asked keeps running until its callback and the rest of the frame are done.
// - replaceScene: the top is swapped. The old scene leaves the stage (onExitTransitionDidStart,
//   onExit) and is cleaned up (its whole tree's actions, timers and listeners stop) and
//   released.
// - replaceAllScenes: the whole stack gives way to one scene; every scene paused under the top
//   is cleaned up and released with it (leaving a lesson for good from a scene pushed over it).
// - pushScene: the running scene leaves the stage but stays in the stack, paused with all its
//   timers, actions and listeners; popScene puts it back on stage and everything resumes
//   exactly where it stopped.
// - popScene on the last scene, or end(): every scene leaves and is released at the end of the
//   frame; the director then runs nothing and isEnded() is true (the front end quits).
//
// Transitions (TransitionScene) are scenes too: replacing or pushing with one puts the
// transition on stage with the old running scene as its outgoing scene, and when it finishes
// its slot in the stack goes to the incoming scene. Changing scenes again while a transition
// runs cuts it short without a crash or a leak: a new transition starts from the scene the old
// one was heading to; a plain change releases both of its scenes (those not kept in the stack).
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/base/Math.h"
#include "engine/base/Ref.h"
#include "engine/scene/NodeContext.h"

namespace engine {

class Scheduler;
class ActionManager;
class EventDispatcher;
class Scene;
class TransitionScene;
class Renderer;

/// A scene change a caller asked the director for (what a SceneObserver is told).
enum class SceneChange { Run, Replace, Push, Pop, End };

class Director {
  public:
    static constexpr Size kDesignSize = NodeContext::kDesignSize;

    /// The engine context's director; with no context alive, logs why and stops the program.
    static Director& instance();
    /// The same, or nullptr when no context is alive (destructors use it).
    static Director* instanceIfAlive();
    /// Makes `director` the one instance() gives (null: none). The engine context calls it.
    static void setCurrent(Director* director);

    /// A director stepping `scheduler` (with `actions` as its first system update), keeping its
    /// window and its running scene in `nodes`; none of them is owned.
    Director(Scheduler& scheduler, ActionManager& actions, EventDispatcher& dispatcher,
             NodeContext& nodes);
    /// Ends what runs (see shutDown()).
    ~Director();
    Director(const Director&) = delete;
    Director& operator=(const Director&) = delete;

    /// Every scene leaves the stage and is released now, without telling the scene observer
    /// (tearing down is not a change the game asked for). The engine context calls it first.
    void shutDown();

    Scheduler& getScheduler() { return scheduler_; }
    ActionManager& getActionManager() { return actionManager_; }
    EventDispatcher& getEventDispatcher() { return eventDispatcher_; }

    // ---- Scenes ------------------------------------------------------------------------
    /// Runs the first scene at once; with a scene already running it is a replaceScene.
    void runWithScene(Ptr<Scene> scene);
    /// Replaces the running scene at the end of this frame; the old one is released.
    void replaceScene(Ptr<Scene> scene);
    /// Replaces the running scene and every scene paused under it at the end of this frame;
    /// `scene` is then alone in the stack. Reported as a Replace.
    void replaceAllScenes(Ptr<Scene> scene);
    /// Puts `scene` on top at the end of this frame; the running one pauses and keeps its state.
    void pushScene(Ptr<Scene> scene);
    /// Removes the top scene at the end of this frame; the one underneath resumes where it
    /// was. Popping the last scene ends the game (see end()).
    void popScene();
    /// Releases every scene at the end of this frame and runs nothing from then on.
    void end();
    /// True once end() (or popping the last scene) has taken effect and nothing was run since.
    bool isEnded() const { return ended_; }
    /// The scene on stage: during a transition, the transition itself.
    Scene* getRunningScene() const { return runningScene_.get(); }
    /// The scene that becomes the running one at the end of this frame, if any.
    Scene* getNextScene() const;
    size_t getSceneStackSize() const { return stack_.size(); }
    /// Told of each scene change when it is asked for (not when it takes effect), with the
    /// scene that will then be running: the scene given (for a transition, the transition,
    /// whose getInScene() is the scene it leads to), for a pop the scene uncovered, and null
    /// when nothing will run (the last scene popped, end()). runWithScene on a director that
    /// runs something reports a Replace. Used by the desktop edition's trace; null removes it.
    using SceneObserver = std::function<void(SceneChange change, Scene* scene)>;
    void setSceneObserver(SceneObserver observer) { sceneObserver_ = std::move(observer); }

    // ---- Time --------------------------------------------------------------------------
    /// One frame of dt seconds (a negative or non-finite dt counts as 0).
    void step(float dt);
    /// Stops every timer and action until resume() (scene changes and drawing go on).
    void pause();
    void resume();
    bool isPaused() const { return paused_; }
    /// The frame interval the front end aims for (1/60 s by default); non-positive or
    /// non-finite values are ignored.
    void setAnimationInterval(double seconds);
    double getAnimationInterval() const { return animationInterval_; }
    /// Frames stepped so far, and their summed dt while not paused (game time, in seconds).
    uint64_t getTotalFrames() const { return totalFrames_; }
    double getGameTime() const { return gameTime_; }

    // ---- Window ------------------------------------------------------------------------
    /// The window in design units: 1024 x 768 once the design resolution is set.
    Size getWinSize() const { return nodes_.getWinSize(); }
    Size getVisibleSize() const { return nodes_.getWinSize(); }
    Vec2 getVisibleOrigin() const { return {}; }
    /// Exact fit: the design surface is stretched over the whole frame, each axis on its own.
    /// Non-positive sizes are ignored.
    void setDesignResolutionSize(float width, float height);
    /// The real frame (window or device pixels) the design surface is stretched over.
    /// Non-positive sizes are ignored.
    void setFrameSize(float width, float height);
    Size getFrameSize() const { return nodes_.getFrameSize(); }
    /// Converts a point in the frame (origin top-left, pixels) to design space.
    Vec2 convertToGL(const Vec2& viewPoint) const;
    /// Converts a design-space point back to the frame (origin top-left, pixels).
    Vec2 convertToUI(const Vec2& glPoint) const;
    /// The frame-rate statistics display (a flag the front end reads).
    void setDisplayStats(bool on) { displayStats_ = on; }
    bool isDisplayStats() const { return displayStats_; }

    // ---- Drawing -----------------------------------------------------------------------
    /// The renderer the running scene is drawn with at the end of each step (not owned).
    void setRenderer(Renderer* renderer) { renderer_ = renderer; }
    Renderer* getRenderer() const { return renderer_; }
    /// Draws the running scene now with the attached renderer.
    void drawScene();

  private:
    friend class TransitionScene;

    /// A transition reached its end: its stack slot goes to its incoming scene.
    void transitionFinished(TransitionScene* transition);
    /// Makes the top of the stack the running scene if it is not already.
    void setNextScene();
    /// A scene dropped from the stack before it ever ran is cleaned up now.
    void dropUnstaged(const Ptr<Scene>& scene);
    bool inStack(const Scene* scene) const;
    bool onStage(const Scene* scene) const;
    void notifySceneChange(SceneChange change, Scene* scene) const;
    /// Takes a scene off the stage; cleans it up unless the stack or `keep` still holds it.
    void leaveStage(Scene* scene, bool exitNotified, const Scene* keep);
    void setRunningScene(Ptr<Scene> scene);

    Scheduler& scheduler_;
    ActionManager& actionManager_;
    EventDispatcher& eventDispatcher_;
    NodeContext& nodes_;

    Ptr<Scene> runningScene_;
    std::vector<Ptr<Scene>> stack_;
    bool ended_ = false;
    SceneObserver sceneObserver_;

    bool paused_ = false;
    double animationInterval_ = 1.0 / 60.0;
    uint64_t totalFrames_ = 0;
    double gameTime_ = 0;
    bool displayStats_ = false;
    Renderer* renderer_ = nullptr;
};

}  // namespace engine
