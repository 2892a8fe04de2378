// Skeleton: one posable instance of shared SkeletonData.
//
// It owns the per-instance state: every bone's local pose and world transform, every slot's
// colour, attachment and mesh offsets, the current draw order and the active skin. The data
// is shared (the skeleton holds a reference and never changes it), so many skeletons can be
// built from one parsed file.
//
// Space: "world" here is skeleton space, y up, angles in degrees counter-clockwise; the node
// that shows the skeleton places this space in the scene. Call updateWorldTransform() after
// changing local values.
#pragma once

#include <string_view>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Math.h"
#include "engine/base/Ref.h"
#include "engine/skeleton/SkeletonData.h"

namespace engine {

class Bone {
  public:
    Bone(const BoneData& data, Bone* parent);

    const BoneData& data() const { return *data_; }
    const std::string& getName() const { return data_->name; }
    Bone* getParent() const { return parent_; }

    // ---- Local pose (setup plus animation), relative to the parent -----------------------
    float getX() const { return x_; }
    float getY() const { return y_; }
    /// Degrees, counter-clockwise.
    float getRotation() const { return rotation_; }
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }
    float getShearX() const { return shearX_; }
    float getShearY() const { return shearY_; }
    void setX(float v) { x_ = v; }
    void setY(float v) { y_ = v; }
    void setRotation(float v) { rotation_ = v; }
    void setScaleX(float v) { scaleX_ = v; }
    void setScaleY(float v) { scaleY_ = v; }
    void setShearX(float v) { shearX_ = v; }
    void setShearY(float v) { shearY_ = v; }
    void setToSetupPose();

    // ---- World transform (skeleton space), valid after updateWorldTransform() -----------
    float getWorldX() const { return worldX_; }
    float getWorldY() const { return worldY_; }
    /// The world 2x2 matrix: (a, c) is the bone's X axis, (b, d) its Y axis.
    float getA() const { return a_; }
    float getB() const { return b_; }
    float getC() const { return c_; }
    float getD() const { return d_; }
    /// Direction of the bone's X axis in degrees, counter-clockwise.
    float getWorldRotationX() const;
    float getWorldScaleX() const;
    float getWorldScaleY() const;
    /// A point in the bone's space carried to skeleton space.
    Vec2 localToWorld(Vec2 p) const {
        return {a_ * p.x + b_ * p.y + worldX_, c_ * p.x + d_ * p.y + worldY_};
    }
    /// Computes the world transform from the local pose and the parent's world transform.
    void updateWorldTransform();

  private:
    const BoneData* data_;
    Bone* parent_;
    float x_ = 0, y_ = 0, rotation_ = 0, scaleX_ = 1, scaleY_ = 1, shearX_ = 0, shearY_ = 0;
    float a_ = 1, b_ = 0, c_ = 0, d_ = 1, worldX_ = 0, worldY_ = 0;
};

class Slot {
  public:
    Slot(const SlotData& data, Bone& bone) : data_(&data), bone_(&bone), color_(data.color) {}

    const SlotData& data() const { return *data_; }
    const std::string& getName() const { return data_->name; }
    int getIndex() const { return data_->index; }
    Bone& getBone() const { return *bone_; }

    /// The slot's tint; alpha 0 means the attachment is not drawn (the slot still animates).
    const Color4F& getColor() const { return color_; }
    void setColor(const Color4F& c) { color_ = c; }
    /// The attachment shown, or nullptr. Changing it drops the mesh offsets.
    const Attachment* getAttachment() const { return attachment_; }
    void setAttachment(const Attachment* a);
    /// Mesh vertex offsets for the current attachment (empty: the setup shape).
    std::vector<float>& deform() { return deform_; }
    const std::vector<float>& deform() const { return deform_; }

  private:
    const SlotData* data_;
    Bone* bone_;
    Color4F color_;
    const Attachment* attachment_ = nullptr;
    std::vector<float> deform_;
};

class Skeleton {
  public:
    /// `data` must not be null; the skeleton keeps a reference to it.
    explicit Skeleton(Ptr<SkeletonData> data);
    Skeleton(const Skeleton&) = delete;
    Skeleton& operator=(const Skeleton&) = delete;

    const SkeletonData& data() const { return *data_; }
    std::vector<Bone>& bones() { return bones_; }
    const std::vector<Bone>& bones() const { return bones_; }
    std::vector<Slot>& slots() { return slots_; }
    const std::vector<Slot>& slots() const { return slots_; }
    /// Slots from back to front.
    std::vector<Slot*>& drawOrder() { return drawOrder_; }
    const std::vector<Slot*>& drawOrder() const { return drawOrder_; }

    /// By name; nullptr when absent. Pointers live as long as the skeleton.
    Bone* findBone(std::string_view name);
    Slot* findSlot(std::string_view name);

    /// Switches the skin (empty name: the default skin only). Slots showing an attachment
    /// keep the same placeholder from the new skin where it has one. False when unknown.
    bool setSkin(std::string_view name);
    const Skin* getSkin() const { return skin_; }
    /// The attachment for (slot, placeholder): the active skin first, then the default one.
    const Attachment* getAttachment(int slot, std::string_view placeholder) const;
    /// Shows `placeholder` in the named slot (empty: nothing). False when either is unknown.
    bool setAttachment(std::string_view slot, std::string_view placeholder);

    void setToSetupPose();
    void setBonesToSetupPose();
    void setSlotsToSetupPose();
    void setSlotToSetupPose(Slot& slot);
    void updateWorldTransform();

    /// Skeleton-space positions of what `slot` shows, for drawing and bounds: 4 corners for a
    /// region (BL, BR, TR, TL), one per vertex for a mesh, none for anything else.
    void computeWorldVertices(const Slot& slot, std::vector<Vec2>& out) const;

    Color4F color;  ///< tint of the whole skeleton

  private:
    Ptr<SkeletonData> data_;
    std::vector<Bone> bones_;
    std::vector<Slot> slots_;
    std::vector<Slot*> drawOrder_;
    const Skin* skin_ = nullptr;
};

}  // namespace engine
