// Opacity, colour and visibility over time: FadeTo, FadeIn, FadeOut, TintTo, TintBy, Blink.
//
//   node->runAction(FadeIn::create(0.5f));              // from the current opacity to 255
//   node->runAction(TintTo::create(1, {255, 255, 0}));  // to yellow
//
// Values are rounded to the nearest 8-bit step and kept within 0..255; the last frame lands
// exactly on the target values.
#pragma once

#include <cstdint>

#include "engine/actions/Action.h"
#include "engine/base/Color.h"

namespace engine {

class FadeTo : public ActionInterval {
  public:
    static Ptr<FadeTo> create(float duration, uint8_t opacity);
    bool init(float duration, uint8_t opacity);
    Ptr<Action> clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;
    uint8_t getTargetOpacity() const { return to_; }

  protected:
    uint8_t to_ = 255;
    uint8_t from_ = 255;
};

/// Fades to 255 from whatever opacity the node has when it starts.
class FadeIn : public FadeTo {
  public:
    static Ptr<FadeIn> create(float duration);
    bool init(float duration) { return FadeTo::init(duration, 255); }
    Ptr<Action> clone() const override;
    /// A FadeOut of the same length.
    Ptr<Action> reverse() const override;
};

/// Fades to 0 from whatever opacity the node has when it starts.
class FadeOut : public FadeTo {
  public:
    static Ptr<FadeOut> create(float duration);
    bool init(float duration) { return FadeTo::init(duration, 0); }
    Ptr<Action> clone() const override;
    /// A FadeIn of the same length.
    Ptr<Action> reverse() const override;
};

class TintTo : public ActionInterval {
  public:
    static Ptr<TintTo> create(float duration, const Color3B& color);
    static Ptr<TintTo> create(float duration, uint8_t r, uint8_t g, uint8_t b);
    bool init(float duration, const Color3B& color);
    Ptr<Action> clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

  private:
    Color3B to_;
    Color3B from_;
};

/// Adds (dr, dg, db) to the colour the node has when it starts.
class TintBy : public ActionInterval {
  public:
    static Ptr<TintBy> create(float duration, int16_t dr, int16_t dg, int16_t db);
    bool init(float duration, int16_t dr, int16_t dg, int16_t db);
    Ptr<Action> clone() const override;
    Ptr<Action> reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

  private:
    int16_t delta_[3] = {0, 0, 0};
    Color3B from_;
};

/// Hides and shows the node `blinks` times, then gives it back the visibility it had when
/// the blinking started. Stopped early, it leaves the node as it is at that moment.
class Blink : public ActionInterval {
  public:
    static Ptr<Blink> create(float duration, int blinks);
    bool init(float duration, int blinks);
    Ptr<Action> clone() const override;
    Ptr<Action> reverse() const override { return clone(); }
    void startWithTarget(Node* target) override;
    void update(float t) override;

  private:
    int blinks_ = 1;
    bool wasVisible_ = true;
};

}  // namespace engine
