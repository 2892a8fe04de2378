// TransitionScene: a scene that hands over from the running scene to a new one over time.
//
// Use it through a subclass (TransitionFade, or a game's own) passed to Director::replaceScene
// or pushScene in place of the new scene. The director drives the lifecycle:
// - When the transition goes on stage, the scene that was running becomes its outgoing scene:
//   it gets onExitTransitionDidStart and its listeners stop receiving input, but its timers and
//   actions go on. The incoming scene (whose init ran when it was created) gets onEnter, so its
//   timers and actions start counting now. Input is off for everyone
//   (EventDispatcher::setEnabled(false)) until the transition finishes.
// - Both scenes are drawn, the outgoing one first (isInSceneOnTop), then the transition's own
//   children with z >= 0 above them (a fade layer, an iris mask).
// - The subclass calls hideOutShowIn() at its midpoint and finish() at its end. finish() turns
//   input back on and, at the end of that frame, the incoming scene takes the transition's place:
//   it gets onEnterTransitionDidFinish, the transition is released, and the outgoing scene
//   leaves the stage. A replaced outgoing scene is cleaned up and released; one that was pushed
//   over stays in the stack, paused.
//
// Building a transition: derive, override onEnter(), call TransitionScene::onEnter() first,
// then set up what the transition shows and start it. For an iris wipe: hide the incoming scene,
// add a mask node to the transition (addChild(mask, 2, tag)), and run on it a scale down over
// half the duration, a call-back to hideOutShowIn(), a scale up over the other half and a
// call-back to finish(). Everything added to the transition is released with it.
#pragma once

#include "engine/scene/Scene.h"

namespace engine {

class TransitionScene : public Scene {
  public:
    using Scene::init;

    /// Sets the duration (negative counts as 0) and the incoming scene; false without one.
    bool init(float duration, Ptr<Scene> incoming);

    float getDuration() const { return duration_; }
    /// The scene being shown; held by the transition until it finishes.
    Scene* getInScene() const { return in_.get(); }
    /// The scene being left; set when the transition goes on stage (an empty scene when nothing
    /// was running), held until the transition finishes.
    Scene* getOutScene() const { return out_.get(); }

    /// Hides the outgoing scene and shows the incoming one.
    void hideOutShowIn();
    /// Ends the transition: both scenes visible again, input back on, and the incoming scene
    /// replaces the transition at the end of this frame. Calls after the first, or on a
    /// transition that is not on stage, do nothing.
    void finish();
    bool isFinished() const { return finished_; }
    /// Whether the incoming scene is drawn above the outgoing one.
    virtual bool isInSceneOnTop() const { return true; }

    /// Switches input off.
    void onEnter() override;
    /// Switches input back on (a transition cut short never reaches finish()).
    void onExit() override;
    /// Draws the two scenes in order.
    void draw(Renderer& renderer, const VisitState& self) override;

  private:
    friend class Director;

    Ptr<Scene> in_;
    Ptr<Scene> out_;
    float duration_ = 0;
    bool finished_ = false;
};

}  // namespace engine
