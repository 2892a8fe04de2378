#include "game/toolkit/ImageChange.h"

#include "engine/actions/DelayTime.h"
#include "engine/actions/Sequence.h"
#include "engine/media/Animation.h"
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
    auto picture = engine::Animation::create();
    picture->addSpriteFrameWithFile(file_);
    picture->setDelayPerUnit(0.1f);
    // A separate action of the target's own, so the swap happens even when the sequence that
    // holds this step is stopped meanwhile.
    target->runAction(engine::Sequence::create(engine::DelayTime::create(duration_),
                                               engine::Animate::create(picture)));
}
