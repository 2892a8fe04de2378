// TextureRows: which rows of a texture are wholly clear or wholly opaque, found once per
// version of its pixels and kept for the software renderer.
//
// A clear row drawn "over" changes nothing, and an opaque one drawn 1:1 covers what is below;
// the renderer uses both to skip work whose pixels could not show. A decoded picture brings its
// rows along (found on the worker that decoded it, Texture::getAlphaRows). Other pixels (render
// targets, generated images) are scanned here, which costs a pass over the texels, so only large
// translucent textures are scanned, a few a frame (the others draw as if nothing were known: the
// same pixels, only slower).
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/render/Texture.h"
#include "engine/render/software/Rasterizer.h"

namespace engine {

class TextureRows {
  public:
    /// The row classes of `texture` (one byte a row), or null where they are not known (yet).
    /// The pointer holds until the next startFrame().
    const uint8_t* rowsOf(const Texture& texture);
    /// For every texel row of `texture`, its longest run of opaque texels (first, end), found
    /// once per version of its pixels; null where not worth it (an opaque or a large texture).
    /// For the masks drawn (Zero, SrcAlpha). The pointer holds until the next startFrame().
    const int32_t* opaqueRunsOf(const Texture& texture);
    /// Starts a frame: a new scanning budget, and textures unused for a while are forgotten.
    void startFrame();

    /// One row's class (classifyAlphaRow).
    static uint8_t classify(const uint8_t* rgba, int width);

  private:
    struct Entry {
        uint64_t version = 0;
        uint64_t lastUsed = 0;
        uint64_t changed = 0;  // the frame its pixels last changed (0: never seen to change)
        std::vector<uint8_t> rows;
    };
    struct Runs {
        uint64_t version = 0;
        uint64_t lastUsed = 0;
        std::vector<int32_t> runs;
    };
    std::unordered_map<uint64_t, Entry> entries_;
    std::unordered_map<uint64_t, Runs> runs_;
    uint64_t frame_ = 0;
    int64_t budget_ = 0;
};

}  // namespace engine
