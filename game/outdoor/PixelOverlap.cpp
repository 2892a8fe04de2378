/*
 * Decides whether two nodes overlap, cheapest test first: the rectangle their boxes share can
 * settle the answer alone, and drawing and reading back pixels happens only when that rectangle
 * has an area and the caller wants the finer test.
 */
#include "game/outdoor/PixelOverlap.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "engine/media/RenderTexture.h"
#include "engine/scene/Node.h"

using namespace engine;

bool nodesOverlap(RenderTexture* target, Node* a, Node* b, bool pixelPerfect) {
    const Rect boxA = a->getBoundingBox(), boxB = b->getBoundingBox();
    const float x = std::max(boxA.getMinX(), boxB.getMinX());
    const float y = std::max(boxA.getMinY(), boxB.getMinY());
    // Boxes that are apart give a negative size: x ranges 0 to 10 and 15 to 20 give 10 - 15 = -5.
    const float width = std::min(boxA.getMaxX(), boxB.getMaxX()) - x;
    const float height = std::min(boxA.getMaxY(), boxB.getMaxY()) - y;
    const bool boxes = width > 0 && height > 0;
    if (!boxes || !pixelPerfect || !target) return boxes;

    target->beginWithClear({0, 0, 0, 0});
    target->setColorMask({true, false, false, true});
    target->render(a);
    target->setColorMask({false, true, false, true});
    target->render(b);
    target->setColorMask({});
    const std::vector<uint8_t> pixels =
        target->readPixels(static_cast<int>(x), static_cast<int>(y), static_cast<int>(width),
                           static_cast<int>(height));
    target->end();
    for (size_t i = 0; i + 3 < pixels.size(); i += 4)
        if (pixels[i] != 0 && pixels[i + 1] != 0) return true;
    return false;
}
