#include "engine/render/Image.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <sys/stat.h>

#include <cstring>

#include "engine/base/FileIO.h"
#include "engine/render/ImageHeader.h"

namespace engine {

uint32_t Image::pixelAt(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return 0;
    const size_t i =
        (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
    return (uint32_t(rgba[i]) << 24) | (uint32_t(rgba[i + 1]) << 16) |
           (uint32_t(rgba[i + 2]) << 8) | uint32_t(rgba[i + 3]);
}

bool decodeImageFile(const std::string& path, Image& out, std::string& reason) {
    out = Image{};
    ReadFailure failure = ReadFailure::None;
    auto bytes = readWholeFile(path, kMaxImageFileBytes, &reason, &failure);
    if (!bytes) {
        if (failure == ReadFailure::Missing) reason = "file not found";
        return false;
    }
    return decodeImageData(*bytes, out, reason);
}

std::string whyImageBytesAreRefused(std::span<const uint8_t> bytes, ImageHeader* header) {
    if (bytes.empty()) return "empty file";
    if (bytes.size() > kMaxImageFileBytes) return "file too large";
    // Only the two formats the game uses reach a decoder, and only at a size we accept:
    // SDL_image would otherwise take any format it knows, at any size its header claims.
    const ImageHeader h = readImageHeader(bytes);
    if (header) *header = h;
    return whyImageIsRefused(h);
}

bool decodeImageData(std::span<const uint8_t> bytes, Image& out, std::string& reason) {
    out = Image{};
    ImageHeader header;
    if (std::string why = whyImageBytesAreRefused(bytes, &header); !why.empty()) {
        reason = why;
        return false;
    }
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (!rw) {
        reason = SDL_GetError();
        return false;
    }
    SDL_Surface* decoded =
        IMG_LoadTyped_RW(rw, 1, header.format == ImageFormat::Png ? "PNG" : "JPG");
    if (!decoded) {
        const char* err = IMG_GetError();
        reason =
            std::string("a damaged image") + ((err && *err) ? std::string(" (") + err + ")" : "");
        return false;
    }
    if (decoded->w > kMaxImageSide || decoded->h > kMaxImageSide) {
        SDL_FreeSurface(decoded);
        reason = "larger than its header says";
        return false;
    }
    // An 8-bit RGBA PNG decodes straight into our byte order; converting it would only copy
    // its 3 MB (for a full-screen picture) once more. A colour key does change pixels when
    // converted (keyed ones become transparent), so only a surface without one is kept as it is.
    SDL_Surface* rgba = decoded;
    if (decoded->format->format != SDL_PIXELFORMAT_RGBA32 || SDL_HasColorKey(decoded)) {
        rgba = SDL_ConvertSurfaceFormat(decoded, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(decoded);
    }
    if (!rgba) {
        reason = std::string("cannot convert pixels: ") + SDL_GetError();
        return false;
    }
    if (rgba->w <= 0 || rgba->h <= 0) {
        SDL_FreeSurface(rgba);
        reason = "image has no pixels";
        return false;
    }
    out.width = rgba->w;
    out.height = rgba->h;
    const size_t row = static_cast<size_t>(rgba->w) * 4;
    SDL_LockSurface(rgba);
    const auto* src = static_cast<const uint8_t*>(rgba->pixels);
    if (static_cast<size_t>(rgba->pitch) == row) {
        // Rows without padding are copied in one go (not filled with zeros first).
        out.rgba.assign(src, src + row * static_cast<size_t>(rgba->h));
    } else {
        out.rgba.resize(row * static_cast<size_t>(rgba->h));
        for (int y = 0; y < rgba->h; ++y)
            std::memcpy(out.rgba.data() + row * static_cast<size_t>(y),
                        src + static_cast<size_t>(rgba->pitch) * static_cast<size_t>(y), row);
    }
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return true;
}

namespace {

/// An SDL stream that appends what is written to a byte vector (the PNG in memory).
SDL_RWops* openByteSink(std::vector<uint8_t>& out) {
    SDL_RWops* rw = SDL_AllocRW();
    if (!rw) return nullptr;
    rw->type = SDL_RWOPS_UNKNOWN;
    rw->hidden.unknown.data1 = &out;
    rw->size = [](SDL_RWops*) -> Sint64 { return -1; };
    rw->seek = [](SDL_RWops* self, Sint64 offset, int whence) -> Sint64 {
        auto* bytes = static_cast<std::vector<uint8_t>*>(self->hidden.unknown.data1);
        const auto end = static_cast<Sint64>(bytes->size());
        // Only "where am I" is answered: the encoder writes straight through.
        if ((whence == RW_SEEK_CUR && offset == 0) || (whence == RW_SEEK_END && offset == 0) ||
            (whence == RW_SEEK_SET && offset == end))
            return end;
        return SDL_SetError("the PNG sink cannot seek");
    };
    rw->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
    rw->write = [](SDL_RWops* self, const void* data, size_t size, size_t count) -> size_t {
        auto* bytes = static_cast<std::vector<uint8_t>*>(self->hidden.unknown.data1);
        const auto* p = static_cast<const uint8_t*>(data);
        bytes->insert(bytes->end(), p, p + size * count);
        return count;
    };
    rw->close = [](SDL_RWops* self) -> int {
        SDL_FreeRW(self);
        return 0;
    };
    return rw;
}

}  // namespace

bool encodePng(const Image& image, std::vector<uint8_t>& png, std::string& reason) {
    png.clear();
    if (image.empty() || image.rgba.size() != static_cast<size_t>(image.width) *
                                                  static_cast<size_t>(image.height) * 4) {
        reason = "no pixels to save";
        return false;
    }
    // SDL only reads the pixels; the cast drops const for its API.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<uint8_t*>(image.rgba.data()), image.width, image.height, 32, image.width * 4,
        SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        reason = SDL_GetError();
        return false;
    }
    SDL_RWops* sink = openByteSink(png);
    const int rc = sink ? IMG_SavePNG_RW(surface, sink, 1) : -1;
    SDL_FreeSurface(surface);
    if (rc != 0 || png.empty()) {
        const char* err = IMG_GetError();
        reason = std::string("cannot encode: ") + ((err && *err) ? err : "unknown error");
        png.clear();
        return false;
    }
    return true;
}

bool savePng(const Image& image, const std::string& path, std::string& reason) {
    // Only a regular file is replaced: renaming over a FIFO, a device node or a folder would
    // turn it into a picture (or fail half-way).
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
        reason = S_ISDIR(st.st_mode) ? "is a folder" : "exists and is not a regular file";
        return false;
    }
    std::vector<uint8_t> png;
    if (!encodePng(image, png, reason)) return false;
    std::string error;
    if (!writeFileAtomically(path, png, &error)) {
        reason = "cannot write: " + error;
        return false;
    }
    return true;
}

void premultiplyAlpha(std::vector<uint8_t>& rgba) {
    for (size_t i = 0; i + 3 < rgba.size(); i += 4) {
        const unsigned a = rgba[i + 3];
        for (size_t c = 0; c < 3; ++c)
            rgba[i + c] = static_cast<uint8_t>((rgba[i + c] * a + 127) / 255);
    }
}

void unpremultiplyAlpha(std::vector<uint8_t>& rgba) {
    for (size_t i = 0; i + 3 < rgba.size(); i += 4) {
        const unsigned a = rgba[i + 3];
        if (a == 255) continue;
        for (size_t c = 0; c < 3; ++c) {
            const unsigned v = a == 0 ? 0 : (rgba[i + c] * 255u + a / 2) / a;
            rgba[i + c] = static_cast<uint8_t>(v > 255 ? 255 : v);
        }
    }
}

void flattenOverBlack(std::vector<uint8_t>& rgba) {
    for (size_t i = 3; i < rgba.size(); i += 4)
        rgba[i] = 255;
}

}  // namespace engine
