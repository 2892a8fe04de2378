// The screen of headless runs: the frame is drawn in memory at the design size (1024 x 768).
#pragma once

#include <memory>
#include <string>

#include "desktop/lib/Screen.h"

namespace engine {
class SoftwareRenderer;
}

namespace desktop {

/// A screen in memory of `width` x `height` pixels.
std::unique_ptr<Screen> makeHeadlessScreen(int width, int height);

/// Writes a software renderer's canvas as an opaque PNG, as a screen shows it; false with the
/// reason in `error`.
bool saveCanvasPng(const engine::SoftwareRenderer& renderer, const std::string& path,
                   std::string& error);

}  // namespace desktop
