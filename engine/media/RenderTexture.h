// RenderTexture: an off-screen target that nodes are drawn into and that can be read back.
//
//   auto rt = RenderTexture::create(1024, 768);
//   rt->beginWithClear({0, 0, 0, 0});
//   rt->setColorMask({true, false, false, true});  // red and alpha only
//   rt->render(a);
//   rt->setColorMask({false, true, false, true});  // green and alpha only
//   rt->render(b);
//   rt->setColorMask({});
//   std::vector<uint8_t> px = rt->readPixels(x, y, w, h);
//   rt->end();
//   rt->saveToFile(writableFolder + "/Image_Save.png");
//
// Coordinates: the target covers the world rectangle (0, 0, width, height), one unit per pixel,
// whatever its own position: a node drawn into it lands where it would be in the window. Pixel
// (x, y) of the target is world point (x, y) to (x + 1, y + 1), origin bottom-left, y up.
//
// Drawing: render(node) draws the node and its subtree as the window would (its parent's
// transform and the colour and opacity it inherits), honouring global z within each batch. What
// is drawn between begin and end appears in the pixels at readPixels() or end(), and in the
// texture (and the sprite showing it) at end(). The target's colours are premultiplied by alpha,
// as alpha blending into a transparent target leaves them; its sprite blends accordingly and
// saveToFile divides the alpha out again.
//
// The node itself shows its texture through a child sprite centred on it (anchor 0.5, 0.5,
// content size width x height); scenes usually keep it hidden.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/media/Sprite.h"
#include "engine/render/RenderTarget.h"

namespace engine {

class RenderTexture : public Node {
  public:
    /// A target of width x height pixels (1 to 8192 each), cleared to transparent black.
    static Ptr<RenderTexture> create(int width, int height);
    using Node::init;
    bool init(int width, int height);

    /// Starts drawing on top of what the target holds.
    void begin();
    /// Starts drawing on a target filled with `color` (straight alpha, stored premultiplied).
    void beginWithClear(const Color4F& color);
    /// Fills the target with `color` now.
    void clear(const Color4F& color);
    /// Draws `node` (with its subtree) between begin and end.
    void render(Node* node);
    /// The renderer to visit nodes with by hand between begin and end.
    Renderer& getRenderer() { return target_->renderer(); }
    /// Channels that what is drawn next may write; end() makes all writable again.
    void setColorMask(const ColorMask& mask);
    /// The pixels of a rectangle as R G B A bytes, the bottom row first (so byte 0 is pixel
    /// (x, y)). Parts outside the target read as transparent black; a rectangle with no area
    /// gives nothing. Draws what is pending first.
    std::vector<uint8_t> readPixels(int x, int y, int width, int height);
    /// Finishes drawing and updates the texture.
    void end();
    bool isDrawing() const { return drawing_; }

    /// Saves the target as a PNG at `path` (an existing folder). Logs and returns false
    /// when it cannot be written.
    bool saveToFile(const std::string& path);

    int getPixelsWide() const { return width_; }
    int getPixelsHigh() const { return height_; }
    /// The target's picture, updated at end(); shared with the child sprite.
    Texture* getTexture() const { return texture_.get(); }
    Sprite* getSprite() const { return sprite_.get(); }

  private:
    void publish();

    int width_ = 0, height_ = 0;
    std::unique_ptr<RenderTarget> target_;
    Ptr<Texture> texture_;
    Ptr<Sprite> sprite_;
    bool drawing_ = false;
    bool warnedOutside_ = false;
};

}  // namespace engine
