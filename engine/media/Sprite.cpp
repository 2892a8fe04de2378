/*
 * Shows a rectangle of a texture as one quad. Every change of picture ends in setTextureRect(),
 * which sets the content size and marks the texture coordinates as stale, and draw() works them
 * out again only when they are. The blend function follows the texture until setBlendFunc() is
 * called. Frames add a turn and a trim offset, which updateTexCoords() and draw() respectively
 * take into account.
 */
#include "engine/media/Sprite.h"

#include "engine/media/SpriteFrameCache.h"
#include "engine/media/TextureCache.h"

namespace engine {
namespace {
Rect wholeTexture(const Texture* t) {
    if (!t) return {};
    const Size s = t->getContentSize();
    return {0, 0, s.width, s.height};
}
}  // namespace

Ptr<Sprite> Sprite::create() {
    return createWithInit<Sprite>();
}

Ptr<Sprite> Sprite::create(const std::string& file) {
    return createWithTexture(TextureCache::instance().addImage(file));
}

Ptr<Sprite> Sprite::create(const std::string& file, const Rect& rect) {
    Ptr<Texture> t = TextureCache::instance().addImage(file);
    // A rectangle of a placeholder makes no sense: show the whole placeholder.
    if (t->isPlaceholder()) return createWithTexture(t);
    return createWithTexture(t, rect);
}

Ptr<Sprite> Sprite::createWithTexture(Ptr<Texture> texture) {
    const Rect r = wholeTexture(texture.get());
    return createWithTexture(std::move(texture), r);
}

Ptr<Sprite> Sprite::createWithTexture(Ptr<Texture> texture, const Rect& rect, bool rotated) {
    Ptr<Sprite> s(new Sprite());
    if (!s->initWithTexture(std::move(texture), rect, rotated)) return nullptr;
    return s;
}

Ptr<Sprite> Sprite::createWithSpriteFrame(Ptr<SpriteFrame> frame) {
    Ptr<Sprite> s(new Sprite());
    if (!s->initWithSpriteFrame(std::move(frame))) return nullptr;
    return s;
}

Ptr<Sprite> Sprite::createWithSpriteFrameName(const std::string& name) {
    return createWithSpriteFrame(SpriteFrameCache::instance().getSpriteFrameByName(name));
}

bool Sprite::init() {
    // Without a texture the rectangle is empty too, which is what makes draw() return at once.
    return initWithTexture(nullptr, {}, false);
}

bool Sprite::initWithTexture(Ptr<Texture> texture, const Rect& rect, bool rotated) {
    if (!Node::init()) return false;
    setAnchorPoint({0.5f, 0.5f});
    texture_ = std::move(texture);
    texCoordsDirty_ = true;
    updateDefaultBlend();
    setTextureRect(rect, rotated, rect.size);
    return true;
}

bool Sprite::initWithSpriteFrame(Ptr<SpriteFrame> frame) {
    if (!frame) return false;
    if (!initWithTexture(frame->getTexture(), frame->getRect(), frame->isRotated())) return false;
    // initWithTexture() sized the sprite to the bare rectangle; this second step brings in the
    // frame's original size and trim offset.
    setSpriteFrame(frame);
    return true;
}

void Sprite::setTexture(const std::string& file) {
    Ptr<Texture> t = TextureCache::instance().addImage(file);
    texture_ = t;
    texCoordsDirty_ = true;
    updateDefaultBlend();
    setTextureRect(wholeTexture(t.get()));
}

void Sprite::setTexture(Ptr<Texture> texture) {
    // This must be decided before texture_ is replaced, as it compares the rectangle with the old
    // texture. A sprite showing all of a 64 x 64 texture grows to all of a 128 x 128 one, while
    // one showing a 32 x 32 corner keeps that corner.
    const bool showedAll = !texture_ || (rect_ == wholeTexture(texture_.get()) && !rotated_);
    texture_ = std::move(texture);
    texCoordsDirty_ = true;
    updateDefaultBlend();
    if (showedAll) setTextureRect(wholeTexture(texture_.get()));
}

void Sprite::setTextureRect(const Rect& rect) {
    setTextureRect(rect, false, rect.size);
}

void Sprite::setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize) {
    rect_ = rect;
    rotated_ = rotated;
    // The offset belongs to the previous frame, so it is dropped here; a caller with a trim offset
    // has to set it after this call.
    frameOffset_ = {};
    texCoordsDirty_ = true;
    setContentSize(untrimmedSize);
}

void Sprite::setSpriteFrame(Ptr<SpriteFrame> frame) {
    if (!frame) return;
    texture_ = frame->getTexture();
    texCoordsDirty_ = true;
    updateDefaultBlend();
    setTextureRect(frame->getRect(), frame->isRotated(), frame->getOriginalSize());
    // Set last, because setTextureRect() clears it.
    frameOffset_ = frame->getOffset();
}

void Sprite::setSpriteFrame(const std::string& name) {
    setSpriteFrame(SpriteFrameCache::instance().getSpriteFrameByName(name));
}

Ptr<SpriteFrame> Sprite::getSpriteFrame() const {
    if (!texture_) return nullptr;
    // The content size stands in for the original size, so a trimmed frame handed back to
    // setSpriteFrame() gives the same picture and box.
    return SpriteFrame::createWithTexture(texture_, rect_, rotated_, frameOffset_,
                                          getContentSize());
}

bool Sprite::isFrameDisplayed(const SpriteFrame* frame) const {
    // Textures are compared by identity, and the trim is left out: two frames that differ only in
    // offset or original size both count as displayed.
    return frame && frame->getTexture() == texture_.get() && frame->getRect() == rect_ &&
           frame->isRotated() == rotated_;
}

void Sprite::setBlendFunc(const BlendFunc& blend) {
    blend_ = blend;
    // From now on updateDefaultBlend() returns early, so later texture changes leave this blend
    // alone.
    blendChosen_ = true;
}

void Sprite::updateDefaultBlend() {
    if (blendChosen_) return;
    blend_ = (texture_ && texture_->isPremultiplied()) ? BlendFunc::alphaPremultiplied()
                                                       : BlendFunc::alphaNonPremultiplied();
}

void Sprite::updateTexCoords() {
    texCoordsDirty_ = false;
    // The picture's corners: top-left, top-right, bottom-left, bottom-right as shown.
    Vec2 tl, tr, bl, br;
    if (texture_) {
        const float tw = static_cast<float>(texture_->getPixelsWide());
        const float th = static_cast<float>(texture_->getPixelsHigh());
        const float u0 = rect_.origin.x / tw, v0 = rect_.origin.y / th;
        if (!rotated_) {
            const float u1 = (rect_.origin.x + rect_.size.width) / tw;
            const float v1 = (rect_.origin.y + rect_.size.height) / th;
            tl = {u0, v0}, tr = {u1, v0}, bl = {u0, v1}, br = {u1, v1};
        } else {
            // Stored turned clockwise: the shown top edge is the stored right edge.
            const float u1 = (rect_.origin.x + rect_.size.height) / tw;
            // Width and height trade places in the texture. A 30 x 10 frame at (0, 0) of a 100 x
            // 100 texture fills 10 x 30 texels, so u1 is 0.1 and v1 is 0.3; the shown top edge
            // then runs from (0.1, 0) to (0.1, 0.3).
            const float v1 = (rect_.origin.y + rect_.size.width) / th;
            tl = {u1, v0}, tr = {u1, v1}, bl = {u0, v0}, br = {u0, v1};
        }
        // The flips come after the turn and swap the corners as shown, so left and right mean the
        // same for rotated and upright frames.
        if (flippedX_) {
            std::swap(tl, tr);
            std::swap(bl, br);
        }
        if (flippedY_) {
            std::swap(tl, bl);
            std::swap(tr, br);
        }
    }
    texCoords_[0] = bl;
    texCoords_[1] = br;
    texCoords_[2] = tl;
    texCoords_[3] = tr;
}

void Sprite::draw(Renderer& renderer, const VisitState& self) {
    if (rect_.isEmpty()) return;
    const float alpha = self.opacity;
    const bool premultiplied = blend_.src == BlendFactor::One;
    // Nothing to see: an alpha-blended draw at opacity 0 leaves every pixel as it was.
    if (alpha <= 0 &&
        (blend_ == BlendFunc::alphaNonPremultiplied() ||
         blend_ == BlendFunc::alphaPremultiplied() || blend_ == BlendFunc::additive()))
        return;
    // The untinted, opaque sprite (most of them) is white; the rest converts its tint.
    Color4B color{255, 255, 255, 255};
    if (!(alpha == 1 && self.color.r == 1 && self.color.g == 1 && self.color.b == 1)) {
        // With a premultiplied blend the tint must fade along with the alpha: white at opacity 0.5
        // becomes 0.5 in all four channels. Otherwise the blend applies the alpha itself and the
        // tint stays whole.
        const float k = premultiplied ? alpha : 1.0f;
        color = Color4F(self.color.r * k, self.color.g * k, self.color.b * k, alpha).toColor4B();
    }

    // The quad in node space: the rectangle centred in the content box, moved by the trim
    // offset (mirrored along with the picture).
    const Size content = getContentSize();
    // A 60 wide rectangle in a 100 wide box with offset 10 spans 30 to 90; flipped, it spans 10 to
    // 70, the exact mirror image within the box.
    const float offX = flippedX_ ? -frameOffset_.x : frameOffset_.x;
    const float offY = flippedY_ ? -frameOffset_.y : frameOffset_.y;
    const float x0 = (content.width - rect_.size.width) / 2 + offX;
    const float y0 = (content.height - rect_.size.height) / 2 + offY;
    const float x1 = x0 + rect_.size.width, y1 = y0 + rect_.size.height;

    // Both ways of handing over the quad below read texCoords_, so it has to be fresh by this
    // point.
    if (texCoordsDirty_) updateTexCoords();
    const AffineTransform& m = self.world;
    const Vec2 p00 = m.apply({x0, y0}), p10 = m.apply({x1, y0});
    const Vec2 p01 = m.apply({x0, y1}), p11 = m.apply({x1, y1});
    // Written once, into the renderer's own list where it keeps one.
    if (Vertex* v = renderer.quadRoom(texture_.get(), blend_, mask_, getGlobalZOrder())) {
        v[0] = {p00, texCoords_[0], color};
        v[1] = {p10, texCoords_[1], color};
        v[2] = {p01, texCoords_[2], color};
        v[3] = {p11, texCoords_[3], color};
        return;
    }
    // The renderer gave no room to write into, so the same four corners are built locally and
    // passed to it, in the same order and with the same state.
    const Vertex v[4] = {{p00, texCoords_[0], color},
                         {p10, texCoords_[1], color},
                         {p01, texCoords_[2], color},
                         {p11, texCoords_[3], color}};
    renderer.addQuadVertices(texture_.get(), v, blend_, mask_, getGlobalZOrder());
}

}  // namespace engine
