/*
 * Builds the home screen, animates it and turns its touches into actions. init lays out the nodes,
 * keeps borrowed pointers to them and closes a touch gate that a timer opens 2.5 s later, about
 * when the rain starts. The buttons all report to button_Clicked, which flips the shared music and
 * effects settings, starts sharing, or closes the gate again and leaves for the level screen after
 * a delay. Touches on the title and the link arrive through onTouchesBegan instead. Much of the
 * work is chained by named timers and by actions on the nodes, so their durations have to fit one
 * another.
 */
#include "game/screens/HelloWorld.h"

#include <iterator>

#include "engine/actions/Actions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Random.h"
#include "engine/core/Director.h"
#include "engine/data/FileUtils.h"
#include "engine/input/MenuItem.h"
#include "engine/media/Label.h"
#include "engine/media/RenderTexture.h"
#include "engine/media/Sprite.h"
#include "engine/media/TextureCache.h"
#include "engine/particles/ParticleSystem.h"
#include "game/app/DemoClass.h"
#include "game/app/Globals.h"
#include "game/app/TextHelpers.h"
#include "game/overlays/BlackStrip.h"
#include "game/overlays/ParentalGate.h"
#include "game/screens/LevelScreen.h"
#include "game/screens/SaveFailureNotice.h"
#include "game/screens/ScreenBuild.h"
#include "game/toolkit/ParticleSetup.h"
#include "game/toolkit/SceneHelpers.h"
#include "game/toolkit/TransitionRoundFade.h"

using engine::CallFunc;
using engine::DelayTime;
using engine::MoveBy;
using engine::MoveTo;
using engine::RepeatForever;
using engine::ScaleTo;
using engine::Sequence;
using engine::Spawn;
using engine::Vec2;
namespace layout = home_layout;

namespace {

constexpr const char* kTitleVoice = "florimo.mp3";
constexpr const char* kButtonSound = "Other button.mp3";
constexpr const char* kMusic = "main screen.mp3";
constexpr const char* kShareImage = "Image_Save.png";

constexpr float kTitleVoiceDelay = 0.5f;
constexpr float kTitleJumpDelay = 0.5f;
constexpr float kTitleJumpHeight = 250;
constexpr float kChangeTitleOrderDelay = 2.5f;
constexpr float kTouchOnDelay = 2.5f;
// Longer than the flip it guards: four steps of 0.5 s take 2 s, so the title rests for another
// second before a tap counts again.
constexpr float kTitleBusySeconds = 3.0f;
constexpr float kTitleFlipStep = 0.5f;
// Counted from a tap on the title, which is what schedules the shake. At 4 s it falls after the 2
// s flip and the 3 s busy time, so the first shake does not disturb the flip.
constexpr float kTitleShakeFirst = 4.0f;
constexpr float kTitleShakeEvery = 10.0f;
constexpr float kTitleShake = 80;
/// The shake's three moves of no duration, each seen on a frame of its own.
constexpr float kTitleShakeMoves[] = {kTitleShake, -2 * kTitleShake, kTitleShake};
constexpr float kPlayTurnSeconds = 5.0f;
constexpr float kPlaySlideDelay = 1.5f;
constexpr float kPlaySlide = 500;
constexpr float kPlayPulseStep = 0.3f;
// Leaves room for the button's pulse, two steps of 0.3 s, to finish before the scene changes.
constexpr float kOpenLevelsDelay = 1.0f;
constexpr float kLevelFade = 1.5f;
constexpr float kShareButtonPause = 1.0f;
constexpr float kShareMoreButtonDelay = 1.0f;
constexpr float kBurstDelay = 0.001f;

// The weather cloud sways left, right and back, for ever.
constexpr float kSway = 20;

// One drop's rain cycle: wait 1 + u1, grow to (0.5 + 0.5·u2, 0.5 + 0.5·u3) while falling 300
// in 1 + u4, then jump back up, shrunk to nothing.
constexpr float kDropFall = 300;
// Shorter than any fall, which takes at least 1 s, so a drop reaches its full size on the way
// down.
constexpr float kDropGrowSeconds = 0.5f;
constexpr float kDropResetSeconds = 0.001f;

constexpr float kSnowfallDelay = 1.0f;
constexpr float kSnowfallMoveSeconds = 0.0001f;

}  // namespace

Vec2 HelloWorld::at(float x, float y, int i5) const {
    return fittedSpot({x, y, i5}, fit);
}

bool HelloWorld::init() {
    if (!SceneLayer::init()) return false;
    auto& audio = engine::AudioEngine::instance();

    addBlackStrip();
    audio.playMusic(kMusic, true);
    // The track is started even when music is off, only at zero volume, so the music button later
    // has just the volume to change.
    if (music == 0) audio.setMusicVolume(0);
    sendScreenName();
    demoClass::ZUVPromotion_ShowMoreButton();
    demoClass::ZUVPromotion_ShowHomeScreenPopup(true);
    isMainScreen = true;
    titleBusy = 0;
    scheduleEnableKeyBack();
    scheduleOnce([](float) { playEffectOnce(kTitleVoice); }, kTitleVoiceDelay, "title_Voice");

    addParticleLayer(10000);
    addScenery();
    addTitleAndWeather();
    scheduleOnce([this](float) { change_Title_Order(); }, kChangeTitleOrderDelay,
                 "change_Title_Order");
    snowfall_ = addPlacedParticles(this, layout::kSnowfall, fit);
    for (int k = 0; k < layout::kDropCount; ++k) {
        Placement drop = layout::kFirstDrop;
        // Only x moves, and it wraps after kDropsPerRow, so drop k and drop k + kDropsPerRow start
        // on the same spot; their random timing parts them later. kDropCount has to match the size
        // of drops_, 20: more would write past the array, fewer would leave null pointers for
        // change_Title_Order.
        drop.at.x += layout::kDropSpacing * static_cast<float>(k % layout::kDropsPerRow);
        drops_[static_cast<size_t>(k)] = addPlacedSprite(this, drop, fit);
    }
    addButtons();

    // Comes after addButtons, which puts the menus behind the gate. The opening is left to a
    // timer, which runs even while event dispatching is off.
    setTouchOff();
    scheduleOnce([this](float) { setTouchOn(); }, kTouchOnDelay, "setTouchOn");

    auto label =
        createLabelSystem(this, layout::kPrivacyText, layout::kPrivacyFont, layout::kPrivacyAt.x,
                          layout::kPrivacyAt.y, layout::kPrivacyFontSize, engine::Color3B::white(),
                          layout::kPrivacyTag);
    privacyLabel_ = label.get();
    // The label may be missing, and the pointer then stays null; onTouchesBegan tests it for the
    // same reason.
    if (privacyLabel_) {
        // With the anchor in the corner, kPrivacyAt is the text's lower left end rather than its
        // middle.
        privacyLabel_->setAnchorPoint({0, 0});
        privacyLabel_->enableBold();
        privacyLabel_->setTextColor({255, 255, 255, 255});
    }

    if (isIphone5) {
        setScaleX(kWideLayerScaleX);
        // setScaleX replaces the old factor instead of multiplying it, so fit.fx has to be put in
        // again. The layer's own x scale then applies on top.
        background_->setScaleX(kWideBackgroundScaleX * fit.fx);
    }
    registerSceneListeners();
    showSaveFailureNotice(this);
    return true;
}

void HelloWorld::addScenery() {
    background_ = addPlacedSprite(this, layout::kBackground, fit);
    sky_ = addPlacedParticles(this, layout::kSky, fit);
    clouds_ = addPlacedParticles(this, layout::kClouds, fit);
}

void HelloWorld::addTitleAndWeather() {
    weather_ = addPlacedSprite(this, layout::kWeather, fit);
    weather_->addChild(engine::Sprite::create());
    // The three moves add up to zero (-20, +40, -20), so the cloud does not drift however long the
    // loop runs. Each covers 10 units a second, which keeps the speed even through the 8 s cycle.
    weather_->runAction(RepeatForever::create(Sequence::create(MoveBy::create(2, {-kSway, 0}),
                                                               MoveBy::create(4, {2 * kSway, 0}),
                                                               MoveBy::create(2, {-kSway, 0}))));

    Placement title = layout::kTitle;
    const std::string titleImage = getFormatedString(layout::kTitleFormat, layout::kTitleNumber);
    // title.file only borrows the text, so titleImage has to live until addPlacedSprite has
    // returned.
    title.file = titleImage.c_str();
    title_ = addPlacedSprite(this, title, fit);
    // The jump has no offset, so it ends where it began, and the title comes to rest at its table
    // position and fitted scale.
    title_->runAction(Sequence::create(DelayTime::create(kTitleJumpDelay),
                                       engine::JumpBy::create(0, {0, 0}, kTitleJumpHeight, 1),
                                       ScaleTo::create(0, fit.fx, fit.fy)));
}

// Every button gets a menu of its own. The position and z go to the menu while the item stays at
// the menu's origin, so a button can be moved through its menu and turned or scaled through its
// item without the two mixing. The menu handed back is borrowed from the scene graph.
engine::MenuItemSprite* HelloWorld::addButton(const char* image, int tag, Vec2 position, int z,
                                              engine::Menu** menu) {
    auto item =
        makeImageItem(image, tag, [this](engine::MenuItem* sender) { button_Clicked(sender); });
    item->setScale(fit.mean());
    auto holder = engine::Menu::create({item.get()});
    holder->setPosition(position);
    addChild(holder, z);
    *menu = holder.get();
    return item.get();
}

void HelloWorld::addButtons() {
    const auto place = [this](const layout::Button& b, bool on, engine::Menu** menu) {
        // A button without an off picture uses its on picture in both states.
        return addButton(on || !b.off ? b.on : b.off, b.tag, fittedSpot(b.at, fit), b.z, menu);
    };
    musicButton_ = place(layout::kMusic, music == 1, &musicMenu_);
    voiceButton_ = place(layout::kVoice, effects == 1, &voiceMenu_);
    shareButton_ = place(layout::kShare, true, &shareMenu_);
    playButton_ = place(layout::kPlay, true, &playMenu_);
    // The voice menu is not put behind the gate, so while touches are off only the dispatcher
    // switch holds it back.
    gateMenuWithTouch(musicMenu_);
    gateMenuWithTouch(shareMenu_);
    gateMenuWithTouch(playMenu_);

    // The turn runs on the item and the slide on the menu, so stopping the item's actions when
    // play is tapped leaves the slide alone. The menu moves 500 away between 1.5 s and 2.5 s and
    // is home again by 3.5 s.
    playButton_->runAction(RepeatForever::create(engine::RotateBy::create(kPlayTurnSeconds, 360)));
    playMenu_->runAction(Sequence::create(DelayTime::create(kPlaySlideDelay),
                                          MoveBy::create(1, {kPlaySlide, 0}),
                                          MoveBy::create(1, {-kPlaySlide, 0})));
}

// ---- Touch gating ----------------------------------------------------------------------------

void HelloWorld::setTouchOff() {
    SceneLayer::setTouchOff();
    setEventDispatchOff();
}

void HelloWorld::setTouchOn() {
    SceneLayer::setTouchOn();
    setEventDispatchOn();
}

void HelloWorld::onEnterTransitionDidFinish() {
    // The base call goes first because it is what switches input on; closing the dispatcher before
    // it would be undone. The timer set in init opens it later.
    SceneClass<HelloWorld>::onEnterTransitionDidFinish();
    // Coming back from the level screen, the fade ends (1.0 or 1.5 s) before the 2.5 s gate.
    if (!isTouchOn()) setEventDispatchOff();
}

// ---- Title -------------------------------------------------------------------------------------

void HelloWorld::change_Title_Order() {
    // The move is so short that it amounts to a jump. As init calls this method after 2.5 s, the
    // snowfall arrives about 3.5 s after the screen was built.
    snowfall_->runAction(Sequence::create(
        DelayTime::create(kSnowfallDelay),
        MoveTo::create(kSnowfallMoveSeconds, fittedSpot(layout::kSnowfallShown, fit))));
    for (engine::Sprite* drop : drops_) {
        // Each call draws a fresh number, but the draws are made once per drop, so a drop repeats
        // its own cycle unchanged. With every draw at 0.5 it waits 1.5 s, grows to 0.75 of the
        // fitted size and falls for 1.5 s, a cycle of about 3 s.
        const auto u = [] { return static_cast<float>(engine::Random::unit()); };
        const float wait = 1 + u();
        const float sx = (0.5f + 0.5f * u()) * fit.fx;
        const float sy = (0.5f + 0.5f * u()) * fit.fy;
        const float fall = 1 + u();
        // The fall of 300 is matched by a rise of 300, so every round starts at the same height.
        // The loop has no end, so this method should run once per screen: a second call would add
        // another loop to each drop.
        drop->runAction(RepeatForever::create(
            Sequence::create(DelayTime::create(wait),
                             Spawn::create(ScaleTo::create(kDropGrowSeconds, sx, sy),
                                           MoveBy::create(fall, {0, -kDropFall})),
                             Spawn::create(ScaleTo::create(kDropResetSeconds, 0),
                                           MoveBy::create(kDropResetSeconds, {0, kDropFall})))));
    }
}

void HelloWorld::title_Random_Effect() {
    shakeTitle(0);
}

void HelloWorld::shakeTitle(size_t step) {
    // Three moves of no time in one sequence would all land in one frame and show nothing. Each
    // move runs the next one as a new action when it lands, and an action run from inside the
    // frame's action update is first stepped in the next frame: one move per frame. Stopping the
    // title's actions (a tap) ends the shake.
    if (step >= std::size(kTitleShakeMoves)) return;
    // A title at x = 500 shows at 580, then 420, then 500 again. The moves are relative and add up
    // to zero, so a shake left to finish does not shift the title.
    title_->runAction(Sequence::create(MoveBy::create(0, {kTitleShakeMoves[step], 0}),
                                       CallFunc::create([this, step] { shakeTitle(step + 1); })));
}

void HelloWorld::title_Enable() {
    titleBusy = 0;
}

bool HelloWorld::onTouchesBegan(engine::Touch*, engine::Event*) {
    // The link is checked first; a touch on both opens the page and flips the title.
    if (privacyLabel_ && privacyLabel_->getBoundingBox().contains(touchPoint))
        ParentalGate::guard(this, [] { demoClass::Open_Privacy_Policy(); });

    if (titleBusy == 0 && title_->getBoundingBox().contains(touchPoint)) {
        playEffectOnce(kTitleVoice);
        // Dropping the old timer first restarts the count, so the next shake comes 4 s after this
        // tap and not at some point during the flip.
        unschedule("title_Random_Effect");
        schedule([this](float) { title_Random_Effect(); }, "title_Random_Effect", kTitleShakeEvery,
                 engine::kRepeatForever, kTitleShakeFirst);
        // A tap may cut a shake short and leave the title 80 to one side, so its position and
        // rotation are put back before the flip starts.
        title_->stopAllActions();
        title_->setPosition(fittedSpot(layout::kTitle.at, fit));
        title_->setRotation(0);
        // With both factors at 1, x runs 1, -1, 1, -1, 1 while y runs 1, 0, 1, 1, 1: the title
        // folds flat, opens, then turns over and back. The last step restores the fitted scale.
        title_->runAction(Sequence::create(ScaleTo::create(kTitleFlipStep, -fit.fx, 0),
                                           ScaleTo::create(kTitleFlipStep, fit.fx, fit.fy),
                                           ScaleTo::create(kTitleFlipStep, -fit.fx, fit.fy),
                                           ScaleTo::create(kTitleFlipStep, fit.fx, fit.fy)));
        titleBusy = 1;
        scheduleOnce([this](float) { title_Enable(); }, kTitleBusySeconds, "title_Enable");
    }
    return true;
}

void HelloWorld::onKeyReleased(engine::KeyCode, engine::Event*) {
    demoClass::getInstance();
}

// ---- Buttons -----------------------------------------------------------------------------------

void HelloWorld::button_Clicked(engine::MenuItem* sender) {
    if (!sender) return;
    auto& audio = engine::AudioEngine::instance();
    switch (sender->getTag()) {
        case layout::kMusicTag:
            // Only the volume changes and the track plays on, so music switched on again resumes
            // mid-track. Switching on also plays the button sound; switching off is silent.
            if (music == 1) {
                music = 0;
                showImageOnItem(musicButton_, layout::kMusicOffTapped);
                audio.setMusicVolume(0);
            } else {
                music = 1;
                playEffectOnce(kButtonSound);
                showImageOnItem(musicButton_, layout::kMusicOnTapped);
                audio.setMusicVolume(1.0f);
            }
            break;
        case layout::kVoiceTag:
            if (effects == 1) {
                effects = 0;
                showImageOnItem(voiceButton_, layout::kVoiceOffTapped);
                audio.setEffectsVolume(0);
            } else {
                effects = 1;
                playEffectOnce(kButtonSound);
                showImageOnItem(voiceButton_, layout::kVoiceOnTapped);
                audio.setEffectsVolume(1.0f);
            }
            break;
        case layout::kShareTag:
            // The pause keeps a quick second tap from starting another share. The timer enables
            // the button again whatever comes of the parental gate, so an unanswered gate cannot
            // leave it disabled.
            shareButton_->setEnabled(false);
            scheduleOnce([this](float) { shareButton_->setEnabled(true); }, kShareButtonPause,
                         "share_Enable");
            Share();
            break;
        case layout::kPlayTag: {
            // The gate stays closed from here on, because the screen is about to be replaced; a
            // second tap would otherwise start the change again.
            setTouchOff();
            playButton_->stopAllActions();
            // Earlier effects are stopped before the button sound starts, since the other order
            // would cut that sound off too.
            audio.stopAllEffects();
            playEffectOnce(kButtonSound);
            // Read after the turn has stopped, as the size to come back to. At a scale and mean
            // factor of 1 the button goes to 1.1 and back to 1.
            const float s = playButton_->getScale();
            playButton_->runAction(
                Sequence::create(ScaleTo::create(kPlayPulseStep, s + 0.1f * fit.mean()),
                                 ScaleTo::create(kPlayPulseStep, s)));
            getParticleLayer()->ResetParticle(false, playMenu_->getPosition(), kBurstDelay);
            scheduleOnce([this](float) { navigateToPlayarea(); }, kOpenLevelsDelay,
                         "navigateToPlayarea");
            break;
        }
        default:
            break;
    }
}

void HelloWorld::navigateToPlayarea() {
    engine::Director::instance().replaceScene(
        TransitionRoundFade::create(kLevelFade, LevelScreen::scene()));
}

void HelloWorld::Share() {
    if (shareMenu_->getNumberOfRunningActions() != 0) return;
    ParentalGate::guard(this, [this] { sharePicture(); });
}

void HelloWorld::decodePicturesAhead() {
    auto& cache = engine::TextureCache::instance();
    for (const char* file : {layout::kBackground.file, layout::kWeather.file})
        cache.addImage(file);
    // The name is built from the same format and number as in addTitleAndWeather; the cache finds
    // pictures by file name, so a different name would gain nothing.
    cache.addImage(getFormatedString(layout::kTitleFormat, layout::kTitleNumber));
}

void HelloWorld::sharePicture() {
    scheduleOnce([](float) { demoClass::ZUVPromotion_ShowMoreButton(); }, kShareMoreButtonDelay,
                 "share_ShowMore");
    playEffectOnce(kButtonSound);
    // This also drops what decodePicturesAhead had put in the cache, so later requests for those
    // pictures load them anew.
    engine::TextureCache::instance().removeAllTextures();

    auto& director = engine::Director::instance();
    const engine::Size window = director.getWinSize();
    auto picture = engine::RenderTexture::create(static_cast<int>(window.width),
                                                 static_cast<int>(window.height));
    // The strip may be absent, which puts a null in the list, so both loops test each node.
    // Hiding, drawing and showing happen within one call with no frame between them, so the
    // buttons do not flicker on screen.
    engine::Node* hidden[] = {musicMenu_, voiceMenu_, shareMenu_, playMenu_,
                              getBlackStrip() ? getBlackStrip()->getStrip() : nullptr};
    for (engine::Node* node : hidden)
        if (node) node->setVisible(false);
    // If the render texture cannot be made, drawing and saving are skipped, but the nodes are
    // still shown again and the share sheet still opens.
    if (picture) {
        picture->beginWithClear({0, 0, 0, 0});
        if (engine::Scene* scene = director.getRunningScene()) picture->render(scene);
        picture->end();
    }
    for (engine::Node* node : hidden)
        if (node) node->setVisible(true);
    if (picture) picture->saveToFile(engine::FileUtils::instance().getWritablePath() + kShareImage);
    demoClass::Open_Share_Sheet();
}
