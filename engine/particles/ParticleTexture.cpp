/*
 * Turns image bytes into particle textures and computes the fallback dot. loadEmitterTexture tries
 * the named file first and the embedded image second, handing the bytes of either to
 * decodeImageFile, which recognises the type by its signature, lets SDL_image decode it and copies
 * the pixels into tightly packed RGBA. Failures are collected as reasons and reach the caller only
 * when no source gives a texture. softDotTexture stands apart: it needs no input and keeps one
 * texture for all callers.
 */
#include "engine/particles/ParticleTexture.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "engine/base/Log.h"
#include "engine/data/Compression.h"
#include "engine/data/FileUtils.h"
#include "engine/particles/EmitterConfig.h"

namespace engine {
namespace {

bool startsWith(std::span<const uint8_t> bytes, std::initializer_list<uint8_t> magic) {
    return bytes.size() >= magic.size() && std::equal(magic.begin(), magic.end(), bytes.begin());
}

// PNG stores its sizes with the high byte first, so 00 00 08 00 reads as 2048. Four bytes must be
// readable at `p`.
uint32_t bigEndian32(const uint8_t* p) {
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
}

bool tooLarge(uint64_t w, uint64_t h) {
    return w > kMaxParticleTextureSide || h > kMaxParticleTextureSide;
}

/// The decoder's name for the image type, or nullptr (with the reason) when the bytes are not
/// an image we take. PNG headers are checked here so a hostile size is refused unread.
const char* imageType(std::span<const uint8_t> b, std::string* why) {
    if (startsWith(b, {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A})) {
        // The first chunk: length (4), type (4), then IHDR's width and height.
        if (b.size() >= 16 && std::memcmp(b.data() + 12, "CgBI", 4) == 0) {
            *why = "a platform-optimised PNG (CgBI chunk); re-export it as a standard PNG";
            return nullptr;
        }
        // Width and height end at byte 24, hence the length test. A PNG cut off before that still
        // returns "PNG", and the decoder then reports it as damaged.
        if (b.size() >= 24 && std::memcmp(b.data() + 12, "IHDR", 4) == 0 &&
            tooLarge(bigEndian32(b.data() + 16), bigEndian32(b.data() + 20))) {
            *why =
                formatString("a %ux%u image, larger than %d on a side", bigEndian32(b.data() + 16),
                             bigEndian32(b.data() + 20), kMaxParticleTextureSide);
            return nullptr;
        }
        return "PNG";
    }
    if (startsWith(b, {0xFF, 0xD8, 0xFF})) return "JPG";
    if (startsWith(b, {'I', 'I', 0x2A, 0x00}) || startsWith(b, {'M', 'M', 0x00, 0x2A}))
        return "TIF";
    if (detectCompression(b))
        *why = formatString("compressed data that does not inflate to at most %zu MB",
                            kMaxEmbeddedImageBytes >> 20);
    else
        *why = "not a PNG, JPEG or TIFF image";
    return nullptr;
}

Ptr<Texture> makeSoftDot() {
    constexpr int kSide = 32;
    std::vector<uint8_t> px(size_t{kSide} * kSide * 4);
    const float r = kSide / 2.0f;
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x) {
            // Pixel centres map to -1..1 around the middle, and alpha is the square of (1 -
            // squared distance). Pixel (15, 15) has dx = dy = -0.03125 and gets alpha 254. The
            // corner (0, 0) comes to about -0.88, which the max holds at 0; squared as it is, it
            // would light the corners up again.
            const float dx = (x + 0.5f - r) / r, dy = (y + 0.5f - r) / r;
            const float fall = std::max(0.0f, 1.0f - (dx * dx + dy * dy));
            uint8_t* p = &px[(size_t(y) * kSide + x) * 4];
            p[0] = p[1] = p[2] = 255;
            p[3] = static_cast<uint8_t>(std::lround(255.0f * fall * fall));
        }
    }
    Ptr<Texture> t = Texture::createFromPixels(kSide, kSide, std::move(px), "(particle dot)");
    t->setPlaceholder(true);
    return t;
}

// "effects" and "snow.png" give "effects/snow.png". An empty folder adds no leading slash, and a
// slash already at the end is not doubled.
std::string folderJoin(std::string_view folder, std::string_view name) {
    if (folder.empty()) return std::string(name);
    std::string s(folder);
    if (s.back() != '/') s += '/';
    return s + std::string(name);
}

}  // namespace

Ptr<Texture> decodeImageFile(std::span<const uint8_t> bytes, const std::string& name,
                             std::string* why) {
    std::string scratch;
    if (!why) why = &scratch;
    const char* type = imageType(bytes, why);
    if (!type) return nullptr;

    // The stream reads straight from `bytes` without a copy. The 1 passed to the loader makes it
    // close the stream, also on failure, so nothing here frees it.
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    SDL_Surface* loaded = rw ? IMG_LoadTyped_RW(rw, 1, type) : nullptr;
    if (!loaded) {
        *why = formatString("a damaged image (%s)", IMG_GetError());
        return nullptr;
    }
    // RGBA32 means the bytes lie in memory as R, G, B, A on any machine, whatever layout the
    // decoder produced.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) {
        *why = formatString("an image that cannot be converted to RGBA (%s)", SDL_GetError());
        return nullptr;
    }
    Ptr<Texture> texture;
    // JPEG and TIFF sizes are first checked here, since imageType reads only PNG headers.
    if (rgba->w <= 0 || rgba->h <= 0 || tooLarge(uint64_t(rgba->w), uint64_t(rgba->h))) {
        *why = formatString("a %dx%d image, outside 1..%d on a side", rgba->w, rgba->h,
                            kMaxParticleTextureSide);
    } else {
        const size_t row = size_t(rgba->w) * 4;
        std::vector<uint8_t> px(row * size_t(rgba->h));
        SDL_LockSurface(rgba);
        // SDL may pad rows, so `pitch` can exceed w * 4. Copying row by row drops the padding.
        for (int y = 0; y < rgba->h; ++y)
            std::memcpy(&px[row * size_t(y)],
                        static_cast<const uint8_t*>(rgba->pixels) + size_t(rgba->pitch) * y, row);
        SDL_UnlockSurface(rgba);
        texture = Texture::createFromPixels(rgba->w, rgba->h, std::move(px), name);
    }
    SDL_FreeSurface(rgba);
    return texture;
}

Ptr<Texture> loadEmitterTexture(const EmitterConfig& config, std::string_view plistFolder,
                                std::string* why) {
    std::string scratch;
    if (!why) why = &scratch;
    std::vector<std::string> reasons;
    const FileUtils& files = FileUtils::instance();

    const std::string& fileName = config.textureFileName;
    if (!fileName.empty()) {
        if (const char* refused = FileUtils::whyNameIsRefused(fileName)) {
            reasons.push_back("textureFileName \"" + fileName + "\" refused: " + refused);
        } else {
            std::string found = files.fullPathForFilename(folderJoin(plistFolder, fileName));
            std::string asset = folderJoin(plistFolder, fileName);
            // With an empty folder the joined name is already the bare name, so a second lookup
            // would repeat the first. `asset` must follow whichever name was found, because it is
            // the one read below.
            if (found.empty() && !plistFolder.empty()) {
                found = files.fullPathForFilename(fileName);
                asset = fileName;
            }
            if (found.empty()) {
                reasons.push_back("\"" + fileName + "\" not found");
            } else if (auto bytes = files.getDataFromFile(asset)) {
                std::string bad;
                // A file that is found but does not decode leads on to the embedded image; the
                // asset roots are not searched for another of the same name.
                if (Ptr<Texture> t = decodeImageFile(*bytes, asset, &bad)) return t;
                reasons.push_back("\"" + fileName + "\": " + bad);
            } else {
                reasons.push_back("\"" + fileName + "\" cannot be read");
            }
        }
    }

    if (!config.textureImageData.empty()) {
        EmbeddedFile file = decodeEmbeddedFile(config.textureImageData, kMaxEmbeddedImageBytes);
        // Holds the unpacking error, or the decoder's reason once the data has unpacked but is no
        // usable image.
        std::string bad = file.error;
        if (file.ok()) {
            const std::string name = fileName.empty() ? "(embedded particle image)" : fileName;
            if (Ptr<Texture> t = decodeImageFile(file.bytes, name, &bad)) return t;
        }
        reasons.push_back("textureImageData: " + bad);
    }

    if (reasons.empty()) reasons.push_back("no texture given");
    *why = reasons.front();
    for (size_t i = 1; i < reasons.size(); ++i)
        *why += ", " + reasons[i];
    return nullptr;
}

Texture* softDotTexture() {
    // Built on the first call and owned by the static, so callers get a borrowed pointer.
    static const Ptr<Texture> dot = makeSoftDot();
    return dot.get();
}

}  // namespace engine
