/*
 * Draws a rectangle cut out of a sprite that the timer holds itself and draws without visiting it.
 * The setters only clamp and store their values, so they may be called in any order. draw() works
 * the shown part out afresh each time through visibleFraction(), maps its corners to world
 * positions and texture coordinates, and gives the renderer two triangles.
 */
#include "engine/media/ProgressTimer.h"

#include <algorithm>

namespace engine {

Ptr<ProgressTimer> ProgressTimer::create(Ptr<Sprite> sprite) {
    if (!sprite) return nullptr;
    return createWithInit<ProgressTimer>(std::move(sprite));
}

bool ProgressTimer::init(Ptr<Sprite> sprite) {
    if (!Node::init()) return false;
    setAnchorPoint({0.5f, 0.5f});
    setSprite(std::move(sprite));
    return true;
}

void ProgressTimer::setSprite(Ptr<Sprite> sprite) {
    sprite_ = std::move(sprite);
    // The size is taken from the sprite at this moment; if the sprite's rectangle changes later,
    // call setSprite() again to pick up the new size.
    setContentSize(sprite_ ? sprite_->getContentSize() : Size());
}

void ProgressTimer::setPercentage(float percentage) {
    percentage_ = std::clamp(percentage, 0.0f, 100.0f);
}

void ProgressTimer::setMidpoint(const Vec2& m) {
    midpoint_ = {std::clamp(m.x, 0.0f, 1.0f), std::clamp(m.y, 0.0f, 1.0f)};
}

void ProgressTimer::setBarChangeRate(const Vec2& r) {
    rate_ = {std::clamp(r.x, 0.0f, 1.0f), std::clamp(r.y, 0.0f, 1.0f)};
}

Rect ProgressTimer::visibleFraction() const {
    const float p = percentage_ / 100.0f;
    auto axis = [p](float mid, float rate, float& lo, float& hi) {
        // The part not governed by the rate always shows and the rest grows with p: at 50 percent,
        // rate 1 gives 0.5, rate 0.5 gives 0.5 + 0.25 = 0.75, and rate 0 gives 1.
        const float length = (1 - rate) + p * rate;
        lo = mid - length / 2;
        hi = mid + length / 2;
        // Sticking out moves the range without shortening it: midpoint 0 with length 0.5 starts as
        // -0.25 to 0.25 and becomes 0 to 0.5.
        if (lo < 0) {
            hi -= lo;
            lo = 0;
        }
        if (hi > 1) {
            lo -= hi - 1;
            hi = 1;
        }
        lo = std::max(lo, 0.0f);
    };
    float x0, x1, y0, y1;
    axis(midpoint_.x, rate_.x, x0, x1);
    axis(midpoint_.y, rate_.y, y0, y1);
    return {x0, y0, x1 - x0, y1 - y0};
}

void ProgressTimer::draw(Renderer& renderer, const VisitState& self) {
    if (!sprite_ || !sprite_->getTexture()) return;
    const Rect f = visibleFraction();
    if (f.isEmpty()) return;
    const Texture* tex = sprite_->getTexture();
    const Rect& r = sprite_->getTextureRect();
    const Size size = getContentSize();

    const BlendFunc blend = sprite_->getBlendFunc();
    const Color3B sc = sprite_->getColor();
    const float alpha = self.opacity * (sprite_->getOpacity() / 255.0f);
    // A source factor of One means the blend expects colours already multiplied by alpha, so the
    // tint is scaled here; other blends get the plain tint.
    const float k = blend.src == BlendFactor::One ? alpha : 1.0f;
    const Color4B color =
        Color4F(self.color.r * sc.r / 255.0f * k, self.color.g * sc.g / 255.0f * k,
                self.color.b * sc.b / 255.0f * k, alpha)
            .toColor4B();

    // Corner (fx, fy) of the sprite, y up, to its texture coordinate (rotated rectangles of
    // atlases are not used with bars).
    const float tw = static_cast<float>(tex->getPixelsWide());
    const float th = static_cast<float>(tex->getPixelsHigh());
    // A flip mirrors what is sampled, not where the bar lies: with a horizontal flip, the left
    // half of the bar shows the right half of the texture rectangle. 1 - fy turns the upward y
    // into the downward one of texels.
    auto texCoord = [&](float fx, float fy) {
        if (sprite_->isFlippedX()) fx = 1 - fx;
        if (sprite_->isFlippedY()) fy = 1 - fy;
        return Vec2{(r.origin.x + fx * r.size.width) / tw,
                    (r.origin.y + (1 - fy) * r.size.height) / th};
    };
    const float fx0 = f.getMinX(), fx1 = f.getMaxX(), fy0 = f.getMinY(), fy1 = f.getMaxY();
    const AffineTransform& m = self.world;
    const Vertex v[4] = {
        {m.apply({fx0 * size.width, fy0 * size.height}), texCoord(fx0, fy0), color},
        {m.apply({fx1 * size.width, fy0 * size.height}), texCoord(fx1, fy0), color},
        {m.apply({fx0 * size.width, fy1 * size.height}), texCoord(fx0, fy1), color},
        {m.apply({fx1 * size.width, fy1 * size.height}), texCoord(fx1, fy1), color}};
    static constexpr uint16_t idx[6] = {0, 1, 2, 2, 1, 3};
    renderer.addTriangles(tex, v, idx, blend, sprite_->getColorMask(), getGlobalZOrder());
}

}  // namespace engine
