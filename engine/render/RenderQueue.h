// RenderQueue: the Renderer that collects one frame's draw commands for a backend.
//
// Nodes submit triangles while the tree is visited; the backend then walks drawingOrder(),
// which is sorted by global z, and in submission order within one global z. Lines are turned
// into solid triangles on the way in (a quad as wide as the line, reaching half a width past
// each end so joined segments meet), so backends only ever draw triangles.
//
// A channel mask can be set on the queue itself (setChannelMask): every command submitted
// while it is set may write only the channels both it and its own mask allow. Render targets
// use it for "draw this node with only red and alpha writable".
//
// Textures are retained by the queue from the command that first uses them until the queue is
// cleared, so a node freed between its draw and the end of the frame cannot take its texture
// with it.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"

namespace engine {

struct RenderCommand {
    const Texture* texture = nullptr;  ///< null: solid colour (kept alive by the queue)
    BlendFunc blend;
    ColorMask mask;
    float globalZ = 0;
    uint32_t firstVertex = 0, vertexCount = 0;
    uint32_t firstIndex = 0, indexCount = 0;  ///< indices are relative to firstVertex
};

class RenderQueue : public Renderer {
  public:
    void addTriangles(const Texture* texture, std::span<const Vertex> vertices,
                      std::span<const uint16_t> indices, const BlendFunc& blend,
                      const ColorMask& mask, float globalZ) override;
    void addQuadVertices(const Texture* texture, const Vertex (&vertices)[4],
                         const BlendFunc& blend, const ColorMask& mask, float globalZ) override;
    Vertex* quadRoom(const Texture* texture, const BlendFunc& blend, const ColorMask& mask,
                     float globalZ) override;
    void addLines(std::span<const Vec2> points, const Color4F& color, float width,
                  float globalZ) override;

    /// Restricts the channels of everything submitted from now on (all channels by default).
    void setChannelMask(const ColorMask& mask) { channelMask_ = mask; }
    const ColorMask& getChannelMask() const { return channelMask_; }

    /// Forgets every queued command.
    void clearQueue();
    bool empty() const { return commands_.empty(); }
    size_t commandCount() const { return commands_.size(); }

    /// The commands in the order they must be drawn (stable by global z). Valid until the
    /// next submission, clearQueue() or the next call. The list's memory is kept from frame to
    /// frame, so a steady frame orders its commands without allocating.
    const std::vector<const RenderCommand*>& drawingOrder() const;
    const std::vector<Vertex>& vertices() const { return vertices_; }
    const std::vector<uint16_t>& indices() const { return indices_; }

  private:
    /// A new command for `vertexCount` vertices and `indexCount` indices about to be added at
    /// the ends of the lists (the channel mask applied).
    RenderCommand& newCommand(const Texture* texture, const BlendFunc& blend, const ColorMask& mask,
                              float globalZ, uint32_t vertexCount, uint32_t indexCount);

    std::vector<RenderCommand> commands_;
    // The textures the commands use, each held from its first command on (once for a run of
    // commands with the same one), until the queue is cleared.
    std::vector<Ptr<const Texture>> textures_;
    const Texture* lastTexture_ = nullptr;
    // The last command's global z (as the order compares it), and whether a command ever came
    // with a lower one than the command before: while not, the commands are in drawing order.
    float lastZ_ = 0;
    bool unordered_ = false;
    std::vector<Vertex> vertices_;
    std::vector<uint16_t> indices_;
    ColorMask channelMask_;
    mutable std::vector<const RenderCommand*> order_;
    // addLines' quads, reused from call to call.
    std::vector<Vertex> lineVertices_;
    std::vector<uint16_t> lineIndices_;
};

}  // namespace engine
