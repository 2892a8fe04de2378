/*
 * Keeps the latest frame times in a ring and, when switched on, turns them into plain quads handed
 * to the wrapped renderer just before its own endFrame, so they belong to the same frame.
 */
#include "desktop/lib/FrameTimeOverlay.h"

#include <algorithm>
#include <limits>

namespace desktop {
namespace {

// In design units (the window stretches them): 2 units a bar, 1 unit per 0.5 ms, 60 high.
constexpr float kLeft = 8, kTop = 760, kBarWidth = 2, kHeight = 60;
// A 60 Hz frame (16.7 ms) stands about 33 units high; bars reach the 60-unit cap at 30 ms.
constexpr double kUnitsPerSecond = 2000;
constexpr double kSlowFrame = 1.0 / 55;
// Above anything a scene draws.
constexpr float kOnTop = std::numeric_limits<float>::max();

}  // namespace

void FrameTimeOverlay::addFrameTime(double seconds) {
    times_[next_] = seconds;
    next_ = (next_ + 1) % times_.size();
    count_ = std::min(count_ + 1, times_.size());
}

double FrameTimeOverlay::averageFrameTime() const {
    double sum = 0;
    // Until the ring is full the filled slots are 0 to count_ - 1, and a sum needs no order.
    for (size_t i = 0; i < count_; ++i)
        sum += times_[i];
    return count_ ? sum / static_cast<double>(count_) : 0;
}

void FrameTimeOverlay::bar(float x, float y, float w, float h, engine::Color4B color) {
    const engine::Vec2 corners[4] = {{x, y}, {x + w, y}, {x, y + h}, {x + w, y + h}};
    target_.addQuad(nullptr, corners, 0, 0, 1, 1, color, engine::BlendFunc::alphaNonPremultiplied(),
                    {}, kOnTop);
}

void FrameTimeOverlay::endFrame() {
    if (on_) {
        const float bottom = kTop - kHeight;
        bar(kLeft, bottom, kBarWidth * static_cast<float>(times_.size()), kHeight, {0, 0, 0, 160});
        for (size_t i = 0; i < count_; ++i) {
            // Oldest first: with 3 noted, next_ is 3 and i = 0 reads slot 0; once full, it reads
            // next_ itself. Adding the size before subtracting keeps the unsigned index from
            // wrapping below zero.
            const double t = times_[(next_ + times_.size() - count_ + i) % times_.size()];
            const float h = std::min(kHeight, static_cast<float>(t * kUnitsPerSecond));
            const bool slow = t > kSlowFrame;
            bar(kLeft + kBarWidth * static_cast<float>(i), bottom, kBarWidth, h,
                slow ? engine::Color4B{230, 80, 80, 255} : engine::Color4B{80, 220, 80, 255});
        }
        const float target = bottom + static_cast<float>(kUnitsPerSecond / 60);
        bar(kLeft, target, kBarWidth * static_cast<float>(times_.size()), 1, {255, 255, 255, 200});
    }
    target_.endFrame();
}

}  // namespace desktop
