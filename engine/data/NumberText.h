// Locale-independent parsing of numbers written as text (plist elements, stored values).
//
// Both parsers take the whole text, allow surrounding whitespace and a leading '+' or '-',
// and refuse anything else (trailing junk, hex, "inf", "nan"), so a value is either read
// exactly or not at all. The formatters write the shortest text that reads back to the same
// value.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

std::optional<int64_t> parseInteger(std::string_view text);
/// A finite decimal number, with optional fraction and exponent.
std::optional<double> parseReal(std::string_view text);

/// Converts with truncation toward zero, clamped to the target's range; NaN gives nothing.
std::optional<int64_t> realToInt64(double v);
int clampToInt(int64_t v);
/// Clamped to +-FLT_MAX so an oversized value stays finite.
float clampToFloat(double v);

std::string formatReal(double v);
std::string formatFloat(float v);

}  // namespace engine
