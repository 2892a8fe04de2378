/*
 * Renders manifest assets to pixels and encodes them as image files or PNG bytes. renderImage
 * draws the chosen look on a fresh canvas, then applies the dotted edge, label, flip and alpha in
 * that order, each step working on the result of the one before. Text goes through a font cache
 * shared under a mutex. Both encoders wrap the canvas bytes in a temporary SDL surface.
 */
#include "tools/assets/Images.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>

namespace assetkit {

TextRenderer::TextRenderer(std::string regular, std::string bold)
    : regular_(std::move(regular)), bold_(std::move(bold)) {
    if (!TTF_WasInit()) TTF_Init();
}

TextRenderer::~TextRenderer() {
    // A font that failed to open is cached as null, so each entry is tested before closing.
    for (auto& f : fonts_)
        if (f.second) TTF_CloseFont(f.second);
}

// Bold sizes are stored negated, so 12 and bold 12 get separate entries. A failed open is cached
// too and is not tried again. The cache has no lock of its own: call this with mutex_ held, as
// draw does.
TTF_Font* TextRenderer::font(int size, bool bold) {
    int key = bold ? -size : size;
    for (auto& f : fonts_)
        if (f.first == key) return f.second;
    TTF_Font* f = TTF_OpenFont((bold ? bold_ : regular_).c_str(), size);
    fonts_.emplace_back(key, f);
    return f;
}

bool TextRenderer::draw(Canvas& c, Box box, const std::string& text, Rgba ink, int size,
                        bool bold) {
    std::lock_guard<std::mutex> lock(mutex_);
    int wrap = std::max(1, static_cast<int>(box.w));
    // Shrinks by a fifth until the wrapped text fits: 20, 16, 12, 9, 7, then 5 ends the loop and
    // nothing is drawn.
    for (; size >= 6; size = size * 4 / 5) {
        TTF_Font* f = font(size, bold);
        if (!f) return false;
        // Rendered in white because only the alpha is read, as a coverage mask; the ink colour
        // comes in when blending.
        SDL_Surface* s =
            TTF_RenderUTF8_Blended_Wrapped(f, text.c_str(), SDL_Color{255, 255, 255, 255}, wrap);
        if (!s) return false;
        // RGBA32 fixes the byte order as R, G, B, A on any machine, so alpha is at offset 3.
        SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(s);
        if (!rgba) return false;
        if (rgba->w > box.w + 1 || rgba->h > box.h + 1) {
            SDL_FreeSurface(rgba);
            continue;
        }
        int ox = static_cast<int>(box.x + (box.w - rgba->w) / 2),
            oy = static_cast<int>(box.y + (box.h - rgba->h) / 2);
        // Bright ink gets a dark halo and dark ink a light one, to keep text readable on any
        // background.
        Rgba halo = (ink.r + ink.g + ink.b) > 1.5f ? Rgba{0, 0, 0, 0.6f} : Rgba{1, 1, 1, 0.7f};
        const auto* px = static_cast<const uint8_t*>(rgba->pixels);
        // The halo is finished for the whole text before any ink goes down; in a single pass the
        // halo of one pixel would cover ink already drawn beside it.
        for (int pass = 0; pass < 2; ++pass)
            for (int y = 0; y < rgba->h; ++y)
                for (int x = 0; x < rgba->w; ++x) {
                    // Rows are stepped by pitch, since SDL may pad them beyond four bytes per
                    // pixel.
                    float a = px[y * rgba->pitch + x * 4 + 3] / 255.0f;
                    if (a <= 0) continue;
                    if (pass == 0) {
                        for (int dy = -1; dy <= 1; ++dy)
                            for (int dx = -1; dx <= 1; ++dx)
                                c.blend(ox + x + dx, oy + y + dy, halo, a * 0.5f);
                    } else {
                        c.blend(ox + x, oy + y, ink, a);
                    }
                }
        SDL_FreeSurface(rgba);
        return true;
    }
    return false;
}

bool renderImage(const Asset& a, TextRenderer& text, std::unique_ptr<Canvas>& out,
                 std::string& error) {
    std::optional<Size> size = a.size("size");
    // Checked before the canvas is allocated: at the limit, 4096 x 4096 pixels of four floats
    // already take 256 MiB.
    if (!size || size->w > 4096 || size->h > 4096) {
        error = "size must be WxH up to 4096";
        return false;
    }
    out = std::make_unique<Canvas>(size->w, size->h);
    Painter p(*out);
    Style style;
    style.colour = parseColour(a.get("colour"), style.colour);
    style.colour2 = parseColour(a.get("colour2"), style.colour2);
    style.variant = a.get("variant");
    style.symbol = a.get("symbol");
    style.asset = &a;
    // Captures the canvas and renderer by reference, so it is valid only during this call. Text
    // starts at 80% of the box height, 24 for a height of 30, but at least 8.
    style.text = [&](Box b, const std::string& t, Rgba ink) {
        text.draw(*out, b, t, ink, static_cast<int>(std::max(8.0f, b.h * 0.8f)), true);
    };
    std::string look = a.get("look", "roundrect");
    Box whole{0, 0, static_cast<float>(size->w), static_cast<float>(size->h)};
    if (!drawLook(p, whole, look, style, error)) return false;
    if (a.has("style") && a.get("style") == "dotted" && look == "item") {
        // Keep only a dashed edge of the silhouette.
        Canvas& c = *out;
        // A copy of the alpha is needed because the loop below overwrites pixels that later
        // neighbours still have to test.
        std::vector<float> alpha(static_cast<size_t>(c.width()) * c.height());
        for (int y = 0; y < c.height(); ++y)
            for (int x = 0; x < c.width(); ++x)
                alpha[static_cast<size_t>(y) * c.width() + x] = c.at(x, y).a;
        // Points off the canvas count as outside, so a silhouette touching the border gets an edge
        // there too.
        auto in = [&](int x, int y) {
            return x >= 0 && y >= 0 && x < c.width() && y < c.height() &&
                   alpha[static_cast<size_t>(y) * c.width() + x] > 0.5f;
        };
        for (int y = 0; y < c.height(); ++y)
            for (int x = 0; x < c.width(); ++x) {
                bool edge = false;
                // A pixel is edge if stepping at most 3 pixels left, right, up or down leaves the
                // silhouette.
                if (in(x, y))
                    for (int d = 1; d <= 3 && !edge; ++d)
                        edge = !in(x - d, y) || !in(x + d, y) || !in(x, y - d) || !in(x, y + d);
                // Diagonal stripes: x + y from 0 to 5 is drawn, 6 to 11 is cleared, and so on.
                bool dash = ((x + y) / 6) % 2 == 0;
                c.at(x, y) = edge && dash ? Rgba{0.2f, 0.2f, 0.25f, 1} : Rgba{0, 0, 0, 0};
            }
    }
    bool label = a.get("label", "yes") != "no" && look != "blank" && size->w >= 24 && size->h >= 12;
    if (label) {
        // Large pictures carry the name in a strip at the top left. Smaller ones use the lower
        // part: at height 100, from 62 to 98.
        Box where = size->w >= 200 && size->h >= 120
                        ? Box{4, 4, std::min(whole.w - 8, 360.0f), 16}
                        : Box{2, whole.h * 0.62f, whole.w - 4, whole.h * 0.36f};
        int px = size->w >= 200 && size->h >= 120 ? 12 : std::clamp(size->h / 6, 7, 11);
        text.draw(*out, where, a.name, {0.1f, 0.1f, 0.12f, 1}, px, false);
    }
    // Comes after the label, so the label is mirrored along with the picture.
    if (a.get("flip") == "y") out->flipVertical();
    double alpha = a.number("alpha", 255);
    if (alpha < 255) {
        float k = static_cast<float>(std::clamp(alpha, 0.0, 255.0) / 255.0);
        for (int y = 0; y < out->height(); ++y)
            for (int x = 0; x < out->width(); ++x)
                out->at(x, y).a *= k;
    }
    return true;
}

namespace {

// SDL does not copy the pixels given to it, so the byte vector has to live as long as the surface.
// The destructor frees the surface first, before the members go.
struct SurfaceFromCanvas {
    std::vector<uint8_t> bytes;
    SDL_Surface* surface = nullptr;
    explicit SurfaceFromCanvas(const Canvas& c) : bytes(c.rgba8()) {
        surface = SDL_CreateRGBSurfaceWithFormatFrom(bytes.data(), c.width(), c.height(), 32,
                                                     c.width() * 4, SDL_PIXELFORMAT_RGBA32);
    }
    ~SurfaceFromCanvas() {
        if (surface) SDL_FreeSurface(surface);
    }
};

// An SDL_RWops that appends everything written to a vector.
struct VectorSink {
    static size_t write(SDL_RWops* rw, const void* data, size_t size, size_t n) {
        auto* v = static_cast<std::vector<uint8_t>*>(rw->hidden.unknown.data1);
        const auto* p = static_cast<const uint8_t*>(data);
        v->insert(v->end(), p, p + size * n);
        // Returning the full object count tells SDL that everything was written.
        return n;
    }
    static Sint64 size(SDL_RWops* rw) {
        return static_cast<Sint64>(
            static_cast<std::vector<uint8_t>*>(rw->hidden.unknown.data1)->size());
    }
    // Ignores the requested position and reports the end, so this stream suits only encoders that
    // write straight through.
    static Sint64 seek(SDL_RWops* rw, Sint64, int) { return size(rw); }
    static size_t read(SDL_RWops*, void*, size_t, size_t) { return 0; }
    static int close(SDL_RWops* rw) {
        // Frees the stream object only; the vector belongs to the caller.
        SDL_FreeRW(rw);
        return 0;
    }
};

}  // namespace

bool saveImage(const Canvas& c, const std::string& path, std::string& error) {
    SurfaceFromCanvas s(c);
    if (!s.surface) {
        error = SDL_GetError();
        return false;
    }
    // Only lower-case .jpg and .jpeg select JPEG, at quality 88; other paths are written as PNG.
    bool jpg = path.size() > 4 && (path.compare(path.size() - 4, 4, ".jpg") == 0 ||
                                   path.compare(path.size() - 5, 5, ".jpeg") == 0);
    int rc = jpg ? IMG_SaveJPG(s.surface, path.c_str(), 88) : IMG_SavePNG(s.surface, path.c_str());
    if (rc != 0) {
        error = std::string("cannot write: ") + IMG_GetError();
        return false;
    }
    return true;
}

std::vector<uint8_t> encodePng(const Canvas& c) {
    std::vector<uint8_t> out;
    SurfaceFromCanvas s(c);
    if (!s.surface) return out;
    SDL_RWops* rw = SDL_AllocRW();
    if (!rw) return out;
    rw->type = SDL_RWOPS_UNKNOWN;
    rw->hidden.unknown.data1 = &out;
    rw->write = VectorSink::write;
    rw->read = VectorSink::read;
    rw->seek = VectorSink::seek;
    rw->size = VectorSink::size;
    rw->close = VectorSink::close;
    // The final 1 makes SDL_image close the stream, which frees rw through the close callback.
    // Partial output is dropped, so an empty vector means failure.
    if (IMG_SavePNG_RW(s.surface, rw, 1) != 0) out.clear();
    return out;
}

}  // namespace assetkit
