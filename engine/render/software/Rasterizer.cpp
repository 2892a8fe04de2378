#include "engine/render/software/Rasterizer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/render/software/VectorLanes.h"

namespace engine {

namespace {

// x / 255 rounded to nearest, for x up to 255 * 255 (shifts only, which vectorise well).
FLORIMO_PIXEL_INLINE unsigned div255(unsigned x) {
    x += 128;
    return (x + (x >> 8)) >> 8;
}
// The same for x up to 2 * 255 * 255 (sums of two products).
FLORIMO_PIXEL_INLINE unsigned div255Wide(unsigned x) {
    return (x + 127) / 255;
}
FLORIMO_PIXEL_INLINE unsigned clamp255(unsigned x) {
    return x > 255 ? 255 : x;
}
FLORIMO_PIXEL_INLINE unsigned ch(uint32_t p, int i) {
    return (p >> (8 * i)) & 0xFF;
}

// Row is the nearest sampling of a span that walks one texel row at one texel per pixel (a
// sprite drawn at its own size): chosen per span, it reads the texels in order.
// NearestRow and BilinearRows are the samplings of a span that stays on one texel row (or
// between the same two) while it walks across at any rate (a sprite scaled but not turned):
// the rows, and their weight, are found once per span.
enum class Sample { None, Nearest, Bilinear, Row, NearestRow, BilinearRows };
enum class Tint { White, Opacity, Uniform, Varying };
// DstBySrcAlpha is a mask's blend (Zero, SrcAlpha): the canvas scaled by the source's alpha.
enum class Blend { Copy, OverStraight, OverPremultiplied, Add, DstBySrcAlpha, Generic };

// Texture coordinates run as 16.16 fixed point offset by kBias texels, so the integer part is
// never negative and a shift is a floor.
constexpr int64_t kBias = int64_t(1) << 20;

struct SpanParams {
    // Texture
    const uint8_t* texels = nullptr;
    // Row sampling: the span's first texel. NearestRow: the texel row under the span.
    // BilinearRows: the two texel rows under the span and the lower one's weight in 1/256.
    const uint8_t* row = nullptr;
    const uint8_t* row2 = nullptr;
    unsigned wy = 0;
    int texW = 0, texH = 0;
    const int32_t* opaqueRuns = nullptr;  // RasterTexture::opaqueRuns, for a white mask only
    int64_t u = 0, v = 0, du = 0, dv = 0;
    // Colour, 16.16 per channel (Varying) or packed (Uniform)
    int32_t c[4] = {}, dc[4] = {};
    uint32_t color = 0xFFFFFFFF;
    // Blending
    BlendFunc func;
    uint32_t keep = 0;  // channels the mask protects
};

FLORIMO_PIXEL_INLINE uint32_t texelAt(const uint8_t* t, int w, int x, int y) {
    uint32_t p;
    std::memcpy(
        &p, t + (static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 4, 4);
    return p;
}

// Samplers: texel coordinates u, v in the biased 16.16 form, texture w x h.
template <bool Clamp>
FLORIMO_PIXEL_INLINE uint32_t sampleNearest(const uint8_t* texels, int w, int h, int64_t u,
                                            int64_t v) {
    int x = static_cast<int>((u >> 16) - kBias), y = static_cast<int>((v >> 16) - kBias);
    if constexpr (Clamp) {
        x = std::clamp(x, 0, w - 1);
        y = std::clamp(y, 0, h - 1);
    }
    return texelAt(texels, w, x, y);
}

// Four texels around a sample point mixed by their weights (wx, wy in 1/256).
FLORIMO_PIXEL_INLINE uint32_t bilinearMix(uint32_t t00, uint32_t t10, uint32_t t01, uint32_t t11,
                                          unsigned wx, unsigned wy) {
    // Four weights in 1/256 that always sum to 256, so a texel-centred sample is exact.
    const unsigned w11 = (wx * wy) >> 8, w10 = wx - w11, w01 = wy - w11;
    const unsigned w00 = 256 - wx - wy + w11;
#if defined(__SSE2__)
    // The same sums as below, eight 16-bit channels at a time (no lane can exceed 255 * 256).
    const __m128i zero = _mm_setzero_si128();
    const __m128i top = _mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(t00)), zero);
    const __m128i topR = _mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(t10)), zero);
    const __m128i bot = _mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(t01)), zero);
    const __m128i botR = _mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(t11)), zero);
    __m128i sum = _mm_mullo_epi16(top, _mm_set1_epi16(static_cast<short>(w00)));
    sum = _mm_add_epi16(sum, _mm_mullo_epi16(topR, _mm_set1_epi16(static_cast<short>(w10))));
    sum = _mm_add_epi16(sum, _mm_mullo_epi16(bot, _mm_set1_epi16(static_cast<short>(w01))));
    sum = _mm_add_epi16(sum, _mm_mullo_epi16(botR, _mm_set1_epi16(static_cast<short>(w11))));
    sum = _mm_srli_epi16(sum, 8);
    return static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(sum, zero)));
#else
    constexpr uint32_t m = 0x00FF00FFu;
    const uint32_t rb =
        (((t00 & m) * w00 + (t10 & m) * w10 + (t01 & m) * w01 + (t11 & m) * w11) >> 8) & m;
    const uint32_t ga = ((((t00 >> 8) & m) * w00 + ((t10 >> 8) & m) * w10 + ((t01 >> 8) & m) * w01 +
                          ((t11 >> 8) & m) * w11)) &
                        ~m;
    return rb | ga;
#endif
}

template <bool Clamp>
FLORIMO_PIXEL_INLINE uint32_t sampleBilinear(const uint8_t* texels, int w, int h, int64_t u,
                                             int64_t v) {
    const int64_t uu = u - 32768, vv = v - 32768;  // around texel centres
    int x0 = static_cast<int>((uu >> 16) - kBias), y0 = static_cast<int>((vv >> 16) - kBias);
    const unsigned wx = static_cast<unsigned>((uu >> 8) & 0xFF);
    const unsigned wy = static_cast<unsigned>((vv >> 8) & 0xFF);
    int x1 = x0 + 1, y1 = y0 + 1;
    if constexpr (Clamp) {
        x0 = std::clamp(x0, 0, w - 1);
        x1 = std::clamp(x1, 0, w - 1);
        y0 = std::clamp(y0, 0, h - 1);
        y1 = std::clamp(y1, 0, h - 1);
    }
    return bilinearMix(texelAt(texels, w, x0, y0), texelAt(texels, w, x1, y0),
                       texelAt(texels, w, x0, y1), texelAt(texels, w, x1, y1), wx, wy);
}

// Two texel rows read straight: the same sums as sampleBilinear, inside the texture only.
FLORIMO_PIXEL_INLINE uint32_t sampleBilinearRows(const uint8_t* r0, const uint8_t* r1, unsigned wy,
                                                 int64_t u) {
    const int64_t uu = u - 32768;
    const auto x0 = static_cast<size_t>((uu >> 16) - kBias);
    const unsigned wx = static_cast<unsigned>((uu >> 8) & 0xFF);
    uint32_t t00, t10, t01, t11;
    std::memcpy(&t00, r0 + x0 * 4, 4);
    std::memcpy(&t10, r0 + x0 * 4 + 4, 4);
    std::memcpy(&t01, r1 + x0 * 4, 4);
    std::memcpy(&t11, r1 + x0 * 4 + 4, 4);
    return bilinearMix(t00, t10, t01, t11, wx, wy);
}

// Both lanes of a 0x00XX00YY pair divided by 255, rounded to nearest (lanes up to 255 * 255).
FLORIMO_PIXEL_INLINE uint32_t div255Pair(uint32_t x) {
    x += 0x00800080u;
    return ((x + ((x >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
}

FLORIMO_PIXEL_INLINE uint32_t modulate(uint32_t t, uint32_t c) {
    uint32_t out = 0;
    for (int i = 0; i < 4; ++i)
        out |= div255(ch(t, i) * ch(c, i)) << (8 * i);
    return out;
}

// Only the alpha scaled (a white tint with an opacity).
FLORIMO_PIXEL_INLINE uint32_t modulateAlpha(uint32_t t, unsigned alpha) {
    return (t & 0x00FFFFFFu) | (div255((t >> 24) * alpha) << 24);
}

unsigned factorValue(BlendFactor f, int channel, uint32_t s, uint32_t d) {
    const bool alpha = channel == 3;
    switch (f) {
        case BlendFactor::Zero:
            return 0;
        case BlendFactor::One:
            return 255;
        case BlendFactor::SrcColor:
            return ch(s, alpha ? 3 : channel);
        case BlendFactor::OneMinusSrcColor:
            return 255 - ch(s, alpha ? 3 : channel);
        case BlendFactor::SrcAlpha:
            return ch(s, 3);
        case BlendFactor::OneMinusSrcAlpha:
            return 255 - ch(s, 3);
        case BlendFactor::DstColor:
            return ch(d, alpha ? 3 : channel);
        case BlendFactor::OneMinusDstColor:
            return 255 - ch(d, alpha ? 3 : channel);
        case BlendFactor::DstAlpha:
            return ch(d, 3);
        case BlendFactor::OneMinusDstAlpha:
            return 255 - ch(d, 3);
    }
    return 0;
}

uint32_t blendGeneric(uint32_t s, uint32_t d, const BlendFunc& f) {
    uint32_t out = 0;
    for (int i = 0; i < 4; ++i) {
        // A SrcAlpha source factor composes alpha "over" (see the header).
        const BlendFactor sf =
            (i == 3 && f.src == BlendFactor::SrcAlpha) ? BlendFactor::One : f.src;
        const unsigned v = div255Wide(ch(s, i) * factorValue(sf, i, s, d) +
                                      ch(d, i) * factorValue(f.dst, i, s, d));
        out |= clamp255(v) << (8 * i);
    }
    return out;
}

template <Blend B>
FLORIMO_PIXEL_INLINE uint32_t blend(uint32_t s, uint32_t d, const BlendFunc& f) {
    if constexpr (B == Blend::Copy) {
        return s;
    } else if constexpr (B == Blend::OverStraight) {
        const unsigned a = s >> 24;
        if (a == 255) return s;
        if (a == 0) return d;
        const unsigned ia = 255 - a;
        const uint32_t rb = div255Pair((s & 0x00FF00FFu) * a + (d & 0x00FF00FFu) * ia);
        const uint32_t g = div255(ch(s, 1) * a + ch(d, 1) * ia);
        return rb | (g << 8) | ((a + div255(ch(d, 3) * ia)) << 24);
    } else if constexpr (B == Blend::OverPremultiplied) {
        const unsigned a = s >> 24;
        if (a == 255) return s;
        if (s == 0) return d;
        const unsigned ia = 255 - a;
        return packRGBA(clamp255(ch(s, 0) + div255(ch(d, 0) * ia)),
                        clamp255(ch(s, 1) + div255(ch(d, 1) * ia)),
                        clamp255(ch(s, 2) + div255(ch(d, 2) * ia)), a + div255(ch(d, 3) * ia));
    } else if constexpr (B == Blend::DstBySrcAlpha) {
        const unsigned a = s >> 24;
        if (a == 255) return d;
        if (a == 0) return 0;
        return div255Pair((d & 0x00FF00FFu) * a) | (div255Pair(((d >> 8) & 0x00FF00FFu) * a) << 8);
    } else if constexpr (B == Blend::Add) {
        const unsigned a = s >> 24;
        if (a == 0) return d;
        return packRGBA(clamp255(ch(d, 0) + div255(ch(s, 0) * a)),
                        clamp255(ch(d, 1) + div255(ch(s, 1) * a)),
                        clamp255(ch(d, 2) + div255(ch(s, 2) * a)), clamp255(ch(d, 3) + a));
    } else {
        return blendGeneric(s, d, f);
    }
}

#if defined(__SSE2__)
// Straight-alpha "over" for two pixels widened to 16-bit lanes, the same sums as blend<>:
// every channel is (s * a + d * (255 - a)) / 255 rounded, with the source's own alpha taken
// as 255 so that the alpha channel comes out a + dA * (1 - a). Exact at a = 0 and a = 255.
FLORIMO_PIXEL_INLINE __m128i overStraightWide(__m128i s16, __m128i d16) {
    const __m128i full = _mm_set1_epi16(255);
    const __m128i alphaLanes = _mm_set_epi16(-1, 0, 0, 0, -1, 0, 0, 0);
    const __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(s16, 0xFF), 0xFF);
    const __m128i s1 =
        _mm_or_si128(_mm_andnot_si128(alphaLanes, s16), _mm_and_si128(alphaLanes, full));
    __m128i x = _mm_add_epi16(_mm_mullo_epi16(s1, a), _mm_mullo_epi16(d16, _mm_sub_epi16(full, a)));
    x = _mm_add_epi16(x, _mm_set1_epi16(128));
    return _mm_srli_epi16(_mm_add_epi16(x, _mm_srli_epi16(x, 8)), 8);
}

// Four source pixels "over" four canvas pixels; runs of opaque or clear sources skip the sums.
template <bool Masked>
FLORIMO_PIXEL_INLINE void overStraight4(const uint32_t* src, uint32_t* dst, uint32_t keep) {
    const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src));
    const __m128i alphaBytes = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    const __m128i a = _mm_and_si128(s, alphaBytes);
    __m128i out;
    if (_mm_movemask_epi8(_mm_cmpeq_epi32(a, alphaBytes)) == 0xFFFF) {
        out = s;
    } else if (_mm_movemask_epi8(_mm_cmpeq_epi32(a, _mm_setzero_si128())) == 0xFFFF) {
        return;  // the canvas stays as it is
    } else {
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst));
        const __m128i zero = _mm_setzero_si128();
        out = _mm_packus_epi16(
            overStraightWide(_mm_unpacklo_epi8(s, zero), _mm_unpacklo_epi8(d, zero)),
            overStraightWide(_mm_unpackhi_epi8(s, zero), _mm_unpackhi_epi8(d, zero)));
    }
    if constexpr (Masked) {
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst));
        const __m128i k = _mm_set1_epi32(static_cast<int>(keep));
        out = _mm_or_si128(_mm_andnot_si128(k, out), _mm_and_si128(k, d));
    }
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst), out);
}
#endif

#if defined(__SSE2__)
using raster_lanes::Lanes4;

namespace lanes4 {
using V = Lanes4;
#include "engine/render/software/RasterKernels.inc"
}  // namespace lanes4

#if defined(FLORIMO_RASTER_AVX2)
#pragma GCC push_options
#pragma GCC target("avx2")
using raster_lanes::Lanes8;

namespace lanes8 {
using V = Lanes8;
#include "engine/render/software/RasterKernels.inc"
}  // namespace lanes8
#pragma GCC pop_options

bool detectAvx2() {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2");
}
const bool gHasAvx2 = detectAvx2();
bool gAvx2 = gHasAvx2;
#endif
bool gVectors = true;

// The vector body of a span where there is one, else 0 pixels drawn.
template <Sample S, Tint T, Blend B, bool Clamp, bool Masked>
FLORIMO_PIXEL_INLINE int drawVectorBody(uint32_t* dst, int n, const SpanParams& p) {
    if constexpr ((S == Sample::Row || S == Sample::BilinearRows || S == Sample::Bilinear) &&
                  !Clamp && T != Tint::Varying &&
                  (B == Blend::Copy || B == Blend::OverStraight || B == Blend::DstBySrcAlpha)) {
        if (!gVectors) return 0;
#if defined(FLORIMO_RASTER_AVX2)
        if (gAvx2) return lanes8::drawBody<Lanes8, S, T, B, Masked>(dst, n, p);
#endif
        return lanes4::drawBody<Lanes4, S, T, B, Masked>(dst, n, p);
    }
    return 0;
}
#endif

// The inner loop. Everything it touches is copied into locals first, so that the compiler
// can keep it in registers while the pixels are written.
template <Sample S, Tint T, Blend B, bool Clamp, bool Masked>
void drawPixels(uint32_t* dst, int n, const SpanParams& p) {
    const uint8_t* const texels = p.texels;
    const uint8_t* const row = p.row;
    const uint8_t* const row2 = p.row2;
    const unsigned wy = p.wy;
    const int w = p.texW, h = p.texH;
    int64_t u = p.u, v = p.v;
    const int64_t du = p.du, dv = p.dv;
    const uint32_t color = p.color, keep = p.keep;
    int32_t c[4] = {p.c[0], p.c[1], p.c[2], p.c[3]};
    const BlendFunc func = p.func;
    // The source colour of pixel i (pixels are taken in order: the coordinates move on).
    auto source = [&](int i) __attribute__((always_inline)) {
        uint32_t src;
        if constexpr (S == Sample::None) {
            src = 0xFFFFFFFF;
        } else if constexpr (S == Sample::Nearest) {
            src = sampleNearest<Clamp>(texels, w, h, u, v);
        } else if constexpr (S == Sample::Row) {
            std::memcpy(&src, row + 4 * static_cast<size_t>(i), 4);
        } else if constexpr (S == Sample::NearestRow) {
            std::memcpy(&src, row + static_cast<size_t>((u >> 16) - kBias) * 4, 4);
        } else if constexpr (S == Sample::BilinearRows) {
            src = sampleBilinearRows(row, row2, wy, u);
        } else {
            src = sampleBilinear<Clamp>(texels, w, h, u, v);
        }
        if constexpr (T == Tint::Opacity) {
            src = S == Sample::None ? color : modulateAlpha(src, color >> 24);
        } else if constexpr (T == Tint::Uniform) {
            src = S == Sample::None ? color : modulate(src, color);
        } else if constexpr (T == Tint::Varying) {
            uint32_t tint = 0;
            for (int k = 0; k < 4; ++k) {
                const int32_t value = (c[k] + 32768) >> 16;
                tint |= static_cast<uint32_t>(value < 0 ? 0 : (value > 255 ? 255 : value))
                        << (8 * k);
            }
            src = S == Sample::None ? tint : modulate(src, tint);
        }
        if constexpr (S == Sample::Nearest || S == Sample::Bilinear) {
            u += du;
            v += dv;
        } else if constexpr (S == Sample::NearestRow || S == Sample::BilinearRows) {
            u += du;
        }
        if constexpr (T == Tint::Varying) {
            for (int k = 0; k < 4; ++k)
                c[k] += p.dc[k];
        }
        return src;
    };
    int i = 0;
#if defined(__SSE2__)
    i = drawVectorBody<S, T, B, Clamp, Masked>(dst, n, p);
    u += du * i;
    v += dv * i;
    // Straight-alpha sprites, the bulk of a frame, four pixels at a time.
    if constexpr (B == Blend::OverStraight && S != Sample::None &&
                  (T == Tint::White || T == Tint::Opacity)) {
        for (; i + 4 <= n; i += 4) {
            uint32_t src[4];
            for (int k = 0; k < 4; ++k)
                src[k] = source(i + k);
            overStraight4<Masked>(src, dst + i, keep);
        }
    }
#endif
    for (; i < n; ++i) {
        const uint32_t src = source(i);
        const uint32_t d = dst[i];
        const uint32_t out = blend<B>(src, d, func);
        if constexpr (Masked)
            dst[i] = (out & ~keep) | (d & keep);
        else
            dst[i] = out;
    }
}

template <Sample S, Tint T, Blend B, bool Clamp>
void drawPixelsMaskedOrNot(uint32_t* dst, int n, const SpanParams& p) {
    if (p.keep)
        drawPixels<S, T, B, Clamp, true>(dst, n, p);
    else
        drawPixels<S, T, B, Clamp, false>(dst, n, p);
}

inline int64_t floorDiv(int64_t a, int64_t b) {
    int64_t q = a / b;
    if (a % b != 0 && ((a < 0) != (b < 0))) --q;
    return q;
}
inline int64_t ceilDiv(int64_t a, int64_t b) {
    return -floorDiv(-a, b);
}

// Narrows [first, last] to the steps i where lo <= c + d * i <= hi.
inline void keepWithin(int64_t c, int64_t d, int64_t lo, int64_t hi, int64_t& first,
                       int64_t& last) {
    if (d == 0) {
        if (c < lo || c > hi) last = first - 1;
        return;
    }
    if (d > 0) {
        first = std::max(first, ceilDiv(lo - c, d));
        last = std::min(last, floorDiv(hi - c, d));
    } else {
        first = std::max(first, ceilDiv(hi - c, d));
        last = std::min(last, floorDiv(lo - c, d));
    }
}

// Moves a span's start k pixels on.
inline void advance(SpanParams& p, int k) {
    p.u += p.du * k;
    p.v += p.dv * k;
    for (int j = 0; j < 4; ++j)
        p.c[j] += p.dc[j] * k;
}

template <Sample S, Tint T, Blend B>
void drawSpanWhole(uint32_t* dst, int n, SpanParams& p);

// The pixels [first, last] of a span of a white mask drawn (Zero, SrcAlpha) whose samples (and
// their filter neighbours) all lie in the opaque runs of the texel rows under the span: the
// canvas times an alpha of 255 is the canvas, so they are left alone. False where there are
// none (or the span turns across rows).
template <Sample S>
bool opaqueStretch(const SpanParams& p, int n, int64_t& first, int64_t& last) {
    if (!p.opaqueRuns || p.dv != 0) return false;
    int y0, y1;
    if constexpr (S == Sample::Bilinear) {
        y0 = static_cast<int>(((p.v - 32768) >> 16) - kBias);
        y1 = y0 + 1;
    } else {
        y0 = y1 = static_cast<int>((p.v >> 16) - kBias);
    }
    if (y0 < 0 || y1 >= p.texH) return false;
    const int32_t from = std::max(p.opaqueRuns[2 * y0], p.opaqueRuns[2 * y1]);
    const int32_t to = std::min(p.opaqueRuns[2 * y0 + 1], p.opaqueRuns[2 * y1 + 1]);
    const int64_t shift = S == Sample::Bilinear ? 32768 : 0;
    const int64_t spare = S == Sample::Bilinear ? 1 : 0;
    if (to - 1 - spare < from) return false;
    first = 0;
    last = n - 1;
    keepWithin(p.u, p.du, ((kBias + from) << 16) + shift,
               ((kBias + to - 1 - spare) << 16) + shift + 65535, first, last);
    return first <= last;
}

// A span; a white mask's span leaves out the pixels its opaque texels would not change.
template <Sample S, Tint T, Blend B>
void drawSpan(uint32_t* dst, int n, SpanParams& p) {
    if constexpr (B == Blend::DstBySrcAlpha && T == Tint::White &&
                  (S == Sample::Bilinear || S == Sample::Nearest)) {
        int64_t first = 0, last = 0;
        if (opaqueStretch<S>(p, n, first, last)) {
            // Both parts go on from the span's own start, so that their pixels are the
            // whole span's.
            const SpanParams start = p;
            if (first > 0) drawSpanWhole<S, T, B>(dst, static_cast<int>(first), p);
            if (last + 1 < n) {
                p = start;
                advance(p, static_cast<int>(last + 1));
                drawSpanWhole<S, T, B>(dst + last + 1, static_cast<int>(n - last - 1), p);
            }
            return;
        }
    }
    drawSpanWhole<S, T, B>(dst, n, p);
}

// A span in up to three pieces: where the samples (and their filter neighbours) lie inside
// the texture the loop skips clamping; only the ends that reach past an edge clamp. The
// coordinates move linearly, so "inside" is one run of pixels, found exactly in integers.
template <Sample S, Tint T, Blend B>
void drawSpanWhole(uint32_t* dst, int n, SpanParams& p) {
    if constexpr (S == Sample::None) {
        drawPixelsMaskedOrNot<S, T, B, false>(dst, n, p);
    } else {
        const int64_t shift = S == Sample::Bilinear ? 32768 : 0;
        const int64_t spare = S == Sample::Bilinear ? 1 : 0;
        auto lo = [&](int) { return (kBias << 16) + shift; };
        auto hi = [&](int size) { return ((kBias + size - 1 - spare) << 16) + shift + 65535; };
        int64_t first = 0, last = n - 1;
        // Both ends inside is all inside (the coordinates move linearly): the common case,
        // found without the divisions.
        auto ends = [&](int64_t c, int64_t d, int64_t low, int64_t high) {
            const int64_t e = c + d * (n - 1);
            return c >= low && c <= high && e >= low && e <= high;
        };
        if (!ends(p.u, p.du, lo(p.texW), hi(p.texW)) || !ends(p.v, p.dv, lo(p.texH), hi(p.texH))) {
            keepWithin(p.u, p.du, lo(p.texW), hi(p.texW), first, last);
            keepWithin(p.v, p.dv, lo(p.texH), hi(p.texH), first, last);
        }
        if (first > last) {
            drawPixelsMaskedOrNot<S, T, B, true>(dst, n, p);
            return;
        }
        const int head = static_cast<int>(first), body = static_cast<int>(last - first + 1);
        if (head > 0) drawPixelsMaskedOrNot<S, T, B, true>(dst, head, p);
        advance(p, head);
        if (S == Sample::Nearest && p.du == 65536 && p.dv == 0) {
            const int x = static_cast<int>((p.u >> 16) - kBias);
            const int y = static_cast<int>((p.v >> 16) - kBias);
            p.row =
                p.texels +
                (static_cast<size_t>(y) * static_cast<size_t>(p.texW) + static_cast<size_t>(x)) * 4;
            drawPixelsMaskedOrNot<Sample::Row, T, B, false>(dst + head, body, p);
        } else if (S == Sample::Nearest && p.dv == 0) {
            const auto y = static_cast<size_t>((p.v >> 16) - kBias);
            p.row = p.texels + y * static_cast<size_t>(p.texW) * 4;
            drawPixelsMaskedOrNot<Sample::NearestRow, T, B, false>(dst + head, body, p);
        } else if (S == Sample::Bilinear && p.dv == 0) {
            // Inside, the two rows under the span are whole: found once.
            const int64_t vv = p.v - 32768;
            const auto y0 = static_cast<size_t>((vv >> 16) - kBias);
            const size_t stride = static_cast<size_t>(p.texW) * 4;
            p.wy = static_cast<unsigned>((vv >> 8) & 0xFF);
            p.row = p.texels + y0 * stride;
            p.row2 = p.row + stride;
            drawPixelsMaskedOrNot<Sample::BilinearRows, T, B, false>(dst + head, body, p);
        } else {
            drawPixelsMaskedOrNot<S, T, B, false>(dst + head, body, p);
        }
        const int tail = n - head - body;
        if (tail > 0) {
            advance(p, body);
            drawPixelsMaskedOrNot<S, T, B, true>(dst + head + body, tail, p);
        }
    }
}

// The span's parameters are the triangle's, with the row's start: the span moves them on as it
// goes (the triangle sets the start again for every row). One set for all rows, never copied:
// a copy per row costs more than a short span.
using SpanFn = void (*)(uint32_t*, int, SpanParams&);

template <Sample S, Tint T>
SpanFn pickBlend(Blend b) {
    switch (b) {
        case Blend::Copy:
            return &drawSpan<S, T, Blend::Copy>;
        case Blend::OverStraight:
            return &drawSpan<S, T, Blend::OverStraight>;
        case Blend::OverPremultiplied:
            return &drawSpan<S, T, Blend::OverPremultiplied>;
        case Blend::Add:
            return &drawSpan<S, T, Blend::Add>;
        case Blend::DstBySrcAlpha:
            return &drawSpan<S, T, Blend::DstBySrcAlpha>;
        case Blend::Generic:
            return &drawSpan<S, T, Blend::Generic>;
    }
    return nullptr;
}

template <Sample S>
SpanFn pickTint(Tint t, Blend b) {
    switch (t) {
        case Tint::White:
            return pickBlend<S, Tint::White>(b);
        case Tint::Opacity:
            return pickBlend<S, Tint::Opacity>(b);
        case Tint::Uniform:
            return pickBlend<S, Tint::Uniform>(b);
        case Tint::Varying:
            return pickBlend<S, Tint::Varying>(b);
    }
    return nullptr;
}

SpanFn pickSpan(Sample s, Tint t, Blend b) {
    switch (s) {
        case Sample::None:
            return pickTint<Sample::None>(t, b);
        case Sample::Nearest:
            return pickTint<Sample::Nearest>(t, b);
        case Sample::Bilinear:
            return pickTint<Sample::Bilinear>(t, b);
        case Sample::Row:
        case Sample::NearestRow:
        case Sample::BilinearRows:
            break;  // chosen per span, never per triangle
    }
    return nullptr;
}

Blend classify(const BlendFunc& f) {
    if (f == BlendFunc::disable()) return Blend::Copy;
    if (f == BlendFunc::alphaNonPremultiplied()) return Blend::OverStraight;
    if (f == BlendFunc::alphaPremultiplied()) return Blend::OverPremultiplied;
    if (f == BlendFunc::additive()) return Blend::Add;
    if (f == BlendFunc{BlendFactor::Zero, BlendFactor::SrcAlpha}) return Blend::DstBySrcAlpha;
    return Blend::Generic;
}

// A plane through three vertex values: value(x, y) = base + dx * (x - ax) + dy * (y - ay).
struct Plane {
    double base = 0, dx = 0, dy = 0;
    double at(double x, double y, double ax, double ay) const {
        return base + dx * (x - ax) + dy * (y - ay);
    }
};

Plane makePlane(double f0, double f1, double f2, const RasterVertex& a, const RasterVertex& b,
                const RasterVertex& c, double area2) {
    const double e1x = double(b.x) - a.x, e1y = double(b.y) - a.y;
    const double e2x = double(c.x) - a.x, e2y = double(c.y) - a.y;
    Plane p;
    p.base = f0;
    p.dx = ((f1 - f0) * e2y - (f2 - f0) * e1y) / area2;
    p.dy = ((f2 - f0) * e1x - (f1 - f0) * e2x) / area2;
    return p;
}

struct Edge {
    double x0, y0, y1;  // y0 < y1
    double slope;       // dx / dy
};

// Rounds to nearest, halves away from zero (std::llround without the library call).
inline int64_t roundToInt(double x) {
    return static_cast<int64_t>(x < 0 ? x - 0.5 : x + 0.5);
}

// The first pixel whose centre is at or after v, limited to [-1, limit + 1] before any int
// conversion (a ceiling without the library call).
inline int toPixelBound(double v, int limit) {
    if (!(v > -1.0)) return -1;
    if (v > limit + 1.0) return limit + 1;
    const double x = v - 0.5;
    const int t = static_cast<int>(x);  // towards zero
    return t < x ? t + 1 : t;
}

#undef FLORIMO_PIXEL_INLINE

}  // namespace

void setRasterVectors(RasterVectors vectors) {
#if defined(__SSE2__)
    gVectors = vectors != RasterVectors::None;
#if defined(FLORIMO_RASTER_AVX2)
    gAvx2 = gHasAvx2 && vectors == RasterVectors::Widest;
#endif
#else
    (void)vectors;
#endif
}

uint32_t blendPixel(uint32_t src, uint32_t dst, const BlendFunc& blend) {
    return blendGeneric(src, dst, blend);
}

void rasterizeTriangle(Canvas& canvas, const RasterVertex& a, const RasterVertex& b,
                       const RasterVertex& c, const RasterTexture* texture, const BlendFunc& func,
                       const ColorMask& mask, int firstRow, int endRow, const RasterSkip* skip) {
    const int W = canvas.width, H = canvas.height;
    if (W <= 0 || H <= 0) return;
    const RasterVertex* v[3] = {&a, &b, &c};
    for (const RasterVertex* p : v)
        if (!std::isfinite(p->x) || !std::isfinite(p->y) || !std::isfinite(p->u) ||
            !std::isfinite(p->v))
            return;
    const double area2 =
        (double(b.x) - a.x) * (double(c.y) - a.y) - (double(c.x) - a.x) * (double(b.y) - a.y);
    if (area2 == 0 || !std::isfinite(area2)) return;
    if (mask == ColorMask{false, false, false, false}) return;

    const double minY = std::min({a.y, b.y, c.y}), maxY = std::max({a.y, b.y, c.y});
    const double minX = std::min({a.x, b.x, c.x}), maxX = std::max({a.x, b.x, c.x});
    const int rowBegin = std::max({0, firstRow, toPixelBound(minY, H)});
    const int rowEnd = std::min({H, endRow, toPixelBound(maxY, H)});
    if (rowBegin >= rowEnd) return;
    if (std::max(0, toPixelBound(minX, W)) >= std::min(W, toPixelBound(maxX, W))) return;

    // Edges with their end points in a fixed order, so two triangles sharing an edge compute
    // exactly the same crossings.
    Edge edges[3];
    int edgeCount = 0;
    for (int i = 0; i < 3; ++i) {
        const RasterVertex* p = v[i];
        const RasterVertex* q = v[(i + 1) % 3];
        if (p->y == q->y) continue;
        if (p->y > q->y) std::swap(p, q);
        edges[edgeCount++] = {p->x, p->y, q->y, (double(q->x) - p->x) / (double(q->y) - p->y)};
    }

    SpanParams params;
    params.func = func;
    params.keep = (mask.r ? 0u : 0x000000FFu) | (mask.g ? 0u : 0x0000FF00u) |
                  (mask.b ? 0u : 0x00FF0000u) | (mask.a ? 0u : 0xFF000000u);

    Sample sample = Sample::None;
    Plane pu, pv;
    if (texture && texture->rgba && texture->width > 0 && texture->height > 0) {
        params.texels = texture->rgba;
        params.texW = texture->width;
        params.texH = texture->height;
        params.opaqueRuns = texture->opaqueRuns;
        pu = makePlane(a.u, b.u, c.u, a, b, c, area2);
        pv = makePlane(a.v, b.v, c.v, a, b, c, area2);
        // A draw that maps pixels onto texels one to one samples exactly, smooth or not.
        const bool aligned = std::abs(pu.dx - 1) < 1e-6 && std::abs(pu.dy) < 1e-6 &&
                             std::abs(pv.dx) < 1e-6 && std::abs(pv.dy - 1) < 1e-6;
        sample = (texture->smooth && !aligned) ? Sample::Bilinear : Sample::Nearest;
        params.du = roundToInt(pu.dx * 65536.0);
        params.dv = roundToInt(pv.dx * 65536.0);
    }

    Tint tint = Tint::Varying;
    Plane pc[4];
    if (a.color == b.color && a.color == c.color) {
        params.color = packRGBA(a.color);
        tint = params.color == 0xFFFFFFFF                  ? Tint::White
               : (params.color & 0x00FFFFFF) == 0x00FFFFFF ? Tint::Opacity
                                                           : Tint::Uniform;
    } else {
        const uint8_t Color4B::*chan[4] = {&Color4B::r, &Color4B::g, &Color4B::b, &Color4B::a};
        for (int k = 0; k < 4; ++k) {
            pc[k] = makePlane(a.color.*chan[k], b.color.*chan[k], c.color.*chan[k], a, b, c, area2);
            params.dc[k] = static_cast<int32_t>(roundToInt(pc[k].dx * 65536.0));
        }
    }
    // A source that is opaque everywhere covers the canvas under "over": copied, the same
    // pixels without the sums (a sample between opaque texels is opaque too).
    Blend mode = classify(func);
    const bool opaqueSource =
        (sample == Sample::None || texture->opaque) &&
        (tint == Tint::White || (tint == Tint::Uniform && (params.color >> 24) == 255));
    if (opaqueSource && (mode == Blend::OverStraight || mode == Blend::OverPremultiplied))
        mode = Blend::Copy;
    const SpanFn span = pickSpan(sample, tint, mode);
    // A span that only meets clear texel rows draws a clear source: "over" or added, the canvas
    // stays as it is. Across an unturned span the rows are the same all along.
    const uint8_t* clearRows = (sample != Sample::None && texture->rows && params.dv == 0 &&
                                (mode == Blend::OverStraight || mode == Blend::Add))
                                   ? texture->rows
                                   : nullptr;

    for (int row = rowBegin; row < rowEnd; ++row) {
        const double yc = row + 0.5;
        double xs[2];
        int n = 0;
        for (int i = 0; i < edgeCount && n < 2; ++i) {
            const Edge& e = edges[i];
            if (yc < e.y0 || yc >= e.y1) continue;
            xs[n++] = e.x0 + (yc - e.y0) * e.slope;
        }
        if (n < 2) continue;
        const double xl = std::min(xs[0], xs[1]), xr = std::max(xs[0], xs[1]);
        const int x0 = std::clamp(toPixelBound(xl, W), 0, W);
        const int x1 = std::clamp(toPixelBound(xr, W), 0, W);
        if (x0 >= x1) continue;

        const double xc = x0 + 0.5;
        SpanParams& p = params;
        if (sample != Sample::None) {
            auto fixed = [](double t) {
                t = std::clamp(t, -double(kBias / 2), double(kBias / 2));
                return roundToInt((t + double(kBias)) * 65536.0);
            };
            p.u = fixed(pu.at(xc, yc, a.x, a.y));
            p.v = fixed(pv.at(xc, yc, a.x, a.y));
        }
        if (clearRows) {
            const int last = params.texH - 1;
            const int64_t v = sample == Sample::Bilinear ? p.v - 32768 : p.v;
            const int y0 = static_cast<int>((v >> 16) - kBias);
            const int y1 = sample == Sample::Bilinear ? y0 + 1 : y0;
            if (clearRows[std::clamp(y0, 0, last)] == kRowClear &&
                clearRows[std::clamp(y1, 0, last)] == kRowClear)
                continue;
        }
        if (tint == Tint::Varying)
            for (int k = 0; k < 4; ++k)
                p.c[k] = static_cast<int32_t>(
                    roundToInt(std::clamp(pc[k].at(xc, yc, a.x, a.y), -64.0, 320.0) * 65536.0));
        uint32_t* const line = canvas.row(row);
        if (skip) {
            // Around the stretches to leave alone; every part goes on from the span's own
            // start, so that its pixels are those of the whole span.
            int holes[2][2];
            int count = 0;
            for (int k = 0; k < 2; ++k) {
                const size_t at = static_cast<size_t>(row) * 2 + static_cast<size_t>(k);
                const int from = std::max(x0, skip->from[at]), to = std::min(x1, skip->to[at]);
                if (skip->index < skip->before[at] && from < to) {
                    holes[count][0] = from;
                    holes[count][1] = to;
                    ++count;
                }
            }
            if (count > 0) {
                if (count == 2 && holes[1][0] < holes[0][0]) std::swap(holes[0], holes[1]);
                const int64_t u = p.u, v = p.v;
                const int32_t c0 = p.c[0], c1 = p.c[1], c2 = p.c[2], c3 = p.c[3];
                auto part = [&](int from, int to) {
                    if (from >= to) return;
                    p.u = u;
                    p.v = v;
                    p.c[0] = c0;
                    p.c[1] = c1;
                    p.c[2] = c2;
                    p.c[3] = c3;
                    advance(p, from - x0);
                    span(line + from, to - from, p);
                };
                int at = x0;
                for (int k = 0; k < count; ++k) {
                    part(at, holes[k][0]);
                    at = std::max(at, holes[k][1]);
                }
                part(at, x1);
                continue;
            }
        }
        span(line + x0, x1 - x0, p);
    }
}

}  // namespace engine
