// The frame-time overlay of the window (F1): the last 120 frame times as bars in the top-left
// corner, drawn over the game's picture.
//
// It is a renderer that passes everything on to the real one and, while it is on, adds its
// bars at the end of each frame, above everything the scene drew, so it works the same on
// every backend. Screenshots switch it off while they draw.
#pragma once

#include <array>

#include "engine/render/Renderer.h"

namespace desktop {

class FrameTimeOverlay final : public engine::Renderer {
  public:
    /// Draws into `target`, which must outlive the overlay.
    explicit FrameTimeOverlay(engine::Renderer& target) : target_(target) {}

    bool isOn() const { return on_; }
    void setOn(bool on) { on_ = on; }
    /// Notes one frame's real duration.
    void addFrameTime(double seconds);
    /// The mean of the frame times noted (seconds; 0 before the first).
    double averageFrameTime() const;

    void beginFrame() override { target_.beginFrame(); }
    void endFrame() override;
    void addTriangles(const engine::Texture* texture, std::span<const engine::Vertex> vertices,
                      std::span<const uint16_t> indices, const engine::BlendFunc& blend,
                      const engine::ColorMask& mask, float globalZ) override {
        target_.addTriangles(texture, vertices, indices, blend, mask, globalZ);
    }
    void addLines(std::span<const engine::Vec2> points, const engine::Color4F& color, float width,
                  float globalZ) override {
        target_.addLines(points, color, width, globalZ);
    }

  private:
    void bar(float x, float y, float w, float h, engine::Color4B color);

    engine::Renderer& target_;
    bool on_ = false;
    std::array<double, 120> times_{};
    size_t next_ = 0;
    size_t count_ = 0;
};

}  // namespace desktop
