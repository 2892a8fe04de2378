/*
 * Turns a frame's queued commands into SDL geometry calls. beginFrame() empties the queue and
 * clears the target; endFrame() scales vertices to output pixels and joins commands that follow
 * each other with the same texture and blend into one batch, which submit() draws and empties.
 * submit() picks the blend mode first, because that decides which copy of the texture textureFor()
 * hands over. Masked commands go through drawMasked(), and large textured triangles on SDL's
 * software renderer through appendSplit(). These methods share the batch vectors, so a batch must
 * be drawn or dropped before an unrelated one starts.
 */
#include "engine/render/sdl/SdlRenderer.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/render/Texture.h"

namespace engine {
namespace {

SDL_BlendFactor sdlFactor(BlendFactor f) {
    switch (f) {
        case BlendFactor::Zero:
            return SDL_BLENDFACTOR_ZERO;
        case BlendFactor::One:
            return SDL_BLENDFACTOR_ONE;
        case BlendFactor::SrcColor:
            return SDL_BLENDFACTOR_SRC_COLOR;
        case BlendFactor::OneMinusSrcColor:
            return SDL_BLENDFACTOR_ONE_MINUS_SRC_COLOR;
        case BlendFactor::SrcAlpha:
            return SDL_BLENDFACTOR_SRC_ALPHA;
        case BlendFactor::OneMinusSrcAlpha:
            return SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA;
        case BlendFactor::DstColor:
            return SDL_BLENDFACTOR_DST_COLOR;
        case BlendFactor::OneMinusDstColor:
            return SDL_BLENDFACTOR_ONE_MINUS_DST_COLOR;
        case BlendFactor::DstAlpha:
            return SDL_BLENDFACTOR_DST_ALPHA;
        case BlendFactor::OneMinusDstAlpha:
            return SDL_BLENDFACTOR_ONE_MINUS_DST_ALPHA;
    }
    return SDL_BLENDFACTOR_ONE;
}

struct BuiltIn {
    BlendFunc func;
    SDL_BlendMode mode;
};
// Looked up by the whole source and destination pair before a custom mode is composed, so these
// pairs work even on a renderer that refuses custom modes.
constexpr BuiltIn kBuiltIns[] = {
    {BlendFunc::alphaNonPremultiplied(), SDL_BLENDMODE_BLEND},
    {BlendFunc::additive(), SDL_BLENDMODE_ADD},
    {BlendFunc::disable(), SDL_BLENDMODE_NONE},
    {{BlendFactor::DstColor, BlendFactor::Zero}, SDL_BLENDMODE_MOD},
    {{BlendFactor::DstColor, BlendFactor::OneMinusSrcAlpha}, SDL_BLENDMODE_MUL},
};

}  // namespace

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, Size designSize)
    : renderer_(renderer), designSize_(designSize) {
    // Runs the size through the check again, since the initializer list stores it unchecked.
    setDesignSize(designSize);
    detectSoftware();
}

void SdlRenderer::detectSoftware() {
    SDL_RendererInfo info;
    softwareSdl_ = renderer_ && SDL_GetRendererInfo(renderer_, &info) == 0 &&
                   (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

SdlRenderer::SdlRenderer(SDL_Window* window, Size designSize) : designSize_(designSize) {
    setDesignSize(designSize);
    if (!window) return;
    renderer_ =
        SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
    // With no flags SDL may pick any driver, its software one included, so detectSoftware() has to
    // run after this.
    if (!renderer_) renderer_ = SDL_CreateRenderer(window, -1, 0);
    if (!renderer_) logError("render", "no renderer for the window: %s", SDL_GetError());
    ownsRenderer_ = renderer_ != nullptr;
    detectSoftware();
}

// Textures go before the renderer, because SDL_DestroyRenderer frees the textures that belong to
// it and their pointers would be dead afterwards. A renderer passed in by the caller is left
// alone.
SdlRenderer::~SdlRenderer() {
    for (auto* map : {&uploads_, &straightUploads_})
        for (auto& [id, u] : *map)
            SDL_DestroyTexture(u.texture);
    if (scratch_) SDL_DestroyTexture(scratch_);
    if (staging_) SDL_DestroyTexture(staging_);
    if (ownsRenderer_) SDL_DestroyRenderer(renderer_);
}

void SdlRenderer::setDesignSize(const Size& size) {
    // endFrame() divides by both sides, so a zero or negative size is replaced as a whole: 800 x 0
    // becomes 1024 x 768.
    designSize_ = (size.width > 0 && size.height > 0) ? size : Size(1024, 768);
}

void SdlRenderer::beginFrame() {
    clearQueue();
    // Counts even without a renderer. textureFor() stamps uploads with this number and
    // dropUnusedUploads() measures their age by it.
    ++frame_;
    if (!renderer_) return;
    SDL_SetRenderTarget(renderer_, nullptr);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, clearColor_.r, clearColor_.g, clearColor_.b, clearColor_.a);
    SDL_RenderClear(renderer_);
}

// Returns the SDL copy of a texture, making it or refreshing its pixels when needed. The two maps
// are separate, so a texture drawn both ways holds two uploads, each with its own version and last
// use. Null means the texture could not be made.
SDL_Texture* SdlRenderer::textureFor(const Texture& texture, bool straightCopy) {
    auto& map = straightCopy ? straightUploads_ : uploads_;
    Upload& u = map[texture.getId()];
    if (!u.texture) {
        u.texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                                      texture.getPixelsWide(), texture.getPixelsHigh());
        u.version = 0;
        if (!u.texture) {
            logError("render", "cannot upload texture \"%s\": %s", texture.getName().c_str(),
                     SDL_GetError());
            // Removes the empty entry so that no null texture stays in the map; the next draw
            // tries again.
            map.erase(texture.getId());
            return nullptr;
        }
    }
    if (u.version != texture.getVersion()) {
        if (straightCopy) {
            // unpremultiplyAlpha() works in place, so it gets a copy: the texture's own pixels
            // must stay premultiplied for the other map.
            std::vector<uint8_t> px = texture.getPixels();
            unpremultiplyAlpha(px);
            SDL_UpdateTexture(u.texture, nullptr, px.data(), texture.getPixelsWide() * 4);
        } else {
            SDL_UpdateTexture(u.texture, nullptr, texture.getPixels().data(),
                              texture.getPixelsWide() * 4);
        }
        SDL_SetTextureScaleMode(u.texture,
                                texture.isSmooth() ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
        u.version = texture.getVersion();
    }
    u.lastUsedFrame = frame_;
    return u.texture;
}

// Remembers the answer for each blend pair, including the straight-alpha flag, so the renderer is
// asked about a pair only once. The list is searched from the front.
int SdlRenderer::blendModeFor(const BlendFunc& blend, bool& straightFallback) {
    for (const ChosenBlend& c : chosenBlends_) {
        if (c.func == blend) {
            straightFallback = c.straight;
            return c.mode;
        }
    }
    const int mode = chooseBlendMode(blend, straightFallback);
    chosenBlends_.push_back({blend, mode, straightFallback});
    return mode;
}

int SdlRenderer::chooseBlendMode(const BlendFunc& blend, bool& straightFallback) {
    straightFallback = false;
    for (const BuiltIn& b : kBuiltIns)
        if (b.func == blend) return b.mode;
    // Alpha follows the rasterizer's rule: a SrcAlpha source factor is One for alpha.
    const BlendFactor alphaSrc = blend.src == BlendFactor::SrcAlpha ? BlendFactor::One : blend.src;
    // With One as the alpha source factor, a source alpha of 0.5 adds 0.5 to the target's alpha;
    // SrcAlpha would square it to 0.25.
    const SDL_BlendMode custom = SDL_ComposeCustomBlendMode(
        sdlFactor(blend.src), sdlFactor(blend.dst), SDL_BLENDOPERATION_ADD, sdlFactor(alphaSrc),
        sdlFactor(blend.dst), SDL_BLENDOPERATION_ADD);
    // Setting the mode is the test: SDL returns an error when the renderer does not support it.
    // The draw mode may be changed by this, which is why submit() sets the mode it needs after the
    // choice is made.
    if (SDL_SetRenderDrawBlendMode(renderer_, custom) == 0) return custom;
    // Premultiplied colour drawn as straight alpha gives the same picture.
    if (blend == BlendFunc::alphaPremultiplied()) {
        straightFallback = true;
        return SDL_BLENDMODE_BLEND;
    }
    if (blend == BlendFunc{BlendFactor::One, BlendFactor::One}) {
        straightFallback = true;
        return SDL_BLENDMODE_ADD;
    }
    if (!reportedBlend_)
        logWarning("render", "this SDL renderer cannot blend (%d, %d); drawing with plain alpha",
                   static_cast<int>(blend.src), static_cast<int>(blend.dst));
    reportedBlend_ = true;
    return SDL_BLENDMODE_BLEND;
}

// Draws the collected batch and leaves it empty, also when the texture is not available. With no
// indices it returns at once, so endFrame() may call it without checking.
void SdlRenderer::submit(const Texture* texture, const BlendFunc& blend) {
    if (batchIndices_.empty()) return;
    bool straight = false;
    const auto mode = static_cast<SDL_BlendMode>(blendModeFor(blend, straight));
    if (straight) {
        // Colours were given premultiplied: divide the alpha back out.
        for (Color4B& c : batchColor_) {
            // Alpha 0 would divide by zero, and alpha 255 changes nothing. For a premultiplied red
            // of 64 at alpha 128, 64 * 255 / 128 gives 127; a channel larger than its alpha is
            // held at 255.
            if (c.a == 0 || c.a == 255) continue;
            c.r = static_cast<uint8_t>(std::min(255, c.r * 255 / c.a));
            c.g = static_cast<uint8_t>(std::min(255, c.g * 255 / c.a));
            c.b = static_cast<uint8_t>(std::min(255, c.b * 255 / c.a));
        }
    }
    SDL_Texture* tex = texture ? textureFor(*texture, straight) : nullptr;
    if (texture && !tex) {
        // Vertices left here would be drawn with the next batch's texture.
        batchXY_.clear(), batchColor_.clear(), batchUV_.clear(), batchIndices_.clear();
        return;
    }
    // SDL takes the blend mode from the texture for textured geometry and from the renderer for
    // plain geometry.
    if (tex)
        SDL_SetTextureBlendMode(tex, mode);
    else
        SDL_SetRenderDrawBlendMode(renderer_, mode);
    static_assert(sizeof(Color4B) == sizeof(SDL_Color), "colours are passed to SDL as they are");
    // The vertex count comes from the colours, which have one entry per vertex, while positions
    // and texture coordinates have two floats each.
    SDL_RenderGeometryRaw(renderer_, tex, batchXY_.data(), 2 * sizeof(float),
                          reinterpret_cast<const SDL_Color*>(batchColor_.data()), sizeof(Color4B),
                          batchUV_.data(), 2 * sizeof(float), static_cast<int>(batchColor_.size()),
                          batchIndices_.data(), static_cast<int>(batchIndices_.size()),
                          sizeof(int));
    batchXY_.clear();
    batchColor_.clear();
    batchUV_.clear();
    batchIndices_.clear();
}

// Expects the batch to hold just the masked command, since the box is measured from its vertices.
// That must happen before submit(), which empties them.
void SdlRenderer::drawMasked(const Texture* texture, const BlendFunc& blend,
                             const ColorMask& mask) {
    int ow = 0, oh = 0;
    SDL_GetRendererOutputSize(renderer_, &ow, &oh);
    if (!SDL_RenderTargetSupported(renderer_)) {
        if (!reportedMask_)
            logWarning("render", "this SDL renderer has no render targets: channel masks ignored");
        reportedMask_ = true;
        submit(texture, blend);
        return;
    }
    // The start values are beyond any real position, so the first vertex replaces them. An empty
    // batch ends with a negative width and is dropped below.
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (size_t i = 0; i + 1 < batchXY_.size(); i += 2) {
        x0 = std::min(x0, batchXY_[i]), x1 = std::max(x1, batchXY_[i]);
        y0 = std::min(y0, batchXY_[i + 1]), y1 = std::max(y1, batchXY_[i + 1]);
    }
    SDL_Rect box;
    // Rounds outward so that partly covered pixels are included: x from 10.3 to 20.2 gives box.x
    // 10 and box.w 11. Clamping keeps the read inside the output.
    box.x = std::clamp(static_cast<int>(std::floor(x0)), 0, ow);
    box.y = std::clamp(static_cast<int>(std::floor(y0)), 0, oh);
    box.w = std::clamp(static_cast<int>(std::ceil(x1)), 0, ow) - box.x;
    box.h = std::clamp(static_cast<int>(std::ceil(y1)), 0, oh) - box.y;
    if (box.w <= 0 || box.h <= 0) {
        batchXY_.clear(), batchColor_.clear(), batchUV_.clear(), batchIndices_.clear();
        return;
    }
    // Both textures have the full output size, so the batch can be drawn into the scratch target
    // at its usual coordinates. They are kept until that size changes.
    if (!scratch_ || scratchW_ != ow || scratchH_ != oh) {
        if (scratch_) SDL_DestroyTexture(scratch_);
        if (staging_) SDL_DestroyTexture(staging_);
        scratch_ =
            SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, ow, oh);
        staging_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING,
                                     ow, oh);
        scratchW_ = ow;
        scratchH_ = oh;
        // Without blending a copy replaces the pixels, alpha included, which both copies below
        // rely on.
        if (staging_) SDL_SetTextureBlendMode(staging_, SDL_BLENDMODE_NONE);
    }
    if (!scratch_ || !staging_) {
        submit(texture, blend);
        return;
    }
    const int pitch = box.w * 4;
    const SDL_Rect origin{0, 0, box.w, box.h};
    // Remembered so the result goes back to where the frame was being drawn; null stands for the
    // window.
    SDL_Texture* target = SDL_GetRenderTarget(renderer_);
    std::vector<uint8_t> before(static_cast<size_t>(pitch) * box.h);
    std::vector<uint8_t> after(before.size());
    SDL_RenderReadPixels(renderer_, &box, SDL_PIXELFORMAT_RGBA32, before.data(), pitch);
    // Draw over a copy of what is there, then keep only the channels the mask allows.
    SDL_SetRenderTarget(renderer_, scratch_);
    SDL_UpdateTexture(staging_, &origin, before.data(), pitch);
    SDL_RenderCopy(renderer_, staging_, &origin, &box);
    submit(texture, blend);
    SDL_RenderReadPixels(renderer_, &box, SDL_PIXELFORMAT_RGBA32, after.data(), pitch);
    const bool allowed[4] = {mask.r, mask.g, mask.b, mask.a};
    // RGBA32 stores the bytes as r, g, b, a in memory, so i % 4 is the channel. With only red
    // allowed, bytes 1, 2 and 3 of each pixel return to their old values.
    for (size_t i = 0; i < after.size(); ++i)
        if (!allowed[i % 4]) after[i] = before[i];
    SDL_SetRenderTarget(renderer_, target);
    SDL_UpdateTexture(staging_, &origin, after.data(), pitch);
    SDL_RenderCopy(renderer_, staging_, &origin, &box);
}

void SdlRenderer::appendVertex(const Vertex& v) {
    batchXY_.push_back(v.position.x);
    batchXY_.push_back(v.position.y);
    batchColor_.push_back(v.color);
    batchUV_.push_back(v.texCoord.x);
    batchUV_.push_back(v.texCoord.y);
}

// Kept well below the sizes that break SDL 2.26 (a full-window quad of a window-sized texture):
// the triangle's area in pixels times the texture's larger side.
bool SdlRenderer::needsCut(const Vertex& a, const Vertex& b, const Vertex& c, int texSize) {
    // For a 1024 texture the limit is 32768 pixels of area. Half of a 1024 x 768 quad has 393216,
    // so it is cut; a 256 x 256 right triangle has exactly 32768 and stays whole.
    constexpr double kLimit = 1 << 25;
    const double area =
        std::abs((double(b.position.x) - a.position.x) * (double(c.position.y) - a.position.y) -
                 (double(c.position.x) - a.position.x) * (double(b.position.y) - a.position.y)) /
        2;
    return area * texSize > kLimit;
}

// Cuts a triangle at its edge midpoints into four of a quarter of the area each, until they are
// small enough. 393216 pixels with a 1024 texture become 98304, then 24576, so two levels and 16
// triangles do. The depth limit bounds the recursion for huge input.
void SdlRenderer::appendSplit(const Vertex& a, const Vertex& b, const Vertex& c, int texSize,
                              int depth) {
    if (depth >= 10 || !needsCut(a, b, c, texSize)) {
        // Taken before the vertices are added, as the indices must point at the three that follow.
        const int base = static_cast<int>(batchColor_.size());
        appendVertex(a);
        appendVertex(b);
        appendVertex(c);
        batchIndices_.insert(batchIndices_.end(), {base, base + 1, base + 2});
        return;
    }
    auto mid = [](const Vertex& p, const Vertex& q) {
        // The sum is an int, so it cannot overflow a byte, and halves round up: 10 and 11 give 11.
        // The order of the two ends does not matter, so triangles sharing an edge get the same
        // midpoint.
        auto avg = [](uint8_t x, uint8_t y) { return static_cast<uint8_t>((x + y + 1) / 2); };
        return Vertex{(p.position + q.position) / 2,
                      (p.texCoord + q.texCoord) / 2,
                      {avg(p.color.r, q.color.r), avg(p.color.g, q.color.g),
                       avg(p.color.b, q.color.b), avg(p.color.a, q.color.a)}};
    };
    const Vertex ab = mid(a, b), bc = mid(b, c), ca = mid(c, a);
    appendSplit(a, ab, ca, texSize, depth + 1);
    appendSplit(ab, b, bc, texSize, depth + 1);
    appendSplit(ca, bc, c, texSize, depth + 1);
    appendSplit(ab, bc, ca, texSize, depth + 1);
}

// Walks the commands in drawing order and starts a new batch when the texture, the blend or a mask
// requires it. Queued textures must stay alive until this returns, since batches hold only
// pointers to them.
void SdlRenderer::endFrame() {
    if (!renderer_) {
        clearQueue();
        return;
    }
    // The design surface fills the viewport: all of the output unless the host letterboxes.
    SDL_Rect viewport{};
    SDL_RenderGetViewport(renderer_, &viewport);
    const int ow = viewport.w, oh = viewport.h;
    const float sx = static_cast<float>(ow) / designSize_.width;
    const float sy = static_cast<float>(oh) / designSize_.height;
    const float top = designSize_.height;
    const Texture* batchTexture = nullptr;
    BlendFunc batchBlend;
    const std::vector<Vertex>& verts = vertices();
    const std::vector<uint16_t>& idx = indices();
    for (const RenderCommand* cmd : drawingOrder()) {
        const Texture* tex = cmd->texture;
        const bool masked = !cmd->mask.all();
        // The pending batch must be drawn before a masked command, both to keep the order and
        // because drawMasked() reads back what lies underneath.
        if (!batchIndices_.empty() && (masked || tex != batchTexture || cmd->blend != batchBlend))
            submit(batchTexture, batchBlend);
        batchTexture = tex;
        batchBlend = cmd->blend;
        auto place = [&](const Vertex& v) {
            // Flips y, as SDL counts from the top. With a 2048 x 1536 viewport and a 1024 x 768
            // design, the point (100, 700) lands at (200, 136).
            return Vertex{{v.position.x * sx, (top - v.position.y) * sy}, v.texCoord, v.color};
        };
        const int texSize = tex ? std::max(tex->getPixelsWide(), tex->getPixelsHigh()) : 0;
        bool cut = false;
        if (tex && softwareSdl_) {
            // One large triangle is enough to send the whole command through appendSplit(), which
            // leaves the small ones whole. The i + 2 bound skips an incomplete triangle at the
            // end.
            for (uint32_t i = 0; i + 2 < cmd->indexCount && !cut; i += 3) {
                const uint16_t* t = idx.data() + cmd->firstIndex + i;
                cut = needsCut(place(verts[cmd->firstVertex + t[0]]),
                               place(verts[cmd->firstVertex + t[1]]),
                               place(verts[cmd->firstVertex + t[2]]), texSize);
            }
        }
        if (cut) {
            // SDL's own software triangles overflow on large textured ones: cut them smaller.
            for (uint32_t i = 0; i + 2 < cmd->indexCount; i += 3) {
                const uint16_t* t = idx.data() + cmd->firstIndex + i;
                appendSplit(place(verts[cmd->firstVertex + t[0]]),
                            place(verts[cmd->firstVertex + t[1]]),
                            place(verts[cmd->firstVertex + t[2]]), texSize, 0);
            }
        } else {
            const int base = static_cast<int>(batchColor_.size());
            for (uint32_t i = 0; i < cmd->vertexCount; ++i)
                appendVertex(place(verts[cmd->firstVertex + i]));
            // A command's indices count from its own first vertex, so they are moved by where its
            // vertices start in the batch: index 2 with 40 vertices already there becomes 42.
            for (uint32_t i = 0; i < cmd->indexCount; ++i)
                batchIndices_.push_back(base + idx[cmd->firstIndex + i]);
        }
        if (masked) drawMasked(tex, cmd->blend, cmd->mask);
    }
    // Draws the last batch; after a masked command there is nothing left and it does nothing. The
    // queue is cleared only afterwards, because verts and idx refer to it.
    submit(batchTexture, batchBlend);
    clearQueue();
    dropUnusedUploads();
}

void SdlRenderer::dropUnusedUploads() {
    constexpr uint64_t kKeepFrames = 300;
    // Looks through the maps only on every 60th frame. An upload last used in frame 100 survives
    // the look at 360, as 400 is not below it, and goes at 420.
    if (frame_ % 60 != 0) return;
    for (auto* map : {&uploads_, &straightUploads_}) {
        for (auto it = map->begin(); it != map->end();) {
            if (it->second.lastUsedFrame + kKeepFrames < frame_) {
                SDL_DestroyTexture(it->second.texture);
                // erase() returns the next entry, so the loop must not step again here.
                it = map->erase(it);
            } else {
                ++it;
            }
        }
    }
}

void SdlRenderer::present() {
    if (renderer_) SDL_RenderPresent(renderer_);
}

// Call it after endFrame() and before present(), since SDL does not keep the back buffer's
// contents once it has been presented.
Image SdlRenderer::capture() {
    Image img;
    if (!renderer_) return img;
    // The picture is the viewport (reading back is relative to it).
    SDL_Rect viewport{};
    SDL_RenderGetViewport(renderer_, &viewport);
    const int w = viewport.w, h = viewport.h;
    if (w <= 0 || h <= 0) return img;
    img.rgba.resize(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, img.rgba.data(), w * 4) !=
        0) {
        logError("render", "cannot read the frame back: %s", SDL_GetError());
        // A fresh image keeps a partly filled buffer from reaching the caller.
        return Image{};
    }
    img.width = w;
    img.height = h;
    return img;
}

bool SdlRenderer::savePng(const std::string& path) {
    Image img = capture();
    // This text is logged when the capture is empty, because the file is then not attempted and
    // nothing replaces it.
    std::string reason = "nothing drawn";
    if (img.empty() || !engine::savePng(img, path, reason)) {
        logError("render", "cannot save the image \"%s\": %s", path.c_str(), reason.c_str());
        return false;
    }
    return true;
}

}  // namespace engine
