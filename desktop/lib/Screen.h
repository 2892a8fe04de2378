// Where the director draws: the headless canvas or the window.
#pragma once

#include <string>

#include "engine/base/Math.h"

namespace engine {
class Renderer;
}

namespace desktop {

class Screen {
  public:
    virtual ~Screen() = default;
    /// The renderer the director draws each frame with (owned by the screen); null when
    /// nothing is drawn.
    virtual engine::Renderer* renderer() = 0;
    /// Shows the frame just drawn (a window presents it; headless does nothing).
    virtual void present() {}
    /// Writes the frame last drawn as a PNG of the screen's size; false with the reason.
    virtual bool savePng(const std::string& path, std::string& error) = 0;
    /// The picture's size in pixels.
    virtual engine::Size pixelSize() const = 0;
};

}  // namespace desktop
