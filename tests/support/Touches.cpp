/*
 * Turns the calls of Touches.h into dispatcher events: every touch function ends in send(), and
 * both key functions call dispatchKey(). Nothing is remembered here; which fingers are down is the
 * dispatcher's knowledge, and touchCancel() asks it. Only drag() advances time.
 */
#include "support/Touches.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Director.h"
#include "engine/input/EventDispatcher.h"

using engine::Director;
using engine::EventDispatcher;
using engine::KeyCode;
using engine::TouchPhase;
using engine::Vec2;

namespace testing_support {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

EventDispatcher& dispatcher() {
    return Director::instance().getEventDispatcher();
}

void send(TouchPhase phase, float x, float y, int id) {
    dispatcher().dispatchTouch(phase, id, Vec2(x, y));
}

}  // namespace

void touchDown(float x, float y, int id) {
    send(TouchPhase::Began, x, y, id);
}

void touchMove(float x, float y, int id) {
    send(TouchPhase::Moved, x, y, id);
}

void touchUp(float x, float y, int id) {
    send(TouchPhase::Ended, x, y, id);
}

// A cancel has no point of its own, so it reuses the finger's current location; with no active
// touch of that id, nothing is sent.
void touchCancel(int id) {
    if (engine::Touch* t = dispatcher().getActiveTouch(id))
        send(TouchPhase::Cancelled, t->getLocation().x, t->getLocation().y, id);
}

void tap(float x, float y) {
    touchDown(x, y);
    touchUp(x, y);
}

void drag(Vec2 from, Vec2 to, float seconds) {
    // 0.5 s gives 30 frames; 0 s gives 1, so the division below never divides by zero.
    const int frames = std::max(1, static_cast<int>(std::lround(seconds * 60.0f)));
    touchDown(from.x, from.y);
    for (int i = 1; i <= frames; ++i) {
        Director::instance().step(kFrame);
        const Vec2 p = from.lerp(to, static_cast<float>(i) / static_cast<float>(frames));
        touchMove(p.x, p.y);
    }
    touchUp(to.x, to.y);
}

void keyPress(KeyCode key) {
    dispatcher().dispatchKey(key, true);
}

void keyRelease(KeyCode key) {
    dispatcher().dispatchKey(key, false);
}

void keyTap(KeyCode key) {
    keyPress(key);
    keyRelease(key);
}

}  // namespace testing_support
