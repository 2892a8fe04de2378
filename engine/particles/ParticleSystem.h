// ParticleSystem: a node that emits, moves and draws particles described by a plist.
//
//   auto snow = ParticleSystem::create("snowfall.plist");
//   snow->setPosition(450, 900);
//   snow->setScale(fx, fy);          // the node's scale applies to positions and sprites
//   snow->setAngle(-50);             // overrides apply to particles emitted from now on
//   layer->addChild(snow, 3);
//   ...
//   snow->stopSystem();              // no new particles; the live ones finish their lives
//   snow->resetSystem();             // clears the particles and emits again from the start
//
// Simulation runs in the node's per-frame update, so it advances on the director's dt only
// while the node is on stage and neither it nor the director is paused. Every random draw
// comes from engine::Random, in a fixed order per particle, so a seed replays exactly.
//
// Each frame the live particles age and move first, and dead ones go; then the emitter adds
// a particle each time its accumulated time reaches 1 / emission rate (with 1e-6 s allowed
// for rounding), while the pool has room. Time only accumulates while there is room, so a
// full pool does not release a burst later. Once `duration` (unless negative: for ever) has
// run, the emitter stops by itself and isActive() turns false.
//
// Where particles are drawn depends on the position type. The emitter origin is the node's
// (0, 0); each particle keeps its offset from an origin in the node's own units, drawn
// through the node's current rotation and per-axis scale:
// - Free (the default): the origin is where the emitter was in the world when the particle
//   was born, so moving the system leaves a trail;
// - Relative: the origin is the emitter's position in its parent's space at birth, so the
//   particles follow the parent but not the emitter's own moves;
// - Grouped: the origin is the emitter's current position; the particles move with it.
//
// A file that is missing, unreadable or not an emitter dictionary is logged once (by the
// plist reader, or here under "particles") and gives an empty system: a valid node that never
// emits or draws, so scenes that move, stop or restart it keep working. Unusable keys in an
// otherwise good file keep their defaults and are listed in one line; an effect whose image
// cannot be found or decoded draws with a soft white dot.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/particles/EmitterConfig.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/scene/Node.h"

namespace engine {

class PlistValue;

/// One live particle. Angles in `angle` and `angularSpeed` are radians, spins degrees.
struct Particle {
    Vec2 origin;  ///< the origin it belongs to (see the position types above)
    Vec2 offset;  ///< from that origin, in the system's own units
    Vec2 velocity;
    float radialAccel = 0, tangentialAccel = 0;
    float angle = 0, angularSpeed = 0, radius = 0, radiusDelta = 0;
    Color4F color, colorDelta;
    float size = 0, sizeDelta = 0;
    float spin = 0, spinDelta = 0;
    float timeToLive = 0;
};

class ParticleSystem : public Node {
  public:
    enum class PositionType { Free, Relative, Grouped };

    /// Loads a plist asset through FileUtils. Never null: a bad file gives an empty system.
    static Ptr<ParticleSystem> create(std::string_view plistFile);
    /// From a parsed emitter dictionary. `sourceName` names it in log lines, and its folder
    /// is searched first for the texture file.
    static Ptr<ParticleSystem> createWithDictionary(const PlistValue& dict,
                                                    std::string_view sourceName = "(memory)");
    /// From values; a null texture draws the soft dot.
    static Ptr<ParticleSystem> createWithConfig(const EmitterConfig& config,
                                                Ptr<Texture> texture = nullptr);

    using Node::init;
    bool init(const EmitterConfig& config, Ptr<Texture> texture, bool loaded);

    /// A new system with this one's definition (values, texture, position type, source
    /// name), emitting from the start; one made from a bad file gives another empty one.
    /// Nothing this one has emitted is copied. Several systems of one file read it once.
    Ptr<ParticleSystem> clone() const;

    // ---- Emission ------------------------------------------------------------------------
    /// Stops emitting; live particles finish their lives.
    void stopSystem();
    /// Removes every particle and emits again from the start of the duration.
    void resetSystem();
    /// True while the emitter emits (not stopped, duration not over).
    bool isActive() const { return active_; }
    size_t getParticleCount() const { return particles_.size(); }
    const std::vector<Particle>& getParticles() const { return particles_; }
    /// False for the empty system a bad file gives.
    bool isLoaded() const { return loaded_; }
    /// The asset or source name the system was made from ("" when made from values).
    const std::string& getSourceName() const { return sourceName_; }

    // ---- Values (changes apply to particles emitted afterwards) --------------------------
    const EmitterConfig& getConfig() const { return config_; }
    /// Replaces every value; the pool size is limited to kMaxParticlesPerSystem.
    void setConfig(const EmitterConfig& config);

    EmitterMode getEmitterMode() const { return config_.mode; }
    void setEmitterMode(EmitterMode m) { config_.mode = m; }
    /// The pool size (0..kMaxParticlesPerSystem). Shrinking it drops the oldest particles.
    int getTotalParticles() const { return config_.maxParticles; }
    void setTotalParticles(int n);
    float getDuration() const { return config_.duration; }
    void setDuration(float seconds) { config_.duration = seconds; }
    float getEmissionRate() const { return config_.emissionRate; }
    void setEmissionRate(float perSecond) { config_.emissionRate = perSecond; }
    float getLife() const { return config_.life; }
    void setLife(float s) { config_.life = s; }
    float getLifeVar() const { return config_.lifeVar; }
    void setLifeVar(float s) { config_.lifeVar = s; }
    float getAngle() const { return config_.angle; }
    void setAngle(float degrees) { config_.angle = degrees; }
    float getAngleVar() const { return config_.angleVar; }
    void setAngleVar(float degrees) { config_.angleVar = degrees; }
    const Vec2& getSourcePosition() const { return config_.sourcePosition; }
    const Vec2& getPosVar() const { return config_.posVar; }
    void setPosVar(const Vec2& v) { config_.posVar = v; }
    float getStartSize() const { return config_.startSize; }
    void setStartSize(float s) { config_.startSize = s; }
    float getStartSizeVar() const { return config_.startSizeVar; }
    void setStartSizeVar(float s) { config_.startSizeVar = s; }
    /// kEndSizeSameAsStart keeps each particle at its start size.
    float getEndSize() const { return config_.endSize; }
    void setEndSize(float s) { config_.endSize = s; }
    float getEndSizeVar() const { return config_.endSizeVar; }
    void setEndSizeVar(float s) { config_.endSizeVar = s; }
    float getStartSpin() const { return config_.startSpin; }
    void setStartSpin(float degrees) { config_.startSpin = degrees; }
    float getStartSpinVar() const { return config_.startSpinVar; }
    void setStartSpinVar(float degrees) { config_.startSpinVar = degrees; }
    float getEndSpin() const { return config_.endSpin; }
    void setEndSpin(float degrees) { config_.endSpin = degrees; }
    float getEndSpinVar() const { return config_.endSpinVar; }
    void setEndSpinVar(float degrees) { config_.endSpinVar = degrees; }
    const Color4F& getStartColor() const { return config_.startColor; }
    void setStartColor(const Color4F& c) { config_.startColor = c; }
    const Color4F& getStartColorVar() const { return config_.startColorVar; }
    void setStartColorVar(const Color4F& c) { config_.startColorVar = c; }
    const Color4F& getEndColor() const { return config_.endColor; }
    void setEndColor(const Color4F& c) { config_.endColor = c; }
    const Color4F& getEndColorVar() const { return config_.endColorVar; }
    void setEndColorVar(const Color4F& c) { config_.endColorVar = c; }
    // Gravity mode.
    const Vec2& getGravity() const { return config_.gravity; }
    void setGravity(const Vec2& g) { config_.gravity = g; }
    float getSpeed() const { return config_.speed; }
    void setSpeed(float s) { config_.speed = s; }
    float getSpeedVar() const { return config_.speedVar; }
    void setSpeedVar(float s) { config_.speedVar = s; }
    float getRadialAccel() const { return config_.radialAccel; }
    void setRadialAccel(float a) { config_.radialAccel = a; }
    float getRadialAccelVar() const { return config_.radialAccelVar; }
    void setRadialAccelVar(float a) { config_.radialAccelVar = a; }
    float getTangentialAccel() const { return config_.tangentialAccel; }
    void setTangentialAccel(float a) { config_.tangentialAccel = a; }
    float getTangentialAccelVar() const { return config_.tangentialAccelVar; }
    void setTangentialAccelVar(float a) { config_.tangentialAccelVar = a; }
    // Radial mode.
    float getStartRadius() const { return config_.startRadius; }
    void setStartRadius(float r) { config_.startRadius = r; }
    float getStartRadiusVar() const { return config_.startRadiusVar; }
    void setStartRadiusVar(float r) { config_.startRadiusVar = r; }
    float getEndRadius() const { return config_.endRadius; }
    void setEndRadius(float r) { config_.endRadius = r; }
    float getEndRadiusVar() const { return config_.endRadiusVar; }
    void setEndRadiusVar(float r) { config_.endRadiusVar = r; }
    float getRotatePerSecond() const { return config_.rotatePerSecond; }
    void setRotatePerSecond(float degrees) { config_.rotatePerSecond = degrees; }
    float getRotatePerSecondVar() const { return config_.rotatePerSecondVar; }
    void setRotatePerSecondVar(float degrees) { config_.rotatePerSecondVar = degrees; }

    const BlendFunc& getBlendFunc() const { return config_.blend; }
    void setBlendFunc(const BlendFunc& b) { config_.blend = b; }
    bool isRotationIsDir() const { return config_.rotationIsDir; }
    void setRotationIsDir(bool on) { config_.rotationIsDir = on; }
    PositionType getPositionType() const { return positionType_; }
    void setPositionType(PositionType t) { positionType_ = t; }

    /// The texture drawn (never null: the soft dot when there is none).
    Texture* getTexture() const { return texture_ ? texture_.get() : softDot_; }
    /// Shares `texture`; null goes back to the soft dot.
    void setTexture(Texture* texture) { texture_ = texture; }

    // ---- Node ----------------------------------------------------------------------------
    void update(float dt) override;
    void draw(Renderer& renderer, const VisitState& self) override;

  private:
    void emit(const AffineTransform& toWorld);
    void spawn(const Vec2& origin);
    void step(Particle& p, float dt) const;

    EmitterConfig config_;
    Ptr<Texture> texture_;
    Texture* softDot_ = nullptr;
    PositionType positionType_ = PositionType::Free;
    std::vector<Particle> particles_;
    bool active_ = true;
    bool loaded_ = false;
    double elapsed_ = 0;
    double emitClock_ = 0;
    std::string sourceName_;

    std::vector<Vertex> vertices_;
    std::vector<uint16_t> indices_;
};

}  // namespace engine
