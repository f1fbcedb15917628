// The pixman renderer: each quad becomes one composite call with the quad's affine map
// from surface pixels back to texels as the source's transform.
#include "frames/pixman_renderer.h"

#include <pixman.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

namespace {

using namespace kite;

// Multiplying by 257 spreads 8 bits over pixman's 16 exactly: 0 stays 0 and 255 becomes 65535.
// Nothing is premultiplied here, so callers pass colours that already are.
pixman_color_t wide(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) {
    const auto w = [](std::uint8_t v) { return static_cast<std::uint16_t>(v * 257); };
    return {w(r), w(g), w(b), w(a)};
}

// The source factor is tested first, so erasing wins whatever the destination factor is. Any pair
// that is neither erasing nor additive falls through to OVER.
pixman_op_t operatorFor(BlendFunc f) {
    using F = BlendFactor;
    if (f.src == F::Zero) return PIXMAN_OP_OUT_REVERSE;
    if (f.dst == F::One) return PIXMAN_OP_ADD;
    return PIXMAN_OP_OVER;
}

// Keeps a stack of surfaces being drawn into and a cache of pixman images that wrap the textures'
// own pixels. The cache owns the wrappers but not the pixels, so a texture must stay alive while
// it is drawn with or into.
class PixmanRenderer final : public Renderer {
public:
    ~PixmanRenderer() override {
        for (auto& [tex, held] : images_) pixman_image_unref(held.image);
    }

    // Only the address is kept, so the surface must live until the matching end().
    void begin(Texture& surface) override { surfaces_.push_back(&surface); }

    void clear(Color4B c) override {
        if (surfaces_.empty()) return;
        Image& img = surfaces_.back()->image;
        // Premultiplies with rounding to nearest: v = 200 at a = 90 gives 71, where plain division
        // would give 70.
        const auto pm = [&](std::uint8_t v) { return static_cast<std::uint8_t>((v * c.a + 127) / 255); };
        const pixman_color_t color = wide(pm(c.r), pm(c.g), pm(c.b), c.a);
        const pixman_rectangle16_t all{0, 0, static_cast<std::uint16_t>(img.width), static_cast<std::uint16_t>(img.height)};
        // SRC replaces the pixels, alpha included, so a transparent clear really empties the
        // surface.
        pixman_image_fill_rectangles(PIXMAN_OP_SRC, imageOf(*surfaces_.back()), &color, 1, &all);
    }

    void drawQuad(const Quad& q) override {
        if (surfaces_.empty()) return;
        Texture& surface = *surfaces_.back();
        pixman_image_t* dst = imageOf(surface);
        const pixman_op_t op = operatorFor(q.blend);
        if (!q.texture || q.texture->image.empty()) {
            solid(dst, op, q);
            return;
        }
        // Corner 0 is the origin, corner 1 ends the s axis and corner 3 the t axis. Corner 2 is
        // not read, so a textured quad is taken to be a parallelogram.
        const Vec2 o = q.corners[0], e1 = q.corners[1] - o, e2 = q.corners[3] - o;
        const double det = static_cast<double>(e1.x) * e2.y - static_cast<double>(e1.y) * e2.x;
        // The determinant is the quad's signed area. A mirrored quad has a negative one and still
        // draws; only a collapsed quad, whose map cannot be inverted, is dropped.
        if (std::fabs(det) < 1e-9) return;
        // Surface pixel -> (s, t) -> texel coordinates.
        const double sa = e2.y / det, sb = -e2.x / det, sc = (o.y * e2.x - o.x * e2.y) / det;
        const double ta = -e1.y / det, tb = e1.x / det, tc = (o.x * e1.y - o.y * e1.x) / det;
        const Image& tex = q.texture->image;
        const double w = tex.width, h = tex.height;
        // Texels travelled along s and t. A 96-texel picture drawn 192 pixels wide has us = 96 and
        // sa = 1/192, so m[0] is 0.5 texel per surface pixel.
        const double ux = q.uv[0].x * w, us = (q.uv[1].x - q.uv[0].x) * w, ut = (q.uv[3].x - q.uv[0].x) * w;
        const double vy = q.uv[0].y * h, vs = (q.uv[1].y - q.uv[0].y) * h, vt = (q.uv[3].y - q.uv[0].y) * h;
        const double m[6] = {us * sa + ut * ta, us * sb + ut * tb, ux + us * sc + ut * tc,
                             vs * sa + vt * ta, vs * sb + vt * tb, vy + vs * sc + vt * tc};
        pixman_transform_t t;
        // pixman takes 16.16 fixed point: 0.5 becomes 32768.
        const auto fx = [](double v) { return static_cast<pixman_fixed_t>(std::lround(v * 65536.0)); };
        t.matrix[0][0] = fx(m[0]); t.matrix[0][1] = fx(m[1]); t.matrix[0][2] = fx(m[2]);
        t.matrix[1][0] = fx(m[3]); t.matrix[1][1] = fx(m[4]); t.matrix[1][2] = fx(m[5]);
        t.matrix[2][0] = 0; t.matrix[2][1] = 0; t.matrix[2][2] = pixman_fixed_1;
        pixman_image_t* src = imageOf(*q.texture);
        // The transform, filter and repeat stay on the cached image, which other quads may share,
        // so they are set again for each quad.
        pixman_image_set_transform(src, &t);
        // A map with unit scale, no rotation and a whole-texel offset lands on texel centres, so
        // nearest sampling gives the same pixels without interpolating. A mirrored quad has m[0] =
        // -1 and goes through bilinear.
        const bool exact = std::fabs(m[0] - 1) < 1e-6 && std::fabs(m[4] - 1) < 1e-6 && std::fabs(m[1]) < 1e-6 &&
                           std::fabs(m[3]) < 1e-6 && std::fabs(m[2] - std::round(m[2])) < 1e-4 &&
                           std::fabs(m[5] - std::round(m[5])) < 1e-4;
        pixman_image_set_filter(src, exact ? PIXMAN_FILTER_NEAREST : PIXMAN_FILTER_BILINEAR, nullptr, 0);
        // Samples outside the picture read as transparent, which keeps the bounding box's corners
        // around a rotated quad unpainted.
        pixman_image_set_repeat(src, PIXMAN_REPEAT_NONE);

        pixman_image_t* mask = nullptr;
        const Color4B c = q.color;
        // An opaque white tint changes nothing, so the mask is skipped.
        if (!(c.r == 255 && c.g == 255 && c.b == 255 && c.a == 255)) {
            const pixman_color_t mc = wide(c.r, c.g, c.b, c.a);
            mask = pixman_image_create_solid_fill(&mc);
            // With equal channels, such as (90, 90, 90, 90), the tint is plain opacity and the
            // mask's alpha is enough. Otherwise each channel needs its own factor: (0, 0, 0, 90)
            // blackens the colour but keeps part of the alpha.
            if (!(c.r == c.a && c.g == c.a && c.b == c.a)) pixman_image_set_component_alpha(mask, 1);
        }
        int x0, y0, x1, y1;
        bounds(q, surface.image, x0, y0, x1, y1);
        // The source origin equals the destination origin because the transform starts from
        // surface pixels. An empty box, from a quad off the surface, is skipped.
        if (x0 < x1 && y0 < y1)
            pixman_image_composite32(op, src, mask, dst, x0, y0, 0, 0, x0, y0, x1 - x0, y1 - y0);
        if (mask) pixman_image_unref(mask);
    }

    void end() override {
        if (surfaces_.empty()) return;
        // A raised revision marks the picture's pixels as changed for whoever draws from it next.
        ++surfaces_.back()->revision;
        surfaces_.pop_back();
    }

private:
    struct Held {
        pixman_image_t* image = nullptr;
        const void* pixels = nullptr;
        int width = 0, height = 0;
    };

    // The picture's pixels as a pixman image (no copy), made again if they moved.
    pixman_image_t* imageOf(Texture& tex) {
        Image& img = tex.image;
        Held& held = images_[&tex];
        // Only a moved buffer or a new size calls for a new wrapper; changed pixel values show
        // through the shared memory.
        if (!held.image || held.pixels != img.pixels.data() || held.width != img.width || held.height != img.height) {
            if (held.image) pixman_image_unref(held.image);
            // On a little-endian machine an a8b8g8r8 word lies in memory as R, G, B, A, the order
            // of the image's bytes. The last argument is the row stride in bytes.
            held.image = pixman_image_create_bits(PIXMAN_a8b8g8r8, img.width, img.height,
                                                  reinterpret_cast<std::uint32_t*>(img.pixels.data()), img.width * 4);
            held.pixels = img.pixels.data();
            held.width = img.width;
            held.height = img.height;
        }
        return held.image;
    }
    pixman_image_t* imageOf(const Texture& tex) { return imageOf(const_cast<Texture&>(tex)); }

    static void bounds(const Quad& q, const Image& surface, int& x0, int& y0, int& x1, int& y1) {
        float minX = q.corners[0].x, maxX = minX, minY = q.corners[0].y, maxY = minY;
        for (const Vec2& c : q.corners) {
            minX = std::min(minX, c.x); maxX = std::max(maxX, c.x);
            minY = std::min(minY, c.y); maxY = std::max(maxY, c.y);
        }
        // Rounds outwards so partly covered pixels are included, then clips to the surface: edges
        // at 70.5 and 430.5 give 70 to 431.
        x0 = std::max(0, static_cast<int>(std::floor(minX)));
        y0 = std::max(0, static_cast<int>(std::floor(minY)));
        x1 = std::min(surface.width, static_cast<int>(std::ceil(maxX)));
        y1 = std::min(surface.height, static_cast<int>(std::ceil(maxY)));
    }

    // A quad of one colour as two antialiased triangles.
    static void solid(pixman_image_t* dst, pixman_op_t op, const Quad& q) {
        const Color4B c = q.color;
        const pixman_color_t color = wide(c.r, c.g, c.b, c.a);
        pixman_image_t* src = pixman_image_create_solid_fill(&color);
        const auto p = [&](int i) {
            return pixman_point_fixed_t{pixman_double_to_fixed(q.corners[i].x), pixman_double_to_fixed(q.corners[i].y)};
        };
        // The quad is split along the diagonal from corner 0 to corner 2, so unlike the textured
        // path this one uses all four corners.
        const pixman_triangle_t tris[2] = {{p(0), p(1), p(2)}, {p(0), p(2), p(3)}};
        pixman_composite_triangles(op, src, dst, PIXMAN_a8, 0, 0, 0, 0, 2, tris);
        pixman_image_unref(src);
    }

    // The back is the current target; nested begin() calls return to the outer surface on end().
    std::vector<Texture*> surfaces_;
    std::map<const Texture*, Held> images_;
};

} // namespace

std::unique_ptr<Renderer> createPixmanRenderer() { return std::make_unique<PixmanRenderer>(); }
