#include "engine/render/software/SoftwareRenderer.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/render/software/ParallelFor.h"
#include "engine/render/software/Rasterizer.h"

namespace engine {

SoftwareRenderer::SoftwareRenderer(int width, int height) {
    canvas_.resize(std::max(1, width), std::max(1, height));
    designSize_ = Size(static_cast<float>(canvas_.width), static_cast<float>(canvas_.height));
}

void SoftwareRenderer::setDesignSize(const Size& size) {
    if (size.width > 0 && size.height > 0) designSize_ = size;
}

void SoftwareRenderer::beginFrame() {
    clearQueue();
    canvas_.fill(clearColor_);
}

void SoftwareRenderer::endFrame() {
    flush();
}

void SoftwareRenderer::flush() {
    prepare();
    drawPrepared();
}

void SoftwareRenderer::prepare() {
    const float sx = canvas_.width / designSize_.width;
    const float sy = canvas_.height / designSize_.height;
    const float top = designSize_.height;
    const std::vector<Vertex>& verts = vertices();
    const std::vector<uint16_t>& idx = indices();

    // Everything converted to canvas space first; the bands then only read it. The lists are
    // members so that their memory is reused from frame to frame.
    std::vector<Draw>& draws = draws_;
    std::vector<RasterVertex>& rv = rasterVertices_;
    std::vector<Triangle>& tris = triangles_;
    draws.clear();
    rv.clear();
    tris.clear();
    for (const RenderCommand* cmd : drawingOrder()) {
        Draw d;
        float tw = 1, th = 1;
        if (cmd->texture) {
            const Texture& t = *cmd->texture;
            d.texture = {t.getPixels().data(), t.getPixelsWide(), t.getPixelsHigh(), t.isSmooth(),
                         t.isOpaque()};
            d.textured = true;
            tw = static_cast<float>(d.texture.width);
            th = static_cast<float>(d.texture.height);
        }
        d.blend = cmd->blend;
        d.mask = cmd->mask;
        const auto drawIndex = static_cast<uint32_t>(draws.size());
        draws.push_back(d);
        const auto base = static_cast<uint32_t>(rv.size());
        for (uint32_t i = 0; i < cmd->vertexCount; ++i) {
            const Vertex& v = verts[cmd->firstVertex + i];
            rv.push_back({v.position.x * sx, (top - v.position.y) * sy, v.texCoord.x * tw,
                          v.texCoord.y * th, v.color});
        }
        for (uint32_t i = 0; i + 2 < cmd->indexCount; i += 3) {
            const uint16_t* t = idx.data() + cmd->firstIndex + i;
            Triangle tri{{base + t[0], base + t[1], base + t[2]}, drawIndex, 0, 0};
            tri.minY = std::min({rv[tri.v[0]].y, rv[tri.v[1]].y, rv[tri.v[2]].y});
            tri.maxY = std::max({rv[tri.v[0]].y, rv[tri.v[1]].y, rv[tri.v[2]].y});
            tris.push_back(tri);
        }
    }
}

void SoftwareRenderer::drawPrepared() {
    const std::vector<Draw>& draws = draws_;
    const std::vector<RasterVertex>& rv = rasterVertices_;
    const std::vector<Triangle>& tris = triangles_;
    auto drawRows = [&](int firstRow, int endRow) {
        for (const Triangle& t : tris) {
            if (!(t.maxY >= firstRow && t.minY <= endRow)) continue;  // also skips NaN
            const Draw& d = draws[t.draw];
            rasterizeTriangle(canvas_, rv[t.v[0]], rv[t.v[1]], rv[t.v[2]],
                              d.textured ? &d.texture : nullptr, d.blend, d.mask, firstRow, endRow);
        }
    };
    constexpr int kBandRows = 32;
    const int bands = (canvas_.height + kBandRows - 1) / kBandRows;
    if (parallel_ && bands >= 4 && !tris.empty()) {
        parallelFor(bands, [&](int band) {
            drawRows(band * kBandRows, std::min(canvas_.height, (band + 1) * kBandRows));
        });
    } else {
        drawRows(0, canvas_.height);
    }
    triangles_.clear();
    clearQueue();
}

Image SoftwareRenderer::capture() const {
    return Image{canvas_.width, canvas_.height, canvas_.toBytes()};
}

bool SoftwareRenderer::savePng(const std::string& path) const {
    Image img = capture();
    unpremultiplyAlpha(img.rgba);
    std::string reason;
    if (!engine::savePng(img, path, reason)) {
        logError("render", "cannot save the image \"%s\": %s", path.c_str(), reason.c_str());
        return false;
    }
    return true;
}

}  // namespace engine
