#include "game/toolkit/ImageChange.h"

#include "engine/actions/DelayTime.h"
#include "engine/actions/Sequence.h"
#include "engine/media/Animation.h"
#include "engine/media/Sprite.h"
#include "engine/scene/Node.h"

using engine::Action;
using engine::Ptr;

Ptr<ImageChange> ImageChange::create(const std::string& file, float delay) {
    return engine::createWithInit<ImageChange>(file, delay);
}

Ptr<ImageChange> ImageChange::create(const std::string& file) {
    return create(file, 0);
}

bool ImageChange::init(const std::string& file, float delay) {
    file_ = file;
    return initWithDuration(delay);
}

Ptr<Action> ImageChange::clone() const {
    return create(file_, duration_);
}

void ImageChange::startWithTarget(engine::Node* target) {
    ActionInterval::startWithTarget(target);
    // A step of a repeated sequence starts again every round: the one-frame animation and the
    // swap are made the first time and run again while the last swap has ended.
    if (!picture_) {
        picture_ = engine::Animation::create();
        picture_->addSpriteFrameWithFile(file_);
        picture_->setDelayPerUnit(0.1f);
    }
    // A separate action of the target's own, so the swap happens even when the sequence that
    // holds this step is stopped meanwhile (then it may still run when the step starts again,
    // and the step makes another).
    if (!swap_ || swap_->isRunning())
        swap_ = engine::Sequence::create(engine::DelayTime::create(duration_),
                                         engine::Animate::create(picture_));
    target->runAction(swap_);
}

void ImageChange::stop() {
    // An action run from inside the frame's action update is first stepped a frame later, so the
    // separate swap may still be waiting when this step ends: show the image now, before the next
    // step starts, and end the swap so that it cannot overwrite what that step shows.
    if (target_ && isDone() && swap_ && swap_->isRunning()) {
        target_->stopAction(swap_.get());
        auto* sprite = dynamic_cast<engine::Sprite*>(target_);
        if (sprite && !picture_->getFrames().empty())
            sprite->setSpriteFrame(picture_->getFrames().front().frame);
    }
    ActionInterval::stop();
}
