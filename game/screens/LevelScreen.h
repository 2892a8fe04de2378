// LevelScreen: the hub of the game.
//
// Three bunch buttons and, below them, the four level tiles of the chosen bunch
// (`Bunch_Selected`, which outlives the screen, so it reopens on the last bunch). Tile 1 of a
// bunch is always open; the others open as the levels before them mark their views visited
// (level_rules in LevelRules.h); a closed tile shows at opacity 150 and does nothing. An open
// tile stores its number in `Bunch_Level_Selected` and opens its scene through the scene
// registry one second later. The home button and the back key lead to the home screen. The
// layout is the table level_layout (ScreenLayout.h).
//
// For its first 2.0 s (while the background runs its guard action) no bunch or tile tap does
// anything. During the 1.2 s after a bunch change nothing reaches anyone (the engine's event
// dispatching is off).
#pragma once

#include <array>

#include "game/toolkit/SceneLayer.h"

namespace engine {
class MenuItem;
class MenuItemSprite;
class ParticleSystem;
class Sprite;
}  // namespace engine
class LanguageSelection;

class LevelScreen : public SceneClass<LevelScreen> {
  public:
    static constexpr const char* kClassName = "LevelScreen";

    bool init() override;

    /// Call-back of the bunch buttons (tags 1..3).
    void bunch_Clicked(engine::MenuItem* sender);
    /// Call-back of the tiles (tags 1..4), the home button (2000) and the language button
    /// (1000).
    void bunch_Level_Clicked(engine::MenuItem* sender);
    /// Shows the tiles of `Bunch_Selected`, each open or dimmed by the stored flags; touch
    /// comes back on 1.5 s later and the random flips start over.
    void level_Come_Effect();
    /// Flips one tile at random.
    void level_Random_Effect();
    /// Raises the next bunch button above the panel.
    void change_Bunch_ZOrder();
    /// Opens the chosen level (`Bunch_Selected`, `Bunch_Level_Selected`).
    void navigateToView();
    /// Asks the host to show its more-apps button.
    void displayFullAd();

    void onKeyReleased(engine::KeyCode key, engine::Event* event) override;

    /// The bunch whose tiles are on show (0 before the first is shown).
    int getShownBunch() const { return shownBunch_; }
    /// Whether the start-up guard still holds taps back.
    bool isStarting() const;

    // ---- Nodes (owned by the scene graph); bunches and tiles count from 1 ------------------
    engine::Sprite* getBackground() const { return background_; }
    engine::Sprite* getBunchPanel() const { return bunchPanel_; }
    engine::MenuItemSprite* getBunchButton(int bunch) const;
    engine::Menu* getBunchMenu(int bunch) const;
    engine::MenuItemSprite* getTile(int tile) const;
    engine::Menu* getTileMenu(int tile) const;
    engine::MenuItemSprite* getHomeButton() const { return homeButton_; }
    engine::MenuItemSprite* getLanguageButton() const { return languageButton_; }
    /// The open language chooser, or nullptr.
    LanguageSelection* getLanguageChooser() const;

  private:
    void addBunchButtons();
    void addTiles();
    void addHomeAndLanguageButtons();
    /// The class `Bunch_Selected` and `tile` lead to when it is in this build; else logs that
    /// it is missing and gives nullptr.
    const char* levelSceneIfPresent(int tile) const;
    /// Replaces the screen once; later asks (a second back-key report) are ignored.
    void leaveFor(engine::Ptr<engine::Scene> next);

    engine::Sprite* background_ = nullptr;
    engine::ParticleSystem* sky_ = nullptr;
    engine::ParticleSystem* clouds_ = nullptr;
    engine::Sprite* bunchPanel_ = nullptr;
    std::array<engine::MenuItemSprite*, 3> bunchButtons_{};
    std::array<engine::Menu*, 3> bunchMenus_{};
    std::array<engine::MenuItemSprite*, 4> tiles_{};
    std::array<engine::Menu*, 4> tileMenus_{};
    std::array<engine::Vec2, 4> tileHomes_{};
    engine::MenuItemSprite* homeButton_ = nullptr;
    engine::Menu* homeMenu_ = nullptr;
    engine::MenuItemSprite* languageButton_ = nullptr;
    engine::Menu* languageMenu_ = nullptr;
    int shownBunch_ = 0;
    int raisedBunches_ = 0;
    bool leaving_ = false;
    bool backKeyPending_ = false;
};
