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

/// Decodes a PNG or JPEG file. On failure `out` is left empty and `reason` says why
/// ("file not found", "not a PNG or JPEG image", "truncated"...).
bool decodeImageFile(const std::string& path, Image& out, std::string& reason);
/// Decodes a whole image file held in memory (PNG, JPEG, and whatever else SDL_image reads).
bool decodeImageData(std::span<const uint8_t> bytes, Image& out, std::string& reason);

/// Writes `image` as a PNG. The file is written next to its final name first and renamed
/// into place, so a failed write never leaves a half-written file under `path`.
bool savePng(const Image& image, const std::string& path, std::string& reason);

/// Multiplies each pixel's colour by its alpha (straight to premultiplied).
void premultiplyAlpha(std::vector<uint8_t>& rgba);
/// Divides each pixel's colour by its alpha (premultiplied to straight); alpha 0 gives black.
void unpremultiplyAlpha(std::vector<uint8_t>& rgba);
/// Sets every alpha to 255 and keeps the colours: premultiplied pixels become the opaque
/// picture they make over black, which is what a screen shows of them.
void flattenOverBlack(std::vector<uint8_t>& rgba);

}  // namespace engine
