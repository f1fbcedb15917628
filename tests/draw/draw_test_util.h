// Small pictures and pixel checks shared by the drawing tests.
#pragma once

#include "core/render_types.h"
#include "core/geometry.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace kite::testing {

using Rgba = std::array<int, 4>;

inline Image makeImage(int w, int h, const std::function<Rgba(int, int)>& at) {
    Image img;
    img.width = w;
    img.height = h;
    img.pixels.resize(static_cast<size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const Rgba c = at(x, y);
            for (int i = 0; i < 4; ++i) img.at(x, y)[i] = static_cast<std::uint8_t>(c[i]);
        }
    return img;
}

inline Image solidImage(int w, int h, Rgba c) {
    return makeImage(w, h, [c](int, int) { return c; });
}

inline std::shared_ptr<Texture> makeTexture(Image img, std::string name = "test") {
    auto tex = std::make_shared<Texture>();
    tex->name = std::move(name);
    tex->image = std::move(img);
    return tex;
}

inline Rgba pixelAt(const Image& img, int x, int y) {
    const std::uint8_t* p = img.at(x, y);
    return {p[0], p[1], p[2], p[3]};
}

// A picture whose every texel is distinct: red = x, green = y (times a step), opaque.
inline Image gradientImage(int w, int h, int step = 10) {
    return makeImage(w, h, [step](int x, int y) { return Rgba{x * step, y * step, 100, 255}; });
}

} // namespace kite::testing
