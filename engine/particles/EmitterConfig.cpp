/*
 * Turns a particle dictionary into an EmitterConfig by walking tables of key names and field
 * accessors, then handling the keys that need a check or a computed default. Numbers pass through
 * readNumber, which tells a missing key from an unusable one and records the latter in a shared
 * problem list. The order matters: finish values are copied from start values once those are read,
 * and a missing emission rate is derived from the life and pool size found earlier.
 */
#include "engine/particles/EmitterConfig.h"

#include <cmath>
#include <limits>
#include <optional>
#include <string_view>

#include "engine/base/Log.h"
#include "engine/data/PlistValue.h"

namespace engine {
namespace {

using FloatField = float& (*)(EmitterConfig&);

struct FloatKey {
    std::string_view key;
    FloatField field;
};

// A lambda without captures converts to a plain function pointer, so the tables can be constexpr,
// and unlike a member pointer it reaches nested fields such as startColor.r.
#define FIELD(expr) [](EmitterConfig& c) -> float& { return c.expr; }

// Every plain number of the format. Missing keys keep the struct's defaults.
constexpr FloatKey kFloatKeys[] = {
    {"duration", FIELD(duration)},
    {"particleLifespan", FIELD(life)},
    {"particleLifespanVariance", FIELD(lifeVar)},
    {"angle", FIELD(angle)},
    {"angleVariance", FIELD(angleVar)},
    {"sourcePositionx", FIELD(sourcePosition.x)},
    {"sourcePositiony", FIELD(sourcePosition.y)},
    {"sourcePositionVariancex", FIELD(posVar.x)},
    {"sourcePositionVariancey", FIELD(posVar.y)},
    {"startParticleSize", FIELD(startSize)},
    {"startParticleSizeVariance", FIELD(startSizeVar)},
    {"finishParticleSize", FIELD(endSize)},
    {"finishParticleSizeVariance", FIELD(endSizeVar)},
    {"rotationStart", FIELD(startSpin)},
    {"rotationStartVariance", FIELD(startSpinVar)},
    {"rotationEnd", FIELD(endSpin)},
    {"rotationEndVariance", FIELD(endSpinVar)},
    {"startColorRed", FIELD(startColor.r)},
    {"startColorGreen", FIELD(startColor.g)},
    {"startColorBlue", FIELD(startColor.b)},
    {"startColorAlpha", FIELD(startColor.a)},
    {"startColorVarianceRed", FIELD(startColorVar.r)},
    {"startColorVarianceGreen", FIELD(startColorVar.g)},
    {"startColorVarianceBlue", FIELD(startColorVar.b)},
    {"startColorVarianceAlpha", FIELD(startColorVar.a)},
    {"finishColorRed", FIELD(endColor.r)},
    {"finishColorGreen", FIELD(endColor.g)},
    {"finishColorBlue", FIELD(endColor.b)},
    {"finishColorAlpha", FIELD(endColor.a)},
    {"finishColorVarianceRed", FIELD(endColorVar.r)},
    {"finishColorVarianceGreen", FIELD(endColorVar.g)},
    {"finishColorVarianceBlue", FIELD(endColorVar.b)},
    {"finishColorVarianceAlpha", FIELD(endColorVar.a)},
    {"gravityx", FIELD(gravity.x)},
    {"gravityy", FIELD(gravity.y)},
    {"speed", FIELD(speed)},
    {"speedVariance", FIELD(speedVar)},
    {"radialAcceleration", FIELD(radialAccel)},
    {"radialAccelVariance", FIELD(radialAccelVar)},
    {"tangentialAcceleration", FIELD(tangentialAccel)},
    {"tangentialAccelVariance", FIELD(tangentialAccelVar)},
    {"maxRadius", FIELD(startRadius)},
    {"maxRadiusVariance", FIELD(startRadiusVar)},
    {"minRadius", FIELD(endRadius)},
    {"minRadiusVariance", FIELD(endRadiusVar)},
    {"rotatePerSecond", FIELD(rotatePerSecond)},
    {"rotatePerSecondVariance", FIELD(rotatePerSecondVar)},
};

struct InheritedKey {
    std::string_view key;  ///< the "finish" key; when missing it copies the start value
    FloatField finish;
    FloatField start;
};

// Exporters leave out a finish value equal to the start one.
constexpr InheritedKey kInheritedKeys[] = {
    {"finishColorRed", FIELD(endColor.r), FIELD(startColor.r)},
    {"finishColorGreen", FIELD(endColor.g), FIELD(startColor.g)},
    {"finishColorBlue", FIELD(endColor.b), FIELD(startColor.b)},
    {"finishColorAlpha", FIELD(endColor.a), FIELD(startColor.a)},
    {"rotationEnd", FIELD(endSpin), FIELD(startSpin)},
};

#undef FIELD

/// The number under `key`: nothing when missing; nothing and a problem when unusable.
std::optional<double> readNumber(const PlistValue& dict, std::string_view key,
                                 std::vector<std::string>& problems) {
    const PlistValue* v = dict.find(key);
    if (!v) return std::nullopt;
    // NaN as the fallback sends a value that is no number into the same test as a real NaN or
    // infinity. The range test keeps the later cast to float defined: 1e300 is a valid double but
    // too large for a float.
    const double d = v->asDouble(std::numeric_limits<double>::quiet_NaN());
    if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max()) {
        problems.push_back(std::string(key) + " is not a usable number");
        return std::nullopt;
    }
    return d;
}

// Writes to out only on success, so a missing or refused key leaves the blend factor already in
// the config.
void readBlend(const PlistValue& dict, std::string_view key, BlendFactor* out,
               std::vector<std::string>& problems) {
    auto n = readNumber(dict, key, problems);
    if (!n) return;
    // GL factors are small whole numbers; anything past int's range is not one (and must not
    // be converted to int).
    const bool whole = *n == std::floor(*n) && std::fabs(*n) < 1e9;
    // The order of the tests guards the cast, which runs only when whole is true. 770 becomes
    // SrcAlpha, 770.5 is refused as not whole and 776 as not in the table.
    if (!whole || !blendFactorFromGl(static_cast<int>(*n), out))
        problems.push_back(std::string(key) + " " + formatString("%g", *n) +
                           " is not a blend factor");
}

}  // namespace

// Searches the ten known values. out is left alone when none matches, which readBlend counts on to
// keep the default.
bool blendFactorFromGl(int glValue, BlendFactor* out) {
    struct Entry {
        int gl;
        BlendFactor factor;
    };
    static constexpr Entry kFactors[] = {
        {0, BlendFactor::Zero},       {1, BlendFactor::One},
        {768, BlendFactor::SrcColor}, {769, BlendFactor::OneMinusSrcColor},
        {770, BlendFactor::SrcAlpha}, {771, BlendFactor::OneMinusSrcAlpha},
        {772, BlendFactor::DstAlpha}, {773, BlendFactor::OneMinusDstAlpha},
        {774, BlendFactor::DstColor}, {775, BlendFactor::OneMinusDstColor},
    };
    for (const Entry& e : kFactors) {
        if (e.gl == glValue) {
            *out = e.factor;
            return true;
        }
    }
    return false;
}

EmitterConfig parseEmitterConfig(const PlistValue& dict, std::vector<std::string>* problemsOut) {
    std::vector<std::string> scratch;
    // The code below can append even when the caller passed null. Problems are added to the
    // caller's list, which is not cleared first.
    std::vector<std::string>& problems = problemsOut ? *problemsOut : scratch;
    EmitterConfig c;
    if (!dict.isDict()) {
        problems.push_back("the root is not a dictionary");
        return c;
    }

    for (const FloatKey& k : kFloatKeys)
        if (auto n = readNumber(dict, k.key, problems)) k.field(c) = static_cast<float>(*n);
    // has asks only whether the key is there. A finish key with an unusable value therefore does
    // not copy the start value; it keeps the struct's default and is named in the problem list.
    for (const InheritedKey& k : kInheritedKeys)
        if (!dict.has(k.key)) k.finish(c) = k.start(c);

    if (auto n = readNumber(dict, "emitterType", problems)) {
        // Compared as a double before the cast, so 0.5 is reported and not cut down to 0.
        if (*n == 0 || *n == 1)
            c.mode = static_cast<EmitterMode>(static_cast<int>(*n));
        else
            problems.push_back(formatString("emitterType %g is neither 0 nor 1", *n));
    }
    if (auto n = readNumber(dict, "maxParticles", problems)) {
        // Cut and limited while still a double, so the cast to int below cannot overflow: 99.9
        // gives 99, 1e12 gives 16384. A count of 0 is accepted and makes a system that emits
        // nothing.
        double count = std::trunc(*n);
        if (count < 0) {
            problems.push_back("maxParticles is negative");
            count = 0;
        } else if (count > kMaxParticlesPerSystem) {
            problems.push_back(
                formatString("maxParticles %g capped at %d", count, kMaxParticlesPerSystem));
            count = kMaxParticlesPerSystem;
        }
        c.maxParticles = static_cast<int>(count);
    }
    // Some tools write the rate; otherwise the pool refills once per life span.
    auto rate = readNumber(dict, "emissionRate", problems);
    // A negative rate is dropped so that the computed one takes its place; a rate of 0 is kept and
    // means no emission.
    if (rate && *rate < 0) {
        problems.push_back("emissionRate is negative");
        rate.reset();
    }
    // 300 particles with a life of 1.5 s give 200 per second. A life of 0 or less gives rate 0,
    // which avoids the division and emits nothing.
    if (rate)
        c.emissionRate = static_cast<float>(*rate);
    else
        c.emissionRate = c.life > 0 ? static_cast<float>(c.maxParticles) / c.life : 0.0f;

    readBlend(dict, "blendFuncSource", &c.blend.src, problems);
    readBlend(dict, "blendFuncDestination", &c.blend.dst, problems);

    if (dict.has("rotationIsDir")) c.rotationIsDir = dict.getBool("rotationIsDir");
    // Just the sign is kept, and 0 counts as not flipped.
    if (auto n = readNumber(dict, "yCoordFlipped", problems)) c.yCoordFlipped = *n < 0 ? -1 : 1;

    c.configName = dict.getString("configName");
    // The texture stays as text here; ParticleSystem::createWithDictionary passes the config to
    // loadEmitterTexture to get the picture.
    c.textureFileName = dict.getString("textureFileName");
    c.textureImageData = dict.getString("textureImageData");
    return c;
}

}  // namespace engine
