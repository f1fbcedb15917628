// Pixel arithmetic for the software renderer: 8-bit products, premultiplication and the
// blend equations on premultiplied RGBA. Internal to engine/draw.
#pragma once

#include "core/render_types.h"

#include <algorithm>
#include <cstdint>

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

// Blends with partial coverage (0..256): the result moves from `d` towards the full blend.
template <BlendMode M>
inline void blendCovered(std::uint8_t* d, const std::uint8_t* s, BlendFunc f, int coverage) {
    if (coverage >= 256) {
        blend<M>(d, s, f);
        return;
    }
    std::uint8_t full[4] = {d[0], d[1], d[2], d[3]};
    blend<M>(full, s, f);
    for (int i = 0; i < 4; ++i) d[i] = static_cast<std::uint8_t>(d[i] + (((full[i] - d[i]) * coverage) >> 8));
}

} // namespace kite::pixel
