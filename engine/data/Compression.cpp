/*
 * Wraps zlib's streaming calls for whole buffers in memory. Inflating feeds the input in slices
 * and collects output through a fixed chunk, checking the size limit as it goes; deflating writes
 * straight into a growing vector. decodeEmbeddedFile chains base64 decoding, header detection and
 * inflating, and falls back to the decoded bytes.
 */
#include "engine/data/Compression.h"

#include <zlib.h>

#include <algorithm>
#include <climits>

#include "engine/data/Base64.h"

namespace engine {
namespace {

// zlib selects the wrapper through this number: 15 is the largest window (32 KB) with a zlib
// header, adding 16 asks for gzip, and a negative value means no header.
int windowBitsFor(CompressionFormat format) {
    switch (format) {
        case CompressionFormat::Gzip:
            return 15 + 16;
        case CompressionFormat::Zlib:
            return 15;
        case CompressionFormat::RawDeflate:
            return -15;
    }
    return 15;
}

bool isGzipMagic(std::span<const uint8_t> b) {
    return b.size() >= 2 && b[0] == 0x1F && b[1] == 0x8B;
}

// zlib's avail_in and avail_out are 32-bit; big buffers go through in slices.
constexpr size_t kSlice = size_t{1} << 30;

}  // namespace

std::optional<CompressionFormat> detectCompression(std::span<const uint8_t> b) {
    if (isGzipMagic(b)) return CompressionFormat::Gzip;
    // A zlib header read as a big-endian 16-bit number is a multiple of 31: 78 9C is 30876, or 996
    // * 31.
    if (b.size() >= 2 && b[0] == 0x78 && (b[0] * 256 + b[1]) % 31 == 0) {
        return CompressionFormat::Zlib;
    }
    return std::nullopt;
}

InflateResult inflateBytes(std::span<const uint8_t> input, CompressionFormat format,
                           size_t maxOutput) {
    InflateResult result;
    z_stream zs{};
    if (inflateInit2(&zs, windowBitsFor(format)) != Z_OK) {
        result.error = "inflate cannot start";
        return result;
    }
    const uint8_t* in = input.data();
    size_t inLeft = input.size();
    uint8_t chunk[65536];
    int rc = Z_OK;
    for (;;) {
        if (zs.avail_in == 0 && inLeft > 0) {
            size_t n = std::min(inLeft, kSlice);
            // zlib declares next_in without const by default but only reads through it.
            zs.next_in = const_cast<Bytef*>(in);
            zs.avail_in = static_cast<uInt>(n);
            in += n;
            inLeft -= n;
        }
        zs.next_out = chunk;
        zs.avail_out = sizeof chunk;
        rc = ::inflate(&zs, Z_NO_FLUSH);
        size_t produced = sizeof chunk - zs.avail_out;
        // Checked before appending, so the result never grows past the limit; output of exactly
        // maxOutput bytes is accepted. The total runs across joined gzip members.
        if (result.bytes.size() + produced > maxOutput) {
            result.error = "inflated size exceeds " + std::to_string(maxOutput) + " bytes";
            break;
        }
        result.bytes.insert(result.bytes.end(), chunk, chunk + produced);
        if (rc == Z_STREAM_END) {
            // Another gzip member may follow (gzip files may be concatenated).
            std::span<const uint8_t> rest(zs.next_in, zs.avail_in + inLeft);
            if (format == CompressionFormat::Gzip && zs.avail_in >= 2 && isGzipMagic(rest)) {
                // The reset keeps next_in, avail_in and the window setting, so the loop goes
                // straight on with the next member.
                inflateReset(&zs);
                continue;
            }
            break;
        }
        if (rc == Z_NEED_DICT) {
            result.error = "stream needs a preset dictionary";
            break;
        }
        if (rc == Z_DATA_ERROR || rc == Z_MEM_ERROR || rc == Z_STREAM_ERROR) {
            result.error = std::string("corrupt data: ") + (zs.msg ? zs.msg : "inflate failed");
            break;
        }
        // Z_BUF_ERROR or Z_OK without output and no input left: the stream stops early.
        if (zs.avail_in == 0 && inLeft == 0 && produced == 0) {
            result.error = "truncated data";
            break;
        }
    }
    inflateEnd(&zs);
    // Callers get either the whole output or none of it, never a partial result beside an error.
    if (!result.ok()) result.bytes.clear();
    return result;
}

InflateResult inflateAuto(std::span<const uint8_t> input, size_t maxOutput) {
    return inflateBytes(input, detectCompression(input).value_or(CompressionFormat::RawDeflate),
                        maxOutput);
}

// An empty vector means failure; even empty input compresses to a few bytes of header and trailer.
std::vector<uint8_t> compressBytes(std::span<const uint8_t> input, CompressionFormat format,
                                   int level) {
    z_stream zs{};
    if (deflateInit2(&zs, level, Z_DEFLATED, windowBitsFor(format), 8, Z_DEFAULT_STRATEGY) !=
        Z_OK) {
        return {};
    }
    std::vector<uint8_t> out;
    // The bound normally holds the whole result in one go; the doubling in the loop covers the
    // case where it doesn't.
    out.resize(deflateBound(&zs, static_cast<uLong>(input.size())) + 64);
    const uint8_t* in = input.data();
    size_t inLeft = input.size();
    size_t written = 0;
    int rc = Z_OK;
    do {
        if (zs.avail_in == 0 && inLeft > 0) {
            size_t n = std::min(inLeft, kSlice);
            zs.next_in = const_cast<Bytef*>(in);
            zs.avail_in = static_cast<uInt>(n);
            in += n;
            inLeft -= n;
        }
        if (written == out.size()) out.resize(out.size() * 2);
        size_t room = std::min(out.size() - written, kSlice);
        zs.next_out = out.data() + written;
        zs.avail_out = static_cast<uInt>(room);
        // Z_FINISH may be given only once the last slice has been handed over, and is then
        // repeated until zlib reports the end of the stream.
        rc = ::deflate(&zs, inLeft == 0 ? Z_FINISH : Z_NO_FLUSH);
        written += room - zs.avail_out;
    } while (rc != Z_STREAM_END && rc != Z_STREAM_ERROR);
    deflateEnd(&zs);
    if (rc != Z_STREAM_END) return {};
    out.resize(written);
    return out;
}

EmbeddedFile decodeEmbeddedFile(std::string_view base64Text, size_t maxOutput) {
    EmbeddedFile file;
    auto decoded = base64Decode(base64Text);
    if (!decoded) {
        file.error = "not valid base64";
        return file;
    }
    if (decoded->empty()) {
        file.error = "no data";
        return file;
    }
    // A matching header is only a hint. If inflating fails, its error is dropped and the decoded
    // bytes are returned as a success, with `inflated` left unset.
    if (auto format = detectCompression(*decoded)) {
        InflateResult r = inflateBytes(*decoded, *format, maxOutput);
        if (r.ok()) {
            file.bytes = std::move(r.bytes);
            file.inflated = format;
            return file;
        }
        // Some files store the image as it is, and an image may start like a zlib header.
    }
    file.bytes = std::move(*decoded);
    return file;
}

}  // namespace engine
