// BlackStrip: the empty top layer every scene adds at z 10000.
//
// It holds one sprite without an image at design (512, 45), scale (fx, fy), and draws nothing
// the child can see. It takes part in input only by listening: a keyboard listener that does
// nothing, and a one-by-one touch listener that records the touch point and never swallows.
#pragma once

#include "engine/input/EventListener.h"
#include "engine/input/Layer.h"

namespace engine {
class Sprite;
}

class BlackStrip : public engine::Layer {
  public:
    static engine::Ptr<BlackStrip> create();
    bool init() override;

    /// The strip's sprite (no image, size 0).
    engine::Sprite* getStrip() const { return strip_; }
    /// The last touch the strip heard, in its own space.
    engine::Vec2 getTouchPoint() const { return touchPoint_; }

  private:
    engine::Sprite* strip_ = nullptr;
    engine::Vec2 touchPoint_;
};
