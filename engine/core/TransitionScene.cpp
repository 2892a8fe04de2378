/*
 * Holds the outgoing and incoming scenes and draws both while a subclass times the handover. Input
 * goes off in onEnter and comes back in finish() or onExit, whichever is first.
 */
#include "engine/core/TransitionScene.h"

#include <algorithm>

#include "engine/core/Director.h"
#include "engine/input/EventDispatcher.h"

namespace engine {

bool TransitionScene::init(float duration, Ptr<Scene> incoming) {
    // Rejecting a missing scene here lets subclasses use getInScene() without a null check after a
    // successful init.
    if (!Scene::init() || !incoming) return false;
    duration_ = std::max(0.0f, duration);
    in_ = std::move(incoming);
    return true;
}

void TransitionScene::hideOutShowIn() {
    if (in_) in_->setVisible(true);
    if (out_) out_->setVisible(false);
}

void TransitionScene::finish() {
    if (finished_ || !isRunning()) return;
    // Set before the director is told, so a repeated call stops at the guard above.
    finished_ = true;
    // The outgoing scene may come back later (it was pushed over): leave it visible.
    if (in_) in_->setVisible(true);
    if (out_) out_->setVisible(true);
    Director& d = Director::instance();
    d.getEventDispatcher().setEnabled(true);
    d.transitionFinished(this);
}

void TransitionScene::onEnter() {
    Scene::onEnter();
    Director::instance().getEventDispatcher().setEnabled(false);
}

void TransitionScene::onExit() {
    Scene::onExit();
    Director::instance().getEventDispatcher().setEnabled(true);
}

void TransitionScene::draw(Renderer& renderer, const VisitState& self) {
    // The scene visited second covers the first.
    Scene* first = isInSceneOnTop() ? out_.get() : in_.get();
    Scene* second = isInSceneOnTop() ? in_.get() : out_.get();
    if (first) first->visit(renderer, self);
    if (second) second->visit(renderer, self);
}

}  // namespace engine
