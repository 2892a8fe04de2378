/*
 * Places textured attachments: where a region's corners sit in bone space, and which page
 * coordinates its corners or a mesh's vertices use. Both methods allow for transparent borders
 * trimmed at packing and leave the storage rotation to AtlasRegion::pageUV.
 */
#include "engine/skeleton/Attachment.h"

#include <cmath>

#include "engine/base/Math.h"
#include "engine/skeleton/Atlas.h"

namespace engine {

void RegionAttachment::updateGeometry() {
    float left = -width / 2, bottom = -height / 2, right = width / 2, top = height / 2;
    if (region && region->originalWidth > 0 && region->originalHeight > 0) {
        // The packed image may have been trimmed: place it inside the original rectangle.
        const float kx = width / region->originalWidth, ky = height / region->originalHeight;
        // For example, width 50 over an original 100 gives kx 0.5; offset 10 and packed width 80
        // then move the edges from -25 and 25 to -20 and 20.
        left += region->offsetX * kx;
        bottom += region->offsetY * ky;
        right = left + region->width * kx;
        top = bottom + region->height * ky;
    }
    const float rad = degreesToRadians(rotation);
    const float c = std::cos(rad), s = std::sin(rad);
    const float corners[8] = {left, bottom, right, bottom, right, top, left, top};
    for (int i = 0; i < 4; ++i) {
        const float px = corners[2 * i] * scaleX, py = corners[2 * i + 1] * scaleY;
        offsets[2 * i] = px * c - py * s + x;
        offsets[2 * i + 1] = px * s + py * c + y;
    }
    // Same corner order as above, but t runs downwards, so bottom-left is (0, 1).
    static constexpr float kCornerST[8] = {0, 1, 1, 1, 1, 0, 0, 0};
    for (int i = 0; i < 4; ++i) {
        Vec2 uv = region ? region->pageUV(kCornerST[2 * i], kCornerST[2 * i + 1])
                         : Vec2(kCornerST[2 * i], kCornerST[2 * i + 1]);
        uvs[2 * i] = uv.x;
        uvs[2 * i + 1] = uv.y;
    }
}

void MeshAttachment::updateUVs() {
    uvs.resize(regionUVs.size());
    // Also guards the divisions by w and h below.
    if (!region || region->width <= 0 || region->height <= 0) {
        uvs = regionUVs;
        return;
    }
    const float ow = float(region->originalWidth), oh = float(region->originalHeight);
    const float w = float(region->width), h = float(region->height);
    const float top = oh - h - region->offsetY;  // trimmed rows above the packed image
    for (size_t i = 0; i + 1 < regionUVs.size(); i += 2) {
        // With original width 100, offset 10 and packed width 80, u 0.5 gives s 0.5, while u 0
        // gives -0.125, outside the packed image.
        const float s = (regionUVs[i] * ow - region->offsetX) / w;
        const float t = (regionUVs[i + 1] * oh - top) / h;
        Vec2 uv = region->pageUV(s, t);
        uvs[i] = uv.x;
        uvs[i + 1] = uv.y;
    }
}

}  // namespace engine
