#include "game/outdoor/Phase4_SnowView.h"

#include "engine/actions/Actions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Random.h"
#include "engine/media/Sprite.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/skeleton/SkeletonNode.h"
#include "game/toolkit/HintAnimation.h"
#include "game/toolkit/ParticleSetup.h"
#include "game/toolkit/SceneHelpers.h"

using namespace engine;
using namespace snow;

namespace {

ParticleSystem* addParticles(Node* parent, const char* file, Vec2 position) {
    auto system = ParticleSystem::create(file);
    system->setPosition(position);
    parent->addChild(system);
    return system.get();
}

// Queues `name` once behind what the creature plays (nothing for a null name). An idle is
// asked for every 2.5 s and many last longer: with one already waiting behind the idle that
// plays the creature has its next one, and more would only make its queue grow for as long
// as the scene stays open. The choice is drawn either way, so the random numbers the rest of
// the scene draws stay the same.
void queueIdle(SkeletonNode* creature, const char* name) {
    if (name && creature->getQueuedCount(kTrack) == 0) creature->addAnimation(kTrack, name, false);
}

}  // namespace

bool Phase4_SnowView::init() {
    if (!OutdoorScene::init()) return false;
    addOutdoorOverlays();
    scheduleEnableKeyBack(kKeyBackAfter);
    addHintLayer(kHintZ);
    addParticleLayer(kParticleZ);
    buildLayout();
    startEntry();
    addPuzzleButton();
    scheduleSoundButtonRefresh();
    registerSceneListeners();
    return true;
}

void Phase4_SnowView::cleanup() {
    // A loop left running would go on humming over the level screen and every scene after it.
    auto& audio = AudioEngine::instance();
    if (carSound != 0 && audio.isEffectPlaying(carSound)) audio.stopEffect(carSound);
    carSound = 0;
    OutdoorScene::cleanup();
}

Sprite* Phase4_SnowView::place(const Prop& prop) {
    return addSprite(this, prop.file, at(prop.x, prop.y), prop.sx * fx(), prop.sy * fy());
}

SkeletonNode* Phase4_SnowView::addCreature(const Creature& creature) {
    auto node = SkeletonNode::createWithFile(creature.json, creature.atlas);
    node->setScale(creature.fit * fx(), creature.fit * fy());
    node->setPosition(at(creature.x, creature.y));
    node->setTimeScale(creature.timeScale);
    if (creature.loop) node->setAnimation(kTrack, creature.loop, true);
    addChild(node);
    return node.get();
}

Vec2 Phase4_SnowView::snowballPlace() const {
    return {kBase.x + kSnowballPlace.x * fx(),
            kBase.y + kSnowballPlace.y * fy() - kSnowballPlaceDrop};
}

Vec2 Phase4_SnowView::onPath(Point p) const {
    return {kBase.x + p.x * fx(), kBase.y + p.y * fy()};
}

void Phase4_SnowView::buildLayout() {
    background = place(kBackground);
    skyParticles = addParticles(this, kSkyParticles, at(kSkyParticlesAt.x, kSkyParticlesAt.y));
    skyParticles->setScale(m());
    house = place(kHouse);
    kennel = place(kKennel);
    dog = addCreature(kDog);
    dog->setVisible(false);
    pinkSlide = place(kPinkSlide);
    purpleSlide = place(kPurpleSlide);
    for (size_t i = 0; i < floorSnow.size(); ++i)
        floorSnow[i] = place({kFloorSnow, kFloorSnowAt[i].x, kFloorSnowAt[i].y});
    cat = addCreature(kCat);
    penguin = addCreature(kPenguin);
    squirrel = addCreature(kSquirrel);
    for (auto& ball : snowballs) {
        ball = addSprite(this, kSnowball, snowballPlace(), fx(), fy());
        ball->setOpacity(0);
    }
    groundSnowA = place(kGroundSnowA);
    groundSnowA->setVisible(false);
    groundSnowB = place(kGroundSnowB);
    groundSnowB->setVisible(false);
    snowman = place(kSnowman);
    snowman->setAnchorPoint({0.5f, 0});
    snowman->setVisible(false);
    meltingSnowman = place(kMeltingSnowman);
    meltingSnowman->setAnchorPoint({0.5f, 0});
    meltingSnowman->setVisible(false);
    snowfall = addParticles(this, kSnowfall, at(kSnowfallAt.x, kSnowfallAt.y));
    snowfall->setScale(fx(), fy());
    snowfall->setAngle(kSnowfallAngle);
    snowfall->setAngleVar(kSnowfallAngleVar);
    snowfall->setStartSize(kSnowfallStartSize);
    snowfall->setEndSize(kSnowfallEndSize);

    auto busy = Node::create();
    addChild(busy);
    squirrelBusy = busy.get();
}

void Phase4_SnowView::startEntry() {
    // The car hums until something stops every effect (the puzzle button does).
    carSound = AudioEngine::instance().playEffect(kCarSound, true);
    playSound(kStartLine);
    getHintLayer()->BlinkHint(
        squirrel->getPosition() + Vec2(kEntryHintOffset.x, kEntryHintOffset.y), kEntryHintDelay);
    flow::every(*this, kIdelAnimationCar, kIdleEvery);
    flow::every(*this, kCatIdelAnimation, kIdleEvery);
    flow::every(*this, kTurtleIdelAnimation, kIdleEvery);
}

// ---- Idle life ------------------------------------------------------------------------------

void Phase4_SnowView::IdelAnimationCar() {
    queueIdle(squirrel, kSquirrelIdles[Random::randomModulo(kSquirrelIdles.size())]);
}

void Phase4_SnowView::CatIdelAnimation() {
    queueIdle(cat, kCatIdles[Random::randomModulo(kCatIdles.size())]);
}

void Phase4_SnowView::TurtleIdelAnimation() {
    queueIdle(penguin, kPenguinIdles[Random::randomModulo(kPenguinIdles.size())]);
}

// ---- Touch ----------------------------------------------------------------------------------

bool Phase4_SnowView::onTouchesBegan(Touch*, Event*) {
    applyTap();
    return true;
}

void Phase4_SnowView::applyTap() {
    tapKennel();
    tapCat();
    tapPenguin();
    tapSnowmanChain();
}

void Phase4_SnowView::pauseFor(float seconds) {
    setTouchOff();
    // Touch comes back `seconds` from this answer, even when an earlier pause was pending.
    flow::restartOnce(*this, kSetViewEnabled, seconds);
}

void Phase4_SnowView::setViewEnabled() {
    setTouchOn();
}

void Phase4_SnowView::snowBurst(Vec2 position, float delay) {
    if (ParticleSetup* particles = getParticleLayer())
        particles->ResetParticle(false, position, delay);
}

bool Phase4_SnowView::hit(const Node* node) const {
    // Hidden and transparent nodes keep their box, and answer with it.
    return node->getBoundingBox().contains(touchPoint);
}
