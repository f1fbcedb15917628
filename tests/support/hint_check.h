// Where a level's hint hand points now, for the hint tables: the node it taps on, or null
// while the hand is away. The hand must have arrived at its point.
#pragma once

#include "game_run.h"

#include "common/level_frame.h"

#include <gtest/gtest.h>

#include <cmath>

namespace testing_support {

inline const kite::Node* hintedNode(const LevelSession& level) {
    const auto* frame = dynamic_cast<const LevelFrame*>(level.layer());
    if (frame == nullptr) {
        ADD_FAILURE() << "not a level";
        return nullptr;
    }
    const HintHand& hand = frame->hint();
    if (!hand.shown()) return nullptr;
    const Hint* hint = hand.liveHint();
    if (hint == nullptr) {
        ADD_FAILURE() << "the hand shows with no live hint";
        return nullptr;
    }
    const kite::Vec2 tip = hand.sprite()->position(), point = hand.pointOf(*hint);
    EXPECT_LT(std::hypot(tip.x - point.x, tip.y - point.y), 1.0f) << "the hand is not at its point";
    return hint->node;
}

}  // namespace testing_support
