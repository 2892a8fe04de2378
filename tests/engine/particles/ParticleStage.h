// Shared pieces of the particle tests: a running scene with a recording renderer, simple
// emitter values, and small image files made in memory.
#pragma once

#include <SDL.h>
#include <SDL_image.h>

#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <vector>

#include "engine/particles/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Scene.h"
#include "support/Harness.h"

namespace particle_test {

using engine::Color4B;
using engine::Color4F;
using engine::EmitterConfig;
using engine::ParticleSystem;
using engine::Ptr;
using engine::Vec2;

/// Keeps every triangle batch of the last drawn frame.
class RecordingRenderer : public engine::Renderer {
  public:
    struct Batch {
        const engine::Texture* texture;
        std::vector<engine::Vertex> vertices;
        std::vector<uint16_t> indices;
        engine::BlendFunc blend;
        float globalZ;

        size_t quads() const { return vertices.size() / 4; }
        /// The centre of quad q (the mean of its four corners).
        Vec2 centre(size_t q) const {
            Vec2 sum;
            for (size_t i = 0; i < 4; ++i)
                sum += vertices[q * 4 + i].position;
            return sum / 4.0f;
        }
    };

    void beginFrame() override { batches.clear(); }
    void addTriangles(const engine::Texture* texture, std::span<const engine::Vertex> vertices,
                      std::span<const uint16_t> indices, const engine::BlendFunc& blend,
                      const engine::ColorMask&, float globalZ) override {
        batches.push_back({texture,
                           {vertices.begin(), vertices.end()},
                           {indices.begin(), indices.end()},
                           blend,
                           globalZ});
    }
    void addLines(std::span<const Vec2>, const Color4F&, float, float) override {}

    std::vector<Batch> batches;
};

/// A harness whose running scene is drawn into `renderer` after every frame.
class Stage {
  public:
    Stage() : scene(engine::Scene::create()) {
        h.director().runWithScene(scene);
        h.director().setRenderer(&renderer);
    }
    ~Stage() { h.director().setRenderer(nullptr); }

    /// Adds `system` to the scene (or to `parent`) and returns it.
    ParticleSystem* add(const Ptr<ParticleSystem>& system, engine::Node* parent = nullptr) {
        (parent ? parent : scene.get())->addChild(system);
        return system.get();
    }

    testing_support::Harness h;
    Ptr<engine::Scene> scene;
    RecordingRenderer renderer;
};

/// White, opaque, 10-unit particles that live `life` seconds and do not move.
inline EmitterConfig stillEmitter(float rate, int maxParticles, float life) {
    EmitterConfig c;
    c.maxParticles = maxParticles;
    c.emissionRate = rate;
    c.life = life;
    c.startColor = c.endColor = {1, 1, 1, 1};
    c.startSize = 10;
    return c;
}

/// A PNG file of `w` x `h` pixels, all of one RGBA colour.
inline std::vector<uint8_t> pngFile(int w, int h, Color4B color) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            std::memcpy(static_cast<uint8_t*>(s->pixels) + y * s->pitch + x * 4, &color, 4);
    std::vector<uint8_t> out(4096 + size_t(w) * size_t(h) * 8);
    SDL_RWops* rw = SDL_RWFromMem(out.data(), static_cast<int>(out.size()));
    IMG_SavePNG_RW(s, rw, 0);
    out.resize(static_cast<size_t>(SDL_RWtell(rw)));
    SDL_RWclose(rw);
    SDL_FreeSurface(s);
    return out;
}

}  // namespace particle_test
