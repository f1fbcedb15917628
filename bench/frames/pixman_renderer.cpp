// The pixman renderer: each quad becomes one composite call with the quad's affine map
// from surface pixels back to texels as the source's transform; a solid rectangle on whole
// pixels is one composite of a solid colour, any other solid quad two triangles.
#include "frames/pixman_renderer.h"

#include <pixman.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

namespace {

using namespace kite;

// Widens 8-bit channels to pixman's 16 bits. 257 is 65535 / 255, so 0 and 255 land exactly on the
// ends of the range, and 128 becomes 32896.
pixman_color_t wide(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) {
    const auto w = [](std::uint8_t v) { return static_cast<std::uint16_t>(v * 257); };
    return {w(r), w(g), w(b), w(a)};
}

// The tests run in order and whatever matches neither is drawn as OVER, so a new blend mode needs
// its own case here. OUT_REVERSE keeps the target times one minus the source's alpha, which equals
// a one-minus-colour factor as long as the source's channels equal its alpha, as in a white
// premultiplied stamp.
pixman_op_t operatorFor(BlendFunc f) {
    using F = BlendFactor;
    if (f.src == F::Zero) return PIXMAN_OP_OUT_REVERSE;
    if (f.dst == F::One) return PIXMAN_OP_ADD;
    return PIXMAN_OP_OVER;
}

// Our premultiplied RGBA bytes as pixman's a8r8g8b8 words, and back.
std::uint32_t toPixman(const std::uint8_t* p) {
    // Built by shifts, so the word is the same on any byte order: (10, 20, 30, 255) becomes
    // 0xFF0A141E.
    return std::uint32_t{p[3]} << 24 | std::uint32_t{p[0]} << 16 | std::uint32_t{p[1]} << 8 | p[2];
}

// Draws into pixman's own copies of the pictures, one per texture identity, and the texture's
// revision tells when a copy is out of date. Results are not written back to the texture's Image;
// read them through pixelsOf(). Drawing goes to the surface begun last, so begin and end must pair
// up.
class Pixman final : public PixmanRenderer {
public:
    // The images point into the `bits` vectors, which are destroyed only after this body has run.
    ~Pixman() override {
        for (auto& [id, held] : images_) pixman_image_unref(held.image);
    }

    void begin(Texture& surface) override {
        // The pointer is borrowed until the matching end(), so the surface must live that long.
        surfaces_.push_back(&surface);
        Held& held = heldFor(surface);
        const auto clipped = clips_.find(surface.identity.id());
        if (clipped == clips_.end()) {
            // The clip stays on the pixman image between frames, so it has to be lifted explicitly
            // or an earlier one would still apply.
            pixman_image_set_clip_region32(held.image, nullptr);
            return;
        }
        pixman_region32_t region;
        std::vector<pixman_box32_t> boxes;
        for (const PixelRect& r : clipped->second) boxes.push_back({r.x0, r.y0, r.x1, r.y1});
        pixman_region32_init_rects(&region, boxes.data(), static_cast<int>(boxes.size()));
        // pixman copies the region, so the local one can be released right away.
        pixman_image_set_clip_region32(held.image, &region);
        pixman_region32_fini(&region);
    }

    // Takes effect at the surface's next begin() and lasts until changed. Null lifts the clip,
    // while an empty list clips everything away.
    void clip(const Texture& surface, const std::vector<PixelRect>* rects) override {
        if (rects) clips_[surface.identity.id()] = *rects;
        else clips_.erase(surface.identity.id());
    }

    // Writing through the result changes what pixman draws from or onto without touching the
    // revision, so the change holds until the texture's revision or size moves on. The const_cast
    // is only for heldFor's signature; the texture itself is just read.
    std::vector<std::uint32_t>& pixelsOf(const Texture& surface) override {
        return heldFor(const_cast<Texture&>(surface)).bits;
    }

    void clear(Color4B c) override {
        if (surfaces_.empty()) return;
        Image& img = surfaces_.back()->image;
        // Premultiplies with rounding: 200 at alpha 128 gives 100.
        const auto pm = [&](std::uint8_t v) { return static_cast<std::uint8_t>((v * c.a + 127) / 255); };
        const pixman_color_t color = wide(pm(c.r), pm(c.g), pm(c.b), c.a);
        const pixman_rectangle16_t all{0, 0, static_cast<std::uint16_t>(img.width), static_cast<std::uint16_t>(img.height)};
        // SRC replaces the pixels, alpha included, instead of blending; the surface's clip still
        // limits it.
        pixman_image_fill_rectangles(PIXMAN_OP_SRC, heldFor(*surfaces_.back()).image, &color, 1, &all);
    }

    void drawQuad(const Quad& q) override {
        if (surfaces_.empty()) return;
        Texture& surface = *surfaces_.back();
        pixman_image_t* dst = heldFor(surface).image;
        const pixman_op_t op = operatorFor(q.blend);
        if (!q.texture || q.texture->image.empty()) {
            solid(dst, op, q, surface.image);
            return;
        }
        // Corners 0, 1 and 3 define the map, and corner 2 is taken to complete the parallelogram.
        const Vec2 o = q.corners[0], e1 = q.corners[1] - o, e2 = q.corners[3] - o;
        // The determinant is the parallelogram's signed area. Near zero the quad is a line or a
        // point and the map has no inverse; a negative value is a mirrored quad and is drawn.
        const double det = static_cast<double>(e1.x) * e2.y - static_cast<double>(e1.y) * e2.x;
        if (std::fabs(det) < 1e-9) return;
        // Surface pixel -> (s, t) -> texel coordinates.
        const double sa = e2.y / det, sb = -e2.x / det, sc = (o.y * e2.x - o.x * e2.y) / det;
        const double ta = -e1.y / det, tb = e1.x / det, tc = (o.x * e1.y - o.y * e1.x) / det;
        const Image& tex = q.texture->image;
        const double w = tex.width, h = tex.height;
        const double ux = q.uv[0].x * w, us = (q.uv[1].x - q.uv[0].x) * w, ut = (q.uv[3].x - q.uv[0].x) * w;
        const double vy = q.uv[0].y * h, vs = (q.uv[1].y - q.uv[0].y) * h, vt = (q.uv[3].y - q.uv[0].y) * h;
        // Example: a 100 x 50 texture with uv 0 to 1 on a 200 x 100 quad at (10, 20) gives texel x
        // = 0.5 * x - 5 and texel y = 0.5 * y - 10.
        const double m[6] = {us * sa + ut * ta, us * sb + ut * tb, ux + us * sc + ut * tc,
                             vs * sa + vt * ta, vs * sb + vt * tb, vy + vs * sc + vt * tc};
        pixman_transform_t t;
        // pixman's 16.16 fixed point: 0.5 becomes 32768.
        const auto fx = [](double v) { return static_cast<pixman_fixed_t>(std::lround(v * 65536.0)); };
        t.matrix[0][0] = fx(m[0]); t.matrix[0][1] = fx(m[1]); t.matrix[0][2] = fx(m[2]);
        t.matrix[1][0] = fx(m[3]); t.matrix[1][1] = fx(m[4]); t.matrix[1][2] = fx(m[5]);
        t.matrix[2][0] = 0; t.matrix[2][1] = 0; t.matrix[2][2] = pixman_fixed_1;
        // Transform, filter and repeat live on the shared source image, so they are set again for
        // each quad. `dst` stays valid even if this adds a map entry.
        pixman_image_t* src = heldFor(const_cast<Texture&>(*q.texture)).image;
        pixman_image_set_transform(src, &t);
        // With unit scale, no rotation and a whole-pixel shift, pixel centres fall on texel
        // centres, so nearest gives what bilinear would for less work. A shift of -70 qualifies,
        // -70.5 does not.
        const bool exact = std::fabs(m[0] - 1) < 1e-6 && std::fabs(m[4] - 1) < 1e-6 && std::fabs(m[1]) < 1e-6 &&
                           std::fabs(m[3]) < 1e-6 && std::fabs(m[2] - std::round(m[2])) < 1e-4 &&
                           std::fabs(m[5] - std::round(m[5])) < 1e-4;
        pixman_image_set_filter(src, exact ? PIXMAN_FILTER_NEAREST : PIXMAN_FILTER_BILINEAR, nullptr, 0);
        // Samples outside the picture are transparent, so the parts of the bounding box that a
        // rotated quad doesn't cover are left alone.
        pixman_image_set_repeat(src, PIXMAN_REPEAT_NONE);

        pixman_image_t* mask = nullptr;
        const Color4B c = q.color;
        // White needs no mask. With four equal channels, such as (128, 128, 128, 128), the mask's
        // alpha alone scales the source; a tint like (255, 128, 128, 255) needs component alpha so
        // that each channel is scaled by its own value.
        if (!(c.r == 255 && c.g == 255 && c.b == 255 && c.a == 255)) {
            const pixman_color_t mc = wide(c.r, c.g, c.b, c.a);
            mask = pixman_image_create_solid_fill(&mc);
            if (!(c.r == c.a && c.g == c.a && c.b == c.a)) pixman_image_set_component_alpha(mask, 1);
        }
        int x0, y0, x1, y1;
        // The transform expects surface coordinates, so the composite takes (x0, y0) as source
        // origin as well as destination; a source origin of 0, 0 would shift the picture.
        bounds(q, surface.image, x0, y0, x1, y1);
        if (x0 < x1 && y0 < y1)
            pixman_image_composite32(op, src, mask, dst, x0, y0, 0, 0, x0, y0, x1 - x0, y1 - y0);
        if (mask) pixman_image_unref(mask);
    }

    void end() override {
        if (surfaces_.empty()) return;
        Texture& surface = *surfaces_.back();
        // Must be fetched before the revision goes up: afterwards the mismatch would make heldFor
        // copy the Image's old pixels over what was just drawn.
        Held& held = heldFor(surface);
        held.revision = ++surface.revision;   // pixman's copy is the truth now
        surfaces_.pop_back();
    }

private:
    // `image` uses the memory of `bits` directly, so `bits` must not be resized while `image` is
    // alive.
    struct Held {
        pixman_image_t* image = nullptr;
        std::vector<std::uint32_t> bits;
        unsigned revision = 0;
        int width = 0, height = 0;
    };

    // The picture as pixman's own image, copied from ours when it is new to pixman or was
    // changed by someone else since.
    Held& heldFor(Texture& tex) {
        const Image& img = tex.image;
        // An identity seen for the first time gets an empty entry, whose null image forces the
        // copy below.
        Held& held = images_[tex.identity.id()];
        if (held.image && held.revision == tex.revision && held.width == img.width && held.height == img.height)
            return held;
        // Released before the resize, which may move the memory the old image points to.
        if (held.image) pixman_image_unref(held.image);
        held.bits.resize(static_cast<size_t>(img.width) * img.height);
        for (size_t i = 0; i < held.bits.size(); ++i) held.bits[i] = toPixman(img.pixels.data() + i * 4);
        // pixman neither copies nor frees these words; the last argument is the row stride in
        // bytes.
        held.image = pixman_image_create_bits(PIXMAN_a8r8g8b8, img.width, img.height, held.bits.data(), img.width * 4);
        held.revision = tex.revision;
        held.width = img.width;
        held.height = img.height;
        return held;
    }

    // The whole-pixel box around all four corners, cut to the surface, with x1 and y1 exclusive:
    // 10.2 to 20.1 becomes 10 to 21. For a quad off the surface the box comes out empty or
    // inverted, so callers test x0 < x1 and y0 < y1 first.
    static void bounds(const Quad& q, const Image& surface, int& x0, int& y0, int& x1, int& y1) {
        float minX = q.corners[0].x, maxX = minX, minY = q.corners[0].y, maxY = minY;
        for (const Vec2& c : q.corners) {
            minX = std::min(minX, c.x); maxX = std::max(maxX, c.x);
            minY = std::min(minY, c.y); maxY = std::max(maxY, c.y);
        }
        x0 = std::max(0, static_cast<int>(std::floor(minX)));
        y0 = std::max(0, static_cast<int>(std::floor(minY)));
        x1 = std::min(surface.width, static_cast<int>(std::ceil(maxX)));
        y1 = std::min(surface.height, static_cast<int>(std::ceil(maxY)));
    }

    // A quad of one colour: a rectangle on whole pixels composited at once, anything else as
    // two antialiased triangles.
    static void solid(pixman_image_t* dst, pixman_op_t op, const Quad& q, const Image& surface) {
        const Color4B c = q.color;
        const pixman_color_t color = wide(c.r, c.g, c.b, c.a);
        pixman_image_t* src = pixman_image_create_solid_fill(&color);
        const auto whole = [](float v) { return std::fabs(v - std::round(v)) < 1e-4f; };
        // Either order of the axes counts, so a rectangle turned by a quarter still takes the fast
        // path.
        const bool straight = (q.corners[0].y == q.corners[1].y && q.corners[0].x == q.corners[3].x) ||
                              (q.corners[0].x == q.corners[1].x && q.corners[0].y == q.corners[3].y);
        bool onPixels = straight;
        for (const Vec2& corner : q.corners) onPixels = onPixels && whole(corner.x) && whole(corner.y);
        if (onPixels) {
            int x0, y0, x1, y1;
            bounds(q, surface, x0, y0, x1, y1);
            if (x0 < x1 && y0 < y1) pixman_image_composite32(op, src, nullptr, dst, 0, 0, 0, 0, x0, y0, x1 - x0, y1 - y0);
        } else {
            const auto p = [&](int i) {
                return pixman_point_fixed_t{pixman_double_to_fixed(q.corners[i].x), pixman_double_to_fixed(q.corners[i].y)};
            };
            // Both triangles share the diagonal from corner 0 to corner 2 and together cover the
            // quad.
            const pixman_triangle_t tris[2] = {{p(0), p(1), p(2)}, {p(0), p(2), p(3)}};
            pixman_composite_triangles(op, src, dst, PIXMAN_a8, 0, 0, 0, 0, 2, tris);
        }
        pixman_image_unref(src);
    }

    // Surfaces begun and not yet ended, innermost last; not owned.
    std::vector<Texture*> surfaces_;
    std::map<std::uint64_t, Held> images_;                      // by the picture's identity
    std::map<std::uint64_t, std::vector<PixelRect>> clips_;   // by the surface's identity
};

} // namespace

std::unique_ptr<PixmanRenderer> createPixmanRenderer() { return std::make_unique<Pixman>(); }
