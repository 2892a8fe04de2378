#include "game/toolkit/SkeletonSprite.h"

#include "engine/media/TextureCache.h"
#include "engine/skeleton/SkeletonNode.h"

using engine::Ptr;

namespace {

// Skeleton nodes pose their bones in a per-frame update of the default priority (0), which
// starts when the node enters the stage. The sprite's update runs after every one of them, so it
// reads the bone of the same frame even when it was made before its skeleton went on stage.
constexpr int kAfterSkeletons = 1;

}  // namespace

Ptr<SkeletonSprite> SkeletonSprite::create(const std::string& file,
                                           engine::SkeletonNode* skeleton) {
    return engine::createWithInit<SkeletonSprite>(file, nullptr, skeleton);
}

Ptr<SkeletonSprite> SkeletonSprite::create(const std::string& file, const engine::Rect& rect,
                                           engine::SkeletonNode* skeleton) {
    return engine::createWithInit<SkeletonSprite>(file, &rect, skeleton);
}

Ptr<SkeletonSprite> SkeletonSprite::create() {
    return engine::createWithInit<SkeletonSprite>();
}

bool SkeletonSprite::init(const std::string& file, const engine::Rect* rect,
                          engine::SkeletonNode* skeleton) {
    if (!skeleton) return false;
    Ptr<engine::Texture> texture = engine::TextureCache::instance().addImage(file);
    if (!texture) return false;
    const engine::Rect whole({0, 0}, texture->getContentSize());
    if (!initWithTexture(texture, rect ? *rect : whole, false)) return false;
    skeleton_ = skeleton;
    scheduleUpdate(kAfterSkeletons);
    skeleton->addChild(this);
    return true;
}

void SkeletonSprite::AttachBone(const std::string& name) {
    boneName_ = name;
    bone_ = skeleton_ ? skeleton_->findBone(name) : nullptr;
}

void SkeletonSprite::AttachBone(const std::string& name, float x, float y) {
    AttachBone(name);
    SetOffsetPosition(x, y);
}

void SkeletonSprite::AttachBone(const std::string& name, float x, float y, float rotation,
                                float scaleX, float scaleY) {
    AttachBone(name, x, y);
    offsetRotation_ = rotation;
    offsetScaleX_ = scaleX;
    offsetScaleY_ = scaleY;
}

void SkeletonSprite::SetOffsetPosition(float x, float y) {
    offsetX_ = x;
    offsetY_ = y;
}

void SkeletonSprite::update(float) {
    // Off its skeleton node the bone may be gone with it: nothing to follow then.
    if (boneName_.empty() || !bone_ || getParent() != skeleton_) return;
    if (followScaling_) {
        setScaleX(bone_->getScaleY() + offsetScaleY_);
        setScaleY(bone_->getScaleX() + offsetScaleX_);
    }
    if (followRotation_) setRotation(offsetRotation_ - bone_->getRotation());
    if (followPosition_) setPosition(bone_->getWorldX() + offsetX_, bone_->getWorldY() + offsetY_);
}
