// TextureCache: every image the game shows, decoded once per name and shared.
//
//   Ptr<Texture> t = TextureCache::instance().addImage("ice.png");
//
// Names go through the asset path resolver (AssetPath.h; setPathResolver below is the same
// thing) before the file is read. PNG and JPEG files are decoded with SDL_image into straight
// (not premultiplied) RGBA. addImage reads the file and its header at once and returns a
// texture of that size whose pixels are decoded on a worker thread (Texture.h, ImageWorker.h):
// making a scene does not wait for its pictures, only its first draw of one still decoding.
//
// A missing or undecodable file never stops the game: addImage returns a placeholder (a
// magenta and grey checker, 64 x 64, with the name printed across it; isPlaceholder() is true),
// caches it under the name, and logs one error naming the file and the reason. A file whose
// header is sound but whose body does not decode is found when its texture settles (its first
// draw or pixel query, a fixed number of steps after it was asked for, or its removal from the
// cache): it logs the same line then, and its texture keeps the header's size and shows the
// same checker at that size. Each name is reported once per process, even if the cache is
// emptied and the name asked for again.
//
// A picture read ahead (ImageReadAhead.h, kept with keepReadAhead) is taken by the first
// addImage of its name when the name resolves to the file that was read: the texture is made
// then, as for any name, but its pixels have been decoding since the read.
//
// Textures stay in the cache until removed; sprites that hold one keep it alive after that,
// and the next addImage for the name decodes the file again. Main thread only.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "engine/media/AssetPath.h"
#include "engine/media/ImageReadAhead.h"
#include "engine/render/Texture.h"

namespace engine {

class TextureCache {
  public:
    static constexpr int kPlaceholderSize = 64;

    /// The process-wide cache (the engine context makes a fresh one for each run).
    static TextureCache& instance();
    /// Destroys the cache and its memory of reported names (tests).
    static void reset();

    /// The texture for an image file (never null: a placeholder when the file is bad).
    Ptr<Texture> addImage(const std::string& name);
    /// Decodes a whole image file held in memory and caches it under `key`. Returns nothing
    /// (and logs once for the key) when the bytes are not an image.
    Ptr<Texture> addImageData(const std::string& key, std::span<const uint8_t> bytes);
    /// Keeps a picture read ahead for the first addImage of its name (dropped by
    /// removeAllTextures, or when that name resolves to another file).
    void keepReadAhead(ImageReadAhead ahead);
    /// Caches a texture made elsewhere under `key` (replacing what was there).
    void addTexture(const std::string& key, Ptr<Texture> texture);

    /// The cached texture for `key`, or null (never loads).
    Texture* getTextureForKey(const std::string& key) const;
    void removeTextureForKey(const std::string& key);
    void removeTexture(const Texture* texture);
    void removeAllTextures();
    size_t size() const { return textures_.size(); }

    /// Where names are looked up (shared with the labels' font files).
    static void setPathResolver(PathResolver resolver) {
        setAssetPathResolver(std::move(resolver));
    }

    /// A placeholder texture with `name` printed on it (not cached).
    static Ptr<Texture> makePlaceholder(const std::string& name);

  private:
    /// A texture of the header's size whose pixels `job` decodes; a body that does not decode
    /// is reported and drawn as the checker when it settles.
    Ptr<Texture> pendingTexture(const std::string& name, const std::string& path, int width,
                                int height, std::shared_ptr<PendingImage> job);
    void reportOnce(const std::string& name, const std::string& path, const std::string& reason);

    std::map<std::string, Ptr<Texture>> textures_;
    std::set<std::string> reported_;
    std::vector<ImageReadAhead> readAhead_;
};

}  // namespace engine
