// Actions without duration: Show, Hide, ToggleVisibility, Place, FlipX, FlipY, RemoveSelf,
// CallFunc and CallFuncN. Each takes effect in its first step, or at its place in a sequence.
//
//   node->runAction(Sequence::create({DelayTime::create(1), Place::create({0, 0}), Show::create(),
//                                     CallFuncN::create([](Node* n) { ... })}));
//
// A callback may stop its own action or every action of the node, remove the node, or run new
// actions on it (they are first stepped in the next frame); nothing more of a stopped action
// runs after the callback returns.
#pragma once

#include <functional>

#include "engine/actions/Action.h"
#include "engine/base/Math.h"

namespace engine {

class Show : public ActionInstant {
  public:
    static Ptr<Show> create();
    bool init() { return true; }
    Ptr<Action> clone() const override;
    Ptr<Action> reverse() const override;
    void update(float t) override;
};

class Hide : public ActionInstant {
  public:
    static Ptr<Hide> create();
    bool init() { return true; }
    Ptr<Action> clone() const override;
    Ptr<Action> reverse() const override;
    void update(float t) override;
};

class ToggleVisibility : public ActionInstant {
  public:
    static Ptr<ToggleVisibility> create();
    bool init() { return true; }
    Ptr<Action> clone() const override;
    Ptr<Action> reverse() const override { return clone(); }
    void update(float t) override;
};

/// Puts the node at a position at once.
class Place : public ActionInstant {
  public:
    static Ptr<Place> create(const Vec2& position);
    bool init(const Vec2& position);
    Ptr<Action> clone() const override;
    void update(float t) override;

  private:
    Vec2 position_;
};

/// Mirrors a Flippable node left to right (or back); does nothing on other nodes.
class FlipX : public ActionInstant {
  public:
    static Ptr<FlipX> create(bool flipped);
    bool init(bool flipped);
    Ptr<Action> clone() const override;
    Ptr<Action> reverse() const override;
    void update(float t) override;

  private:
    bool flipped_ = false;
};

/// Mirrors a Flippable node top to bottom (or back); does nothing on other nodes.
class FlipY : public ActionInstant {
  public:
    static Ptr<FlipY> create(bool flipped);
    bool init(bool flipped);
    Ptr<Action> clone() const override;
    Ptr<Action> reverse() const override;
    void update(float t) override;

  private:
    bool flipped_ = false;
};

/// Removes the node from its parent; with cleanup (the default) its actions, timers and
/// listeners stop, this action included.
class RemoveSelf : public ActionInstant {
  public:
    static Ptr<RemoveSelf> create(bool cleanup = true);
    bool init(bool cleanup);
    Ptr<Action> clone() const override;
    void update(float t) override;

  private:
    bool cleanup_ = true;
};

/// Calls a function. The function object lives as long as the action.
class CallFunc : public ActionInstant {
  public:
    static Ptr<CallFunc> create(std::function<void()> func);
    bool init(std::function<void()> func);
    Ptr<Action> clone() const override;
    /// A copy: a reversed sequence still calls back, at the mirrored place.
    Ptr<Action> reverse() const override { return clone(); }
    void update(float t) override;

  private:
    std::function<void()> func_;
};

/// Calls a function with the node the action runs on.
class CallFuncN : public ActionInstant {
  public:
    static Ptr<CallFuncN> create(std::function<void(Node*)> func);
    bool init(std::function<void(Node*)> func);
    Ptr<Action> clone() const override;
    Ptr<Action> reverse() const override { return clone(); }
    void update(float t) override;

  private:
    std::function<void(Node*)> func_;
};

}  // namespace engine
