#include "engine/media/TextureCache.h"

#include <algorithm>
#include <memory>

#include "engine/base/Log.h"
#include "engine/media/FontLibrary.h"
#include "engine/render/Image.h"

namespace engine {
namespace {

std::unique_ptr<TextureCache>& cacheSlot() {
    static std::unique_ptr<TextureCache> cache;
    return cache;
}

std::string baseName(const std::string& name) {
    const size_t slash = name.find_last_of("/\\");
    return slash == std::string::npos ? name : name.substr(slash + 1);
}

}  // namespace

TextureCache& TextureCache::instance() {
    auto& slot = cacheSlot();
    if (!slot) slot = std::make_unique<TextureCache>();
    return *slot;
}

void TextureCache::reset() {
    cacheSlot().reset();
}

Ptr<Texture> TextureCache::makePlaceholder(const std::string& name) {
    constexpr int n = kPlaceholderSize;
    constexpr int cell = 8;
    std::vector<uint8_t> px(static_cast<size_t>(n) * n * 4);
    for (int y = 0; y < n; ++y) {
        for (int x = 0; x < n; ++x) {
            const bool odd = ((x / cell) + (y / cell)) % 2 != 0;
            uint8_t* p = &px[(static_cast<size_t>(y) * n + x) * 4];
            p[0] = odd ? 255 : 64;
            p[1] = odd ? 0 : 64;
            p[2] = odd ? 255 : 64;
            p[3] = 255;
        }
    }
    // The name, small, on a dark band across the middle (clipped to the square).
    std::string reason;
    TTF_Font* font = openFont(defaultFontPath(), 9, 0, false, reason);
    const Image text = renderTextLine(font, baseName(name));
    if (!text.empty()) {
        const int bandTop = (n - text.height) / 2;
        for (int y = std::max(0, bandTop); y < std::min(n, bandTop + text.height); ++y)
            for (int x = 0; x < n; ++x) {
                uint8_t* p = &px[(static_cast<size_t>(y) * n + x) * 4];
                p[0] = p[1] = p[2] = 0;
            }
        const int left = std::max(1, (n - text.width) / 2);
        for (int y = 0; y < text.height; ++y) {
            const int ty = bandTop + y;
            if (ty < 0 || ty >= n) continue;
            for (int x = 0; x < text.width && left + x < n; ++x) {
                const uint8_t a = text.rgba[(static_cast<size_t>(y) * text.width + x) * 4 + 3];
                uint8_t* p = &px[(static_cast<size_t>(ty) * n + left + x) * 4];
                p[0] = p[1] = p[2] = a;  // white over black
            }
        }
    }
    Ptr<Texture> t = Texture::createFromPixels(n, n, std::move(px), name);
    t->setPlaceholder(true);
    t->setSmooth(false);
    return t;
}

void TextureCache::reportOnce(const std::string& name, const std::string& path,
                              const std::string& reason) {
    if (!reported_.insert(name).second) return;
    if (path == name)
        logError("texture", "cannot load image \"%s\": %s; drawing a placeholder", name.c_str(),
                 reason.c_str());
    else
        logError("texture", "cannot load image \"%s\" (%s): %s; drawing a placeholder",
                 name.c_str(), path.c_str(), reason.c_str());
}

Ptr<Texture> TextureCache::addImage(const std::string& name) {
    if (auto it = textures_.find(name); it != textures_.end()) return it->second;
    const std::string path = resolveAssetPath(name);
    Image img;
    std::string reason;
    Ptr<Texture> tex;
    if (name.empty()) {
        reason = "no file name";
    } else if (decodeImageFile(path, img, reason)) {
        tex = Texture::createFromPixels(img.width, img.height, std::move(img.rgba), name);
        if (!tex) reason = "image has no pixels";
    }
    if (!tex) {
        reportOnce(name, path, reason);
        tex = makePlaceholder(name);
    }
    textures_[name] = tex;
    return tex;
}

Ptr<Texture> TextureCache::addImageData(const std::string& key, std::span<const uint8_t> bytes) {
    if (auto it = textures_.find(key); it != textures_.end()) return it->second;
    Image img;
    std::string reason;
    if (!decodeImageData(bytes, img, reason)) {
        reportOnce(key, key, reason);
        return nullptr;
    }
    Ptr<Texture> tex = Texture::createFromPixels(img.width, img.height, std::move(img.rgba), key);
    if (tex) textures_[key] = tex;
    return tex;
}

void TextureCache::addTexture(const std::string& key, Ptr<Texture> texture) {
    if (texture) textures_[key] = std::move(texture);
}

Texture* TextureCache::getTextureForKey(const std::string& key) const {
    auto it = textures_.find(key);
    return it == textures_.end() ? nullptr : it->second.get();
}

void TextureCache::removeTextureForKey(const std::string& key) {
    textures_.erase(key);
}

void TextureCache::removeTexture(const Texture* texture) {
    std::erase_if(textures_, [&](const auto& kv) { return kv.second.get() == texture; });
}

void TextureCache::removeAllTextures() {
    textures_.clear();
}

}  // namespace engine
