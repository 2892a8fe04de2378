// Shared pieces of the particle tests: a running scene drawn into a recording renderer, and
// simple emitter values.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/particles/ParticleSystem.h"
#include "engine/scene/Scene.h"
#include "support/Harness.h"
#include "support/PngFile.h"
#include "support/RecordingRenderer.h"

namespace particle_test {

using engine::Color4B;
using engine::Color4F;
using engine::EmitterConfig;
using engine::ParticleSystem;
using engine::Ptr;
using engine::Vec2;
using testing_support::pngFile;

using testing_support::DrawRecord;
using testing_support::RecordingRenderer;

inline size_t quadCount(const DrawRecord& r) {
    return r.vertices.size() / 4;
}

/// The centre of quad q (the mean of its four corners).
inline Vec2 quadCentre(const DrawRecord& r, size_t q) {
    Vec2 sum;
    for (size_t i = 0; i < 4; ++i)
        sum += r.vertices[q * 4 + i].position;
    return sum / 4.0f;
}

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

}  // namespace particle_test
