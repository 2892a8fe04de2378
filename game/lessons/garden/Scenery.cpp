// The garden's scenery: the sky, the clouds, the sun, the cards on their slots, the character
// with its sparkles.
#include "engine/actions/Actions.h"
#include "engine/base/Random.h"
#include "engine/media/Sprite.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/skeleton/SkeletonNode.h"
#include "game/lessons/Phase1_View1.h"
#include "game/toolkit/SceneHelpers.h"

using namespace engine;
using namespace garden;

namespace {

// Returns null when the file cannot be loaded, which callers must test. Otherwise the parent keeps
// the system alive and the returned pointer does not own it.
ParticleSystem* addParticles(Node* parent, const char* file, Vec2 position, int z = 0) {
    auto system = ParticleSystem::create(file);
    if (!system) return nullptr;
    system->setPosition(position);
    parent->addChild(system, z);
    return system.get();
}

}  // namespace

// The order of creation is the drawing order for pieces of equal z: sky, then clouds, then the
// garden picture, so the clouds pass behind the garden.
void Phase1_View1::buildSky() {
    addSprite(this, "Phase1_View1sky.png", at(512, 384, false), fx_, fy_);
    if (auto sky = addParticles(this, "SkyParticle.plist", at(512, 384, false)))
        sky->setScale(avg());
    for (auto* set : {&cloudsA, &cloudsB})
        for (auto& cloud : *set)
            cloud = addSprite(this, "PlantView_cloud.png", kOffscreen, fx_, fy_);
    // Set A drifts across once; Cloud_Create starts the endless cycles.
    for (Sprite* cloud : cloudsA) {
        // The wait is 1 to 10 s: a draw of 0 gives 1 and a draw of 9 gives 10. In the same way the
        // heights run from 450 to 750 and the drift from 25 to 30 s.
        const float wait = static_cast<float>(Random::randomModulo(10) + 1);
        const float y1 = 450.0f + static_cast<float>(Random::randomModulo(301));
        const float y2 = 450.0f + static_cast<float>(Random::randomModulo(301));
        const float drift = 25.0f + static_cast<float>(Random::randomModulo(6));
        // The cloud jumps to X 1300 and drifts to -150, both outside the 1024-wide design, so
        // neither the jump nor the end is seen.
        cloud->runAction(Sequence::create(DelayTime::create(wait),
                                          Place::create(at(1300, y1, false)),
                                          MoveTo::create(drift, at(-150, y2, false))));
    }
    addSprite(this, "Phase1_View1background_ipad.png", at(512, 384), fx_, fy_);
    sun = addSprite(this, "sun.png", at(754, 690), fx_, fy_);
    // Only the rotation is animated here, so the scale pulse added by SunEffect can run at the
    // same time.
    sun->runAction(RepeatForever::create(RotateBy::create(10, 360)));
    // Cards on their slots (whole screen points), by plant.
    constexpr std::array<const char*, 3> kCardImages{
        "Phase1_View1Lily_Flower.png", "Phase1_View1sun_flower.png", "Phase1_View1orange.png"};
    // Maps a plant to its slot, counted from 0: plant 1, the sunflower, reads 2 and stands in the
    // third slot. The cards array itself stays in plant order, as beganCard needs.
    constexpr std::array<int, 3> kCardSlot{0, 2, 1};  // lily slot 1, sunflower 3, orange 2
    for (size_t p = 0; p < cards.size(); ++p)
        cards[p] = addSprite(this, kCardImages[p], {kCardSlotX[kCardSlot[p]], kCardSlotY},
                             avg() * kCardScale, avg() * kCardScale, 5);
}

// Gives each cloud of both sets an endless crossing with a 15 s pause. Set B pauses after its
// crossing and set A before it, so the two sets tend to take turns.
void Phase1_View1::Cloud_Create() {
    auto cycle = [this](Sprite* cloud, bool waitFirst) {
        // The random values are drawn once, before the cycle is built, so a cloud repeats the same
        // heights and speed in each round.
        const float wait = static_cast<float>(Random::randomModulo(10) + 1);
        const float y1 = 450.0f + static_cast<float>(Random::randomModulo(301));
        const float y2 = 450.0f + static_cast<float>(Random::randomModulo(301));
        const float drift = 25.0f + static_cast<float>(Random::randomModulo(6));
        std::vector<Ptr<FiniteTimeAction>> steps;
        if (waitFirst) steps.push_back(DelayTime::create(15));
        steps.push_back(DelayTime::create(wait));
        steps.push_back(Place::create(at(1300, y1, false)));
        steps.push_back(MoveTo::create(drift, at(-150, y2, false)));
        // The pause only changes its place, so both orders last equally long: a wait of 4 s and a
        // drift of 27 s make a round of 46 s.
        if (!waitFirst) steps.push_back(DelayTime::create(15));
        cloud->runAction(RepeatForever::create(Sequence::create(steps)));
    };
    for (Sprite* cloud : cloudsB)
        cycle(cloud, false);
    for (Sprite* cloud : cloudsA)
        cycle(cloud, true);
}

// Besides the character this creates the hint and particle layers, so it must run before a drag
// can use hint.
void Phase1_View1::buildCharacter() {
    auto boy = SkeletonNode::createWithFile("Boy.json", "Boy.atlas", avg() * 0.8f);
    boy->setPosition(at(824, 220));
    boy->setScale(avg() * 0.8f);
    boy->setTimeScale(1);
    boy->setDebugBonesEnabled(false);
    boy->setAnimation(kTrack, kRestWithShovel, true);
    addChild(boy);
    character = boy.get();
    // The sparkles are children of the character, so their positions are in its space and they
    // move along when it walks off for the basket.
    shovelSparkle = addParticles(character, "ShovelStarPartical.plist", {190, 50});
    for (size_t i = 0; i < sparkles.size(); ++i)
        sparkles[i] = addParticles(character, kSparkles[i], {0, 200});
    // Layer 25 keeps the hints above the props, whose z here goes up to 17, and the particle layer
    // at 49 lies above both.
    hint = addHintLayer(25);
    particles = addParticleLayer(49);
}

void Phase1_View1::particle_reset() {
    // The sparkles restart only while the narration layer is below full X scale; at 1 or more the
    // call does nothing.
    if (narrationLayer->getScaleX() >= 1) return;
    // Entries may be null when a particle file failed to load, so each is tested before its
    // restart.
    for (ParticleSystem* s : sparkles)
        if (s) s->resetSystem();
}
