// Where the running scene's pictures are drawn, on a grid of one design unit in the scene's
// own space (the screen's design space, after the layer's tall-screen squeeze): a sprite's
// picture counts as drawn where its alpha is over half. For the fit tests that look at how
// controls stand against each other as a player sees them.
#pragma once

#include "kite.h"

#include <string>
#include <vector>

namespace testing_support {

// Whether `sprite`'s picture is drawn at `scenePoint` (its flips and its whole chain of
// transforms applied). Fails the test when the picture's pixels are not at hand.
bool drawnAt(const kite::Sprite& sprite, kite::Vec2 scenePoint);

// The box of `node`'s content in the scene's space.
kite::Rect sceneBox(const kite::Node& node);

// The sprites a player sees: shown with their ancestors, opacity above 0, scale not 0,
// unlisted guides left out; in drawing order.
std::vector<const kite::Sprite*> shownSprites(const kite::Node& root);

// How one sprite crowds another: the drawn area they share and the gap between their drawn
// pixels, measured up to `reach` design units (the gap is `reach` when they stand farther).
struct Crowding {
    int sharedArea = 0;
    float gap = 0.0f;
};
Crowding crowding(const kite::Sprite& sprite, const kite::Sprite& other, float reach);

// Whether a square given in a space that `toScene` maps into the scene's covers any drawn
// pixel of `sprite` (sampled every design unit).
bool coversDrawn(const kite::Sprite& sprite, const kite::Affine& toScene, kite::Rect square);

}  // namespace testing_support
