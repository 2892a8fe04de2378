// Texture: an image in memory, shared by every sprite that shows it.
//
// Pixels are 8-bit RGBA, rows top to bottom, with straight (not premultiplied) alpha unless
// isPremultiplied() says otherwise. The render backend uploads them on first use and again
// whenever version() changes (render targets and generated images change their pixels).
// Textures are reference counted; the texture cache keeps one per file name.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Math.h"
#include "engine/base/Ref.h"

namespace engine {

class Texture : public Ref {
  public:
    /// A texture from raw RGBA pixels (width * height * 4 bytes, top row first). Returns
    /// nothing when the sizes do not match.
    static Ptr<Texture> createFromPixels(int width, int height, std::vector<uint8_t> rgba,
                                         const std::string& name, bool premultiplied = false);

    int getPixelsWide() const { return width_; }
    int getPixelsHigh() const { return height_; }
    /// The size in design units (one pixel is one unit).
    Size getContentSize() const {
        return Size(static_cast<float>(width_), static_cast<float>(height_));
    }
    const std::string& getName() const { return name_; }
    bool isPremultiplied() const { return premultiplied_; }
    /// True for the stand-in drawn when an image is missing or unreadable.
    bool isPlaceholder() const { return placeholder_; }
    void setPlaceholder(bool p) { placeholder_ = p; }
    /// Linear (true) or nearest filtering when scaled.
    bool isSmooth() const { return smooth_; }
    void setSmooth(bool s) { smooth_ = s; }

    const std::vector<uint8_t>& getPixels() const { return pixels_; }
    /// Whether every texel's alpha is 255 (found when the pixels are set): such a texture
    /// drawn "over" covers what is below, so a renderer may copy it instead of blending.
    bool isOpaque() const { return opaque_; }
    /// Replaces the pixels (same size); bumps the version.
    bool setPixels(std::vector<uint8_t> rgba);
    /// RGBA of one pixel, (0, 0) being the top-left; out of range reads as transparent black.
    uint32_t pixelAt(int x, int y) const;

    /// A process-wide unique id (backends key their uploads by it).
    uint64_t getId() const { return id_; }
    uint64_t getVersion() const { return version_; }

  private:
    Texture() = default;

    int width_ = 0, height_ = 0;
    std::vector<uint8_t> pixels_;
    std::string name_;
    bool premultiplied_ = false;
    bool placeholder_ = false;
    bool smooth_ = true;
    bool opaque_ = false;
    uint64_t id_ = 0;
    uint64_t version_ = 1;
};

}  // namespace engine
