// Rectangles (empty ones included) and affine transforms: composition order and inverse.
#include "core/geometry.h"

#include <gtest/gtest.h>

namespace kite {
namespace {

// The tolerance absorbs the rounding of sine and cosine.
void expectNear(Vec2 actual, Vec2 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f);
    EXPECT_NEAR(actual.y, expected.y, 1e-3f);
}

TEST(Geometry, EmptyRectContainsAndIntersectsNothing) {
    const Rect big{-100, -100, 1000, 1000};
    // Zero width, zero height, a negative width and the default rectangle all count as empty. The
    // first three origins lie well inside big, so only the emptiness rule can make the checks
    // below fail to match.
    const Rect empties[] = {{0, 0, 0, 10}, {0, 0, 10, 0}, {5, 5, -3, 4}, {}};
    for (const Rect& e : empties) {
        EXPECT_TRUE(e.empty());
        EXPECT_FALSE(e.contains(e.origin));
        EXPECT_FALSE(e.intersects(big));
        EXPECT_FALSE(big.intersects(e));
        EXPECT_FALSE(e.intersects(e));
    }
}

TEST(Geometry, RectContainsEdgesAndTouchingRectsIntersect) {
    const Rect r{10, 20, 30, 40};
    EXPECT_TRUE(r.contains({10, 20}));
    // The far edges belong to the rectangle: 10 + 30 = 40 and 20 + 40 = 60.
    EXPECT_TRUE(r.contains({40, 60}));
    EXPECT_FALSE(r.contains({40.01f, 30}));
    EXPECT_TRUE(r.intersects({40, 60, 5, 5}));     // shares one corner
    EXPECT_FALSE(r.intersects({41, 20, 5, 5}));
}

TEST(Geometry, ClockwiseRotationInYUpSpace) {
    // With y pointing up, a clockwise quarter turn takes the x axis to negative y.
    expectNear(Affine::rotationCW(90).apply({1, 0}), {0, -1});
    expectNear(Affine::rotationCW(90).apply({0, 1}), {1, 0});
    expectNear(Affine::rotationCW(-90).apply({1, 0}), {0, 1});
}

TEST(Geometry, ProductAppliesRightOperandFirst) {
    const Affine t = Affine::translation(10, 0);
    const Affine s = Affine::scaling(2, 3);
    // (1, 1) is scaled to (2, 3), then moved to (12, 3). The other order moves it to (11, 1) first
    // and scales that to (22, 3).
    expectNear((t * s).apply({1, 1}), {12, 3});   // scale, then move
    expectNear((s * t).apply({1, 1}), {22, 3});   // move, then scale
    const Affine m = t * Affine::rotationCW(30) * s;
    const Vec2 p{3, -7};
    expectNear(m.apply(p), t.apply(Affine::rotationCW(30).apply(s.apply(p))));
    // applyVector leaves out the translation, so it suits directions and distances, not points.
    expectNear(m.applyVector({1, 0}), m.apply({1, 0}) - m.apply({0, 0}));
}

TEST(Geometry, InverseUndoesTheTransform) {
    const Affine m = Affine::translation(-40, 25) * Affine::rotationCW(37) * Affine::scaling(1.5f, 0.8f);
    const Affine inv = m.inverse();
    // Both orders are checked, since the inverse must undo the transform from either side.
    for (Vec2 p : {Vec2{0, 0}, Vec2{100, -50}, Vec2{3.5f, 7.25f}}) {
        expectNear(inv.apply(m.apply(p)), p);
        expectNear(m.apply(inv.apply(p)), p);
    }
}

TEST(Geometry, SingularTransformHasAZeroInverse) {
    // The determinant is 0, so dividing by it would give infinities or NaN. The result instead
    // sends every point to (0, 0).
    const Affine inv = Affine::scaling(0, 1).inverse();
    expectNear(inv.apply({5, 5}), {0, 0});
}

TEST(Geometry, ApplyRectBoxesTheTurnedCorners) {
    // The corners land on (0, 0), (7.07, -7.07), (7.07, 7.07) and (14.14, 0), so the box is 14.14
    // on each side, starts at x = 0 and reaches up to 7.07.
    const Rect box = Affine::rotationCW(45).applyRect({0, 0, 10, 10});
    const float diagonal = 10 * std::sqrt(2.0f);
    EXPECT_NEAR(box.size.width, diagonal, 1e-3f);
    EXPECT_NEAR(box.size.height, diagonal, 1e-3f);
    EXPECT_NEAR(box.minX(), 0, 1e-3f);
    EXPECT_NEAR(box.maxY(), diagonal / 2, 1e-3f);
    // All corners fall on one point, which leaves a box without size, and that counts as empty.
    EXPECT_TRUE(Affine::scaling(0, 0).applyRect({0, 0, 10, 10}).empty());
}

} // namespace
} // namespace kite
