/*
 * Implements three steps for action sequences. Each create() hands its values to init(), which
 * stores them and sets the duration; the effect itself happens in startWithTarget(). clone() goes
 * back through create() with the stored values, so a copy carries no running state such as a sound
 * id.
 */
#include "game/toolkit/ActionSteps.h"

#include "engine/audio/AudioEngine.h"
#include "engine/scene/Node.h"

using engine::Action;
using engine::AudioEngine;
using engine::Node;
using engine::Ptr;

// ---- SoundAction -----------------------------------------------------------------------

Ptr<SoundAction> SoundAction::create(const std::string& file, float duration, int loop) {
    return engine::createWithInit<SoundAction>(file, duration, loop);
}

bool SoundAction::init(const std::string& file, float duration, int loop) {
    file_ = file;
    loop_ = loop;
    return initWithDuration(duration);
}

Ptr<Action> SoundAction::clone() const {
    return create(file_, duration_, loop_);
}

Ptr<Action> SoundAction::reverse() const {
    return clone();
}

void SoundAction::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // The id is kept because stop() needs it to end this very sound.
    soundId_ = AudioEngine::instance().playEffect(file_, loop_ != 0, 1.0f, 0.0f, 1.0f);
}

// Stops by id rather than by file name, so the same effect started elsewhere is not the one
// addressed.
void SoundAction::stop() {
    AudioEngine::instance().stopEffect(soundId_);
    ActionInterval::stop();
}

// ---- ZorderChange ----------------------------------------------------------------------

Ptr<ZorderChange> ZorderChange::create(unsigned z) {
    return engine::createWithInit<ZorderChange>(z);
}

bool ZorderChange::init(unsigned z) {
    z_ = z;
    return initWithDuration(0);
}

Ptr<Action> ZorderChange::clone() const {
    return create(z_);
}

void ZorderChange::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // The value is stored unsigned but applied as an int: a z-order of -1 passed to create() is
    // held as 4294967295 and becomes -1 again here.
    target->setLocalZOrder(static_cast<int>(z_));
}

// ---- TagChange -------------------------------------------------------------------------

Ptr<TagChange> TagChange::create(unsigned tag) {
    return engine::createWithInit<TagChange>(tag);
}

bool TagChange::init(unsigned tag) {
    tag_ = tag;
    // With no duration there is nothing to do over time, so startWithTarget() does the whole job.
    return initWithDuration(0);
}

Ptr<Action> TagChange::clone() const {
    return create(tag_);
}

void TagChange::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    target->setTag(static_cast<int>(tag_));
}
