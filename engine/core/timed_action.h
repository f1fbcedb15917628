// The base of every action that runs for a set time (moves, fades, delays, animations).
// Internal to the engine's action files: it turns elapsed time into progress t and calls
// update(t); easings drive update() with a reshaped t.
#pragma once

#include "core/actions.h"

namespace kite {

// Time within which an action counts as having reached its end, so that float frame
// steps that add up to a duration do not cost an extra frame.
inline constexpr double kActionTimeEpsilon = 1e-4;

class TimedAction : public Action {
public:
    explicit TimedAction(float seconds) : duration_(seconds > 0.0f ? seconds : 0.0f) {}

    void start(Node* target) override;
    float step(float dt) override;
    bool finished() const override { return done_; }
    float duration() const override { return duration_; }

    // Sets the node to the state at progress t: 0 at the start, 1 at the end. Eased
    // progress may go a little outside [0, 1].
    virtual void update(float t) = 0;

private:
    float duration_;
    double elapsed_ = 0.0;
    bool done_ = false;
};

} // namespace kite
