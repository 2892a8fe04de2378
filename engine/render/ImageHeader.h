// What an image file's first bytes say: its format and its size, read before any decoding.
//
// The game's pictures are PNG and JPEG files; nothing else is handed to a decoder, and a size
// past kMaxImageSide is refused unread, so a hostile or mistaken file (another format under a
// .png name, a header claiming 20000 x 20000 pixels) costs no memory. The asset checker applies
// the same rule, so what it passes the game loads.
//
// Header only, with no dependencies: the asset tools use it without linking the engine.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace engine {

/// The largest width or height of an image the game loads. The largest pictures of the game
/// fill the 1024 x 768 design screen; a studio's art for high-density screens is at most twice
/// that (2048 x 1536), and 4096 leaves room above it while a full image stays at 64 MB of RGBA.
constexpr int kMaxImageSide = 4096;

enum class ImageFormat { Unknown, Png, Jpeg };

struct ImageHeader {
    ImageFormat format = ImageFormat::Unknown;
    uint32_t width = 0;  ///< 0 when the header does not say (yet)
    uint32_t height = 0;
};

namespace image_header_detail {
inline uint32_t be16(const uint8_t* p) {
    return (uint32_t(p[0]) << 8) | p[1];
}
inline uint32_t be32(const uint8_t* p) {
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
}
}  // namespace image_header_detail

/// Reads the format and, where the header holds it, the size.
inline ImageHeader readImageHeader(std::span<const uint8_t> b) {
    using namespace image_header_detail;
    ImageHeader h;
    static constexpr uint8_t kPng[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    if (b.size() >= 8 && std::equal(kPng, kPng + 8, b.begin())) {
        h.format = ImageFormat::Png;
        // The first chunk is IHDR: length (4), type (4), width (4), height (4).
        if (b.size() >= 24 && b[12] == 'I' && b[13] == 'H' && b[14] == 'D' && b[15] == 'R') {
            h.width = be32(b.data() + 16);
            h.height = be32(b.data() + 20);
        }
        return h;
    }
    if (b.size() >= 3 && b[0] == 0xFF && b[1] == 0xD8 && b[2] == 0xFF) {
        h.format = ImageFormat::Jpeg;
        // Walk the marker segments up to the frame header (SOFn), which holds the size.
        size_t i = 2;
        while (i + 4 <= b.size()) {
            if (b[i] != 0xFF) break;
            const uint8_t marker = b[i + 1];
            if (marker == 0xFF) {  // fill byte
                ++i;
                continue;
            }
            if (marker == 0xD8 || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {
                i += 2;
                continue;
            }
            const size_t length = be16(b.data() + i + 2);
            const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 &&
                               marker != 0xC8 && marker != 0xCC;
            if (frame) {
                if (i + 9 <= b.size()) {
                    h.height = be16(b.data() + i + 5);
                    h.width = be16(b.data() + i + 7);
                }
                break;
            }
            if (marker == 0xDA || length < 2) break;  // image data before any frame header
            i += 2 + length;
        }
    }
    return h;
}

/// Why the header is refused, or empty when the bytes may be decoded.
inline std::string whyImageIsRefused(const ImageHeader& h) {
    if (h.format == ImageFormat::Unknown) return "not a PNG or JPEG image";
    if (h.width == 0 || h.height == 0) return "no image size in its header (truncated or damaged)";
    if (h.width > uint32_t(kMaxImageSide) || h.height > uint32_t(kMaxImageSide))
        return "a " + std::to_string(h.width) + "x" + std::to_string(h.height) +
               " image, larger than " + std::to_string(kMaxImageSide) + " pixels on a side";
    return {};
}

}  // namespace engine
