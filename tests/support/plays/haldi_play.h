// Test helper for the haldi levels: where a look's pictures stand on the tall-screen profile
// and the strokes that carry the leaf's tip over its check points, from the levels' data.
//
//     const GameRun run = runLevel(&Haldi::createScene, "wait 2.1\n" + pathScript(haldiStroke(Haldi::kLook)));
#pragma once

#include "game_run.h"
#include "script_text.h"

#include "levels/haldi_ceremony.h"

#include <vector>

// A picture's place, moved down by its share of the tall-screen offset when `tall`.
inline kite::Vec2 haldiPlaced(const ScenePicture& p, bool tall = true) { return placedAt(p, tall ? kTallOffset : 0.0f); }

// Where the paste leaves the leaf, relative to the finger.
inline kite::Vec2 haldiTip(const HaldiLook& look) {
    return look.stampOffset(testing_support::pictureSize(look.leafInHand.file));
}

// From the bowl, with the leaf's tip over each of the check points `numbers` in turn; the
// last move only brings the brush to rest on the last point (it stops near the previous
// spot).
inline std::vector<kite::Vec2> haldiStrokeOver(const HaldiLook& look, const std::vector<int>& numbers) {
    const kite::Vec2 tip = haldiTip(look);
    std::vector<kite::Vec2> path{haldiPlaced(look.bowl)};
    for (int n : numbers) path.push_back(look.checkPoints.at(static_cast<size_t>(n - 1)) - tip);
    path.push_back(path.back() + kite::Vec2{0, 60});
    return path;
}

// The stroke over every check point, in their order: it completes the level.
inline std::vector<kite::Vec2> haldiStroke(const HaldiLook& look) {
    std::vector<int> all;
    for (int n = 1; n <= kHaldiCheckPoints; ++n) all.push_back(n);
    return haldiStrokeOver(look, all);
}
