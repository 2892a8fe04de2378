// Stage 0: the character digs the pit, then the cards pulse until one is picked.
#include "engine/actions/Actions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Random.h"
#include "engine/media/Sprite.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/skeleton/SkeletonNode.h"
#include "game/lessons/Phase1_View1.h"
#include "game/lessons/garden/GardenTimers.h"
#include "game/toolkit/ActionSteps.h"
#include "game/toolkit/ImageChange.h"

using namespace engine;
using namespace garden;

// Takes the tap on the shovel and plays the dig as a timed chain that ends with the cards inviting
// a choice. The tap moves the character aside and schedules Digging_Pit, whose pit animation calls
// Scale_Effect_Pot as its last step; that enters the choosing stage and starts the card pulses.
// digStarted blocks a second dig, and digSound carries the sound's id from the start of the dig to
// the method that stops it. The return value tells whether the tap was taken.
bool Phase1_View1::beganDig() {
    // One dig per lesson: the shovel answers no second tap while the pit is being dug.
    if (digStarted || !flow::contains(shovelArea, touchPoint)) return false;
    digStarted = true;
    setEventDispatchOff();
    narration.stopReminder();
    if (shovelSparkle) shovelSparkle->setVisible(false);
    tapSound();
    // Ending a thought sets a looping rest pose, so it is done now, before the digging animation
    // takes the track.
    if (narration.isThinking) Thinking_Vocal_Stop();
    setTouchOff();
    character->runAction(MoveBy::create(0.2f, {-180 * fx_, 0}));
    eventBurst(character->getPosition(), 0);
    flow::once(*this, timers::kTouchEnable, 2);
    // 0.3 s lets the 0.2 s step aside finish before the digging starts.
    flow::once(*this, timers::kDiggingPit, 0.3f);
    return true;
}

void Phase1_View1::Digging_Pit() {
    // Blinking and expressions wait while the character digs.
    flow::restartEvery(*this, timers::kEyeBlink, timers::kBlinkEvery, 8);
    flow::restartEvery(*this, timers::kIdleExpression, timers::kExpressionEvery, 8);
    character->clearTracks();
    character->addAnimation(kTrack, kDigging, false);
    character->addAnimation(kTrack, kDigging, true);
    digSound = AudioEngine::instance().playEffect("P1_Ldig in land.mp3");

    const Vec2 soilStart = at(457, 261, false);
    flyingSoil->setVisible(false);
    flyingSoil->setPosition(soilStart);
    // Builds a new sequence for each throw. The closing jump puts the hidden soil back at its
    // start, so the next throw leaves from the pit again.
    auto throwOnce = [&] {
        return Sequence::create(
            Show::create(),
            Spawn::create(MoveTo::create(0.2f, at(367, 321)), RotateTo::create(0.2f, 45)),
            MoveTo::create(0.2f, at(212, 262)), Hide::create(),
            JumpTo::create(0.01f, at(457, 261), 0, 1));
    };
    // One throw takes 0.41 s, so the three start at 1.3, 2.11 and 2.72 s.
    flyingSoil->runAction(Sequence::create(DelayTime::create(1.3f), throwOnce(),
                                           DelayTime::create(0.4f), throwOnce(),
                                           DelayTime::create(0.2f), throwOnce()));

    soilPile->runAction(Sequence::create(
        DelayTime::create(1.4f), SoundAction::create(kSoilOut, 0.2f, 0), Show::create(),
        DelayTime::create(0.6f), SoundAction::create(kSoilOut, 0.2f, 0),
        ImageChange::create("Phase1_View1ground_hole2.png", 0.5f),
        SoundAction::create(kSoilOut, 0.2f, 0), DelayTime::create(0.6f),
        ImageChange::create("Phase1_View1ground_hole3.png", 0.5f)));
    // The pit appears at 1.3 s and deepens at 1.9 and 2.5 s. The next stage hangs on the end of
    // this sequence, so stopping the pit's actions early would leave the lesson at the dig.
    pit->runAction(
        Sequence::create(DelayTime::create(1.3f), Show::create(), DelayTime::create(0.6f),
                         CallFuncN::create([](Node* n) {
                             static_cast<Sprite*>(n)->setTexture("Phase1_View1hole2.png");
                         }),
                         DelayTime::create(0.6f), CallFuncN::create([](Node* n) {
                             static_cast<Sprite*>(n)->setTexture("Phase1_View1hole3.png");
                         }),
                         CallFunc::create([this] { Scale_Effect_Pot(); })));
}

void Phase1_View1::Scale_Effect_Pot() {
    AudioEngine::instance().stopEffect(digSound);
    narration.isLabelShown = true;
    lines.say(2, flow::after(0.5f));
    flow::once(*this, timers::kTouchEnable, 0.5f);
    stage.enter(kStageChoose);
    // Takes back the 180 units the character moved aside in beganDig.
    character->runAction(
        Sequence::create(DelayTime::create(0.2f), MoveBy::create(0.2f, {180 * fx_, 0})));
    // A pulse lasts 0.4 s, so delays of 0.4, 0.8 and 1.2 s make the cards pulse one after another.
    // Only the last goes on to Random_Scale; more would start several endless chains side by side.
    pulseCard(cards[plantIndex(kLily)], 0.4f, false);
    pulseCard(cards[plantIndex(kOrange)], 0.8f, false);
    pulseCard(cards[plantIndex(kSunflower)], 1.2f, true);
}

void Phase1_View1::pulseCard(Sprite* card, float delay, bool thenRandom) {
    // From the card's own size, not the size it has now: a pulse that starts while another
    // runs must not grow the card for good.
    const float base = kCardScale * avg();
    std::vector<Ptr<FiniteTimeAction>> steps{DelayTime::create(delay),
                                             ScaleTo::create(0.2f, kCardPulse * base),
                                             ScaleTo::create(0.2f, base)};
    if (thenRandom) steps.push_back(CallFunc::create([this] { Random_Scale(); }));
    auto pulse = Sequence::create(steps);
    pulse->setTag(kCardPulseTag);
    // The tag limits the stop to an earlier pulse; other actions on the card go on.
    card->stopActionByTag(kCardPulseTag);
    card->runAction(pulse);
}

void Phase1_View1::Random_Scale() {
    constexpr std::array<int, 3> kByDraw{kLily, kOrange, kSunflower};
    // Passing true makes this pulse call Random_Scale again when it ends, so the chain repeats
    // through actions, not through nested calls. The same card may be drawn twice running.
    pulseCard(cards[plantIndex(kByDraw[Random::randomModulo(3)])], 0, true);
}
