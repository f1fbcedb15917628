// Timed actions: what moves, scales, fades and sequences nodes over time.
//
// Make actions with the functions in kite::act and hand them to Node::runAction, which
// owns them until they finish (or the node stops them or goes away):
//
//     node->runAction(act::sequence(act::scaleTo(0.2f, 1.1f), act::scaleTo(0.2f, 1.0f)));
//     node->runAction(act::repeatForever(act::sequence(act::delay(2), act::callFunc(f))));
//
// Timing is exact on the engine's clock: an action of duration d started before frame t
// has its end values after the frames that add up to d. A sequence hands the time left
// over by one step to the next in the same frame, so long chains do not drift; steps of
// zero duration finish in the frame they are reached. Easings wrap a timed action.
#pragma once

#include "core/geometry.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace kite {

class Node;

class Action {
public:
    virtual ~Action() = default;
    // Binds the action to its node and takes the start values from it.
    virtual void start(Node* target);
    // Advances by dt seconds; returns the time left over once the action has finished
    // (0 when it finishes exactly), or a negative value while it still runs.
    virtual float step(float dt) = 0;
    virtual bool finished() const = 0;
    // Total duration in seconds; infinite for repeatForever.
    virtual float duration() const = 0;
    Node* target() const { return target_; }
    // Stops the action where it stands, for good: a composite stops stepping its parts at
    // once. The action manager calls it when a node's actions are stopped mid-step.
    virtual void halt() { halted_ = true; }
    bool halted() const { return halted_; }

protected:
    Node* target_ = nullptr;
    bool halted_ = false;
};

using ActionPtr = std::unique_ptr<Action>;

namespace act {

ActionPtr moveTo(float seconds, Vec2 to);
ActionPtr moveBy(float seconds, Vec2 by);
ActionPtr jumpTo(float seconds, Vec2 to, float height, int jumps);
ActionPtr scaleTo(float seconds, float s);
ActionPtr scaleTo(float seconds, float sx, float sy);
ActionPtr rotateTo(float seconds, float degrees);   // turns the shorter way round
ActionPtr rotateBy(float seconds, float degrees);
ActionPtr fadeIn(float seconds);
ActionPtr fadeOut(float seconds);
ActionPtr fadeTo(float seconds, std::uint8_t opacity);
ActionPtr delay(float seconds);
ActionPtr callFunc(std::function<void()> fn);
ActionPtr removeSelf();
// Shows each picture in turn on a Sprite, `secondsPerFrame` each.
ActionPtr animate(std::vector<std::string> frames, float secondsPerFrame);

ActionPtr sequence(std::vector<ActionPtr> steps);
ActionPtr spawn(std::vector<ActionPtr> parallel);
ActionPtr repeatForever(ActionPtr inner);

ActionPtr backIn(ActionPtr inner);    // overshoot 1.70158
ActionPtr backOut(ActionPtr inner);
ActionPtr elasticIn(ActionPtr inner, float period = 0.3f);
ActionPtr elasticOut(ActionPtr inner, float period = 0.3f);
ActionPtr elasticInOut(ActionPtr inner, float period = 0.3f);

// sequence(a, b, c) and spawn(a, b) without building the vector by hand.
template <class... A>
ActionPtr sequence(ActionPtr first, A&&... rest) {
    std::vector<ActionPtr> v;
    v.push_back(std::move(first));
    (v.push_back(std::forward<A>(rest)), ...);
    return sequence(std::move(v));
}
template <class... A>
ActionPtr spawn(ActionPtr first, A&&... rest) {
    std::vector<ActionPtr> v;
    v.push_back(std::move(first));
    (v.push_back(std::forward<A>(rest)), ...);
    return spawn(std::move(v));
}

// The easing curves themselves, t in [0, 1]; each returns t at t = 0 and t = 1.
float easeBackIn(float t);
float easeBackOut(float t);
float easeElasticIn(float t, float period);
float easeElasticOut(float t, float period);
float easeElasticInOut(float t, float period);

} // namespace act
} // namespace kite
