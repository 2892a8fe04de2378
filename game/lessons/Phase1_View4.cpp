/*
 * Builds the picture-frame scene and starts what moves in it without a touch. init sets the
 * horizontal offset and deals the cards before the frames and shelf are placed, because their
 * positions are computed from both. The actions and the pulse timer come last, since they run on
 * the sprites just built. Each frame runs a one-off lead-in that hands over to an endless round,
 * while the timer steps through the cards in order.
 */
#include "game/lessons/Phase1_View4.h"

#include <vector>

#include "engine/actions/Actions.h"
#include "engine/base/Random.h"
#include "engine/media/Sprite.h"
#include "engine/particles/ParticleSystem.h"
#include "game/app/Globals.h"
#include "game/toolkit/ActionSteps.h"
#include "game/toolkit/SceneHelpers.h"

using namespace engine;
using namespace shelf;

namespace {

constexpr const char* kRandomScale = "Random_Scale";

}  // namespace

// ---- Creation -------------------------------------------------------------------------------

bool Phase1_View4::init() {
    if (!SceneLayer::init()) return false;
    i5_ = static_cast<float>(I5_Width);

    addBlackStrip();
    sendScreenName();
    scheduleEnableKeyBack();
    setTouchOn();

    dealCards();
    background = addSprite(this, kBackground, at(512, 384, false), fit.fx, fit.fy);
    buildFrames();
    buildShelf();
    addParticleLayer(0);
    addSettingPanal(0);

    registerSceneListeners();
    startJourney();
    startTimers();
    return true;
}

void Phase1_View4::dealCards() {
    // Each row of kDeals is a permutation of 1..4, so no two cards get the same slot. A draw of 2
    // picks {2, 3, 4, 1}: card 1 goes to slot 2 and card 4 to slot 1.
    const auto& deal = dealFor(Random::randomMask(3));
    for (int k = 1; k <= kCards; ++k)
        slotOf[static_cast<size_t>(k - 1)] = deal[static_cast<size_t>(k - 1)];
}

Vec2 Phase1_View4::at(float x, float y, bool shifted, float xPoints, float yPoints) const {
    return {x * fit.fx + xPoints + (shifted ? i5_ : 0.0f), y * fit.fy + yPoints};
}

float Phase1_View4::avg() const {
    return fit.mean();
}

Vec2 Phase1_View4::slotPosition(int s) const {
    const Slot& slot = kSlots[static_cast<size_t>(s - 1)];
    return at(slot.x, kSlotY, true, slot.xPoints, kSlotYPoints);
}

// ---- Layout ---------------------------------------------------------------------------------

void Phase1_View4::buildFrames() {
    // The four sparkles share one reading of their file.
    const Ptr<ParticleSystem> sparkleModel = ParticleSystem::create(kSparkle);
    for (size_t i = 0; i < frames.size(); ++i) {
        Sprite* f = addSprite(this, kFrameImages[i], at(kFrameStartX[i], kFrameY), fit.fx, fit.fy);
        frames[i] = f;
        const Size size = f->getContentSize();
        const Vec2 centre{size.width / 2, size.height / 2};
        // The picture is a child of the frame and takes on its movement and scale, so scale 1 here
        // keeps the fit from being applied twice. dropTarget reads its position even while it is
        // hidden.
        pictures[i] = addSprite(f, kPictureImages[i], centre, 1, 1);
        pictures[i]->setVisible(false);
        Ptr<ParticleSystem> sparkle = i == 0 ? sparkleModel : sparkleModel->clone();
        sparkle->setPosition(centre);
        f->addChild(sparkle, kSparkleZ);
        sparkles[i] = sparkle.get();
    }
}

void Phase1_View4::buildShelf() {
    shelfBoard =
        addSprite(this, kShelfImage, at(kShelfX, kShelfY, true, 0, kShelfYPoints), fit.fx, fit.fy);
    for (int k = 1; k <= kCards; ++k) {
        const Vec2 slot = slotPosition(slotOf[static_cast<size_t>(k - 1)]);
        shadows[static_cast<size_t>(k - 1)] =
            addSprite(this, kShadowImage, {slot.x, kShadowY * fit.fy + kShadowYPoints},
                      kShadowScaleX * fit.fx, fit.fy);
    }
    for (int k = 1; k <= kCards; ++k)
        cards[static_cast<size_t>(k - 1)] =
            addSprite(this, kPictureImages[static_cast<size_t>(k - 1)],
                      slotPosition(slotOf[static_cast<size_t>(k - 1)]), fit.fx, fit.fy);
}

void Phase1_View4::startTimers() {
    runAction(Sequence::create(DelayTime::create(kStartLineDelay),
                               SoundAction::create(kStartLine, kStartLineSeconds, 0)));
    schedule([this](float) { Random_Scale(); }, kRandomScale, kPulseEvery);
}

// ---- The frames' journey --------------------------------------------------------------------

void Phase1_View4::startJourney() {
    using Round = void (Phase1_View4::*)();
    constexpr std::array<Round, kCards> kRounds{
        &Phase1_View4::Frame1Moving, &Phase1_View4::Frame2Moving, &Phase1_View4::Frame3Moving,
        &Phase1_View4::Frame4Moving};
    // Each frame first travels from its start through the path points ahead of it, a leg
    // each, then goes round for ever.
    for (size_t i = 0; i < frames.size(); ++i) {
        // Only points strictly left of the start are kept: frame 1 at 507 gets 107 and -307, two
        // legs, while frame 4 at 1707 gets all five. Starts are 400 apart, so frame 1 re-enters at
        // 1307 after 4 seconds, just as frame 4 reaches 907, and the spacing holds.
        std::vector<Ptr<FiniteTimeAction>> steps;
        for (float x : kPathX)
            if (x < kFrameStartX[i]) steps.push_back(MoveTo::create(leg, at(x, kFrameY)));
        const Round round = kRounds[i];
        steps.push_back(CallFunc::create([this, round] { (this->*round)(); }));
        frames[i]->runAction(Sequence::create(steps));
    }
}

void Phase1_View4::frameMoving(int k) {
    // Moving the frame while it is hidden keeps the jump from -307 back to 1307 unseen. Durations
    // are taken from leg as the actions are built, so changing leg later does not affect a round
    // already running.
    std::vector<Ptr<FiniteTimeAction>> steps{
        Hide::create(), Place::create(at(kPathX.front(), kFrameY)), Show::create()};
    for (size_t p = 1; p < kPathX.size(); ++p)
        steps.push_back(MoveTo::create(leg, at(kPathX[p], kFrameY)));
    frame(k)->runAction(RepeatForever::create(Sequence::create(steps)));
}

void Phase1_View4::Frame1Moving() {
    frameMoving(1);
}
void Phase1_View4::Frame2Moving() {
    frameMoving(2);
}
void Phase1_View4::Frame3Moving() {
    frameMoving(3);
}
void Phase1_View4::Frame4Moving() {
    frameMoving(4);
}

// ---- The pulse on the shelf -----------------------------------------------------------------

void Phase1_View4::Random_Scale() {
    // Runs 1, 2, 3, 4, 1, and placed cards keep their turn. A pulse lasts 1 second but a turn
    // comes every 0.5, so one card shrinks while the next grows. The same card waits 2 seconds, so
    // its own pulses do not overlap.
    pulseIndex = pulseIndex % kCards + 1;
    const float m = avg();
    card(pulseIndex)
        ->runAction(Sequence::create(ScaleTo::create(kPulseStep, kCardPulseScale * m),
                                     ScaleTo::create(kPulseStep, m)));
    shadow(pulseIndex)
        ->runAction(Sequence::create(ScaleTo::create(kPulseStep, kShadowPulseScale * m),
                                     ScaleTo::create(kPulseStep, kShadowPulseRest * m)));
}
