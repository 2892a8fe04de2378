/*
 * Turns a touch into at most one item activation. The base class keeps the progress in the engine
 * menu's state and selected item: began starts tracking, moved reselects, ended or cancelled stops
 * it. Each subclass remembers where the touch began and, once tracking has stopped, compares that
 * with the end point to decide whether the item fires.
 */
#include "game/toolkit/TapMenus.h"

#include <cmath>

#include "engine/core/Director.h"
#include "engine/input/Touch.h"

using engine::Event;
using engine::MenuItem;
using engine::Ptr;
using engine::Touch;

// ---- TapMenu ---------------------------------------------------------------------------

bool TapMenu::init(const std::vector<MenuItem*>& items) {
    if (!Menu::init(items)) return false;
    setSwallowsTouches(false);
    return true;
}

bool TapMenu::startTracking(Touch* touch) {
    // While one finger is tracked the state is not Waiting, so a second one is turned away.
    if (getState() != State::Waiting || !isTouchable()) return false;
    MenuItem* item = getItemForTouch(touch);
    if (!item) return false;
    setState(State::TrackingTouch);
    selectItem(item);
    return true;
}

void TapMenu::followTouch(Touch* touch) {
    if (getState() == State::TrackingTouch) selectItem(getItemForTouch(touch));
}

Ptr<MenuItem> TapMenu::finishTracking() {
    if (getState() != State::TrackingTouch) return nullptr;
    // Taken before tracking stops, because stopping clears the selection.
    Ptr<MenuItem> item = getSelectedItem();
    stopTracking();
    return item;
}

void TapMenu::onTouchCancelled(Touch*, Event*) {
    // The item is let go without being activated.
    if (getState() == State::TrackingTouch) stopTracking();
}

// ---- BeganMenu -------------------------------------------------------------------------

bool BeganMenu::onTouchBegan(Touch* touch, Event*) {
    began_ = touch->getLocation();
    beganX_ = began_.x;
    return startTracking(touch);
}

void BeganMenu::onTouchMoved(Touch* touch, Event*) {
    ended_ = touch->getLocation();
    endedX_ = ended_.x;
    followTouch(touch);
}

void BeganMenu::onTouchEnded(Touch* touch, Event*) {
    ended_ = touch->getLocation();
    endedX_ = ended_.x;
    // Tracking ends even for a drag, and before the item's callback runs, so the menu is already
    // waiting again by then.
    Ptr<MenuItem> item = finishTracking();
    // Exact equality on purpose: any horizontal movement at all makes the touch a drag.
    if (item && endedX_ == beganX_) item->activate();
}

// ---- MenuTouchDown ---------------------------------------------------------------------

bool MenuTouchDown::onTouchBegan(Touch* touch, Event*) {
    began_ = touch->getLocation();
    return startTracking(touch);
}

void MenuTouchDown::onTouchMoved(Touch* touch, Event*) {
    followTouch(touch);
}

void MenuTouchDown::onTouchEnded(Touch* touch, Event*) {
    Ptr<MenuItem> item = finishTracking();
    if (!item) return;
    const engine::Vec2 end = touch->getLocation();
    const float height = engine::Director::instance().getWinSize().height;
    const bool still =
        std::fabs(end.x - began_.x) <= kTapSlop && std::fabs(end.y - began_.y) <= kTapSlop;
    // With a height of 768 the limits are 75 and 701.25: an end at Y 75 does not fire, one at 76
    // can.
    const bool inBand = end.y > kLowestEnd * height / 1024 && end.y < kHighestEnd * height / 1024;
    if (still && inBand) item->activate();
}
