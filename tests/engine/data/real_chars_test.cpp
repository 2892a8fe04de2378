// The C-library forms of reading and writing reals (the browser edition's) against the
// standard library's from_chars and to_chars, which the desktop build uses.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>

#include "engine/base/RealChars.h"

namespace {

// With no format or precision, to_chars gives the shortest text that reads back as the same value.
// It adds no terminating NUL, so the string is cut at the returned end.
std::string standardWrite(double v) {
    char buf[64];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, end);
}

// Needs its own overload: 0.1f widened to double would be written as 0.10000000149011612 instead
// of 0.1.
std::string standardWrite(float v) {
    char buf[64];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, end);
}

double doubleFromBits(uint64_t bits) {
    double d = 0;
    std::memcpy(&d, &bits, sizeof d);
    return d;
}

TEST(RealChars, WritesAsToCharsDoes) {
    // Covers the sign of -0.0, the smallest subnormal and the largest double, and both layouts:
    // to_chars takes the shorter one, so 100.0 is 100 but 1e20 is 1e+20.
    const double table[] = {0.0,
                            -0.0,
                            1.0,
                            -1.0,
                            0.1,
                            100.0,
                            1e20,
                            1e21,
                            1e-5,
                            1e-7,
                            123456789.0,
                            0.5,
                            2.5e-308,
                            5e-324,
                            1.7976931348623157e308,
                            3.14159,
                            1e100,
                            -2.75e-3,
                            1e15,
                            1e16,
                            1e17,
                            123.456,
                            1234567890123456789.0};
    for (double v : table)
        EXPECT_EQ(engine::detail::writeRealWithC(v), standardWrite(v)) << v;
    const float floats[] = {0.0f,          1.0f,   0.1f, 100.0f,     1e20f,
                            3.4028235e38f, 1e-45f, 0.3f, 16777216.0f};
    for (float v : floats)
        EXPECT_EQ(engine::detail::writeFloatWithC(v), standardWrite(v)) << v;
    // A fixed walk over the bit patterns of finite doubles and floats.
    uint64_t x = 0x9E3779B97F4A7C15ull;
    for (int i = 0; i < 5000; ++i) {
        x = x * 6364136223846793005ull + 1442695040888963407ull;
        const double d = doubleFromBits(x);
        // A random bit pattern can be an infinity or a NaN, and those are left out of the
        // comparison.
        if (std::isfinite(d)) {
            ASSERT_EQ(engine::detail::writeRealWithC(d), standardWrite(d)) << d;
        }
        // The shift leaves 53 bits, which a double holds exactly, and the scaling gives values
        // from 0 to 8192. Only the cast to float rounds, and the result is always finite.
        const float f = static_cast<float>(static_cast<double>(x >> 11) * 0x1p-40);
        ASSERT_EQ(engine::detail::writeFloatWithC(f), standardWrite(f)) << f;
    }
}

TEST(RealChars, ReadsAsFromCharsDoes) {
    // Includes forms that strtod takes but from_chars refuses, such as a leading plus or space.
    const char* texts[] = {"0",      "-0",    "1",         "1.5",    ".5",     "5.",
                           "1e3",    "1E-3",  "-2.5e+10",  "1e999",  "-1e999", "1e-400",
                           "0e-400", "inf",   "-Infinity", "nan",    "abc",    "",
                           "-",      "+1",    " 1",        "1 ",     "1e",     "1e+",
                           "0x10",   "1.2.3", "--1",       "1e-310", "12abc",  "."};
    for (const char* text : texts) {
        const std::string_view s(text);
        double want = -7, got = -7;
        auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), want);
        std::errc expected = ec;
        // from_chars succeeds on a prefix: for "12abc" it reads 12 and stops at the a. The reader
        // under test must use up the whole text, so leftovers count as invalid here, while range
        // errors such as 1e999 keep their own code.
        if (ec == std::errc() && end != s.data() + s.size()) expected = std::errc::invalid_argument;
        const std::errc actual = engine::detail::readRealWithC(s, got);
        EXPECT_EQ(static_cast<int>(actual), static_cast<int>(expected)) << '"' << text << '"';
        if (expected == std::errc() && actual == std::errc()) {
            // A NaN is unequal even to itself, so EXPECT_EQ would fail on a correct reading.
            if (std::isnan(want))
                EXPECT_TRUE(std::isnan(got)) << text;
            else
                EXPECT_EQ(got, want) << text;
        }
    }
}

}  // namespace
