#include "engine/render/Texture.h"

namespace engine {
namespace {
uint64_t nextTextureId() {
    static uint64_t id = 0;
    return ++id;
}
bool allOpaque(const std::vector<uint8_t>& rgba) {
    for (size_t i = 3; i < rgba.size(); i += 4)
        if (rgba[i] != 255) return false;
    return true;
}
}  // namespace

Ptr<Texture> Texture::createFromPixels(int width, int height, std::vector<uint8_t> rgba,
                                       const std::string& name, bool premultiplied) {
    if (width <= 0 || height <= 0) return nullptr;
    if (rgba.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * 4) return nullptr;
    Ptr<Texture> t(new Texture());
    t->width_ = width;
    t->height_ = height;
    t->pixels_ = std::move(rgba);
    t->opaque_ = allOpaque(t->pixels_);
    t->name_ = name;
    t->premultiplied_ = premultiplied;
    t->id_ = nextTextureId();
    return t;
}

bool Texture::setPixels(std::vector<uint8_t> rgba) {
    if (rgba.size() != pixels_.size()) return false;
    pixels_ = std::move(rgba);
    opaque_ = allOpaque(pixels_);
    ++version_;
    return true;
}

uint32_t Texture::pixelAt(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
    const size_t i =
        (static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)) * 4;
    return (uint32_t(pixels_[i]) << 24) | (uint32_t(pixels_[i + 1]) << 16) |
           (uint32_t(pixels_[i + 2]) << 8) | uint32_t(pixels_[i + 3]);
}

}  // namespace engine
