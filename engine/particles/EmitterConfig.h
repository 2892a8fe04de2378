// EmitterConfig: everything a particle emitter file says, as plain values.
//
// A particle plist is one dictionary of numbers (see the key table in EmitterConfig.cpp):
// gravity or radial mode, the pool size, how long the emitter runs, each particle's life,
// launch angle, speed, accelerations, sizes, spins and colours with their variances, the
// blend factors and the texture. parseEmitterConfig() reads one leniently, the way exporters
// write them: a missing key takes its default, an integer, real, numeric string or boolean is
// accepted wherever a number is expected, and unknown keys are ignored. A key whose value is
// unusable (not a number, not finite, an unknown enum) keeps its default and is named in the
// problem list, which the caller logs once per file.
//
//   std::vector<std::string> problems;
//   EmitterConfig c = parseEmitterConfig(loadPlist("snowfall.plist").value, &problems);
//   c.angle = -50;   // a scene's own override
//
// Variances are "±": a particle takes base + variance·R with R uniform in [-1, 1].
#pragma once

#include <string>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Math.h"
#include "engine/render/Renderer.h"

namespace engine {

class PlistValue;

enum class EmitterMode { Gravity = 0, Radial = 1 };

/// A duration that never ends.
constexpr float kDurationInfinity = -1.0f;
/// An end size of this value means "the particle keeps its start size".
constexpr float kEndSizeSameAsStart = -1.0f;
/// The largest pool a system has: every live particle is drawn in one call with 16-bit
/// indices, four vertices each.
constexpr int kMaxParticlesPerSystem = 65536 / 4;

struct EmitterConfig {
    std::string configName;  ///< for information only

    EmitterMode mode = EmitterMode::Gravity;
    int maxParticles = 0;                ///< pool size: the most particles alive at once
    float duration = kDurationInfinity;  ///< seconds of emission; negative: for ever
    float emissionRate = 0;              ///< particles per second

    float life = 0, lifeVar = 0;    ///< seconds
    float angle = 0, angleVar = 0;  ///< degrees; 0 = +x, 90 = up
    /// Where the emitter stood in the editor; the system's initial position.
    Vec2 sourcePosition;
    Vec2 posVar;  ///< half-size of the spawn rectangle around the emitter

    float startSize = 0, startSizeVar = 0;
    float endSize = kEndSizeSameAsStart, endSizeVar = 0;
    float startSpin = 0, startSpinVar = 0;  ///< degrees, positive turns clockwise on screen
    float endSpin = 0, endSpinVar = 0;

    Color4F startColor{0, 0, 0, 0}, startColorVar{0, 0, 0, 0};
    Color4F endColor{0, 0, 0, 0}, endColorVar{0, 0, 0, 0};

    // Gravity mode.
    Vec2 gravity;                                       ///< units/s², y up
    float speed = 0, speedVar = 0;                      ///< units/s along the launch angle
    float radialAccel = 0, radialAccelVar = 0;          ///< away from the emitter origin
    float tangentialAccel = 0, tangentialAccelVar = 0;  ///< counter-clockwise around it

    // Radial mode.
    float startRadius = 0, startRadiusVar = 0;          ///< distance from the centre at birth
    float endRadius = 0, endRadiusVar = 0;              ///< distance at death
    float rotatePerSecond = 0, rotatePerSecondVar = 0;  ///< degrees/s around the centre

    BlendFunc blend = BlendFunc::alphaNonPremultiplied();
    bool rotationIsDir = false;  ///< the sprite's spin follows its direction of travel
    /// As written by some editors (-1 said to mean "authored y down"); kept for inspection,
    /// the simulation always works y up.
    int yCoordFlipped = 1;

    std::string textureFileName;   ///< relative to the plist's folder
    std::string textureImageData;  ///< base64 image file, maybe gzip- or zlib-packed
};

/// Reads an emitter dictionary. Unusable values are described in `problems` (one short
/// phrase each, naming the key) and keep their defaults. A value that is not a dictionary
/// gives the defaults and one problem.
EmitterConfig parseEmitterConfig(const PlistValue& dict, std::vector<std::string>* problems);

/// The blend factor of an OpenGL enum value (0, 1, 768..775); false for anything else.
bool blendFactorFromGl(int glValue, BlendFactor* out);

}  // namespace engine
