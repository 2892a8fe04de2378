// SpriteFrame: one picture a sprite can show: a texture and the rectangle of it to use.
//
// The rectangle is in texels with its origin at the texture's top-left corner, y down (the
// way image editors and atlas files count). A rotated frame is stored in its texture turned
// 90 degrees clockwise, as atlas packers do: it occupies rect.height x rect.width texels there
// and shows upright. A trimmed frame (transparent margins cut away) keeps its original size
// and the offset of the trimmed rectangle's centre from the original's centre (y up).
#pragma once

#include <string>

#include "engine/base/Math.h"
#include "engine/base/Ref.h"
#include "engine/render/Texture.h"

namespace engine {

class SpriteFrame : public Ref {
  public:
    /// The whole texture. Null when `texture` is.
    static Ptr<SpriteFrame> createWithTexture(Ptr<Texture> texture);
    /// A rectangle of the texture (see the header for the conventions). The original size
    /// defaults to the rectangle's size.
    static Ptr<SpriteFrame> createWithTexture(Ptr<Texture> texture, const Rect& rect,
                                              bool rotated = false, const Vec2& offset = {},
                                              const Size& originalSize = {});
    /// The whole of an image file, through the texture cache (a placeholder when it is bad).
    static Ptr<SpriteFrame> create(const std::string& file);
    static Ptr<SpriteFrame> create(const std::string& file, const Rect& rect);

    Texture* getTexture() const { return texture_.get(); }
    const Rect& getRect() const { return rect_; }
    bool isRotated() const { return rotated_; }
    const Vec2& getOffset() const { return offset_; }
    const Size& getOriginalSize() const { return originalSize_; }

  private:
    SpriteFrame() = default;

    Ptr<Texture> texture_;
    Rect rect_;
    bool rotated_ = false;
    Vec2 offset_;
    Size originalSize_;
};

}  // namespace engine
