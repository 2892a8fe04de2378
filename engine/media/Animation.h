// Animation and Animate: flip-book animation of a sprite.
//
//   auto anim = Animation::create();
//   for (int i = 1; i <= 71; ++i)
//   anim->addSpriteFrameWithFile(formatString("fountain_animate_%d.png", i));
//   anim->setDelayPerUnit(0.1f);
//   sprite->runAction(RepeatForever::create(Animate::create(anim)));
//
// An Animation is a list of frames, each shown for its delay units times the delay per unit,
// played `loops` times. Animate is the timed action that plays it on a sprite: frame i appears
// when the elapsed time reaches the sum of the delays before it, so the first frame shows at
// the action's first step. When the action ends (or is stopped) the sprite keeps the last frame
// shown, unless the animation asks to restore the original frame, which the sprite showed when
// the action started.
//
// A one-frame animation is the way to swap a sprite's picture at a given time: the new image
// appears at the action's first step and stays (restoreOriginalFrame is false by default).
// Animate on a node that is not a sprite does nothing.
#pragma once

#include <string>
#include <vector>

#include "engine/actions/Action.h"
#include "engine/media/SpriteFrame.h"

namespace engine {

struct AnimationFrame {
    Ptr<SpriteFrame> frame;
    float delayUnits = 1;
};

class Animation : public Ref {
  public:
    static Ptr<Animation> create();
    /// Frames of one unit each.
    static Ptr<Animation> createWithSpriteFrames(const std::vector<Ptr<SpriteFrame>>& frames,
                                                 float delayPerUnit, unsigned loops = 1);

    void addSpriteFrame(Ptr<SpriteFrame> frame, float delayUnits = 1);
    /// A frame of the whole image file (through the texture cache).
    void addSpriteFrameWithFile(const std::string& file);
    const std::vector<AnimationFrame>& getFrames() const { return frames_; }

    void setDelayPerUnit(float seconds) { delayPerUnit_ = seconds > 0 ? seconds : 0; }
    float getDelayPerUnit() const { return delayPerUnit_; }
    /// Plays this many times (0 is taken as 1).
    void setLoops(unsigned loops) { loops_ = loops == 0 ? 1 : loops; }
    unsigned getLoops() const { return loops_; }
    void setRestoreOriginalFrame(bool restore) { restoreOriginalFrame_ = restore; }
    bool getRestoreOriginalFrame() const { return restoreOriginalFrame_; }

    float getTotalDelayUnits() const;
    /// One loop's duration: total delay units times the delay per unit.
    float getDuration() const { return getTotalDelayUnits() * delayPerUnit_; }

    /// A copy with the frames in reverse order.
    Ptr<Animation> reversed() const;

  private:
    std::vector<AnimationFrame> frames_;
    float delayPerUnit_ = 0;
    unsigned loops_ = 1;
    bool restoreOriginalFrame_ = false;
};

class Animate : public ActionInterval {
  public:
    /// Null when `animation` is null.
    static Ptr<Animate> create(Ptr<Animation> animation);
    Animation* getAnimation() const { return animation_.get(); }

    Ptr<Action> clone() const override;
    Ptr<Action> reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

  private:
    Ptr<Animation> animation_;
    std::vector<float> splitTimes_;  // start of each frame as a fraction of one loop
    size_t nextFrame_ = 0;
    unsigned executedLoops_ = 0;
    Ptr<SpriteFrame> originalFrame_;
};

}  // namespace engine
