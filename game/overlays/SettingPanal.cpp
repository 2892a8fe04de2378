/*
 * Builds four menus of one button each and carries out what the buttons do. The exit button puts a
 * popup on the panel, the sound button flips the global Music along with both volumes, the share
 * button passes ParentalGate::guard() before a picture is taken, and the settings button brings
 * out the sound and share buttons. Hiding and showing the panel changes only the menus' X and the
 * sub-panel only their Y, so neither upsets the other. subPanelOpen_ has to agree with what those
 * two buttons show.
 */
#include "game/overlays/SettingPanal.h"

#include <string>

#include "engine/actions/Ease.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/MoveActions.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Spawn.h"
#include "engine/actions/TransformActions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/Director.h"
#include "engine/data/FileUtils.h"
#include "engine/input/EventDispatcher.h"
#include "engine/media/RenderTexture.h"
#include "engine/media/TextureCache.h"
#include "game/app/DemoClass.h"
#include "game/app/Globals.h"
#include "game/app/ScreenFit.h"
#include "game/overlays/ParentalGate.h"
#include "game/overlays/YES_NO_Popup.h"
#include "game/toolkit/SceneHelpers.h"

using engine::AudioEngine;
using engine::MenuItemImage;
using engine::Ptr;
using engine::Vec2;

namespace {

constexpr const char* kButtonSound = "Other button.mp3";
constexpr const char* kSoundOn = "SETTING_sound-on.png";
constexpr const char* kSoundOff = "SETTING_sound-off.png";

// Design-space places of the menus (the exit menu's X also loses I5_Width).
constexpr float kPanelX = 975;
// The sound and share heights are where those menus wait while the sub-panel is shut; Setting()
// moves them next to the settings button and back.
constexpr float kSettingY = 7000, kExitY = 700, kSoundY = 5000, kShareY = 4000;
// How far below the settings button the open sub-panel puts the sound and share buttons.
constexpr float kSubPanelRow = 110;

// Parents over which the exit popup stands higher, by their class name.
struct PopupLift {
    // Compared with the whole of sceneClassName_, so a renamed scene class needs its row changed
    // too, or its popup is no longer lifted.
    const char* parentClass;
    float up;
};
constexpr PopupLift kPopupLifts[] = {{"Phase3_Bubble_View", 110}, {"Phase3_BirdView", 80}};

// With part3exit set, the popup is stretched and moved to suit those activities' screens.
constexpr float kPart3ScaleX = 1.0f, kPart3ScaleY = 1.2f;
constexpr Vec2 kPart3Shift{-130, -40};

// The picture Share() takes: the wide phone screen the layout was made for.
constexpr int kShareWidth = 568, kShareHeight = 320;

}  // namespace

Ptr<SettingPanal> SettingPanal::create() {
    return engine::createWithInit<SettingPanal>();
}

// Gives back the menu as its result and the item through `button`, which must not be null. Both
// are plain pointers that live as long as the panel keeps the menu as a child. Place and enabling
// are set on the menu, scale and picture on the item.
engine::Menu* SettingPanal::addButton(const char* image, void (SettingPanal::*callback)(), float x,
                                      float y, int z, MenuItemImage** button) {
    auto item = MenuItemImage::create(image, image,
                                      [this, callback](engine::MenuItem*) { (this->*callback)(); });
    auto menu = engine::Menu::create({item.get()});
    menu->setPosition(x, y);
    addChild(menu, z);
    *button = item.get();
    return menu.get();
}

bool SettingPanal::init() {
    if (!Layer::init()) return false;
    const FitFactors fit = currentFitFactors();
    const float m = fit.mean();
    const float x = kPanelX * fit.fx;

    settingMenu_ = addButton("SETTING_setting.png", &SettingPanal::Setting, x, kSettingY * fit.fy,
                             499, &settingButton_);
    settingButton_->setScale(isIphone5 ? 1.2f * m : m);

    exitMenu_ = addButton("SETTING_menu.png", &SettingPanal::Menu, x - I5_Width, kExitY * fit.fy,
                          502, &exitButton_);
    exitButton_->setScale(m);
    // Has to follow setScale(), which sets both axes and would overwrite the narrower X.
    if (isIphone5) exitButton_->setScaleX(0.8f * fit.fx);

    soundMenu_ = addButton(kSoundOn, &SettingPanal::Sound, x, kSoundY * fit.fy, 503, &soundButton_);
    // Music is global and may already be off when a panel is made, so the picture has to catch up
    // with it.
    if (Music == 0) soundButton_->setNormalImageFile(kSoundOff);
    soundButton_->setScale(0);

    shareMenu_ = addButton("SETTING_share.png", &SettingPanal::Share, x, kShareY * fit.fy, 504,
                           &shareButton_);
    shareButton_->setScale(0);

    // The sub-panel starts shut: its buttons take no touch.
    soundMenu_->setEnabled(false);
    shareMenu_->setEnabled(false);

    // For a panel that starts at X 0, with fx 1 and I5_Width 40, the exit menu stands at 935 in
    // the panel and 975 in the parent, while the other three stand at 975 and 1015.
    setPositionX(getPositionX() + static_cast<float>(I5_Width));

    auto listener = engine::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(false);
    auto record = [this](engine::Touch* t, engine::Event*) {
        touchPoint_ = convertTouchToNodeSpace(t);
    };
    listener->onTouchBegan = [record](engine::Touch* t, engine::Event* e) {
        record(t, e);
        return true;
    };
    listener->onTouchMoved = record;
    listener->onTouchEnded = record;
    engine::Director::instance().getEventDispatcher().addEventListenerWithSceneGraphPriority(
        listener, this);
    return true;
}

void SettingPanal::hideSettingPanal() {
    for (engine::Menu* menu : {settingMenu_, exitMenu_, soundMenu_, shareMenu_})
        menu->setPositionX(kHiddenX);
}

void SettingPanal::showSettingPanal() {
    const float x = kPanelX * currentFitFactors().fx;
    settingMenu_->setPositionX(x);
    soundMenu_->setPositionX(x);
    shareMenu_->setPositionX(x);
    // The same offset as in init(): the panel itself is already moved right by I5_Width, and
    // without the subtraction the exit button would come back that much too far right.
    exitMenu_->setPositionX(x - static_cast<float>(I5_Width));
}

// ---- Buttons -----------------------------------------------------------------------------

void SettingPanal::Menu() {
    playEffectOnce(kButtonSound);
    auto popup = YES_NO_Popup::create();
    addChild(popup, kPopupZ, kPopupTag);
    popup->PauseMethod();
    // This shift and the lift below add up. Over Phase3_BirdView with part3exit set, Y changes by
    // -40 and then by 80, which leaves the popup 40 higher.
    if (part3exit) {
        popup->setScale(kPart3ScaleX, kPart3ScaleY);
        popup->setPosition(popup->getPosition() + kPart3Shift);
    }
    for (const PopupLift& lift : kPopupLifts)
        if (sceneClassName_ == lift.parentClass)
            popup->setPositionY(popup->getPositionY() + lift.up);
}

void SettingPanal::Sound() {
    AudioEngine& audio = AudioEngine::instance();
    // Only 1 counts as on; a press at any other value switches the sound on.
    if (Music == 1) {
        Music = 0;
        soundButton_->setNormalImageFile(kSoundOff);
        audio.setMusicVolume(0);
        audio.setEffectsVolume(0);
    } else {
        Music = 1;
        soundButton_->setNormalImageFile(kSoundOn);
        // The volumes go up before the button sound starts, so the press that turns the sound on
        // is heard. Switching off plays nothing.
        audio.setEffectsVolume(1.0f);
        audio.setMusicVolume(1.0f);
        playEffectOnce(kButtonSound);
    }
}

void SettingPanal::Share() {
    // The lambda may run before guard() returns, with the gate off, or on a later frame, so code
    // placed after this call could not count on the picture.
    ParentalGate::guard(this, [this] { sharePicture(); });
}

void SettingPanal::sharePicture() {
    playEffectOnce(kButtonSound);
    engine::TextureCache::instance().removeAllTextures();
    const engine::Size win = engine::Director::instance().getWinSize();
    const int width = isIphone5 ? kShareWidth : static_cast<int>(win.width);
    const int height = isIphone5 ? kShareHeight : static_cast<int>(win.height);
    auto target = engine::RenderTexture::create(width, height);
    // Without a target there is neither a picture nor a share sheet. Nothing has been hidden yet,
    // so nothing needs putting back.
    if (!target) return;
    target->setPosition(static_cast<float>(width) / 2, static_cast<float>(height) / 2);

    // Left out of the picture: the panel's own buttons and the child the scene marked.
    engine::Node* scene = getParent();
    // Each node is stored with its visibility, because some may have been hidden already; showing
    // them all afterwards would bring those out.
    std::vector<std::pair<engine::Node*, bool>> leftOut;
    for (engine::Node* n :
         {static_cast<engine::Node*>(settingButton_), static_cast<engine::Node*>(exitButton_),
          static_cast<engine::Node*>(soundButton_), static_cast<engine::Node*>(shareButton_)})
        leftOut.emplace_back(n, n->isVisible());
    // Only direct children of the scene are searched, so a marked node deeper in the tree stays in
    // the picture.
    if (scene)
        if (engine::Node* marked = scene->getChildByTag(kHiddenWhenSharingTag))
            leftOut.emplace_back(marked, marked->isVisible());
    for (auto& [node, wasVisible] : leftOut)
        node->setVisible(false);

    target->begin();
    // The scene contains this panel, so it has to be drawn while the buttons are hidden. Without a
    // parent no scene is drawn, but the steps after it still run.
    if (scene) target->render(scene);
    target->end();

    for (auto& [node, wasVisible] : leftOut)
        node->setVisible(wasVisible);

    // The name is joined straight to the path, which therefore has to end with a separator.
    target->saveToFile(engine::FileUtils::instance().getWritablePath() + kShareImage);
    demoClass::Open_Share_Sheet();
}

void SettingPanal::Setting() {
    // A shutting button ends its run by sending its menu back to the rest height. If a press could
    // reopen the sub-panel before that, the late step would carry the open button away.
    if (soundMenu_->getNumberOfRunningActions() > 0 ||
        shareMenu_->getNumberOfRunningActions() > 0 ||
        soundButton_->getNumberOfRunningActions() > 0 ||
        shareButton_->getNumberOfRunningActions() > 0)
        return;
    playEffectOnce(kButtonSound);
    const FitFactors fit = currentFitFactors();
    subPanelOpen_ = !subPanelOpen_;
    // The menus switch at once, not when the movement ends, so a button that is still shrinking
    // takes no touch.
    soundMenu_->setEnabled(subPanelOpen_);
    shareMenu_->setEnabled(subPanelOpen_);
    // The open places are measured from where the settings menu stands now. At 7000 with fy 1,
    // sound opens at 6890 and share at 6780; shut, they rest at 5000 and 4000.
    const float settingY = settingMenu_->getPositionY();
    struct Row {
        engine::Menu* menu;
        MenuItemImage* button;
        float openY, restY;
    };
    const Row rows[] = {
        {soundMenu_, soundButton_, settingY - kSubPanelRow * fit.fy, kSoundY * fit.fy},
        {shareMenu_, shareButton_, settingY - 2 * kSubPanelRow * fit.fy, kShareY * fit.fy},
    };
    for (const Row& row : rows) {
        if (subPanelOpen_) {
            // The menu jumps while its button is still at scale 0, so the move is not seen. The
            // back-out ease then grows the button slightly past its final scale before it settles.
            row.menu->setPositionY(row.openY);
            row.button->runAction(
                engine::EaseBackOut::create(engine::ScaleTo::create(0.3f, 1.2f * fit.mean())));
        } else {
            engine::Menu* menu = row.menu;
            const float restY = row.restY;
            // The menu goes back only after the shrinking, or the button would vanish at once. The
            // lambda copies menu and restY because rows is gone by the time it runs.
            row.button->runAction(engine::Sequence::create(
                engine::ScaleTo::create(0.2f, 0.0f),
                engine::CallFunc::create([menu, restY] { menu->setPositionY(restY); })));
        }
    }
}
