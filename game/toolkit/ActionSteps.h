// The game's own steps for action sequences: a timed sound, an instant z-order change and an
// instant tag change (the delayed picture swap, ImageChange, has its own header).
//
//   card->runAction(engine::Sequence::create(
//       SoundAction::create("MATCH THE IMAGES AS PER THE SEASONS .mp3", 3.47f, 0),
//       ZorderChange::create(5), ImageChange::create("card_open.png", 0.5f),
//       engine::CallFunc::create([this] { next(); })));
//
// Each is an interval action, so it takes its place in a Sequence, Spawn or Repeat like any
// engine action. Steps without a duration (ZorderChange, TagChange) take effect where they stand
// and take no time. A sequence stops each step when it moves past it: a SoundAction's sound
// lasts at most the step's duration (a 0.2 s step cuts a 3 s sound after 0.2 s).
#pragma once

#include <string>

#include "engine/actions/Action.h"

/// Plays a sound effect for the length of the step: started when the step starts (looping when
/// `loop` is not 0, pitch 1, pan 0, gain 1), stopped when the step stops.
class SoundAction : public engine::ActionInterval {
  public:
    static engine::Ptr<SoundAction> create(const std::string& file, float duration, int loop);
    bool init(const std::string& file, float duration, int loop);

    /// A new step with the same file, duration and loop value.
    engine::Ptr<engine::Action> clone() const override;
    /// The same as clone(): a sound has no reverse.
    engine::Ptr<engine::Action> reverse() const override;
    void startWithTarget(engine::Node* target) override;
    void stop() override;
    void update(float) override {}

    const std::string& getFileName() const { return file_; }
    /// The id of the sound this step played (0 before it started).
    unsigned getID() const { return soundId_; }
    /// The loop value it was made with.
    int getIDD() const { return loop_; }

  private:
    std::string file_;
    int loop_ = 0;
    unsigned soundId_ = 0;
};

/// Sets the target's z-order among its siblings, at once.
class ZorderChange : public engine::ActionInterval {
  public:
    static engine::Ptr<ZorderChange> create(unsigned z);
    bool init(unsigned z);

    engine::Ptr<engine::Action> clone() const override;
    void startWithTarget(engine::Node* target) override;
    void update(float) override {}

    unsigned getZOrder() const { return z_; }

  private:
    unsigned z_ = 0;
};

/// Sets the target's tag, at once.
class TagChange : public engine::ActionInterval {
  public:
    static engine::Ptr<TagChange> create(unsigned tag);
    bool init(unsigned tag);

    engine::Ptr<engine::Action> clone() const override;
    void startWithTarget(engine::Node* target) override;
    void update(float) override {}

    unsigned getTagValue() const { return tag_; }

  private:
    unsigned tag_ = 0;
};
