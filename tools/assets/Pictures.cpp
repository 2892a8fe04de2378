/*
 * Paints four outdoor scenes as pure functions from a point to an opaque colour. Each scene tests
 * its shapes from front to back and returns at the first hit, so the order of the tests is the
 * layering, and moving one changes what covers what. A gradient at the end catches points that no
 * shape claimed. The public lookup clamps the point before choosing a scene, so the scenes can
 * rely on both coordinates lying in 0 to 1.
 */
#include "tools/assets/Pictures.h"

#include <algorithm>
#include <cmath>

namespace assetkit {

namespace {

// Shapes in picture space; the picture is about 5:3, so circles are stretched by kAspect.
constexpr float kAspect = 1.66f;

bool inCircle(float u, float v, float cu, float cv, float r) {
    float du = (u - cu) * kAspect, dv = v - cv;
    return du * du + dv * dv < r * r;
}
bool inEllipse(float u, float v, float cu, float cv, float ru, float rv) {
    float du = (u - cu) / ru, dv = (v - cv) / rv;
    return du * du + dv * dv < 1;
}
// `t` falls from 1 at the base to 0 at the tip: with base 0.38, top 0.58 and half width 0.12, v =
// 0.48 gives t = 0.5 and a half width of 0.06. `top` must lie above `base`.
bool inTriangle(float u, float v, float cu, float base, float halfWidth, float top) {
    if (v < base || v > top) return false;
    float t = (top - v) / (top - base);
    return std::abs(u - cu) < halfWidth * t;
}
Rgba hex(unsigned v) {
    return {((v >> 16) & 255) / 255.0f, ((v >> 8) & 255) / 255.0f, (v & 255) / 255.0f, 1};
}
Rgba sky(float v, unsigned top, unsigned bottom) {
    return mix(hex(bottom), hex(top), v);
}

Rgba nature(float u, float v) {
    if (inCircle(u, v, 0.84f, 0.86f, 0.08f)) return hex(0xffd23c);
    // The skyline waves between v = 0.5 and 0.6. Every point above it returns here, so shapes
    // tested later show only below it.
    if (v > 0.55f + 0.05f * std::sin(u * 9)) {
        if (inEllipse(u, v, 0.3f, 0.85f, 0.09f, 0.05f) ||
            inEllipse(u, v, 0.36f, 0.87f, 0.07f, 0.05f))
            return hex(0xffffff);
        return sky(v, 0x4aa8f0, 0xbfe6ff);
    }
    for (float tu : {0.12f, 0.62f, 0.92f}) {
        if (inCircle(u, v, tu, 0.66f, 0.08f)) return hex(0x2e8b3a);
        if (std::abs(u - tu) < 0.012f && v > 0.45f && v < 0.62f) return hex(0x8a5a32);
    }
    if (inEllipse(u, v, 0.5f, 0.28f, 0.18f, 0.1f)) return hex(0x3a9ee6);
    // Nine dots from u = 0.08 to 0.92, their heights cycling through 0.1, 0.16 and 0.22.
    for (int i = 0; i < 9; ++i)
        if (inCircle(u, v, 0.08f + i * 0.105f, 0.1f + 0.06f * (i % 3), 0.018f))
            return hex(i % 2 ? 0xff6fb8 : 0xffd23c);
    return mix(hex(0x4caf50), hex(0x8ad860), v / 0.6f);
}

Rgba beach(float u, float v) {
    if (inCircle(u, v, 0.2f, 0.85f, 0.08f)) return hex(0xffc820);
    if (v > 0.62f) return sky(v, 0x3a9ef0, 0xcfeeff);
    if (v > 0.42f + 0.015f * std::sin(u * 30))
        return mix(hex(0x1a6ab0), hex(0x3aa0e6), (v - 0.42f) / 0.2f);
    if (inTriangle(u, v, 0.66f, 0.38f, 0.12f, 0.58f)) return hex(0xe04a4a);
    if (std::abs(u - 0.66f) < 0.006f && v > 0.15f && v < 0.4f) return hex(0x8a5a32);
    if (std::abs(u - 0.88f + (v - 0.1f) * 0.1f) < 0.012f && v > 0.1f && v < 0.55f)
        return hex(0xa06a30);
    if (inEllipse(u, v, 0.89f, 0.57f, 0.09f, 0.04f)) return hex(0x3f9f3a);
    if (inCircle(u, v, 0.3f, 0.15f, 0.05f)) return hex(0xff7a3d);
    return mix(hex(0xe8c880), hex(0xf4dc9a), v / 0.42f);
}

Rgba farm(float u, float v) {
    if (inCircle(u, v, 0.8f, 0.87f, 0.07f)) return hex(0xffd23c);
    if (v > 0.6f) return sky(v, 0x5ab4ff, 0xd8f1ff);
    if (inTriangle(u, v, 0.25f, 0.52f, 0.14f, 0.68f)) return hex(0x8a2a20);
    if (u > 0.13f && u < 0.37f && v > 0.3f && v < 0.52f) {
        if (u > 0.21f && u < 0.29f && v < 0.44f) return hex(0xf4e0c0);
        return hex(0xc8342a);
    }
    if (u > 0.5f && v < 0.45f) {
        // Each light and dark pair is 1/14, about 0.071, high, with the light stripe in its lower
        // half.
        float row = std::fmod(v * 14, 1.0f);
        return row < 0.5f ? hex(0xe8c040) : hex(0xb89030);
    }
    if (v > 0.45f) return hex(0x8ad860);
    return mix(hex(0x5aa83c), hex(0x7cc850), v / 0.45f);
}

Rgba snow(float u, float v) {
    if (v > 0.55f + 0.06f * std::sin(u * 7 + 1)) {
        if (inCircle(u, v, 0.15f, 0.85f, 0.06f)) return hex(0xfff0a0);
        return sky(v, 0x9ac8f0, 0xe8f4ff);
    }
    for (float tu : {0.08f, 0.2f, 0.86f}) {
        if (inTriangle(u, v, tu, 0.45f, 0.05f, 0.75f)) return hex(0x2a6a4a);
        if (std::abs(u - tu) < 0.008f && v > 0.4f && v < 0.45f) return hex(0x6a4a2a);
    }
    if (inCircle(u, v, 0.55f, 0.2f, 0.1f)) return hex(0xffffff);
    if (inCircle(u, v, 0.55f, 0.36f, 0.07f)) {
        if (inCircle(u, v, 0.535f, 0.38f, 0.01f) || inCircle(u, v, 0.565f, 0.38f, 0.01f))
            return hex(0x202020);
        return hex(0xfafafa);
    }
    if (inTriangle(u, v, 0.55f, 0.32f, 0.02f, 0.36f)) return hex(0xff7a1a);
    if (u > 0.68f && u < 0.8f && v > 0.3f && v < 0.45f) return hex(0xd0604a);
    if (inTriangle(u, v, 0.74f, 0.45f, 0.08f, 0.58f)) return hex(0xf8fcff);
    return mix(hex(0xd8e8f8), hex(0xf4f8ff), v / 0.6f);
}

}  // namespace

bool isPicture(std::string_view name) {
    return name == "nature" || name == "beach" || name == "farm" || name == "snow";
}

// An unknown name is painted as nature, so a caller that must reject it has to ask `isPicture`
// first.
Rgba pictureColour(std::string_view name, float u, float v) {
    u = std::clamp(u, 0.0f, 1.0f);
    v = std::clamp(v, 0.0f, 1.0f);
    if (name == "beach") return beach(u, v);
    if (name == "farm") return farm(u, v);
    if (name == "snow") return snow(u, v);
    return nature(u, v);
}

// The weights add up to 1, so `l` stays in 0 to 1 and the grey in 0.55 to 1: black gives 0.55,
// pure red 0.685 and white 1.
Rgba greyOf(Rgba c) {
    float l = 0.3f * c.r + 0.59f * c.g + 0.11f * c.b;
    float g = 0.55f + 0.45f * l;
    return {g, g, g, 1};
}

}  // namespace assetkit
