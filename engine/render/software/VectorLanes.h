#pragma once
// The vector registers the rasterizer's span bodies (RasterKernels.inc) are written over: four
// pixels a step in SSE2 (WebAssembly SIMD in the browser) and, where GCC builds for x86-64,
// eight in AVX2, chosen at run time. Only Rasterizer.cpp includes this.

#include <cstddef>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// Spans also come in AVX2, chosen at run time, where GCC builds for x86-64 (never for
// WebAssembly, which gets the SSE2 code as its SIMD).
#if defined(__SSE2__) && defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__) && \
    !defined(__EMSCRIPTEN__)
#define FLORIMO_RASTER_AVX2 1
#include <immintrin.h>
#endif

// The per-pixel helpers must melt into the inner loops; left to itself the compiler stops
// inlining them once there are many loop variants.
#define FLORIMO_PIXEL_INLINE inline __attribute__((always_inline))

namespace engine::raster_lanes {

#if defined(__SSE2__)
// Four pixels a step, in SSE2 (WebAssembly SIMD in the browser).
struct Lanes4 {
    using R = __m128i;
    static constexpr int N = 4;
    static FLORIMO_PIXEL_INLINE R load(const void* p) {
        return _mm_loadu_si128(static_cast<const __m128i*>(p));
    }
    static FLORIMO_PIXEL_INLINE void store(void* p, R x) {
        _mm_storeu_si128(static_cast<__m128i*>(p), x);
    }
    static FLORIMO_PIXEL_INLINE R set1(uint32_t v) { return _mm_set1_epi32(static_cast<int>(v)); }
    static FLORIMO_PIXEL_INLINE R set1x64(uint64_t v) {
        return _mm_set1_epi64x(static_cast<long long>(v));
    }
    static FLORIMO_PIXEL_INLINE R zero() { return _mm_setzero_si128(); }
    static FLORIMO_PIXEL_INLINE R and_(R a, R b) { return _mm_and_si128(a, b); }
    static FLORIMO_PIXEL_INLINE R or_(R a, R b) { return _mm_or_si128(a, b); }
    static FLORIMO_PIXEL_INLINE R andnot(R a, R b) { return _mm_andnot_si128(a, b); }
    static FLORIMO_PIXEL_INLINE R add32(R a, R b) { return _mm_add_epi32(a, b); }
    static FLORIMO_PIXEL_INLINE R sub32(R a, R b) { return _mm_sub_epi32(a, b); }
    static FLORIMO_PIXEL_INLINE R add16(R a, R b) { return _mm_add_epi16(a, b); }
    static FLORIMO_PIXEL_INLINE R sub16(R a, R b) { return _mm_sub_epi16(a, b); }
    static FLORIMO_PIXEL_INLINE R mullo16(R a, R b) { return _mm_mullo_epi16(a, b); }
    template <int K>
    static FLORIMO_PIXEL_INLINE R srli16(R x) {
        return _mm_srli_epi16(x, K);
    }
    template <int K>
    static FLORIMO_PIXEL_INLINE R slli16(R x) {
        return _mm_slli_epi16(x, K);
    }
    template <int K>
    static FLORIMO_PIXEL_INLINE R srli32(R x) {
        return _mm_srli_epi32(x, K);
    }
    template <int K>
    static FLORIMO_PIXEL_INLINE R slli32(R x) {
        return _mm_slli_epi32(x, K);
    }
    template <int K>
    static FLORIMO_PIXEL_INLINE R srai32(R x) {
        return _mm_srai_epi32(x, K);
    }
    static FLORIMO_PIXEL_INLINE R alphaToLanes16(R x) {
        return _mm_shufflehi_epi16(_mm_shufflelo_epi16(x, 0xFF), 0xFF);
    }
    static FLORIMO_PIXEL_INLINE R unpacklo8(R x) { return _mm_unpacklo_epi8(x, zero()); }
    static FLORIMO_PIXEL_INLINE R unpackhi8(R x) { return _mm_unpackhi_epi8(x, zero()); }
    static FLORIMO_PIXEL_INLINE R packus16(R a, R b) { return _mm_packus_epi16(a, b); }
    static FLORIMO_PIXEL_INLINE bool allEqual(R a, R b) {
        return _mm_movemask_epi8(_mm_cmpeq_epi32(a, b)) == 0xFFFF;
    }
    // start, start + step, ... in 32-bit lanes (wrapping).
    static FLORIMO_PIXEL_INLINE R ramp(uint32_t start, uint32_t step) {
        return _mm_setr_epi32(static_cast<int>(start), static_cast<int>(start + step),
                              static_cast<int>(start + 2 * step),
                              static_cast<int>(start + 3 * step));
    }
    // Two neighbouring texels at each of four addresses, split into the left and right ones.
    static FLORIMO_PIXEL_INLINE void pairs(const uint8_t* const at[4], R& first, R& second) {
        auto pair = [&](int k) __attribute__((always_inline)) {
            return _mm_loadl_epi64(reinterpret_cast<const __m128i*>(at[k]));
        };
        const __m128 a = _mm_castsi128_ps(_mm_unpacklo_epi64(pair(0), pair(1)));
        const __m128 b = _mm_castsi128_ps(_mm_unpacklo_epi64(pair(2), pair(3)));
        first = _mm_castps_si128(_mm_shuffle_ps(a, b, 0x88));
        second = _mm_castps_si128(_mm_shuffle_ps(a, b, 0xDD));
    }
    // The texels base[index] and base[index + 1] (index in texels), read as pairs.
    static FLORIMO_PIXEL_INLINE void gatherPairs(const uint8_t* base, R index, R& first,
                                                 R& second) {
        alignas(16) int32_t x[4];
        _mm_store_si128(reinterpret_cast<__m128i*>(x), index);
        const uint8_t* at[4];
        for (int k = 0; k < 4; ++k)
            at[k] = base + static_cast<ptrdiff_t>(x[k]) * 4;
        pairs(at, first, second);
    }
    // The same where the indices rise by at most one a lane, inside a row of `width` texels.
    static FLORIMO_PIXEL_INLINE void gatherPairsNear(const uint8_t* base, R index, int, R& first,
                                                     R& second) {
        gatherPairs(base, index, first, second);
    }
    // The four texels from (x, y) to (x + 1, y + 1) of a texture whose rows are `stride`
    // bytes.
    static FLORIMO_PIXEL_INLINE void gatherQuads(const uint8_t* texels, size_t stride, R x, R y,
                                                 R& t00, R& t10, R& t01, R& t11) {
        alignas(16) int32_t xs[4], ys[4];
        _mm_store_si128(reinterpret_cast<__m128i*>(xs), x);
        _mm_store_si128(reinterpret_cast<__m128i*>(ys), y);
        const uint8_t* top[4];
        const uint8_t* bottom[4];
        for (int k = 0; k < 4; ++k) {
            top[k] = texels + static_cast<size_t>(ys[k]) * stride + static_cast<size_t>(xs[k]) * 4;
            bottom[k] = top[k] + stride;
        }
        pairs(top, t00, t10);
        pairs(bottom, t01, t11);
    }
};
#endif

#if defined(FLORIMO_RASTER_AVX2)
#pragma GCC push_options
#pragma GCC target("avx2")
// Eight pixels a step, in AVX2.
struct Lanes8 {
    using R = __m256i;
    static constexpr int N = 8;
    static FLORIMO_PIXEL_INLINE R load(const void* p) {
        return _mm256_loadu_si256(static_cast<const __m256i*>(p));
    }
    static FLORIMO_PIXEL_INLINE void store(void* p, R x) {
        _mm256_storeu_si256(static_cast<__m256i*>(p), x);
    }
    static FLORIMO_PIXEL_INLINE R set1(uint32_t v) {
        return _mm256_set1_epi32(static_cast<int>(v));
    }
    static FLORIMO_PIXEL_INLINE R set1x64(uint64_t v) {
        return _mm256_set1_epi64x(static_cast<long long>(v));
    }
    static FLORIMO_PIXEL_INLINE R zero() { return _mm256_setzero_si256(); }
    static FLORIMO_PIXEL_INLINE R and_(R a, R b) { return _mm256_and_si256(a, b); }
    static FLORIMO_PIXEL_INLINE R or_(R a, R b) { return _mm256_or_si256(a, b); }
    static FLORIMO_PIXEL_INLINE R andnot(R a, R b) { return _mm256_andnot_si256(a, b); }
    static FLORIMO_PIXEL_INLINE R add32(R a, R b) { return _mm256_add_epi32(a, b); }
    static FLORIMO_PIXEL_INLINE R sub32(R a, R b) { return _mm256_sub_epi32(a, b); }
    static FLORIMO_PIXEL_INLINE R add16(R a, R b) { return _mm256_add_epi16(a, b); }
    static FLORIMO_PIXEL_INLINE R sub16(R a, R b) { return _mm256_sub_epi16(a, b); }
    static FLORIMO_PIXEL_INLINE R mullo16(R a, R b) { return _mm256_mullo_epi16(a, b); }
    template <int K>
    static FLORIMO_PIXEL_INLINE R srli16(R x) {
        return _mm256_srli_epi16(x, K);
    }
    template <int K>
    static FLORIMO_PIXEL_INLINE R slli16(R x) {
        return _mm256_slli_epi16(x, K);
    }
    template <int K>
    static FLORIMO_PIXEL_INLINE R srli32(R x) {
        return _mm256_srli_epi32(x, K);
    }
    template <int K>
    static FLORIMO_PIXEL_INLINE R slli32(R x) {
        return _mm256_slli_epi32(x, K);
    }
    template <int K>
    static FLORIMO_PIXEL_INLINE R srai32(R x) {
        return _mm256_srai_epi32(x, K);
    }
    static FLORIMO_PIXEL_INLINE R alphaToLanes16(R x) {
        return _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(x, 0xFF), 0xFF);
    }
    // Unpacking and packing work within each 128-bit half, so a pack undoes an unpack.
    static FLORIMO_PIXEL_INLINE R unpacklo8(R x) { return _mm256_unpacklo_epi8(x, zero()); }
    static FLORIMO_PIXEL_INLINE R unpackhi8(R x) { return _mm256_unpackhi_epi8(x, zero()); }
    static FLORIMO_PIXEL_INLINE R packus16(R a, R b) { return _mm256_packus_epi16(a, b); }
    static FLORIMO_PIXEL_INLINE bool allEqual(R a, R b) {
        return _mm256_movemask_epi8(_mm256_cmpeq_epi32(a, b)) == -1;
    }
    static FLORIMO_PIXEL_INLINE R ramp(uint32_t start, uint32_t step) {
        const R k = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
        return _mm256_add_epi32(_mm256_set1_epi32(static_cast<int>(start)),
                                _mm256_mullo_epi32(k, _mm256_set1_epi32(static_cast<int>(step))));
    }
    // Hardware gathers are slow on some machines: the pairs are read one by one.
    static FLORIMO_PIXEL_INLINE void pairs(const uint8_t* const at[8], R& first, R& second) {
        auto pair = [&](int k) __attribute__((always_inline)) {
            return _mm_loadl_epi64(reinterpret_cast<const __m128i*>(at[k]));
        };
        auto two = [&](int k) __attribute__((always_inline)) {
            return _mm_unpacklo_epi64(pair(k), pair(k + 1));
        };
        // Pixels 0 1 | 4 5 and 2 3 | 6 7, so that the in-half shuffles give 0..3 | 4..7.
        const __m256 a = _mm256_castsi256_ps(_mm256_set_m128i(two(4), two(0)));
        const __m256 b = _mm256_castsi256_ps(_mm256_set_m128i(two(6), two(2)));
        first = _mm256_castps_si256(_mm256_shuffle_ps(a, b, 0x88));
        second = _mm256_castps_si256(_mm256_shuffle_ps(a, b, 0xDD));
    }
    static FLORIMO_PIXEL_INLINE void gatherPairs(const uint8_t* base, R index, R& first,
                                                 R& second) {
        alignas(32) int32_t x[8];
        _mm256_store_si256(reinterpret_cast<__m256i*>(x), index);
        const uint8_t* at[8];
        for (int k = 0; k < 8; ++k)
            at[k] = base + static_cast<ptrdiff_t>(x[k]) * 4;
        pairs(at, first, second);
    }
    // Indices rising by at most one a lane span at most nine texels: two loads of eight, each
    // spread over the lanes by a permute (pairs at the row's end, not to read past it).
    static FLORIMO_PIXEL_INLINE void gatherPairsNear(const uint8_t* base, R index, int width,
                                                     R& first, R& second) {
        const int x = _mm_cvtsi128_si32(_mm256_castsi256_si128(index));
        if (x + 8 >= width) return gatherPairs(base, index, first, second);
        const R lane = _mm256_sub_epi32(index, _mm256_set1_epi32(x));
        const uint8_t* at = base + static_cast<ptrdiff_t>(x) * 4;
        first = _mm256_permutevar8x32_epi32(load(at), lane);
        second = _mm256_permutevar8x32_epi32(load(at + 4), lane);
    }
    static FLORIMO_PIXEL_INLINE void gatherQuads(const uint8_t* texels, size_t stride, R x, R y,
                                                 R& t00, R& t10, R& t01, R& t11) {
        alignas(32) int32_t xs[8], ys[8];
        _mm256_store_si256(reinterpret_cast<__m256i*>(xs), x);
        _mm256_store_si256(reinterpret_cast<__m256i*>(ys), y);
        const uint8_t* top[8];
        const uint8_t* bottom[8];
        for (int k = 0; k < 8; ++k) {
            top[k] = texels + static_cast<size_t>(ys[k]) * stride + static_cast<size_t>(xs[k]) * 4;
            bottom[k] = top[k] + stride;
        }
        pairs(top, t00, t10);
        pairs(bottom, t01, t11);
    }
};
#pragma GCC pop_options
#endif

}  // namespace engine::raster_lanes
