/*
 * Turns number text into integers and doubles, narrows wide numbers by clamping, and formats
 * numbers back to text. Both parsers run the same steps: trim() cuts blanks from both ends,
 * stripPlus() removes one leading '+', and a conversion must then succeed or the result is empty.
 * The narrowing functions hold no state and never fail, except that realToInt64() gives nothing
 * for NaN.
 */
#include "engine/data/NumberText.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "engine/base/RealChars.h"

namespace engine {
namespace {

std::string_view trim(std::string_view s) {
    auto space = [](char c) {
        return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
    };
    while (!s.empty() && space(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && space(s.back()))
        s.remove_suffix(1);
    return s;
}

/// Drops a leading '+' (from_chars accepts only '-'); refuses "+-1".
bool stripPlus(std::string_view& s) {
    if (!s.empty() && s.front() == '+') {
        s.remove_prefix(1);
        if (!s.empty() && s.front() == '-') return false;
    }
    return true;
}

}  // namespace

std::optional<int64_t> parseInteger(std::string_view text) {
    std::string_view s = trim(text);
    if (!stripPlus(s) || s.empty()) return std::nullopt;
    int64_t v = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v, 10);
    // Stopping early counts as failure, so "12abc" is refused. So is overflow:
    // "9223372036854775808" gives nothing here, which lets a caller retry with parseReal().
    if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
    return v;
}

std::optional<double> parseReal(std::string_view text) {
    std::string_view s = trim(text);
    if (!stripPlus(s) || s.empty()) return std::nullopt;
    // from_chars also reads "inf", "nan" and hex floats with a prefix-less form; plist and
    // stored numbers are plain decimals, so anything with letters other than an exponent
    // is refused up front.
    for (char c : s) {
        bool ok =
            (c >= '0' && c <= '9') || c == '.' || c == '-' || c == '+' || c == 'e' || c == 'E';
        if (!ok) return std::nullopt;
    }
    double v = 0;
    if (readReal(s, v) != std::errc() || !std::isfinite(v)) return std::nullopt;
    return v;
}

std::optional<int64_t> realToInt64(double v) {
    if (std::isnan(v)) return std::nullopt;
    // 2^63 is exactly representable; anything at or past it clamps.
    constexpr double kLimit = 9223372036854775808.0;
    // The bound must be >=, because casting 2^63 itself to int64_t is undefined behaviour.
    if (v >= kLimit) return std::numeric_limits<int64_t>::max();
    // Strictly less, since -2^63 is the smallest int64_t and converts exactly.
    if (v < -kLimit) return std::numeric_limits<int64_t>::min();
    return static_cast<int64_t>(v);
}

int clampToInt(int64_t v) {
    if (v > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (v < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(v);
}

float clampToFloat(double v) {
    constexpr double kMax = std::numeric_limits<float>::max();
    if (std::isnan(v)) return std::numeric_limits<float>::quiet_NaN();
    // Infinity is caught here as well, so the result is finite for every input but NaN.
    if (v > kMax) return std::numeric_limits<float>::max();
    if (v < -kMax) return -std::numeric_limits<float>::max();
    return static_cast<float>(v);
}

std::string formatReal(double v) {
    return writeReal(v);
}

std::string formatFloat(float v) {
    return writeFloat(v);
}

}  // namespace engine
