/*
 * Draws nodes into an off-screen target and copies the result into a texture that a child sprite
 * shows. begin() opens a stretch of drawing, render() visits nodes with the target's renderer, and
 * end() flushes and publishes the pixels. Until then the texture keeps its earlier picture, while
 * readPixels() and saveToFile() go to the target itself.
 */
#include "engine/media/RenderTexture.h"

#include <algorithm>

#include "engine/base/Log.h"

namespace engine {
namespace {
constexpr int kMaxSide = 8192;

Color4B premultipliedBytes(const Color4F& c) {
    const float a = std::clamp(c.a, 0.0f, 1.0f);
    // Half-transparent {1, 0.5, 0, 0.5} is stored as {0.5, 0.25, 0, 0.5}, the form the target's
    // pixels have after blending.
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
    target_ = makeRenderTarget(width, height);
    texture_ = Texture::createBlank(width, height, "RenderTexture", true);
    sprite_ = Sprite::createWithTexture(texture_);
    setAnchorPoint({0.5f, 0.5f});
    setContentSize(Size(static_cast<float>(width), static_cast<float>(height)));
    sprite_->setPosition(width / 2.0f, height / 2.0f);
    addChild(sprite_);
    return true;
}

void RenderTexture::begin() {
    target_->discardPending();
    target_->setChannelMask({});
    drawing_ = true;
}

void RenderTexture::beginWithClear(const Color4F& color) {
    begin();
    target_->fill(premultipliedBytes(color));
}

void RenderTexture::clear(const Color4F& color) {
    // Draws still queued must go first, or they would land on top of the fill at the next flush.
    target_->discardPending();
    target_->fill(premultipliedBytes(color));
    // Between begin and end the texture waits for end(); outside, nothing else would carry the
    // fill over to it.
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
    // The visit starts at the node itself, so what it would inherit on the way down the tree is
    // rebuilt from its parent. A node without a parent gets the default state.
    VisitState parent;
    if (Node* p = node->getParent()) {
        parent.world = p->getNodeToWorldTransform();
        parent.opacity = p->getDisplayedOpacity() / 255.0f;
        parent.color = Color4F(p->getDisplayedColor());
    }
    node->visit(target_->renderer(), parent);
}

void RenderTexture::setColorMask(const ColorMask& mask) {
    target_->setChannelMask(mask);
}

std::vector<uint8_t> RenderTexture::readPixels(int x, int y, int width, int height) {
    if (width <= 0 || height <= 0) return {};
    if (width > kMaxSide || height > kMaxSide) return {};
    target_->flush();
    return target_->readPixels(x, y, width, height);
}

void RenderTexture::end() {
    if (!drawing_) return;
    target_->flush();
    target_->setChannelMask({});
    drawing_ = false;
    publish();
}

void RenderTexture::publish() {
    texture_->setPixels(target_->bytes());
}

bool RenderTexture::saveToFile(const std::string& path) {
    if (drawing_) target_->flush();
    return target_->savePng(path);
}

}  // namespace engine
