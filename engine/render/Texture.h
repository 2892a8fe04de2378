// Texture: an image in memory, shared by every sprite that shows it.
//
// Pixels are 8-bit RGBA, rows top to bottom, with straight (not premultiplied) alpha unless
// isPremultiplied() says otherwise. The render backend uploads them on first use and again
// whenever version() changes (render targets and generated images change their pixels).
// Textures are reference counted; the texture cache keeps one per file name.
//
// A texture may be made before its pixels exist (createPending): its size is known from the
// file's header and its pixels are being decoded on a worker (ImageWorker.h). The first call
// that needs them (getPixels, pixelAt, isOpaque, isSmooth, setPixels) waits until they are there,
// and every pending texture is settled at the latest kSettleAfterSteps director steps after it was
// made (settleOverdue), so a file that fails to decode is known and logged at a fixed point of
// the game's time, drawn or not. Main thread only, like every node.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Math.h"
#include "engine/base/Ref.h"

namespace engine {

class PendingImage;

class Texture : public Ref {
  public:
    /// The pixels of a pending texture whose file did not decode (or decoded to another size
    /// than its header said): `reason` says why. Returns width * height * 4 bytes to show
    /// instead, marked as a placeholder; whoever made the texture logs the failure here.
    using DecodeFallback =
        std::function<std::vector<uint8_t>(const Texture& texture, const std::string& reason)>;
    /// How many director steps a pending texture may stay unsettled.
    static constexpr uint64_t kSettleAfterSteps = 30;

    ~Texture() override;

    /// A texture from raw RGBA pixels (width * height * 4 bytes, top row first). Returns
    /// nothing when the sizes do not match.
    static Ptr<Texture> createFromPixels(int width, int height, std::vector<uint8_t> rgba,
                                         const std::string& name, bool premultiplied = false);
    /// A texture of transparent black, width x height. Its pixels are made when something first
    /// reads them: a render target's picture, replaced once the target is drawn into, never
    /// needs them. Returns nothing for an empty size.
    static Ptr<Texture> createBlank(int width, int height, const std::string& name,
                                    bool premultiplied = false);
    /// A texture of the size a file's header gives, whose pixels `job` is decoding.
    static Ptr<Texture> createPending(int width, int height, std::shared_ptr<PendingImage> job,
                                      const std::string& name, DecodeFallback fallback);
    /// Waits for the pixels of every pending texture made kSettleAfterSteps or more steps
    /// ago; the director calls it once at the start of each step.
    static void settleOverdue();
    /// Waits for the pixels of every pending texture.
    static void settleAll();

    int getPixelsWide() const { return width_; }
    int getPixelsHigh() const { return height_; }
    /// The size in design units (one pixel is one unit).
    Size getContentSize() const {
        return Size(static_cast<float>(width_), static_cast<float>(height_));
    }
    const std::string& getName() const { return name_; }
    bool isPremultiplied() const { return premultiplied_; }
    /// True for the stand-in drawn when an image is missing or unreadable. A pending texture
    /// whose file turns out damaged becomes one when it is settled.
    bool isPlaceholder() const { return placeholder_; }
    /// Whether the pixels are still being decoded.
    bool isPending() const { return pending_ != nullptr; }
    /// Waits for the pixels if they are still being decoded.
    void settle() const;
    void setPlaceholder(bool p) { placeholder_ = p; }
    /// Linear (true) or nearest filtering when scaled.
    bool isSmooth() const {
        settle();  // a damaged file's stand-in is drawn sharp
        return smooth_;
    }
    void setSmooth(bool s) { smooth_ = s; }

    const std::vector<uint8_t>& getPixels() const {
        settle();
        return pixels_;
    }
    /// Whether every texel's alpha is 255 (found when the pixels are set): such a texture
    /// drawn "over" covers what is below, so a renderer may copy it instead of blending.
    bool isOpaque() const {
        settle();
        return opaque_;
    }
    /// The class of every texel row (AlphaRows.h), top row first, where the texture knows them
    /// without a scan: a translucent picture decoded from a file, until its pixels are replaced.
    /// Null otherwise (an opaque texture needs none: every row is opaque).
    const uint8_t* getAlphaRows() const {
        settle();
        return alphaRows_.empty() ? nullptr : alphaRows_.data();
    }
    /// Replaces the pixels (same size); bumps the version.
    bool setPixels(std::vector<uint8_t> rgba);
    /// RGBA of one pixel, (0, 0) being the top-left; out of range reads as transparent black.
    uint32_t pixelAt(int x, int y) const;

    /// A process-wide unique id (backends key their uploads by it).
    uint64_t getId() const { return id_; }
    uint64_t getVersion() const { return version_; }

  private:
    Texture() = default;

    /// Takes the decoded pixels (or the fallback's) of a pending texture.
    void takePixels() const;
    /// Decodes here those of the `count` oldest pending textures that no worker has started.
    static void decodeAhead(size_t count);

    int width_ = 0, height_ = 0;
    // Set once the pending pixels are taken, which a const reader may cause.
    mutable std::vector<uint8_t> pixels_;
    mutable std::vector<uint8_t> alphaRows_;  ///< found by the decoder; empty when not known
    mutable std::shared_ptr<PendingImage> pending_;
    mutable DecodeFallback fallback_;
    uint64_t pendingSince_ = 0;  ///< the settle clock when made (pending textures only)
    std::string name_;
    bool premultiplied_ = false;
    mutable bool placeholder_ = false;
    mutable bool smooth_ = true;
    mutable bool opaque_ = false;
    mutable bool blank_ = false;  ///< transparent black, its pixels not made yet
    uint64_t id_ = 0;
    uint64_t version_ = 1;
};

}  // namespace engine
