#include "engine/render/RenderQueue.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "engine/base/Log.h"

namespace engine {
namespace {
// The global z the drawing order compares: a z that is not a number sorts as 0, so the order
// stays a strict one.
float orderZ(float z) {
    return std::isnan(z) ? 0.0f : z;
}
}  // namespace

[[gnu::always_inline]] inline RenderCommand& RenderQueue::newCommand(
    const Texture* texture, const BlendFunc& blend, const ColorMask& mask, float globalZ,
    uint32_t vertexCount, uint32_t indexCount) {
    if (texture != lastTexture_) {
        if (texture) textures_.emplace_back(texture);
        lastTexture_ = texture;
    }
    const float z = orderZ(globalZ);
    if (!commands_.empty() && z < lastZ_) unordered_ = true;
    lastZ_ = z;
    RenderCommand& cmd = commands_.emplace_back();
    cmd.texture = texture;
    cmd.blend = blend;
    cmd.mask = {
        static_cast<bool>(mask.r & channelMask_.r), static_cast<bool>(mask.g & channelMask_.g),
        static_cast<bool>(mask.b & channelMask_.b), static_cast<bool>(mask.a & channelMask_.a)};
    cmd.globalZ = globalZ;
    cmd.firstVertex = static_cast<uint32_t>(vertices_.size());
    cmd.vertexCount = vertexCount;
    cmd.firstIndex = static_cast<uint32_t>(indices_.size());
    cmd.indexCount = indexCount;
    return cmd;
}

void RenderQueue::addTriangles(const Texture* texture, std::span<const Vertex> vertices,
                               std::span<const uint16_t> indices, const BlendFunc& blend,
                               const ColorMask& mask, float globalZ) {
    if (vertices.empty() || indices.size() < 3) return;
    for (uint16_t i : indices) {
        if (i >= vertices.size()) {
            // Meshes come from files: a bad one is dropped, not drawn from stray memory.
            if (Log::firstTimeInRun("render dropped a draw"))
                logError("render", "a draw naming vertex %u of %zu was dropped", unsigned(i),
                         vertices.size());
            return;
        }
    }
    const auto indexCount = static_cast<uint32_t>(indices.size() - indices.size() % 3);
    newCommand(texture, blend, mask, globalZ, static_cast<uint32_t>(vertices.size()), indexCount);
    vertices_.insert(vertices_.end(), vertices.begin(), vertices.end());
    indices_.insert(indices_.end(), indices.begin(), indices.begin() + indexCount);
}

void RenderQueue::addQuadVertices(const Texture* texture, const Vertex (&vertices)[4],
                                  const BlendFunc& blend, const ColorMask& mask, float globalZ) {
    std::copy(std::begin(vertices), std::end(vertices), quadRoom(texture, blend, mask, globalZ));
}

Vertex* RenderQueue::quadRoom(const Texture* texture, const BlendFunc& blend, const ColorMask& mask,
                              float globalZ) {
    // addTriangles' command for a quad, without checking indices known to be good.
    newCommand(texture, blend, mask, globalZ, 4, 6);
    indices_.insert(indices_.end(), std::begin(kQuadIndices), std::end(kQuadIndices));
    // Four blank vertices, which the caller overwrites.
    for (int k = 0; k < 4; ++k)
        vertices_.emplace_back();
    return vertices_.data() + (vertices_.size() - 4);
}

void RenderQueue::addLines(std::span<const Vec2> points, const Color4F& color, float width,
                           float globalZ) {
    if (points.size() < 2) return;
    const float half = std::max(width, 0.0f) / 2;
    if (half <= 0) return;
    const Color4B c = color.toColor4B();
    std::vector<Vertex>& verts = lineVertices_;
    std::vector<uint16_t>& idx = lineIndices_;
    verts.clear();
    idx.clear();
    auto flush = [&] {
        if (!verts.empty())
            addTriangles(nullptr, verts, idx, BlendFunc::alphaNonPremultiplied(), ColorMask{},
                         globalZ);
        verts.clear();
        idx.clear();
    };
    for (size_t i = 0; i + 1 < points.size(); i += 2) {
        const Vec2 p = points[i], q = points[i + 1];
        const Vec2 dir = (q - p).normalized();
        if (dir == Vec2{}) continue;
        // A quad as wide as the line around the segment, also reaching half a width past
        // each end so that joined segments meet without a notch.
        const Vec2 side{-dir.y * half, dir.x * half};
        const Vec2 along = dir * half;
        const Vec2 a = p - along, b = q + along;
        if (verts.size() + 4 > 65535) flush();
        const auto base = static_cast<uint16_t>(verts.size());
        verts.push_back({a - side, {}, c});
        verts.push_back({b - side, {}, c});
        verts.push_back({a + side, {}, c});
        verts.push_back({b + side, {}, c});
        for (uint16_t k : {0, 1, 2, 2, 1, 3})
            idx.push_back(static_cast<uint16_t>(base + k));
    }
    flush();
}

void RenderQueue::clearQueue() {
    commands_.clear();
    vertices_.clear();
    indices_.clear();
    textures_.clear();
    lastTexture_ = nullptr;
    unordered_ = false;
}

const std::vector<const RenderCommand*>& RenderQueue::drawingOrder() const {
    std::vector<const RenderCommand*>& order = order_;
    order.clear();
    for (const RenderCommand& c : commands_)
        order.push_back(&c);
    // Stable by global z: the commands lie in submission order in one array, so their
    // addresses break ties. An in-place sort needs no buffer (a stable sort allocates one), and
    // most frames are in order already (one global z for the whole tree): the queue noticed
    // on the way in whether any command came below the one before it.
    if (unordered_) {
        auto before = [](const RenderCommand* a, const RenderCommand* b) {
            const float za = orderZ(a->globalZ), zb = orderZ(b->globalZ);
            return za < zb || (za == zb && a < b);
        };
        std::sort(order.begin(), order.end(), before);
    }
    return order;
}

}  // namespace engine
