#include "engine/render/software/Canvas.h"

namespace engine {

std::vector<uint8_t> Canvas::toBytes() const {
    std::vector<uint8_t> out(pixels.size() * 4);
    for (size_t i = 0; i < pixels.size(); ++i) {
        const uint32_t p = pixels[i];
        out[i * 4 + 0] = static_cast<uint8_t>(p);
        out[i * 4 + 1] = static_cast<uint8_t>(p >> 8);
        out[i * 4 + 2] = static_cast<uint8_t>(p >> 16);
        out[i * 4 + 3] = static_cast<uint8_t>(p >> 24);
    }
    return out;
}

}  // namespace engine
