// A picture of a scene given by its portrait place: on the tall-screen profile its y moves
// down by a share of the tall-screen offset (0 keeps it where it is, 1 moves it the whole
// offset, as the rows near the bottom edge do). The haldi and henna levels state their
// pictures so.
//
//     constexpr ScenePicture kSeat{"H_Patiya.png", {385, 282}, 0.2f};
//     seat_ = placePicture(this, kSeat, offset_, 0);
#pragma once

#include "kite.h"

struct ScenePicture {
    const char* file = nullptr;
    kite::Vec2 at;
    float offsetShare = 0.0f;
};

// Where the picture stands for the tall-screen offset `offset` (0 on other screens).
constexpr kite::Vec2 placedAt(const ScenePicture& picture, float offset) {
    return {picture.at.x, picture.at.y - offset * picture.offsetShare};
}

// The picture's sprite, added to `parent` at `depth` at its place; the parent owns it.
kite::Sprite* placePicture(kite::Node* parent, const ScenePicture& picture, float offset, int depth);
