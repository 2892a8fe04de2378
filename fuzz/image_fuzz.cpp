// The image header check that runs before any image is decoded (ImageHeader.h).
#include <span>

#include "engine/render/ImageHeader.h"
#include "fuzz/FuzzTarget.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::quietLog();
    const engine::ImageHeader h = engine::readImageHeader(std::span<const uint8_t>(data, size));
    const std::string why = engine::whyImageIsRefused(h);
    if (why.empty())
        fuzz::check(h.width >= 1 && h.height >= 1 && h.width <= engine::kMaxImageSide &&
                    h.height <= engine::kMaxImageSide);
    return 0;
}
