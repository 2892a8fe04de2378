// The director: runs scenes and steps the world one frame at a time.
//
// There is one director per process (the game's scenes reach it through instance()).
// Nothing here reads a clock: the caller passes each frame's dt to step(). One step:
//   1. if not paused, the scheduler advances (actions first, then updates, then timers);
//   2. a scene change asked for during the frame takes effect (the old scene exits and is
//      released, the new one enters);
//   3. the running scene is drawn when a renderer is attached.
// Tests call Director::reset() between cases to start from nothing.
#pragma once

#include <memory>
#include <vector>

#include "engine/base/Math.h"
#include "engine/base/Ref.h"

namespace engine {

class Scheduler;
class ActionManager;
class EventDispatcher;
class Scene;
class Renderer;

class Director {
  public:
    static constexpr Size kDesignSize{1024, 768};

    /// The process-wide director, made on first use.
    static Director& instance();
    /// The director if one exists, without making one (destructors use it).
    static Director* instanceIfAlive();
    /// Ends the running scenes and destroys the director; the next instance() is new.
    static void reset();

    Director();
    ~Director();
    Director(const Director&) = delete;
    Director& operator=(const Director&) = delete;

    Scheduler& getScheduler() { return *scheduler_; }
    ActionManager& getActionManager() { return *actionManager_; }
    EventDispatcher& getEventDispatcher() { return *eventDispatcher_; }

    // ---- Scenes ------------------------------------------------------------------------
    /// Runs the first scene.
    void runWithScene(Ptr<Scene> scene);
    /// Replaces the running scene at the end of this frame; the old one is released.
    void replaceScene(Ptr<Scene> scene);
    /// Puts `scene` on top; the running one pauses and keeps its state.
    void pushScene(Ptr<Scene> scene);
    /// Removes the top scene; the one underneath resumes where it was.
    void popScene();
    Scene* getRunningScene() const { return runningScene_.get(); }
    /// The scene that becomes the running one at the end of this frame, if any.
    Scene* getNextScene() const { return nextScene_.get(); }
    size_t getSceneStackSize() const { return stack_.size(); }

    // ---- Time --------------------------------------------------------------------------
    /// One frame of dt seconds.
    void step(float dt);
    /// Stops every timer and action until resume().
    void pause();
    void resume();
    bool isPaused() const { return paused_; }
    void setAnimationInterval(double seconds) { animationInterval_ = seconds; }
    double getAnimationInterval() const { return animationInterval_; }
    /// Frames stepped so far, and their summed dt (game time, in seconds).
    uint64_t getTotalFrames() const { return totalFrames_; }
    double getGameTime() const { return gameTime_; }

    // ---- Window ------------------------------------------------------------------------
    /// The window in design units: 1024 x 768 once the design resolution is set.
    Size getWinSize() const { return winSize_; }
    Size getVisibleSize() const { return winSize_; }
    Vec2 getVisibleOrigin() const { return {}; }
    /// Exact fit: the design surface is stretched over the whole frame, each axis on its own.
    void setDesignResolutionSize(float width, float height);
    /// The real frame (window or device pixels) the design surface is stretched over.
    void setFrameSize(float width, float height);
    Size getFrameSize() const { return frameSize_; }
    /// Converts a point in the frame (origin top-left, pixels) to design space.
    Vec2 convertToGL(const Vec2& viewPoint) const;
    Vec2 convertToUI(const Vec2& glPoint) const;
    void setDisplayStats(bool on) { displayStats_ = on; }
    bool isDisplayStats() const { return displayStats_; }

    // ---- Drawing -----------------------------------------------------------------------
    /// The renderer the running scene is drawn with at the end of each step (not owned).
    void setRenderer(Renderer* renderer) { renderer_ = renderer; }
    Renderer* getRenderer() const { return renderer_; }
    /// Draws the running scene now with the attached renderer.
    void drawScene();

  private:
    void setNextScene();

    std::unique_ptr<Scheduler> scheduler_;
    std::unique_ptr<ActionManager> actionManager_;
    std::unique_ptr<EventDispatcher> eventDispatcher_;

    Ptr<Scene> runningScene_;
    Ptr<Scene> nextScene_;
    std::vector<Ptr<Scene>> stack_;
    bool sendCleanupToScene_ = false;

    bool paused_ = false;
    double animationInterval_ = 1.0 / 60.0;
    uint64_t totalFrames_ = 0;
    double gameTime_ = 0;
    Size winSize_ = kDesignSize;
    Size frameSize_ = kDesignSize;
    bool displayStats_ = false;
    Renderer* renderer_ = nullptr;
};

}  // namespace engine
