// Renderer: what nodes draw into while the tree is visited.
//
// A node's draw() submits triangles whose positions are already in world (window) space,
// each with a texture (or none for solid colour), per-vertex colours, a blend function and a
// channel write mask, tagged with the node's global z-order. The frame is drawn in order of
// global z, and in submission order (the scene graph's draw order) within one global z.
// Implementations: the render queue that a backend then draws (SDL_Renderer, software or
// accelerated), and recording renderers in tests.
#pragma once

#include <cstdint>
#include <span>

#include "engine/base/Color.h"
#include "engine/base/Math.h"

namespace engine {

class Texture;

enum class BlendFactor {
    Zero,
    One,
    SrcColor,
    OneMinusSrcColor,
    SrcAlpha,
    OneMinusSrcAlpha,
    DstColor,
    OneMinusDstColor,
    DstAlpha,
    OneMinusDstAlpha,
};

struct BlendFunc {
    BlendFactor src = BlendFactor::SrcAlpha;
    BlendFactor dst = BlendFactor::OneMinusSrcAlpha;
    constexpr bool operator==(const BlendFunc&) const = default;

    /// Straight alpha (our textures' default).
    static constexpr BlendFunc alphaNonPremultiplied() {
        return {BlendFactor::SrcAlpha, BlendFactor::OneMinusSrcAlpha};
    }
    static constexpr BlendFunc alphaPremultiplied() {
        return {BlendFactor::One, BlendFactor::OneMinusSrcAlpha};
    }
    static constexpr BlendFunc additive() { return {BlendFactor::SrcAlpha, BlendFactor::One}; }
    static constexpr BlendFunc disable() { return {BlendFactor::One, BlendFactor::Zero}; }
};

/// Which channels a draw may write (the rest of the target keeps its values).
struct ColorMask {
    bool r = true, g = true, b = true, a = true;
    constexpr bool operator==(const ColorMask&) const = default;
    constexpr bool all() const { return r && g && b && a; }
};

struct Vertex {
    Vec2 position;  ///< world space
    Vec2 texCoord;  ///< 0..1, (0, 0) top-left of the texture
    Color4B color;  ///< multiplies the texel (opacity in alpha)
};

class Renderer {
  public:
    virtual ~Renderer() = default;

    /// Called by the director around each drawn frame.
    virtual void beginFrame() {}
    virtual void endFrame() {}

    /// Adds an indexed triangle list. `texture` may be null (solid colour from the vertices).
    virtual void addTriangles(const Texture* texture, std::span<const Vertex> vertices,
                              std::span<const uint16_t> indices, const BlendFunc& blend,
                              const ColorMask& mask, float globalZ) = 0;
    /// Adds line segments: points taken in pairs, in world space.
    virtual void addLines(std::span<const Vec2> points, const Color4F& color, float width,
                          float globalZ) = 0;

    /// The corner order of a quad's four vertices: two triangles, bottom-left, bottom-right,
    /// top-left, then top-left, bottom-right, top-right.
    static constexpr uint16_t kQuadIndices[6] = {0, 1, 2, 2, 1, 3};
    /// A quad of four vertices in that order: addTriangles with kQuadIndices, which a queue
    /// writes straight into its lists.
    virtual void addQuadVertices(const Texture* texture, const Vertex (&vertices)[4],
                                 const BlendFunc& blend, const ColorMask& mask, float globalZ) {
        addTriangles(texture, vertices, kQuadIndices, blend, mask, globalZ);
    }

    /// Room for a quad of four vertices (in that order) in a renderer that keeps lists of its
    /// own, such as the render queue: the quad's command is added and the caller writes the
    /// four vertices straight into their final place, before it submits anything else. Null
    /// when the renderer keeps no such list; the caller then hands them to addQuadVertices.
    virtual Vertex* quadRoom(const Texture* texture, const BlendFunc& blend, const ColorMask& mask,
                             float globalZ) {
        (void)texture, (void)blend, (void)mask, (void)globalZ;
        return nullptr;
    }

    /// Convenience: a textured quad. Corners in world space, bottom-left, bottom-right,
    /// top-left, top-right; texture rectangle as u0, v0 (top-left) to u1, v1.
    void addQuad(const Texture* texture, const Vec2 corners[4], float u0, float v0, float u1,
                 float v1, Color4B color, const BlendFunc& blend, const ColorMask& mask,
                 float globalZ) {
        const Vertex v[4] = {{corners[0], {u0, v1}, color},
                             {corners[1], {u1, v1}, color},
                             {corners[2], {u0, v0}, color},
                             {corners[3], {u1, v0}, color}};
        addQuadVertices(texture, v, blend, mask, globalZ);
    }
};

}  // namespace engine
