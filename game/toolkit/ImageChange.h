// ImageChange: a step of an action sequence that swaps a sprite's picture when its delay ends.
//
//   card->runAction(engine::Sequence::create(ImageChange::create("card_open.png", 0.5f),
//                                            engine::CallFunc::create([this] { reveal(); })));
//
// The picture changes at the moment the step ends and the next one starts.
#pragma once

#include <string>

#include "engine/actions/Action.h"
#include "engine/media/Animation.h"

/// Swaps a sprite's picture when the step's delay ends. Starting the step starts, as a separate
/// action on the target, a wait of `delay` and then a one-frame animation of `file` (0.1 s per
/// frame): from then on the sprite shows that image (the old frame is not put back). When the
/// step itself reaches its end it shows the image at once and ends that separate action, so
/// the step after it sees the new picture, and what that step shows is not overwritten a frame
/// later. Stopped before its end (its sequence is stopped), it leaves the separate action to
/// make the swap on time.
class ImageChange : public engine::ActionInterval {
  public:
    static engine::Ptr<ImageChange> create(const std::string& file, float delay);
    /// No delay: the picture changes where the step stands in its sequence (run on its own, at
    /// the next frame).
    static engine::Ptr<ImageChange> create(const std::string& file);
    bool init(const std::string& file, float delay);

    engine::Ptr<engine::Action> clone() const override;
    void startWithTarget(engine::Node* target) override;
    void update(float) override {}
    void stop() override;

    const std::string& getFileName() const { return file_; }

  private:
    std::string file_;
    engine::Ptr<engine::Animation> picture_;  // the one-frame animation of `file_`
    engine::Ptr<engine::Action> swap_;        // the separate action on the target
};
