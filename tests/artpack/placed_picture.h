// A generated picture decoded to RGBA and placed with its centre at a design-space point
// (y up), so that the fit tests can compare pictures where the scenes put them.
#pragma once

#include "kite.h"

#include <stb_image.h>

#include <array>
#include <filesystem>
#include <memory>
#include <string>

namespace fit {

struct Point {
    double x, y;
    constexpr Point(double px, double py) : x(px), y(py) {}
    constexpr Point(kite::Vec2 v) : x(v.x), y(v.y) {}   // the game's own placements
};

class Placed {
public:
    Placed(const std::string& file, Point centre) : centre_(centre) {
        const std::filesystem::path path = std::filesystem::path(ARTPACK_ASSETS_DIR) / file;
        int channels = 0;
        pixels_.reset(stbi_load(path.c_str(), &width_, &height_, &channels, 4));
    }
    bool loaded() const { return pixels_ != nullptr; }
    int width() const { return width_; }
    int height() const { return height_; }
    unsigned alphaAtPixel(int px, int py) const {
        if (px < 0 || py < 0 || px >= width_ || py >= height_) return 0;
        return pixels_.get()[(static_cast<size_t>(py) * width_ + px) * 4 + 3];
    }
    // A pixel inside the picture, straight RGBA.
    const unsigned char* rgbaAt(int px, int py) const {
        return pixels_.get() + (static_cast<size_t>(py) * width_ + px) * 4;
    }
    // Brightness of a pixel over white, 0 to 255.
    double greyAtPixel(int px, int py) const {
        if (px < 0 || py < 0 || px >= width_ || py >= height_) return 255;
        const unsigned char* p = pixels_.get() + (static_cast<size_t>(py) * width_ + px) * 4;
        const double a = p[3] / 255.0;
        const double grey = 0.299 * p[0] + 0.587 * p[1] + 0.114 * p[2];
        return grey * a + 255 * (1 - a);
    }
    // Red, green, blue and alpha of a pixel (straight, not premultiplied), 0 to 255.
    std::array<double, 4> rgbaAtPixel(int px, int py) const {
        if (px < 0 || py < 0 || px >= width_ || py >= height_) return {0, 0, 0, 0};
        const unsigned char* p = pixels_.get() + (static_cast<size_t>(py) * width_ + px) * 4;
        return {double(p[0]), double(p[1]), double(p[2]), double(p[3])};
    }
    std::array<double, 4> rgbaAt(Point p) const {
        return rgbaAtPixel(static_cast<int>(p.x - (centre_.x - width_ / 2.0)),
                           static_cast<int>((centre_.y + height_ / 2.0) - p.y));
    }
    // Design-space point of a pixel's centre, and the alpha under a design-space point.
    Point pointOf(int px, int py) const {
        return {centre_.x - width_ / 2.0 + px + 0.5, centre_.y + height_ / 2.0 - py - 0.5};
    }
    unsigned alphaAt(Point p) const {
        return alphaAtPixel(static_cast<int>(p.x - (centre_.x - width_ / 2.0)),
                            static_cast<int>((centre_.y + height_ / 2.0) - p.y));
    }

private:
    struct Free {
        void operator()(unsigned char* p) const { stbi_image_free(p); }
    };
    Point centre_;
    int width_ = 0, height_ = 0;
    std::unique_ptr<unsigned char, Free> pixels_;
};

// Share of `part`'s drawn pixels (alpha over 128) for which `keep` holds at their design point.
template <class Keep>
double shareWhere(const Placed& part, Keep keep, bool mirrored = false) {
    long drawn = 0, kept = 0;
    for (int y = 0; y < part.height(); ++y) {
        for (int x = 0; x < part.width(); ++x) {
            if (part.alphaAtPixel(x, y) <= 128) continue;
            ++drawn;
            // A sprite mirrored about its centre shows pixel x at the mirror place.
            kept += keep(part.pointOf(mirrored ? part.width() - 1 - x : x, y));
        }
    }
    return drawn ? static_cast<double>(kept) / static_cast<double>(drawn) : 0;
}

}  // namespace fit
