#include "engine/render/software/SoftwareRenderer.h"

#include <algorithm>
#include <cmath>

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
    clearPending_ = true;
    pendingClear_ = clearColor_;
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
    textureRows_.startFrame();
    for (const RenderCommand* cmd : drawingOrder()) {
        Draw d;
        float tw = 1, th = 1;
        if (cmd->texture) {
            const Texture& t = *cmd->texture;
            d.texture = {t.getPixels().data(), t.getPixelsWide(), t.getPixelsHigh(),
                         t.isSmooth(),         t.isOpaque(),      textureRows_.rowsOf(t)};
            if (cmd->blend == BlendFunc{BlendFactor::Zero, BlendFactor::SrcAlpha})
                d.texture.opaqueRuns = textureRows_.opaqueRunsOf(t);
            d.textured = true;
            tw = static_cast<float>(d.texture.width);
            th = static_cast<float>(d.texture.height);
        }
        d.blend = cmd->blend;
        d.mask = cmd->mask;
        d.firstTriangle = static_cast<uint32_t>(tris.size());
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
        draws.back().triangleCount = static_cast<uint32_t>(tris.size()) - d.firstTriangle;
    }
}

// Whether a draw sets every pixel it covers whatever was there (it copies, or draws an opaque
// source "over"), as a rectangle of the canvas's axes made of two triangles: then its corners
// come back in x0..y1.
bool SoftwareRenderer::coversRows(const Draw& d, Cover& cover) const {
    if (d.triangleCount != 2 || !(d.mask == ColorMask{})) return false;
    const RasterVertex* corner[6];
    for (uint32_t t = 0; t < 2; ++t)
        for (int k = 0; k < 3; ++k)
            corner[t * 3 + k] = &rasterVertices_[triangles_[d.firstTriangle + t].v[k]];
    if (!(d.blend == BlendFunc::disable())) {
        // Drawn "over", an opaque source covers: the rule by which the rasterizer copies it.
        if (!(d.blend == BlendFunc::alphaNonPremultiplied() ||
              d.blend == BlendFunc::alphaPremultiplied()))
            return false;
        if (d.textured && !d.texture.opaque && !d.texture.rows) return false;
        for (const RasterVertex* v : corner)
            if (!(v->color == corner[0]->color) || v->color.a != 255) return false;
    }
    double& x0 = cover.x0;
    double& y0 = cover.y0;
    double& x1 = cover.x1;
    double& y1 = cover.y1;
    x0 = x1 = corner[0]->x;
    y0 = y1 = corner[0]->y;
    for (const RasterVertex* v : corner) {
        if (!std::isfinite(v->x) || !std::isfinite(v->y)) return false;
        x0 = std::min(x0, double(v->x));
        x1 = std::max(x1, double(v->x));
        y0 = std::min(y0, double(v->y));
        y1 = std::max(y1, double(v->y));
    }
    // Every vertex a corner, each triangle three different corners and the two all four: the
    // two halves of the rectangle (split along a diagonal, or overlapping), which together
    // cover it.
    unsigned seen[2] = {0, 0};
    for (int i = 0; i < 6; ++i) {
        const RasterVertex* v = corner[i];
        const bool left = v->x == x0, top = v->y == y0;
        if (!left && v->x != x1) return false;
        if (!top && v->y != y1) return false;
        seen[i / 3] |= 1u << ((left ? 0 : 1) + (top ? 0 : 2));
    }
    auto corners = [](unsigned m) { return __builtin_popcount(m); };
    if (!(x1 > x0 && y1 > y0 && corners(seen[0]) == 3 && corners(seen[1]) == 3 &&
          (seen[0] | seen[1]) == 0xF))
        return false;
    cover.vPerRow = 0;
    if (d.blend == BlendFunc::disable() || !d.textured || d.texture.opaque) return true;
    // A translucent texture covers in its opaque rows, where the texel rows run down the
    // rectangle alone (the same v all along each of its rows).
    double vTop = 0, vBottom = 0;
    for (const RasterVertex* v : corner)
        (v->y == y0 ? vTop : vBottom) = v->v;
    for (const RasterVertex* v : corner)
        if (v->v != (v->y == y0 ? vTop : vBottom) || !std::isfinite(v->v)) return false;
    cover.vTop = vTop;
    cover.vPerRow = (vBottom - vTop) / (y1 - y0);
    return cover.vPerRow != 0;
}

// Whether a covering draw with texel rows of its own covers canvas row `row`: every texel row
// a sample there could read, nearest or filtered, is opaque.
bool SoftwareRenderer::rowCovers(const Draw& d, const Cover& cover, int row) const {
    if (cover.vPerRow == 0) return true;
    const double v = cover.vTop + (row + 0.5 - cover.y0) * cover.vPerRow;
    if (!(std::abs(v) < 1e7)) return false;
    const int last = d.texture.height - 1;
    const int from = std::clamp(static_cast<int>(std::floor(v - 0.6)), 0, last);
    const int to = std::clamp(static_cast<int>(std::floor(v + 0.6)), 0, last);
    for (int y = from; y <= to; ++y)
        if (d.texture.rows[y] != kRowOpaque) return false;
    return true;
}

void SoftwareRenderer::findCoveredRows() {
    const int W = canvas_.width, H = canvas_.height;
    firstShown_.assign(static_cast<size_t>(H), -1);
    coverFrom_.assign(static_cast<size_t>(H) * 2, 0);
    coverTo_.assign(static_cast<size_t>(H) * 2, 0);
    coverBefore_.assign(static_cast<size_t>(H) * 2, 0);
    // From the last draw back, each row gathers the stretches of it that covering draws set (two
    // at most, such as a frame's sides); once one is the whole row, nothing before the draw that
    // completed it can show there. A pixel
    // counts only when its centre is clearly inside the rectangle (the rasterizer takes every
    // centre inside, edges included on the left and top).
    constexpr double kMargin = 1e-3;
    for (size_t i = draws_.size(); i-- > 0;) {
        const Draw& d = draws_[i];
        Cover cover{};
        if (!coversRows(d, cover)) continue;
        const double x0 = cover.x0, y0 = cover.y0, x1 = cover.x1, y1 = cover.y1;
        auto bound = [](double v, int limit) {
            return static_cast<int>(std::clamp(v, -1.0, double(limit) + 1));
        };
        // Pixels p with x0 + margin < p + 0.5 < x1 - margin; rows alike.
        const int px0 = std::max(0, bound(std::floor(x0 + kMargin - 0.5) + 1, W));
        const int px1 = std::min(W, bound(std::ceil(x1 - kMargin - 0.5), W));
        const int row0 = std::max(0, bound(std::floor(y0 + kMargin - 0.5) + 1, H));
        const int row1 = std::min(H, bound(std::ceil(y1 - kMargin - 0.5), H));
        if (px0 >= px1) continue;
        for (int r = row0; r < row1; ++r) {
            if (firstShown_[r] >= 0 || !rowCovers(d, cover, r)) continue;
            int* from = &coverFrom_[static_cast<size_t>(r) * 2];
            int* to = &coverTo_[static_cast<size_t>(r) * 2];
            int* before = &coverBefore_[static_cast<size_t>(r) * 2];
            const int first = static_cast<int>(d.firstTriangle);
            auto empty = [&](int k) { return to[k] <= from[k]; };
            auto touches = [&](int k, int a, int b) {
                return !empty(k) && a <= to[k] && b >= from[k];
            };
            int k = touches(0, px0, px1)   ? 0
                    : touches(1, px0, px1) ? 1
                    : empty(0)             ? 0
                    : empty(1)             ? 1
                                           : -1;
            if (k < 0) continue;  // apart from both stretches so far: not counted
            if (empty(k)) {
                from[k] = px0;
                to[k] = px1;
            } else {
                from[k] = std::min(from[k], px0);
                to[k] = std::max(to[k], px1);
            }
            before[k] = first;
            if (touches(0, from[1], to[1])) {  // the two have grown together
                from[0] = std::min(from[0], from[1]);
                to[0] = std::max(to[0], to[1]);
                before[0] = first;
                from[1] = to[1] = before[1] = 0;
            }
            if (from[0] == 0 && to[0] == W) firstShown_[r] = first;
        }
    }
}

void SoftwareRenderer::drawPrepared() {
    const std::vector<Draw>& draws = draws_;
    const std::vector<RasterVertex>& rv = rasterVertices_;
    const std::vector<Triangle>& tris = triangles_;
    findCoveredRows();
    const bool clear = clearPending_;
    clearPending_ = false;
    const std::vector<int>& shown = firstShown_;
    const uint32_t clearValue = packRGBA(pendingClear_);
    auto drawRows = [&](int firstRow, int endRow) {
        if (clear)
            for (int r = firstRow; r < endRow; ++r)
                if (shown[r] < 0) std::fill_n(canvas_.row(r), canvas_.width, clearValue);
        for (size_t i = 0; i < tris.size(); ++i) {
            const Triangle& t = tris[i];
            if (!(t.maxY >= firstRow && t.minY <= endRow)) continue;  // also skips NaN
            const Draw& d = draws[t.draw];
            // The rows of the band where the triangle can show, run by run.
            const int index = static_cast<int>(i);
            const RasterSkip skip{coverFrom_.data(), coverTo_.data(), coverBefore_.data(), index};
            const int top = std::max(firstRow, static_cast<int>(std::max(-1.0f, t.minY)));
            const int bottom = std::min(endRow, static_cast<int>(std::min(1e9f, t.maxY)) + 1);
            int r = top;
            while (r < bottom) {
                while (r < bottom && shown[r] > index)
                    ++r;
                const int from = r;
                while (r < bottom && shown[r] <= index)
                    ++r;
                if (from < r)
                    rasterizeTriangle(canvas_, rv[t.v[0]], rv[t.v[1]], rv[t.v[2]],
                                      d.textured ? &d.texture : nullptr, d.blend, d.mask, from, r,
                                      &skip);
            }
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
    const Canvas& c = canvas();
    return Image{c.width, c.height, c.toBytes()};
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
