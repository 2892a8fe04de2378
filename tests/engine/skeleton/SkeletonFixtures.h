// Helpers shared by the skeleton tests: fixture paths, a renderer that records what it is
// given, and a guard that puts the loader's hooks back after a test replaces them.
#pragma once

#include <string>
#include <vector>

#include "engine/render/Renderer.h"
#include "engine/skeleton/SkeletonLoader.h"

namespace skeleton_test {

inline std::string fixture(const std::string& name) {
    return std::string(FLORIMO_SOURCE_DIR) + "/tests/engine/skeleton/fixtures/" + name;
}

/// Records every draw call.
class RecordingRenderer : public engine::Renderer {
  public:
    struct Triangles {
        const engine::Texture* texture;
        std::vector<engine::Vertex> vertices;
        std::vector<uint16_t> indices;
        engine::BlendFunc blend;
        float globalZ;
    };
    void addTriangles(const engine::Texture* texture, std::span<const engine::Vertex> vertices,
                      std::span<const uint16_t> indices, const engine::BlendFunc& blend,
                      const engine::ColorMask&, float globalZ) override {
        triangles.push_back({texture,
                             {vertices.begin(), vertices.end()},
                             {indices.begin(), indices.end()},
                             blend,
                             globalZ});
    }
    void addLines(std::span<const engine::Vec2> points, const engine::Color4F&, float,
                  float) override {
        lines.insert(lines.end(), points.begin(), points.end());
    }
    /// Every vertex drawn, in order, with its texture.
    size_t vertexCount() const {
        size_t n = 0;
        for (const auto& t : triangles)
            n += t.vertices.size();
        return n;
    }

    std::vector<Triangles> triangles;
    std::vector<engine::Vec2> lines;
};

/// Restores the default file reader, texture loader and data loader when it goes.
struct LoaderHooksGuard {
    LoaderHooksGuard() = default;
    LoaderHooksGuard(const LoaderHooksGuard&) = delete;
    LoaderHooksGuard& operator=(const LoaderHooksGuard&) = delete;
    ~LoaderHooksGuard() {
        engine::SkeletonLoader::setFileReader({});
        engine::SkeletonLoader::setTextureLoader({});
        engine::SkeletonLoader::setDataLoader({});
    }
};

}  // namespace skeleton_test
