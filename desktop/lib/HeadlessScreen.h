// The screen of headless runs: the frame is drawn in memory at the design size (1024 x 768).
#pragma once

#include <memory>

#include "desktop/lib/Screen.h"

namespace desktop {

/// A screen in memory of `width` x `height` pixels.
std::unique_ptr<Screen> makeHeadlessScreen(int width, int height);

}  // namespace desktop
