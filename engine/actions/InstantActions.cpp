/*
 * Carries out the actions that change a node in one go: each update ignores its progress argument
 * and applies the whole effect to target_, or does nothing when there is no target. The create
 * functions pass their arguments through createWithInit to init, which stores them. A clone is
 * built from those stored values alone, so it takes over no running state from the original.
 */
#include "engine/actions/InstantActions.h"

#include "engine/actions/Flippable.h"
#include "engine/scene/Node.h"

namespace engine {

// ---- Visibility ------------------------------------------------------------------------

Ptr<Show> Show::create() {
    return createWithInit<Show>();
}
Ptr<Action> Show::clone() const {
    return create();
}
// The opposite action, not a restored state: on a node that was already visible, Show followed by
// its reverse leaves it hidden.
Ptr<Action> Show::reverse() const {
    return Hide::create();
}
void Show::update(float) {
    if (target_) target_->setVisible(true);
}

Ptr<Hide> Hide::create() {
    return createWithInit<Hide>();
}
Ptr<Action> Hide::clone() const {
    return create();
}
Ptr<Action> Hide::reverse() const {
    return Show::create();
}
void Hide::update(float) {
    if (target_) target_->setVisible(false);
}

Ptr<ToggleVisibility> ToggleVisibility::create() {
    return createWithInit<ToggleVisibility>();
}
Ptr<Action> ToggleVisibility::clone() const {
    return create();
}
void ToggleVisibility::update(float) {
    // Depends on the state found at this moment, so a second update would undo the first, whereas
    // repeating Show or Hide changes nothing.
    if (target_) target_->setVisible(!target_->isVisible());
}

// ---- Place -----------------------------------------------------------------------------

Ptr<Place> Place::create(const Vec2& position) {
    return createWithInit<Place>(position);
}
bool Place::init(const Vec2& position) {
    position_ = position;
    return true;
}
Ptr<Action> Place::clone() const {
    return create(position_);
}
void Place::update(float) {
    if (target_) target_->setPosition(position_);
}

// ---- Flips -----------------------------------------------------------------------------

Ptr<FlipX> FlipX::create(bool flipped) {
    return createWithInit<FlipX>(flipped);
}
bool FlipX::init(bool flipped) {
    flipped_ = flipped;
    return true;
}
Ptr<Action> FlipX::clone() const {
    return create(flipped_);
}
// Negates the stored value without looking at the node: FlipX(true) on a node already flipped,
// then its reverse, leaves it unflipped.
Ptr<Action> FlipX::reverse() const {
    return create(!flipped_);
}
void FlipX::update(float) {
    // The cast gives null both for a null target and for a node that isn't Flippable, so one test
    // covers both.
    if (auto* f = dynamic_cast<Flippable*>(target_)) f->setFlippedX(flipped_);
}

Ptr<FlipY> FlipY::create(bool flipped) {
    return createWithInit<FlipY>(flipped);
}
bool FlipY::init(bool flipped) {
    flipped_ = flipped;
    return true;
}
Ptr<Action> FlipY::clone() const {
    return create(flipped_);
}
Ptr<Action> FlipY::reverse() const {
    return create(!flipped_);
}
void FlipY::update(float) {
    if (auto* f = dynamic_cast<Flippable*>(target_)) f->setFlippedY(flipped_);
}

// ---- RemoveSelf ------------------------------------------------------------------------

Ptr<RemoveSelf> RemoveSelf::create(bool cleanup) {
    return createWithInit<RemoveSelf>(cleanup);
}
bool RemoveSelf::init(bool cleanup) {
    cleanup_ = cleanup;
    return true;
}
Ptr<Action> RemoveSelf::clone() const {
    return create(cleanup_);
}
void RemoveSelf::update(float) {
    // Keep this last: with cleanup the removal also stops this action, so no member should be
    // needed afterwards.
    if (target_) target_->removeFromParentAndCleanup(cleanup_);
}

// ---- Callbacks -------------------------------------------------------------------------

Ptr<CallFunc> CallFunc::create(std::function<void()> func) {
    return createWithInit<CallFunc>(std::move(func));
}
// An empty function is accepted here; update then skips it.
bool CallFunc::init(std::function<void()> func) {
    func_ = std::move(func);
    return true;
}
Ptr<Action> CallFunc::clone() const {
    // Copies the function object, so values it captured are duplicated while captured pointers
    // still lead to the same objects.
    return create(func_);
}
void CallFunc::update(float) {
    // Calling an empty std::function would throw.
    if (!func_ || !target_) return;
    Ptr<CallFunc> keep(this);  // the function object must outlive its own call
    func_();
}

Ptr<CallFuncN> CallFuncN::create(std::function<void(Node*)> func) {
    return createWithInit<CallFuncN>(std::move(func));
}
bool CallFuncN::init(std::function<void(Node*)> func) {
    func_ = std::move(func);
    return true;
}
Ptr<Action> CallFuncN::clone() const {
    return create(func_);
}
void CallFuncN::update(float) {
    if (!func_ || !target_) return;
    // As in CallFunc, the callback may drop the last other reference to this action, which owns
    // func_.
    Ptr<CallFuncN> keep(this);
    func_(target_);
}

}  // namespace engine
