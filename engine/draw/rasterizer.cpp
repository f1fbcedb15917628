// The software rasteriser. A quad is a parallelogram (the image of a rectangle under an
// affine map); each pixel centre inside its bounding rows is mapped back to the quad's
// (s, t) in [0,1]^2, which gives the coverage at the edges and the texel to sample.
#include "draw/rasterizer.h"

#include "draw/pixel_math.h"
#include "draw/spans.h"

#include <algorithm>
#include <cmath>
#include <bit>
#include <cstring>
#include <vector>

namespace kite {
namespace {

static_assert(std::endian::native == std::endian::little, "packed pixels assume RGBA bytes in a little-endian word");

using pixel::BlendMode;

constexpr float kEpsilon = 1e-6f;

float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

// Coverage of a pixel by the band 0 <= s <= 1 across one axis, where `sPixels` is the
// pixel centre's distance from the s = 0 edge and `lengthPixels` the band's width.
float bandCoverage(float sPixels, float lengthPixels) {
    return std::max(0.0f, clamp01(sPixels + 0.5f) + clamp01(lengthPixels - sPixels + 0.5f) - 1.0f);
}

// A linear function of the pixel centre: value = a * x + b * y + c.
struct Linear {
    float a = 0, b = 0, c = 0;
    float at(float x, float y) const { return a * x + b * y + c; }
};


// Everything the inner loops need, worked out once per quad.
struct QuadSetup {
    Linear s, t;                         // quad parameters at a pixel centre
    float sLength = 0, tLength = 0;      // the quad's extent along s and t, in pixels
    const Image* texture = nullptr;
    // Texel coordinates (texel centres at integers) from the clamped quad parameters.
    float texX0 = 0, texXs = 0, texXt = 0, texY0 = 0, texYs = 0, texYt = 0;
    std::uint8_t color[4] = {255, 255, 255, 255};
    bool modulate = false;
    BlendFunc blend;
};

// Corners beyond this many pixels are not drawn: nothing the game places goes so far, and
// it keeps every conversion to int in range.
constexpr float kFarthest = 1e7f;

// The parallelogram's determinant (its area in pixels, signed), or 0 for a quad not drawn:
// no area, a corner too far off, or not a number.
float areaOf(const Quad& q) {
    for (const Vec2& c : q.corners)
        if (!(std::fabs(c.x) <= kFarthest && std::fabs(c.y) <= kFarthest)) return 0;   // also NaN
    const Vec2 e1 = q.corners[1] - q.corners[0], e2 = q.corners[3] - q.corners[0];
    const float det = e1.x * e2.y - e1.y * e2.x;
    return std::fabs(det) >= kEpsilon ? det : 0;
}

// Texture points whose texels lie farther out than this are not drawn: twice the largest
// picture, and small enough that a pixel's step across a quad (under four times it) and
// every texel reached stay within 16.16 fixed point.
constexpr float kFarthestTexel = 8000.0f;

// Whether the texels at the quad's corners (origin, origin + along s, + along t, + both)
// all lie within reach; false for any that is not a number.
bool withinTexelReach(float origin, float alongS, float alongT) {
    for (const float texel : {origin, origin + alongS, origin + alongT, origin + alongS + alongT})
        if (!(std::fabs(texel) <= kFarthestTexel)) return false;
    return true;
}

bool setUp(const Quad& q, QuadSetup& out) {
    const float det = areaOf(q);
    if (det == 0) return false;
    const Vec2 o = q.corners[0];
    const Vec2 e1 = q.corners[1] - o;   // along s (bottom edge)
    const Vec2 e2 = q.corners[3] - o;   // along t (left edge)
    const float inv = 1.0f / det;
    // s = ((p - o) x e2) / det, t = (e1 x (p - o)) / det
    out.s = {e2.y * inv, -e2.x * inv, (o.y * e2.x - o.x * e2.y) * inv};
    out.t = {-e1.y * inv, e1.x * inv, (o.x * e1.y - o.y * e1.x) * inv};
    out.sLength = 1.0f / std::hypot(out.s.a, out.s.b);
    out.tLength = 1.0f / std::hypot(out.t.a, out.t.b);

    const Image* tex = (q.texture && !q.texture->image.empty()) ? &q.texture->image : nullptr;
    out.texture = tex;
    if (tex) {
        const float w = static_cast<float>(tex->width), h = static_cast<float>(tex->height);
        const Vec2 uv0 = q.uv[0], du = q.uv[1] - q.uv[0], dv = q.uv[3] - q.uv[0];
        out.texX0 = uv0.x * w - 0.5f; out.texXs = du.x * w; out.texXt = dv.x * w;
        out.texY0 = uv0.y * h - 0.5f; out.texYs = du.y * h; out.texYt = dv.y * h;
        if (!withinTexelReach(out.texX0, out.texXs, out.texXt) || !withinTexelReach(out.texY0, out.texYs, out.texYt))
            return false;
    }
    const Color4B c = q.color;
    out.color[0] = c.r; out.color[1] = c.g; out.color[2] = c.b; out.color[3] = c.a;
    out.modulate = !(c.r == 255 && c.g == 255 && c.b == 255 && c.a == 255);
    out.blend = q.blend;
    return true;
}

// Texel coordinates in 16.16 fixed point; bilinear weights are the top 8 fraction bits.
constexpr int kFixedShift = 16;
constexpr float kFixedOne = 65536.0f;

// Rounds a texel coordinate (never far below -0.5) to fixed point.
inline int toFixed(float texel) {
    return static_cast<int>(texel * kFixedOne + (4.0f * kFixedOne + 0.5f)) - 4 * (1 << kFixedShift);
}

// A picture's row as packed pixels (rows are 4-byte aligned in the vector's storage).
inline const pixel::Packed* rowOf(const Image& img, int y) {
    return reinterpret_cast<const pixel::Packed*>(img.pixels.data()) + static_cast<size_t>(y) * img.width;
}

// Mixes four neighbouring texels; flat and empty patches of a picture, common in drawn
// art, cost no arithmetic.
[[gnu::always_inline]] inline pixel::Packed bilinear(const std::uint8_t* a, const std::uint8_t* b,
                                                     const std::uint8_t* c, const std::uint8_t* d,
                                                     pixel::Packed wx, pixel::Packed wy) {
    const pixel::Packed p00 = pixel::load(a), p10 = pixel::load(b), p01 = pixel::load(c), p11 = pixel::load(d);
    if (p00 == p10 && p01 == p11 && p00 == p01) return p00;
    const pixel::Packed top = wx == 0 ? p00 : pixel::lerp(p00, p10, wx);
    if (wy == 0) return top;
    return pixel::lerp(top, wx == 0 ? p01 : pixel::lerp(p01, p11, wx), wy);
}

// Clamped-to-edge bilinear sample at fixed-point texel coordinates.
[[gnu::always_inline]] inline pixel::Packed sampleBilinear(const Image& img, int fx, int fy) {
    int x0 = fx >> kFixedShift, y0 = fy >> kFixedShift;
    const pixel::Packed wx = (fx >> 8) & 255, wy = (fy >> 8) & 255;
    int x1 = x0 + 1, y1 = y0 + 1;
    x0 = std::clamp(x0, 0, img.width - 1); x1 = std::clamp(x1, 0, img.width - 1);
    y0 = std::clamp(y0, 0, img.height - 1); y1 = std::clamp(y1, 0, img.height - 1);
    const std::uint8_t* row0 = img.pixels.data() + static_cast<size_t>(y0) * img.width * 4;
    const std::uint8_t* row1 = img.pixels.data() + static_cast<size_t>(y1) * img.width * 4;
    return bilinear(row0 + x0 * 4, row0 + x1 * 4, row1 + x0 * 4, row1 + x1 * 4, wx, wy);
}

[[gnu::always_inline]] inline pixel::Packed applyColor(const QuadSetup& q, pixel::Packed texel) {
    if (!q.modulate) return texel;
    std::uint8_t b[4];
    std::memcpy(b, &texel, 4);
    for (int i = 0; i < 4; ++i) b[i] = static_cast<std::uint8_t>(pixel::mul255(b[i], q.color[i]));
    return pixel::load(b);
}

// The source colour at quad parameters (s, t), clamped into the quad.
inline pixel::Packed sourceAt(const QuadSetup& q, float s, float t) {
    pixel::Packed texel = 0xFFFFFFFFu;
    if (q.texture) {
        const float sc = clamp01(s), tc = clamp01(t);
        texel = sampleBilinear(*q.texture, toFixed(q.texX0 + q.texXs * sc + q.texXt * tc),
                               toFixed(q.texY0 + q.texYs * sc + q.texYt * tc));
    }
    return applyColor(q, texel);
}

// Narrows [x0, x1] (pixel-centre x) to where f lies within [lo, hi] on row y.
bool narrowSpan(const Linear& f, float y, float lo, float hi, float& x0, float& x1) {
    const float base = f.b * y + f.c;
    if (std::fabs(f.a) < kEpsilon) return base >= lo && base <= hi;
    float a = (lo - base) / f.a, b = (hi - base) / f.a;
    if (a > b) std::swap(a, b);
    x0 = std::max(x0, a);
    x1 = std::min(x1, b);
    return x0 <= x1;
}

// Pixels near the quad's edges: coverage from the distance to each edge.
template <BlendMode M>
void fillEdgePixels(std::uint8_t* out, int first, int last, float py, const QuadSetup& q) {
    for (int x = first; x <= last; ++x, out += 4) {
        const float px = static_cast<float>(x) + 0.5f;
        const float s = q.s.at(px, py), t = q.t.at(px, py);
        const float c = bandCoverage(s * q.sLength, q.sLength) * bandCoverage(t * q.tLength, q.tLength);
        const auto coverage = static_cast<pixel::Packed>(c * 256.0f + 0.5f);
        if (coverage == 0) continue;
        const pixel::Packed src = sourceAt(q, s, t);
        if (pixel::transparentIsNoOp(M) && src == 0) continue;
        const pixel::Packed d = pixel::load(out);
        const pixel::Packed blended = pixel::blendPacked<M>(d, src, q.blend);
        pixel::store(out, coverage >= 256 ? blended : pixel::lerp(d, blended, coverage));
    }
}

// Pixels wholly inside: texel coordinates stepped in fixed point, no coverage sums.
// Pixels [first, last] of the span that starts at `spanFirst`: the texel steps are counted
// from the span's start, so a span drawn in clipped pieces gives the same pixels.
// With `clampT` the row lies on the quad's top or bottom rim and is sampled at the rim.
template <BlendMode M>
void fillInnerPixels(std::uint8_t* out, int spanFirst, int first, int last, float py, const QuadSetup& q,
                     bool clampT = false) {
    const float px = static_cast<float>(spanFirst) + 0.5f;
    const float s = q.s.at(px, py), t = clampT ? clamp01(q.t.at(px, py)) : q.t.at(px, py);
    if (!q.texture) {
        const pixel::Packed src = applyColor(q, 0xFFFFFFFFu);
        if (pixel::transparentIsNoOp(M) && src == 0) return;
        if constexpr (M == BlendMode::Normal) {
            auto* row = reinterpret_cast<pixel::Packed*>(out);
            spans::blendSolidRow(row, row, last - first + 1, src);
            return;
        }
        for (int x = first; x <= last; ++x, out += 4)
            pixel::store(out, pixel::blendPacked<M>(pixel::load(out), src, q.blend));
        return;
    }
    const float texX = q.texX0 + q.texXs * s + q.texXt * t, texY = q.texY0 + q.texYs * s + q.texYt * t;
    const float stepX = q.texXs * q.s.a + q.texXt * q.t.a, stepY = q.texYs * q.s.a + q.texYt * q.t.a;
    const int dfx = static_cast<int>(std::lround(stepX * kFixedOne));
    const int dfy = static_cast<int>(std::lround(stepY * kFixedOne));
    int fx = toFixed(texX) + dfx * (first - spanFirst), fy = toFixed(texY) + dfy * (first - spanFirst);
    const Image& tex = *q.texture;
    if (dfy == 0) {
        // Axis-aligned: the two texel rows and their weight hold for the whole span, so
        // the rows are mixed once per texel column and each pixel only mixes across.
        const int ty = fy >> kFixedShift;
        const pixel::Packed wy = (fy >> 8) & 255;
        const pixel::Packed* row0 = rowOf(tex, std::clamp(ty, 0, tex.height - 1));
        const pixel::Packed* row1 = rowOf(tex, std::clamp(ty + 1, 0, tex.height - 1));
        const int lastColumn = tex.width - 1;
        const int fxEnd = fx + dfx * (last - first);
        if constexpr (M == BlendMode::Normal) {
            // One texel a pixel across, on texel centres (stretched downwards only, as the
            // tall-screen squeeze does): the two rows are mixed and blended in one pass.
            if (dfx == 1 << kFixedShift && ((fx >> 8) & 255) == 0 && fx >> kFixedShift >= 0 &&
                fxEnd >> kFixedShift <= lastColumn) {
                const int column = fx >> kFixedShift;
                spans::blendMixedRow(reinterpret_cast<pixel::Packed*>(out), row0 + column, row1 + column,
                                     static_cast<int>(wy), last - first + 1, q.modulate ? q.color : nullptr);
                return;
            }
            // Enlarged forwards: each pixel mixes its four texels in one pass.
            if (dfx > 0 && dfx <= 1 << kFixedShift) {
                spans::blendBilinearRow(reinterpret_cast<pixel::Packed*>(out),
                                        {.top = row0, .bottom = row1, .width = tex.width, .w = static_cast<int>(wy)},
                                        fx, dfx, last - first + 1, q.modulate ? q.color : nullptr);
                return;
            }
        }
        // Every column the span reaches, those beyond the picture's edges as copies of them.
        const int uMin = std::min(fx, fxEnd) >> kFixedShift, uMax = (std::max(fx, fxEnd) >> kFixedShift) + 1;
        const int lo = std::max(uMin, 0), hi = std::min(uMax, lastColumn);
        thread_local std::vector<pixel::Packed> mixed;
        mixed.resize(static_cast<size_t>(uMax - uMin + 1 + spans::kScaledRowSlack));
        if (lo <= hi) spans::mixRows(mixed.data() + (lo - uMin), row0 + lo, row1 + lo, hi - lo + 1, static_cast<int>(wy));
        const auto edge = [&](int c) {
            const int k = std::clamp(c, 0, lastColumn);
            return pixel::lerp(row0[k], row1[k], wy);
        };
        for (int c = uMin; c < std::min(lo, uMax + 1); ++c) mixed[static_cast<size_t>(c - uMin)] = edge(c);
        for (int c = std::max(hi + 1, uMin); c <= uMax; ++c) mixed[static_cast<size_t>(c - uMin)] = edge(c);
        if constexpr (M == BlendMode::Normal) {
            spans::blendScaledRow(reinterpret_cast<pixel::Packed*>(out), mixed.data(), fx - uMin * (1 << kFixedShift),
                                  dfx, last - first + 1, q.modulate ? q.color : nullptr);
            return;
        }
        const auto column = [&](int c) { return mixed[static_cast<size_t>(c - uMin)]; };
        for (int x = first; x <= last; ++x, out += 4, fx += dfx) {
            const int tx = fx >> kFixedShift;
            const pixel::Packed wx = (fx >> 8) & 255;
            const pixel::Packed a = column(tx), b = column(tx + 1);
            const pixel::Packed src = applyColor(q, (wx == 0 || a == b) ? a : pixel::lerp(a, b, wx));
            if (pixel::transparentIsNoOp(M) && src == 0) continue;
            pixel::store(out, pixel::blendPacked<M>(pixel::load(out), src, q.blend));
        }
        return;
    }
    if constexpr (M == BlendMode::Normal) {
        const spans::Texels texels{reinterpret_cast<const pixel::Packed*>(tex.pixels.data()), tex.width, tex.height};
        spans::blendAffineRow(reinterpret_cast<pixel::Packed*>(out), texels, fx, fy, dfx, dfy, last - first + 1,
                              q.modulate ? q.color : nullptr);
        return;
    }
    for (int x = first; x <= last; ++x, out += 4, fx += dfx, fy += dfy) {
        const pixel::Packed src = applyColor(q, sampleBilinear(tex, fx, fy));
        if (pixel::transparentIsNoOp(M) && src == 0) continue;
        pixel::store(out, pixel::blendPacked<M>(pixel::load(out), src, q.blend));
    }
}

// A straight quad's top or bottom rim row: the pixels whole across share one coverage, so
// they are drawn as whole pixels into a copy and mixed with what was there by it.
template <BlendMode M>
void fillRimPixels(std::uint8_t* out, int spanFirst, int first, int last, float py, const QuadSetup& q) {
    const float t = q.t.at(0.0f, py);
    const auto coverage = static_cast<int>(bandCoverage(t * q.tLength, q.tLength) * 256.0f + 0.5f);
    if (coverage == 0) return;
    auto* row = reinterpret_cast<pixel::Packed*>(out);
    const int count = last - first + 1;
    thread_local std::vector<pixel::Packed> whole;
    whole.assign(row, row + count);
    fillInnerPixels<M>(reinterpret_cast<std::uint8_t*>(whole.data()), spanFirst, first, last, py, q, true);
    if (coverage >= 256) std::copy(whole.begin(), whole.end(), row);
    else spans::mixRows(row, row, whole.data(), count, coverage);
}

template <BlendMode M>
void fillGeneral(Image& dst, const QuadSetup& q, int yBegin, int yEnd, float xMin, float xMax, const PixelRect& clip) {
    // A pixel is touched while its centre is within half a pixel of the quad, and whole
    // while it is at least half a pixel inside every edge.
    const float sPad = 0.5f / q.sLength, tPad = 0.5f / q.tLength;
    const bool hasInside = q.sLength > 1.0f && q.tLength > 1.0f;
    // s runs across and t down only: on a rim row t, and so the coverage, is the same for
    // every pixel.
    const bool straight = q.s.b == 0 && q.t.a == 0 && q.sLength > 1.0f;
    for (int y = yBegin; y < yEnd; ++y) {
        const float py = static_cast<float>(y) + 0.5f;
        float x0 = xMin, x1 = xMax;
        if (!narrowSpan(q.s, py, -sPad, 1.0f + sPad, x0, x1)) continue;
        if (!narrowSpan(q.t, py, -tPad, 1.0f + tPad, x0, x1)) continue;
        const int first = std::max(0, static_cast<int>(std::floor(x0 - 0.5f)));
        const int last = std::min(dst.width - 1, static_cast<int>(std::ceil(x1 - 0.5f)));
        if (first > last) continue;
        std::uint8_t* row = dst.at(0, y);

        float in0 = xMin, in1 = xMax;
        int innerFirst = last + 1, innerLast = last;
        bool rim = false;
        const bool wholeAcross = (hasInside || straight) && narrowSpan(q.s, py, sPad, 1.0f - sPad, in0, in1);
        if (wholeAcross) {
            const bool wholeDown = hasInside && narrowSpan(q.t, py, tPad, 1.0f - tPad, in0, in1);
            rim = !wholeDown && straight;
            if (wholeDown || rim) {
                // Keep a pixel's margin from the computed limits so rounding never counts an
                // edge pixel as whole.
                innerFirst = std::max(first, static_cast<int>(std::ceil(in0 - 0.5f)) + 1);
                innerLast = std::min(last, static_cast<int>(std::floor(in1 - 0.5f)) - 1);
                if (innerFirst > innerLast) { innerFirst = last + 1; innerLast = last; }
            }
        }
        const auto clipped = [&](int& a, int& b) {
            a = std::max(a, clip.x0);
            b = std::min(b, clip.x1 - 1);
            return a <= b;
        };
        int a = first, b = innerFirst - 1;
        if (clipped(a, b)) fillEdgePixels<M>(row + a * 4, a, b, py, q);
        a = innerFirst; b = innerLast;
        if (innerFirst <= innerLast && clipped(a, b)) {
            if (rim) fillRimPixels<M>(row + a * 4, innerFirst, a, b, py, q);
            else fillInnerPixels<M>(row + a * 4, innerFirst, a, b, py, q);
        }
        a = innerLast + 1; b = last;
        if (clipped(a, b)) fillEdgePixels<M>(row + a * 4, a, b, py, q);
    }
}

// The direct path: one texel per pixel, no resampling, every covered pixel whole.
struct DirectMap {
    int x0, y0, x1, y1;        // covered pixels [x0, x1) x [y0, y1)
    int texX, texY;            // texel under pixel (x0, y0)
    int stepX, stepY;          // +1 or -1 texel per pixel
};

bool nearInteger(float v) { return std::fabs(v - std::round(v)) < 1e-3f; }
bool near(float v, float target) { return std::fabs(v - target) < 1e-4f; }

bool directMap(const Quad& quad, const QuadSetup& q, DirectMap& out) {
    if (!q.texture) return false;
    // Texel coordinates as a function of the pixel centre.
    const float xa = q.texXs * q.s.a + q.texXt * q.t.a, xb = q.texXs * q.s.b + q.texXt * q.t.b;
    const float ya = q.texYs * q.s.a + q.texYt * q.t.a, yb = q.texYs * q.s.b + q.texYt * q.t.b;
    if (!near(xb, 0) || !near(ya, 0) || !(near(std::fabs(xa), 1) && near(std::fabs(yb), 1))) return false;
    float minX = quad.corners[0].x, maxX = minX, minY = quad.corners[0].y, maxY = minY;
    for (const Vec2& c : quad.corners) {
        if (!nearInteger(c.x) || !nearInteger(c.y)) return false;
        minX = std::min(minX, c.x); maxX = std::max(maxX, c.x);
        minY = std::min(minY, c.y); maxY = std::max(maxY, c.y);
    }
    out.x0 = static_cast<int>(std::round(minX)); out.x1 = static_cast<int>(std::round(maxX));
    out.y0 = static_cast<int>(std::round(minY)); out.y1 = static_cast<int>(std::round(maxY));
    const float px = static_cast<float>(out.x0) + 0.5f, py = static_cast<float>(out.y0) + 0.5f;
    const float s = q.s.at(px, py), t = q.t.at(px, py);
    const float tx = q.texX0 + q.texXs * s + q.texXt * t, ty = q.texY0 + q.texYs * s + q.texYt * t;
    if (!nearInteger(tx) || !nearInteger(ty)) return false;   // a sub-rectangle off the grid
    out.texX = static_cast<int>(std::round(tx));
    out.texY = static_cast<int>(std::round(ty));
    out.stepX = xa > 0 ? 1 : -1;
    out.stepY = yb > 0 ? 1 : -1;
    return true;
}

template <BlendMode M>
void fillDirect(Image& dst, const QuadSetup& q, const DirectMap& m, const PixelRect& clip) {
    const Image& tex = *q.texture;
    // Only pixels whose texel exists: clip to the surface and to the picture.
    int x0 = std::max({m.x0, 0, clip.x0}), x1 = std::min({m.x1, dst.width, clip.x1});
    const int y0 = std::max({m.y0, 0, clip.y0}), y1 = std::min({m.y1, dst.height, clip.y1});
    if (x0 >= x1) return;
    const int txAtX0 = m.texX + (x0 - m.x0) * m.stepX;
    const int txAtLast = txAtX0 + (x1 - 1 - x0) * m.stepX;
    if (std::min(txAtX0, txAtLast) < 0 || std::max(txAtX0, txAtLast) >= tex.width) return;
    for (int y = y0; y < y1; ++y) {
        const int ty = m.texY + (y - m.y0) * m.stepY;
        if (ty < 0 || ty >= tex.height) continue;
        std::uint8_t* out = dst.at(x0, y);
        const std::uint8_t* in = tex.at(txAtX0, ty);
        if constexpr (M == BlendMode::Normal) {
            if (m.stepX == 1) {
                spans::blendRow(reinterpret_cast<pixel::Packed*>(out), reinterpret_cast<const pixel::Packed*>(in),
                                x1 - x0, q.modulate ? q.color : nullptr);
                continue;
            }
        }
        const int step = m.stepX * 4;
        for (int x = x0; x < x1; ++x, out += 4, in += step) {
            const pixel::Packed src = applyColor(q, pixel::load(in));
            if (pixel::transparentIsNoOp(M) && src == 0) continue;
            pixel::store(out, pixel::blendPacked<M>(pixel::load(out), src, q.blend));
        }
    }
}

template <BlendMode M>
void fill(Image& dst, const Quad& quad, const QuadSetup& q, const PixelRect& clip) {
    DirectMap direct;
    if (directMap(quad, q, direct)) {
        fillDirect<M>(dst, q, direct, clip);
        return;
    }
    float minX = quad.corners[0].x, maxX = minX, minY = quad.corners[0].y, maxY = minY;
    for (const Vec2& c : quad.corners) {
        minX = std::min(minX, c.x); maxX = std::max(maxX, c.x);
        minY = std::min(minY, c.y); maxY = std::max(maxY, c.y);
    }
    if (maxX < -1.0f || maxY < -1.0f || minX > static_cast<float>(dst.width) + 1.0f ||
        minY > static_cast<float>(dst.height) + 1.0f)
        return;
    const int yBegin = std::max({0, clip.y0, static_cast<int>(std::floor(minY - 0.5f))});
    const int yEnd = std::min({dst.height, clip.y1, static_cast<int>(std::ceil(maxY + 0.5f))});
    fillGeneral<M>(dst, q, yBegin, yEnd, std::max(minX - 1.0f, 0.0f),
                   std::min(maxX + 1.0f, static_cast<float>(dst.width)), clip);
}

// A transparent colour under a blend that then keeps the destination.
bool invisible(const Quad& quad) {
    const Color4B c = quad.color;
    return pixel::transparentIsNoOp(pixel::classify(quad.blend)) && (c.r | c.g | c.b | c.a) == 0;
}

} // namespace

bool drawsNothing(const Quad& quad) { return invisible(quad) || areaOf(quad) == 0; }

void rasterizeQuad(Image& target, const Quad& quad) {
    rasterizeQuad(target, quad, {0, 0, target.width, target.height});
}

void rasterizeQuad(Image& target, const Quad& quad, const PixelRect& clip) {
    if (target.empty() || clip.x0 >= clip.x1 || clip.y0 >= clip.y1) return;
    QuadSetup q;
    if (invisible(quad) || !setUp(quad, q)) return;   // setUp refuses a quad of no area
    switch (pixel::classify(quad.blend)) {
    case BlendMode::Normal: fill<BlendMode::Normal>(target, quad, q, clip); break;
    case BlendMode::EraseByColor: fill<BlendMode::EraseByColor>(target, quad, q, clip); break;
    case BlendMode::EraseByAlpha: fill<BlendMode::EraseByAlpha>(target, quad, q, clip); break;
    case BlendMode::AddAlpha: fill<BlendMode::AddAlpha>(target, quad, q, clip); break;
    case BlendMode::AddOne: fill<BlendMode::AddOne>(target, quad, q, clip); break;
    case BlendMode::General: fill<BlendMode::General>(target, quad, q, clip); break;
    }
}

void fillImage(Image& target, Color4B c) {
    const std::uint8_t p[4] = {static_cast<std::uint8_t>(pixel::mul255(c.r, c.a)),
                               static_cast<std::uint8_t>(pixel::mul255(c.g, c.a)),
                               static_cast<std::uint8_t>(pixel::mul255(c.b, c.a)), c.a};
    const size_t count = static_cast<size_t>(target.width) * std::max(target.height, 0);
    target.pixels.resize(count * 4);
    if ((p[0] | p[1] | p[2] | p[3]) == 0) {
        std::fill(target.pixels.begin(), target.pixels.end(), std::uint8_t{0});
        return;
    }
    std::uint8_t* out = target.pixels.data();
    for (size_t i = 0; i < count; ++i, out += 4) std::memcpy(out, p, 4);
}

void fillRect(Image& target, const PixelRect& rect, Color4B c) {
    const int x0 = std::max(rect.x0, 0), x1 = std::min(rect.x1, target.width);
    const int y0 = std::max(rect.y0, 0), y1 = std::min(rect.y1, target.height);
    if (x0 >= x1 || y0 >= y1) return;
    const std::uint8_t b[4] = {static_cast<std::uint8_t>(pixel::mul255(c.r, c.a)),
                               static_cast<std::uint8_t>(pixel::mul255(c.g, c.a)),
                               static_cast<std::uint8_t>(pixel::mul255(c.b, c.a)), c.a};
    const pixel::Packed p = pixel::load(b);
    for (int y = y0; y < y1; ++y) {
        auto* out = reinterpret_cast<pixel::Packed*>(target.at(x0, y));
        std::fill(out, out + (x1 - x0), p);
    }
}

} // namespace kite
