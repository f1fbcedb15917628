// The paint canvas on a live scene: a segment reaching far beyond the target stamps
// what the part of it across the target stamps (but for rounding), and returns at once.
#include "game_harness.h"

#include "common/paint_canvas.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

using namespace testing_support;
using kite::Vec2;

namespace {

// The target's pixels after one segment from `from` towards `to` on a fresh canvas.
std::vector<std::uint8_t> stroked(Vec2 from, Vec2 to, kite::Rect* lastStamp = nullptr) {
    GameHarness game;
    game.launch();
    PaintCanvas canvas(*game.layer(), {});
    canvas.target()->clear({255, 255, 255, 255});
    const kite::Rect box = canvas.stampSegment(from, to, {});
    if (lastStamp) *lastStamp = box;
    return canvas.target()->pixels().pixels;
}

TEST(PaintCanvas, AFarFingerStampsWhatItsPartAcrossTheTargetStamps) {
    const Vec2 from{300, 400};
    const Vec2 direction = Vec2{1, 0.5f} * (1.0f / Vec2{1, 0.5f}.length());
    kite::Rect last;
    const std::vector<std::uint8_t> far = stroked(from, from + direction * 1e9f, &last);
    const std::vector<std::uint8_t> across = stroked(from, from + direction * 3000.0f);
    ASSERT_EQ(far.size(), across.size());
    int differing = 0, largest = 0;
    for (size_t i = 0; i < far.size(); ++i) {
        const int diff = std::abs(int(far[i]) - int(across[i]));
        differing += diff != 0;
        largest = std::max(largest, diff);
    }
    // The same stamps, but for the float rounding of places a billion units long.
    EXPECT_LE(largest, 1);
    EXPECT_LT(differing, 100);
    EXPECT_NE(far, stroked(from, from)) << "the stroke erased something";
    EXPECT_GT(last.midX(), 1e8f) << "the brush is left at the last stamp, far away";
}

} // namespace
