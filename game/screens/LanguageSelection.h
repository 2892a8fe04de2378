// LanguageSelection: the language chooser, a layer over the level screen.
//
// Eleven language buttons and a close button over a dimmed backdrop; while it is open no touch
// reaches anything under it. Picking a language stores the choice ("IsLocalAppLanguage",
// "MyMultiLanguageID", each flushed), passes it to the host and disables the buttons; the
// chooser stays open. The close button removes it. Its layout is language_layout
// (ScreenLayout.h); its only opener, the level screen's language button, lies above the screen.
#pragma once

#include <array>

#include "engine/input/Layer.h"
#include "game/app/ScreenFit.h"

namespace engine {
class Menu;
class MenuItem;
class MenuItemSprite;
}  // namespace engine

class LanguageSelection : public engine::Layer {
  public:
    static engine::Ptr<LanguageSelection> create();
    bool init() override;

    /// Call-back of the language buttons (tags 0..10) and the close button (1001).
    void Button_TouchMethod(engine::MenuItem* sender);
    /// Runs 0.3 s after a language is picked; it does nothing.
    void navigate();
    /// Closes the chooser.
    void removeFromParentTHIS();

    /// The menu holding the close and language buttons.
    engine::Menu* getButtonMenu() const { return buttons_; }
    /// Language button `tag` (0..10), or nullptr.
    engine::MenuItemSprite* getLanguageButton(int tag) const;
    engine::MenuItemSprite* getCloseButton() const { return close_; }

  private:
    void pressed(engine::MenuItem* button);

    FitFactors fit_;
    engine::Menu* buttons_ = nullptr;
    engine::MenuItemSprite* close_ = nullptr;
    std::array<engine::MenuItemSprite*, 11> languages_{};
};
