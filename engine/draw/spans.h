// The rasteriser's busiest loops, normal blending of whole pixels, four at a time with
// SSE2 (x86-64) or NEON (ARM64), and one at a time elsewhere. Every path gives the same
// bytes as the scalar arithmetic of pixel_math.h. Internal to engine/draw.
#pragma once

#include <cstdint>

namespace kite::spans {

// Pixels out[0 .. count) blended normally with texels `in[0 .. count)` (one per pixel),
// each multiplied by `color` (RGBA, premultiplied) unless it is null.
void blendRow(std::uint32_t* out, const std::uint32_t* in, int count, const std::uint8_t* color);

// Pixels out[0 .. count) blended normally with a row resampled across: pixel i mixes
// columns c and c + 1 of `columns` by the fraction's top 8 bits, where c is the whole part
// of fx + i * dfx in 16.16 fixed point. `columns` must hold every column so reached and
// kScaledRowSlack more past the last (read, never used, by the test for flat art).
// Each sample is multiplied by `color` unless it is null.
inline constexpr int kScaledRowSlack = 4;
void blendScaledRow(std::uint32_t* out, const std::uint32_t* columns, int fx, int dfx, int count,
                    const std::uint8_t* color);

// Pixels out[0 .. count) blended normally with rows `top` and `bottom` mixed by w / 256
// (w in 0..255: a picture stretched downwards only), each sample multiplied by `color`
// unless it is null.
void blendMixedRow(std::uint32_t* out, const std::uint32_t* top, const std::uint32_t* bottom, int w, int count,
                   const std::uint8_t* color);

// Two neighbouring rows of a picture `width` texels wide, mixed downwards by w / 256
// (w in 0..255).
struct RowPair {
    const std::uint32_t* top = nullptr;
    const std::uint32_t* bottom = nullptr;
    int width = 0;
    int w = 0;
};

// Pixels out[0 .. count) blended normally with the row pair sampled bilinearly in one pass
// (an enlarged picture's row): pixel i mixes the pair's columns c and c + 1, clamped to the
// picture, down by w and then across by the fraction's top 8 bits, where c is the whole part
// of fx + i * dfx in 16.16 fixed point, 0 < dfx <= 1.0. Each sample is multiplied by `color`
// unless it is null. Runs of one colour in both rows are drawn as that colour.
void blendBilinearRow(std::uint32_t* out, const RowPair& rows, int fx, int dfx, int count, const std::uint8_t* color);

// A picture's packed pixels, rows of `width`, as the resampling spans read them.
struct Texels {
    const std::uint32_t* pixels = nullptr;
    int width = 0, height = 0;
};

// Pixels out[0 .. count) blended normally with the picture sampled bilinearly, clamped to
// its edges, at texel (fx + i * dfx, fy + i * dfy) in 16.16 fixed point (a rotated quad's
// row); each sample multiplied by `color` unless it is null.
void blendAffineRow(std::uint32_t* out, const Texels& tex, int fx, int fy, int dfx, int dfy, int count,
                    const std::uint8_t* color);

// Pixels under[0 .. count) blended normally with one premultiplied colour (a fade's veil),
// into out[0 .. count); `under` may be `out`.
void blendSolidRow(std::uint32_t* out, const std::uint32_t* under, int count, std::uint32_t color);

// out[i] = a[i] + (b[i] - a[i]) * w / 256 per channel, rounded, w in 0..255.
void mixRows(std::uint32_t* out, const std::uint32_t* a, const std::uint32_t* b, int count, int w);

} // namespace kite::spans
