// Stages 5 and 6: the young plant answers taps (sunflower leaves, the orange trunk, lily
// leaves), then it flowers (lily buds, the orange crown; the sunflower turns into a head).
#include "engine/actions/Actions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Random.h"
#include "engine/media/Sprite.h"
#include "engine/skeleton/SkeletonNode.h"
#include "game/lessons/Phase1_View1.h"
#include "game/lessons/garden/GardenTimers.h"
#include "game/toolkit/ImageChange.h"
#include "game/toolkit/SlotHelpers.h"

using namespace engine;
using namespace garden;

// ---- Stage 5: the young plant -------------------------------------------------------------

bool Phase1_View1::beganYoungPlant() {
    if (chosenPlant == kSunflower) {
        // A leaf counts until it is grown, tested in the stem's own space.
        const Vec2 inStem = sunflowerStem->convertToNodeSpace(convertToWorldSpace(touchPoint));
        const int k = flow::firstUnder(leafAreas, inStem, [this](int i) {
            return leafDone.done(i) || sunflowerLeaves[static_cast<size_t>(i)]->getScaleX() == 1;
        });
        if (k < 0) return false;
        Sprite* leaf = sunflowerLeaves[static_cast<size_t>(k)];
        narration.stopReminder();
        tapSound();
        leaf->stopAllActions();
        setTouchOff();
        leafDone.mark(k);
        leaf->runAction(Sequence::create(ScaleTo::create(0.2f, 1),
                                         CallFunc::create([this] { Touch_Enable(); })));
        eventBurst(touchPoint, 0);
        if (leafDone.all()) {
            stage.enter(kStageFlowers);
            lines.say(7, flow::after(0.2f));
            flow::once(*this, timers::kArrows, 1);
            flow::once(*this, timers::kSunflowerImageChange, 5.5f);
        }
        return true;
    }
    if (chosenPlant == kOrange) {
        if (!flow::contains(orangeTrunk, touchPoint)) return false;
        tapSound();
        narration.stopReminder();
        Orange_Tree1_Moving();
        return true;
    }
    if (chosenPlant == kLily) {
        if (flow::firstUnder(lilyLeaves, touchPoint) < 0) return false;
        setTouchOff();
        // One tap sound, one line and one pulse for the six buds together.
        tapSound();
        narration.stopReminder();
        narration.lineNumber = 10;
        for (size_t k = 0; k < lilyBuds.size(); ++k) {
            const float s = avg() * static_cast<float>(0.3 + 0.2 * Random::unit());
            std::vector<Ptr<FiniteTimeAction>> steps{ScaleTo::create(0.5f, s)};
            if (k == 0)
                steps.push_back(CallFunc::create([this] {
                    Touch_Enable();
                    lines.say(10);
                    Flower_Efffect();
                }));
            lilyBuds[k]->runAction(Sequence::create(steps));
        }
        stage.enter(kStageFlowers);
        return true;
    }
    return false;
}

void Phase1_View1::Flower_Efffect() {
    for (Sprite* b : lilyBuds) {
        const float s = b->getScaleX();
        b->runAction(RepeatForever::create(
            Sequence::create(ScaleTo::create(0.5f, s + 0.1f), ScaleTo::create(0.5f, s))));
    }
}

void Phase1_View1::Sunflower_ImageChange() {
    bud->runAction(FadeOut::create(1));
    sunflower->setPosition(bud->getPosition());
    sunflower->setAnimation(kTrack, "animation", false);
    head->runAction(Sequence::create(DelayTime::create(3.5f), Show::create(), FadeIn::create(1),
                                     CallFunc::create([this] { SunEffect(); })));
    stage.enter(kStageHarvest);
}

void Phase1_View1::SunEffect() {
    // The sun may have been dragged, ending the lesson, before the head came out: nothing is
    // left to say then. Line 9 also waits for the lesson not to have ended by its time.
    if (!completion.finished()) lines.say(8, flow::after(12));
    lines.say(9, flow::after(26), [this] { return completion.finished(); });
    headFrames->setVisible(true);
    headFrames->runAction(ImageChange::create(kHeadBands[1].frame, 0.2f));
    head->runAction(Sequence::create(DelayTime::create(0.2f), RotateTo::create(0.5f, 15)));
    sun->runAction(RepeatForever::create(
        Sequence::create(ScaleTo::create(0.5f, 1.1f * avg()), ScaleTo::create(0.5f, avg()))));
}

void Phase1_View1::Orange_Tree1_Moving() {
    lines.say(7, flow::after(0.5f));
    stage.enter(kStageFlowers);
    orangeCrown->setVisible(true);
    orangeCrown->setOpacity(0);
    orangeCrown->runAction(Sequence::create(
        Spawn::create(FadeIn::create(1), ScaleTo::create(4, fx_, fy_)), DelayTime::create(2),
        CallFunc::create([this] { Orange_plant_Growing_Vocal1(); }), DelayTime::create(2),
        CallFunc::create([this] { Touch_Enable(); })));
    for (Sprite* leaf : orangeLeaves)
        leaf->runAction(Sequence::create(DelayTime::create(4), ScaleTo::create(1, fx_, fy_)));
    flow::once(*this, timers::kArrows, 5);
    character->runAction(Sequence::create(
        DelayTime::create(6), MoveTo::create(0.5f, {1200 * fx_, character->getPositionY()}),
        CallFunc::create([this] { GirlWithBasket(); })));
}

void Phase1_View1::Orange_plant_Growing_Vocal1() {
    // Lines of the grown crown, said only while the crown waits for its tap: a crown tapped
    // early (touch stays on at the trunk) has moved the lesson past them.
    const auto crownTapped = [this] { return stage != kStageFlowers; };
    lines.say(8, flow::after(0.2f), crownTapped);
    lines.say(9, flow::after(26), crownTapped);
}

void Phase1_View1::GirlWithBasket() {
    character->clearTracks();
    HideSlot(character, "Showel");
    character->setAnimation(kTrack, kRest, true);
    character->runAction(
        Sequence::create(DelayTime::create(1), MoveTo::create(0.5f, at(824, 220))));
    const Vec2 basketAt{824 * fx_ + i5_, 365 * fy_ - 50};
    for (Sprite* part : {basketBack, basketFront})
        part->runAction(Sequence::create(DelayTime::create(1), MoveTo::create(0.5f, basketAt)));
}

// ---- Stage 6: flowers -----------------------------------------------------------------------

bool Phase1_View1::beganFlowers() {
    if (chosenPlant == kLily) {
        // A bud counts until it has opened. Its pulse lifts it above half size at times, so
        // the size alone would turn some taps away.
        const int k =
            flow::firstUnder(lilyBuds, touchPoint, [this](int i) { return budDone.done(i); });
        if (k < 0) return false;
        Sprite* b = lilyBuds[static_cast<size_t>(k)];
        narration.stopReminder();
        AudioEngine::instance().playEffect(kFlowerGrow);
        b->stopAllActions();
        b->runAction(Sequence::create(ScaleTo::create(0.2f, 0.5f * avg()),
                                      CallFunc::create([this] { Touch_Enable(); })));
        budDone.mark(k);
        if (budDone.all()) {
            lines.say(7, flow::after(0.1f));
            stage.enter(kStageHarvest);
            lines.say(8, flow::after(14.5f), [this] { return stage >= kStageOranges; });
        }
        return true;
    }
    if (chosenPlant == kOrange) {
        if (!flow::contains(crownArea, touchPoint)) return false;
        narration.stopReminder();
        AudioEngine::instance().playEffect(kFlowerGrow);
        setTouchOff();
        for (Sprite* b : blossoms)
            b->runAction(ScaleTo::create(0.5f, 0.5f * avg()));
        lines.cancel(9);
        stage.enter(kStageHarvest);
        lines.say(10, flow::after(0.5f));
        flow::once(*this, timers::kTouchEnable, 5);
        return true;
    }
    return false;
}
