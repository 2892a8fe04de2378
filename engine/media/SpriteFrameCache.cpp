/*
 * Keeps frames by name in a single shared cache that is made on first use. A lookup that misses
 * loads the name as an image file and remembers the result.
 */
#include "engine/media/SpriteFrameCache.h"

#include <memory>

#include "engine/media/TextureCache.h"

namespace engine {
namespace {
std::unique_ptr<SpriteFrameCache>& slot() {
    static std::unique_ptr<SpriteFrameCache> cache;
    return cache;
}
}  // namespace

SpriteFrameCache& SpriteFrameCache::instance() {
    // After reset() this makes a new, empty cache, so a reference obtained earlier must not be
    // used past a reset.
    if (!slot()) slot() = std::make_unique<SpriteFrameCache>();
    return *slot();
}

void SpriteFrameCache::reset() {
    slot().reset();
}

void SpriteFrameCache::addSpriteFrame(Ptr<SpriteFrame> frame, const std::string& name) {
    if (frame) frames_[name] = std::move(frame);
}

SpriteFrame* SpriteFrameCache::getSpriteFrameByName(const std::string& name) {
    if (auto it = frames_.find(name); it != frames_.end()) return it->second.get();
    if (name.empty()) return nullptr;
    Ptr<SpriteFrame> f = SpriteFrame::create(name);
    // The map's Ptr keeps the frame alive once f is gone; callers who need it beyond its removal
    // must hold their own.
    frames_[name] = f;
    return f.get();
}

void SpriteFrameCache::removeSpriteFrameByName(const std::string& name) {
    frames_.erase(name);
}

void SpriteFrameCache::removeSpriteFrames() {
    frames_.clear();
}

}  // namespace engine
