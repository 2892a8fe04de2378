// SettingPanal: the overlay in the top right corner of every lesson, outdoor scene, puzzle and
// house activity.
//
//   panel = addSettingPanal(1001);            // in a scene's init (SceneLayer)
//   panel->hideSettingPanal();                // while the child drags something
//   panel->showSettingPanal();
//   ScaleInOutEffect(panel->getMenuControl()); // the lesson is over: the exit button pulses
//
// What the child sees is one exit button; tapping it opens the exit confirmation
// (YES_NO_Popup), which leads back to the level screen. The panel also holds a settings button
// that opens a sub-panel with a sound switch and a share button, but the settings button
// stands far above the screen. Each button is the only item of its own plain menu:
//
//   button    image                    menu at (design)      item scale           z
//   settings  "SETTING_setting.png"    (975, 7000)           1.2·m                499
//   exit      "SETTING_menu.png"       (975 − I5_Width, 700) m, X scale 0.8·fx    502
//   sound     "SETTING_sound-on.png"   (975, 5000)           0 (sub-panel shut)   503
//   share     "SETTING_share.png"      (975, 4000)           0 (sub-panel shut)   504
//
// and the whole panel is then moved right by I5_Width, so the exit button shows at X 975.
// The panel listens to touches (one by one, never swallowing) only to record the last point.
//
// The sub-panel (Setting): the settings button opens it by growing the sound and share buttons
// from scale 0 to 1.2·m in 0.3 s (back-out ease), one and two button rows below the settings
// button, and turns their menus on; pressed again it shrinks them to 0 in 0.2 s, puts them back
// at their rest place and turns their menus off. A press while they move is ignored.
#pragma once

#include <string>

#include "engine/input/Layer.h"
#include "engine/input/Menu.h"
#include "engine/media/MenuItemImage.h"

class SettingPanal : public engine::Layer {
  public:
    /// The popup the exit button opens: its tag and z-order on the panel.
    static constexpr int kPopupTag = 8862;
    static constexpr int kPopupZ = 10000;
    /// A child of the panel's parent with this tag is left out of the shared picture.
    static constexpr int kHiddenWhenSharingTag = 555555555;
    /// Where hideSettingPanal() sends the menus (X).
    static constexpr float kHiddenX = 10000;
    /// The picture Share() saves in the writable folder, and its size.
    static constexpr const char* kShareImage = "Image_Save.png";

    static engine::Ptr<SettingPanal> create();
    bool init() override;

    /// Sends the four menus off screen (X 10000), leaving their Y.
    void hideSettingPanal();
    /// Puts their X back: settings, sound and share 975·fx, exit 975·fx − I5_Width.
    void showSettingPanal();

    /// The exit button: opens the confirmation popup over the scene and freezes the scene.
    void Menu();
    /// The sound switch: toggles `Music`, its image and both volumes.
    void Sound();
    /// Saves a picture of the scene under the panel and opens the host's share sheet, once a
    /// grown-up has answered the parental gate (at once when the gate is off).
    void Share();
    /// Opens or shuts the sub-panel of the sound and share buttons.
    void Setting();

    /// The exit button's menu: the panel's menu control.
    engine::Menu* getMenuControl() const { return exitMenu_; }
    engine::Menu* getSettingMenu() const { return settingMenu_; }
    engine::Menu* getSoundMenu() const { return soundMenu_; }
    engine::Menu* getShareMenu() const { return shareMenu_; }
    engine::MenuItemImage* getExitButton() const { return exitButton_; }
    engine::MenuItemImage* getSettingButton() const { return settingButton_; }
    engine::MenuItemImage* getSoundButton() const { return soundButton_; }
    engine::MenuItemImage* getShareButton() const { return shareButton_; }
    bool isSubPanelOpen() const { return subPanelOpen_; }
    /// The last touch the panel heard, in its own space.
    engine::Vec2 getTouchPoint() const { return touchPoint_; }
    /// The class name of the scene the panel belongs to (the scene skeleton tells it when it
    /// adds the panel); some scenes lift the exit popup.
    void setSceneClassName(std::string name) { sceneClassName_ = std::move(name); }
    const std::string& getSceneClassName() const { return sceneClassName_; }

  private:
    /// What Share() does past the gate.
    void sharePicture();
    engine::Menu* addButton(const char* image, void (SettingPanal::*callback)(), float x, float y,
                            int z, engine::MenuItemImage** button);

    engine::Menu* settingMenu_ = nullptr;
    engine::Menu* exitMenu_ = nullptr;
    engine::Menu* soundMenu_ = nullptr;
    engine::Menu* shareMenu_ = nullptr;
    engine::MenuItemImage* settingButton_ = nullptr;
    engine::MenuItemImage* exitButton_ = nullptr;
    engine::MenuItemImage* soundButton_ = nullptr;
    engine::MenuItemImage* shareButton_ = nullptr;
    bool subPanelOpen_ = false;
    engine::Vec2 touchPoint_;
    std::string sceneClassName_;
};
