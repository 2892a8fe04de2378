/*
 * Stores flip-book frames with their delays and plays them on a sprite as a timed action.
 * Animate::create() turns the delays into start fractions of one loop; update() then maps the
 * action's progress to a loop and a place inside it, and shows the frames that have come due.
 * nextFrame_ and executedLoops_ carry the position from step to step, so startWithTarget() resets
 * them before a new run.
 */
#include "engine/media/Animation.h"

#include <cmath>

#include "engine/media/Sprite.h"

namespace engine {

Ptr<Animation> Animation::create() {
    return makeRef<Animation>();
}

Ptr<Animation> Animation::createWithSpriteFrames(const std::vector<Ptr<SpriteFrame>>& frames,
                                                 float delayPerUnit, unsigned loops) {
    Ptr<Animation> a = create();
    for (const auto& f : frames)
        a->addSpriteFrame(f);
    a->setDelayPerUnit(delayPerUnit);
    a->setLoops(loops);
    return a;
}

void Animation::addSpriteFrame(Ptr<SpriteFrame> frame, float delayUnits) {
    // Null frames are dropped; a negative or NaN delay becomes 0.
    if (frame) frames_.push_back({std::move(frame), delayUnits > 0 ? delayUnits : 0});
}

void Animation::addSpriteFrameWithFile(const std::string& file) {
    addSpriteFrame(SpriteFrame::create(file));
}

float Animation::getTotalDelayUnits() const {
    float total = 0;
    for (const auto& f : frames_)
        total += f.delayUnits;
    return total;
}

Ptr<Animation> Animation::reversed() const {
    Ptr<Animation> a = create();
    a->frames_.assign(frames_.rbegin(), frames_.rend());
    a->delayPerUnit_ = delayPerUnit_;
    a->loops_ = loops_;
    a->restoreOriginalFrame_ = restoreOriginalFrame_;
    return a;
}

Ptr<Animate> Animate::create(Ptr<Animation> animation) {
    if (!animation) return nullptr;
    Ptr<Animate> a(new Animate());
    // With delays 1, 1 and 2, 0.5 s per unit and 2 loops, the duration is 4 * 0.5 * 2 = 4 s and
    // the split times are 0, 0.25 and 0.5.
    a->initWithDuration(animation->getDuration() * static_cast<float>(animation->getLoops()));
    const float total = animation->getTotalDelayUnits();
    float acc = 0;
    for (const auto& f : animation->getFrames()) {
        // Entry i belongs to frame i. When the delays add up to 0, the starts are all 0 and
        // nothing is divided by zero.
        a->splitTimes_.push_back(total > 0 ? acc / total : 0);
        acc += f.delayUnits;
    }
    a->animation_ = std::move(animation);
    return a;
}

Ptr<Action> Animate::clone() const {
    Ptr<Animate> a = create(animation_);
    a->setTag(getTag());
    return a;
}

Ptr<Action> Animate::reverse() const {
    return create(animation_->reversed());
}

void Animate::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    nextFrame_ = 0;
    executedLoops_ = 0;
    originalFrame_.reset();
    if (animation_->getRestoreOriginalFrame())
        if (auto* sprite = dynamic_cast<Sprite*>(target)) originalFrame_ = sprite->getSpriteFrame();
}

void Animate::stop() {
    // Comes before the base stop(), because the restore needs target_.
    if (animation_->getRestoreOriginalFrame() && originalFrame_)
        if (auto* sprite = dynamic_cast<Sprite*>(target_)) sprite->setSpriteFrame(originalFrame_);
    originalFrame_.reset();
    ActionInterval::stop();
}

void Animate::update(float t) {
    auto* sprite = dynamic_cast<Sprite*>(target_);
    const auto& frames = animation_->getFrames();
    if (!sprite || frames.empty()) return;
    // Progress within the current loop; a new loop starts again from the first frame.
    float local = t;
    const unsigned loops = animation_->getLoops();
    // The end is handled apart: t = 1 would scale to loop number `loops`, one past the last.
    if (t < 1.0f) {
        // With 3 loops, t = 0.5 scales to 1.5: loop 1, local 0.5.
        const float scaled = t * static_cast<float>(loops);
        const auto loop = static_cast<unsigned>(scaled);
        if (loop > executedLoops_) {
            nextFrame_ = 0;
            executedLoops_ = loop;
        }
        local = scaled - static_cast<float>(loop);
    } else if (executedLoops_ + 1 < loops) {
        // The action ends inside a loop it never reached: play that loop's frames out.
        nextFrame_ = 0;
        executedLoops_ = loops - 1;
    }
    // A frame whose start falls on this very step shows now, not a step later because of
    // rounding in the sum of frame times.
    constexpr float kSlack = 1e-5f;
    // A long step can pass several starts; the frames are set in order and the last one due stays
    // visible.
    for (size_t i = nextFrame_; i < frames.size(); ++i) {
        if (splitTimes_[i] > local + kSlack) break;
        sprite->setSpriteFrame(frames[i].frame);
        nextFrame_ = i + 1;
    }
}

}  // namespace engine
