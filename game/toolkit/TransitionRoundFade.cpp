#include "game/toolkit/TransitionRoundFade.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "engine/actions/InstantActions.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/TransformActions.h"
#include "engine/core/Director.h"
#include "engine/media/Label.h"
#include "engine/media/Sprite.h"

using engine::BlendFactor;
using engine::Ptr;
using engine::Vec2;

namespace {

// Labels' glyphs are drawn ahead once the disc is down to this scale, and this many texels of
// them a frame (at least one label).
constexpr float kDrawAheadFromScale = 3.5f;
constexpr float kDrawAheadTexelsPerFrame = 32 * 1024;

// Draws the glyphs of labels under `node` that are to be shown (visible all the way up) and
// still wait for them, until `budget` texels are spent; false once the budget has run out.
bool drawGlyphsAhead(engine::Node& node, float& budget) {
    if (!node.isVisible()) return true;
    if (auto* label = dynamic_cast<engine::Label*>(&node); label && label->hasGlyphsToDraw()) {
        if (budget <= 0) return false;
        const engine::Size size = label->getContentSize();
        budget -= size.width * size.height;
        label->getTexture();
    }
    for (const Ptr<engine::Node>& child : node.getChildren())
        if (!drawGlyphsAhead(*child, budget)) return false;
    return true;
}

// The mask: the disc keeps what is drawn under it (the destination times the disc's alpha) and
// turns the rest of its square black; beyond the square it draws black up to far past the
// window's edges.
class IrisMask : public engine::Sprite {
  public:
    static Ptr<IrisMask> create(const std::string& file) {
        auto mask = engine::createWithInit<IrisMask>();
        mask->setTexture(file);
        mask->setBlendFunc({BlendFactor::Zero, BlendFactor::SrcAlpha});
        return mask;
    }

    void draw(engine::Renderer& renderer, const engine::VisitState& self) override {
        // Wide open, the disc's opaque middle covers the whole window, where the canvas times
        // an alpha of 255 stays as it is: the disc is left out (its square's corners and all
        // beyond lie outside the window). Smaller, the software renderer leaves its opaque
        // middle out by itself.
        if (!opaqueOverTheWindow(self)) Sprite::draw(renderer, self);
        const engine::Size size = getContentSize();
        const Vec2 a = self.world.apply({0, 0});
        const Vec2 b = self.world.apply({size.width, size.height});
        const float x0 = std::min(a.x, b.x), x1 = std::max(a.x, b.x);
        const float y0 = std::min(a.y, b.y), y1 = std::max(a.y, b.y);
        const engine::Size win = engine::Director::instance().getWinSize();
        const float far = 4 * std::max(win.width, win.height);
        blackRect(renderer, -far, -far, x0, far);  // left
        blackRect(renderer, x1, -far, far, far);   // right
        blackRect(renderer, x0, -far, x1, y0);     // below
        blackRect(renderer, x0, y1, x1, far);      // above
    }

  private:
    // Whether every window pixel would sample only texels of alpha 255 of the disc.
    bool opaqueOverTheWindow(const engine::VisitState& self) {
        const engine::Texture* texture = getTexture();
        const engine::Size size = getContentSize();
        if (!texture || self.opacity < 1.0f || !(size == texture->getContentSize())) return false;
        if (texture->getId() != radiusOf_ || texture->getVersion() != radiusVersion_) {
            opaqueRadius_ = opaqueRadius(*texture);
            radiusOf_ = texture->getId();
            radiusVersion_ = texture->getVersion();
        }
        // Window distances in texels, by the smaller of the two scales (the longer distance).
        const Vec2 o = self.world.apply({0, 0});
        const float unitsPerTexel = std::min((self.world.apply({1, 0}) - o).length(),
                                             (self.world.apply({0, 1}) - o).length());
        if (!(unitsPerTexel > 0)) return false;
        const Vec2 c = self.world.apply({size.width / 2, size.height / 2});
        const engine::Size win = engine::Director::instance().getWinSize();
        const float dx = std::max(std::abs(c.x), std::abs(win.width - c.x));
        const float dy = std::max(std::abs(c.y), std::abs(win.height - c.y));
        // A smooth sample reads the four texels around its point, each within 1.5 texels of it.
        return std::hypot(dx, dy) / unitsPerTexel + 2 < opaqueRadius_;
    }

    // How far from its centre the texture is opaque all round: the distance to the nearest
    // texel centre whose alpha is below 255.
    static float opaqueRadius(const engine::Texture& texture) {
        const int w = texture.getPixelsWide(), h = texture.getPixelsHigh();
        const uint8_t* texel = texture.getPixels().data();
        float nearest = std::numeric_limits<float>::infinity();
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x, texel += 4)
                if (texel[3] < 255)
                    nearest =
                        std::min(nearest, std::hypot(x + 0.5f - w / 2.0f, y + 0.5f - h / 2.0f));
        return nearest;
    }

    void blackRect(engine::Renderer& renderer, float x0, float y0, float x1, float y1) const {
        if (x1 <= x0 || y1 <= y0) return;
        const Vec2 corners[4] = {{x0, y0}, {x1, y0}, {x0, y1}, {x1, y1}};
        renderer.addQuad(nullptr, corners, 0, 0, 1, 1, engine::Color4B(0, 0, 0, 255),
                         engine::BlendFunc::disable(), engine::ColorMask{}, getGlobalZOrder());
    }

    float opaqueRadius_ = 0;
    uint64_t radiusOf_ = 0, radiusVersion_ = 0;  // the texture it was found for
};

}  // namespace

Ptr<TransitionRoundFade> TransitionRoundFade::create(float duration, Ptr<engine::Scene> scene) {
    return engine::createWithInit<TransitionRoundFade>(duration, std::move(scene));
}

engine::Sprite* TransitionRoundFade::getMask() const {
    return dynamic_cast<engine::Sprite*>(getChildByTag(kMaskTag));
}

void TransitionRoundFade::onEnter() {
    TransitionScene::onEnter();
    getInScene()->setVisible(false);
    if (getMask()) return;
    const engine::Size win = engine::Director::instance().getWinSize();
    auto mask = IrisMask::create(kMaskImage);
    mask->setPosition(win.width / 2, win.height / 2);
    mask->setScale(kOpenScale);
    addChild(mask, kMaskZ, kMaskTag);
    const float half = getDuration() / 2;
    mask->runAction(engine::Sequence::create(
        engine::ScaleTo::create(half, 1.0f), engine::CallFunc::create([this] { hideOutShowIn(); }),
        engine::ScaleTo::create(half, kOpenScale), engine::CallFunc::create([this] { finish(); })));
    scheduleUpdate();
}

void TransitionRoundFade::update(float /*dt*/) {
    engine::Scene* in = getInScene();
    if (!in || in->isVisible()) {
        unscheduleUpdate();  // shown: whatever is left is drawn as it comes
        return;
    }
    const engine::Sprite* mask = getMask();
    if (!mask || mask->getScale() > kDrawAheadFromScale) return;
    // The scene itself is hidden until the swap: what is under it is what will show. Labels
    // are looked for every frame until then (a timer of the scene may change a text).
    float budget = kDrawAheadTexelsPerFrame;
    for (const Ptr<engine::Node>& child : in->getChildren())
        if (!drawGlyphsAhead(*child, budget)) return;
}
