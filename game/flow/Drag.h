// Drag and drop: one item carried by the finger, with its home, the offset it rides at, the
// drop test and the way back on a miss.
//
// A scene names what the finger can hold in an enum and, where its rules number the held
// thing (a `dragItem` of 1..3 for the cards, 101..106 for the flowers), gives each kind its
// first number; the drag then reads as that number (`dragItem == 0` while nothing is held).
//
//   enum class Held { None, Card, Can };
//   constexpr flow::DragCode<Held> kDragCodes[] = {{Held::Card, 1}, {Held::Can, 5}};
//   flow::Drag<Held> dragItem{kDragCodes};
//
//   // touch began, on can:
//   dragItem.pick(Held::Can, 0, can, {.offset = {90, 5}, .z = 16, .rotation = 30});
//   // touch moved:
//   if (dragItem.holding(Held::Can)) {
//       dragItem.follow(touchPoint);
//       if (flow::meets(dragItem.item(), target)) { ... dragItem.drop(); }
//   }
//   // touch ended, still held: back where it came from
//   dragItem.sendHome();                  // at once
//   dragItem.sendHome(0.2f);              // moving there in 0.2 s
//
// pick() remembers the item's home: where it stands when picked, or the Home given (a can
// that rests at one place, a fruit that belongs on its blossom). The item stays the scene's
// node; the drag only points at it while it is held.
#pragma once

#include <optional>
#include <ostream>
#include <span>

#include "engine/actions/Action.h"
#include "engine/base/Math.h"
#include "engine/scene/Node.h"

namespace flow {

/// How a held item rides the finger. Unset fields leave the item as it is.
struct Carry {
    engine::Vec2 offset{};            ///< from the finger to the item, in the parent's points
    bool followX = true;              ///< false: the item keeps its X
    bool followY = true;              ///< false: the item keeps its Y
    std::optional<int> z{};           ///< z-order while held (set again on every move)
    std::optional<float> rotation{};  ///< rotation while held
};

/// Where a held item goes back to.
struct Home {
    engine::Vec2 position;
    std::optional<int> z{};           ///< z-order it gets back, when set
    std::optional<float> rotation{};  ///< rotation it gets back, when set
};

/// The number a kind of held thing starts at: the item of index i reads as first + i.
template <class Kind>
struct DragCode {
    Kind kind;
    int first;
};

template <class Kind>
class Drag {
  public:
    Drag() = default;
    explicit Drag(std::span<const DragCode<Kind>> codes) : codes_(codes) {}

    /// The finger takes `item`, the index-th of its kind. Its home is `home`, or where the
    /// item stands now.
    void pick(Kind kind, int index, engine::Node* item, const Carry& carry = {},
              std::optional<Home> home = std::nullopt) {
        kind_ = kind;
        index_ = index;
        item_ = item;
        carry_ = carry;
        home_ = home ? *home : Home{.position = item ? item->getPosition() : engine::Vec2{}};
    }

    bool holding() const { return kind_ != Kind{}; }
    bool holding(Kind kind) const { return holding() && kind_ == kind; }
    Kind kind() const { return kind_; }
    int index() const { return index_; }
    engine::Node* item() const { return item_; }
    const Home& home() const { return home_; }
    const Carry& carry() const { return carry_; }

    /// The number the held thing reads as (its kind's first + index); 0 when nothing is held
    /// or the kind has no number.
    int code() const {
        if (!holding()) return 0;
        for (const auto& c : codes_)
            if (c.kind == kind_) return c.first + index_;
        return 0;
    }
    friend bool operator==(const Drag& d, int code) { return d.code() == code; }
    friend std::ostream& operator<<(std::ostream& out, const Drag& d) { return out << d.code(); }

    /// Puts the item where the finger carries it: z, rotation, then the position (the finger
    /// plus the offset, on the axes it follows).
    void follow(engine::Vec2 finger) const {
        if (!item_) return;
        if (carry_.z && item_->getParent()) item_->getParent()->reorderChild(item_, *carry_.z);
        if (carry_.rotation) item_->setRotation(*carry_.rotation);
        engine::Vec2 at = item_->getPosition();
        if (carry_.followX) at.x = finger.x + carry_.offset.x;
        if (carry_.followY) at.y = finger.y + carry_.offset.y;
        item_->setPosition(at);
    }

    /// The finger lets go and the item stays where it is (it was delivered).
    void drop() {
        kind_ = Kind{};
        index_ = 0;
        item_ = nullptr;
    }

    /// The finger lets go and the item goes home: its z and rotation at once (when the home
    /// has them), its position at once when `seconds` is 0, else moving there in `seconds`,
    /// followed by `then` when given.
    void sendHome(float seconds = 0, engine::Ptr<engine::FiniteTimeAction> then = nullptr);

  private:
    std::span<const DragCode<Kind>> codes_;
    Kind kind_{};
    int index_ = 0;
    engine::Node* item_ = nullptr;
    Carry carry_;
    Home home_;
};

/// The part of sendHome that is not a template.
void sendItemHome(engine::Node* item, const Home& home, float seconds,
                  engine::Ptr<engine::FiniteTimeAction> then);

template <class Kind>
void Drag<Kind>::sendHome(float seconds, engine::Ptr<engine::FiniteTimeAction> then) {
    engine::Node* item = item_;
    const Home home = home_;
    drop();
    sendItemHome(item, home, seconds, std::move(then));
}

}  // namespace flow
