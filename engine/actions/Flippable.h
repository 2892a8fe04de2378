// Flippable: what FlipX and FlipY act on. Nodes that can draw mirrored (sprites) implement it;
// on any other node the flip actions do nothing.
#pragma once

namespace engine {

class Flippable {
  public:
    virtual ~Flippable() = default;
    /// Mirrors the drawing left to right (true) or shows it as it is (false).
    virtual void setFlippedX(bool flipped) = 0;
    /// Mirrors the drawing top to bottom.
    virtual void setFlippedY(bool flipped) = 0;
    virtual bool isFlippedX() const = 0;
    virtual bool isFlippedY() const = 0;
};

}  // namespace engine
