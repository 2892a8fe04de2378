// Tap menus: two variants of the engine's menu that let every touch through to the scene and
// fire an item only for a tap, never for a drag.
//
//   auto card = engine::MenuItemSprite::create(normal, selected, [this](auto*) { open(); });
//   auto menu = MenuTouchDown::create(card.get());
//   addChild(menu, 5);
//
// Both are set up like the engine's menu (centred, window-sized, items at z 0, 1, 2... in the
// order given, colour and opacity cascading to them) and track a touch like it, but their own
// touch listener does not swallow: the scene's handlers, and any other listener below the menu,
// hear every touch that starts on an item as well.
// - BeganMenu fires the tracked item only when the touch ends at exactly the X where it began,
//   whatever the vertical movement.
// - MenuTouchDown fires it only when the end lies within 10 points of the start on both axes
//   (inclusive) and strictly between 100·H/1024 and 935·H/1024 in Y (H the window height).
// Neither asks whether the finger is still on the item at the end.
#pragma once

#include <initializer_list>
#include <vector>

#include "engine/input/Menu.h"

/// The creation forms both tap menus share.
template <class T>
class TapMenuFactory {
  public:
    /// No items.
    static engine::Ptr<T> create() { return createWithArray({}); }
    /// The given items, in order (null entries are left out).
    static engine::Ptr<T> create(std::initializer_list<engine::MenuItem*> items) {
        return createWithArray(std::vector<engine::MenuItem*>(items));
    }
    /// create(a, b, c...): items as pointers or handles; null ones are left out.
    template <class... Items>
    static engine::Ptr<T> create(engine::MenuItem* first, const Items&... rest) {
        return createWithArray({first, static_cast<engine::MenuItem*>(rest)...});
    }
    static engine::Ptr<T> createWithItem(engine::MenuItem* item) { return createWithArray({item}); }
    /// `item` followed by `rest`.
    static engine::Ptr<T> createWithItems(engine::MenuItem* item,
                                          const std::vector<engine::MenuItem*>& rest) {
        std::vector<engine::MenuItem*> all{item};
        all.insert(all.end(), rest.begin(), rest.end());
        return createWithArray(all);
    }
    static engine::Ptr<T> createWithArray(const std::vector<engine::MenuItem*>& items) {
        return engine::createWithInit<T>(items);
    }
};

/// What both tap menus share: the engine menu's set-up with a listener that does not swallow,
/// and its tracking of the item under the finger.
class TapMenu : public engine::Menu {
  public:
    using Menu::init;
    bool init(const std::vector<engine::MenuItem*>& items) override;
    void onTouchCancelled(engine::Touch* touch, engine::Event* event) override;

  protected:
    /// Began: tracks the item under the touch when the menu waits, is enabled and shows with
    /// all its ancestors. True when the touch is taken.
    bool startTracking(engine::Touch* touch);
    /// Moved: the item under the finger becomes the tracked one (or none).
    void followTouch(engine::Touch* touch);
    /// Ended: unselects the tracked item, waits again and hands the item back (or nullptr).
    engine::Ptr<engine::MenuItem> finishTracking();
};

/// Fires an item for a touch that ends at the X where it began.
class BeganMenu : public TapMenu, public TapMenuFactory<BeganMenu> {
  public:
    using TapMenuFactory<BeganMenu>::create;
    using TapMenuFactory<BeganMenu>::createWithItem;
    using TapMenuFactory<BeganMenu>::createWithItems;
    using TapMenuFactory<BeganMenu>::createWithArray;

    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchMoved(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;

    /// Where the last touch began and ended (design space), and their X.
    engine::Vec2 getBeganLocation() const { return began_; }
    engine::Vec2 getEndedLocation() const { return ended_; }
    float getBeganX() const { return beganX_; }
    float getEndedX() const { return endedX_; }

  private:
    engine::Vec2 began_, ended_;
    float beganX_ = 0, endedX_ = 0;
};

/// Fires an item for a touch that ends close to where it began, away from the screen's top and
/// bottom bands.
class MenuTouchDown : public TapMenu, public TapMenuFactory<MenuTouchDown> {
  public:
    /// How far the end may lie from the start on each axis.
    static constexpr float kTapSlop = 10;
    /// The band of the window's height (in 1024ths) in which a touch may end.
    static constexpr float kLowestEnd = 100, kHighestEnd = 935;

    using TapMenuFactory<MenuTouchDown>::create;
    using TapMenuFactory<MenuTouchDown>::createWithItem;
    using TapMenuFactory<MenuTouchDown>::createWithItems;
    using TapMenuFactory<MenuTouchDown>::createWithArray;

    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchMoved(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;

    /// Where the last touch began (design space); zero until one does.
    engine::Vec2 getBeganLocation() const { return began_; }

  private:
    engine::Vec2 began_;
};
