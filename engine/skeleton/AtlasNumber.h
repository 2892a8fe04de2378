// How an atlas file writes its numbers, and which ones it may write.
//
// Atlas values ("xy: 2, 148", "size: 33, 96", "index: -1") are whole numbers; an empty element
// reads as 0 and a fraction is cut. A value past kMaxAtlasNumber is refused: no page is that
// large, and the reader adds positions and sizes, which must never overflow. The asset checker
// applies the same rule, so what it passes the game reads.
//
// Header only, with no dependencies: the asset tools use it without linking the engine.
#pragma once

#include <cmath>
#include <optional>
#include <string_view>

#include "engine/base/RealChars.h"

namespace engine {

/// The largest magnitude of an atlas value: 2^24, so sums of two stay far inside an int and
/// every value is exact as a float.
constexpr int kMaxAtlasNumber = 1 << 24;

/// Why an atlas value is refused, or nullptr; `out` receives the value.
inline const char* readAtlasNumber(std::string_view v, int& out) {
    out = 0;
    if (v.empty()) return nullptr;
    double d = 0;
    const std::errc ec = readReal(v, d);
    if (ec == std::errc::result_out_of_range) return "is out of range";
    if (ec != std::errc() || !std::isfinite(d)) return "is not a number";
    if (std::fabs(d) > kMaxAtlasNumber) return "is out of range";
    out = static_cast<int>(d);
    return nullptr;
}

}  // namespace engine
