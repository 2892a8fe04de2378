/*
 * Simulates a pool of particles from an EmitterConfig and draws them as one batch of quads. update
 * ages and moves the live ones, then spawns new ones from a time budget; spawn draws the random
 * start values and the changes per second, step applies them, and draw builds the vertices.
 * particles_ stays ordered oldest first and within the configured cap. A particle's place is split
 * into origin, fixed at birth, and offset, which moves; update and draw must read positionType_
 * the same way for the two to fit.
 */
#include "engine/particles/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/data/Plist.h"
#include "engine/particles/ParticleTexture.h"

namespace engine {
namespace {

/// The shortest life a particle is given (a zero life would divide by zero).
constexpr float kMinLife = 1e-4f;
/// Rounding allowed when time reaches an emission slot or the end of the duration.
constexpr double kEmitSlack = 1e-6;
/// Rounding allowed when a particle's life runs out (float sums of 1/60 s steps).
constexpr float kLifeSlack = 1e-5f;

// Each call advances the random sequence, so adding, dropping or reordering a call in spawn
// changes what a seed replays.
float R() {
    return Random::minusOneToOne();
}

/// Clamps to [0, 1]; NaN reads as 0.
float clamp01(float v) {
    // Written as a negation because comparisons with NaN are false.
    if (!(v > 0)) return 0;
    return v > 1 ? 1 : v;
}

/// base + variance·R per channel, clamped; draws R for red, green, blue, alpha in order.
Color4F randomColor(const Color4F& base, const Color4F& var) {
    // Items in braces are evaluated left to right, which fixes the channel order of the draws;
    // plain function arguments would not.
    return {clamp01(base.r + var.r * R()), clamp01(base.g + var.g * R()),
            clamp01(base.b + var.b * R()), clamp01(base.a + var.a * R())};
}

// "fx/snow.plist" gives "fx", and a bare file name gives an empty view. The result points into the
// caller's string, which must outlive it.
std::string_view folderOf(std::string_view name) {
    const size_t slash = name.rfind('/');
    return slash == std::string_view::npos ? std::string_view{} : name.substr(0, slash);
}

// Angle 0 with radius 100 gives (-100, 0). spawn and step both use it, so the first step continues
// from the birth position without a jump.
Vec2 radialOffset(float angle, float radius) {
    // Classic players put the particle opposite its angle around the centre.
    return {-std::cos(angle) * radius, -std::sin(angle) * radius};
}

/// The spin (degrees, clockwise on screen) that points a sprite's +x along `direction`.
float spinAlong(Vec2 direction) {
    // atan2 counts counter-clockwise with y up while spin counts clockwise, hence the minus:
    // straight up is 90 degrees there and a spin of -90.
    return -radiansToDegrees(std::atan2(direction.y, direction.x));
}

// loaded is false, so active_ starts false and resetSystem cannot turn emission on.
Ptr<ParticleSystem> emptySystem() {
    return createWithInit<ParticleSystem>(EmitterConfig{}, nullptr, false);
}

}  // namespace

// ---- Creation ----------------------------------------------------------------------------

Ptr<ParticleSystem> ParticleSystem::create(std::string_view plistFile) {
    PlistResult r = loadPlist(plistFile);
    if (!r.ok()) {  // the reader has logged the file and the reason
        Ptr<ParticleSystem> s = emptySystem();
        s->sourceName_ = plistFile;
        return s;
    }
    return createWithDictionary(r.value, plistFile);
}

Ptr<ParticleSystem> ParticleSystem::createWithDictionary(const PlistValue& dict,
                                                         std::string_view sourceName) {
    const std::string name(sourceName);
    std::vector<std::string> problems;
    EmitterConfig config = parseEmitterConfig(dict, &problems);
    Ptr<ParticleSystem> s;
    if (!dict.isDict()) {
        // The parser adds a problem for a root that is no dictionary, so front() has an entry to
        // read.
        logError("particles", "%s: %s; the particle system stays empty", name.c_str(),
                 problems.front().c_str());
        s = emptySystem();
    } else {
        std::string why;
        Ptr<Texture> texture = loadEmitterTexture(config, folderOf(name), &why);
        // Not fatal: the note joins the parser's problems for the single log line below, and the
        // system is made with a null texture.
        if (!texture) problems.push_back("no usable texture (" + why + "), drawing a soft dot");
        if (!problems.empty()) {
            std::string line = problems.front();
            for (size_t i = 1; i < problems.size(); ++i)
                line += "; " + problems[i];
            logError("particles", "%s: %s", name.c_str(), line.c_str());
        }
        s = createWithInit<ParticleSystem>(config, texture, true);
    }
    s->sourceName_ = name;
    return s;
}

Ptr<ParticleSystem> ParticleSystem::createWithConfig(const EmitterConfig& config,
                                                     Ptr<Texture> texture) {
    return createWithInit<ParticleSystem>(config, std::move(texture), true);
}

// Takes the current config, with changes made since loading, but not the live particles or the
// node's position, which init sets to sourcePosition.
Ptr<ParticleSystem> ParticleSystem::clone() const {
    Ptr<ParticleSystem> s = createWithInit<ParticleSystem>(config_, texture_, loaded_);
    s->positionType_ = positionType_;
    s->sourceName_ = sourceName_;
    return s;
}

bool ParticleSystem::init(const EmitterConfig& config, Ptr<Texture> texture, bool loaded) {
    if (!Node::init()) return false;
    // Comes first because the position below is read from config_; it also clamps the pool size
    // and reserves the buffers.
    setConfig(config);
    texture_ = std::move(texture);
    softDot_ = softDotTexture();
    loaded_ = loaded;
    active_ = loaded;
    setPosition(config_.sourcePosition);
    scheduleUpdate();
    return true;
}

// ---- Emission ----------------------------------------------------------------------------

void ParticleSystem::stopSystem() {
    // Only emission ends. update ages particles before it looks at active_, so the live ones play
    // out.
    active_ = false;
}

void ParticleSystem::resetSystem() {
    particles_.clear();
    active_ = loaded_;
    elapsed_ = 0;
    emitClock_ = 0;
}

void ParticleSystem::setConfig(const EmitterConfig& config) {
    config_ = config;
    // Runs after the copy so that a config built by hand is brought within the cap too. active_
    // and the clocks are left alone.
    setTotalParticles(config.maxParticles);
}

void ParticleSystem::setTotalParticles(int n) {
    config_.maxParticles = std::clamp(n, 0, kMaxParticlesPerSystem);
    const size_t cap = static_cast<size_t>(config_.maxParticles);
    // The oldest are at the front and go first: with 100 live and a cap of 60, the first 40 are
    // erased. emissionRate is not recomputed for the new cap.
    if (particles_.size() > cap)
        particles_.erase(particles_.begin(), particles_.end() - static_cast<ptrdiff_t>(cap));
    // Room for the whole cap now (particles and their quads), so that a system filling up to
    // it, or starting to emit late, allocates nothing in its frames.
    particles_.reserve(cap);
    // Four corners and two triangles per particle. At the largest cap of 16384 the last vertex is
    // 65535, the highest a 16-bit index reaches.
    vertices_.reserve(cap * 4);
    indices_.reserve(cap * 6);
}

void ParticleSystem::update(float dt) {
    // The negated test turns away NaN as well as zero and negative steps.
    if (!(dt > 0)) return;

    // Age and move the live particles, keeping them oldest first.
    size_t live = 0;
    // Survivors are moved down over the dead in one pass: if the second of three dies, the third
    // goes to slot 1 and the resize cuts the tail.
    for (size_t i = 0; i < particles_.size(); ++i) {
        Particle& p = particles_[i];
        p.timeToLive -= dt;
        // Sixty float steps of 1/60 s may not sum to exactly 1; without the slack a leftover
        // sliver could keep the particle for one more frame.
        if (p.timeToLive <= kLifeSlack) continue;
        step(p, dt);
        if (live != i) particles_[live] = p;
        ++live;
    }
    particles_.resize(live);

    if (!active_) return;
    const size_t cap = static_cast<size_t>(config_.maxParticles);
    if (config_.emissionRate > 0 && particles_.size() < cap) {
        emitClock_ += dt;
        // At 50 per second the interval is 0.02 s. Frames of 1/60 s bring the clock to 0.0167,
        // which spawns none, then to 0.0333, which spawns one and carries 0.0133 over.
        const double interval = 1.0 / config_.emissionRate;
        // The origin is looked up at most once per update, and only when something spawns;
        // particles born in the same update share it.
        bool haveOrigin = false;
        Vec2 origin;
        while (particles_.size() < cap && emitClock_ + kEmitSlack >= interval) {
            if (!haveOrigin) {
                switch (positionType_) {
                    // Free keeps a world point and Relative a point in the parent's space, so
                    // later moves of the emitter do not drag the origin along. draw places Grouped
                    // particles at the emitter's current spot and ignores their origin.
                    case PositionType::Free:
                        origin = getNodeToWorldTransform().apply({});
                        break;
                    case PositionType::Relative:
                        origin = getNodeToParentTransform().apply({});
                        break;
                    case PositionType::Grouped:
                        break;
                }
                haveOrigin = true;
            }
            spawn(origin);
            // Subtracting instead of zeroing keeps the remainder, so the average rate holds at
            // uneven frame times.
            emitClock_ -= interval;
        }
        if (particles_.size() >= cap) emitClock_ = 0;  // no burst once room comes back
    }
    elapsed_ += dt;
    // Checked after the emission, so the last update can still spawn, and a duration of 0 lasts
    // for one update. A negative duration fails the first test and runs on.
    if (config_.duration >= 0 && elapsed_ + kEmitSlack >= config_.duration) active_ = false;
}

void ParticleSystem::spawn(const Vec2& origin) {
    // The draws come in this order for every particle, so a seed replays a system exactly.
    const EmitterConfig& c = config_;
    Particle p;
    p.origin = origin;
    // Life 1 with variance 2 and a draw of -0.8 gives -0.6, raised to 0.0001. The changes per
    // second below divide by this value.
    const float life = std::max(kMinLife, c.life + c.lifeVar * R());
    p.timeToLive = life;
    // Radial mode overwrites this further down, but the two draws are made in both modes.
    p.offset = {c.posVar.x * R(), c.posVar.y * R()};

    const Color4F c0 = randomColor(c.startColor, c.startColorVar);
    const Color4F c1 = randomColor(c.endColor, c.endColorVar);
    p.color = c0;
    p.colorDelta = {(c1.r - c0.r) / life, (c1.g - c0.g) / life, (c1.b - c0.b) / life,
                    (c1.a - c0.a) / life};

    const float s0 = std::max(0.0f, c.startSize + c.startSizeVar * R());
    const float s1 =
        c.endSize == kEndSizeSameAsStart ? s0 : std::max(0.0f, c.endSize + c.endSizeVar * R());
    p.size = s0;
    // Going from size 30 to 10 over 2 s gives -10 per second. When the end size follows the start,
    // this is 0 and endSizeVar takes no draw.
    p.sizeDelta = (s1 - s0) / life;

    const float spin0 = c.startSpin + c.startSpinVar * R();
    const float spin1 = c.endSpin + c.endSpinVar * R();
    p.spin = spin0;
    p.spinDelta = (spin1 - spin0) / life;

    const float a = degreesToRadians(c.angle + c.angleVar * R());
    if (c.mode == EmitterMode::Gravity) {
        const float speed = c.speed + c.speedVar * R();
        p.velocity = Vec2(std::cos(a), std::sin(a)) * speed;
        p.radialAccel = c.radialAccel + c.radialAccelVar * R();
        p.tangentialAccel = c.tangentialAccel + c.tangentialAccelVar * R();
        // Sets the direction for the first picture, since step does not run on a new particle
        // until the next update. Without speed there is no direction and the start spin stays.
        if (c.rotationIsDir && p.velocity.lengthSquared() > 0) p.spin = spinAlong(p.velocity);
    } else {
        p.radius = c.startRadius + c.startRadiusVar * R();
        const float r1 = c.endRadius + c.endRadiusVar * R();
        p.radiusDelta = (r1 - p.radius) / life;
        p.angle = a;
        p.angularSpeed = degreesToRadians(c.rotatePerSecond + c.rotatePerSecondVar * R());
        p.offset = radialOffset(p.angle, p.radius);
    }
    // Appending keeps the oldest-first order that setTotalParticles relies on when it trims the
    // front.
    particles_.push_back(p);
}

void ParticleSystem::step(Particle& p, float dt) const {
    const EmitterConfig& c = config_;
    Vec2 moved;
    if (c.mode == EmitterMode::Gravity) {
        // At offset (3, 4), n is (0.6, 0.8) and t below is (-0.8, 0.6), a quarter turn
        // counter-clockwise.
        const Vec2 n = p.offset.normalized();  // away from the origin; zero at the origin
        const Vec2 t(-n.y, n.x);
        // Velocity changes first and the move uses the new value; swapping the two would change
        // the paths.
        p.velocity += (c.gravity + n * p.radialAccel + t * p.tangentialAccel) * dt;
        moved = p.velocity * dt;
        p.offset += moved;
    } else {
        // The place is computed afresh from angle and radius; moved is the difference from the old
        // one and serves only the spin.
        p.angle += p.angularSpeed * dt;
        p.radius += p.radiusDelta * dt;
        const Vec2 next = radialOffset(p.angle, p.radius);
        moved = next - p.offset;
        p.offset = next;
    }
    p.color = {p.color.r + p.colorDelta.r * dt, p.color.g + p.colorDelta.g * dt,
               p.color.b + p.colorDelta.b * dt, p.color.a + p.colorDelta.a * dt};
    // Both end sizes are at least 0, but rounding in the running sum could dip below. Colour is
    // left unclamped here and clamped in draw.
    p.size = std::max(0.0f, p.size + p.sizeDelta * dt);
    // A particle that did not move has no direction, so it falls back to its own spin change.
    if (c.rotationIsDir && moved.lengthSquared() > 0)
        p.spin = spinAlong(moved);
    else
        p.spin += p.spinDelta * dt;
}

// ---- Drawing -----------------------------------------------------------------------------

void ParticleSystem::draw(Renderer& renderer, const VisitState& self) {
    const size_t n = particles_.size();
    if (n == 0) return;

    const AffineTransform& world = self.world;
    const Vec2 emitter = world.apply({});
    // Worked out once for the batch, and only for Relative. With no parent it keeps its default
    // value.
    AffineTransform parentWorld;
    if (positionType_ == PositionType::Relative && getParent())
        parentWorld = getParent()->getNodeToWorldTransform();
    const Color4F tint(self.color.r, self.color.g, self.color.b, self.opacity);

    vertices_.resize(n * 4);
    // The pattern depends only on the quad's number, so earlier entries stay right and only new
    // quads are filled in.
    if (indices_.size() < n * 6) {
        const size_t from = indices_.size() / 6;
        indices_.resize(n * 6);
        for (size_t q = from; q < n; ++q) {
            // Quad 2 starts at vertex 8 and gets the triangles 8, 9, 10 and 10, 9, 11.
            const auto v = static_cast<uint16_t>(q * 4);
            const uint16_t quad[6] = {v,
                                      uint16_t(v + 1),
                                      uint16_t(v + 2),
                                      uint16_t(v + 2),
                                      uint16_t(v + 1),
                                      uint16_t(v + 3)};
            std::copy(std::begin(quad), std::end(quad), indices_.begin() + ptrdiff_t(q * 6));
        }
    }

    Vertex* v = vertices_.data();
    for (const Particle& p : particles_) {
        Vec2 base = emitter;
        if (positionType_ == PositionType::Free) base = p.origin;
        if (positionType_ == PositionType::Relative) base = parentWorld.apply(p.origin);
        // The offset goes through the node's present transform in each position type; only base
        // differs between them.
        const Vec2 centre = base + world.applyVector(p.offset);

        // A square of side `size` turned clockwise by `spin`, through the node's scale.
        const float half = p.size * 0.5f;
        const float rad = degreesToRadians(p.spin);
        // With size 20 and spin 90, cs is 0 and sn is 10, so the local x side becomes (0, -10) and
        // points down, a clockwise turn.
        const float cs = std::cos(rad) * half, sn = std::sin(rad) * half;
        const Vec2 ax = world.applyVector({cs, -sn});
        const Vec2 ay = world.applyVector({sn, cs});
        const Color4F own(clamp01(p.color.r), clamp01(p.color.g), clamp01(p.color.b),
                          clamp01(p.color.a));
        const Color4B color = (own * tint).toColor4B();
        // The second texture coordinate is 1 at the bottom corners and 0 at the top ones, so an
        // untransformed sprite stands upright with y up.
        v[0] = {centre - ax - ay, {0, 1}, color};
        v[1] = {centre + ax - ay, {1, 1}, color};
        v[2] = {centre - ax + ay, {0, 0}, color};
        v[3] = {centre + ax + ay, {1, 0}, color};
        v += 4;
    }
    // indices_ may still hold quads from a fuller frame, so only the first n * 6 are passed;
    // vertices_ was sized to match n.
    renderer.addTriangles(getTexture(), vertices_, std::span(indices_.data(), n * 6), config_.blend,
                          ColorMask{}, getGlobalZOrder());
}

}  // namespace engine
