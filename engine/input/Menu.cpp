/*
 * Follows one touch at a time over a set of menu items, keeps the item under it selected and
 * activates that item on release. A touch that begins on an item moves the state from Waiting to
 * TrackingTouch; its end, its cancel or the menu's exit moves it back. In between, selectedItem_
 * is the highlighted item, or null while the touch is off them.
 */
#include "engine/input/Menu.h"

#include "engine/input/Touch.h"
#include "engine/scene/NodeContext.h"

namespace engine {

Ptr<Menu> Menu::create() {
    return createWithArray({});
}

Ptr<Menu> Menu::create(std::initializer_list<MenuItem*> items) {
    return createWithArray(std::vector<MenuItem*>(items));
}

Ptr<Menu> Menu::createWithItem(MenuItem* item) {
    return createWithArray({item});
}

Ptr<Menu> Menu::createWithArray(const std::vector<MenuItem*>& items) {
    return createWithInit<Menu>(items);
}

bool Menu::init() {
    return init(std::vector<MenuItem*>{});
}

bool Menu::init(const std::vector<MenuItem*>& items) {
    if (!Layer::init()) return false;
    const Size win = NodeContext::get().getWinSize();
    // Puts the menu's origin mid-window, so an item at (0, 0) sits in the centre: with a 960 by
    // 640 window the origin is (480, 320).
    setPosition(win.width / 2, win.height / 2);
    setCascadeColorEnabled(true);
    setCascadeOpacityEnabled(true);
    int z = 0;
    for (MenuItem* item : items)
        if (item) addChild(item, z++);
    setSwallowsTouches(true);
    setTouchEnabled(true);
    return true;
}

MenuItem* Menu::getItemForTouch(Touch* touch) {
    const Vec2 location = touch->getLocation();
    const auto& kids = getChildren();
    // Walks from the last child to the first, so where items overlap the later one wins.
    for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
        auto* item = dynamic_cast<MenuItem*>(it->get());
        if (!item || !item->isVisible() || !item->isEnabled()) continue;
        const AffineTransform toWorld = item->getNodeToWorldTransform();
        if (toWorld.determinant() == 0) continue;  // scaled to nothing: nowhere to hit
        const Size size = item->getContentSize();
        if (Rect(0, 0, size.width, size.height).contains(toWorld.inverse().apply(location)))
            return item;
    }
    return nullptr;
}

void Menu::selectItem(MenuItem* item) {
    if (item == selectedItem_.get()) return;
    // Keeps the old item alive through unselected(), as the next line drops the menu's own
    // reference.
    Ptr<MenuItem> previous = selectedItem_;
    selectedItem_ = item;
    if (previous) previous->unselected();
    if (item) item->selected();
}

void Menu::stopTracking() {
    selectItem(nullptr);
    state_ = State::Waiting;
}

bool Menu::onTouchBegan(Touch* touch, Event*) {
    // A second touch is refused while one is tracked, so it stays unclaimed here.
    if (state_ != State::Waiting || !isTouchable()) return false;
    MenuItem* item = getItemForTouch(touch);
    if (!item) return false;
    state_ = State::TrackingTouch;
    selectItem(item);
    return true;
}

void Menu::onTouchMoved(Touch* touch, Event*) {
    if (state_ != State::TrackingTouch) return;
    selectItem(getItemForTouch(touch));
}

void Menu::onTouchEnded(Touch* touch, Event*) {
    if (state_ != State::TrackingTouch) return;
    Ptr<MenuItem> item = selectedItem_;
    // The release must hit the item selected last, not the one first pressed: sliding from A to B
    // and letting go fires B.
    const bool fire = item && isTouchable() && getItemForTouch(touch) == item.get();
    stopTracking();
    // Last: the call-back may remove this menu or replace the scene.
    if (fire) item->activate();
}

void Menu::onTouchCancelled(Touch*, Event*) {
    if (state_ == State::TrackingTouch) stopTracking();
}

void Menu::onExit() {
    Layer::onExit();
    // The end of a touch in progress will not reach a menu that is off stage.
    stopTracking();
}

}  // namespace engine
