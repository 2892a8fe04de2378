// The placeholder looks an image row can ask for ("look=tree", "look=button" ...).
//
// A look paints into a box of a canvas, so looks can nest (a button draws its symbol with the
// look of the same name). Unknown look names are reported, never guessed.
#pragma once

#include <functional>
#include <string>

#include "tools/assets/Canvas.h"
#include "tools/assets/Manifest.h"

namespace assetkit {

struct Box {
    float x = 0, y = 0, w = 0, h = 0;
    float u(float f) const { return x + f * w; }  ///< x at fraction f of the width
    float v(float f) const { return y + f * h; }  ///< y at fraction f of the height (from the top)
    float s() const { return std::min(w, h); }
    Box inset(float fx0, float fy0, float fx1, float fy1) const {
        return {u(fx0), v(fy0), (fx1 - fx0) * w, (fy1 - fy0) * h};
    }
};

/// What a look may use besides its box.
struct Style {
    Rgba colour{0.6f, 0.6f, 0.6f, 1};
    Rgba colour2{1, 1, 1, 1};
    std::string variant;
    std::string symbol;
    const Asset* asset = nullptr;  ///< the row, for look-specific geometry; may be null
    /// Draws text centred in a box (the image writer provides it; may be empty).
    std::function<void(Box, const std::string&, Rgba)> text;
};

/// True when `look` is known.
bool isLook(const std::string& look);
/// Paints `look` into `box`. Returns false (with a reason) for an unknown look or bad geometry.
bool drawLook(Painter& p, Box box, const std::string& look, const Style& style, std::string& error);

}  // namespace assetkit
