// ProgressTimer: shows part of a sprite, as a bar that grows with a percentage.
//
//   auto bar = ProgressTimer::create(Sprite::create("rainbow.png"));
//   bar->setType(ProgressTimer::Type::Bar);
//   bar->setMidpoint({0, 1});
//   bar->setBarChangeRate({1, 0});   // grows along x only: fills from the left edge
//   bar->setPercentage(50);          // the left half shows
//
// The shown part is a rectangle of the sprite. Along an axis with change rate 1 its length is
// the percentage of the sprite's; with rate 0 the whole length shows (rates between mix the
// two). The rectangle is centred on the midpoint (0..1 of the sprite, y up) and pushed back
// inside the sprite when it would stick out, so a midpoint of 0 grows from the left (or bottom)
// edge, 1 from the right (or top), 0.5 from the middle out.
//
// The timer draws the sprite it was given (which is not added to the tree) with the sprite's
// picture, flips, blend and colour, times the timer's own displayed colour and opacity. Its
// content size is the sprite's and its anchor (0.5, 0.5). A progress action drives it through
// setPercentage.
#pragma once

#include "engine/actions/PercentageTarget.h"
#include "engine/media/Sprite.h"

namespace engine {

class ProgressTimer : public Node, public PercentageTarget {
  public:
    enum class Type { Bar };

    /// Null when `sprite` is null.
    static Ptr<ProgressTimer> create(Ptr<Sprite> sprite);
    using Node::init;
    bool init(Ptr<Sprite> sprite);

    void setType(Type type) { type_ = type; }
    Type getType() const { return type_; }
    /// Clamped to 0..100.
    void setPercentage(float percentage) override;
    float getPercentage() const override { return percentage_; }
    void setMidpoint(const Vec2& midpoint);
    const Vec2& getMidpoint() const { return midpoint_; }
    void setBarChangeRate(const Vec2& rate);
    const Vec2& getBarChangeRate() const { return rate_; }
    void setSprite(Ptr<Sprite> sprite);
    Sprite* getSprite() const { return sprite_.get(); }

    /// The shown part as fractions of the sprite (0..1 on each axis, y up).
    Rect visibleFraction() const;

    void draw(Renderer& renderer, const VisitState& self) override;

  private:
    Ptr<Sprite> sprite_;
    Type type_ = Type::Bar;
    float percentage_ = 0;
    Vec2 midpoint_{0.5f, 0.5f};
    Vec2 rate_{1, 1};
};

}  // namespace engine
