// Whether two nodes touch: by their boxes, and, when asked, by the pixels they draw.
//
//   bool wet = !nodesOverlap(target, probe, background, true);  // the background is open there
//
// The boxes overlap when the rectangle they share has a width and a height above 0. The pixel
// test draws `a` into `target` with only red and alpha writable and `b` with only green and
// alpha writable, on transparent black, and reads back only the shared rectangle (truncated to
// whole pixels): the two touch when one pixel there has both red and green. The target covers
// the window (a node lands in it where it shows on screen), so both nodes' boxes are taken in
// the same parent space as the window's: give it nodes whose parent is not moved or scaled.
#pragma once

namespace engine {
class Node;
class RenderTexture;
}  // namespace engine

/// Box test, then pixel test when `pixelPerfect` (and a target is given).
bool nodesOverlap(engine::RenderTexture* target, engine::Node* a, engine::Node* b,
                  bool pixelPerfect);
