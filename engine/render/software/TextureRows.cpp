#include "engine/render/software/TextureRows.h"

#include <iterator>

namespace engine {
namespace {

// Smaller textures cost little to draw, and nothing is gained by knowing their rows.
constexpr int64_t kMinTexels = 128 * 128;
// Texels scanned a frame at most (four window-sized pictures).
constexpr int64_t kTexelsPerFrame = 4 * 1024 * 768;
// Frames a texture's pixels stay the same, after a change, before they are scanned again.
constexpr uint64_t kSettleFrames = 30;
// Frames a texture may go undrawn before its rows are forgotten.
constexpr uint64_t kKeepFrames = 600;
// Masks larger than this are not searched for their opaque runs (a round mask is small).
constexpr int64_t kMaxRunTexels = 512 * 512;

// The longest run of alpha-255 texels of one row, as first and end.
void longestOpaqueRun(const uint8_t* rgba, int width, int32_t& first, int32_t& end) {
    first = end = 0;
    for (int x = 0; x < width;) {
        if (rgba[x * 4 + 3] != 255) {
            ++x;
            continue;
        }
        const int from = x;
        while (x < width && rgba[x * 4 + 3] == 255)
            ++x;
        if (x - from > end - first) {
            first = from;
            end = x;
        }
    }
}

}  // namespace

uint8_t TextureRows::classify(const uint8_t* rgba, int width) {
    return classifyAlphaRow(rgba, width);
}

const uint8_t* TextureRows::rowsOf(const Texture& texture) {
    const int w = texture.getPixelsWide(), h = texture.getPixelsHigh();
    if (texture.isOpaque() || int64_t(w) * h < kMinTexels) return nullptr;
    // A decoded picture comes with its rows, found by the worker that decoded it.
    if (const uint8_t* known = texture.getAlphaRows()) return known;
    const std::vector<uint8_t>& px = texture.getPixels();
    if (px.size() != static_cast<size_t>(w) * static_cast<size_t>(h) * 4) return nullptr;
    const auto [found, added] = entries_.try_emplace(texture.getId());
    Entry& e = found->second;
    e.lastUsed = frame_;
    if (added) {
        e.version = texture.getVersion();
    } else if (e.version != texture.getVersion()) {
        // Pixels that changed may change again next frame (a render target, a caption): they
        // are scanned once they have stayed the same a while.
        e.version = texture.getVersion();
        e.changed = frame_;
        e.rows.clear();
        return nullptr;
    }
    if (!e.rows.empty()) return e.rows.data();
    if (e.changed != 0 && frame_ - e.changed < kSettleFrames) return nullptr;
    if (budget_ < int64_t(w) * h) return nullptr;  // a later frame
    budget_ -= int64_t(w) * h;
    e.rows = classifyAlphaRows(px.data(), w, h);
    return e.rows.data();
}

const int32_t* TextureRows::opaqueRunsOf(const Texture& texture) {
    const int w = texture.getPixelsWide(), h = texture.getPixelsHigh();
    if (texture.isOpaque() || int64_t(w) * h > kMaxRunTexels) return nullptr;
    const std::vector<uint8_t>& px = texture.getPixels();
    if (px.size() != static_cast<size_t>(w) * static_cast<size_t>(h) * 4) return nullptr;
    const auto [found, added] = runs_.try_emplace(texture.getId());
    Runs& r = found->second;
    r.lastUsed = frame_;
    if (added || r.version != texture.getVersion()) {
        r.version = texture.getVersion();
        r.runs.resize(static_cast<size_t>(h) * 2);
        for (int y = 0; y < h; ++y)
            longestOpaqueRun(px.data() + static_cast<size_t>(y) * static_cast<size_t>(w) * 4, w,
                             r.runs[static_cast<size_t>(y) * 2],
                             r.runs[static_cast<size_t>(y) * 2 + 1]);
    }
    return r.runs.data();
}

void TextureRows::startFrame() {
    ++frame_;
    budget_ = kTexelsPerFrame;
    if (frame_ % 64 != 0) return;
    for (auto it = entries_.begin(); it != entries_.end();)
        it = frame_ - it->second.lastUsed > kKeepFrames ? entries_.erase(it) : std::next(it);
    for (auto it = runs_.begin(); it != runs_.end();)
        it = frame_ - it->second.lastUsed > kKeepFrames ? runs_.erase(it) : std::next(it);
}

}  // namespace engine
