// Menu: a full-window layer that holds menu items and turns taps into their call-backs.
//
//   auto play = MenuItemSprite::create(normal, pressed, [this](MenuItem*) { start(); });
//   auto menu = Menu::create({play});
//   menu->setPosition(512, 220);  // the item, at (0, 0) of the menu, shows at (512, 220)
//   layer->addChild(menu);
//
// Like a layer, a menu has the window's size and anchor (0.5, 0.5) but its position is its
// origin; a new menu stands at the window centre. Items are added at z 0, 1, 2, ... in the
// order given, and the menu cascades its colour and opacity to them.
//
// Touch rules of the plain menu (its own listener, scene-graph priority, swallowing):
// - began: taken only while the menu waits for a touch, is enabled and visible with all its
//   ancestors, and the touch is on an item that is visible and enabled (the topmost such
//   item); that item is selected and the touch is claimed, so nothing below it hears it;
// - moved: the item under the finger becomes the selected one (or none);
// - ended: the item is unselected and activated if the finger is still on it and the menu
//   still enabled and visible; the menu waits again;
// - cancelled, or the menu leaving the stage: the item is unselected and nothing fires.
// Menus with other tap rules derive from this one and override the touch handlers, the
// item lookup or createTouchListener().
#pragma once

#include <initializer_list>
#include <vector>

#include "engine/input/Layer.h"
#include "engine/input/MenuItem.h"

namespace engine {

class Menu : public Layer {
  public:
    enum class State { Waiting, TrackingTouch };

    static Ptr<Menu> create();
    /// A menu with these items (null entries are skipped).
    static Ptr<Menu> create(std::initializer_list<MenuItem*> items);
    static Ptr<Menu> createWithItem(MenuItem* item);
    static Ptr<Menu> createWithArray(const std::vector<MenuItem*>& items);
    bool init() override;
    virtual bool init(const std::vector<MenuItem*>& items);

    /// A disabled menu takes no new touch and fires nothing.
    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }
    State getState() const { return state_; }
    /// The item under the finger while a touch is tracked, or nullptr.
    MenuItem* getSelectedItem() const { return selectedItem_.get(); }

    bool onTouchBegan(Touch* touch, Event* event) override;
    void onTouchMoved(Touch* touch, Event* event) override;
    void onTouchEnded(Touch* touch, Event* event) override;
    void onTouchCancelled(Touch* touch, Event* event) override;
    void onExit() override;

  protected:
    /// The topmost visible, enabled item whose rectangle holds the touch, or nullptr. The test
    /// is made in the item's own space, so a turned item is hit only where it shows.
    virtual MenuItem* getItemForTouch(Touch* touch);
    /// Enabled and visible with every ancestor.
    bool isTouchable() const { return enabled_ && isVisibleInTree(); }
    /// Makes `item` the selected one (nullptr for none), unselecting the previous one.
    void selectItem(MenuItem* item);
    /// Unselects the tracked item, if any, and waits for the next touch.
    void stopTracking();
    void setState(State state) { state_ = state; }

  private:
    bool enabled_ = true;
    State state_ = State::Waiting;
    Ptr<MenuItem> selectedItem_;  // kept alive while tracked, even if removed meanwhile
};

}  // namespace engine
