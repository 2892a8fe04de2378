/*
 * Builds the farm scene and turns touches into state for the harvest and the rain. init() creates
 * the nodes, drives the tractor in and starts the timers, with touches off until one of them
 * fires. After that the node tags carry the state between handlers: a press marks the tractor as
 * held or sets the cloud raining, dragStep() acts on those tags as the finger moves, and the
 * release frees the tractor. The bird flies on its own timer, independent of touches.
 */
#include "game/outdoor/Phase2_FarmView.h"

#include <cmath>
#include <string>

#include "engine/actions/Actions.h"
#include "engine/base/Random.h"
#include "engine/core/Director.h"
#include "engine/input/EventListener.h"
#include "engine/media/Animation.h"
#include "engine/media/Sprite.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/skeleton/SkeletonNode.h"
#include "game/app/TextHelpers.h"
#include "game/overlays/SettingPanal.h"
#include "game/toolkit/ActionSteps.h"
#include "game/toolkit/MyEffect.h"
#include "game/toolkit/SceneHelpers.h"

using namespace engine;
using namespace farm;

namespace {

constexpr const char* kIntroLine1 = "LET'S DO SOME ACTIVITY IN THE FARM.mp3";
constexpr const char* kIntroLine2 = "TIME TO HARVEST THE CROP .mp3";
// With both waits the intro adds up to 1 + 2.63 + 1 + 2.03 = 6.66 s, longer than the 5 s without
// touches, so a line can still be pending when the child starts to play.
constexpr float kIntroWait = 1, kIntroLength1 = 2.63f, kIntroLength2 = 2.03f;
constexpr float kTouchOffAtEntry = 5;
constexpr float kKeyBackDelay = 2;
constexpr int kParticleZ = 50;

constexpr const char* kScarecrowSound = "scarecrow tap.mp3";
constexpr float kScarecrowTurn = 20, kScarecrowTurnSeconds = 0.5f;
constexpr float kJellyTime = 0.1f;

constexpr const char* kBirdCall = "Bird.mp3";
constexpr float kBirdCallWait = 2, kBirdCallLength = 0.81f, kBirdCallGap = 0.5f;

constexpr const char* kAppreciations[2] = {"WOW.mp3", "VERY GOOD .mp3"};

}  // namespace

bool Phase2_FarmView::init() {
    if (!OutdoorScene::init()) return false;
    addOutdoorOverlays();
    scheduleEnableKeyBack(kKeyBackDelay);

    buildScenery();
    buildField();
    buildTractor();
    buildSky();
    addParticleLayer(kParticleZ);

    // The intro lines are kept under a tag: the puzzle button stops what is left of them.
    auto lines = Sequence::create(
        DelayTime::create(kIntroWait), SoundAction::create(kIntroLine1, kIntroLength1, 0),
        DelayTime::create(kIntroWait), SoundAction::create(kIntroLine2, kIntroLength2, 0));
    lines->setTag(kIntroTag);
    runAction(lines);

    // The move and the stopAnimation timer below share one duration, so the tractor goes idle just
    // as it arrives. Change them together.
    tractor->runAction(MoveBy::create(kDriveInSeconds, {kDriveIn * fx(), 0}));
    flow::once(*this, kStopAnimation, kDriveInSeconds);
    flow::every(*this, kMoveBird, kBirdEvery);
    flow::once(*this, kSetTouchOn, kTouchOffAtEntry);
    scheduleUpdate();

    addPuzzleButton();
    scheduleSoundButtonRefresh();
    // Has to come before the touchListener(false) below, which passes over a listener that does
    // not exist.
    registerSceneListeners();
    // The scene takes no touch until setTouchOn, 5 s from now.
    touchListener(false);
    return true;
}

// ---- Building -------------------------------------------------------------------------------

Sprite* Phase2_FarmView::place(const Prop& prop) {
    // The shift is added after at() has mapped the position, so it is applied as it stands.
    const Vec2 p = at(prop.at.x, prop.at.y) + Vec2(prop.shift.x, prop.shift.y);
    return addSprite(this, prop.file, p, prop.fit * fx(), prop.fit * fy(), prop.z);
}

void Phase2_FarmView::buildScenery() {
    const Size window = Director::instance().getWinSize();
    addSprite(this, kBackground, {window.width / 2, window.height / 2}, fx(), fy(), 0);
    place(kBorder);

    pond = place(kPond);
    auto frames = Animation::create();
    for (int i = 1; i <= kPondFrames; ++i)
        frames->addSpriteFrameWithFile(getFormatedString(kPondFrame, i));
    frames->setDelayPerUnit(kPondFrameSeconds);
    pond->runAction(RepeatForever::create(Animate::create(frames)));

    place(kMotherDuck);
    for (const Point& p : kDucklings)
        addSprite(this, kDuckling, at(p.x, p.y), fx(), fy(), kDucklingZ);
    bale = place(kBale);
    cartWheel = place(kCartWheel);
    scarecrow = place(kScarecrow);
    // With the anchor at the bottom centre the scarecrow turns about its foot when tapped, and its
    // table position is where the foot stands.
    scarecrow->setAnchorPoint({0.5f, 0});

    for (size_t i = 0; i < kTrees.size(); ++i) {
        const Tree& tree = kTrees[i];
        Sprite* sprite = addSprite(this, kTree, at(0, 0), tree.fit * fx(), tree.fit * fy(), tree.z);
        sprite->setAnchorPoint({kTreeAnchorX, kTreeAnchorY});
        // RotateTo takes absolute angles, so a tree with a first swing of 3 goes to 3, then to -3,
        // and so on. The sign in the table decides which way each tree leans first.
        const float first = tree.firstSwing, second = -tree.firstSwing;
        sprite->runAction(
            RepeatForever::create(Sequence::create(RotateTo::create(kTreeSwingSeconds, first),
                                                   RotateTo::create(kTreeSwingSeconds, second))));
        trees[i] = sprite;
    }
}

void Phase2_FarmView::buildField() {
    for (int i = 0; i < kCropCount; ++i) {
        const Point& p = kCrops[static_cast<size_t>(i)];
        addSprite(this, kCropMark, at(p.x, p.y), fx(), fy(), kCropMarkZ);
        Sprite* crop = addSprite(this, kCrop, at(p.x, p.y - kCropDrop), fx(), fy(), kCropZ);
        // Anchored at the foot, the crop sways about its root, and in the rain it grows upward
        // from the ground.
        crop->setAnchorPoint({0.5f, 0});
        crop->setTag(kGrown);
        // Each crop keeps the pace it draws here: 1 or 2 s each way.
        const float d = std::floor(1.0f + 2.0f * static_cast<float>(Random::unit()));
        // A draw of 0.3 gives floor(1.6), so 1 s each way; a draw of 0.7 gives floor(2.4), so 2 s.
        // The differing paces keep the field from swaying as one.
        crop->runAction(RepeatForever::create(
            Sequence::create(RotateTo::create(d, kCropSway), RotateTo::create(d, 0))));
        crops[static_cast<size_t>(i)] = crop;
    }
}

void Phase2_FarmView::buildTractor() {
    auto node = SkeletonNode::createWithFile(kTractorJson, kTractorAtlas);
    node->setScale(m());
    node->setPosition(at(kTractorStart.x, kTractorStart.y));
    node->setAnimation(kTrack, "Truck_start", true);
    addChild(node, kTractorZ);
    // A plain pointer is enough after addChild(), because the scene graph then keeps the node
    // alive.
    tractor = node.get();
    // An invisible child of the tractor, placed in the tractor's own coordinates, so it follows
    // every move and mirroring without further code.
    cutter = addSprite(tractor, kMarker, {kCutter.x, kCutter.y}, 1, 1, 0);
    cutter->setVisible(false);

    tractorHint =
        addSprite(this, kTractorHint, at(kTractorHintFrom.x, kTractorHintFrom.y), m(), m(), kHintZ);
    tractorHint->setVisible(false);
    const Vec2 from = at(kTractorHintFrom.x, kTractorHintFrom.y);
    const Vec2 to = at(kTractorHintTo.x, kTractorHintTo.y);
    // The endless slide is started by the callback as an action of its own, because a Sequence
    // needs steps that end. The positions are captured by value since the locals are gone by then.
    tractorHint->runAction(Sequence::create(
        DelayTime::create(kTractorHintWait), Show::create(), CallFunc::create([this, from, to] {
            tractorHint->runAction(RepeatForever::create(Sequence::create(
                MoveTo::create(kTractorHintSlide, to), MoveTo::create(kTractorHintSlide, from))));
        })));
}

void Phase2_FarmView::buildSky() {
    auto birdNode = SkeletonNode::createWithFile(kBirdJson, kBirdAtlas);
    birdNode->setScale(kBirdScale * m());
    birdNode->setPosition(at(kBirdStart.x, kBirdStart.y));
    birdNode->setAnimation(kTrack, kBirdLoop, true);
    addChild(birdNode, kBirdZ);
    bird = birdNode.get();

    cloud = addSprite(this, kCloud, at(kCloudStart.x, kCloudStart.y), m(), m(), kCloudZ);
    // onTouchesBegan() starts the rain only from this tag.
    cloud->setTag(kCloudWaiting);
    rainMarker = addSprite(cloud, kMarker, {kRainMarker.x, kRainMarker.y}, 1, 1, 0);
    rainMarker->setVisible(false);

    auto shower = ParticleSystem::create(kRain);
    shower->setScale(m());
    shower->setPosition(at(kRainStart.x, kRainStart.y));
    // The shower is created here but emits nothing until tapCloud() resets it.
    shower->stopSystem();
    addChild(shower, kRainZ);
    rain = shower.get();

    // Starts at scale 0, so the hint is in the scene but not yet seen.
    cloudHint = addSprite(this, kCloudHint, at(kCloudHintAt.x, kCloudHintAt.y), 0, 0, kHintZ);
}

// ---- Touches --------------------------------------------------------------------------------

bool Phase2_FarmView::hit(const Node* node) const {
    return node->getBoundingBox().contains(touchPoint);
}

void Phase2_FarmView::touchListener(bool on) {
    // The listener itself goes off, so a touch under way hears no more moves or end either.
    if (auto* listener = getSceneTouchListener()) listener->setEnabled(on);
    // The base class is named on purpose: this class's own setTouchOn() calls touchListener(true),
    // so an unqualified call would recurse without end.
    if (on)
        SceneLayer::setTouchOn();
    else
        setTouchOff();
}

// Does the same as setTouchOn() but under a timer of its own: this one follows the regrowth, the
// other the scene's entry.
void Phase2_FarmView::startTouch() {
    touchListener(true);
}

void Phase2_FarmView::setTouchOn() {
    touchListener(true);
}

// The tests are independent, so one press can set off several things that overlap.
bool Phase2_FarmView::onTouchesBegan(Touch*, Event*) {
    if (hit(bale)) MyEffect::SimpleJelly(bale, kJellyTime, 0);
    if (hit(cartWheel)) MyEffect::SimpleJelly(cartWheel, kJellyTime, 0);
    if (hit(scarecrow)) tapScarecrow();
    if (hit(tractor)) tapTractor();
    if (cloud->getTag() == kCloudWaiting && hit(cloud)) tapCloud();
    // tapCloud() has just changed the tag if the cloud was hit, so the rain falls from the first
    // press, before any move. Lifting the finger does not reset the tag, so a later press anywhere
    // brings the raining cloud to the finger.
    if (cloud->getTag() == kCloudRaining) dragStep();
    return true;
}

void Phase2_FarmView::onTouchesMoved(Touch*, Event*) {
    dragStep();
}

void Phase2_FarmView::onTouchesEnded(Touch*, Event*) {
    if (SettingPanal* panel = getSettingPanal()) panel->showSettingPanal();
    // The tractor is let go, but drives on toward where the finger left.
    if (tractor->getTag() == kGrown) tractor->setTag(0);
}

void Phase2_FarmView::tapScarecrow() {
    playSound(kScarecrowSound);
    // A second tap drops the running swing rather than adding to it. Since the angles are
    // absolute, the scarecrow still ends upright when interrupted halfway.
    scarecrow->stopAllActions();
    const float turn = (Random::random32() & 1) ? kScarecrowTurn : -kScarecrowTurn;
    scarecrow->runAction(Sequence::create(RotateTo::create(kScarecrowTurnSeconds, turn),
                                          RotateTo::create(kScarecrowTurnSeconds, 0)));
}

void Phase2_FarmView::tapTractor() {
    // Stopping the actions also cancels a hint still in its opening wait, so a quick child never
    // sees it.
    tractorHint->stopAllActions();
    tractorHint->setVisible(false);
    loopTractor("Truck_start");
    // Tells dragStep() that the driving animation already runs, so it does not start it again.
    tractorStarted = true;
    tractor->setTag(kGrown);
    tractorMoving = true;
    // The unmirrored tractor faces left. A touch at x 600 with the tractor at 500 gives -fx(),
    // which turns it to the right.
    tractor->setScaleX(touchPoint.x > tractor->getPositionX() ? -fx() : fx());
}

void Phase2_FarmView::jigsaw_Clicked() {
    stopActionByTag(kIntroTag);
    OutdoorScene::jigsaw_Clicked();
}

// ---- The bird and the compliments -----------------------------------------------------------

void Phase2_FarmView::moveBird() {
    // The calls run on the layer, apart from the flight: the first comes after 2 s, and the pair
    // takes 2 + 0.81 + 0.5 + 0.81 = 4.12 s.
    runAction(Sequence::create(
        DelayTime::create(kBirdCallWait), SoundAction::create(kBirdCall, kBirdCallLength, 0),
        DelayTime::create(kBirdCallGap), SoundAction::create(kBirdCall, kBirdCallLength, 0)));
    const float r = static_cast<float>(Random::random32() % kBirdHeights);
    // Where the bird stands decides its direction, so no flag is needed: at or left of the turning
    // point it flies east, otherwise west and mirrored.
    if (bird->getPositionX() <= kBirdTurnX * fx()) {
        bird->setScaleX(kBirdScale * fx());
        bird->runAction(MoveTo::create(kBirdFlight, at(kBirdEastX, r)));
    } else {
        bird->setScaleX(-kBirdScale * fx());
        bird->runAction(MoveTo::create(kBirdFlight, at(kBirdWestX, r)));
    }
}

void Phase2_FarmView::appritiotion() {
    // The low bit is 0 or 1, which matches the two entries of the array.
    playSound(kAppreciations[Random::random32() & 1]);
}

void Phase2_FarmView::appritionSound() {
    appreciationBusy = false;
}
