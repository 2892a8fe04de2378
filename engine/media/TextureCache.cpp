/*
 * Hands out shared textures by name and turns a bad image into one log line and a checker picture.
 * A request to addImage goes from the texture map to the read-ahead list and then to the disk, and
 * its result, good or placeholder, is stored in the map, so a name is worked on once until it is
 * removed. Decoding may end later: the fallback made in pendingTexture then comes back through
 * instance() to log, which is why textures are settled before their entries or the cache itself
 * are dropped.
 */
#include "engine/media/TextureCache.h"

#include <algorithm>
#include <memory>

#include "engine/base/FileIO.h"
#include "engine/base/Log.h"
#include "engine/media/FontLibrary.h"
#include "engine/render/Image.h"
#include "engine/render/ImageWorker.h"

namespace engine {
namespace {

// The pointer is a function-local static, so it exists from the first call on, and reset can empty
// it and leave instance() to build a new cache.
std::unique_ptr<TextureCache>& cacheSlot() {
    static std::unique_ptr<TextureCache> cache;
    return cache;
}

std::string baseName(const std::string& name) {
    const size_t slash = name.find_last_of("/\\");
    return slash == std::string::npos ? name : name.substr(slash + 1);
}

/// The checker with `name` across it, `w` x `h` pixels.
std::vector<uint8_t> placeholderPixels(const std::string& name, int w, int h) {
    // Cells are 8 pixels wide: (0, 0) has cell sum 0 and is grey, (8, 0) has sum 1 and is magenta,
    // (8, 8) has sum 2 and is grey again.
    constexpr int cell = 8;
    const auto at = [w](int x, int y) { return (static_cast<size_t>(y) * w + x) * 4; };
    std::vector<uint8_t> px(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const bool odd = ((x / cell) + (y / cell)) % 2 != 0;
            uint8_t* p = &px[at(x, y)];
            p[0] = odd ? 255 : 64;
            p[1] = odd ? 0 : 64;
            p[2] = odd ? 255 : 64;
            p[3] = 255;
        }
    }
    // The name, small, on a dark band across the middle (clipped to the picture).
    std::string reason;
    TTF_Font* font = openFont(defaultFontPath(), 9, 0, false, reason);
    const Image text = renderTextLine(font, baseName(name));
    if (!text.empty()) {
        // Text 12 pixels high in a 64 pixel picture gives row 26, so the band covers rows 26 to
        // 37. Text taller than the picture makes this negative, hence the clamps here and the row
        // test below.
        const int bandTop = (h - text.height) / 2;
        for (int y = std::max(0, bandTop); y < std::min(h, bandTop + text.height); ++y)
            for (int x = 0; x < w; ++x) {
                uint8_t* p = &px[at(x, y)];
                p[0] = p[1] = p[2] = 0;
            }
        // A name wider than the picture starts at column 1 and loses its end, so its first letters
        // stay readable.
        const int left = std::max(1, (w - text.width) / 2);
        for (int y = 0; y < text.height; ++y) {
            const int ty = bandTop + y;
            if (ty < 0 || ty >= h) continue;
            for (int x = 0; x < text.width && left + x < w; ++x) {
                const uint8_t a = text.rgba[(static_cast<size_t>(y) * text.width + x) * 4 + 3];
                uint8_t* p = &px[at(left + x, ty)];
                p[0] = p[1] = p[2] = a;  // white over black
            }
        }
    }
    return px;
}

}  // namespace

TextureCache& TextureCache::instance() {
    auto& slot = cacheSlot();
    if (!slot) slot = std::make_unique<TextureCache>();
    return *slot;
}

void TextureCache::reset() {
    // Textures still decoding are settled first: a damaged file is reported in the run that
    // opened it.
    Texture::settleAll();
    // Emptied after the settling, because a fallback running later would call instance() and build
    // a new cache with an empty reported_.
    cacheSlot().reset();
}

Ptr<Texture> TextureCache::makePlaceholder(const std::string& name) {
    constexpr int n = kPlaceholderSize;
    Ptr<Texture> t = Texture::createFromPixels(n, n, placeholderPixels(name, n, n), name);
    t->setPlaceholder(true);
    t->setSmooth(false);
    return t;
}

void TextureCache::reportOnce(const std::string& name, const std::string& path,
                              const std::string& reason) {
    // insert tells whether the name is new. The remove methods do not touch this set, so a name
    // that is removed and fails again stays silent.
    if (!reported_.insert(name).second) return;
    if (path == name)
        logError("texture", "cannot load image \"%s\": %s; drawing a placeholder", name.c_str(),
                 reason.c_str());
    else
        logError("texture", "cannot load image \"%s\" (%s): %s; drawing a placeholder",
                 name.c_str(), path.c_str(), reason.c_str());
}

Ptr<Texture> TextureCache::addImage(const std::string& name) {
    // Placeholders are found here too, so a file that failed is not read again until its entry is
    // removed.
    if (auto it = textures_.find(name); it != textures_.end()) return it->second;
    const std::string path = resolveAssetPath(name);
    std::shared_ptr<PendingImage> ahead;
    int aheadWidth = 0, aheadHeight = 0;
    if (auto it = std::find_if(readAhead_.begin(), readAhead_.end(),
                               [&](const ImageReadAhead& a) { return a.name == name; });
        it != readAhead_.end()) {
        // The name may resolve to another file now than when it was read ahead; then the job is
        // left behind and the file is read below. The entry is erased either way, since it serves
        // one request.
        if (it->path == path) {
            ahead = std::move(it->job);
            aheadWidth = it->width;
            aheadHeight = it->height;
        }
        readAhead_.erase(it);
    }
    std::string reason;
    Ptr<Texture> tex;
    // Tested first, so an empty name ends as a placeholder without a file being opened.
    if (name.empty()) {
        reason = "no file name";
    } else if (ahead) {
        tex = pendingTexture(name, path, aheadWidth, aheadHeight, std::move(ahead));
        if (!tex) reason = "image has no pixels";
    } else {
        // The file and its header are read here, so the texture has its size at once and a
        // file that is missing or no image at all is known now; the pixels are decoded on a
        // worker while the scene is made, and a body that does not decode is reported when
        // the texture settles (Texture.h), with the same line and a placeholder of its size.
        ReadFailure failure = ReadFailure::None;
        ImageHeader header;
        if (auto bytes = readWholeFile(path, kMaxImageFileBytes, &reason, &failure); !bytes) {
            if (failure == ReadFailure::Missing) reason = "file not found";
        } else if (reason = whyImageBytesAreRefused(*bytes, &header); reason.empty()) {
            // The header was checked and copied out above, so the bytes can be moved into the
            // decode job here.
            tex = pendingTexture(name, path, static_cast<int>(header.width),
                                 static_cast<int>(header.height),
                                 decodeImageInBackground(std::move(*bytes)));
            if (!tex) reason = "image has no pixels";
        }
    }
    if (!tex) {
        reportOnce(name, path, reason);
        tex = makePlaceholder(name);
    }
    textures_[name] = tex;
    return tex;
}

Ptr<Texture> TextureCache::pendingTexture(const std::string& name, const std::string& path,
                                          int width, int height,
                                          std::shared_ptr<PendingImage> job) {
    // Runs when the texture settles, perhaps long after addImage returned, so name and path are
    // captured by copy. It asks instance() for the cache instead of holding this, which reset may
    // have destroyed. The pixels must match the texture's own size, not the 64 pixel default.
    auto fallback = [name, path](const Texture& t, const std::string& why) {
        instance().reportOnce(name, path, why);
        return placeholderPixels(name, t.getPixelsWide(), t.getPixelsHigh());
    };
    return Texture::createPending(width, height, std::move(job), name, std::move(fallback));
}

void TextureCache::keepReadAhead(ImageReadAhead ahead) {
    if (!ahead.job) return;
    // The later read wins and a name has at most one entry, which addImage relies on, as it erases
    // only the first match.
    std::erase_if(readAhead_, [&](const ImageReadAhead& a) { return a.name == ahead.name; });
    readAhead_.push_back(std::move(ahead));
}

Ptr<Texture> TextureCache::addImageData(const std::string& key, std::span<const uint8_t> bytes) {
    if (auto it = textures_.find(key); it != textures_.end()) return it->second;
    Image img;
    std::string reason;
    // Decoded at once, with no worker. A failure is not cached: a later call with the key tries
    // its bytes anew, but a second failure logs nothing.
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

// The pointer is borrowed: removing the entry may free the texture unless something else still
// holds it.
Texture* TextureCache::getTextureForKey(const std::string& key) const {
    auto it = textures_.find(key);
    return it == textures_.end() ? nullptr : it->second.get();
}

void TextureCache::removeTextureForKey(const std::string& key) {
    if (auto it = textures_.find(key); it != textures_.end()) {
        it->second->settle();  // a damaged file is reported even if nothing drew it
        textures_.erase(it);
    }
}

void TextureCache::removeTexture(const Texture* texture) {
    // Settled while the caller's pointer is still good, as the erase below may drop the last
    // reference. A texture stored under several keys loses them all.
    if (texture) texture->settle();
    std::erase_if(textures_, [&](const auto& kv) { return kv.second.get() == texture; });
}

void TextureCache::removeAllTextures() {
    for (auto& [key, texture] : textures_)
        texture->settle();
    textures_.clear();
    readAhead_.clear();
}

}  // namespace engine
