/*
 * Plays a skeleton as a scene node. Each update advances the animation state, applies it to the
 * skeleton and then recomputes the bones' world transforms, which draw() and getBoundingBox() read
 * afterwards. Drawing walks the slots in draw order and merges neighbours with the same texture
 * and blend into one triangle batch. The skeleton may be null, while the state exists from
 * construction on, so playback calls go straight through and skeleton calls check first. A
 * position buffer is shared by drawing and measuring, and its contents last only until the next
 * slot is computed.
 */
#include "engine/skeleton/SkeletonNode.h"

#include <algorithm>
#include <limits>

#include "engine/skeleton/SkeletonLoader.h"

namespace engine {
namespace {

// Picks the blend factors for a slot. The premultiplied flag matters for Additive and Normal;
// Multiply and Screen use the same factors either way.
BlendFunc blendFor(SlotBlend blend, bool premultiplied) {
    using F = BlendFactor;
    switch (blend) {
        case SlotBlend::Additive:
            return premultiplied ? BlendFunc{F::One, F::One} : BlendFunc{F::SrcAlpha, F::One};
        case SlotBlend::Multiply:
            return {F::DstColor, F::OneMinusSrcAlpha};
        case SlotBlend::Screen:
            return {F::One, F::OneMinusSrcColor};
        case SlotBlend::Normal:
            break;
    }
    return premultiplied ? BlendFunc::alphaPremultiplied() : BlendFunc::alphaNonPremultiplied();
}

/// The textured attachment a slot would draw, or nullptr.
const TexturedAttachment* drawable(const Slot& slot) {
    const Attachment* a = slot.getAttachment();
    if (!a || (a->type() != AttachmentType::Region && a->type() != AttachmentType::Mesh))
        return nullptr;
    // The cast relies on the type test above: Region and Mesh are the two kinds treated as
    // textured here. A null region means there is nothing to sample, so callers may dereference
    // the region of whatever they get back.
    const auto* t = static_cast<const TexturedAttachment*>(a);
    return t->region ? t : nullptr;
}

// Two triangles over the corners 0 to 3, sharing the diagonal from 0 to 2.
constexpr uint16_t kQuadIndices[6] = {0, 1, 2, 2, 3, 0};

}  // namespace

Ptr<SkeletonNode> SkeletonNode::createWithFile(const std::string& jsonFile,
                                               const std::string& atlasFile, float scale) {
    Ptr<SkeletonNode> node = createWithData(SkeletonLoader::load(jsonFile, atlasFile, scale));
    // The loader said why the files did not load; what the scene then asks of the node
    // names the skeleton, so each line leads back to that reason.
    if (node && !node->data_) node->state_->setMissingFileName(jsonFile);
    return node;
}

Ptr<SkeletonNode> SkeletonNode::createWithData(Ptr<SkeletonData> data) {
    return createWithInit<SkeletonNode>(std::move(data));
}

// The state is made even before init(), without data, because the playback methods and getState()
// dereference it unchecked.
SkeletonNode::SkeletonNode() : state_(std::make_unique<AnimationState>(nullptr)) {}

SkeletonNode::~SkeletonNode() = default;

bool SkeletonNode::init(Ptr<SkeletonData> data) {
    if (!Node::init()) return false;
    data_ = std::move(data);
    if (data_) skeleton_ = std::make_unique<Skeleton>(data_);
    // Replaces the constructor's state, so listeners or mixes set before init() are dropped with
    // it. The skeleton has to exist first, since the state is given its raw pointer; being
    // declared after skeleton_, the state is also destroyed before it.
    state_ = std::make_unique<AnimationState>(data_, skeleton_.get());
    return true;
}

// ---- Playback --------------------------------------------------------------------------

TrackEntry* SkeletonNode::setAnimation(int track, std::string_view name, bool loop) {
    return state_->setAnimation(track, name, loop);
}

TrackEntry* SkeletonNode::addAnimation(int track, std::string_view name, bool loop, float delay) {
    return state_->addAnimation(track, name, loop, delay);
}

void SkeletonNode::clearTracks() {
    state_->clearTracks();
}

void SkeletonNode::clearTrack(int track) {
    state_->clearTrack(track);
}

std::vector<std::pair<std::string, float>> SkeletonNode::getAnimationList() const {
    std::vector<std::pair<std::string, float>> out;
    if (data_)
        for (const auto& a : data_->animations())
            out.emplace_back(a->name(), a->duration());
    return out;
}

// ---- Bones, slots, skins ---------------------------------------------------------------

Bone* SkeletonNode::findBone(std::string_view name) const {
    return skeleton_ ? skeleton_->findBone(name) : nullptr;
}

Slot* SkeletonNode::findSlot(std::string_view name) const {
    return skeleton_ ? skeleton_->findSlot(name) : nullptr;
}

Slot* SkeletonNode::getSlot(size_t index) const {
    return skeleton_ && index < skeleton_->slots().size() ? &skeleton_->slots()[index] : nullptr;
}

size_t SkeletonNode::getSlotCount() const {
    return skeleton_ ? skeleton_->slots().size() : 0;
}

bool SkeletonNode::setSkin(std::string_view name) {
    return skeleton_ && skeleton_->setSkin(name);
}

bool SkeletonNode::setAttachment(std::string_view slot, std::string_view placeholder) {
    return skeleton_ && skeleton_->setAttachment(slot, placeholder);
}

void SkeletonNode::setToSetupPose() {
    if (!skeleton_) return;
    skeleton_->setToSetupPose();
    // Resetting the local pose leaves the world transforms to be recomputed; without this, drawing
    // before the next update would use the old ones.
    skeleton_->updateWorldTransform();
}

void SkeletonNode::updateWorldTransform() {
    if (skeleton_) skeleton_->updateWorldTransform();
}

// ---- Node ------------------------------------------------------------------------------

void SkeletonNode::onEnter() {
    Node::onEnter();
    scheduleUpdate();  // a second call changes nothing; re-entering after cleanup needs it
}

void SkeletonNode::update(float dt) {
    Ptr<SkeletonNode> keep(this);  // a listener may take this node off the stage
    // The state advances even on an empty node. With a skeleton the order matters: apply() writes
    // the pose that updateWorldTransform() then turns into the transforms used for drawing.
    state_->update(dt);
    if (!skeleton_) return;
    state_->apply(*skeleton_);
    skeleton_->updateWorldTransform();
}

void SkeletonNode::draw(Renderer& renderer, const VisitState& self) {
    if (!skeleton_) return;
    const float z = getGlobalZOrder();
    const Color4F tint{self.color.r, self.color.g, self.color.b, self.opacity};
    const Atlas* atlas = data_->atlas();
    const Texture* batchTexture = nullptr;
    BlendFunc batchBlend;
    vertices_.clear();
    indices_.clear();
    // Sends the pending batch and empties the buffers while keeping their capacity. It reads
    // batchTexture and batchBlend, so it must run before those are changed to the next slot's
    // values.
    auto flush = [&] {
        if (!indices_.empty())
            renderer.addTriangles(batchTexture, vertices_, indices_, batchBlend, ColorMask{}, z);
        vertices_.clear();
        indices_.clear();
    };
    for (const Slot* slot : skeleton_->drawOrder()) {
        const TexturedAttachment* a = drawable(*slot);
        if (!a || !atlas || slot->getColor().a <= 0) continue;
        Color4F c = skeleton_->color * slot->getColor() * a->color * tint;
        if (c.a <= 0) continue;
        const AtlasPage& page = atlas->pageOf(*a->region);
        // Colour is scaled by the final alpha, after all factors are multiplied in and before
        // rounding to bytes: (1, 0.5, 0, 0.5) becomes (0.5, 0.25, 0, 0.5).
        if (page.premultiplied) c.r *= c.a, c.g *= c.a, c.b *= c.a;
        const Color4B color = c.toColor4B();
        const BlendFunc blend = blendFor(slot->data().blend, page.premultiplied);
        skeleton_->computeWorldVertices(*slot, positions_);
        if (positions_.empty()) continue;
        // Indices are 16-bit, so a batch stops at 65,535 vertices: 65,532 pending plus a quad's 4
        // makes 65,536 and flushes first. A flush with nothing pending, as on the first slot,
        // sends nothing.
        if (page.texture.get() != batchTexture || !(blend == batchBlend) ||
            vertices_.size() + positions_.size() > std::numeric_limits<uint16_t>::max())
            flush();
        batchTexture = page.texture.get();
        batchBlend = blend;
        // Taken after any flush, so it is 0 in a fresh batch. With 8 vertices pending, a quad's
        // indices become 8, 9, 10, 10, 11, 8.
        const auto base = static_cast<uint16_t>(vertices_.size());
        const float* uvs = a->type() == AttachmentType::Region
                               ? static_cast<const RegionAttachment*>(a)->uvs
                               : static_cast<const MeshAttachment*>(a)->uvs.data();
        // Vertices are carried into world space here, so slots with different bones can share a
        // batch. The texture coordinates are read as two floats per position, in the same order.
        for (size_t i = 0; i < positions_.size(); ++i)
            vertices_.push_back(
                {self.world.apply(positions_[i]), {uvs[2 * i], uvs[2 * i + 1]}, color});
        if (a->type() == AttachmentType::Region) {
            for (uint16_t i : kQuadIndices)
                indices_.push_back(static_cast<uint16_t>(base + i));
        } else {
            for (uint16_t i : static_cast<const MeshAttachment*>(a)->triangles)
                indices_.push_back(static_cast<uint16_t>(base + i));
        }
    }
    // Sends the last batch, which no later slot would trigger, and does so before the bone lines
    // are added.
    flush();
    if (debugBones_) drawBones(renderer, self);
}

// Dereferences skeleton_ unchecked; draw() has already returned when it is null. Points are added
// in pairs, one pair per line.
void SkeletonNode::drawBones(Renderer& renderer, const VisitState& self) const {
    std::vector<Vec2> lines;
    for (const Bone& b : skeleton_->bones()) {
        const Vec2 origin{b.getWorldX(), b.getWorldY()};
        const float length = b.data().length;
        if (length > 0) {
            lines.push_back(self.world.apply(origin));
            // The bone's tip lies at (length, 0) in its own space, so its rotation and scale are
            // included.
            lines.push_back(self.world.apply(b.localToWorld({length, 0})));
        } else {  // a bone without length: a small cross at its origin
            constexpr float k = 3;
            // Offsets are applied before the world transform, so the arms reach 3 units each way
            // in skeleton space and scale with the node.
            for (Vec2 d : {Vec2(k, 0), Vec2(0, k)}) {
                lines.push_back(self.world.apply(origin - d));
                lines.push_back(self.world.apply(origin + d));
            }
        }
    }
    if (!lines.empty()) renderer.addLines(lines, Color4F(1, 0.25f, 0.25f, 1), 2, getGlobalZOrder());
}

Rect SkeletonNode::getBoundingBox() const {
    const AffineTransform toParent = getNodeToParentTransform();
    // The box starts inside out, so the first point sets all four sides.
    float x0 = std::numeric_limits<float>::max(), y0 = x0;
    float x1 = std::numeric_limits<float>::lowest(), y1 = x1;
    bool any = false;
    if (skeleton_) {
        for (const Slot* slot : skeleton_->drawOrder()) {
            const TexturedAttachment* a = drawable(*slot);
            // The node's own opacity is left out, so a node faded to nothing keeps its box,
            // although draw() skips its slots.
            if (!a || slot->getColor().a * a->color.a * skeleton_->color.a <= 0) continue;
            skeleton_->computeWorldVertices(*slot, positions_);
            for (Vec2 p : positions_) {
                // Vertices are transformed one by one rather than as the corners of a local box,
                // which keeps the result tight when the node is rotated.
                const Vec2 q = toParent.apply(p);
                x0 = std::min(x0, q.x), y0 = std::min(y0, q.y);
                x1 = std::max(x1, q.x), y1 = std::max(y1, q.y);
                any = true;
            }
        }
    }
    // Without this the untouched limits would give a meaningless rectangle.
    if (!any) return Rect(toParent.apply({0, 0}), Size(0, 0));
    return Rect(x0, y0, x1 - x0, y1 - y0);
}

}  // namespace engine
