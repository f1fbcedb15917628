// The area two held drawings of a surface differ in: what a GPU renderer that keeps the
// surface's pixels draws again. Too small an area leaves stale pixels on the screen.
#include "draw/held_drawing.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kite {
namespace {

// Pairs of held drawings, each a list of clears and quads, are compared on a small surface to see
// which single rectangle changedArea returns. A table covers moves, recolourings, additions,
// removals and clears with the exact rectangle expected. The last test keeps the quad the same and
// changes only its picture's revision.
constexpr int kWidth = 200, kHeight = 100;

// One alpha value goes into all four channels, so a different alpha changes the quad's colour and
// leaves its place alone.
HeldOp box(float x0, float y0, float x1, float y1, std::uint8_t alpha = 255) {
    Quad q;
    q.corners[0] = {x0, y1};
    q.corners[1] = {x1, y1};
    q.corners[2] = {x1, y0};
    q.corners[3] = {x0, y0};
    q.color = {alpha, alpha, alpha, alpha};
    return HeldOp::drawing(q);
}

const HeldOp kClear = HeldOp::clearing({0, 0, 0, 255});
const HeldOp kLeft = box(10, 10, 30, 30);
const HeldOp kMiddle = box(90, 40, 110, 60);
const HeldOp kRight = box(170, 70, 190, 90);

struct Case {
    std::string what;
    HeldDrawing before, now;
    // The expected rectangle reaches one pixel past the quads on each side and is cut off at the
    // surface's edges. A quad moved from x 90..110 to 95..115 gives 89 to 116, covering both
    // places. Empty means that nothing differs.
    PixelRect area;
};

TEST(HeldDrawing, ChangedAreaCoversWhatDiffersAndNoMore) {
    const std::vector<Case> cases = {
        {"equal drawings", {kClear, kLeft, kMiddle}, {kClear, kLeft, kMiddle}, {}},
        {"one quad moved", {kClear, kLeft, kMiddle, kRight}, {kClear, kLeft, box(95, 40, 115, 60), kRight},
         {89, 39, 116, 61}},
        {"one quad's colour", {kClear, kLeft, kMiddle}, {kClear, kLeft, box(90, 40, 110, 60, 128)}, {89, 39, 111, 61}},
        {"a quad gone", {kClear, kLeft, kMiddle, kRight}, {kClear, kLeft, kRight}, {89, 39, 111, 61}},
        {"a quad come", {kClear, kLeft, kRight}, {kClear, kLeft, kMiddle, kRight}, {89, 39, 111, 61}},
        {"the same quad twice, one gone", {kClear, kMiddle, kMiddle}, {kClear, kMiddle}, {89, 39, 111, 61}},
        {"two apart change", {kClear, kLeft, kMiddle, kRight}, {kClear, box(12, 10, 32, 30), kMiddle, box(168, 70, 188, 90)},
         {9, 9, 191, 91}},
        {"the clear's colour", {kClear, kLeft}, {HeldOp::clearing({9, 9, 9, 255}), kLeft}, {0, 0, kWidth, kHeight}},
        {"nothing drawn before", {}, {kClear, kLeft}, {0, 0, kWidth, kHeight}},
        {"a quad reaching past the edges", {kClear}, {kClear, box(-50, -50, 300, 300)}, {0, 0, kWidth, kHeight}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const PixelRect area = changedArea(c.before, c.now, kWidth, kHeight);
        EXPECT_EQ(area.empty(), c.area.empty());
        // An empty area has no meaningful coordinates, so only its emptiness is compared.
        if (c.area.empty()) continue;
        EXPECT_EQ(area.x0, c.area.x0);
        EXPECT_EQ(area.y0, c.area.y0);
        EXPECT_EQ(area.x1, c.area.x1);
        EXPECT_EQ(area.y1, c.area.y1);
    }
}

TEST(HeldDrawing, APictureDrawnAgainIsAChange) {
    Texture picture;
    picture.image.width = picture.image.height = 4;
    Quad q = box(90, 40, 110, 60).quad;
    q.texture = &picture;
    const HeldDrawing before = {kClear, HeldOp::drawing(q)};
    // The bump must fall between building the two drawings: quad and texture pointer are the same
    // in both, so the revision alone can tell them apart.
    ++picture.revision;   // a render target drawn into since
    const HeldDrawing now = {kClear, HeldOp::drawing(q)};
    EXPECT_FALSE(changedArea(before, now, kWidth, kHeight).empty());
}

} // namespace
} // namespace kite
