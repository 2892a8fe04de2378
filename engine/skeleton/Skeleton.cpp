/*
 * Holds the live pose of one skeleton instance on top of shared SkeletonData. Setters change local
 * bone values and slot attachments; updateWorldTransform then turns the local values into world
 * matrices, parents before children, and computeWorldVertices reads those matrices to place a
 * slot's geometry. Vertices therefore reflect the last updateWorldTransform call, not later local
 * changes. Attachments are found by slot and placeholder, first in the current skin and then in
 * the default one.
 */
#include "engine/skeleton/Skeleton.h"

#include <cmath>

namespace engine {
namespace {

constexpr float kDegToRad = kPi / 180.0f;

}  // namespace

// ---- Bone ------------------------------------------------------------------------------

Bone::Bone(const BoneData& data, Bone* parent) : data_(&data), parent_(parent) {
    setToSetupPose();
}

// Restores local values only; the world matrix keeps its old contents until updateWorldTransform
// runs.
void Bone::setToSetupPose() {
    x_ = data_->x;
    y_ = data_->y;
    rotation_ = data_->rotation;
    scaleX_ = data_->scaleX;
    scaleY_ = data_->scaleY;
    shearX_ = data_->shearX;
    shearY_ = data_->shearY;
}

// The world matrix holds the X axis in the column (a, c) and the Y axis in (b, d), so the angle
// and lengths here are read from columns.
float Bone::getWorldRotationX() const {
    return radiansToDegrees(std::atan2(c_, a_));
}
float Bone::getWorldScaleX() const {
    return std::sqrt(a_ * a_ + c_ * c_);
}
float Bone::getWorldScaleY() const {
    return std::sqrt(b_ * b_ + d_ * d_);
}

// Reads the parent's world matrix as it stands, so the parent must be updated first. The mode
// changes only how the parent's axes are inherited.
void Bone::updateWorldTransform() {
    // Local matrix: X axis at rotation + shearX with length scaleX, Y axis at
    // rotation + 90 + shearY with length scaleY.
    const float rx = (rotation_ + shearX_) * kDegToRad;
    const float ry = (rotation_ + 90 + shearY_) * kDegToRad;
    const float la = std::cos(rx) * scaleX_, lb = std::cos(ry) * scaleY_;
    const float lc = std::sin(rx) * scaleX_, ld = std::sin(ry) * scaleY_;
    if (!parent_) {
        a_ = la, b_ = lb, c_ = lc, d_ = ld;
        worldX_ = x_;
        worldY_ = y_;
        return;
    }
    const float pa = parent_->a_, pb = parent_->b_, pc = parent_->c_, pd = parent_->d_;
    // The position goes through the full parent matrix in every mode, so a child stays attached to
    // its parent even when it ignores the parent's rotation or scale.
    worldX_ = pa * x_ + pb * y_ + parent_->worldX_;
    worldY_ = pc * x_ + pd * y_ + parent_->worldY_;
    // Sets the axes to the given matrix times the local one; the modes differ in what they pass in
    // place of the parent's matrix.
    auto multiply = [&](float ma, float mb, float mc, float md) {
        a_ = ma * la + mb * lc;
        b_ = ma * lb + mb * ld;
        c_ = mc * la + md * lc;
        d_ = mc * lb + md * ld;
    };
    switch (data_->mode) {
        case TransformMode::Normal:
            multiply(pa, pb, pc, pd);
            return;
        case TransformMode::OnlyTranslation:
            multiply(1, 0, 0, 1);
            return;
        case TransformMode::NoRotationOrReflection: {
            // Keep the parent's stretch along its own axes, but not its turn or mirroring:
            // R(t) * diag(ux, uy) * R(-t).
            const float ux = std::sqrt(pa * pa + pc * pc);
            // A parent collapsed along X has no usable direction and would cause a division by
            // zero, so its axes are ignored.
            if (ux < 1e-5f) {
                multiply(1, 0, 0, 1);
                return;
            }
            // The determinant is the area spanned by the parent's axes, so dividing by ux gives
            // the stretch across the X axis; fabs drops the mirroring. A parent turned by 90 with
            // scales 2 and 3 has ux 2 and uy 3, giving ma 3, mb 0 and md 2: the stretch along
            // world axes, without the turn.
            const float uy = std::fabs(pa * pd - pb * pc) / ux;
            const float cs = pa / ux, sn = pc / ux;
            const float ma = cs * cs * ux + sn * sn * uy;
            const float mb = cs * sn * (ux - uy);
            const float md = sn * sn * ux + cs * cs * uy;
            multiply(ma, mb, mb, md);
            return;
        }
        case TransformMode::NoScale:
        case TransformMode::NoScaleOrReflection: {
            // The parent's rotation (and mirroring, for NoScale) without its scale: the
            // child's X axis follows where the parent carries the local rotation.
            const float r = rotation_ * kDegToRad;
            // Sends the direction of the local rotation through the parent matrix, then normalises
            // it, which removes the scale but keeps the resulting direction.
            float ex = pa * std::cos(r) + pb * std::sin(r);
            float ey = pc * std::cos(r) + pd * std::sin(r);
            const float len = std::sqrt(ex * ex + ey * ey);
            if (len < 1e-5f) {
                ex = 1, ey = 0;
            } else {
                ex /= len, ey /= len;
            }
            // Perpendicular to e, a quarter turn counter-clockwise. A negative determinant means
            // the parent mirrors, and NoScale keeps that by flipping this axis.
            float fx = -ey, fy = ex;
            if (data_->mode == TransformMode::NoScale && pa * pd - pb * pc < 0) fx = -fx, fy = -fy;
            // L0: the local matrix without the rotation.
            const float sx = shearX_ * kDegToRad, sy = (90 + shearY_) * kDegToRad;
            // The rotation is left out because e and f already contain it; including it here would
            // apply it twice.
            const float za = std::cos(sx) * scaleX_, zb = std::cos(sy) * scaleY_;
            const float zc = std::sin(sx) * scaleX_, zd = std::sin(sy) * scaleY_;
            a_ = ex * za + fx * zc;
            b_ = ex * zb + fx * zd;
            c_ = ey * za + fy * zc;
            d_ = ey * zb + fy * zd;
            return;
        }
    }
}

// ---- Slot ------------------------------------------------------------------------------

void Slot::setAttachment(const Attachment* a) {
    // Setting the same attachment again keeps its deform. A real change drops it, since the
    // offsets belong to the old attachment's vertices.
    if (a == attachment_) return;
    attachment_ = a;
    deform_.clear();
}

// ---- Skeleton --------------------------------------------------------------------------

Skeleton::Skeleton(Ptr<SkeletonData> data) : data_(std::move(data)) {
    const auto& boneData = data_->bones();
    // A parent must also come before its children in the data, because its address is taken while
    // the list is still being filled.
    bones_.reserve(boneData.size());  // bones point at their parents: no reallocation
    for (const BoneData& b : boneData)
        bones_.emplace_back(b, b.parent >= 0 ? &bones_[b.parent] : nullptr);
    slots_.reserve(data_->slots().size());
    for (const SlotData& s : data_->slots())
        slots_.emplace_back(s, bones_[s.bone]);
    drawOrder_.reserve(slots_.size());
    for (Slot& s : slots_)
        drawOrder_.push_back(&s);
    setSlotsToSetupPose();
    updateWorldTransform();
}

Bone* Skeleton::findBone(std::string_view name) {
    int i = data_->findBone(name);
    return i < 0 ? nullptr : &bones_[i];
}

Slot* Skeleton::findSlot(std::string_view name) {
    int i = data_->findSlot(name);
    return i < 0 ? nullptr : &slots_[i];
}

// A placeholder missing from the current skin falls back to the default skin, so a skin need only
// hold what it changes. Returns nullptr when neither has it.
const Attachment* Skeleton::getAttachment(int slot, std::string_view placeholder) const {
    if (placeholder.empty()) return nullptr;
    if (skin_)
        if (const Attachment* a = skin_->find(slot, placeholder)) return a;
    if (const Skin* d = data_->defaultSkin()) return d->find(slot, placeholder);
    return nullptr;
}

// An empty placeholder hides the slot and counts as success. An unknown slot or placeholder
// returns false and leaves what is shown unchanged.
bool Skeleton::setAttachment(std::string_view slotName, std::string_view placeholder) {
    Slot* slot = findSlot(slotName);
    if (!slot) return false;
    if (placeholder.empty()) {
        slot->setAttachment(nullptr);
        return true;
    }
    const Attachment* a = getAttachment(slot->getIndex(), placeholder);
    if (!a) return false;
    slot->setAttachment(a);
    return true;
}

// An empty name selects no skin, leaving just the default one. An unknown name returns false
// before anything has changed.
bool Skeleton::setSkin(std::string_view name) {
    const Skin* next = nullptr;
    if (!name.empty()) {
        next = data_->findSkin(name);
        if (!next) return false;
    }
    // Find the placeholder each slot shows under the old skin, show it from the new one.
    const Skin* old = skin_ ? skin_ : data_->defaultSkin();
    // Must come after old is read and before the loop, as getAttachment searches the skin set
    // here.
    skin_ = next;
    if (!old) return true;
    for (Slot& slot : slots_) {
        const Attachment* shown = slot.getAttachment();
        if (!shown) continue;
        for (const auto& [placeholder, a] : old->slotEntries(slot.getIndex())) {
            // Slots remember the attachment, not its placeholder, so the name is recovered by
            // comparing pointers. If neither the new skin nor the default has that name, the slot
            // goes on showing the old attachment.
            if (a.get() != shown) continue;
            if (const Attachment* swapped = getAttachment(slot.getIndex(), placeholder))
                slot.setAttachment(swapped);
            break;
        }
    }
    return true;
}

void Skeleton::setToSetupPose() {
    setBonesToSetupPose();
    setSlotsToSetupPose();
}

void Skeleton::setBonesToSetupPose() {
    for (Bone& b : bones_)
        b.setToSetupPose();
}

void Skeleton::setSlotToSetupPose(Slot& slot) {
    slot.setColor(slot.data().color);
    slot.setAttachment(getAttachment(slot.getIndex(), slot.data().attachment));
}

// Also undoes any reordering, putting the draw order back to slot order.
void Skeleton::setSlotsToSetupPose() {
    for (size_t i = 0; i < slots_.size(); ++i) {
        drawOrder_[i] = &slots_[i];
        setSlotToSetupPose(slots_[i]);
    }
}

void Skeleton::updateWorldTransform() {
    for (Bone& b : bones_)  // parents come first
        b.updateWorldTransform();
}

// Replaces the contents of out: four corners for a region, one point per vertex for a mesh, and
// nothing for an empty slot or another kind of attachment.
void Skeleton::computeWorldVertices(const Slot& slot, std::vector<Vec2>& out) const {
    out.clear();
    const Attachment* a = slot.getAttachment();
    if (!a) return;
    const Bone& bone = slot.getBone();
    if (a->type() == AttachmentType::Region) {
        const auto& r = static_cast<const RegionAttachment&>(*a);
        for (int i = 0; i < 4; ++i)
            out.push_back(bone.localToWorld({r.offsets[2 * i], r.offsets[2 * i + 1]}));
        return;
    }
    if (a->type() != AttachmentType::Mesh) return;
    const auto& m = static_cast<const MeshAttachment&>(*a);
    const std::vector<float>& deform = slot.deform();
    // A deform of any other length, including the empty one left by an attachment change, is
    // ignored and the undeformed shape is used.
    const bool deformed = deform.size() == m.deformLength();
    out.resize(static_cast<size_t>(m.vertexCount));
    if (!m.isWeighted()) {
        for (size_t v = 0; v < out.size(); ++v) {
            float x = m.vertices[2 * v], y = m.vertices[2 * v + 1];
            if (deformed) x += deform[2 * v], y += deform[2 * v + 1];
            out[v] = bone.localToWorld({x, y});
        }
        return;
    }
    // The two positions advance at different rates, because bones also stores the counts. If bones
    // starts 2, 0, 1, the first vertex blends bones 0 and 1 using influences 0 and 1; the next
    // starts at bones position 3 and influence 2.
    size_t bi = 0, influence = 0;  // reading positions in bones and in vertices / 3
    for (size_t v = 0; v < out.size(); ++v) {
        const int n = m.bones[bi++];
        float wx = 0, wy = 0;
        for (int k = 0; k < n; ++k, ++influence) {
            const Bone& b = bones_[m.bones[bi++]];
            float bx = m.vertices[3 * influence], by = m.vertices[3 * influence + 1];
            const float w = m.vertices[3 * influence + 2];
            if (deformed) bx += deform[2 * influence], by += deform[2 * influence + 1];
            const Vec2 p = b.localToWorld({bx, by});
            // The sum is not divided by the total weight, so a vertex's weights need to add up to
            // 1 or it is pulled towards or away from the origin.
            wx += p.x * w;
            wy += p.y * w;
        }
        out[v] = {wx, wy};
    }
}

}  // namespace engine
