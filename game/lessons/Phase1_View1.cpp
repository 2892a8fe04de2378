// Creation and the start of the lesson; the shared steps of the play.
#include "game/lessons/Phase1_View1.h"

#include "engine/audio/AudioEngine.h"
#include "engine/media/Sprite.h"
#include "game/app/Globals.h"
#include "game/lessons/garden/GardenTimers.h"
#include "game/toolkit/ParticleSetup.h"

using namespace engine;
using namespace garden;

namespace {

// The timers the lesson starts with, in this order: line 1, touch, the character's life, the
// sparkles and the clouds.
struct StartTimer {
    const timers::Timer& timer;
    float interval;  // 0: once
    float delay;
};
constexpr StartTimer kStartTimers[] = {
    {timers::kVocalText, 0, 0.5f},
    {timers::kTouchEnable, 0, 2.5f},
    {timers::kEyeBlink, timers::kBlinkEvery, 0},
    {timers::kIdleExpression, timers::kExpressionEvery, 0},
    {timers::kSad, timers::kSadTickEvery, 0},
    {timers::kParticleReset, timers::kSparklesEvery, 0},
    {timers::kCloudCreate, 0, 15},
};

}  // namespace

Phase1_View1::Phase1_View1()
    : narration(kNarration, *this, *this),
      lines(*this,
            [this](int n) {
                narration.lineNumber = n;
                Vocal_Text();
            }),
      completion(*this) {}
Phase1_View1::~Phase1_View1() = default;

bool Phase1_View1::init() {
    if (!SceneLayer::init()) return false;
    // The garden is laid out without the wide-screen offset; the global keeps its value for
    // the scenes that follow.
    i5_ = isIphone5 ? 0.0f : static_cast<float>(I5_Width);
    fx_ = fit.fx;
    fy_ = fit.fy;
    // Touches are taken from 2.5 s on (Touch_Enable).
    setTouchOff();

    addBlackStrip();
    sendScreenName();
    scheduleEnableKeyBack();

    buildSky();
    buildCharacter();
    buildNarration();
    buildProps();
    buildPlants();
    buildBasket();

    registerSceneListeners();
    narration.lineNumber = 1;
    startTimers();
    return true;
}

void Phase1_View1::startTimers() {
    for (const StartTimer& t : kStartTimers) {
        if (t.interval == 0)
            flow::once(*this, t.timer, t.delay);
        else
            flow::every(*this, t.timer, t.interval, t.delay);
    }
}

void Phase1_View1::Touch_Enable() {
    setEventDispatchOn();
    setTouchOn();
}

Vec2 Phase1_View1::at(float x, float y, bool shifted) const {
    return {x * fx_ + (shifted ? i5_ : 0.0f), y * fy_};
}

float Phase1_View1::avg() const {
    return (fx_ + fy_) / 2;
}

// ---- Shared steps of the play ----------------------------------------------------------------

void Phase1_View1::tapSound() {
    AudioEngine::instance().playEffect(kTapSound);
}

void Phase1_View1::eventBurst(Vec2 where, float delay) {
    particles->ResetParticle(false, where, delay);
}

Vec2 Phase1_View1::basketSpotWorld(int k) const {
    return flow::worldPosition(basketSpots[static_cast<size_t>(k)]);
}

Rect Phase1_View1::basketBox(int k) const {
    return flow::boxAt(basketSpots[static_cast<size_t>(k)], {kBasketBoxSide, kBasketBoxSide}, this);
}
