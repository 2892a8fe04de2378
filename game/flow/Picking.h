// Hit tests a scene's rules share: which item lies under the finger, whether two things meet,
// a drop box placed on a marker, and "all N done".
//
//   const int k = flow::firstUnder(cards, touchPoint);          // -1: none
//   const int b = flow::firstUnder(buds, touchPoint, [&](int i) { return budDone.done(i); });
//   if (flow::meets(copy, target)) ...                          // the two boxes overlap
//   if (flow::contains(ring, touchPoint)) ...                   // the finger is on the ring
//   const engine::Rect box = flow::boxAt(spot, {150, 150}, this);  // lower-left on the spot
//   flow::DoneSet<6> budDone;  budDone.mark(k);  if (budDone.all()) ...
//
// Boxes are bounding boxes in the parent's space (hidden nodes keep theirs); the point and the
// other box must be in that same space, which for the children of a scene layer is the
// layer's touchPoint.
#pragma once

#include <array>
#include <cstddef>

#include "engine/base/Math.h"
#include "engine/scene/Node.h"

namespace flow {

/// Whether `point` lies in the node's bounding box.
inline bool contains(const engine::Node* node, engine::Vec2 point) {
    return node && node->getBoundingBox().contains(point);
}

/// Whether the bounding boxes of `a` and `b` overlap.
inline bool meets(const engine::Node* a, const engine::Node* b) {
    return a && b && a->getBoundingBox().intersects(b->getBoundingBox());
}

/// Whether the node's bounding box overlaps `box`.
inline bool meets(const engine::Node* node, const engine::Rect& box) {
    return node && node->getBoundingBox().intersects(box);
}

/// The index of the first item (in the order given) whose box holds `point` and that `skip`
/// does not rule out; -1 when there is none.
template <class Items, class Skip>
int firstUnder(const Items& items, engine::Vec2 point, Skip skip) {
    int i = 0;
    for (const engine::Node* item : items) {
        if (!skip(i) && contains(item, point)) return i;
        ++i;
    }
    return -1;
}

template <class Items>
int firstUnder(const Items& items, engine::Vec2 point) {
    return firstUnder(items, point, [](int) { return false; });
}

/// The world position of `marker`'s anchor point (where it stands on screen).
inline engine::Vec2 worldPosition(const engine::Node* marker) {
    return marker->convertToWorldSpace(marker->getAnchorPointInPoints());
}

/// A `size` box whose lower-left corner is where `marker` stands, in `space`'s coordinates:
/// a drop target that travels with the marker (a spot in a basket, a frame that glides).
inline engine::Rect boxAt(const engine::Node* marker, engine::Size size,
                          const engine::Node* space) {
    return {space->convertToNodeSpace(worldPosition(marker)), size};
}

/// Which of N items are done (leaves grown, flowers delivered), by index 0..N-1.
template <size_t N>
class DoneSet {
  public:
    void mark(size_t i) { done_.at(i) = true; }
    bool done(size_t i) const { return done_.at(i); }
    bool done(int i) const { return done_.at(static_cast<size_t>(i)); }
    void mark(int i) { done_.at(static_cast<size_t>(i)) = true; }
    /// True once every item is done.
    bool all() const { return count() == N; }
    size_t count() const {
        size_t n = 0;
        for (bool d : done_)
            n += d ? 1 : 0;
        return n;
    }
    static constexpr size_t size() { return N; }
    void clear() { done_ = {}; }

  private:
    std::array<bool, N> done_{};
};

}  // namespace flow
