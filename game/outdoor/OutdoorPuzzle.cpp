/*
 * Gives the two puzzles their way in and out and their voice. init() fixes the picture and screen
 * offset that the later layout relies on, so it must succeed before addBackButton(). Both exits
 * restart the ambient sounds from global flags and then leave the scene, popping it or, when
 * nothing lies under it, replacing it with the level screen. Spoken lines pass through one shared
 * flag, voiceBusy, which a timer clears.
 */
#include "game/outdoor/OutdoorPuzzle.h"

#include <cstdint>
#include <iterator>

#include "engine/actions/Actions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Random.h"
#include "engine/core/Director.h"
#include "engine/input/Menu.h"
#include "engine/media/MenuItemImage.h"
#include "game/app/Globals.h"
#include "game/toolkit/LevelScreenFactory.h"
#include "game/toolkit/SceneHelpers.h"

using namespace engine;
using namespace puzzle;

namespace {

constexpr float kBackX = 80, kBackY = 700;
constexpr float kPulseWait = 3, kPulseStep = 0.5f, kPulseGrowth = 0.1f;  // growth: of m
// The picture puzzle's wide-screen round: to (0.7, 0.9), then to (0.8, 1.0).
constexpr Vec2 kWideOut{0.7f, 0.9f}, kWideBack{0.8f, 1.0f};

// In the order the scenes' flags are read; beach rain brings its thunder with it.
const AmbientSound kAmbientSounds[] = {
    {&isRainStartFarm, "rain.mp3", true, &rainSoundFarm},
    {&isTractorStartFarm, "tractor sound.mp3", true, &tractorSoundFarm},
    {&isRainStartBeach, "rain.mp3", false, &rainSoundBeach},
    {&isRainStartBeach, "thunder Lightning.mp3", false, &lightingSoundBeach},
    {&isSwimStartBeach, "swim.mp3", false, &swimSoundBeach},
};

void popToTheSceneUnder() {
    Director& director = Director::instance();
    // Run on its own (the desktop edition's --scene), nothing lies under the puzzle: popping
    // would end the game, so the level screen takes its place.
    if (director.getSceneStackSize() <= 1)
        director.replaceScene(makeLevelScreen());
    else
        director.popScene();
}

}  // namespace

bool OutdoorPuzzle::init() {
    if (!SceneLayer::init()) return false;
    i5_ = static_cast<float>(I5_Width);
    picture = (Bunch_Level_Selected >= 1 && Bunch_Level_Selected <= 4) ? Bunch_Level_Selected : 1;
    return true;
}

// The wide X scale overrides the uniform one before sx and sy are read, so the pulse returns to
// the right shape: with m = 1 and wideScaleX = 0.8 it goes to (0.9, 1.1) and back to (0.8, 1.0).
void OutdoorPuzzle::addBackButton(float wideScaleX, BackPulse pulse) {
    auto button =
        MenuItemImage::create(kBackImage, kBackImage, [this](MenuItem*) { back_Clicked(); });
    button->setScale(m());
    if (isIphone5) button->setScaleX(wideScaleX);
    const float sx = button->getScaleX(), sy = button->getScaleY();
    Ptr<FiniteTimeAction> out, back;
    // These are absolute scales: after the first round the button rests at (0.8, 1.0), whatever m
    // and wideScaleX are.
    if (pulse == BackPulse::WideFixed && isIphone5) {
        out = ScaleTo::create(kPulseStep, kWideOut.x, kWideOut.y);
        back = ScaleTo::create(kPulseStep, kWideBack.x, kWideBack.y);
    } else {
        const float grown = kPulseGrowth * m();
        out = ScaleTo::create(kPulseStep, sx + grown, sy + grown);
        back = ScaleTo::create(kPulseStep, sx, sy);
    }
    button->runAction(RepeatForever::create(
        Sequence::create(DelayTime::create(kPulseWait), std::move(out), std::move(back))));
    auto menu = Menu::createWithItem(button.get());
    menu->setPosition({kBackX * fx() - i5_, kBackY * fy()});
    addChild(menu, kBackZ, kBackMenuTag);
    backMenu_ = menu.get();
    backButton_ = button.get();
}

// The stop must come first, or it would also silence the button sound and the restarted ambient
// sounds.
void OutdoorPuzzle::back_Clicked() {
    AudioEngine::instance().stopAllEffects();
    playEffectOnce(kBackSound);
    startPushViewSound();
    popToTheSceneUnder();
}

// Unlike back_Clicked(), leaves effects that are already playing alone.
void OutdoorPuzzle::navigateToLevel() {
    startPushViewSound();
    popToTheSceneUnder();
}

void OutdoorPuzzle::startPushViewSound() {
    AudioEngine& audio = AudioEngine::instance();
    // Flags are read through pointers at the moment of the call. Beach rain matches two rows and
    // so starts two sounds, each with its own id.
    for (const AmbientSound& sound : kAmbientSounds)
        if (*sound.playing) *sound.id = audio.playEffect(sound.file, sound.loop, 1.0f, 0.0f, 1.0f);
}

void OutdoorPuzzle::appreciationSound(bool correct) {
    if (correct)
        playEffectOnce(
            kRightLines[Random::randomModulo(static_cast<uint32_t>(std::size(kRightLines)))]);
    else
        playEffectOnce(
            kWrongLines[Random::randomModulo(static_cast<uint32_t>(std::size(kWrongLines)))]);
}

// A line asked for while busy is dropped, not queued. The flag starts out true, so nothing is
// spoken through here until startSound() has first run.
void OutdoorPuzzle::sayUnlessBusy(bool correct) {
    if (voiceBusy) return;
    voiceBusy = true;
    appreciationSound(correct);
    flow::once(*this, kStartSound, kVoiceRest);
}

void OutdoorPuzzle::park(Node* node) {
    if (!node) return;
    // Without this a running move would carry the node back from its parking place.
    node->stopAllActions();
    node->setPosition({kParked, kParked});
}

std::string puzzle::pictureFile(const char* format, int item, int picture) {
    std::string name = format ? format : "";
    for (int n : {item, picture}) {
        // Each search starts from the beginning and finds the next placeholder, because the
        // previous one is now digits. With a single "%d" only the item goes in: "Piece %d.png", 3,
        // 2 gives "Piece 3.png". A null format gives an empty name.
        const size_t at = name.find("%d");
        if (at == std::string::npos) break;
        name.replace(at, 2, std::to_string(n));
    }
    return name;
}
