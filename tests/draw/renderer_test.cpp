// The software renderer through its interface: exact copies, transforms, blend equations,
// edge coverage, bilinear sampling, colour, nesting and bad input.
#include "core/renderer.h"
#include "fixtures/draw_test_util.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace kite {
namespace {

using testing::Rgba;
using testing::makeTexture;
using testing::pixelAt;
using testing::solidImage;

// A quad covering the texture rectangle (0..w, 0..h, texel space, y down) mapped by `m`.
Quad quadThrough(const Texture& tex, const Affine& m) {
    const float w = static_cast<float>(tex.image.width), h = static_cast<float>(tex.image.height);
    Quad q;
    // The quad keeps a plain pointer to the texture, so `tex` has to outlive every draw that uses
    // the quad.
    q.texture = &tex;
    // Corners go bottom-left, bottom-right, top-right, top-left. With y down the bottom edge is at
    // y = h, which is why (0, h) comes first; the texture points pair up with the corners by
    // index, so another order would turn or mirror the picture.
    q.corners[0] = m.apply({0, h});
    q.corners[1] = m.apply({w, h});
    q.corners[2] = m.apply({w, 0});
    q.corners[3] = m.apply({0, 0});
    return q;
}

// A quad with no texture, so its colour alone is the source. The corners keep the order of
// quadThrough (y1 is the bottom edge), and the colour must already be multiplied by its alpha.
Quad solidQuad(float x0, float y0, float x1, float y1, Color4B premultiplied, BlendFunc blend) {
    Quad q;
    q.corners[0] = {x0, y1};
    q.corners[1] = {x1, y1};
    q.corners[2] = {x1, y0};
    q.corners[3] = {x0, y0};
    q.color = premultiplied;
    q.blend = blend;
    return q;
}

// The default fill is fully transparent, so a pixel that was not drawn to reads as four zeros.
Texture surface(int w, int h, Rgba fill = {0, 0, 0, 0}) {
    Texture t;
    t.name = "surface";
    t.image = solidImage(w, h, fill);
    return t;
}

// Each call makes its own renderer, so no state passes from one draw to the next; what is already
// in `target` stays and is blended with.
void draw(Texture& target, const Quad& q) {
    auto r = createSoftwareRenderer();
    r->begin(target);
    r->drawQuad(q);
    r->end();
}

// Pixel-exact placement: every texel lands on the pixel the transform sends its centre to,
// and nothing outside the transformed rectangle is touched.
struct PlacementCase {
    // Becomes the end of the test's name, so it has to be unique in the suite and made of letters,
    // digits or underscores.
    const char* name;
    Affine map;   // texel space to surface pixels
};

class Placement : public ::testing::TestWithParam<PlacementCase> {};

// Works backwards: each surface pixel's centre is sent through the inverse map to find the texel
// it should show. The comparison is exact, so a map that needs blending between texels has no
// place among the cases.
TEST_P(Placement, TexelsLandWhereTheTransformSendsThem) {
    const auto tex = makeTexture(testing::gradientImage(5, 3, 40));
    Texture target = surface(12, 12);
    const Affine m = GetParam().map;
    draw(target, quadThrough(*tex, m));
    const Affine back = m.inverse();
    // The bounding box equals the drawn shape only because the cases keep the rectangle's sides
    // parallel to the axes. A turn of 30 degrees would make the box larger than the quad and the
    // outside check wrong.
    const Rect box = m.applyRect({0, 0, 5, 3});
    for (int y = 0; y < 12; ++y) {
        for (int x = 0; x < 12; ++x) {
            // Pixels are judged at their centres. Shifted by (3, 4), pixel (3, 4) has its centre
            // at (3.5, 4.5), which maps back to (0.5, 0.5) and so to texel (0, 0).
            const Vec2 centre{static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f};
            const Vec2 texel = back.apply(centre);
            const bool inside = box.contains(centre);
            if (inside) {
                // Whole-pixel moves and quarter turns send centres to texel centres, half a texel
                // from the nearest boundary, so small rounding in the inverse cannot tip the floor
                // into a neighbour.
                const int tx = static_cast<int>(std::floor(texel.x)), ty = static_cast<int>(std::floor(texel.y));
                EXPECT_EQ(pixelAt(target.image, x, y), pixelAt(tex->image, tx, ty)) << x << "," << y;
            } else {
                EXPECT_EQ(pixelAt(target.image, x, y), (Rgba{0, 0, 0, 0})) << x << "," << y;
            }
        }
    }
}

// Mirrors and turns need an offset to bring the picture back onto the surface: mirroredX maps x to
// 9 - x, so the five columns fill pixels 4 to 8 with column 0 at pixel 8.
INSTANTIATE_TEST_SUITE_P(
    Transforms, Placement,
    ::testing::Values(PlacementCase{"shifted", Affine::translation(3, 4)},
                      PlacementCase{"mirroredX", Affine{-1, 0, 0, 1, 9, 2}},
                      PlacementCase{"mirroredY", Affine{1, 0, 0, -1, 2, 9}},
                      PlacementCase{"rotated90", Affine::translation(8, 2) * Affine::rotationCW(90)},
                      PlacementCase{"rotated180", Affine::translation(9, 8) * Affine::rotationCW(180)},
                      PlacementCase{"rotated270", Affine::translation(2, 9) * Affine::rotationCW(270)},
                      PlacementCase{"transposed", Affine{0, 1, 1, 0, 2, 3}}),
    [](const auto& test) { return std::string(test.param.name); });

// The corners stay put and just the texture points are exchanged, so the picture must turn over
// inside the same box. The unflipped case also shows that a quad's default texture points span the
// whole picture.
TEST(Renderer, FlippedUvMirrorsThePictureInItsBox) {
    const auto tex = makeTexture(testing::gradientImage(4, 3, 50));
    struct Case { bool flipX, flipY; };
    for (const Case c : {Case{false, false}, Case{true, false}, Case{false, true}, Case{true, true}}) {
        Quad q = quadThrough(*tex, Affine::translation(2, 1));
        // Both the bottom pair (0, 1) and the top pair (3, 2) are swapped; swapping one alone
        // would cross the mapping instead of mirroring it.
        if (c.flipX) { std::swap(q.uv[0].x, q.uv[1].x); std::swap(q.uv[3].x, q.uv[2].x); }
        // The same along the sides: the left pair (0, 3) and the right pair (1, 2).
        if (c.flipY) { std::swap(q.uv[0].y, q.uv[3].y); std::swap(q.uv[1].y, q.uv[2].y); }
        Texture target = surface(8, 8);
        draw(target, q);
        // The box starts at pixel (2, 1). Flipped in x, its first column shows texel column 3;
        // flipped in y, its first row shows texel row 2.
        for (int j = 0; j < 3; ++j)
            for (int i = 0; i < 4; ++i)
                EXPECT_EQ(pixelAt(target.image, 2 + i, 1 + j),
                          pixelAt(tex->image, c.flipX ? 3 - i : i, c.flipY ? 2 - j : j))
                    << c.flipX << c.flipY << " " << i << "," << j;
    }
}

// One pixel of destination, one of source (premultiplied), the result by hand.
struct BlendCase {
    const char* name;
    BlendFunc blend;
    // Stored in the surface as it stands, colour already multiplied by alpha.
    Rgba dst;
    Color4B src;
    Rgba expected;
};

class Blending : public ::testing::TestWithParam<BlendCase> {};

// The quad covers the 2 x 2 surface exactly, so the pixel read is fully covered and edge coverage
// plays no part in the result.
TEST_P(Blending, GivesTheBlendEquationsResult) {
    const BlendCase& c = GetParam();
    Texture target = surface(2, 2, c.dst);
    draw(target, solidQuad(0, 0, 2, 2, c.src, c.blend));
    EXPECT_EQ(pixelAt(target.image, 1, 1), c.expected);
}

using F = BlendFactor;
// Worked for "normal": red is 128 + 100 * 127 / 255 = 178, green 0 + 50. For "additive" the source
// is scaled by its alpha first: 10 + 100 * 128 / 255 = 60, and alpha 40 + 64 = 104.
// "addOneSaturates" reaches 300 in red and must stop at 255, not wrap. The erase cases by colour
// treat alpha as one more channel: 255 * 127 / 255 = 127.
INSTANTIATE_TEST_SUITE_P(
    Equations, Blending,
    ::testing::Values(
        BlendCase{"normal", BlendFunc::normal(), {100, 100, 100, 255}, {128, 0, 0, 128}, {178, 50, 50, 255}},
        BlendCase{"normalOpaqueReplaces", BlendFunc::normal(), {1, 2, 3, 4}, {9, 8, 7, 255}, {9, 8, 7, 255}},
        BlendCase{"eraseByColorWhite", {F::Zero, F::OneMinusSrcColor}, {200, 100, 50, 255}, {255, 255, 255, 255}, {0, 0, 0, 0}},
        BlendCase{"eraseByColorHalf", {F::Zero, F::OneMinusSrcColor}, {200, 100, 50, 255}, {128, 128, 128, 128}, {100, 50, 25, 127}},
        BlendCase{"eraseByColorClear", {F::Zero, F::OneMinusSrcColor}, {200, 100, 50, 255}, {0, 0, 0, 0}, {200, 100, 50, 255}},
        BlendCase{"eraseByAlpha", {F::Zero, F::OneMinusSrcAlpha}, {200, 100, 50, 255}, {0, 0, 0, 255}, {0, 0, 0, 0}},
        BlendCase{"additive", BlendFunc::additive(), {10, 20, 30, 40}, {100, 100, 100, 128}, {60, 70, 80, 104}},
        BlendCase{"addOneSaturates", {F::One, F::One}, {200, 0, 0, 255}, {100, 50, 0, 100}, {255, 50, 0, 255}},
        BlendCase{"multiply", {F::DstColor, F::Zero}, {200, 100, 50, 255}, {128, 255, 0, 255}, {100, 100, 0, 255}}),
    [](const auto& test) { return std::string(test.param.name); });

// The quad runs from 1.5 to 3.5, so it takes half of pixels 1 and 3 and the whole of pixel 2. Its
// top and bottom lie on the pixel grid, which leaves the sides as the one source of partial
// coverage.
TEST(Renderer, EdgesOnHalfPixelsAreHalfCovered) {
    Texture target = surface(5, 1);
    draw(target, solidQuad(1.5f, 0, 3.5f, 1, {255, 255, 255, 255}, BlendFunc::normal()));
    EXPECT_EQ(pixelAt(target.image, 0, 0)[3], 0);
    // Half of 255 is 127.5; the tolerance of 1 accepts rounding either way.
    EXPECT_NEAR(pixelAt(target.image, 1, 0)[3], 128, 1);
    EXPECT_EQ(pixelAt(target.image, 2, 0)[3], 255);
    EXPECT_NEAR(pixelAt(target.image, 3, 0)[3], 128, 1);
    EXPECT_EQ(pixelAt(target.image, 4, 0)[3], 0);
}

TEST(Renderer, StraightRimRowsMatchTheGeneralEdges) {
    // A straight quad's top and bottom rows off the pixel grid are drawn a row at a time; the
    // same quad turned by a hundredth of a degree is drawn a pixel at a time, and both must
    // give the same coverage and colours (within rounding).
    const auto tex = makeTexture(testing::gradientImage(6, 5, 40));
    const Color4B white{255, 255, 255, 255};
    // `top` and `bottom`: the rows of the picture shown (a part of it, as of a sheet of sprites).
    const struct { const char* name; Affine map; Color4B color; float top, bottom; } cases[] = {
        {"squeezed downwards", Affine::translation(2, 0.25f) * Affine::scaling(1, 1.3f), white, 0, 1},
        {"stretched across, shrunk down", Affine::translation(1.5f, 0.6f) * Affine::scaling(1.7f, 0.8f), white, 0, 1},
        {"thinner than a pixel", Affine::translation(0.5f, 3.3f) * Affine::scaling(2.2f, 0.12f), white, 0, 1},
        {"tinted, on half pixels", Affine::translation(0.5f, 1.5f) * Affine::scaling(1.4f, 1.1f), {200, 60, 100, 200}, 0, 1},
        {"a part of the picture", Affine::translation(1, 0.7f) * Affine::scaling(2, 1.9f), white, 0.2f, 0.6f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Takes the quad by value and applies the same colour and rows to both versions, so they
        // differ in their corners alone.
        const auto shown = [&](Quad q) {
            q.color = c.color;
            // Moves texture y from 0..1 to top..bottom. With 0.2 and 0.6 on the five-row picture,
            // the quad shows rows 1 and 2.
            for (Vec2& uv : q.uv) uv.y = c.top + (c.bottom - c.top) * uv.y;
            return q;
        };
        const Quad straight = shown(quadThrough(*tex, c.map));
        // The rightmost map applies first: place the picture, move (7, 5) to the origin, turn,
        // move back. At ten pixels from that point a hundredth of a degree shifts an edge by under
        // 0.002 pixel, far less than one colour level of coverage.
        const Quad turned = shown(quadThrough(*tex, Affine::translation(7, 5) * Affine::rotationCW(0.01f) *
                                                        Affine::translation(-7, -5) * c.map));
        // The background is opaque and coloured, so a difference in coverage shows up in the
        // colour channels, where alpha would stay at 255 either way.
        Texture a = surface(16, 12, {30, 90, 150, 255}), b = surface(16, 12, {30, 90, 150, 255});
        draw(a, straight);
        draw(b, turned);
        for (int y = 0; y < 12; ++y)
            for (int x = 0; x < 16; ++x)
                for (int ch = 0; ch < 4; ++ch)
                    EXPECT_NEAR(pixelAt(a.image, x, y)[ch], pixelAt(b.image, x, y)[ch], 2)
                        << "pixel " << x << "," << y << " channel " << ch;
    }
}

TEST(Renderer, RotatedEdgesAreSmoothNotJagged) {
    // A square turned by 30 degrees: its edge pixels take in-between alphas, and the
    // covered area matches the square's.
    Texture target = surface(40, 40);
    const auto white = makeTexture(solidImage(20, 20, {255, 255, 255, 255}));
    // The square is centred on the origin before it is turned and then moved to (20, 20). Its
    // corners reach about 14.1 pixels from there, so nothing is cut off and the area can be
    // compared.
    draw(target, quadThrough(*white, Affine::translation(20, 20) * Affine::rotationCW(30) *
                                         Affine::translation(-10, -10)));
    int partial = 0;
    double area = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x) {
            const int a = pixelAt(target.image, x, y)[3];
            if (a > 0 && a < 255) ++partial;
            // Each alpha counts as the covered share of its pixel, so the sum estimates the area
            // in pixels.
            area += a / 255.0;
        }
    // Edges decided per pixel as in or out would leave no in-between alphas at all; the square's
    // outline is 80 pixels long.
    EXPECT_GT(partial, 40);
    EXPECT_NEAR(area, 400.0, 4.0);
}

TEST(Renderer, ScaledPicturesAreSampledBilinearly) {
    const auto tex = makeTexture(testing::makeImage(2, 1, [](int x, int) {
        return x == 0 ? Rgba{0, 0, 0, 255} : Rgba{255, 255, 255, 255};
    }));
    Texture target = surface(4, 1);
    // Four pixel centres fall at texel positions 0.25, 0.75, 1.25 and 1.75, while the texel
    // centres are at 0.5 and 1.5. The outer two clamp to the end texels and the inner two mix a
    // quarter and three quarters of white: 63.75 and 191.25.
    draw(target, quadThrough(*tex, Affine::scaling(2, 1)));
    const int expected[4] = {0, 64, 191, 255};
    for (int x = 0; x < 4; ++x) EXPECT_NEAR(pixelAt(target.image, x, 0)[0], expected[x], 1) << x;
}

TEST(Renderer, ColourMultipliesTheTexels) {
    // A black, half-opaque modulation over white is a dimmer.
    const auto tex = makeTexture(solidImage(2, 2, {255, 255, 255, 255}));
    Texture target = surface(2, 2, {255, 255, 255, 255});
    Quad q = quadThrough(*tex, Affine::identity());
    q.color = {0, 0, 0, 128};
    draw(target, q);
    // White times the colour gives (0, 0, 0, 128), and 255 * 127 / 255 = 127 of the background is
    // left; alpha is 128 + 127 = 255.
    EXPECT_EQ(pixelAt(target.image, 0, 0), (Rgba{127, 127, 127, 255}));
}

TEST(Renderer, ClearStoresPremultipliedColour) {
    Texture target = surface(3, 3);
    auto r = createSoftwareRenderer();
    r->begin(target);
    // Unlike a quad's colour, the clear colour is given unmultiplied: red 255 at alpha 128 is
    // stored as 128.
    r->clear({255, 0, 0, 128});
    r->end();
    EXPECT_EQ(pixelAt(target.image, 2, 2), (Rgba{128, 0, 0, 128}));
}

TEST(Renderer, NestedSurfacesReturnToTheOuterOne) {
    Texture outer = surface(2, 2), inner = surface(2, 2);
    auto r = createSoftwareRenderer();
    r->begin(outer);
    // Begins the inner surface while the outer is still open, so the renderer has to remember the
    // outer one until the matching end.
    r->begin(inner);
    r->drawQuad(solidQuad(0, 0, 2, 2, {0, 255, 0, 255}, BlendFunc::normal()));
    r->end();
    // Ending a surface raises its own revision; the outer one, still open, must stay at 0.
    EXPECT_EQ(inner.revision, 1u);
    EXPECT_EQ(outer.revision, 0u);
    // No new begin here: the previous end alone has to make the outer surface the target again.
    r->drawQuad(solidQuad(0, 0, 2, 2, {0, 0, 255, 255}, BlendFunc::normal()));
    r->end();
    EXPECT_EQ(pixelAt(inner.image, 0, 0), (Rgba{0, 255, 0, 255}));
    EXPECT_EQ(pixelAt(outer.image, 0, 0), (Rgba{0, 0, 255, 255}));
    EXPECT_EQ(outer.revision, 1u);
}

TEST(Renderer, BadQuadsDrawNothingAndDoNotHang) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    Texture target = surface(4, 4, {9, 9, 9, 255});
    // A copy of every byte, compared after the bad quads. Their opaque red differs from the grey
    // fill, so a single stray pixel would show.
    const Image before = target.image;
    auto r = createSoftwareRenderer();
    r->drawQuad(solidQuad(0, 0, 4, 4, {255, 0, 0, 255}, BlendFunc::normal()));   // outside begin/end
    r->begin(target);
    r->drawQuad(solidQuad(1, 1, 1, 3, {255, 0, 0, 255}, BlendFunc::normal()));    // no area
    r->drawQuad(solidQuad(nan, 0, 2, 2, {255, 0, 0, 255}, BlendFunc::normal()));
    r->drawQuad(solidQuad(50, 50, 60, 60, {255, 0, 0, 255}, BlendFunc::normal())); // off the surface
    // Finite corners can still be too large: at 1e30 the quad is dropped, although it would cover
    // the surface.
    r->drawQuad(solidQuad(-1e30f, -1e30f, 1e30f, 1e30f, {255, 0, 0, 255}, BlendFunc::normal()));
    r->drawQuad(solidQuad(0, 0, std::numeric_limits<float>::infinity(), 3, {255, 0, 0, 255}, BlendFunc::normal()));
    r->end();
    EXPECT_EQ(target.image.pixels, before.pixels);

    // The same renderer must still work after the refused quads. At a million pixels each way the
    // quad is large but usable, so it is clipped to the surface and drawn.
    r->begin(target);
    r->drawQuad(solidQuad(-1e6f, -1e6f, 1e6f, 1e6f, {255, 0, 0, 255}, BlendFunc::normal()));
    r->end();
    EXPECT_EQ(pixelAt(target.image, 3, 3), (Rgba{255, 0, 0, 255}));
}

// Texture points far outside the picture: a quad whose texels lie beyond what the fixed-point
// sampler can step through is not drawn; one a few pictures out samples the edge texels.
struct FarTextureCase {
    const char* name;
    Vec2 uv0, uv1, uv3;   // bottom-left, bottom-right, top-left (the fourth follows)
    // Whether the centre pixel should show the picture, or stay transparent because the quad was
    // refused.
    bool drawn;
};

class FarTexturePoints : public ::testing::TestWithParam<FarTextureCase> {};

TEST_P(FarTexturePoints, AreRefusedOrSampleTheEdge) {
    const FarTextureCase& c = GetParam();
    // A single colour, so whichever texel is sampled gives the same green, and the test comes down
    // to drawn or not drawn.
    const auto tex = makeTexture(solidImage(4, 4, {0, 200, 0, 255}));
    // Upright (the row-stepping path) and turned (the general path), over a surface wider
    // than the picture so spans are clipped and stepped far.
    for (const float turn : {0.0f, 17.0f}) {
        Texture target = surface(40, 40);
        // The picture's middle (2, 2) lands on (20, 20) and is enlarged nine times, so the pixel
        // checked below is well inside the quad at both angles.
        Quad q = quadThrough(*tex, Affine::translation(20, 20) * Affine::rotationCW(turn) *
                                      Affine::scaling(9, 9) * Affine::translation(-2, -2));
        q.uv[0] = c.uv0, q.uv[1] = c.uv1, q.uv[3] = c.uv3;
        // Completes the parallelogram, so texture points change evenly across the quad. For the
        // first case it gives (4, 4) + (-3, -3) - (-3, 4) = (4, -3). A NaN or infinity in the
        // others carries into this corner too.
        q.uv[2] = c.uv1 + c.uv3 - c.uv0;
        draw(target, q);
        EXPECT_EQ(pixelAt(target.image, 20, 20), c.drawn ? (Rgba{0, 200, 0, 255}) : (Rgba{0, 0, 0, 0}))
            << c.name << " turned " << turn;
    }
}

// In "far beyond" the added 1 is lost, as floats near 1e9 are 64 apart; the case is about
// distance, with no step across the quad. "stretched far" is the opposite: it starts on the
// picture and its step is what is too large.
INSTANTIATE_TEST_SUITE_P(Renderer, FarTexturePoints, ::testing::Values(
    FarTextureCase{"a few pictures out", {-3, 4}, {4, 4}, {-3, -3}, true},
    FarTextureCase{"far beyond", {1e9f, 1e9f}, {1e9f + 1, 1e9f}, {1e9f, 1e9f + 1}, false},
    FarTextureCase{"stretched far", {0, 1}, {1e9f, 1}, {0, 0}, false},
    FarTextureCase{"far below", {-1e30f, 1}, {1, 1}, {-1e30f, -1e30f}, false},
    FarTextureCase{"not a number", {std::numeric_limits<float>::quiet_NaN(), 1}, {1, 1}, {0, 0}, false},
    FarTextureCase{"endless", {0, 1}, {std::numeric_limits<float>::infinity(), 1}, {0, 0}, false}),
    [](const auto& test) {
        std::string name = test.param.name;
        // Test names may not contain spaces, so "far below" becomes "far_below".
        for (char& ch : name) if (ch == ' ') ch = '_';
        return name;
    });

} // namespace
} // namespace kite
