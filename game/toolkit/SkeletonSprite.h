// SkeletonSprite: a sprite that rides on one bone of a skeletal animation.
//
//   auto hat = SkeletonSprite::create("hat.png", boy);   // a child of the skeleton node
//   hat->AttachBone("head", 0, 40);                      // 40 above the head bone
//   hat->CanUpdateRotation(false);                       // keep it upright
//
// Every frame, while a bone is attached, the sprite copies from the bone what it follows, after
// the skeletons have posed their bones (so it shows the pose of the same frame):
// - scaling: X scale = the bone's local Y scale + offset scale Y, Y scale = the bone's local
//   X scale + offset scale X (the axes are crossed, as the rigs were drawn that way);
// - rotation: offset rotation − the bone's local rotation (bones turn counter-clockwise,
//   nodes clockwise);
// - position: the bone's world position + the offset, in the skeleton node's space (the
//   sprite's parent).
// A bone name the skeleton lacks, or no bone at all, leaves the sprite as it is. The sprite
// does not own the skeleton node or the bone; it stops following when it is taken off the
// skeleton node.
#pragma once

#include <string>

#include "engine/media/Sprite.h"

namespace engine {
class Bone;
class SkeletonNode;
}  // namespace engine

class SkeletonSprite : public engine::Sprite {
  public:
    /// The whole image `file` (through the texture cache; a placeholder when the file is
    /// bad), added as a child of `skeleton`. Nothing when `skeleton` is null.
    static engine::Ptr<SkeletonSprite> create(const std::string& file,
                                              engine::SkeletonNode* skeleton);
    /// A rectangle of the image (texels, top-left origin).
    static engine::Ptr<SkeletonSprite> create(const std::string& file, const engine::Rect& rect,
                                              engine::SkeletonNode* skeleton);
    /// An empty one: no image, no skeleton.
    static engine::Ptr<SkeletonSprite> create();

    using Sprite::init;
    bool init(const std::string& file, const engine::Rect* rect, engine::SkeletonNode* skeleton);

    /// Looks the bone up by name and keeps the name (the bone may be missing).
    void AttachBone(const std::string& name);
    /// Also sets the position offset.
    void AttachBone(const std::string& name, float x, float y);
    /// Also sets the rotation and scale offsets.
    void AttachBone(const std::string& name, float x, float y, float rotation, float scaleX,
                    float scaleY);

    void SetOffsetPosition(float x, float y);
    void SetOffsetRotation(float rotation) { offsetRotation_ = rotation; }
    void SetOffsetScaleX(float s) { offsetScaleX_ = s; }
    void SetOffsetScaleY(float s) { offsetScaleY_ = s; }
    void CanUpdateScaling(bool on) { followScaling_ = on; }
    void CanUpdateRotation(bool on) { followRotation_ = on; }
    void CanUpdatePosition(bool on) { followPosition_ = on; }
    /// Stored for the caller; nothing else reads it.
    void SetForcedVisibility(bool on) { forcedVisibility_ = on; }

    float GetOffsetX() const { return offsetX_; }
    float GetOffsetY() const { return offsetY_; }
    float GetOffsetRotation() const { return offsetRotation_; }
    float GetOffsetScaleX() const { return offsetScaleX_; }
    float GetOffsetScaleY() const { return offsetScaleY_; }
    bool GetAttachedScaling() const { return followScaling_; }
    bool GetAttachedRotation() const { return followRotation_; }
    bool GetAttachedPosition() const { return followPosition_; }
    bool GetForcedVisibility() const { return forcedVisibility_; }
    /// The attached bone, or nullptr (none attached, or the name is unknown).
    engine::Bone* GetBone() const { return bone_; }
    const std::string& GetBoneName() const { return boneName_; }
    engine::SkeletonNode* getSkeletonNode() const { return skeleton_; }

    /// Follows the bone (see the header).
    void update(float dt) override;

  private:
    engine::SkeletonNode* skeleton_ = nullptr;  // not owned: the sprite's parent
    std::string boneName_;
    engine::Bone* bone_ = nullptr;  // owned by the skeleton node
    float offsetX_ = 0, offsetY_ = 0, offsetRotation_ = 0, offsetScaleX_ = 0, offsetScaleY_ = 0;
    bool followScaling_ = true, followRotation_ = true, followPosition_ = true;
    bool forcedVisibility_ = false;
};
