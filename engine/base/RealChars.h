// Reading and writing real numbers as std::from_chars and std::to_chars do, on every standard
// library: the browser edition's (libc++ 14) has no floating-point forms of them.
//
//   double d; if (readReal(text, d) == std::errc()) ...   // the whole text, or an error
//   std::string s = writeReal(0.1);                       // "0.1": the shortest exact form
//
// readReal takes what from_chars takes in its general format: an optional '-', digits with an
// optional point and exponent, "inf", "infinity" or "nan" (no '+', no blanks, no hex prefix),
// and it must use the whole text. A value too large for a double, or a non-zero text that
// comes out as zero, is result_out_of_range.
// writeReal and writeFloat give the fewest digits that read back to the same value, in fixed
// or scientific notation, whichever is shorter (fixed on a tie), as the plain to_chars.
//
// Header only, with no dependencies, for the asset tools that read atlas numbers too.
#pragma once

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>
#include <string_view>
#include <system_error>
#include <type_traits>

namespace engine {
namespace detail {

/// The digits and exponent of `value` written with `digits` significant digits: "d.ddde±x".
template <typename T>
inline std::string scientific(T value, int digits) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*e", digits - 1, static_cast<double>(value));
    return buf;
}

template <typename T>
inline T readBack(const std::string& text) {
    if constexpr (std::is_same_v<T, float>) {
        return std::strtof(text.c_str(), nullptr);
    } else {
        return std::strtod(text.c_str(), nullptr);
    }
}

/// The shorter of the fixed and the scientific form of `magnitude`, whose shortest significant
/// `digits` (no point) have the decimal exponent `exponent` for their first digit, as to_chars
/// picks.
inline std::string shorterForm(bool negative, double magnitude, const std::string& digits,
                               int exponent) {
    const int n = static_cast<int>(digits.size());
    std::string sci = digits.substr(0, 1);
    if (n > 1) sci += "." + digits.substr(1);
    char exp[16];
    std::snprintf(exp, sizeof exp, "e%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
    sci += exp;

    std::string fixed;
    if (exponent < 0) {
        fixed = "0." + std::string(static_cast<size_t>(-exponent - 1), '0') + digits;
    } else if (exponent + 1 >= n) {
        // A whole number: to_chars writes its exact digits where a shorter form would pad
        // with zeros (same length, and the closest to the value).
        char whole[400];
        std::snprintf(whole, sizeof whole, "%.0f", magnitude);
        fixed = whole;
    } else {
        fixed = digits.substr(0, static_cast<size_t>(exponent + 1)) + "." +
                digits.substr(static_cast<size_t>(exponent + 1));
    }
    const std::string& pick = fixed.size() <= sci.size() ? fixed : sci;
    return negative ? "-" + pick : pick;
}

template <typename T>
inline std::string writeShortest(T value) {
    if (std::isnan(value)) return std::signbit(value) ? "-nan" : "nan";
    if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
    if (value == 0) return std::signbit(value) ? "-0" : "0";
    const bool negative = value < 0;
    const T magnitude = negative ? -value : value;
    constexpr int kMaxDigits = std::numeric_limits<T>::max_digits10;
    std::string text;
    for (int digits = 1; digits <= kMaxDigits; ++digits) {
        text = scientific(magnitude, digits);
        if (readBack<T>(text) == magnitude) break;
    }
    // text is "d[.ddd]e±x": split it into its digits and its exponent, and drop the zeros a
    // shorter form would not write.
    const size_t e = text.find('e');
    std::string digits;
    for (size_t i = 0; i < e; ++i)
        if (text[i] != '.') digits += text[i];
    while (digits.size() > 1 && digits.back() == '0')
        digits.pop_back();
    const int exponent = std::atoi(text.c_str() + e + 1);
    return shorterForm(negative, static_cast<double>(magnitude), digits, exponent);
}

inline bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

inline bool equalsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char c = a[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != b[i]) return false;
    }
    return true;
}

/// True when `s` has the shape from_chars reads: digits with an optional point (at least one
/// digit) and an optional exponent with at least one digit.
inline bool isDecimal(std::string_view s) {
    size_t i = 0, mantissaDigits = 0;
    while (i < s.size() && isDigit(s[i]))
        ++i, ++mantissaDigits;
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && isDigit(s[i]))
            ++i, ++mantissaDigits;
    }
    if (mantissaDigits == 0) return false;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        size_t j = i + 1;
        if (j < s.size() && (s[j] == '+' || s[j] == '-')) ++j;
        size_t expDigits = 0;
        while (j < s.size() && isDigit(s[j]))
            ++j, ++expDigits;
        // An exponent without digits is not part of the number; from_chars stops before it.
        if (expDigits == 0) return false;
        i = j;
    }
    return i == s.size();
}

inline bool hasNonZeroDigit(std::string_view s) {
    for (char c : s) {
        if (c == 'e' || c == 'E') return false;
        if (c >= '1' && c <= '9') return true;
    }
    return false;
}

inline std::errc readRealWithC(std::string_view text, double& out) {
    std::string_view body = text;
    const bool negative = !body.empty() && body.front() == '-';
    if (negative) body.remove_prefix(1);
    if (equalsNoCase(body, "inf") || equalsNoCase(body, "infinity")) {
        out = negative ? -std::numeric_limits<double>::infinity()
                       : std::numeric_limits<double>::infinity();
        return std::errc();
    }
    if (equalsNoCase(body, "nan")) {
        out = negative ? -std::numeric_limits<double>::quiet_NaN()
                       : std::numeric_limits<double>::quiet_NaN();
        return std::errc();
    }
    if (!isDecimal(body)) return std::errc::invalid_argument;
    const std::string copy(text);  // strtod needs the terminating NUL
    errno = 0;
    const double v = std::strtod(copy.c_str(), nullptr);
    if (errno == ERANGE && (std::isinf(v) || (v == 0 && hasNonZeroDigit(body))))
        return std::errc::result_out_of_range;
    out = v;
    return std::errc();
}

inline std::string writeRealWithC(double value) {
    return writeShortest(value);
}

inline std::string writeFloatWithC(float value) {
    return writeShortest(value);
}

}  // namespace detail

// libstdc++ declares __cpp_lib_to_chars once its floating-point forms are complete.
#if defined(__cpp_lib_to_chars)

inline std::errc readReal(std::string_view text, double& out) {
    double v = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc()) return ec;
    if (end != text.data() + text.size()) return std::errc::invalid_argument;
    out = v;
    return std::errc();
}

inline std::string writeReal(double value) {
    char buf[64];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
    return ec == std::errc() ? std::string(buf, end) : std::string("0");
}

inline std::string writeFloat(float value) {
    char buf[64];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
    return ec == std::errc() ? std::string(buf, end) : std::string("0");
}

#else

inline std::errc readReal(std::string_view text, double& out) {
    return detail::readRealWithC(text, out);
}
inline std::string writeReal(double value) {
    return detail::writeRealWithC(value);
}
inline std::string writeFloat(float value) {
    return detail::writeFloatWithC(value);
}

#endif

}  // namespace engine
