// The water cycle's park: the layout in the order it is drawn, and the life that goes on by
// itself (fountain, ripples, ducks, the bird).
#include "game/lessons/Water_Cycle_View.h"

#include <vector>

#include "engine/actions/Actions.h"
#include "engine/base/Random.h"
#include "engine/core/Director.h"
#include "engine/input/Layer.h"
#include "engine/media/Animation.h"
#include "engine/media/Label.h"
#include "engine/media/Sprite.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/scene/Scene.h"
#include "game/app/DemoClass.h"
#include "game/app/Globals.h"
#include "game/app/TextHelpers.h"
#include "game/lessons/Water_Cycle_ViewFrames.h"
#include "game/overlays/SettingPanal.h"
#include "game/toolkit/SceneHelpers.h"

using namespace engine;
using namespace water;

namespace water {

Ptr<Animate> frameAnimation(const char* format, std::span<const int> numbers, float seconds) {
    auto animation = Animation::create();
    for (int n : numbers)
        animation->addSpriteFrameWithFile(getFormatedString(format, n));
    animation->setDelayPerUnit(seconds);
    return Animate::create(animation);
}

Ptr<Animate> frameRun(const char* format, int first, int last, float seconds) {
    std::vector<int> numbers;
    // The number is stored before the end test, so `last` is always included and first == last
    // gives a single picture. Stepping by the sign of the range lets 6 to 1 count down as 1 to 6
    // counts up.
    for (int n = first;; n += first <= last ? 1 : -1) {
        numbers.push_back(n);
        if (n == last) break;
    }
    return frameAnimation(format, numbers, seconds);
}

}  // namespace water

// ---- Creation -------------------------------------------------------------------------------

Water_Cycle_View::Water_Cycle_View() : lines(*this, [this](int n) { speakLine(n); }) {}

// The build order matters twice: siblings of equal Z are drawn in the order they are added, and
// startAmbientLife() uses the fountain water, ripples, ducks and bird without null checks, so it
// must follow the builders.
bool Water_Cycle_View::init() {
    if (!SceneLayer::init()) return false;
    addBlackStrip();
    sendScreenName();
    boatStage = 1;
    scheduleEnableKeyBack();
    setTouchOn();

    addParticleLayer(kParticleLayerZ);
    addSettingPanal(kSettingPanalZ);
    // The + 1 turns the draw into a bunch number 1..3, the numbering the bunch tables use.
    nextBunch = static_cast<int>(Random::randomModulo(3)) + 1;

    buildPark();
    buildClouds();
    buildCreatures();
    buildNarration();
    startAmbientLife();

    // Only asks for the line; after kFirstLine (1 s) the callback given to `lines` in the
    // constructor passes the number to speakLine().
    lines.say(1, flow::after(kFirstLine));
    createCharacter();

    registerSceneListeners();
    isbannerhide = true;
    scheduleUpdate();
    return true;
}

void Water_Cycle_View::update(float) {
    if (Scene* running = Director::instance().getRunningScene()) running->setScaleY(1);
    demoClass::Hide_Banner();
}

// No range check: k must be 0..17, which maps to indices 8..25 of the 50 pairs, after the eight
// small clouds.
Sprite* Water_Cycle_View::bunchWhite(int k) const {
    return whiteClouds[static_cast<size_t>(kFirstBunchCloud + k)];
}

Sprite* Water_Cycle_View::bunchDark(int k) const {
    return darkClouds[static_cast<size_t>(kFirstBunchCloud + k)];
}

// ---- Layout ---------------------------------------------------------------------------------

void Water_Cycle_View::buildPark() {
    const float fx = fit.fx, fy = fit.fy;
    sky = addSprite(this, kSkyDay, at(kSkyAt), fx, fy);
    addSprite(this, kBuilding, at(kBuildingAt), fx, fy);
    addSprite(this, kBackground, at(kBackgroundAt), fx, fy);
    stormShade = addSprite(this, kStormShade, at(kCentre), fx, fy, kStormShadeZ);
    // The shade stands at Z 100, over the clouds and the umbrella, so it is faded to opacity 0
    // almost at once to leave the park visible.
    stormShade->runAction(FadeOut::create(0.001f));
    for (size_t i = 0; i < puddles.size(); ++i) {
        // Six puddles share four pictures in rotation: 1, 2, 3, 4, 1, 2.
        const int image = static_cast<int>(i) % kPuddleImages + 1;
        // Scale 0 places the puddle without showing it; whatever reveals it has to change the
        // scale, not the opacity.
        puddles[i] =
            addSprite(this, getFormatedString(kPuddleFormat, image).c_str(), at(kPuddles[i]), 0, 0);
    }
    sunRays = addSprite(this, kSunRays, at(kSunAt), 0, 0);
    // The mean factor on both axes keeps the sun round when the window's two factors differ. It is
    // added after its rays, so it covers their centre.
    sun = addSprite(this, kSun, at(kSunAt), mean(), mean());
    for (size_t i = 0; i < groundFlowers.size(); ++i) {
        const int image = static_cast<int>(Random::randomModulo(kFlowerImages)) + 1;
        groundFlowers[i] = addSprite(this, getFormatedString(kFlowerFormat, image).c_str(),
                                     at(kGroundFlowers[i]), 0, 0);
    }
    fountain = addSprite(this, kFountain, at(kFountainAt), fx, fy);
    umbrellaTarget = addSprite(this, kUmbrellaTarget, at(kUmbrellaTargetAt), fx, fy);
    boat = addSprite(this, getFormatedString(kBoatFormat, 1).c_str(), at(kBoatAt), fx, fy);
    addSprite(this, kBench, at(kBenchAt), fx, fy);
    addSprite(this, kChair, at(kChairAt), fx, fy);
    river = addSprite(this, kRiver, at(kRiverAt), fx, fy);
    ripples = addSprite(this, getFormatedString(kRippleFormat, 1).c_str(), at(kRipplesAt), fx, fy);
    light = addSprite(this, kLight, at(kLightAt), 0, 0);
}

void Water_Cycle_View::buildClouds() {
    // Made in pairs and parked; the white ones come in by growing, the dark ones by fading.
    for (size_t i = 0; i < whiteClouds.size(); ++i) {
        // The parking point skips at() because it is far outside the screen in raw points. Pairs
        // 26..49 stay there after this method.
        Sprite* white = addSprite(this, kWhiteCloud, {kParked.x, kParked.y}, 0, 0, kCloudZ);
        Sprite* dark = addSprite(this, kDarkCloud, {kParked.x, kParked.y}, fit.fx, fit.fy, kCloudZ);
        for (Sprite* cloud : {white, dark}) {
            // With the anchor at the bottom middle, a cloud's position is that of its base, and
            // scaling makes it grow upward.
            cloud->setAnchorPoint({0.5f, 0});
            cloud->setOpacity(kCloudOpacity);
        }
        // Must come after the loop above, which gives both twins opacity 240. The white one keeps
        // 240, which differs from the 250 that marks a formed bunch.
        dark->setOpacity(0);
        whiteClouds[i] = white;
        darkClouds[i] = dark;
    }
    // Added after fitting, so this shift is the same number of screen points whatever the window's
    // factors are.
    const Vec2 shift{kLowCloudShift.x, kLowCloudShift.y};
    for (size_t i = 0; i < kSmallCloudPoints.size(); ++i)
        whiteClouds[i]->setPosition(at(kSmallCloudPoints[i]) + shift);
    // The three bunches wait on the same six points: clouds 1, 7 and 13 all start from (380, 92).
    // The dark twins are left parked.
    for (int k = 0; k < kBunchClouds; ++k)
        bunchWhite(k)->setPosition(at(kBunchStartPoints[static_cast<size_t>(k % kCloudsPerBunch)]) +
                                   shift);
}

void Water_Cycle_View::buildCreatures() {
    const float fx = fit.fx, fy = fit.fy;
    for (size_t i = 0; i < drops.size(); ++i)
        drops[i] = addSprite(this, kDrop, at(kDrops[i]), 0, 0);
    for (size_t i = 0; i < ducks.size(); ++i)
        ducks[i] = addSprite(this, kDucks[i], at(kDuckPaths[i].start), fx, fy);
    for (size_t i = 0; i < frogs.size(); ++i)
        frogs[i] = addSprite(this, kFrog, at(kFrogs[i]), 0, 0);
    // Added after the ducks and frogs so that it is drawn over them.
    addSprite(this, kBridge, at(kBridgeAt), fx, fy);
    bird = addSprite(this, kBird, at(kBirdAt), fx, fy);
    for (size_t i = 0; i < kGrass.size(); ++i) {
        const int image = static_cast<int>(i) % kGrassImages + 1;
        addSprite(this, getFormatedString(kGrassFormat, image).c_str(), at(kGrass[i]), fx, fy);
    }
    // Picture 0 is only the starting look; the running animation uses 1..71.
    fountainWater = addSprite(this, getFormatedString(kFountainFormat, 0).c_str(),
                              at(kFountainWaterAt), fx, fy);
}

void Water_Cycle_View::buildNarration() {
    const float fx = fit.fx, fy = fit.fy;
    auto thinking = Layer::create();
    thinking->setAnchorPoint({kThinkingLayerAnchor.x, kThinkingLayerAnchor.y});
    // Scaling the layer hides or shows the bubble and its label together.
    thinking->setScale(0);
    addChild(thinking, kThinkingLayerZ);
    thinkingLayer = thinking.get();
    thinkingBubble =
        addSprite(thinkingLayer, kThinkingBubble, at(kThinkingBubbleAt), kThinkingBubbleScale * fx,
                  kThinkingBubbleScale * fy, kThinkingBubbleZ);
    thinkingBubble->setFlippedX(true);
    // This is the picture's own size, before the node's scale, so the text box is worked out
    // unscaled and the label is then scaled itself.
    const Size bubble = thinkingBubble->getContentSize();
    auto thought =
        Label::createWithTTF(ZuvMultiLanguageString(kThinkingFirstText), kCaptionFont,
                             kThinkingLabelSize, {bubble.width - kThinkingBoxLess, bubble.height});
    thought->setTextColor({0, 0, 0, 255});
    // Only the first part of the height is fitted: with fy = 1 the label stands at 440, with fy =
    // 2 at 960.
    thought->setPosition({kThinkingLabelX * fx, kThinkingLabelY * fy + kThinkingLabelYPoints});
    thought->setScale(fx, fy);
    thinkingLayer->addChild(thought, kThinkingLabelZ);
    thinkingLabel = thought.get();

    auto narrating = Layer::create();
    narrating->setScale(0);
    addChild(narrating, kNarrationLayerZ);
    narrationLayer = narrating.get();
    dialogBox = addSprite(narrationLayer, kDialogBox, at(kBoxLow), fx, fy);
    const Size box = dialogBox->getContentSize();
    auto caption = Label::createWithTTF(ZuvMultiLanguageString(kCaptionFirstText), kCaptionFont,
                                        kCaptionSize, {box.width - kCaptionBoxLess, box.height});
    caption->setTextColor({0, 0, 0, 255});
    caption->setPosition(at(kLabelLow));
    caption->setScale(fx, fy);
    narrationLayer->addChild(caption, kCaptionZ);
    narrationLabel = caption.get();

    // Its opacity is not set here, because 255 is the marker for an untouched umbrella.
    umbrella = addSprite(this, getFormatedString(kUmbrellaFormat, 1).c_str(), at(kUmbrellaHome), fx,
                         fy, kUmbrellaZ);
    umbrella->setAnchorPoint({0.5f, 0});
}

// ---- Life that goes on by itself --------------------------------------------------------------

void Water_Cycle_View::startAmbientLife() {
    const float fx = fit.fx, fy = fit.fy;
    fountainWater->runAction(RepeatForever::create(
        frameRun(kFountainFormat, 1, kFountainFrames, kFountainFrameSeconds)));
    ripples->runAction(
        RepeatForever::create(frameRun(kRippleFormat, 1, kRippleFrames, kRippleFrameSeconds)));
    // Runs beside the picture animation on the same node; one changes the picture and the other
    // the scale, so they don't conflict. Ending on fx, fy lets the 4 s pulse repeat without a
    // jump.
    ripples->runAction(RepeatForever::create(Sequence::create(
        ScaleTo::create(kRipplePulseSeconds, kRipplePulseScale * fx, kRipplePulseScale * fy),
        ScaleTo::create(kRipplePulseSeconds, fx, fy))));
    // Each duck: a short leg one way, a flip, the long leg back, a flip, the short leg home.
    for (size_t i = 0; i < ducks.size(); ++i) {
        const DuckPath& path = kDuckPaths[i];
        const Vec2 home = at(path.start);
        const Vec2 reach{path.reach * fx, 0};
        // The double time on the long leg keeps the speed even. The first duck goes from x 110 to
        // 170 in 3 s, to 50 in 6 s and home in 3 s, always 20 design units a second, and the two
        // flips leave it facing as it began.
        ducks[i]->runAction(RepeatForever::create(
            Sequence::create(MoveTo::create(path.leg, home + reach), FlipX::create(true),
                             MoveTo::create(2 * path.leg, home - reach), FlipX::create(false),
                             MoveTo::create(path.leg, home))));
    }
    // The angles are absolute and the last is 0, so the bird rests upright during the pause: 4 ×
    // 0.4 s of rocking plus 5 s makes a 6.6 s round.
    std::vector<Ptr<FiniteTimeAction>> rock;
    for (float angle : kBirdRock)
        rock.push_back(RotateTo::create(kBirdRockStep, angle));
    rock.push_back(DelayTime::create(kBirdPause));
    bird->runAction(RepeatForever::create(Sequence::create(rock)));
}
