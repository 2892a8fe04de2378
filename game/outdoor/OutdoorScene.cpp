#include "game/outdoor/OutdoorScene.h"

#include <string>

#include "engine/actions/Actions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/core/Director.h"
#include "engine/input/Menu.h"
#include "engine/media/MenuItemImage.h"
#include "engine/media/Sprite.h"
#include "engine/media/TextureCache.h"
#include "game/app/Globals.h"
#include "game/app/SceneRegistry.h"
#include "game/flow/Timers.h"
#include "game/overlays/SettingPanal.h"
#include "game/toolkit/ParticleSetup.h"
#include "game/toolkit/SceneHelpers.h"
#include "game/toolkit/TransitionRoundFade.h"

using namespace engine;

namespace {

constexpr const char* kSoundOn = "SETTING_sound-on.png";
constexpr const char* kSoundOff = "SETTING_sound-off.png";

constexpr flow::Timer<OutdoorScene> kSoundButtonRefresh{"changeSoundButtonImage",
                                                        &OutdoorScene::changeSoundButtonImage};

// The puzzle button: where it stands and how it pulses.
constexpr float kPuzzleX = 880, kPuzzleY = 700;
constexpr float kPuzzleWideScaleX = 0.8f;  // of fx, on the wide screens (isIphone5)
constexpr float kPulseWait = 3, kPulseStep = 0.5f, kPulseGrowth = 0.1f;  // growth: of m

}  // namespace

bool OutdoorScene::init() {
    if (!SceneLayer::init()) return false;
    i5_ = static_cast<float>(I5_Width);
    return true;
}

void OutdoorScene::addOutdoorOverlays() {
    sendScreenName();
    addBlackStrip();
    addSettingPanal(kSettingPanalZ);
}

void OutdoorScene::addPuzzleButton() {
    auto button = MenuItemImage::create(kPuzzleButtonImage, kPuzzleButtonImage,
                                        [this](MenuItem*) { jigsaw_Clicked(); });
    button->setScale(m());
    if (isIphone5) button->setScaleX(kPuzzleWideScaleX * fx());
    const float sx = button->getScaleX(), sy = button->getScaleY();
    const float grown = kPulseGrowth * m();
    // Each axis grows by the same amount and comes back to its own scale, so the wide
    // screens' narrower X survives the pulse.
    button->runAction(RepeatForever::create(Sequence::create(
        DelayTime::create(kPulseWait), ScaleTo::create(kPulseStep, sx + grown, sy + grown),
        ScaleTo::create(kPulseStep, sx, sy))));
    auto menu = Menu::createWithItem(button.get());
    menu->setPosition(at(kPuzzleX, kPuzzleY));
    addChild(menu, kPuzzleButtonZ);
    puzzleMenu_ = menu.get();
    puzzleButton_ = button.get();
}

void OutdoorScene::scheduleSoundButtonRefresh() {
    flow::every(*this, kSoundButtonRefresh, 0);
}

void OutdoorScene::changeSoundButtonImage() {
    SettingPanal* panel = getSettingPanal();
    if (!panel || !panel->getSoundButton()) return;
    MenuItemImage* button = panel->getSoundButton();
    // Asked every frame: the button gets a new sprite only when it shows another picture than
    // the setting's (a sprite of the same texture would draw the same, and cost a node a frame).
    static const std::string soundOn = kSoundOn, soundOff = kSoundOff;
    const std::string& file = Music == 1 ? soundOn : soundOff;
    const auto* shown = dynamic_cast<const Sprite*>(button->getNormalImage());
    const Texture* wanted = TextureCache::instance().getTextureForKey(file);
    if (shown && wanted && shown->getTexture() == wanted) return;
    auto image = Sprite::create(file);
    button->setNormalImage(image.get());
}

void OutdoorScene::propBurst(Vec2 position) {
    if (ParticleSetup* particles = getParticleLayer())
        particles->ResetParticle(false, position, kPropBurstDelay);
}

unsigned OutdoorScene::playSound(const char* file) {
    return playEffectOnce(file);
}

void OutdoorScene::jigsaw_Clicked() {
    AudioEngine::instance().stopAllEffects();
    playSound(kButtonSound);
    const char* chosen = puzzleForDraw(Random::random32());
    // Until both puzzles are in the build, the one there is stands in for the other.
    if (!SceneRegistry::instance().contains(chosen)) {
        const char* other =
            chosen == std::string_view(kPicturePuzzle) ? kDotPuzzle : kPicturePuzzle;
        if (SceneRegistry::instance().contains(other)) chosen = other;
    }
    auto puzzle = makeRegisteredScene(getClassName(), chosen);
    if (!puzzle) return;
    Director::instance().pushScene(TransitionRoundFade::create(kPuzzleFade, puzzle));
}

Ptr<Scene> makeRegisteredScene(std::string_view who, std::string_view name) {
    auto scene = SceneRegistry::instance().make(name);
    if (!scene)
        logWarning(who, "%.*s is not in this build: nothing opens", static_cast<int>(name.size()),
                   name.data());
    return scene;
}
