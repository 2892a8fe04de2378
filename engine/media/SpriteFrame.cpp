/*
 * Builds the frames that sprites show. All the ways of creating one end in the function that fills
 * in the fields; with no setters, a frame keeps its values afterwards, so several sprites can use
 * the same one.
 */
#include "engine/media/SpriteFrame.h"

#include "engine/media/TextureCache.h"

namespace engine {

Ptr<SpriteFrame> SpriteFrame::createWithTexture(Ptr<Texture> texture) {
    if (!texture) return nullptr;
    const Size s = texture->getContentSize();
    return createWithTexture(texture, Rect(0, 0, s.width, s.height));
}

Ptr<SpriteFrame> SpriteFrame::createWithTexture(Ptr<Texture> texture, const Rect& rect,
                                                bool rotated, const Vec2& offset,
                                                const Size& originalSize) {
    if (!texture) return nullptr;
    Ptr<SpriteFrame> f(new SpriteFrame());
    f->texture_ = std::move(texture);
    f->rect_ = rect;
    f->rotated_ = rotated;
    f->offset_ = offset;
    // One positive side is enough to count as a given size. The default has none, so an untrimmed
    // 32 x 16 rectangle gets 32 x 16 as its original size.
    f->originalSize_ =
        (originalSize.width > 0 || originalSize.height > 0) ? originalSize : rect.size;
    return f;
}

Ptr<SpriteFrame> SpriteFrame::create(const std::string& file) {
    return createWithTexture(TextureCache::instance().addImage(file));
}

Ptr<SpriteFrame> SpriteFrame::create(const std::string& file, const Rect& rect) {
    return createWithTexture(TextureCache::instance().addImage(file), rect);
}

}  // namespace engine
