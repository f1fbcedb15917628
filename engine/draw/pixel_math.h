// Pixel arithmetic for the software renderer: 8-bit products, premultiplication and the
// blend equations on premultiplied RGBA. Internal to engine/draw.
#pragma once

#include "core/render_types.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace kite::pixel {

// round(a * b / 255) for a, b in 0..255, exact for every pair.
constexpr int mul255(int a, int b) {
    const int p = a * b + 128;
    return (p + (p >> 8)) >> 8;
}

constexpr std::uint8_t clampByte(int v) { return static_cast<std::uint8_t>(std::clamp(v, 0, 255)); }

// The blend equations the renderer knows by heart; everything else goes the general way.
enum class BlendMode { Normal, EraseByColor, EraseByAlpha, AddAlpha, AddOne, General };

constexpr BlendMode classify(BlendFunc f) {
    using F = BlendFactor;
    if (f.src == F::One && f.dst == F::OneMinusSrcAlpha) return BlendMode::Normal;
    if (f.src == F::Zero && f.dst == F::OneMinusSrcColor) return BlendMode::EraseByColor;
    if (f.src == F::Zero && f.dst == F::OneMinusSrcAlpha) return BlendMode::EraseByAlpha;
    if (f.src == F::SrcAlpha && f.dst == F::One) return BlendMode::AddAlpha;
    if (f.src == F::One && f.dst == F::One) return BlendMode::AddOne;
    return BlendMode::General;
}

// Factor for one channel (0..255); `channel` 3 is alpha, where colour factors use alpha.
inline int factor(BlendFactor f, const std::uint8_t* s, const std::uint8_t* d, int channel) {
    switch (f) {
    case BlendFactor::Zero: return 0;
    case BlendFactor::One: return 255;
    case BlendFactor::SrcColor: return s[channel];
    case BlendFactor::OneMinusSrcColor: return 255 - s[channel];
    case BlendFactor::SrcAlpha: return s[3];
    case BlendFactor::OneMinusSrcAlpha: return 255 - s[3];
    case BlendFactor::DstAlpha: return d[3];
    case BlendFactor::OneMinusDstAlpha: return 255 - d[3];
    case BlendFactor::DstColor: return d[channel];
    case BlendFactor::OneMinusDstColor: return 255 - d[channel];
    }
    return 0;
}

// Whether a fully transparent source leaves the destination as it is.
constexpr bool transparentIsNoOp(BlendMode m) { return m != BlendMode::General; }

// Blends premultiplied source `s` onto `d` in place.
template <BlendMode M>
inline void blend(std::uint8_t* d, const std::uint8_t* s, BlendFunc f) {
    if constexpr (M == BlendMode::Normal) {
        const int keep = 255 - s[3];
        for (int i = 0; i < 4; ++i) d[i] = clampByte(s[i] + mul255(d[i], keep));
    } else if constexpr (M == BlendMode::EraseByColor) {
        for (int i = 0; i < 4; ++i) d[i] = static_cast<std::uint8_t>(mul255(d[i], 255 - s[i]));
    } else if constexpr (M == BlendMode::EraseByAlpha) {
        const int keep = 255 - s[3];
        for (int i = 0; i < 4; ++i) d[i] = static_cast<std::uint8_t>(mul255(d[i], keep));
    } else if constexpr (M == BlendMode::AddAlpha) {
        for (int i = 0; i < 4; ++i) d[i] = clampByte(d[i] + mul255(s[i], s[3]));
    } else if constexpr (M == BlendMode::AddOne) {
        for (int i = 0; i < 4; ++i) d[i] = clampByte(d[i] + s[i]);
    } else {
        int out[4];
        for (int i = 0; i < 4; ++i)
            out[i] = mul255(s[i], factor(f.src, s, d, i)) + mul255(d[i], factor(f.dst, s, d, i));
        for (int i = 0; i < 4; ++i) d[i] = clampByte(out[i]);
    }
}

// Packed pixels: RGBA bytes read as one little-endian word, two channels per 16-bit lane.
using Packed = std::uint32_t;
constexpr Packed kLaneMask = 0x00FF00FFu;

// Per lane: round(channel * k / 255), k in 0..255 (the same sum as mul255, two at a time).
constexpr Packed mulLanes(Packed lanes, Packed k) {
    Packed x = lanes * k + 0x00800080u;
    x += (x >> 8) & kLaneMask;
    return (x >> 8) & kLaneMask;
}

// Every channel times k / 255.
constexpr Packed scale(Packed p, Packed k) { return mulLanes(p & kLaneMask, k) | (mulLanes((p >> 8) & kLaneMask, k) << 8); }

// Per-channel sum, saturating at 255.
constexpr Packed addSaturated(Packed a, Packed b) {
    Packed rb = (a & kLaneMask) + (b & kLaneMask);
    Packed ag = ((a >> 8) & kLaneMask) + ((b >> 8) & kLaneMask);
    rb |= (rb & 0x01000100u) - ((rb & 0x01000100u) >> 8);
    ag |= (ag & 0x01000100u) - ((ag & 0x01000100u) >> 8);
    return (rb & kLaneMask) | ((ag & kLaneMask) << 8);
}

// a + (b - a) * w / 256 per channel, w in 0..256, rounded.
constexpr Packed lerp(Packed a, Packed b, Packed w) {
    const Packed rb = (((a & kLaneMask) * (256 - w) + (b & kLaneMask) * w + 0x00800080u) >> 8) & kLaneMask;
    const Packed ag = ((((a >> 8) & kLaneMask) * (256 - w) + ((b >> 8) & kLaneMask) * w + 0x00800080u) >> 8) & kLaneMask;
    return rb | (ag << 8);
}

inline Packed load(const std::uint8_t* p) {
    Packed v;
    std::memcpy(&v, p, 4);
    return v;
}
inline void store(std::uint8_t* p, Packed v) { std::memcpy(p, &v, 4); }

// Blends packed premultiplied source `s` onto `d`.
template <BlendMode M>
inline Packed blendPacked(Packed d, Packed s, BlendFunc f) {
    if constexpr (M == BlendMode::Normal) {
        const Packed alpha = s >> 24;
        if (alpha == 255) return s;
        return addSaturated(s, scale(d, 255 - alpha));
    } else if constexpr (M == BlendMode::EraseByAlpha) {
        return scale(d, 255 - (s >> 24));
    } else if constexpr (M == BlendMode::AddAlpha) {
        return addSaturated(d, scale(s, s >> 24));
    } else if constexpr (M == BlendMode::AddOne) {
        return addSaturated(d, s);
    } else {
        std::uint8_t db[4], sb[4];
        std::memcpy(db, &d, 4);
        std::memcpy(sb, &s, 4);
        blend<M>(db, sb, f);
        return load(db);
    }
}

} // namespace kite::pixel
