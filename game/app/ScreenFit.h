// The fitting factors that turn design-space values (1024 x 768, origin bottom-left) into
// window values: a design point (X, Y) goes to (X * fx, Y * fy), a sprite filling the screen
// gets scale (fx, fy), and m = (fx + fy) / 2 is the one uniform scale.
//
// Launch sets the design resolution with exact fit, so the window is 1024 x 768 and both
// factors are 1; scenes still apply them, computed from the window size each time.
#pragma once

#include "engine/base/Math.h"

struct FitFactors {
    float fx = 1;
    float fy = 1;
    /// The uniform scale m.
    float mean() const { return (fx + fy) / 2; }
};

/// fx = width / (768 if width < height, else 1024); fy = height / (768 if width > height,
/// else 1024).
FitFactors fitFactors(engine::Size window);
/// The factors for the director's current window size.
FitFactors currentFitFactors();
