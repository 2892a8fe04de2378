#include "engine/render/Texture.h"

#include <algorithm>

#include "engine/render/AlphaRows.h"
#include "engine/render/ImageWorker.h"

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

/// The pending textures, oldest first, and the clock settleOverdue() advances. Never destroyed:
/// textures held by statics may outlive every other static.
struct PendingTextures {
    std::vector<const Texture*> textures;
    uint64_t clock = 0;
};
PendingTextures& pendingTextures() {
    static auto* pending = new PendingTextures;
    return *pending;
}
void forget(const Texture* t) {
    auto& list = pendingTextures().textures;
    list.erase(std::remove(list.begin(), list.end(), t), list.end());
}
}  // namespace

Texture::~Texture() {
    if (pending_) forget(this);
}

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

Ptr<Texture> Texture::createBlank(int width, int height, const std::string& name,
                                  bool premultiplied) {
    if (width <= 0 || height <= 0) return nullptr;
    Ptr<Texture> t(new Texture());
    t->width_ = width;
    t->height_ = height;
    t->blank_ = true;
    t->name_ = name;
    t->premultiplied_ = premultiplied;
    t->id_ = nextTextureId();
    return t;
}

Ptr<Texture> Texture::createPending(int width, int height, std::shared_ptr<PendingImage> job,
                                    const std::string& name, DecodeFallback fallback) {
    if (width <= 0 || height <= 0 || !job) return nullptr;
    Ptr<Texture> t(new Texture());
    t->width_ = width;
    t->height_ = height;
    t->pending_ = std::move(job);
    t->fallback_ = std::move(fallback);
    t->name_ = name;
    t->id_ = nextTextureId();
    t->pendingSince_ = pendingTextures().clock;
    pendingTextures().textures.push_back(t.get());
    return t;
}

void Texture::settle() const {
    if (pending_) {
        takePixels();
    } else if (blank_) {
        blank_ = false;
        pixels_.assign(static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4, 0);
    }
}

void Texture::takePixels() const {
    std::shared_ptr<PendingImage> job = std::move(pending_);
    pending_.reset();
    forget(this);
    job->wait();
    Image& image = job->image();
    std::string reason = job->reason();
    if (job->ok() && (image.width != width_ || image.height != height_)) {
        reason = "decoded at " + std::to_string(image.width) + "x" + std::to_string(image.height) +
                 ", not the " + std::to_string(width_) + "x" + std::to_string(height_) +
                 " its header says";
    } else if (job->ok()) {
        pixels_ = std::move(image.rgba);
        // The decoder classed the rows: the picture is opaque when every row is.
        std::vector<uint8_t>& rows = job->alphaRows();
        if (rows.size() == static_cast<size_t>(height_)) {
            opaque_ =
                std::all_of(rows.begin(), rows.end(), [](uint8_t r) { return r == kRowOpaque; });
            if (!opaque_) alphaRows_ = std::move(rows);
        } else {
            opaque_ = allOpaque(pixels_);
        }
        fallback_ = nullptr;
        return;
    }
    const size_t bytes = static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4;
    std::vector<uint8_t> instead = fallback_ ? fallback_(*this, reason) : std::vector<uint8_t>{};
    fallback_ = nullptr;
    if (instead.size() != bytes) instead.assign(bytes, 0);
    pixels_ = std::move(instead);
    opaque_ = allOpaque(pixels_);
    placeholder_ = true;
    smooth_ = false;
}

void Texture::decodeAhead(size_t count) {
    // A scene's pictures are all made in one step, and so come due together. Waiting for them
    // oldest first would leave this thread idle behind the workers' pictures while the newest
    // ones, which the workers come to last, wait for a worker: those not started yet are
    // decoded here first, newest first, while the workers finish theirs.
    const std::vector<const Texture*>& list = pendingTextures().textures;
    for (size_t i = std::min(count, list.size()); i-- > 0;)
        list[i]->pending_->run();
}

void Texture::settleOverdue() {
    PendingTextures& pending = pendingTextures();
    ++pending.clock;
    size_t overdue = 0;
    while (overdue < pending.textures.size() &&
           pending.clock - pending.textures[overdue]->pendingSince_ >= kSettleAfterSteps)
        ++overdue;
    decodeAhead(overdue);
    // Oldest first, as they were made (a damaged file is logged in that order): settling the
    // front removes it from the list.
    while (!pending.textures.empty() &&
           pending.clock - pending.textures.front()->pendingSince_ >= kSettleAfterSteps)
        pending.textures.front()->settle();
}

void Texture::settleAll() {
    PendingTextures& pending = pendingTextures();
    decodeAhead(pending.textures.size());
    while (!pending.textures.empty())
        pending.textures.front()->settle();
}

bool Texture::setPixels(std::vector<uint8_t> rgba) {
    if (!blank_) settle();  // a blank texture's zeros would only be thrown away
    if (rgba.size() != static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4) return false;
    blank_ = false;
    pixels_ = std::move(rgba);
    opaque_ = allOpaque(pixels_);
    std::vector<uint8_t>().swap(alphaRows_);  // they were the old pixels'
    ++version_;
    return true;
}

uint32_t Texture::pixelAt(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
    settle();
    const size_t i =
        (static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)) * 4;
    return (uint32_t(pixels_[i]) << 24) | (uint32_t(pixels_[i + 1]) << 16) |
           (uint32_t(pixels_[i + 2]) << 8) | uint32_t(pixels_[i + 3]);
}

}  // namespace engine
