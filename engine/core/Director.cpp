#include "engine/core/Director.h"

#include "engine/actions/ActionManager.h"
#include "engine/core/Scheduler.h"
#include "engine/input/EventDispatcher.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Scene.h"

namespace engine {
namespace {
Director* g_director = nullptr;
}

Director& Director::instance() {
    if (!g_director) g_director = new Director();
    return *g_director;
}

Director* Director::instanceIfAlive() {
    return g_director;
}

void Director::reset() {
    Director* d = g_director;
    if (!d) return;
    // Scenes go first, while the director is still reachable from node destructors.
    if (d->runningScene_) {
        d->runningScene_->onExitTransitionDidStart();
        d->runningScene_->onExit();
        d->runningScene_->cleanup();
    }
    for (auto& s : d->stack_)
        s->cleanup();
    d->runningScene_.reset();
    d->nextScene_.reset();
    d->stack_.clear();
    g_director = nullptr;
    delete d;
}

Director::Director()
    : scheduler_(std::make_unique<Scheduler>()),
      actionManager_(std::make_unique<ActionManager>()),
      eventDispatcher_(std::make_unique<EventDispatcher>()) {
    ActionManager* am = actionManager_.get();
    scheduler_->scheduleUpdate([am](float dt) { am->update(dt); }, am, Scheduler::kPrioritySystem,
                               false);
}

Director::~Director() = default;

void Director::runWithScene(Ptr<Scene> scene) {
    if (!scene) return;
    if (runningScene_) {
        replaceScene(std::move(scene));
        return;
    }
    pushScene(std::move(scene));
    setNextScene();  // the first scene is on stage at once
}

void Director::replaceScene(Ptr<Scene> scene) {
    if (!scene) return;
    if (stack_.empty()) {
        runWithScene(std::move(scene));
        return;
    }
    if (scene.get() == nextScene_.get()) return;
    if (nextScene_) {
        // A scene asked for earlier this frame never ran; drop it.
        if (nextScene_->isRunning()) nextScene_->onExit();
        nextScene_->cleanup();
        nextScene_.reset();
    }
    sendCleanupToScene_ = true;
    stack_.back() = scene;
    nextScene_ = scene;
}

void Director::pushScene(Ptr<Scene> scene) {
    if (!scene) return;
    sendCleanupToScene_ = false;
    stack_.push_back(scene);
    nextScene_ = scene;
}

void Director::popScene() {
    if (stack_.empty()) return;
    stack_.pop_back();
    if (stack_.empty()) {
        // Popping the last scene ends the game; the caller decides what that means.
        if (runningScene_) {
            runningScene_->onExitTransitionDidStart();
            runningScene_->onExit();
            runningScene_->cleanup();
        }
        runningScene_.reset();
        nextScene_.reset();
        return;
    }
    sendCleanupToScene_ = true;
    nextScene_ = stack_.back();
}

void Director::setNextScene() {
    if (!nextScene_) return;
    Ptr<Scene> incoming = nextScene_;
    nextScene_.reset();
    if (runningScene_) {
        runningScene_->onExitTransitionDidStart();
        runningScene_->onExit();
        if (sendCleanupToScene_) runningScene_->cleanup();
    }
    runningScene_ = incoming;
    if (!runningScene_->isRunning()) {
        runningScene_->onEnter();
        runningScene_->onEnterTransitionDidFinish();
    }
}

void Director::step(float dt) {
    if (!paused_) {
        scheduler_->update(dt);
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

void Director::setDesignResolutionSize(float width, float height) {
    winSize_ = Size(width, height);
}

void Director::setFrameSize(float width, float height) {
    frameSize_ = Size(width, height);
}

Vec2 Director::convertToGL(const Vec2& p) const {
    const float sx = frameSize_.width > 0 ? winSize_.width / frameSize_.width : 1;
    const float sy = frameSize_.height > 0 ? winSize_.height / frameSize_.height : 1;
    return {p.x * sx, winSize_.height - p.y * sy};
}

Vec2 Director::convertToUI(const Vec2& p) const {
    const float sx = winSize_.width > 0 ? frameSize_.width / winSize_.width : 1;
    const float sy = winSize_.height > 0 ? frameSize_.height / winSize_.height : 1;
    return {p.x * sx, (winSize_.height - p.y) * sy};
}

void Director::drawScene() {
    if (!renderer_) return;
    renderer_->beginFrame();
    if (runningScene_) runningScene_->visit(*renderer_, VisitState{});
    renderer_->endFrame();
}

}  // namespace engine
