/*
 * Runs the level hub as timed steps around two globals, Bunch_Selected and Bunch_Level_Selected.
 * init() builds the nodes with touch off; level_Come_Effect() then fills the four tiles and
 * schedules touch to return. A bunch tap refills the same four tile items, while a tile tap checks
 * its target, plays a flip and a burst, and has navigateToView() open the level a second later.
 * Home, the back key and the tiles all end in leaveFor(), which lets only the first of them
 * replace the scene. Timers go by string names, so unschedule() must use the exact name given to
 * schedule().
 */
#include "game/screens/LevelScreen.h"

#include "engine/actions/Actions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/core/Director.h"
#include "engine/core/TransitionFade.h"
#include "engine/data/KeyValueStore.h"
#include "engine/input/MenuItem.h"
#include "engine/media/Sprite.h"
#include "engine/particles/ParticleSystem.h"
#include "game/app/DemoClass.h"
#include "game/app/Globals.h"
#include "game/app/SceneRegistry.h"
#include "game/app/TextHelpers.h"
#include "game/screens/HelloWorld.h"
#include "game/screens/LanguageSelection.h"
#include "game/screens/LevelRules.h"
#include "game/screens/ScreenBuild.h"
#include "game/toolkit/ParticleSetup.h"
#include "game/toolkit/SceneHelpers.h"
#include "game/toolkit/TapMenus.h"
#include "game/toolkit/TransitionRoundFade.h"

using engine::CallFunc;
using engine::DelayTime;
using engine::MoveTo;
using engine::RotateBy;
using engine::ScaleTo;
using engine::Sequence;
using engine::Spawn;
using engine::Vec2;
namespace layout = level_layout;
namespace rules = level_rules;

namespace {

constexpr const char* kMusic = "level screen.mp3";
constexpr const char* kButtonSound = "Other button.mp3";
constexpr const char* kLogTag = "LevelScreen";

// Outlasts kFullAdDelay, so the more button has been asked for before a tile tap can hide it
// again.
constexpr float kStartGuardSeconds = 2.0f;
constexpr float kFullAdDelay = 1.5f;
constexpr float kTouchOnDelay = 1.5f;
constexpr float kRandomFlipEvery = 2.5f;
constexpr float kFlipStep = 0.5f;
constexpr float kBunchTurnStep = 0.5f;
constexpr float kBunchShrink = 0.5f;
// Longer than a bunch button's turn, which takes two steps of kBunchTurnStep, 1.0 s in all.
constexpr float kDispatchPause = 1.2f;
// Matches the two kFlipStep halves of the tapped tile's flip, so the level opens as the flip ends.
constexpr float kOpenLevelDelay = 1.0f;
constexpr float kTileBurstDrop = 50;
constexpr float kBurstDelay = 0.001f;
constexpr float kHomeFade = 1.5f;
constexpr float kBackKeyFade = 1.0f;
constexpr float kHomePulseStep = 0.5f;
constexpr float kHomePulseScale = 1.1f;
constexpr int kLanguageChooserZ = 100000;

bool isBunch(int b) {
    return b >= 1 && b <= rules::kBunchCount;
}
bool isTile(int k) {
    return k >= 1 && k <= rules::kTilesPerBunch;
}

std::string tileImage(int bunch, int tile) {
    char name[64];
    // Bunch 2, tile 3 gives LevelScreen_Bunch2_View3.png; snprintf cuts anything beyond 63
    // characters.
    std::snprintf(name, sizeof name, "LevelScreen_Bunch%d_View%d.png", bunch, tile);
    return name;
}

}  // namespace

bool LevelScreen::init() {
    if (!SceneLayer::init()) return false;
    auto& audio = engine::AudioEngine::instance();

    audio.playMusic(kMusic, true);
    // The music plays even when the setting is 0 and is only silenced.
    if (music == 0) audio.setMusicVolume(0);

    part3exit = false;
    addBlackStrip();
    sendScreenName();

    isRainStartBeach = false;
    isTractorStartFarm = false;
    isRainStartFarm = false;
    isSwimStartBeach = false;

    scheduleOnce([this](float) { displayFullAd(); }, kFullAdDelay, "displayFullAd");
    demoClass::ZUVPromotion_ShowHomeScreenPopup(false);
    isMainScreen = false;
    // Must be 0 here, because change_Bunch_ZOrder() counts up first and then raises the bunch of
    // that number.
    raisedBunches_ = 0;
    shownBunch_ = 0;

    scheduleEnableKeyBack(kStartGuardSeconds);
    addParticleLayer(10000);

    background_ = addPlacedSprite(this, layout::kBackground, fit);
    sky_ = addPlacedParticles(this, layout::kSky, fit);
    clouds_ = addPlacedParticles(this, layout::kClouds, fit);
    bunchPanel_ = addPlacedSprite(this, layout::kBunchPanel, fit);
    addBunchButtons();
    addTiles();
    addHomeAndLanguageButtons();
    // The background's one action is the start-up guard: taps count once it is over.
    background_->runAction(DelayTime::create(kStartGuardSeconds));
    // Tiles 2 to 4 start dimmed until level_Come_Effect() has read their flags; tile 1 depends on
    // none.
    for (int k = 2; k <= rules::kTilesPerBunch; ++k)
        getTile(k)->setOpacity(rules::kClosedTileOpacity);

    // Builds a new pause and call each time; the three in the sequence raise bunches 1, 2 and 3 in
    // turn.
    const auto raise = [this] {
        return Sequence::create(DelayTime::create(0),
                                CallFunc::create([this] { change_Bunch_ZOrder(); }));
    };
    runAction(Sequence::create(raise(), raise(), raise()));

    scheduleOnce([this](float) { level_Come_Effect(); }, 0, "level_Come_Effect");

    const float m = fit.mean();
    // Drawn once per screen, so the home button waits equally long before each pulse: a draw of
    // 0.5 gives 3 s.
    const float pause = static_cast<float>(2 + 2 * engine::Random::unit());
    homeButton_->runAction(engine::RepeatForever::create(Sequence::create(
        DelayTime::create(pause), ScaleTo::create(kHomePulseStep, kHomePulseScale * m),
        ScaleTo::create(kHomePulseStep, m))));

    // Touch stays off until the setTouchOn timer that level_Come_Effect() starts.
    setTouchOff();
    if (auto* shown = getBunchButton(Bunch_Selected)) shown->setOpacity(rules::kShownBunchOpacity);
    // Recorded now so that a tap on the bunch already on show changes nothing.
    shownBunch_ = Bunch_Selected;

    if (isIphone5) {
        // The layer's scale stretches its children too, so the background and the panel get an x
        // scale of their own.
        setScaleX(kWideLayerScaleX);
        background_->setScaleX(kWideBackgroundScaleX);
        bunchPanel_->setScaleX(kWideBackgroundScaleX);
    }
    registerSceneListeners();
    return true;
}

void LevelScreen::addBunchButtons() {
    for (int b = 1; b <= rules::kBunchCount; ++b) {
        auto item = makeImageItem(getFormatedString(layout::kBunchImageFormat, b), b,
                                  [this](engine::MenuItem* sender) { bunch_Clicked(sender); });
        item->setScale(fit.fx, fit.fy);
        auto menu = engine::Menu::create({item.get()});
        // The menu carries the position and the item the scale; the particle bursts read their
        // spot from the menu.
        menu->setPosition(fittedSpot(layout::kBunchMenus[static_cast<size_t>(b - 1)], fit));
        addChild(menu, layout::kBunchZ);
        gateMenuWithTouch(menu);
        bunchButtons_[static_cast<size_t>(b - 1)] = item.get();
        bunchMenus_[static_cast<size_t>(b - 1)] = menu.get();
    }
}

void LevelScreen::addTiles() {
    for (int k = 1; k <= rules::kTilesPerBunch; ++k) {
        const size_t i = static_cast<size_t>(k - 1);
        // Bunch 1's images are placeholders until level_Come_Effect() puts in those of the chosen
        // bunch.
        auto item = makeImageItem(
            tileImage(1, k), k, [this](engine::MenuItem* sender) { bunch_Level_Clicked(sender); });
        item->setScale(fit.fx, fit.fy);
        auto menu = MenuTouchDown::create({item.get()});
        tileHomes_[i] = fittedSpot(layout::kTileHomes[i], fit);
        menu->setPosition(tileHomes_[i] + Vec2(0, layout::kTileRaise));
        addChild(menu, layout::kTileZ);
        gateMenuWithTouch(menu);
        tiles_[i] = item.get();
        tileMenus_[i] = menu.get();
    }
}

void LevelScreen::addHomeAndLanguageButtons() {
    const auto clicked = [this](engine::MenuItem* sender) { bunch_Level_Clicked(sender); };

    auto language = makeImageItem(layout::kLanguageButton.file, layout::kLanguageTag, clicked);
    applyScale(language.get(), layout::kLanguageButton.scale, fit);
    auto languageMenu = MenuTouchDown::create({language.get()});
    languageMenu->setPosition(fittedSpot(layout::kLanguageButton.at, fit));
    addChild(languageMenu, layout::kLanguageButton.z);
    gateMenuWithTouch(languageMenu);
    languageButton_ = language.get();
    languageMenu_ = languageMenu.get();

    auto home = makeImageItem(layout::kHomeButton.file, layout::kHomeTag, clicked);
    applyScale(home.get(), layout::kHomeButton.scale, fit);
    // Unlike the other menus, this one is not gated with touch, so the home branch of
    // bunch_Level_Clicked() checks leaving_ itself.
    auto homeMenu = engine::Menu::create({home.get()});
    homeMenu->setPosition(fittedSpot(layout::kHomeButton.at, fit));
    addChild(homeMenu, layout::kHomeButton.z);
    homeButton_ = home.get();
    homeMenu_ = homeMenu.get();
}

// ---- Nodes -----------------------------------------------------------------------------------

engine::MenuItemSprite* LevelScreen::getBunchButton(int bunch) const {
    return isBunch(bunch) ? bunchButtons_[static_cast<size_t>(bunch - 1)] : nullptr;
}
engine::Menu* LevelScreen::getBunchMenu(int bunch) const {
    return isBunch(bunch) ? bunchMenus_[static_cast<size_t>(bunch - 1)] : nullptr;
}
engine::MenuItemSprite* LevelScreen::getTile(int tile) const {
    return isTile(tile) ? tiles_[static_cast<size_t>(tile - 1)] : nullptr;
}
engine::Menu* LevelScreen::getTileMenu(int tile) const {
    return isTile(tile) ? tileMenus_[static_cast<size_t>(tile - 1)] : nullptr;
}
LanguageSelection* LevelScreen::getLanguageChooser() const {
    // The chooser removes itself, so the screen looks it up among its children instead of keeping
    // a pointer that could go stale.
    for (const auto& child : getChildren())
        if (auto* chooser = dynamic_cast<LanguageSelection*>(child.get())) return chooser;
    return nullptr;
}

bool LevelScreen::isStarting() const {
    // Counts actions, not time: another action run on the background would hold bunch and tile
    // taps back for as long as it lasts.
    return background_->getNumberOfRunningActions() > 0;
}

// ---- Tiles -----------------------------------------------------------------------------------

void LevelScreen::change_Bunch_ZOrder() {
    ++raisedBunches_;
    // A call after the third finds no menu and moves nothing.
    if (engine::Menu* menu = getBunchMenu(raisedBunches_))
        reorderChild(menu, layout::kRaisedBunchZ);
}

void LevelScreen::level_Come_Effect() {
    const auto& store = engine::KeyValueStore::instance();
    const int bunch = Bunch_Selected;
    for (int k = 1; k <= rules::kTilesPerBunch; ++k) {
        const Vec2 home = tileHomes_[static_cast<size_t>(k - 1)];
        engine::Menu* menu = getTileMenu(k);
        // A drop still under way would otherwise go on moving the menu after the reset below.
        menu->stopAllActions();
        menu->setPosition(home + Vec2(0, layout::kTileRaise));
        showImageOnItem(getTile(k), tileImage(bunch, k));
        // The moves have no duration, and the last one names home itself, so the tile comes to
        // rest exactly there.
        menu->runAction(Sequence::create(
            DelayTime::create(0), MoveTo::create(0, home - Vec2(0, layout::kTileBounce * fit.fy)),
            MoveTo::create(0, home)));
        // Bunch 2, tile 3 reads view 3 + 3 - 1 = 5: opacity 255 if it was visited, 150 if not.
        if (k >= 2) getTile(k)->setOpacity(rules::tileOpacity(store, bunch, k));
    }
    scheduleOnce([this](float) { setTouchOn(); }, kTouchOnDelay, "setTouchOn");
    // Dropping the old timer restarts the 2.5 s wait, so a bunch change is not followed at once by
    // a flip.
    unschedule("level_Random_Effect");
    schedule([this](float) { level_Random_Effect(); }, "level_Random_Effect", kRandomFlipEvery,
             engine::kRepeatForever, kRandomFlipEvery);
}

void LevelScreen::level_Random_Effect() {
    // The draw has to stay within 0..3: getTile() gives nullptr outside 1..4 and the result is
    // used unchecked.
    const int tile = static_cast<int>(engine::Random::randomMask(3)) + 1;
    // A negative x scale mirrors the tile. Both targets are absolute, so it ends at its fitted
    // size whatever its scale at the start.
    getTile(tile)->runAction(Sequence::create(ScaleTo::create(kFlipStep, -fit.fx, fit.fy),
                                              ScaleTo::create(kFlipStep, fit.fx, fit.fy)));
}

// ---- Taps ------------------------------------------------------------------------------------

void LevelScreen::bunch_Clicked(engine::MenuItem* sender) {
    if (!sender || isStarting()) return;
    const int bunch = sender->getTag();
    Bunch_Selected = bunch;
    if (bunch == shownBunch_) return;

    for (int b = 1; b <= rules::kBunchCount; ++b)
        getBunchButton(b)->setOpacity(b == bunch ? rules::kShownBunchOpacity
                                                 : rules::kOtherBunchOpacity);
    // Read before the turn so that its second half can return to them: with a fit of 0.8 the
    // button goes from 0.8 to 0.4 and back.
    const float sx = sender->getScaleX(), sy = sender->getScaleY();
    sender->runAction(
        Sequence::create(Spawn::create(RotateBy::create(kBunchTurnStep, -360),
                                       ScaleTo::create(kBunchTurnStep, sx - kBunchShrink * fit.fx,
                                                       sy - kBunchShrink * fit.fy)),
                         Spawn::create(RotateBy::create(kBunchTurnStep, -360),
                                       ScaleTo::create(kBunchTurnStep, sx, sy))));

    shownBunch_ = bunch;
    if (engine::Menu* menu = getBunchMenu(bunch))
        getParticleLayer()->ResetParticle(false, menu->getPosition(), kBurstDelay);
    level_Come_Effect();

    // With events off until the turn is over, no further tap can read the scale halfway through
    // it. The action below is what switches them on again, so the layer's actions must not be
    // stopped during the pause.
    setEventDispatchOff();
    runAction(Sequence::create(DelayTime::create(kDispatchPause),
                               CallFunc::create([] { setEventDispatchOn(); })));
}

void LevelScreen::bunch_Level_Clicked(engine::MenuItem* sender) {
    if (!sender || isStarting()) return;
    const int tag = sender->getTag();
    // Each button's tag lands here, 2000 for home included, so the value names a tile only after a
    // tile tap.
    Bunch_Level_Selected = tag;
    auto& audio = engine::AudioEngine::instance();

    if (tag == layout::kHomeTag) {
        if (leaving_) return;
        audio.stopMusic();
        playEffectOnce(kButtonSound);
        setTouchOff();
        leaveFor(TransitionRoundFade::create(kHomeFade, HelloWorld::scene()));
        return;
    }
    if (tag == layout::kLanguageTag) {
        playEffectOnce(kButtonSound);
        addChild(LanguageSelection::create(), kLanguageChooserZ);
        return;
    }
    // Opacity doubles as the open flag: level_Come_Effect() has set it to 255 or 150. Tile 1 is
    // exempt, being open at all times.
    if (tag >= 2 && sender->getOpacity() != rules::kOpenTileOpacity) {
        setTouchOn();
        return;
    }
    // Checked before the sound, the flip and the timer, so a tile without a scene leaves the
    // screen running as before.
    if (!levelSceneIfPresent(tag)) return;

    demoClass::ZUVPromotion_HideMoreButton();
    playEffectOnce(kButtonSound);
    // Keeps a random flip from starting on the tapped tile during the wait.
    unschedule("level_Random_Effect");
    sender->runAction(Sequence::create(ScaleTo::create(kFlipStep, -fit.fx, fit.fy),
                                       ScaleTo::create(kFlipStep, fit.fx, fit.fy)));
    if (engine::Menu* menu = getTileMenu(tag))
        getParticleLayer()->ResetParticle(
            false, menu->getPosition() - Vec2(0, kTileBurstDrop * fit.fy), kBurstDelay);
    // Another tile tap during the wait would overwrite Bunch_Level_Selected before
    // navigateToView() reads it.
    setTouchOff();
    scheduleOnce([this](float) { navigateToView(); }, kOpenLevelDelay, "navigateToView");
}

const char* LevelScreen::levelSceneIfPresent(int tile) const {
    const rules::LevelTarget target = rules::levelTarget(Bunch_Selected, tile);
    if (!target.className) return nullptr;
    if (!SceneRegistry::instance().contains(target.className)) {
        engine::logWarning(kLogTag, "%s is not in this build: bunch %d tile %d opens nothing",
                           target.className, Bunch_Selected, tile);
        return nullptr;
    }
    return target.className;
}

void LevelScreen::navigateToView() {
    const int bunch = Bunch_Selected;
    const int tile = Bunch_Level_Selected;
    const rules::LevelTarget target = rules::levelTarget(bunch, tile);
    // A home tap or the back key may have won during the wait; leaving_ then drops the level.
    if (!target.className || leaving_) return;
    // Clears the remaining timers, so that none of them acts on the screen while it is being
    // replaced.
    unscheduleAllCallbacks();
    // Tiles 1, 2, 3 and 4 of bunch 2 become scenes 3, 4, 1 and 2.
    if (bunch == 2) Bunch_Level_Selected = rules::outdoorSceneForTile(tile);
    // The scene is made after the remapping: the outdoor entry reads it in its init.
    auto next = SceneRegistry::instance().make(target.className);
    if (!next) {
        engine::logWarning(kLogTag, "%s is not in this build: bunch %d tile %d opens nothing",
                           target.className, bunch, tile);
        // Undoes the remapping, which for bunch 2 had turned tile 1 into 3, and gives back the
        // touch that the tap switched off.
        Bunch_Level_Selected = tile;
        setTouchOn();
        return;
    }
    leaveFor(TransitionRoundFade::create(target.fadeSeconds, next));
}

void LevelScreen::displayFullAd() {
    demoClass::ZUVPromotion_ShowMoreButton();
}

void LevelScreen::onKeyReleased(engine::KeyCode key, engine::Event*) {
    if (key != engine::KeyCode::Back) return;
    engine::AudioEngine::instance().stopAllEffects();
    // The key is reported twice once the layer's keypad is on. The home screen is made in the
    // next frame: making it switches the event dispatching off, which would cut the second
    // report short; and both reports ask for the one replacement.
    if (backKeyPending_ || leaving_) return;
    backKeyPending_ = true;
    scheduleOnce(
        [this](float) {
            // If a tap has replaced the screen in the meantime, leaveFor() discards this scene.
            leaveFor(engine::TransitionFade::create(kBackKeyFade, HelloWorld::scene()));
        },
        0, "backKey");
}

void LevelScreen::leaveFor(engine::Ptr<engine::Scene> next) {
    // A null scene returns before leaving_ is set, so a later attempt can still succeed.
    if (leaving_ || !next) return;
    // Nothing clears this flag again, so a LevelScreen can be left only once.
    leaving_ = true;
    engine::Director::instance().replaceScene(std::move(next));
}
