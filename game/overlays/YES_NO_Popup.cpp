/*
 * Asks a yes-or-no question over a running scene, freezes that scene while the question is open
 * and acts on the tapped answer. init only builds the nodes and listeners; PauseMethod reaches the
 * scene through the popup's parent, so it belongs after the popup has been added. A tap goes from
 * onTouchBegan through hits to answer, which shuts the touch listener and leaves the rest to a
 * delayed callback run by the dimmer. yesAction and noAction both let touches through again and
 * undo the freeze before the popup goes away.
 */
#include "game/overlays/YES_NO_Popup.h"

#include "engine/actions/DelayTime.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/Sequence.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/TransitionFade.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/Touch.h"
#include "engine/media/Label.h"
#include "engine/media/Sprite.h"
#include "game/app/DemoClass.h"
#include "game/app/Globals.h"
#include "game/app/ScreenFit.h"
#include "game/toolkit/LevelScreenFactory.h"
#include "game/toolkit/PauseTree.h"
#include "game/toolkit/SceneHelpers.h"

using engine::AudioEngine;
using engine::Event;
using engine::Label;
using engine::Ptr;
using engine::Sprite;
using engine::Touch;
using engine::Vec2;

namespace {

constexpr const char* kFont = "arialbd_0.ttf";
constexpr const char* kQuestion = "Are You Sure You Want To Exit?";
constexpr const char* kButtonImage = "Exit_PopupBtn.png";
constexpr float kLevelScreenFade = 0.1f;

// The returned pointer is borrowed: the parent keeps the sprite alive once the local reference is
// gone. The position is in the parent's space.
Sprite* addSprite(engine::Node* parent, const char* image, Vec2 at) {
    auto sprite = Sprite::create(image);
    sprite->setPosition(at);
    sprite->setGlobalZOrder(YES_NO_Popup::kGlobalZ);
    parent->addChild(sprite);
    return sprite.get();
}

// The label is a child of the button, so its place is counted from the button's own corner:
// centred across and 10 above the middle. A 200 x 80 button gets its label at (100, 50).
void addAnswerLabel(Sprite* button, const char* text) {
    const engine::Size size = button->getContentSize();
    Ptr<Label> label = createLabel(button, text, kFont, size.width / 2, size.height / 2 + 10, 40,
                                   engine::Color3B::white(), YES_NO_Popup::kLabelTag);
    label->enableOutline(engine::Color4B(0, 0, 0, 255), 2);
    label->setGlobalZOrder(YES_NO_Popup::kGlobalZ);
}

}  // namespace

Ptr<YES_NO_Popup> YES_NO_Popup::create() {
    return engine::createWithInit<YES_NO_Popup>();
}

bool YES_NO_Popup::init() {
    if (!Layer::init()) return false;
    demoClass::ZUVPromotion_ShowHomeScreenPopup(false);
    demoClass::ZUVPromotion_HideMoreButton();

    const FitFactors fit = currentFitFactors();
    // Turns design coordinates into fitted ones, each axis by its own factor: with fx = 0.5 and fy
    // = 1, (512, 384) becomes (256, 384).
    auto at = [&fit](float x, float y) { return Vec2(x * fit.fx, y * fit.fy); };

    dimmer_ = addSprite(this, "PopUp_Bg.png", at(512, 384));
    dimmer_->setOpacity(130);
    dimmer_->setScale(2.0f);

    auto inner = engine::Layer::create();
    // The offset adds to the position of every child of this layer: the box at (884, 576) shows at
    // (844, 556) in the popup's space, before fitting.
    inner->setPosition(at(-40, -20));
    addChild(inner);
    inner_ = inner.get();

    box_ = addSprite(inner_, "Exit_Popup.png", at(884, 576));
    yes_ = addSprite(inner_, kButtonImage, at(745, 520));
    no_ = addSprite(inner_, kButtonImage, at(1027, 520));
    addAnswerLabel(yes_, "Yes");
    addAnswerLabel(no_, "No");

    const Vec2 q = at(881, 600);
    Ptr<Label> question =
        createLabel(inner_, kQuestion, kFont, q.x, q.y, 30, engine::Color3B::white(), kInvalidTag);
    question->setDimensions(400, 200);
    question->setAlignment(Label::HAlign::Center, Label::VAlign::Center);
    question->setGlobalZOrder(kGlobalZ);
    question_ = question.get();

    // This squeezes the popup with all its children. Hit tests still agree with the picture
    // because they convert the touch through the nodes' transforms.
    if (isIphone5) setScaleX(0.8f);

    engine::EventDispatcher& dispatcher = engine::Director::instance().getEventDispatcher();
    keys_ = engine::EventListenerKeyboard::create();
    keys_->onKeyReleased = [](engine::KeyCode, Event*) {};
    dispatcher.addEventListenerWithSceneGraphPriority(keys_, this);
    setTouchEnabled(true);
    // The dispatcher is shared by the whole program, so this opens input again even if a screen
    // had switched it off.
    dispatcher.setEnabled(true);
    setSwallowsTouches(true);
    return true;
}

// ---- Freezing the scene ------------------------------------------------------------------

void YES_NO_Popup::PauseMethod() {
    AudioEngine& audio = AudioEngine::instance();
    audio.pauseAllEffects();
    audio.pauseMusic();
    engine::Node* parent = getParent();
    engine::Node* grandparent = parent ? parent->getParent() : nullptr;
    // Pausing has to come before the popup is resumed: the popup lies inside these subtrees, and
    // the other order would leave its own actions stopped.
    pauseSubtree(grandparent);
    pauseSubtree(parent);
    if (parent) parent->pause();
    // The popup and everything in it go on: the buttons' pop and the delayed answer must run.
    resumeSubtree(this);
    scheduleUpdate();
}

void YES_NO_Popup::ResumeMethod() {
    AudioEngine& audio = AudioEngine::instance();
    audio.resumeAllEffects();
    audio.resumeMusic();
    engine::Node* parent = getParent();
    engine::Node* grandparent = parent ? parent->getParent() : nullptr;
    // One subtree is enough, since the grandparent's already contains the parent's.
    resumeSubtree(grandparent ? grandparent : parent);
    if (parent) parent->resume();
}

void YES_NO_Popup::update(float) {}

// ---- Touches -----------------------------------------------------------------------------

bool YES_NO_Popup::hits(const Sprite* button, Touch* touch) const {
    // The buttons' boxes are in the inner layer's space, so the touch is taken there too.
    return button->getBoundingBox().contains(inner_->convertTouchToNodeSpace(touch));
}

bool YES_NO_Popup::onTouchBegan(Touch* touch, Event*) {
    touchPoint_ = convertTouchToNodeSpace(touch);
    if (hits(yes_, touch) && yes_->getNumberOfRunningActions() == 0)
        answer(yes_, [this] { yesAction(); });
    else if (hits(no_, touch) && no_->getNumberOfRunningActions() == 0)
        answer(no_, [this] { noAction(); });
    // Claims the touch even when it misses both buttons; a swallowing listener holds back only the
    // touches it has claimed.
    return true;
}

void YES_NO_Popup::onTouchEnded(Touch* touch, Event*) {
    touchPoint_ = convertTouchToNodeSpace(touch);
    engine::logLine("Vec2(POSX*%.0f,POSY*%.0f)", static_cast<double>(touchPoint_.x),
                    static_cast<double>(touchPoint_.y));
}

// Shutting the listener at once keeps a second tap from queuing another answer during the delay.
// The wait runs as an action of the dimmer, so it depends on the popup having been resumed in
// PauseMethod.
void YES_NO_Popup::answer(Sprite* button, std::function<void()> action) {
    TapEffect(button);
    TapButtonSound();
    if (auto* listener = getTouchListener()) listener->setEnabled(false);
    dimmer_->runAction(engine::Sequence::create(engine::DelayTime::create(kAnswerDelay),
                                                engine::CallFunc::create(std::move(action))));
}

void YES_NO_Popup::releaseTouches() {
    setSwallowsTouches(false);
    if (auto* listener = getTouchListener()) listener->setEnabled(true);
}

void YES_NO_Popup::yesAction() {
    releaseTouches();
    ResumeMethod();
    demoClass::Hide_Small_Ad();
    demoClass::Show_Banner();
    demoClass::ShowFullScreenAd();
    isbannerhide = false;
    // The level screen takes the place of every scene: a puzzle pushed over an outdoor scene
    // must not leave that scene paused in the stack for the rest of the run.
    engine::Director::instance().replaceAllScenes(
        engine::TransitionFade::create(kLevelScreenFade, makeLevelScreen()));
}

void YES_NO_Popup::noAction() {
    AudioEngine::instance().resumeAllEffects();
    demoClass::Hide_Small_Ad();
    // The banner comes back only if it was not marked as hidden; yesAction, by contrast, shows it
    // in every case and clears the mark.
    if (!isbannerhide) demoClass::Show_Banner();
    releaseTouches();
    ResumeMethod();
    // Removal comes last: ResumeMethod finds the scene through getParent, which has nothing to
    // give once the popup is detached. The popup may also be destroyed here, so no member may be
    // used afterwards.
    removeFromParent();
}
