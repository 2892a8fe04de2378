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

// Changes the landscape in two ways: at once, with opacities that follow the Earth's waypoint
// during a drag, and over time, with fades and picture sequences when winter or spring arrives.
// Winter_Animation starts the snow and its looping sound, and Spring_Animation_Start ends both,
// then leaves the slower fades to Spring_Animation_Stop 5 s later. Both seasons clear the old
// reminder before they schedule the next line.
void Phase1_Seasons::setSceneryOpacity(Scenery l, unsigned char opacity) {
    forLayer(l, [opacity](Sprite* s) { s->setOpacity(opacity); });
}

void Phase1_Seasons::fadeScenery(Scenery l, float seconds, bool in) {
    forLayer(l, [seconds, in](Sprite* s) { s->runAction(FadeTo::create(seconds, in ? 255 : 0)); });
}

// Plays the listed frames once, in the order given, so {3, 2, 1} runs the same pictures backward.
void Phase1_Seasons::playFrames(Sprite* sprite, const char* format,
                                std::initializer_list<int> frames, float perFrame) {
    auto animation = Animation::create();
    for (int f : frames)
        animation->addSpriteFrameWithFile(getFormatedString(format, f));
    animation->setDelayPerUnit(perFrame);
    sprite->runAction(Animate::create(animation));
}

// The opacity depends only on the waypoint, not on earlier calls, so dragging back restores the
// earlier look. Quarter 4 has no step here; completeQuarter fades its summer layers in.
void Phase1_Seasons::crossFade(int q, int tag) {
    if (q == 1) {
        const int i = tag;
        for (Scenery l :
             {kSpringCrown, kSpringStone4, kSpringStones, kSpringBackground1, kSpringBackground2})
            setSceneryOpacity(l, fadingOutInQuarterOne(i));
        for (Scenery l : {kFallStone4, kFallBackground4})
            setSceneryOpacity(l, fadingInInQuarterOne(i));
    } else if (q == 2) {
        setSceneryOpacity(kFallBackground4, fallBackgroundInQuarterTwo(tag));
    } else if (q == 3) {
        setSceneryOpacity(kIcedTree, icedTreeInQuarterThree(tag));
    }
}

void Phase1_Seasons::Winter_Animation() {
    daySky->setTexture(kNightSky);
    // The sound loops, so its handle is kept for stopSnowSound.
    snowSound = AudioEngine::instance().playEffect(kSnowSound, true);
    auto flakes = ParticleSystem::create(kSnowPlist);
    // If the particle file gives no system, winter goes on without flakes.
    if (flakes) {
        flakes->setPosition(fitted(512, 768));
        flakes->setScale(fit.fx, fit.fy);
        addChild(flakes, kSnowZ);
        // Only a plain pointer is kept; the flakes live as a child of this scene.
        snow = flakes.get();
    }
    for (Scenery l : {kFallBackground1, kFallBackground2, kFallBackground4, kSpringMountain,
                      kFallStone4, kSpringStones})
        setSceneryOpacity(l, 0);
    for (Scenery l : {kWinterBackground, kWinterMountain, kWinterStepStone})
        setSceneryOpacity(l, 255);
    for (Scenery l : {kSummerRiver, kRiverWaves, kFallStones})
        fadeScenery(l, 2.5f, false);
    for (Scenery l : {kWinterRiver, kWinterStones, kIcedTree})
        fadeScenery(l, 3.5f, true);
    // Three frames of 2.5 s last 7.5 s and the four of the background 10 s, so the next line
    // starts while the land is still changing.
    playFrames(layer(kWinterMountain), kWinterMountainFormat, {1, 2, 3}, 2.5f);
    playFrames(layer(kWinterBackground), kWinterBackgroundFormat, {1, 2, 3, 4}, 2.5f);
    Unschedule_Vocal_Rpeat();
    flow::restartOnce(*this, kVocalText, 0.5f);
}

void Phase1_Seasons::stopSnowSound() {
    if (snowSound != 0) AudioEngine::instance().stopEffect(snowSound);
    // 0 stands for no sound, so spring and onExit can both call this without stopping one handle
    // twice.
    snowSound = 0;
}

void Phase1_Seasons::onExit() {
    // A looping effect isn't tied to the scene's nodes and would play on after the child leaves
    // during winter.
    stopSnowSound();
    SceneLayer::onExit();
}

void Phase1_Seasons::Spring_Animation_Start() {
    // Ends the emission only; flakes already in the air finish their fall.
    if (snow) snow->stopSystem();
    stopSnowSound();
    playEffectOnce(kSpringSound);
    setSceneryOpacity(kWinterBackground, 255);
    setSceneryOpacity(kIcedTree, 0);
    fadeScenery(kSpringStones, 2.5f, true);
    fadeScenery(kWinterStones, 2.5f, false);
    // Winter's frames in reverse and slightly faster: 6 s for the mountain, 8 s for the
    // background.
    playFrames(layer(kWinterMountain), kWinterMountainFormat, {3, 2, 1}, 2);
    playFrames(layer(kWinterBackground), kWinterBackgroundFormat, {4, 3, 2, 1}, 2);
    Unschedule_Vocal_Rpeat();
    flow::once(*this, kSpringStop, 5);
    flow::restartOnce(*this, kVocalText, 1);
}

// The mountains change places in one step, while the rivers cross-fade over the same 3 s, so the
// river bed is not left empty.
void Phase1_Seasons::Spring_Animation_Stop() {
    fadeScenery(kSpringCrown, 3, true);
    fadeScenery(kRainbow, 3, true);
    daySky->setTexture(kDaySky);
    fadeScenery(kSpringBackground1, 2, true);
    fadeScenery(kSpringBackground2, 2, true);
    setSceneryOpacity(kSpringMountain, 255);
    setSceneryOpacity(kWinterMountain, 0);
    fadeScenery(kSpringStone4, 3, true);
    fadeScenery(kWinterStepStone, 3, false);
    fadeScenery(kSummerRiver, 3, true);
    fadeScenery(kRiverWaves, 3, true);
    fadeScenery(kWinterRiver, 3, false);
}
