// The seasons lesson's landscape: the cross-fades while the Earth is dragged, winter and spring.
#include "engine/actions/Actions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/media/Animation.h"
#include "engine/media/Sprite.h"
#include "engine/particles/ParticleSystem.h"
#include "game/app/TextHelpers.h"
#include "game/lessons/Phase1_Seasons.h"
#include "game/lessons/Phase1_SeasonsTimers.h"
#include "game/toolkit/SceneHelpers.h"

using namespace engine;
using namespace seasons;

void Phase1_Seasons::setOpacity(Scenery l, unsigned char opacity) {
    forLayer(l, [opacity](Sprite* s) { s->setOpacity(opacity); });
}

void Phase1_Seasons::fade(Scenery l, float seconds, bool in) {
    forLayer(l, [seconds, in](Sprite* s) { s->runAction(FadeTo::create(seconds, in ? 255 : 0)); });
}

void Phase1_Seasons::playFrames(Sprite* sprite, const char* format,
                                std::initializer_list<int> frames, float perFrame) {
    auto animation = Animation::create();
    for (int f : frames)
        animation->addSpriteFrameWithFile(getFormatedString(format, f));
    animation->setDelayPerUnit(perFrame);
    sprite->runAction(Animate::create(animation));
}

void Phase1_Seasons::crossFade(int q, int tag) {
    if (q == 1) {
        const int i = tag;
        for (Scenery l :
             {kSpringCrown, kSpringStone4, kSpringStones, kSpringBackground1, kSpringBackground2})
            setOpacity(l, fadingOutInQuarterOne(i));
        for (Scenery l : {kFallStone4, kFallBackground4})
            setOpacity(l, fadingInInQuarterOne(i));
    } else if (q == 2) {
        setOpacity(kFallBackground4, fallBackgroundInQuarterTwo(tag));
    } else if (q == 3) {
        setOpacity(kIcedTree, icedTreeInQuarterThree(tag));
    }
}

void Phase1_Seasons::Winter_Animation() {
    daySky->setTexture(kNightSky);
    snowSound = AudioEngine::instance().playEffect(kSnowSound, true);
    auto flakes = ParticleSystem::create(kSnowPlist);
    if (flakes) {
        flakes->setPosition(fitted(512, 768));
        flakes->setScale(fit.fx, fit.fy);
        addChild(flakes, kSnowZ);
        snow = flakes.get();
    }
    for (Scenery l : {kFallBackground1, kFallBackground2, kFallBackground4, kSpringMountain,
                      kFallStone4, kSpringStones})
        setOpacity(l, 0);
    for (Scenery l : {kWinterBackground, kWinterMountain, kWinterStepStone})
        setOpacity(l, 255);
    for (Scenery l : {kSummerRiver, kRiverWaves, kFallStones})
        fade(l, 2.5f, false);
    for (Scenery l : {kWinterRiver, kWinterStones, kIcedTree})
        fade(l, 3.5f, true);
    playFrames(layer(kWinterMountain), kWinterMountainFormat, {1, 2, 3}, 2.5f);
    playFrames(layer(kWinterBackground), kWinterBackgroundFormat, {1, 2, 3, 4}, 2.5f);
    Unschedule_Vocal_Rpeat();
    flow::restartOnce(*this, kVocalText, 0.5f);
}

void Phase1_Seasons::Spring_Animation_Start() {
    if (snow) snow->stopSystem();
    if (snowSound != 0) AudioEngine::instance().stopEffect(snowSound);
    snowSound = 0;
    playEffectOnce(kSpringSound);
    setOpacity(kWinterBackground, 255);
    setOpacity(kIcedTree, 0);
    fade(kSpringStones, 2.5f, true);
    fade(kWinterStones, 2.5f, false);
    playFrames(layer(kWinterMountain), kWinterMountainFormat, {3, 2, 1}, 2);
    playFrames(layer(kWinterBackground), kWinterBackgroundFormat, {4, 3, 2, 1}, 2);
    Unschedule_Vocal_Rpeat();
    flow::once(*this, kSpringStop, 5);
    flow::restartOnce(*this, kVocalText, 1);
}

void Phase1_Seasons::Spring_Animation_Stop() {
    fade(kSpringCrown, 3, true);
    fade(kRainbow, 3, true);
    daySky->setTexture(kDaySky);
    fade(kSpringBackground1, 2, true);
    fade(kSpringBackground2, 2, true);
    setOpacity(kSpringMountain, 255);
    setOpacity(kWinterMountain, 0);
    fade(kSpringStone4, 3, true);
    fade(kWinterStepStone, 3, false);
    fade(kSummerRiver, 3, true);
    fade(kRiverWaves, 3, true);
    fade(kWinterRiver, 3, false);
}
