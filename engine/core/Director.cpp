#include "engine/core/Director.h"

#include <algorithm>
#include <cmath>

#include <cstdlib>

#include "engine/actions/ActionManager.h"
#include "engine/base/Log.h"
#include "engine/core/TransitionScene.h"
#include "engine/input/EventDispatcher.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/scene/Scene.h"
#include "engine/scheduler/Scheduler.h"

namespace engine {
namespace {

Director* g_director = nullptr;

TransitionScene* asTransition(Scene* s) {
    return dynamic_cast<TransitionScene*>(s);
}

// Listeners of a whole tree stop receiving input; its timers and actions go on. Entering the
// stage again (onEnter) resumes them with everything else.
void silenceListeners(EventDispatcher& dispatcher, Node* node) {
    dispatcher.pauseEventListenersForTarget(node);
    for (const auto& c : node->getChildren())
        silenceListeners(dispatcher, c.get());
}

bool validSize(float w, float h) {
    return std::isfinite(w) && std::isfinite(h) && w > 0 && h > 0;
}

}  // namespace

Director& Director::instance() {
    if (!g_director) {
        // A programming error, not bad input: there is nothing sensible to go on with.
        logError("engine",
                 "the director was used with no engine context alive (make an "
                 "engine::EngineContext first)");
        std::abort();
    }
    return *g_director;
}

Director* Director::instanceIfAlive() {
    return g_director;
}

void Director::setCurrent(Director* director) {
    g_director = director;
}

Director::Director(Scheduler& scheduler, ActionManager& actions, EventDispatcher& dispatcher,
                   NodeContext& nodes)
    : scheduler_(scheduler), actionManager_(actions), eventDispatcher_(dispatcher), nodes_(nodes) {
    ActionManager* am = &actionManager_;
    scheduler_.scheduleUpdate([am](float dt) { am->update(dt); }, am, Scheduler::kPrioritySystem,
                              false);
}

Director::~Director() {
    shutDown();
    scheduler_.unscheduleUpdate(&actionManager_);
}

void Director::shutDown() {
    sceneObserver_ = nullptr;  // tearing down is not a change the game asked for
    // Scenes go first, while every service is still reachable from node destructors.
    end();
    setNextScene();
    renderer_ = nullptr;
}

void Director::setRunningScene(Ptr<Scene> scene) {
    runningScene_ = std::move(scene);
    nodes_.setRunningScene(runningScene_.get());
}

// ---- Scenes ------------------------------------------------------------------------------

void Director::runWithScene(Ptr<Scene> scene) {
    if (!scene) return;
    if (!stack_.empty() || runningScene_) {
        replaceScene(std::move(scene));
        return;
    }
    Scene* first = scene.get();
    stack_.push_back(std::move(scene));
    notifySceneChange(SceneChange::Run, first);
    setNextScene();  // the first scene is on stage at once
}

void Director::replaceScene(Ptr<Scene> scene) {
    if (!scene) return;
    notifySceneChange(SceneChange::Replace, scene.get());
    if (stack_.empty()) {
        stack_.push_back(std::move(scene));
        if (!runningScene_) setNextScene();
        return;
    }
    Ptr<Scene> old = std::move(stack_.back());
    stack_.back() = std::move(scene);
    dropUnstaged(old);
}

void Director::replaceAllScenes(Ptr<Scene> scene) {
    if (!scene) return;
    if (stack_.size() <= 1) {
        replaceScene(std::move(scene));
        return;
    }
    notifySceneChange(SceneChange::Replace, scene.get());
    std::vector<Ptr<Scene>> old;
    old.swap(stack_);
    stack_.push_back(std::move(scene));
    // The paused scenes go now; the one on stage leaves at the end of the frame.
    for (auto& s : old)
        dropUnstaged(s);
}

void Director::pushScene(Ptr<Scene> scene) {
    if (!scene) return;
    notifySceneChange(SceneChange::Push, scene.get());
    stack_.push_back(std::move(scene));
}

void Director::popScene() {
    if (stack_.empty()) return;
    Ptr<Scene> old = std::move(stack_.back());
    stack_.pop_back();
    notifySceneChange(SceneChange::Pop, stack_.empty() ? nullptr : stack_.back().get());
    dropUnstaged(old);
}

void Director::end() {
    notifySceneChange(SceneChange::End, nullptr);
    std::vector<Ptr<Scene>> old;
    old.swap(stack_);
    for (auto& s : old)
        dropUnstaged(s);
}

void Director::notifySceneChange(SceneChange change, Scene* scene) const {
    if (sceneObserver_) sceneObserver_(change, scene);
}

Scene* Director::getNextScene() const {
    Scene* top = stack_.empty() ? nullptr : stack_.back().get();
    return top != runningScene_.get() ? top : nullptr;
}

bool Director::inStack(const Scene* scene) const {
    return std::any_of(stack_.begin(), stack_.end(),
                       [scene](const Ptr<Scene>& s) { return s.get() == scene; });
}

bool Director::onStage(const Scene* scene) const {
    if (!scene) return false;
    if (scene == runningScene_.get()) return true;
    const TransitionScene* t = asTransition(runningScene_.get());
    return t && (scene == t->in_.get() || scene == t->out_.get());
}

void Director::dropUnstaged(const Ptr<Scene>& scene) {
    if (!scene || onStage(scene.get()) || inStack(scene.get())) return;
    if (auto* t = asTransition(scene.get())) {
        // A transition that never ran still holds the scene it was to show.
        dropUnstaged(t->in_);
    }
    scene->cleanup();
}

void Director::leaveStage(Scene* scene, bool exitNotified, const Scene* keep) {
    if (!scene) return;
    if (scene->isRunning()) {
        if (!exitNotified) scene->onExitTransitionDidStart();
        scene->onExit();
    }
    if (scene != keep && !inStack(scene)) scene->cleanup();
}

void Director::transitionFinished(TransitionScene* transition) {
    if (transition != runningScene_.get()) return;  // cut short already
    for (auto& s : stack_)
        if (s.get() == transition) s = transition->in_;
}

void Director::setNextScene() {
    Scene* top = stack_.empty() ? nullptr : stack_.back().get();
    if (top == runningScene_.get()) return;

    TransitionScene* oldT = asTransition(runningScene_.get());
    // A transition leaving the stage, finished or not, gives its stack slots to the scene it
    // was heading to (a scene pushed over a running transition comes back to that scene). It is
    // not the top here, so the top stays what it is.
    if (oldT)
        for (auto& s : stack_)
            if (s.get() == oldT) s = oldT->in_;

    Ptr<Scene> incoming(top);
    Ptr<Scene> previous = std::move(runningScene_);
    nodes_.setRunningScene(nullptr);
    TransitionScene* newT = asTransition(incoming.get());

    Ptr<Scene> from, to;  // what the old transition was showing
    if (oldT) {
        from = std::move(oldT->out_);
        to = std::move(oldT->in_);
        // Cut short, it may have left either hidden; whichever stays or comes back is seen.
        if (from) from->setVisible(true);
        if (to) to->setVisible(true);
    }
    // A new transition starts from what the player was looking at or heading to.
    Ptr<Scene> carried;
    if (newT) carried = oldT ? to : previous;
    if (newT && carried == newT->in_) carried.reset();

    // Leave: everything that is not part of the new stage goes off it. Scenes still in the stack
    // (pushed over) only pause; the others are cleaned up, then released with the last handle.
    const Scene* keep = newT ? newT->in_.get() : incoming.get();
    if (oldT) {
        leaveStage(oldT, false, keep);
        if (to && to != incoming && to != carried) leaveStage(to.get(), false, keep);
        leaveStage(from.get(), true, keep);
    } else if (previous && previous != carried) {
        leaveStage(previous.get(), false, keep);
    }

    // Enter.
    setRunningScene(incoming);
    if (newT) {
        newT->finished_ = false;
        newT->out_ = carried ? carried : Scene::create();
        if (carried && carried->isRunning()) {
            carried->onExitTransitionDidStart();
            silenceListeners(eventDispatcher_, carried.get());
        }
        if (!newT->in_->isRunning()) newT->in_->onEnter();
        newT->onEnter();
        newT->onEnterTransitionDidFinish();
    } else if (incoming) {
        if (!incoming->isRunning()) {
            incoming->onEnter();
            incoming->onEnterTransitionDidFinish();
        } else if (incoming == to) {
            incoming->onEnterTransitionDidFinish();  // the transition to it has finished
        }
    }
    ended_ = !incoming;
}

// ---- Time --------------------------------------------------------------------------------

void Director::step(float dt) {
    if (!std::isfinite(dt) || dt < 0) dt = 0;
    // Pictures decoded in the background are taken in by a fixed step at the latest, so what
    // a damaged file logs comes at the same point of every run.
    Texture::settleOverdue();
    if (!paused_) {
        scheduler_.update(dt);
        gameTime_ += dt;
    }
    ++totalFrames_;
    setNextScene();
    drawScene();
}

void Director::pause() {
    paused_ = true;
}
void Director::resume() {
    paused_ = false;
}

void Director::setAnimationInterval(double seconds) {
    if (!std::isfinite(seconds) || seconds <= 0) {
        logWarning("director", "ignoring frame interval %g s", seconds);
        return;
    }
    animationInterval_ = seconds;
}

// ---- Window ------------------------------------------------------------------------------

void Director::setDesignResolutionSize(float width, float height) {
    if (!validSize(width, height)) {
        logWarning("director", "ignoring design resolution %g x %g", width, height);
        return;
    }
    nodes_.setWinSize(Size(width, height));
}

void Director::setFrameSize(float width, float height) {
    if (!validSize(width, height)) {
        logWarning("director", "ignoring frame size %g x %g", width, height);
        return;
    }
    nodes_.setFrameSize(Size(width, height));
}

Vec2 Director::convertToGL(const Vec2& p) const {
    return nodes_.convertToGL(p);
}

Vec2 Director::convertToUI(const Vec2& p) const {
    return nodes_.convertToUI(p);
}

void Director::drawScene() {
    if (!renderer_) return;
    renderer_->beginFrame();
    if (runningScene_) runningScene_->visit(*renderer_, VisitState{});
    renderer_->endFrame();
}

}  // namespace engine
