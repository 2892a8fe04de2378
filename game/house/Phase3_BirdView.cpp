/*
 * Builds the bird-feeding scene from layout tables, then runs it on two kinds of event: timers
 * that queue animations on the birds, and touches that are offered to the tree, the seed box and
 * the birds in turn. init creates the nodes in an order that later steps rely on, since the box
 * pulse, the ring and the wide-screen fit all read nodes or scales set earlier. A drag starts in
 * pickUpBox, follows the finger in onTouchesMoved and calls dropGrain once the finger is inside
 * the ring; a release before that restores the resting box. Looping actions that must be stopped
 * carry a tag.
 */
#include "game/house/Phase3_BirdView.h"

#include <string>

#include "engine/actions/Actions.h"
#include "engine/base/Random.h"
#include "engine/media/Animation.h"
#include "engine/media/Sprite.h"
#include "engine/media/TextureCache.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/skeleton/SkeletonNode.h"
#include "game/app/Globals.h"
#include "game/app/TextHelpers.h"
#include "game/flow/Picking.h"
#include "game/flow/Timers.h"
#include "game/flow/TouchGate.h"
#include "game/overlays/SettingPanal.h"
#include "game/toolkit/ActionSteps.h"
#include "game/toolkit/SceneHelpers.h"

using namespace engine;
using namespace birdview;

namespace {

using Scene = Phase3_BirdView;
constexpr flow::Timer<Scene> kIdle{"bird_Idle_Animation", &Scene::bird_Idle_Animation};
constexpr flow::Timer<Scene> kRandom{"random_Bird_Animation", &Scene::random_Bird_Animation};
constexpr flow::Timer<Scene> kTreeLock{"tree_Particle", &Scene::tree_Particle};

// Every round queues a look or a peck and, a second later, the perch again, each a whole loop,
// and the two together can last longer than the time between rounds: with a round's worth
// already waiting the bird has enough to play, and more would only make its queue grow for
// as long as the scene stays open. The choices are drawn either way, so the random numbers
// the rest of the scene draws stay the same.
constexpr int kMostWaiting = 2;
void queueLoop(SkeletonNode* bird, const char* name) {
    // With 0 or 1 animations waiting the new one is added; with 2 it is silently dropped, so
    // callers can't count on the loop they asked for being played.
    if (bird->getQueuedCount(kBirdTrack) < kMostWaiting) bird->addAnimation(kBirdTrack, name, true);
}

// `first` must point at `count` file names in a row. One pass lasts count · seconds.
Ptr<Animation> frameAnimation(const char* const* first, size_t count, float seconds) {
    auto frames = Animation::create();
    for (size_t i = 0; i < count; ++i)
        frames->addSpriteFrameWithFile(first[i]);
    frames->setDelayPerUnit(seconds);
    return frames;
}

/// A rotation sequence for ever: to (or by) each angle in its time.
Ptr<RepeatForever> swaying(const std::array<float, 3>& angles, const std::array<float, 3>& secs,
                           bool by) {
    // With `by` the angles are relative turns, so they have to add up to zero: any remainder would
    // be added again on each pass and the node would slowly turn away. Without it they are
    // absolute, and the sway can start from any angle.
    std::vector<Ptr<FiniteTimeAction>> steps;
    for (size_t i = 0; i < angles.size(); ++i) {
        if (by)
            steps.push_back(RotateBy::create(secs[i], angles[i]));
        else
            steps.push_back(RotateTo::create(secs[i], angles[i]));
    }
    return RepeatForever::create(Sequence::create(steps));
}

}  // namespace

// ---- Creation -------------------------------------------------------------------------------

bool Phase3_BirdView::init() {
    if (!SceneLayer::init()) return false;
    addBlackStrip();
    sendScreenName();
    isBoxReady = 1;
    dropCount = 0;

    scheduleEnableKeyBack();
    // Touch comes back once the birds have perched.
    flow::holdTouch(*this, kTouchOnAfter);

    particles = addParticleLayer(kOverlayZ);
    settingPanel = addSettingPanal(kOverlayZ);
    adjustSettingPanal();
    greet();

    buildScenery();
    buildHouse();
    // Needs the seedBox and boxScale_ that buildHouse sets.
    startBoxPulse();
    buildBirds();

    playEffectOnce(kFlySound);
    // Birds are numbered from 1 and the tables from 0, hence i - 1. Each bird flies from the start
    // place buildBirds gave it.
    for (int i = 1; i <= kBirdCount; ++i) {
        const Vec2 perch = kBirds[static_cast<size_t>(i - 1)].perch;
        bird(i)->runAction(MoveTo::create(kFlyInSeconds, fitted(perch.x, perch.y)));
    }
    flow::once(*this, kIdle, kFirstIdle);
    flow::every(*this, kRandom, kPeckEvery);

    buildRing();
    // Comes after the building steps because it replaces the X scale that the background and the
    // wood got from the fit.
    if (isIphone5) fitWideScreen();

    registerSceneListeners();
    return true;
}

void Phase3_BirdView::onKeyReleased(KeyCode, Event*) {}

void Phase3_BirdView::adjustSettingPanal() {
    const float i5 = static_cast<float>(I5_Width);
    // The shift, growth and lift are all added to the panel's current values, so a second call
    // would apply them twice.
    settingPanel->setPositionX(settingPanel->getPositionX() + kPanelShiftI5 * i5);
    Node* control = settingPanel->getMenuControl();
    control->setScale(control->getScaleX() + kMenuGrowth, control->getScaleY() + kMenuGrowth);
    control->setPositionY(control->getPositionY() + kMenuLiftI5 * i5);
}

void Phase3_BirdView::greet() {
    runAction(Sequence::create(
        DelayTime::create(kBeforeGreeting), SoundAction::create(kGreeting, kGreetingSeconds, 0),
        DelayTime::create(kBetweenLines), SoundAction::create(kInvitation, kInvitationSeconds, 0)));
}

void Phase3_BirdView::buildScenery() {
    const float i5 = static_cast<float>(I5_Width);
    size_t flower = 0;
    for (size_t r = 0; r < kScenery.size(); ++r) {
        const SceneryRow& row = kScenery[r];
        // The table point is fitted to the screen first; the I5_Width share is added afterwards,
        // unscaled.
        const Vec2 at = fitted(row.at.x, row.at.y) + Vec2(row.i5Times * i5, 0);
        if (row.kind == Scenery::Particles) {
            auto sky = ParticleSystem::create(row.asset);
            sky->setPosition(at);
            sky->setScale(fit.mean());
            addChild(sky, 0);
            continue;
        }
        Sprite* sprite = addSprite(this, row.asset, at, fit.fx, fit.fy);
        if (row.kind == Scenery::SwayingTree || row.kind == Scenery::SwayingFlower)
            sprite->setAnchorPoint({0.5f, 0});
        // The table must hold exactly four swaying flowers. A fifth would write past the end of
        // `flowers`, and a missing one would leave a null for swayFlower to use.
        if (row.kind == Scenery::SwayingFlower) flowers[flower++] = sprite;
        // These constants are 0-based positions in kScenery, so moving a row in the table means
        // updating them as well.
        if (r == kBackgroundIndex) background = sprite;
        if (r == kWoodIndex) wood = sprite;
        if (r == kBigTreeIndex) bigTree = sprite;
    }

    auto leaves = ParticleSystem::create(kLeafBurstPlist);
    leaves->setPosition(fitted(kLeafBurstAt.x, kLeafBurstAt.y));
    leaves->setScale(fit.fx, fit.fy);
    // Keeps the emitter quiet until tapTree restarts it with resetSystem.
    leaves->stopSystem();
    addChild(leaves, 0);
    leafBurst = leaves.get();

    // The tree, then each flower with its own three draws, then the house (built next).
    bigTree->runAction(swaying(kTreeAngles, kSwaySeconds, false));
    for (Sprite* f : flowers)
        swayFlower(f);
}

void Phase3_BirdView::swayFlower(Sprite* flower) {
    // The random extra is drawn once per step, not per pass, so each flower repeats its own rhythm
    // and the flowers drift out of step with one another.
    std::array<float, 3> secs{};
    for (size_t i = 0; i < secs.size(); ++i)
        secs[i] = kSwaySeconds[i] + static_cast<float>(Random::unit());
    flower->runAction(swaying(kFlowerTurns, secs, true));
}

void Phase3_BirdView::buildHouse() {
    birdHouse = addSprite(this, kHouseImage, fitted(kHouseAt.x, kHouseAt.y), fit.fx, fit.fy);
    // Anchored at the top centre, the house swings like something hung up, and its position is the
    // point it hangs from. buildRing measures from that point.
    birdHouse->setAnchorPoint({0.5f, 1});
    // Food and seeds are children of the house, so they swing with it and take its fit scale;
    // their own scale therefore stays 1.
    houseFood = addSprite(birdHouse, kFoodFrames[3], kFoodInHouse, 1, 1);
    pouringSeeds = addSprite(birdHouse, kSeedFrames[0], kSeedsInHouse, 1, 1);
    pouringSeeds->setVisible(false);
    pouringSeeds->runAction(RepeatForever::create(Animate::create(
        frameAnimation(kSeedFrames.data(), kSeedFrames.size(), kSeedFrameSeconds))));
    swingHouse();

    addSprite(this, kTableImage, fitted(kTableAt.x, kTableAt.y), fit.fx, fit.fy);
    seedBox = addSprite(this, kBoxImage, fitted(kBoxHome.x, kBoxHome.y), fit.fx, fit.fy, kBoxZ);
    // The resting scale that startBoxPulse grows from and returns to.
    boxScale_ = {fit.fx, fit.fy};
}

void Phase3_BirdView::swingHouse() {
    auto swing = swaying(kHouseAngles, kSwaySeconds, false);
    swing->setTag(kHouseSwingTag);
    birdHouse->runAction(swing);
}

void Phase3_BirdView::startBoxPulse() {
    // Both targets are absolute, so the pulse can start at any size without the box creeping
    // larger. Stop the running pulse before starting another, or two would set the scale at once.
    auto pulse = RepeatForever::create(
        Sequence::create(ScaleTo::create(kBoxPulseSeconds, boxScale_.x + kBoxPulseGrowth * fit.fx,
                                         boxScale_.y + kBoxPulseGrowth * fit.fy),
                         ScaleTo::create(kBoxPulseSeconds, boxScale_.x, boxScale_.y)));
    pulse->setTag(kBoxPulseTag);
    seedBox->runAction(pulse);
}

void Phase3_BirdView::buildBirds() {
    for (int i = 1; i <= kBirdCount; ++i) {
        auto node = SkeletonNode::createWithFile(getFormatedString(kBirdJsonFormat, i),
                                                 getFormatedString(kBirdAtlasFormat, i));
        node->setDebugBonesEnabled(false);
        node->setTimeScale(1);
        node->setAnimation(kBirdTrack, kFlying, true);
        const Vec2 start = kBirds[static_cast<size_t>(i - 1)].start;
        node->setPosition(fitted(start.x, start.y));
        // Mirrored: the birds' art faces the other way.
        node->setScale(-kBirdScale * fit.fx, kBirdScale * fit.fy);
        // The bird's number is also its child tag.
        addChild(node, kBirdZ, i);
        birds[static_cast<size_t>(i - 1)] = node.get();
    }
}

void Phase3_BirdView::buildRing() {
    // The house must already stand in its place, as the ring is set at a fitted offset from it.
    const Vec2 at =
        birdHouse->getPosition() + Vec2(kRingFromHouse.x * fit.fx, kRingFromHouse.y * fit.fy);
    dropRing = addSprite(this, kRingImage, at, 1, 1);
    // The ring uses the mean factor on both axes so that it keeps its proportions; this replaces
    // the scale of 1 given just above.
    ringScale_ = kRingScale * fit.mean();
    dropRing->setScale(ringScale_);
    dropRing->setVisible(false);
    dropRing->runAction(RepeatForever::create(Sequence::create(
        ScaleTo::create(kRingPulseSeconds, ringScale_ + kRingPulseGrowth * fit.mean()),
        ScaleTo::create(kRingPulseSeconds, ringScale_))));
}

void Phase3_BirdView::fitWideScreen() {
    setScaleX(kWideLayerScaleX);
    background->setScaleX(kWideGroundScaleX);
    wood->setScaleX(kWideGroundScaleX);
    settingPanel->setScaleY(kWidePanelScaleY);
    // The exit popup reads it to fit this narrowed screen.
    part3exit = true;
}

// ---- The birds' idle life ---------------------------------------------------------------------

void Phase3_BirdView::bird_Idle_Animation() {
    // Fed birds are included here, unlike in random_Bird_Animation.
    for (SkeletonNode* b : birds)
        queueLoop(b, kPerched);
}

void Phase3_BirdView::random_Bird_Animation() {
    for (int i = 1; i <= kBirdCount; ++i) {
        if (fed(i)) continue;
        // An odd draw pecks, an even one looks around. A fed bird is skipped before the draw and
        // uses up no random number.
        if (Random::random32() % 2 == 1) {
            // The sound belongs to the draw, not the animation: it is played even when queueLoop
            // drops the peck because the queue is full.
            playEffectOnce(kPeckSound);
            queueLoop(bird(i), kEating);
        } else {
            queueLoop(bird(i), kLooking);
        }
    }
    // Queues the perch behind this round's loops, so the birds settle again before the next
    // choice.
    flow::once(*this, kIdle, kBackToIdle);
}

// ---- Touches ----------------------------------------------------------------------------------

bool Phase3_BirdView::onTouchesBegan(Touch*, Event*) {
    // No test claims the touch, so one tap where things overlap can shake the tree, lift the box
    // and make a bird call.
    tapTree();
    pickUpBox();
    tapBirds();
    return true;
}

void Phase3_BirdView::tapTree() {
    // The crown is a fixed rectangle measured from the tree's position. Swaying only rotates the
    // tree, so the tap area stays still.
    const Vec2 foot = bigTree->getPosition();
    const Rect crown{foot.x + kTreeTapArea.origin.x * fit.fx,
                     foot.y + kTreeTapArea.origin.y * fit.fy, kTreeTapArea.size.width * fit.fx,
                     kTreeTapArea.size.height * fit.fy};
    // The touch point is the square's origin, not its centre, so the square reaches out from the
    // finger along positive x and y only.
    const Rect finger{touchPoint, {kTouchSquare * fit.fx, kTouchSquare * fit.fy}};
    if (!crown.intersects(finger) || isLeafBurstBusy) return;
    playEffectOnce(kTreeSound);
    const int leaf = Random::random32() % 2 == 1 ? 2 : 1;
    leafBurst->setTexture(
        TextureCache::instance().addImage(getFormatedString(kLeafTextureFormat, leaf)).get());
    leafBurst->setPosition(touchPoint);
    leafBurst->resetSystem();
    ++leafBursts;
    // Further taps on the crown are ignored, sound included, until tree_Particle clears this after
    // kLeafBurstLock seconds.
    isLeafBurstBusy = 1;
    flow::once(*this, kTreeLock, kLeafBurstLock);
}

void Phase3_BirdView::tree_Particle() {
    isLeafBurstBusy = 0;
}

void Phase3_BirdView::pickUpBox() {
    if (!flow::contains(seedBox, touchPoint) || !isBoxReady) return;
    playEffectOnce(kBoxSound);
    // The box rides above the finger, and a miss puts it back on the table.
    isDragging.pick(Held::Box, 0, seedBox, {.offset = {0, kBoxAboveFinger * fit.fy}},
                    flow::Home{.position = fitted(kBoxHome.x, kBoxHome.y)});
    // The pulse has to stop before the scale is set, or its next step would overwrite it. The box
    // may be caught at any size between the two pulse targets.
    seedBox->stopActionByTag(kBoxPulseTag);
    seedBox->setScale(fit.fx, fit.fy);
    dropRing->setVisible(true);
}

void Phase3_BirdView::tapBirds() {
    // Birds that overlap each answer.
    for (int i = 1; i <= kBirdCount; ++i)
        if (flow::contains(bird(i), touchPoint))
            playEffectOnce(getFormatedString(kBirdSoundFormat, i));
}

void Phase3_BirdView::onTouchesMoved(Touch*, Event*) {
    if (!isDragging.holding(Held::Box)) return;
    // Hidden on movement rather than on pick-up, so holding the box still leaves the panel in
    // view.
    settingPanel->hideSettingPanal();
    isDragging.follow(touchPoint);
    // The finger, not the box, has to reach the ring.
    if (flow::contains(dropRing, touchPoint)) dropGrain();
}

void Phase3_BirdView::onTouchesEnded(Touch*, Event*) {
    // A release with no box held changes nothing; this also keeps a second pulse from being
    // started on a box that is still pulsing.
    if (!isDragging.holding(Held::Box)) return;
    // Let go away from the ring: the box goes home and stays ready.
    settingPanel->showSettingPanal();
    dropRing->setVisible(false);
    isDragging.sendHome();
    startBoxPulse();
}

bool Phase3_BirdView::allFed() const {
    // False at the first unfed bird; isFed starts as all zeros, so a new scene reports false.
    for (unsigned char f : isFed)
        if (!f) return false;
    return true;
}
