/*
 * Builds the beach scene from its layout tables and sets its endless motion going. init runs the
 * build steps first and starts the motion and the timers after them, because those callbacks use
 * the node pointers that the build steps fill in. Design positions pass through spot() and the
 * screen factors when a node hangs on the scene, while parts of the rain cloud, tub, trunk and
 * cats use plain coordinates local to their parent. The starting tags and visibility set here are
 * the state that the taps, drags and cat moves later change, so they have to agree with each
 * other. Two small queries at the end serve those rules.
 */
#include "game/outdoor/Phase2_beachView.h"

#include <string>
#include <vector>

#include "engine/actions/Actions.h"
#include "engine/base/Random.h"
#include "engine/core/Director.h"
#include "engine/media/ProgressTimer.h"
#include "engine/media/Sprite.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/skeleton/SkeletonNode.h"
#include "game/app/TextHelpers.h"
#include "game/toolkit/ActionSteps.h"
#include "game/toolkit/ImageChange.h"
#include "game/toolkit/SceneHelpers.h"
#include "game/toolkit/SlotHelpers.h"

using namespace engine;
using namespace beach;

namespace {

constexpr int kParticleLayerZ = 50;

float unit() {
    return static_cast<float>(Random::unit());
}

// The parent keeps the node alive once it is added; the returned pointer is only a borrowed
// handle. The scale is the same both ways, so a mirrored figure needs setScaleX afterwards.
SkeletonNode* addSkeleton(Node* parent, const char* json, const char* atlas, float scale,
                          Vec2 position, const char* animation, bool loop, int z) {
    auto node = SkeletonNode::createWithFile(json, atlas);
    node->setScale(scale);
    node->setPosition(position);
    node->setTimeScale(1);
    node->addAnimation(kTrack, animation, loop);
    parent->addChild(node, z);
    return node.get();
}

ParticleSystem* addParticles(Node* parent, const char* plist, Vec2 position, float sx, float sy,
                             int z) {
    auto system = ParticleSystem::create(plist);
    system->setPosition(position);
    system->setScale(sx, sy);
    parent->addChild(system, z);
    return system.get();
}

// Rocks between −angle and angle, 3 s each way, for ever.
void rock(Node* node, float angle) {
    // Both turns go to absolute angles. The first starts from rest at 0 and covers only half the
    // arc, so it is slower than the full swings that follow.
    node->runAction(RepeatForever::create(Sequence::create(RotateTo::create(kRockSeconds, -angle),
                                                           RotateTo::create(kRockSeconds, angle))));
}

}  // namespace

bool Phase2_beachView::init() {
    if (!OutdoorScene::init()) return false;
    addOutdoorOverlays();
    scheduleEnableKeyBack();
    setTouchOn();

    buildSkyAndSea();
    buildBeach();
    buildTree();
    buildCreatures();
    addParticleLayer(kParticleLayerZ);

    playSound(kWelcomeLine);
    runAction(Sequence::create(DelayTime::create(kCloudsLineDelay),
                               SoundAction::create(kCloudsLine, kCloudsLineLength, 0)));
    startCloudDrift();
    startLeafSway();
    startDrops();

    // One pass of the hint takes 0.2 + 2 + 1 + 0.2 = 3.4 s, so it ends before the next is due.
    flow::every(*this, kMoveIndication, 5);
    // Runs once, as the patrol it starts repeats by itself.
    flow::once(*this, kCarbMoveAnimation, 1);
    flow::every(*this, kMoveBird, 10);
    // The idle callbacks queue an animation only when none is waiting, so asking every second
    // doesn't pile them up.
    flow::every(*this, kCatIdealAnimation, 1);
    flow::every(*this, kCatSwimgIdealAnimation, 1);
    flow::every(*this, kCarbIdealExpration, 1);
    // The callback counts its own calls, so this one-second period is what makes kQuietTicksForSad
    // a number of seconds.
    flow::every(*this, kCheckForIdeal, 1);

    addPuzzleButton();
    scheduleSoundButtonRefresh();
    registerSceneListeners();
    return true;
}

// Without a parent the prop goes on the scene itself. Position and size are fitted to the screen
// here, so under a parent that is already scaled the fit would apply twice.
Sprite* Phase2_beachView::place(const Prop& prop, Node* parent) {
    return addSprite(parent ? parent : this, prop.file, spot(prop.at), prop.fit * fx(),
                     prop.fit * fy(), prop.z);
}

void Phase2_beachView::buildSkyAndSea() {
    const Size window = Director::instance().getWinSize();
    background = place(kBackground);
    // Replaces the position from the table with the true centre of the window.
    background->setPosition({window.width / 2, window.height / 2});

    sea = place(kSea);
    sea->setScale(fx(), kSeaScaleY * fy());
    std::vector<Ptr<FiniteTimeAction>> frames;
    // With 8 frames, i = 8 gives 7 % 8 + 1 = 8 and i = 9 gives 8 % 8 + 1 = 1, which closes the
    // loop.
    for (int i = 2; i <= kSeaFrames + 1; ++i)  // frames 2..8, then 1 again
        frames.push_back(ImageChange::create(getFormatedString(kSeaFrame, (i - 1) % kSeaFrames + 1),
                                             kSeaFrameSeconds));
    sea->runAction(RepeatForever::create(Sequence::create(frames)));

    skyParticles = addParticles(this, kSkyParticles, spot(kSkyParticlesAt), fx(), fy(), 0);

    auto bar = ProgressTimer::create(Sprite::create(kRainbow.file));
    bar->setType(ProgressTimer::Type::Bar);
    bar->setMidpoint({0, 1});
    bar->setBarChangeRate({1, 0});  // fills from the left edge to the right
    // At 0 per cent nothing of the bar is drawn, so the rainbow stays unseen without being hidden.
    bar->setPercentage(0);
    bar->setPosition(spot(kRainbow.at));
    bar->setScale(fx(), fy());
    addChild(bar, kRainbow.z);
    rainbow = bar.get();

    sparkles = addParticles(this, kSparkles, spot(kRainbow.at), m(), m(), kSparklesZ);
    // Kept as a member but silent until the scene starts it.
    sparkles->stopSystem();
    place(kMountain);

    for (int i = 0; i < kCloudCount; ++i)
        clouds[i] = place(kClouds[i]);
    rainCloud = place(kRainCloud);
    rainCloud->setTag(kTagCanRain);
    // The lightning and the rain are children of this cloud, so hiding it hides them as well.
    rainCloud->setVisible(false);
    for (int i = 0; i < kLightningCount; ++i) {
        const Spot& s = kLightningAt[i];
        lightning[i] =
            addSprite(rainCloud, getFormatedString(kLightning, i + 1).c_str(), {s.x, s.y}, 1, 1, 0);
        lightning[i]->setOpacity(0);
    }
    // It emits all the time; it shows only with the rain cloud.
    rain = addParticles(rainCloud, kRain, {kRainAt.x, kRainAt.y}, 1, 1, kRainZ);

    hintHand = addSprite(this, kHintHand, spot(kHintHandAt), m(), m(), kHintHandZ);
    // Transparent rather than hidden, because moveIndication shows the hand by fading it in and
    // out.
    hintHand->setOpacity(0);
    sunRays = addSprite(this, kSunRays, spot(kSunAt), m(), m(), kSunZ);
    rock(sunRays, kRaysRock);
    sun = addSprite(this, kSun, spot(kSunAt), m(), m(), kSunZ);
    rock(sun, kSunRock);
}

void Phase2_beachView::buildBeach() {
    place(kTable);
    umbrella = place(kUmbrella);
    chair = place(kChair);
    melon = place(kMelon);
    juice = place(kJuice);
    crumbs = addParticles(this, kCrumbs, spot(kCrumbsAt), fx(), fy(), kCrumbsZ);
    crumbs->stopSystem();

    tub = place(kTub);
    // This tag stands for a seated cat and matches buildCreatures, where the seated cat is the one
    // left visible. setCatInChair restores the same pairing.
    tub->setTag(kTagHeld);
    for (const Flicker& f : kTubFlickers) {
        Sprite* s = addSprite(tub, f.first, {f.at.x, f.at.y}, 1, 1, -1);
        s->runAction(
            RepeatForever::create(Sequence::create(ImageChange::create(f.second, kFlickerSeconds),
                                                   ImageChange::create(f.first, kFlickerSeconds))));
    }

    bubble1 = place(kBubble1);
    bubble1->setAnchorPoint({0, 0});
    // Scale 0 hides this bubble until showPopUp1 gives it its size, which siteCat asks for when
    // the cat comes to the front. The second bubble belongs to the chair, where the cat begins,
    // and so starts in view.
    bubble1->setScale(0);
    bubble2 = place(kBubble2);
    bubble2->setAnchorPoint({1, 0});
    place(kStone);
}

void Phase2_beachView::buildTree() {
    trunk = place(kTrunk);
    // The pivot sits near the foot of the trunk, so a turn swings the crown. The leaves and the
    // hanging coconut are children and go with it.
    trunk->setAnchorPoint({0.5f, 0.15f});
    hangingCoconut = addSprite(trunk, kCoconut, {kHangingCoconutAt.x, kHangingCoconutAt.y}, 1, 1,
                               kHangingCoconutZ);
    // The leaves member has 4 entries and startLeafSway uses each without a check, so kLeaves must
    // have exactly 4 too.
    for (size_t i = 0; i < kLeaves.size(); ++i) {
        const Leaf& leaf = kLeaves[i];
        leaves[i] = addSprite(trunk, leaf.file, {leaf.at.x, leaf.at.y}, 1, 1, leaf.z);
        leaves[i]->setAnchorPoint({leaf.anchorX, leaf.anchorY});
    }
    // This second coconut hangs on the scene, not the trunk, so its movement is independent of the
    // tree's.
    coconut = addSprite(this, kCoconut, spot(kCoconutAt), m(), m(), kCoconutZ);
    coconut->setTag(kTagCanShake);
    coconut->setVisible(false);
}

// The cat is four skeletons from the same files, one for each place and one for walking between
// them. Changing place means hiding one and showing another, as takeOverFrom does.
void Phase2_beachView::buildCreatures() {
    crab = addSkeleton(this, kCrabJson, kCrabAtlas, kCrabScale * m(), spot(kCrabAt), "crabe_walk",
                       true, kCrabZ);
    seatedCat = addSkeleton(this, kCatJson, kCatAtlas, kCatScale * m(), spot(kSeatedCatAt),
                            "Sit_idle", false, kCatZ);
    walkingCat = addSkeleton(this, kCatJson, kCatAtlas, kCatScale * m(), spot(kWalkingCatAt),
                             "Walk", false, kCatZ);
    walkingCat->setVisible(false);
    frontCat = addSkeleton(this, kCatJson, kCatAtlas, kCatScale * m(), spot(kFrontCatAt), "Sad",
                           true, kCatZ);
    frontCat->setVisible(false);
    monkey = addSkeleton(this, kMonkeyJson, kMonkeyAtlas, kMonkeyScale * m(), spot(kMonkeyAt),
                         "animation2", false, kMonkeyZ);
    monkey->clearTracks();  // it stands still until the coconut falls
    swimmingCat = addSkeleton(this, kCatJson, kCatAtlas, kCatScale * m(), spot(kSwimmingCatAt),
                              "cat_swin_idle", false, kCatZ);
    for (const char* slot : kSwimHiddenSlots)
        HideSlot(swimmingCat, slot);
    swimmingCat->setVisible(false);
    bird = addSkeleton(this, kBirdJson, kBirdAtlas, kBirdScale * m(), spot(kBirdAt), "idle_Fly_EB",
                       true, kBirdZ);
    // A negative x scale turns the bird to the right; moveBird uses the same sign for flights from
    // the left.
    bird->setScaleX(-kBirdScale * m());

    // As a child of the cat the rain sprite moves and hides with it. It stays transparent until
    // flashRain fades it in and out.
    auto rainOver = [](Node* cat, const Spot& s) {
        Sprite* sprite = addSprite(cat, kCatRain, {s.x, s.y}, kCatRainScale, kCatRainScale, 0);
        sprite->setOpacity(0);
        return sprite;
    };
    seatedRain = rainOver(seatedCat, kSeatedRainAt);
    frontRain = rainOver(frontCat, kFrontRainAt);
    swimRain = rainOver(swimmingCat, kSwimRainAt);

    for (int i = 0; i < kDropCount; ++i) {
        // The columns repeat after kDropRow drops, so drop 0 and drop kDropRow share an x; their
        // random timing in startDrops keeps them apart.
        const float x = (kDropFirstX + kDropStepX * static_cast<float>(i % kDropRow)) * fx();
        drops[i] = addSprite(this, kDrop, {x, kDropsAt.y * fy() + kDropsAt.dy}, 0, 0, kDropZ);
        drops[i]->setOpacity(kDropOpacity);
        // The falling loop runs from the start regardless; showDrops only switches whether it is
        // seen.
        drops[i]->setVisible(false);
    }
}

void Phase2_beachView::startCloudDrift() {
    for (int i = 0; i < kCloudCount; ++i) {
        // Both distances are drawn once, before the action is built, and every repeat uses the
        // same pair.
        const float a = (kCloudDriftBase + kCloudDriftRange * unit()) * fx();
        const float b = (kCloudDriftBase + kCloudDriftRange * unit()) * fx();
        const float way = kCloudFirstWay[i];
        clouds[i]->runAction(RepeatForever::create(Sequence::create(
            MoveBy::create(kCloudLeg, {way * a, 0}), MoveBy::create(kCloudLeg, {-way * b, 0}))));
    }
}

void Phase2_beachView::startLeafSway() {
    for (Sprite* leaf : leaves) {
        // Each leaf keeps its own pause, so they sway out of step: a draw of 0.5 gives 1 + 4 × 0.5
        // = 3 s before every turn.
        const float wait = 1 + 4 * unit();
        leaf->runAction(RepeatForever::create(
            Sequence::create(DelayTime::create(wait), RotateTo::create(kLeafTurn, kLeafAngle),
                             RotateTo::create(kLeafTurn, 0))));
    }
}

void Phase2_beachView::startDrops() {
    for (Sprite* drop : drops) {
        const float wait = 1 + unit();
        const float sx = (0.5f + 0.3f * unit()) * fx();
        const float sy = (0.5f + 0.3f * unit()) * fy();
        const float fall = 1 + unit();
        // Growing and falling start together, and the group lasts as long as the longer of the
        // two. Then the drop shrinks to nothing before it is lifted by the distance it fell, so
        // the jump back isn't seen and each round starts from the same spot.
        drop->runAction(RepeatForever::create(
            Sequence::create(DelayTime::create(wait),
                             Spawn::create(ScaleTo::create(0.5f, sx, sy),
                                           MoveBy::create(fall, {0, -kDropFall * fy()})),
                             ScaleTo::create(0, 0), MoveBy::create(0, {0, kDropFall * fy()}))));
    }
}

// Only the box is tested, so a node that is hidden or transparent counts as hit too; a caller that
// cares has to check that itself.
bool Phase2_beachView::hit(const Node* node) const {
    return node->getBoundingBox().contains(touchPoint);
}

// A walk is an action on the node, while the skeleton's animations aren't counted. The walker is
// therefore idle once its move ends, even if a step animation still plays.
bool Phase2_beachView::walkerIdle() const {
    return walkingCat->getNumberOfRunningActions() == 0;
}
