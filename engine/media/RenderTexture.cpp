#include "engine/media/RenderTexture.h"

#include <algorithm>

#include "engine/base/Log.h"

namespace engine {
namespace {
constexpr int kMaxSide = 8192;

Color4B premultipliedBytes(const Color4F& c) {
    const float a = std::clamp(c.a, 0.0f, 1.0f);
    return Color4F(c.r * a, c.g * a, c.b * a, a).toColor4B();
}
}  // namespace

Ptr<RenderTexture> RenderTexture::create(int width, int height) {
    if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) {
        logError("render", "a render target of %d x %d pixels cannot be made", width, height);
        return nullptr;
    }
    return createWithInit<RenderTexture>(width, height);
}

bool RenderTexture::init(int width, int height) {
    if (!Node::init()) return false;
    width_ = width;
    height_ = height;
    renderer_ = std::make_unique<SoftwareRenderer>(width, height);
    renderer_->clearCanvas({0, 0, 0, 0});
    std::vector<uint8_t> blank(static_cast<size_t>(width) * static_cast<size_t>(height) * 4, 0);
    texture_ = Texture::createFromPixels(width, height, std::move(blank), "RenderTexture", true);
    sprite_ = Sprite::createWithTexture(texture_);
    setAnchorPoint({0.5f, 0.5f});
    setContentSize(Size(static_cast<float>(width), static_cast<float>(height)));
    sprite_->setPosition(width / 2.0f, height / 2.0f);
    addChild(sprite_);
    return true;
}

void RenderTexture::begin() {
    renderer_->clearQueue();
    renderer_->setChannelMask({});
    drawing_ = true;
}

void RenderTexture::beginWithClear(const Color4F& color) {
    begin();
    renderer_->clearCanvas(premultipliedBytes(color));
}

void RenderTexture::clear(const Color4F& color) {
    renderer_->clearQueue();
    renderer_->clearCanvas(premultipliedBytes(color));
    if (!drawing_) publish();
}

void RenderTexture::render(Node* node) {
    if (!node) return;
    if (!drawing_) {
        if (!warnedOutside_)
            logWarning("render", "a node was drawn into a render target outside begin/end");
        warnedOutside_ = true;
        return;
    }
    VisitState parent;
    if (Node* p = node->getParent()) {
        parent.world = p->getNodeToWorldTransform();
        parent.opacity = p->getDisplayedOpacity() / 255.0f;
        parent.color = Color4F(p->getDisplayedColor());
    }
    node->visit(*renderer_, parent);
}

void RenderTexture::setColorMask(const ColorMask& mask) {
    renderer_->setChannelMask(mask);
}

std::vector<uint8_t> RenderTexture::readPixels(int x, int y, int width, int height) {
    if (width <= 0 || height <= 0) return {};
    if (width > kMaxSide || height > kMaxSide) return {};
    renderer_->flush();
    std::vector<uint8_t> out(static_cast<size_t>(width) * static_cast<size_t>(height) * 4, 0);
    const Canvas& c = renderer_->canvas();
    for (int row = 0; row < height; ++row) {
        const int ty = y + row;  // target row, counted from the bottom
        if (ty < 0 || ty >= height_) continue;
        const uint32_t* src = c.row(height_ - 1 - ty);
        for (int col = 0; col < width; ++col) {
            const int tx = x + col;
            if (tx < 0 || tx >= width_) continue;
            const Color4B p = unpackRGBA(src[tx]);
            uint8_t* d = &out[(static_cast<size_t>(row) * static_cast<size_t>(width) +
                               static_cast<size_t>(col)) *
                              4];
            d[0] = p.r;
            d[1] = p.g;
            d[2] = p.b;
            d[3] = p.a;
        }
    }
    return out;
}

void RenderTexture::end() {
    if (!drawing_) return;
    renderer_->flush();
    renderer_->setChannelMask({});
    drawing_ = false;
    publish();
}

void RenderTexture::publish() {
    texture_->setPixels(renderer_->canvas().toBytes());
}

bool RenderTexture::saveToFile(const std::string& path) {
    if (drawing_) renderer_->flush();
    return renderer_->savePng(path);
}

}  // namespace engine
