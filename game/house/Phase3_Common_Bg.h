// Phase3_Common_Bg: the house hub, the passage into every house activity.
//
// The level screen opens it for each tile of bunch 3. It copies Bunch_Level_Selected into
// Phase3_ViewNo, dresses the house for that view (HouseLayout.h), greets the child 2 s later
// and offers one large pulsing button with a blinking hand. A tap on the button silences the
// scene, bursts, and 1.5 s later opens the view's activity through a 1.5 s round-fade. Taps
// elsewhere and the back key do nothing; nothing is stored.
//
// An activity that is not in this build (not in the scene registry) is not opened: the hub
// logs it once and gives the child the button and the exit back.
#pragma once

#include <array>

#include "game/house/HouseLayout.h"
#include "game/toolkit/SceneLayer.h"

namespace engine {
class Menu;
class MenuItemImage;
class Sprite;
}  // namespace engine

class Phase3_Common_Bg : public SceneClass<Phase3_Common_Bg> {
  public:
    static constexpr const char* kClassName = "Phase3_Common_Bg";
    /// The z-orders of the hint, of the particle layer and the settings panel.
    static constexpr int kHintZ = 100, kOverlayZ = 1000;

    bool init() override;
    /// The back key has no effect here.
    void onKeyReleased(engine::KeyCode key, engine::Event* event) override;

    /// Start the trees' and the flowers' swaying.
    void TreeEffect();
    void FlowerEffect();
    /// The button's call-back: silence, burst, and the activity 1.5 s later.
    void RedirectCall();
    /// Opens the activity of Phase3_ViewNo (nothing for a view outside 1..4).
    void navigateToView();

    /// The nodes of the layout by row number (1..26; index 0 unused); null where the view
    /// has no such row.
    std::array<engine::Node*, house::kRows.size() + 1> rows{};
    engine::Menu* buttonMenu = nullptr;
    engine::MenuItemImage* button = nullptr;
    HintAnimation* hint = nullptr;
    ParticleSetup* particles = nullptr;
    SettingPanal* settingPanel = nullptr;

  private:
    void buildRows(int view);
    void buildButton(int view);
    void startWater();
    void sway(engine::Node* node, const house::SwayMotion& motion);
    void stayForLackOfActivity(const char* activity);
    void giveTheButtonBack();

    float buttonScale_ = 1;
    bool leaving_ = false;
};
