// Sprite: a node that shows an image, or a rectangle of one.
//
//   auto s = Sprite::create("ice.png");      // the whole image, anchor (0.5, 0.5)
//   s->setPosition(512, 384);
//   s->setFlippedX(true);
//   s->setTexture("ice_cracked.png");        // swap the picture
//
// The content size is the shown rectangle's size (the original size for a trimmed frame); a
// sprite made without an image has size 0 and draws nothing. A sprite given a rectangle but no
// texture (setTextureRect) draws that rectangle in its colour. A missing image file shows the
// texture cache's placeholder (64 x 64), so the game carries on.
//
// Texture rectangles are in texels, origin at the texture's top-left, y down (SpriteFrame.h).
// Drawing multiplies the texels by the displayed colour and opacity. The blend function
// follows the texture: straight alpha (SrcAlpha, OneMinusSrcAlpha) for ordinary images,
// premultiplied (One, OneMinusSrcAlpha) for premultiplied ones such as render targets, where
// the tint's colour is multiplied by the opacity too; setBlendFunc overrides it for good.
#pragma once

#include <string>

#include "engine/actions/Flippable.h"
#include "engine/media/SpriteFrame.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/scene/Node.h"

namespace engine {

class Sprite : public Node, public Flippable {
  public:
    /// No image: size 0, draws nothing.
    static Ptr<Sprite> create();
    /// The whole of an image file (through the texture cache).
    static Ptr<Sprite> create(const std::string& file);
    /// A rectangle (texels, top-left origin) of an image file.
    static Ptr<Sprite> create(const std::string& file, const Rect& rect);
    static Ptr<Sprite> createWithTexture(Ptr<Texture> texture);
    static Ptr<Sprite> createWithTexture(Ptr<Texture> texture, const Rect& rect,
                                         bool rotated = false);
    static Ptr<Sprite> createWithSpriteFrame(Ptr<SpriteFrame> frame);
    /// A frame from the sprite frame cache (an image file of that name if none was added).
    static Ptr<Sprite> createWithSpriteFrameName(const std::string& name);

    bool init() override;
    bool initWithTexture(Ptr<Texture> texture, const Rect& rect, bool rotated);
    bool initWithSpriteFrame(Ptr<SpriteFrame> frame);

    // ---- Picture -----------------------------------------------------------------------
    /// Shows the whole of another image file.
    void setTexture(const std::string& file);
    /// Shows another texture. A sprite that showed all of its old texture (or had none)
    /// shows all of the new one; otherwise the rectangle stays as it was.
    void setTexture(Ptr<Texture> texture);
    Texture* getTexture() const { return texture_.get(); }
    /// Shows `rect` of the texture; the content size becomes the rectangle's size.
    void setTextureRect(const Rect& rect);
    void setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize);
    const Rect& getTextureRect() const { return rect_; }
    bool isTextureRectRotated() const { return rotated_; }
    /// Shows a frame (texture, rectangle, trim). Null is ignored.
    void setSpriteFrame(Ptr<SpriteFrame> frame);
    /// Shows a frame from the sprite frame cache.
    void setSpriteFrame(const std::string& name);
    void setDisplayFrame(Ptr<SpriteFrame> frame) { setSpriteFrame(std::move(frame)); }
    /// What the sprite shows now, as a frame (a new object each call).
    Ptr<SpriteFrame> getSpriteFrame() const;
    /// True when the sprite shows exactly `frame`'s texture and rectangle.
    bool isFrameDisplayed(const SpriteFrame* frame) const;

    // ---- Look --------------------------------------------------------------------------
    /// Mirrors the picture left to right (the node's transform and box stay as they are).
    void setFlippedX(bool flipped) override {
        flippedX_ = flipped;
        texCoordsDirty_ = true;
    }
    /// Mirrors the picture top to bottom.
    void setFlippedY(bool flipped) override {
        flippedY_ = flipped;
        texCoordsDirty_ = true;
    }
    bool isFlippedX() const override { return flippedX_; }
    bool isFlippedY() const override { return flippedY_; }
    void setBlendFunc(const BlendFunc& blend);
    const BlendFunc& getBlendFunc() const { return blend_; }
    /// Channels this sprite may write (all by default).
    void setColorMask(const ColorMask& mask) { mask_ = mask; }
    const ColorMask& getColorMask() const { return mask_; }

    void draw(Renderer& renderer, const VisitState& self) override;

  private:
    void updateDefaultBlend();
    /// texCoords_ from the texture, the rectangle, its turn and the flips.
    void updateTexCoords();

    Ptr<Texture> texture_;
    Rect rect_;
    Vec2 frameOffset_;
    BlendFunc blend_ = BlendFunc::alphaNonPremultiplied();
    ColorMask mask_;
    bool rotated_ = false;
    bool flippedX_ = false, flippedY_ = false;
    bool blendChosen_ = false;
    // The quad's texture coordinates in its corner order (bottom-left, bottom-right, top-left,
    // top-right as shown), worked out again only after the picture or a flip changed.
    bool texCoordsDirty_ = true;
    Vec2 texCoords_[4];
};

}  // namespace engine
