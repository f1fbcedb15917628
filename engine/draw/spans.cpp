// Normal blending of spans. Channels are widened to 16-bit lanes, where every product and
// sum of the 8-bit arithmetic (a lerp by w/256, a product rounded by /255) fits exactly, so
// the vector paths give the scalar path's bytes.
#include "draw/spans.h"

#include "draw/pixel_math.h"

#include <algorithm>

#if defined(__SSE2__)
#include <emmintrin.h>
#elif defined(__ARM_NEON)
#include <arm_neon.h>
#endif

namespace kite::spans {
namespace {

using pixel::Packed;

// Bytes are matched by position in memory, so `color` must list its channels in the texel's own
// byte order. A null `color` leaves the texel as it is. The alpha byte is scaled along with the
// rest, and the blend that follows uses that scaled alpha.
inline Packed modulate(Packed texel, const std::uint8_t* color) {
    if (!color) return texel;
    std::uint8_t b[4];
    pixel::store(b, texel);
    for (int i = 0; i < 4; ++i) b[i] = static_cast<std::uint8_t>(pixel::mul255(b[i], color[i]));
    return pixel::load(b);
}

// A source of zero has no colour to add and no alpha to cover with, so the destination stays as it
// is and the blend is skipped.
inline Packed blendOne(Packed d, Packed s) {
    if (s == 0) return d;
    return pixel::blendPacked<pixel::BlendMode::Normal>(d, s, BlendFunc::normal());
}

#if defined(__SSE2__)

// round(x * k / 255) per 16-bit lane, x and k in 0..255.
inline __m128i mul255(__m128i x, __m128i k) {
    // Dividing by 255 without a division: for x = 200, k = 128 the product plus 128 is 25728, its
    // high byte 100 is added to give 25828, and the final shift leaves 100 (exactly 100.39). The
    // largest case, 255 * 255, reaches 65407 and still fits an unsigned lane, which is why the
    // shifts must be logical, not arithmetic.
    __m128i p = _mm_add_epi16(_mm_mullo_epi16(x, k), _mm_set1_epi16(128));
    return _mm_srli_epi16(_mm_add_epi16(p, _mm_srli_epi16(p, 8)), 8);
}

// A colour that multiplies texels, in 16-bit lanes for two pixels; made once per row (built
// inside the loop it went through memory each time and stalled the multiply).
using Tint = __m128i;
inline Tint tintOf(const std::uint8_t* color) {
    return _mm_setr_epi16(color[0], color[1], color[2], color[3], color[0], color[1], color[2], color[3]);
}

// Four source pixels (already sampled) over four destination pixels.
inline __m128i blend4(__m128i d, __m128i s, const Tint* tint) {
    const __m128i zero = _mm_setzero_si128();
    __m128i sLo = _mm_unpacklo_epi8(s, zero), sHi = _mm_unpackhi_epi8(s, zero);
    if (tint) {
        sLo = mul255(sLo, *tint);
        sHi = mul255(sHi, *tint);
    }
    // 255 - alpha of each pixel, in all four of its lanes.
    const __m128i ones = _mm_set1_epi16(255);
    const __m128i kLo = _mm_sub_epi16(ones, _mm_shufflehi_epi16(_mm_shufflelo_epi16(sLo, 0xFF), 0xFF));
    const __m128i kHi = _mm_sub_epi16(ones, _mm_shufflehi_epi16(_mm_shufflelo_epi16(sHi, 0xFF), 0xFF));
    const __m128i dLo = mul255(_mm_unpacklo_epi8(d, zero), kLo), dHi = mul255(_mm_unpackhi_epi8(d, zero), kHi);
    return _mm_adds_epu8(_mm_packus_epi16(sLo, sHi), _mm_packus_epi16(dLo, dHi));
}

// a + (b - a) * w / 256 for four pixels, w per pixel in 0..255.
inline __m128i lerp4(__m128i a, __m128i b, const int w[4]) {
    const __m128i zero = _mm_setzero_si128();
    const short w0 = static_cast<short>(w[0]), w1 = static_cast<short>(w[1]);
    const short w2 = static_cast<short>(w[2]), w3 = static_cast<short>(w[3]);
    const __m128i wLo = _mm_setr_epi16(w0, w0, w0, w0, w1, w1, w1, w1);
    const __m128i wHi = _mm_setr_epi16(w2, w2, w2, w2, w3, w3, w3, w3);
    const __m128i full = _mm_set1_epi16(256), half = _mm_set1_epi16(128);
    const auto mix = [&](__m128i x, __m128i y, __m128i wt) {
        const __m128i sum = _mm_add_epi16(_mm_mullo_epi16(x, _mm_sub_epi16(full, wt)), _mm_mullo_epi16(y, wt));
        return _mm_srli_epi16(_mm_add_epi16(sum, half), 8);
    };
    return _mm_packus_epi16(mix(_mm_unpacklo_epi8(a, zero), _mm_unpacklo_epi8(b, zero), wLo),
                            mix(_mm_unpackhi_epi8(a, zero), _mm_unpackhi_epi8(b, zero), wHi));
}

// x + (y - x) * w / 256 in 16-bit lanes, rounded, w per lane in 0..255.
inline __m128i mixLanes(__m128i x, __m128i y, __m128i w) {
    const __m128i sum = _mm_add_epi16(_mm_mullo_epi16(x, _mm_sub_epi16(_mm_set1_epi16(256), w)), _mm_mullo_epi16(y, w));
    return _mm_srli_epi16(_mm_add_epi16(sum, _mm_set1_epi16(128)), 8);
}

// 16-bit lanes: one value in all, two values four lanes each, sums, and top 8 bits.
using Lanes = __m128i;
inline Lanes splatLanes(int v) { return _mm_set1_epi16(static_cast<short>(v)); }
inline Lanes lanesOf(int a, int b) {
    const short x = static_cast<short>(a), y = static_cast<short>(b);
    return _mm_setr_epi16(x, x, x, x, y, y, y, y);
}
inline Lanes addLanes(Lanes a, Lanes b) { return _mm_add_epi16(a, b); }
inline Lanes topBitsOf(Lanes v) { return _mm_srli_epi16(v, 8); }

using Vec = __m128i;
inline Vec load4(const std::uint32_t* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }
inline void store4(std::uint32_t* p, Vec v) { _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v); }
inline Vec set4(const std::uint32_t v[4]) { return load4(v); }
inline Vec splat4(std::uint32_t v) { return _mm_set1_epi32(static_cast<int>(v)); }
inline bool allEqual(Vec a, Vec b) { return _mm_movemask_epi8(_mm_cmpeq_epi32(a, b)) == 0xFFFF; }
inline bool allClear(Vec v) { return allEqual(v, _mm_setzero_si128()); }
inline bool allOpaque(Vec v) { return (_mm_movemask_epi8(_mm_cmpeq_epi8(v, _mm_set1_epi8(-1))) & 0x8888) == 0x8888; }

#elif defined(__ARM_NEON)

// The same rounding steps as the SSE2 version, so both give equal bytes.
inline uint16x8_t mul255(uint16x8_t x, uint16x8_t k) {
    const uint16x8_t p = vaddq_u16(vmulq_u16(x, k), vdupq_n_u16(128));
    return vshrq_n_u16(vaddq_u16(p, vshrq_n_u16(p, 8)), 8);
}

using Tint = uint16x8_t;
inline Tint tintOf(const std::uint8_t* color) {
    const std::uint16_t c[8] = {color[0], color[1], color[2], color[3], color[0], color[1], color[2], color[3]};
    return vld1q_u16(c);
}

inline uint8x16_t blend4(uint8x16_t d, uint8x16_t s, const Tint* tint) {
    uint16x8_t sLo = vmovl_u8(vget_low_u8(s)), sHi = vmovl_u8(vget_high_u8(s));
    if (tint) {
        sLo = mul255(sLo, *tint);
        sHi = mul255(sHi, *tint);
    }
    // Each pixel's alpha into its four lanes: a table look-up on the bytes.
    static const std::uint8_t kAlpha[16] = {6, 7, 6, 7, 6, 7, 6, 7, 14, 15, 14, 15, 14, 15, 14, 15};
    const uint8x16_t pick = vld1q_u8(kAlpha);
    const uint16x8_t aLo = vreinterpretq_u16_u8(vqtbl1q_u8(vreinterpretq_u8_u16(sLo), pick));
    const uint16x8_t aHi = vreinterpretq_u16_u8(vqtbl1q_u8(vreinterpretq_u8_u16(sHi), pick));
    const uint16x8_t ones = vdupq_n_u16(255);
    const uint16x8_t dLo = mul255(vmovl_u8(vget_low_u8(d)), vsubq_u16(ones, aLo));
    const uint16x8_t dHi = mul255(vmovl_u8(vget_high_u8(d)), vsubq_u16(ones, aHi));
    return vqaddq_u8(vcombine_u8(vmovn_u16(sLo), vmovn_u16(sHi)), vcombine_u8(vmovn_u16(dLo), vmovn_u16(dHi)));
}

using Lanes = uint16x8_t;
inline Lanes splatLanes(int v) { return vdupq_n_u16(static_cast<std::uint16_t>(v)); }
inline Lanes lanesOf(int a, int b) {
    const auto x = static_cast<std::uint16_t>(a), y = static_cast<std::uint16_t>(b);
    const std::uint16_t lanes[8] = {x, x, x, x, y, y, y, y};
    return vld1q_u16(lanes);
}
inline Lanes addLanes(Lanes a, Lanes b) { return vaddq_u16(a, b); }
inline Lanes topBitsOf(Lanes v) { return vshrq_n_u16(v, 8); }

// a + (b - a) * w / 256 for four pixels, the weights of pixels 0 and 1 in `lo`, 2 and 3 in `hi`.
inline uint8x16_t lerp4(uint8x16_t a, uint8x16_t b, Lanes lo, Lanes hi) {
    const uint16x8_t full = vdupq_n_u16(256);
    const auto mix = [&](uint8x8_t x, uint8x8_t y, uint16x8_t wt) {
        const uint16x8_t sum = vaddq_u16(vmulq_u16(vmovl_u8(x), vsubq_u16(full, wt)), vmulq_u16(vmovl_u8(y), wt));
        return vmovn_u16(vshrq_n_u16(vaddq_u16(sum, vdupq_n_u16(128)), 8));
    };
    return vcombine_u8(mix(vget_low_u8(a), vget_low_u8(b), lo), mix(vget_high_u8(a), vget_high_u8(b), hi));
}

inline uint8x16_t lerp4(uint8x16_t a, uint8x16_t b, const int w[4]) {
    return lerp4(a, b, lanesOf(w[0], w[1]), lanesOf(w[2], w[3]));
}

using Vec = uint8x16_t;
inline Vec load4(const std::uint32_t* p) { return vreinterpretq_u8_u32(vld1q_u32(p)); }
inline void store4(std::uint32_t* p, Vec v) { vst1q_u32(p, vreinterpretq_u32_u8(v)); }
inline Vec set4(const std::uint32_t v[4]) { return load4(v); }
inline Vec splat4(std::uint32_t v) { return vreinterpretq_u8_u32(vdupq_n_u32(v)); }
inline bool allEqual(Vec a, Vec b) { return vminvq_u8(vceqq_u8(a, b)) == 0xFF; }
inline bool allClear(Vec v) { return vmaxvq_u32(vreinterpretq_u32_u8(v)) == 0; }
inline bool allOpaque(Vec v) { return vminvq_u32(vreinterpretq_u32_u8(v)) >= 0xFF000000u; }

#endif

#if defined(__SSE2__) || defined(__ARM_NEON)
// The fractions (the low 16 bits) of four pixels' fixed-point coordinates f + k df, each in
// four 16-bit lanes, pixels 0 and 1 in `lo` and 2 and 3 in `hi`: they step on four pixels at
// a time without carry from the whole part, and their top 8 bits are the pixels' weights.
struct Fractions {
    Lanes lo, hi, step;
    Fractions(int f, int df) : step(splatLanes(4 * df)) { restart(f, df); }
    void restart(int f, int df) {
        lo = addLanes(splatLanes(f), lanesOf(0, df));
        hi = addLanes(splatLanes(f), lanesOf(2 * df, 3 * df));
    }
    void advance() {
        lo = addLanes(lo, step);
        hi = addLanes(hi, step);
    }
};

// Four sampled pixels over out[0 .. 4), tinted unless `tint` is null: nothing to do where
// all four are clear, a copy where all are opaque and untinted.
inline void over4(std::uint32_t* out, Vec s, const Tint* tint) {
    if (allClear(s)) return;
    if (!tint && allOpaque(s)) {
        store4(out, s);
        return;
    }
    store4(out, blend4(load4(out), s, tint));
}
#endif

// The four texels around fixed-point texel (fx, fy), clamped to the picture, and the
// weights across and down (the fractions' top 8 bits).
struct Neighbours {
    Packed topLeft, topRight, bottomLeft, bottomRight;
    int across, down;
};
inline Neighbours neighboursAt(const Texels& tex, int fx, int fy) {
    const int x = fx >> 16, y = fy >> 16;
    const int x0 = std::clamp(x, 0, tex.width - 1), x1 = std::clamp(x + 1, 0, tex.width - 1);
    const Packed* row0 = tex.pixels + static_cast<size_t>(std::clamp(y, 0, tex.height - 1)) * tex.width;
    const Packed* row1 = tex.pixels + static_cast<size_t>(std::clamp(y + 1, 0, tex.height - 1)) * tex.width;
    return {row0[x0], row0[x1], row1[x0], row1[x1], (fx >> 8) & 255, (fy >> 8) & 255};
}

#if defined(__SSE2__)
// Whether the four pixels from texel (fx, fy) on, stepped by (dfx, dfy), have all their
// neighbours inside the picture (the texels step one way, so the first and last tell).
inline bool inside4(const Texels& tex, int fx, int fy, int dfx, int dfy) {
    const auto within = [](int a, int b, int limit) { return std::min(a, b) >= 0 && std::max(a, b) < limit; };
    return within(fx >> 16, (fx + 3 * dfx) >> 16, tex.width - 1) && within(fy >> 16, (fy + 3 * dfy) >> 16, tex.height - 1);
}

// Four pixels of a turned row whose neighbours lie inside the picture: each pixel's two
// columns side by side in each of its two rows, one 8-byte load each, mixed across and then
// down in 16-bit lanes.
inline __m128i affine4(const Texels& tex, int fx, int fy, int dfx, int dfy, const Fractions& across,
                       const Fractions& down) {
    const auto at = [&](int k) {
        return tex.pixels + static_cast<size_t>((fy + k * dfy) >> 16) * tex.width + ((fx + k * dfx) >> 16);
    };
    const auto pair = [](const std::uint32_t* p) { return _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p)); };
    const std::uint32_t *q0 = at(0), *q1 = at(1), *q2 = at(2), *q3 = at(3);
    const size_t below = static_cast<size_t>(tex.width);
    const __m128i top01 = _mm_unpacklo_epi64(pair(q0), pair(q1)), top23 = _mm_unpacklo_epi64(pair(q2), pair(q3));
    const __m128i bottom01 = _mm_unpacklo_epi64(pair(q0 + below), pair(q1 + below));
    const __m128i bottom23 = _mm_unpacklo_epi64(pair(q2 + below), pair(q3 + below));
    const __m128i same = _mm_set1_epi32(static_cast<int>(*q0));
    if (allEqual(top01, same) && allEqual(top23, same) && allEqual(bottom01, same) && allEqual(bottom23, same))
        return same;   // flat art
    const __m128i acrossLo = topBitsOf(across.lo), acrossHi = topBitsOf(across.hi);
    const __m128i downLo = topBitsOf(down.lo), downHi = topBitsOf(down.hi);
    const __m128i zero = _mm_setzero_si128();
    // Two pixels' left and right texels of one row apart, as [left0 left1 right0 right1], mixed across.
    const auto acrossRow = [&](__m128i row, __m128i w) {
        const __m128i apart = _mm_shuffle_epi32(row, _MM_SHUFFLE(3, 1, 2, 0));
        return mixLanes(_mm_unpacklo_epi8(apart, zero), _mm_unpackhi_epi8(apart, zero), w);
    };
    return _mm_packus_epi16(mixLanes(acrossRow(top01, acrossLo), acrossRow(bottom01, acrossLo), downLo),
                            mixLanes(acrossRow(top23, acrossHi), acrossRow(bottom23, acrossHi), downHi));
}
#endif

} // namespace

void blendAffineRow(std::uint32_t* out, const Texels& tex, int fx, int fy, int dfx, int dfy, int count,
                    const std::uint8_t* color) {
    int i = 0;
#if defined(__SSE2__) || defined(__ARM_NEON)
    const Tint wideColor = color ? tintOf(color) : Tint{};
    const Tint* tint = color ? &wideColor : nullptr;
#if defined(__SSE2__)
    Fractions acrossFractions(fx, dfx), downFractions(fy, dfy);
#endif
    for (; i + 4 <= count; i += 4) {
#if defined(__SSE2__)
        if (inside4(tex, fx, fy, dfx, dfy)) {
            over4(out + i, affine4(tex, fx, fy, dfx, dfy, acrossFractions, downFractions), tint);
            acrossFractions.advance();
            downFractions.advance();
            fx += 4 * dfx;
            fy += 4 * dfy;
            continue;
        }
        acrossFractions.advance();
        downFractions.advance();
#endif
        // The texels are gathered one pixel at a time; mixing and blending go four at once.
        std::uint32_t tl[4], tr[4], bl[4], br[4];
        int across[4], down[4];
        for (int k = 0; k < 4; ++k, fx += dfx, fy += dfy) {
            const Neighbours n = neighboursAt(tex, fx, fy);
            tl[k] = n.topLeft; tr[k] = n.topRight; bl[k] = n.bottomLeft; br[k] = n.bottomRight;
            across[k] = n.across; down[k] = n.down;
        }
        const Vec a = set4(tl), b = set4(tr), c = set4(bl), d = set4(br);
        // Flat art (all four texels of every pixel one colour) needs no mixing.
        over4(out + i, allEqual(a, b) && allEqual(c, d) && allEqual(a, c)
                           ? a
                           : lerp4(lerp4(a, b, across), lerp4(c, d, across), down),
              tint);
    }
#endif
    for (; i < count; ++i, fx += dfx, fy += dfy) {
        const Neighbours n = neighboursAt(tex, fx, fy);
        const Packed top = pixel::lerp(n.topLeft, n.topRight, static_cast<Packed>(n.across));
        const Packed bottom = pixel::lerp(n.bottomLeft, n.bottomRight, static_cast<Packed>(n.across));
        out[i] = blendOne(out[i], modulate(pixel::lerp(top, bottom, static_cast<Packed>(n.down)), color));
    }
}

namespace {

// One pixel of an enlarged row: the pair's columns c and c + 1 (clamped) mixed down, then across.
inline Packed bilinearAt(const RowPair& rows, int fx) {
    const int c = fx >> 16, last = rows.width - 1;
    const int c0 = std::clamp(c, 0, last), c1 = std::clamp(c + 1, 0, last);
    const auto w = static_cast<Packed>(rows.w);
    const Packed a = pixel::lerp(rows.top[c0], rows.bottom[c0], w), b = pixel::lerp(rows.top[c1], rows.bottom[c1], w);
    return pixel::lerp(a, b, static_cast<Packed>((fx >> 8) & 255));
}

#if defined(__SSE2__) || defined(__ARM_NEON)
// The four pixels from fixed-point column fx on, all of whose columns lie inside the picture.
inline Vec bilinear4(const RowPair& rows, int fx, int dfx, const Fractions& across) {
#if defined(__SSE2__)
    // Each pixel's two columns lie side by side: one 8-byte load of each row gives them, mixed
    // down in 16-bit lanes; the four pixels' first and second columns are then mixed across.
    const __m128i zero = _mm_setzero_si128(), down = _mm_set1_epi16(static_cast<short>(rows.w));
    const auto pairAt = [&](int f) {
        const int c = f >> 16;
        const __m128i top = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(rows.top + c)), zero);
        const __m128i bottom = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(rows.bottom + c)), zero);
        return mixLanes(top, bottom, down);
    };
    const __m128i p0 = pairAt(fx), p1 = pairAt(fx + dfx), p2 = pairAt(fx + 2 * dfx), p3 = pairAt(fx + 3 * dfx);
    const auto mixAcross = [&](__m128i pa, __m128i pb, __m128i w) {
        return mixLanes(_mm_unpacklo_epi64(pa, pb), _mm_unpackhi_epi64(pa, pb), w);
    };
    return _mm_packus_epi16(mixAcross(p0, p1, topBitsOf(across.lo)), mixAcross(p2, p3, topBitsOf(across.hi)));
#else
    std::uint32_t topFirst[4], topSecond[4], bottomFirst[4], bottomSecond[4];
    for (int k = 0; k < 4; ++k, fx += dfx) {
        const int c = fx >> 16;
        topFirst[k] = rows.top[c]; topSecond[k] = rows.top[c + 1];
        bottomFirst[k] = rows.bottom[c]; bottomSecond[k] = rows.bottom[c + 1];
    }
    const int down[4] = {rows.w, rows.w, rows.w, rows.w};
    return lerp4(lerp4(set4(topFirst), set4(bottomFirst), down), lerp4(set4(topSecond), set4(bottomSecond), down),
                 topBitsOf(across.lo), topBitsOf(across.hi));
#endif
}
#endif

} // namespace

void blendBilinearRow(std::uint32_t* out, const RowPair& rows, int fx, int dfx, int count, const std::uint8_t* color) {
    int i = 0;
    for (; i < count && fx < 0; ++i, fx += dfx) out[i] = blendOne(out[i], modulate(bilinearAt(rows, fx), color));
#if defined(__SSE2__) || defined(__ARM_NEON)
    const Tint wideColor = color ? tintOf(color) : Tint{};
    const Tint* tint = color ? &wideColor : nullptr;
    const int last = rows.width - 1;
    // The last column the row reaches: runs of one colour are followed no further.
    const int reach = std::min(last, ((fx + dfx * (count - i - 1)) >> 16) + 1);
    Fractions across(fx, dfx);
    // Four pixels reach at most five columns (steps of at most one), read as two groups of four.
    while (i + 4 <= count && (fx >> 16) + 4 <= last) {
        const int c = fx >> 16;
        const Packed first = rows.top[c];
        const Vec same = splat4(first);
        if (!(allEqual(load4(rows.top + c), same) && allEqual(load4(rows.top + c + 1), same) &&
              allEqual(load4(rows.bottom + c), same) && allEqual(load4(rows.bottom + c + 1), same))) {
            over4(out + i, bilinear4(rows, fx, dfx, across), tint);
            across.advance();
            i += 4;
            fx += 4 * dfx;
            continue;
        }
        // Flat art: columns c .. end - 1 are one colour in both rows, and so is every pixel
        // both of whose columns lie among them.
        int end = c + 5;
        while (end + 3 <= reach && allEqual(load4(rows.top + end), same) && allEqual(load4(rows.bottom + end), same)) end += 4;
        while (end <= reach && rows.top[end] == first && rows.bottom[end] == first) ++end;
        const int within = ((end - 1) << 16) - fx;   // fixed-point columns left before the run's last
        const int pixels = std::min(count - i, (within + dfx - 1) / dfx);
        blendSolidRow(out + i, out + i, pixels, modulate(first, color));
        i += pixels;
        fx += pixels * dfx;
        across.restart(fx, dfx);
    }
#endif
    for (; i < count; ++i, fx += dfx) out[i] = blendOne(out[i], modulate(bilinearAt(rows, fx), color));
}

void blendRow(std::uint32_t* out, const std::uint32_t* in, int count, const std::uint8_t* color) {
    int i = 0;
#if defined(__SSE2__) || defined(__ARM_NEON)
    const Tint wideColor = color ? tintOf(color) : Tint{};
    const Tint* tint = color ? &wideColor : nullptr;
    for (; i + 4 <= count; i += 4) {
        std::uint32_t s[4];
        std::copy(in + i, in + i + 4, s);
        if ((s[0] | s[1] | s[2] | s[3]) == 0) continue;
        if (!color && (s[0] & s[1] & s[2] & s[3]) >> 24 == 255) {   // opaque: a copy
            std::copy(s, s + 4, out + i);
            continue;
        }
        store4(out + i, blend4(load4(out + i), set4(s), tint));
    }
#endif
    for (; i < count; ++i) out[i] = blendOne(out[i], modulate(in[i], color));
}

void blendMixedRow(std::uint32_t* out, const std::uint32_t* top, const std::uint32_t* bottom, int w, int count,
                   const std::uint8_t* color) {
    if (w == 0 || top == bottom) {
        blendRow(out, top, count, color);
        return;
    }
    int i = 0;
#if defined(__SSE2__) || defined(__ARM_NEON)
    const Tint wideColor = color ? tintOf(color) : Tint{};
    const Tint* tint = color ? &wideColor : nullptr;
    const int weights[4] = {w, w, w, w};
    for (; i + 4 <= count; i += 4) {
        const Vec a = load4(top + i), b = load4(bottom + i);
        over4(out + i, allEqual(a, b) ? a : lerp4(a, b, weights), tint);   // flat art mixes to itself
    }
#endif
    for (; i < count; ++i) out[i] = blendOne(out[i], modulate(pixel::lerp(top[i], bottom[i], static_cast<Packed>(w)), color));
}

void blendSolidRow(std::uint32_t* out, const std::uint32_t* under, int count, std::uint32_t color) {
    if (color == 0) {
        if (out != under) std::copy(under, under + count, out);
        return;
    }
    if (color >> 24 == 255) {
        std::fill(out, out + count, color);
        return;
    }
    int i = 0;
#if defined(__SSE2__) || defined(__ARM_NEON)
    const std::uint32_t four[4] = {color, color, color, color};
    const Vec s = set4(four);
    for (; i + 4 <= count; i += 4) store4(out + i, blend4(load4(under + i), s, nullptr));
#endif
    for (; i < count; ++i) out[i] = blendOne(under[i], color);
}

void mixRows(std::uint32_t* out, const std::uint32_t* a, const std::uint32_t* b, int count, int w) {
    int i = 0;
    if (w == 0 || a == b) {
        std::copy(a, a + count, out);
        return;
    }
#if defined(__SSE2__) || defined(__ARM_NEON)
    const int weights[4] = {w, w, w, w};
    for (; i + 4 <= count; i += 4) {
        const Vec top = load4(a + i), bottom = load4(b + i);
        store4(out + i, allEqual(top, bottom) ? top : lerp4(top, bottom, weights));   // flat art mixes to itself
    }
#endif
    for (; i < count; ++i) out[i] = pixel::lerp(a[i], b[i], static_cast<Packed>(w));
}

void blendScaledRow(std::uint32_t* out, const std::uint32_t* columns, int fx, int dfx, int count,
                    const std::uint8_t* color) {
    const auto column = [&](int c) { return columns[c]; };
    int i = 0;
#if defined(__SSE2__) || defined(__ARM_NEON)
    const Tint wideColor = color ? tintOf(color) : Tint{};
    const Tint* tint = color ? &wideColor : nullptr;
#endif
#if defined(__SSE2__)
    // Each pixel's two columns lie side by side: one 8-byte load gives both. The four
    // pixels' first and second columns are gathered into two vectors and mixed at once, by
    // the fractions' top 8 bits, which step across the row in a vector of their own.
    const __m128i zero = _mm_setzero_si128(), full = _mm_set1_epi16(256), half = _mm_set1_epi16(128);
    const __m128i byteMask = _mm_set1_epi32(255);
    __m128i fractions = _mm_add_epi32(_mm_set1_epi32(fx), _mm_setr_epi32(0, dfx, 2 * dfx, 3 * dfx));
    const __m128i fractionStep = _mm_set1_epi32(4 * dfx);
    const auto pairOf = [&](int f) {
        return _mm_loadl_epi64(reinterpret_cast<const __m128i*>(columns + (f >> 16)));
    };
    const auto mix = [&](__m128i a, __m128i b, __m128i w) {
        const __m128i sum = _mm_add_epi16(_mm_mullo_epi16(a, _mm_sub_epi16(full, w)), _mm_mullo_epi16(b, w));
        return _mm_srli_epi16(_mm_add_epi16(sum, half), 8);
    };
    const auto sample4 = [&](int f0, int f1, int f2, int f3) {
        // Enlarging forwards, the four pixels reach at most five columns from the first: when
        // those are all one colour (flat art), so are the pixels.
        const int c0 = f0 >> 16, reach = (f3 >> 16) - c0;
        if (reach >= 0 && reach <= 3) {
            const __m128i first = _mm_set1_epi32(static_cast<int>(columns[c0]));
            if (allEqual(load4(columns + c0), first) && allEqual(load4(columns + c0 + 1), first)) return first;
        }
        const __m128 p01 = _mm_castsi128_ps(_mm_unpacklo_epi64(pairOf(f0), pairOf(f1)));
        const __m128 p23 = _mm_castsi128_ps(_mm_unpacklo_epi64(pairOf(f2), pairOf(f3)));
        const __m128i a = _mm_castps_si128(_mm_shuffle_ps(p01, p23, _MM_SHUFFLE(2, 0, 2, 0)));
        const __m128i b = _mm_castps_si128(_mm_shuffle_ps(p01, p23, _MM_SHUFFLE(3, 1, 3, 1)));
        // Weights 0..255 in 16-bit lanes, each pixel's in its four.
        const __m128i w32 = _mm_and_si128(_mm_srli_epi32(fractions, 8), byteMask);
        const __m128i w16 = _mm_or_si128(w32, _mm_slli_epi32(w32, 16));
        const __m128i wLo = _mm_unpacklo_epi32(w16, w16), wHi = _mm_unpackhi_epi32(w16, w16);
        return _mm_packus_epi16(mix(_mm_unpacklo_epi8(a, zero), _mm_unpacklo_epi8(b, zero), wLo),
                                mix(_mm_unpackhi_epi8(a, zero), _mm_unpackhi_epi8(b, zero), wHi));
    };
    for (; i + 4 <= count; i += 4) {
        const int f0 = fx, f1 = f0 + dfx, f2 = f1 + dfx, f3 = f2 + dfx;
        fx = f3 + dfx;
        const __m128i s = sample4(f0, f1, f2, f3);
        fractions = _mm_add_epi32(fractions, fractionStep);
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(s, zero)) == 0xFFFF) continue;   // transparent
        if (!color && (_mm_movemask_epi8(_mm_cmpeq_epi8(s, _mm_set1_epi8(-1))) & 0x8888) == 0x8888) {
            store4(out + i, s);   // opaque
            continue;
        }
        store4(out + i, blend4(load4(out + i), s, tint));
    }
#elif defined(__ARM_NEON)
    for (; i + 4 <= count; i += 4) {
        std::uint32_t a[4], b[4];
        int w[4];
        bool flat = true;
        for (int k = 0; k < 4; ++k, fx += dfx) {
            const int c = fx >> 16;
            a[k] = column(c);
            b[k] = column(c + 1);
            w[k] = (fx >> 8) & 255;
            flat = flat && (w[k] == 0 || a[k] == b[k]);
        }
        const Vec s = flat ? set4(a) : lerp4(set4(a), set4(b), w);
        std::uint32_t sampled[4];
        store4(sampled, s);
        if ((sampled[0] | sampled[1] | sampled[2] | sampled[3]) == 0) continue;
        if (!color && (sampled[0] & sampled[1] & sampled[2] & sampled[3]) >> 24 == 255) {   // opaque
            store4(out + i, s);
            continue;
        }
        store4(out + i, blend4(load4(out + i), s, tint));
    }
#endif
    for (; i < count; ++i, fx += dfx) {
        const int c = fx >> 16;
        const Packed a = column(c), b = column(c + 1);
        const Packed w = static_cast<Packed>((fx >> 8) & 255);
        out[i] = blendOne(out[i], modulate((w == 0 || a == b) ? a : pixel::lerp(a, b, w), color));
    }
}

} // namespace kite::spans
