// zlib-backed inflate and deflate, and the decoder for files embedded in a plist as text.
//
// Three stream formats: gzip (starts 1F 8B), zlib (first byte 78 with a valid header check) and
// raw deflate (no header at all, so it cannot be recognised; callers name it). Inflating stops
// with an error once the output would pass `maxOutput`, so a small hostile stream cannot make
// gigabytes; the default limit is far above any image the game ships.
//
// decodeEmbeddedFile is the rule for `textureImageData`-style fields: strip whitespace and
// base64-decode, then inflate when the bytes are gzip or zlib; bytes that are neither, or
// whose inflate fails, are taken to be the file itself, uncompressed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class CompressionFormat { Gzip, Zlib, RawDeflate };

constexpr size_t kDefaultInflateLimit = size_t{64} << 20;

/// Gzip or zlib when the header says so; nothing otherwise (raw deflate or not compressed).
std::optional<CompressionFormat> detectCompression(std::span<const uint8_t> bytes);

struct InflateResult {
    std::vector<uint8_t> bytes;
    std::string error;  ///< empty on success
    bool ok() const { return error.empty(); }
};

/// Inflates a whole stream. Concatenated gzip members are joined; bytes after the end of a
/// zlib or raw stream are ignored. Truncated or corrupt input is an error.
InflateResult inflateBytes(std::span<const uint8_t> input, CompressionFormat format,
                           size_t maxOutput = kDefaultInflateLimit);
/// Gzip or zlib by header, anything else as raw deflate.
InflateResult inflateAuto(std::span<const uint8_t> input, size_t maxOutput = kDefaultInflateLimit);

/// Compresses `input` into the given format (level 0..9, -1 for zlib's default).
std::vector<uint8_t> compressBytes(std::span<const uint8_t> input, CompressionFormat format,
                                   int level = -1);

struct EmbeddedFile {
    std::vector<uint8_t> bytes;                 ///< the file's own bytes
    std::optional<CompressionFormat> inflated;  ///< how it was packed, when it was
    std::string error;                          ///< empty on success
    bool ok() const { return error.empty(); }
};

/// Decodes base64 text holding a file, optionally gzip- or zlib-compressed (see above).
/// Fails only for empty text or text that is not base64.
EmbeddedFile decodeEmbeddedFile(std::string_view base64Text,
                                size_t maxOutput = kDefaultInflateLimit);

}  // namespace engine
