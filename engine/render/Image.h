// Image: decoding and encoding of picture files (PNG, JPEG) into 8-bit RGBA pixels.
//
// Everything that reads or writes an image file goes through here: the texture cache, the
// particle loader (embedded image data), render targets and screen captures. Decoding never
// throws and never crashes on bad bytes: it returns false and says why, and the caller logs
// the file and the reason once.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/render/ImageHeader.h"

namespace engine {

/// Pixels in memory: width * height * 4 bytes, R G B A, top row first.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;

    bool empty() const { return width <= 0 || height <= 0; }
    /// The four bytes of one pixel as 0xRRGGBBAA, (0, 0) the top-left; outside reads 0.
    uint32_t pixelAt(int x, int y) const;
};

/// Image files larger than this are refused unread.
constexpr size_t kMaxImageFileBytes = size_t{64} << 20;

/// Decodes a PNG or JPEG file of at most kMaxImageSide pixels a side (ImageHeader.h). On
/// failure `out` is left empty and `reason` says why ("file not found", "not a PNG or JPEG
/// image", "a 20000x20000 image, larger than 4096 pixels on a side", "a damaged image"...).
bool decodeImageFile(const std::string& path, Image& out, std::string& reason);
/// The same for a whole image file held in memory.
bool decodeImageData(std::span<const uint8_t> bytes, Image& out, std::string& reason);
/// Why decodeImageData would refuse `bytes` before decoding them (empty, too large, not a PNG
/// or JPEG, no size or too large a size in the header), or empty when they go to the decoder.
/// `header`, when given, receives what the first bytes say.
std::string whyImageBytesAreRefused(std::span<const uint8_t> bytes, ImageHeader* header);

/// Encodes `image` as a PNG in memory.
bool encodePng(const Image& image, std::vector<uint8_t>& png, std::string& reason);
/// Writes `image` as a PNG, atomically (FileIO.h): a failed or short write never leaves a
/// half-written file under `path`, and is reported. Only a regular file or a path that does
/// not exist yet is written; anything else there (a FIFO, a device node, a folder) is refused.
bool savePng(const Image& image, const std::string& path, std::string& reason);

/// Multiplies each pixel's colour by its alpha (straight to premultiplied).
void premultiplyAlpha(std::vector<uint8_t>& rgba);
/// Divides each pixel's colour by its alpha (premultiplied to straight); alpha 0 gives black.
void unpremultiplyAlpha(std::vector<uint8_t>& rgba);
/// Sets every alpha to 255 and keeps the colours: premultiplied pixels become the opaque
/// picture they make over black, which is what a screen shows of them.
void flattenOverBlack(std::vector<uint8_t>& rgba);

}  // namespace engine
