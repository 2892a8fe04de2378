/*
 * Builds a scene around a wand, a soap bubble, a face and a counter row, then lets touches drive
 * it. A touch first looks for a floating bubble to pop and otherwise may pick up the wand; moves
 * slide the held wand, and contact with the soap makes a batch of new bubbles. The held and ready
 * flags decide which handlers act, while the bubble and pop counts number the sprites and end the
 * activity. Timers bring the wand back into use, return the face to rest and start the hint. The
 * nodes have to be built before these timers and touches use them.
 */
#include "game/house/Phase3_Bubble_View.h"

#include <string>

#include "engine/actions/Actions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/media/Sprite.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/skeleton/SkeletonNode.h"
#include "game/app/TextHelpers.h"
#include "game/flow/Picking.h"
#include "game/flow/Timers.h"
#include "game/flow/TouchGate.h"
#include "game/overlays/SettingPanal.h"
#include "game/toolkit/ActionSteps.h"
#include "game/toolkit/ParticleSetup.h"
#include "game/toolkit/SceneHelpers.h"
#include "game/toolkit/SlotHelpers.h"

using namespace engine;
using namespace bubbleview;

namespace {

using Scene = Phase3_Bubble_View;
// The face's source file declares kRest and kQuiet again, with the same names and methods, because
// it restarts and cancels them too. Change both places together.
constexpr flow::Timer<Scene> kExpressions{"random_Animation", &Scene::random_Animation};
constexpr flow::Timer<Scene> kRest{"idle_Animation", &Scene::idle_Animation};
constexpr flow::Timer<Scene> kQuiet{"user_Did_Not_Touch_Since_Long_Time",
                                    &Scene::user_Did_Not_Touch_Since_Long_Time};
constexpr flow::Timer<Scene> kWandHint{"indication_For_Bubble_Stick",
                                       &Scene::indication_For_Bubble_Stick};
constexpr flow::Timer<Scene> kWandReady{"bubbleStickEnable", &Scene::bubbleStickEnable};
constexpr flow::Timer<Scene> kBigBurst{"levelCompleteBurst", &Scene::levelCompleteBurst};

float unit() {
    return static_cast<float>(Random::unit());
}

}  // namespace

// ---- Creation -------------------------------------------------------------------------------

bool Phase3_Bubble_View::init() {
    if (!SceneLayer::init()) return false;
    addBlackStrip();
    sendScreenName();
    isSad = false;
    isStickReady = true;
    noTouchSeconds.reset();
    bubbleCount = 0;
    poppedCount = 0;

    scheduleEnableKeyBack();
    buildScenery();
    runAction(Sequence::create(DelayTime::create(kIntroDelay),
                               SoundAction::create(kIntroLine, kIntroSeconds, 0)));
    // Touch comes on once the intro line is under way.
    flow::holdTouch(*this, kTouchOnAfter);

    panel = addSprite(this, kPanelImage, fitted(kPanelAt.x, kPanelAt.y), fit.fx, fit.fy);
    buildCounter();
    // The soap sits at the character's mouth: it is drawn over the face, which is added next.
    dipBubble = addSprite(this, kDipImage, fitted(kDipAt.x, kDipAt.y) + kDipShift, 1, 1, kDipZ);
    dipBubble->setScale(kDipScale * fit.mean());
    buildFace();
    flow::every(*this, kExpressions, kExpressionEvery);

    buildWand();
    // The hint reads the positions of the wand and the soap and moves the hint sprite, so all
    // three must exist before this timer fires.
    flow::once(*this, kWandHint, kFirstHint);
    flow::every(*this, kQuiet, kQuietTick);

    // The touch handlers and the completion use the particle layer and the settings panel without
    // a null check, so both are made before init ends.
    addOverlays();
    registerSceneListeners();
    return true;
}

void Phase3_Bubble_View::onKeyReleased(KeyCode, Event*) {}

void Phase3_Bubble_View::buildScenery() {
    addSprite(this, kBackground, fitted(kBackgroundAt.x, kBackgroundAt.y), fit.fx, fit.fy);
    auto sky = ParticleSystem::create(kSkyParticles);
    sky->setPosition(fitted(kSkyAt.x, kSkyAt.y));
    sky->setScale(fit.mean());
    addChild(sky, 0);
}

// The sprites are stored in the order they are laid out: k = 1 stands at kCounterFirstX and goes
// to index 0, k = 2 stands one step further and goes to index 1. The pops empty the row in that
// same order.
void Phase3_Bubble_View::buildCounter() {
    for (int k = 1; k <= kCounterCount; ++k) {
        const float x = kCounterFirstX + kCounterStep * static_cast<float>(k - 1);
        Sprite* counter = addSprite(this, kCounterImage, fitted(x, kCounterY), 1, 1);
        counter->setScale(kCounterScale * fit.mean());
        counterBubbles[static_cast<size_t>(k - 1)] = counter;
    }
}

// The scene graph owns the skeleton once it is added as a child; face is a plain pointer that
// stays good only while the node remains there.
void Phase3_Bubble_View::buildFace() {
    auto node = SkeletonNode::createWithFile(kFaceJson, kFaceAtlas, 1.0f);
    node->setPosition(fitted(kFaceAt.x, kFaceAt.y) + Vec2(kFaceShiftX, 0));
    node->setScale(kFaceScale * fit.fx, kFaceScale * fit.fy);
    node->setDebugBonesEnabled(false);
    node->setTimeScale(1);
    node->setAnimation(kFaceTrack, kRestingNormal, true);
    addChild(node, 0);
    face = node.get();
    logLine("%s", kListingRule);
    PrintAllAnimation(face);
    logLine("%s", kListingRule);
}

void Phase3_Bubble_View::buildWand() {
    stick = addSprite(this, kStickImage, stickHome(), fit.fx, fit.fy);
    stickHand = addSprite(this, kHandImage, handHome(), fit.fx, fit.fy);

    // One particle system serves all the pops. It is stopped and parked here, and pop() restarts
    // it at the finger.
    auto pop = ParticleSystem::create(kBlastPlist);
    pop->setPosition(fitted(kParked.x, kParked.y));
    pop->setScale(fit.mean());
    pop->stopSystem();
    addChild(pop, kBlastZ);
    blast = pop.get();

    stickHint = addSprite(this, kHintImage, fitted(kParked.x, kParked.y), kStickHintScale * fit.fx,
                          kStickHintScale * fit.fy, kStickHintZ);
}

void Phase3_Bubble_View::addOverlays() {
    particles = addParticleLayer(kOverlayZ);
    settingPanel = addSettingPanal(kOverlayZ);
    // The shift starts from the height the panel already has, so it must come after the panel is
    // made.
    settingPanel->setPositionY(settingPanel->getPositionY() - kPanelLowered);
}

// Both the first placing and the glide back after a touch use this point, so the wand ends where
// it began. The lift is added after the fitting and is therefore not scaled with the screen.
Vec2 Phase3_Bubble_View::stickHome() const {
    return fitted(kStickHome.x, kStickHome.y) + Vec2(0, kStickHomeLift);
}

Vec2 Phase3_Bubble_View::handHome() const {
    return fitted(kHandHome.x, kHandHome.y) + Vec2(0, kHandHomeLift);
}

// ---- The wand hint ----------------------------------------------------------------------------

void Phase3_Bubble_View::indication_For_Bubble_Stick() {
    const Vec2 from = stick->getPosition() + kHintFromStick;
    const Vec2 dip = dipBubble->getPosition();
    // The target has a part that scales with the screen and a fixed part, kHintToDipX, that does
    // not.
    const Vec2 to{dip.x + kHintToDipFx * fit.fx + kHintToDipX, dip.y - kHintBelowDip * fit.fy};
    // This method runs again after each long quiet. Without the stop, a second endless loop would
    // move the same hint alongside the first.
    stickHint->stopAllActions();
    // Place, Show and Hide take no time, so one round lasts kHintGlideSeconds and the hand jumps
    // back to the wand unseen.
    stickHint->runAction(RepeatForever::create(
        Sequence::create(Place::create(from), Show::create(), MoveTo::create(kHintGlideSeconds, to),
                         Hide::create())));
}

// ---- Touches ----------------------------------------------------------------------------------

bool Phase3_Bubble_View::onTouchesBegan(Touch*, Event*) {
    // Every touch ends the quiet time and the sad mood; counting starts again when it ends.
    noTouchSeconds.reset();
    // This does not change the face at once: the flag is read when the next expression or the
    // resting pose is chosen.
    isSad = false;
    flow::cancel(*this, kQuiet);

    // One touch pops at most one bubble, and a touch that pops one leaves the wand alone.
    if (const int n = bubbleUnderFinger()) {
        pop(n);
        return true;
    }
    // The hand and the stick both count as the wand. A touch that hits neither still matters,
    // since the quiet timer has been cancelled and starts again when the touch ends.
    if (flow::contains(stickHand, touchPoint) || flow::contains(stick, touchPoint)) takeWand();
    return true;
}

// Numbers start at 1 and the vector at 0, so bubble 3 is read from index 2. Zero, negative numbers
// and numbers past the last bubble give null.
Sprite* Phase3_Bubble_View::bubble(int n) const {
    if (n < 1 || n > static_cast<int>(bubbles_.size())) return nullptr;
    return bubbles_[static_cast<size_t>(n - 1)];
}

// The lowest number wins where bubbles overlap: with 2 and 5 both under the finger, 2 is returned.
// A new bubble starts at scale 0, so it too is skipped until it begins to grow.
int Phase3_Bubble_View::bubbleUnderFinger() const {
    for (int n = 1; n <= bubbleCount; ++n) {
        const Sprite* b = bubble(n);
        // A popped bubble keeps its place at scale 0: it is gone for the finger.
        if (!b || (b->getScaleX() == 0 && b->getScaleY() == 0)) continue;
        if (flow::contains(b, touchPoint)) return n;
    }
    return 0;
}

void Phase3_Bubble_View::pop(int n) {
    // The choice goes by the bubble's own number, not by how many have been popped. Praise must
    // come before the pop sound, because it stops all effects and would cut that sound off.
    if (n % kPraiseEvery == 0) appreciation_Vocal();
    playEffectOnce(kPopSound);
    // The sprite stays in bubbles_, so the numbers of the others do not shift.
    bubble(n)->setScale(0);
    blast->resetSystem();
    blast->setPosition(touchPoint);
    ++blasts;
    // Pops past the twelfth only sound and burst.
    if (poppedCount++ >= kPopsToFinish) return;
    // The count has just gone up, hence the minus one: the first pop clears index 0, the twelfth
    // clears index 11 and completes the activity. The counter row must hold at least kPopsToFinish
    // sprites.
    counterBubbles[static_cast<size_t>(poppedCount - 1)]->setScale(0);
    if (poppedCount == kPopsToFinish) completeActivity();
}

// Reached once per scene, since the pop count equals kPopsToFinish only once on its way up.
void Phase3_Bubble_View::completeActivity() {
    settingPanel->showSettingPanal();
    flow::once(*this, kBigBurst, kCompleteBurstDelay);
    completion.finish({.view = kVisitedView, .burstDelay = -1});
}

void Phase3_Bubble_View::levelCompleteBurst() {
    particles->ResetParticle(true, {}, 0);
}

void Phase3_Bubble_View::takeWand() {
    playEffectOnce(kWandSound);
    // From here until the touch ends, moves slide the wand.
    isStickHeld = true;
    // The child has found the wand: the hint is put away until the next long quiet.
    stickHint->stopAllActions();
    // The loop had to be stopped first, or its next Place and Show would bring the hand back.
    stickHint->setPosition(fitted(kParked.x, kParked.y));
    stickHint->setVisible(false);
    settingPanel->hideSettingPanal();
}

void Phase3_Bubble_View::onTouchesMoved(Touch*, Event*) {
    if (!isStickHeld) return;
    // The wand slides only while the finger stays in the bottom band.
    if (touchPoint.y >= kWandBandTop * fit.fy) return;
    // Only x follows the finger; the height stays as it was. The stick keeps a scaled offset from
    // the hand.
    stickHand->setPositionX(touchPoint.x);
    stick->setPositionX(touchPoint.x + kStickFromFinger * fit.fx);
    if (!wandOnSoap()) {
        // Away from the soap the character is back at rest.
        idle_Animation();
        return;
    }
    // Only a move can start a dip. While the wand rests, contact with the soap does nothing, and a
    // finger still sliding on the soap afterwards dips again.
    if (isStickReady) dipWand();
}

bool Phase3_Bubble_View::wandOnSoap() const {
    return flow::meets(stick, dipBubble);
}

void Phase3_Bubble_View::dipWand() {
    // This mark keeps random_Animation from queuing a happy expression over the reaction;
    // bubbleStickEnable clears it.
    moodChoice = kDipMood;
    face->setAnimation(kFaceTrack, kDipped, false);
    // A return to rest may already be pending from an idle expression. Restarting it gives the dip
    // reaction its full time.
    flow::restartOnce(*this, kRest, kBackToRest);
    createBubble();
    flow::once(*this, kWandReady, kWandRest);
    isStickReady = false;
}

void Phase3_Bubble_View::bubbleStickEnable() {
    isStickReady = true;
    moodChoice = 0;
}

void Phase3_Bubble_View::onTouchesEnded(Touch*, Event*) {
    if (isStickHeld) {
        isStickHeld = false;
        stickHand->runAction(MoveTo::create(kWandHomeSeconds, handHome()));
        stick->runAction(MoveTo::create(kWandHomeSeconds, stickHome()));
        settingPanel->showSettingPanal();
    }
    // The timer was cancelled when the touch began, or by itself once the child had been quiet too
    // long, so this line is what sets it going again.
    flow::restartEvery(*this, kQuiet, kQuietTick);
}

// ---- Bubbles ----------------------------------------------------------------------------------

void Phase3_Bubble_View::createBubble() {
    playEffectOnce(kBubblesSound);
    const unsigned count = kFewestBubbles + Random::randomMask(kMoreBubblesMask);
    // Nothing in the loop moves the wand, so the test matters on entry: a call made while the wand
    // is off the soap creates no bubbles.
    for (unsigned i = 0; i < count && wandOnSoap(); ++i) {
        // The number goes up together with the push into bubbles_, which keeps bubble n at index n
        // - 1, as bubble() expects.
        ++bubbleCount;
        const int look = static_cast<int>(Random::randomModulo(3)) + 1;
        lastBubble = addSprite(this, getFormatedString(kBubbleFormat, look).c_str(),
                               dipBubble->getPosition(), 0, 0, kBubbleZ);
        lastBubble->setTag(bubbleCount);
        bubbles_.push_back(lastBubble);
        floatOut(lastBubble);
        // The count runs on through all the dips, so the spoken line and the hint come for one
        // bubble only.
        if (bubbleCount == kPopHintBubble) {
            playEffectOnce(kPopNowLine);
            addPopHint(lastBubble);
        }
    }
}

void Phase3_Bubble_View::floatOut(Sprite* b) {
    // Drawn in the order the moves read, so that a seed gives the same flight every time.
    const float wait = kDriftWait + kDriftWaitU * unit();
    // One draw supplies both distances: the remainder gives x and the quotient gives y. If the
    // spreads were 100 and 50, r = 12345 would give 45 for x and 123 % 50 = 23 for y.
    const uint32_t r = Random::random32();
    const Vec2 out{fit.fx * (kOutX + static_cast<float>(r % kOutXSpread)),
                   fit.fy * (kOutYLow + static_cast<float>((r / kOutXSpread) % kOutYSpread))};
    const float outSeconds = kOutSeconds + kOutSecondsU * unit();
    const float grownScale = (kGrowTo + kGrowToU * unit()) * fit.mean();
    const float growSeconds = kGrowSeconds + kGrowSecondsU * unit();
    const float awayX = fit.fx * (kAwayX + kAwayXU * unit());
    const float awayY = fit.fy * (kAwayY + static_cast<float>(Random::randomModulo(kAwayYSpread)));
    const float awaySeconds = kAwaySeconds + kAwaySecondsU * unit();
    // After the wait the bubble moves and grows at once, and the second leg starts when the longer
    // of the two has ended. Both moves are relative, so the second continues from wherever the
    // first stopped.
    b->runAction(Sequence::create(
        DelayTime::create(wait),
        Spawn::create(MoveBy::create(outSeconds, out), ScaleTo::create(growSeconds, grownScale)),
        MoveBy::create(awaySeconds, {awayX, awayY})));
}

void Phase3_Bubble_View::addPopHint(Sprite* b) {
    const Size size = b->getContentSize();
    const Vec2 at = Vec2(size.width / 2, size.height / 2) + kPopHintFromCentre;
    // A child of the bubble: it travels with it and goes when the bubble is popped.
    popHint = addSprite(b, kHintImage, at, 1, 1);
    popHint->setVisible(false);
    popHint->runAction(
        RepeatForever::create(Sequence::create(RotateTo::create(kPopHintTiltSeconds, kPopHintTilt),
                                               RotateTo::create(kPopHintTiltSeconds, 0))));
    // The delayed Show runs as an action of its own, because a step placed after the endless tilt
    // would never be reached.
    popHint->runAction(Sequence::create(DelayTime::create(kPopHintShowAfter), Show::create()));
}

// ---- Praise -----------------------------------------------------------------------------------

void Phase3_Bubble_View::appreciation_Vocal() {
    AudioEngine::instance().stopAllEffects();
    playEffectOnce(kPraise[Random::randomModulo(static_cast<uint32_t>(kPraise.size()))]);
}
