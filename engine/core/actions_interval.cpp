// Timed actions on one node: move, jump, scale, rotate, fade, delay and frame animation.
// Each takes its start values when it starts and interpolates linearly in t.
#include "core/actions.h"

#include "core/engine.h"
#include "core/node.h"
#include "core/sprite.h"
#include "core/timed_action.h"

#include <algorithm>
#include <cmath>

namespace kite {
namespace {

// Turns a progress value t into node properties. The factory functions at the end build the
// actions; start() then captures the node's current state, and TimedAction::step() calls update()
// with elapsed time over duration, then with exactly 1 at the end. Nearly every update() computes
// its value afresh from the captured start, so uneven frames add no error. start() must come
// first, since update() uses target_ unchecked. Two actions driving the same property overwrite
// each other, and the one stepped last wins. Under an easing wrapper, t can leave the range 0 to
// 1.
float lerp(float from, float to, float t) { return from + (to - from) * t; }
Vec2 lerp(Vec2 from, Vec2 to, float t) { return {lerp(from.x, to.x, t), lerp(from.y, to.y, t)}; }

class MoveTo final : public TimedAction {
public:
    MoveTo(float seconds, Vec2 to) : TimedAction(seconds), to_(to) {}
    void start(Node* target) override {
        TimedAction::start(target);
        from_ = target->position();
    }
    void update(float t) override { target_->setPosition(lerp(from_, to_, t)); }

private:
    Vec2 from_, to_;
};

// The offset counts from where the node stands when this action's turn comes, so moves in a
// sequence add up: from y = 100, two moves of -5 end at 90. Side by side in a spawn they would not
// add, as both start from the same position.
class MoveBy final : public TimedAction {
public:
    MoveBy(float seconds, Vec2 by) : TimedAction(seconds), by_(by) {}
    void start(Node* target) override {
        TimedAction::start(target);
        from_ = target->position();
    }
    void update(float t) override { target_->setPosition(from_ + by_ * t); }

private:
    Vec2 from_, by_;
};

// Travels in a straight line to the target while hopping: each jump is a parabola of the
// given height over its share of the time.
class JumpTo final : public TimedAction {
public:
    JumpTo(float seconds, Vec2 to, float height, int jumps)
        : TimedAction(seconds), to_(to), height_(height), jumps_(jumps) {}
    void start(Node* target) override {
        TimedAction::start(target);
        from_ = target->position();
    }
    void update(float t) override {
        const float phase = t * static_cast<float>(jumps_);
        const float frac = phase - std::floor(phase);
        // 4 * frac * (1 - frac) is 0 at both ends of a hop and 1 in its middle. With 2 jumps and
        // height 40, t = 0.25 gives phase 0.5 and the full lift of 40, while t = 0.5 gives phase
        // 1, frac 0 and a touch on the ground. At t = 1 frac is 0 again, so the node lands without
        // lift.
        const float lift = height_ * 4.0f * frac * (1.0f - frac);
        Vec2 p = lerp(from_, to_, t);
        p.y += lift;
        target_->setPosition(p);
    }

private:
    Vec2 from_, to_;
    float height_;
    int jumps_;
};

class ScaleTo final : public TimedAction {
public:
    ScaleTo(float seconds, float sx, float sy) : TimedAction(seconds), toX_(sx), toY_(sy) {}
    void start(Node* target) override {
        TimedAction::start(target);
        fromX_ = target->scaleX();
        fromY_ = target->scaleY();
    }
    // The result is not clamped, so an easing such as backOut can carry the scale past its target
    // before it settles.
    void update(float t) override {
        target_->setScale(lerp(fromX_, toX_, t), lerp(fromY_, toY_, t));
    }

private:
    float fromX_ = 1, fromY_ = 1, toX_, toY_;
};

// Turns to an absolute angle the shorter way round; ends on exactly the angle asked for.
class RotateTo final : public TimedAction {
public:
    RotateTo(float seconds, float degrees) : TimedAction(seconds), to_(degrees) {}
    void start(Node* target) override {
        TimedAction::start(target);
        from_ = target->rotation();
        // fmod keeps the sign of its first operand, leaving a turn between -360 and 360 that the
        // next two lines fold into (-180, 180]. From 350 to 10 the difference -340 becomes +20; an
        // exact half turn comes out as +180.
        turn_ = std::fmod(to_ - from_, 360.0f);
        if (turn_ > 180.0f) turn_ -= 360.0f;
        if (turn_ <= -180.0f) turn_ += 360.0f;
    }
    // from_ + turn_ may be a full circle away from the angle asked for: 350 + 20 is 370, not 10.
    // The exact comparison works because the last step passes a literal 1 and the easing curves
    // return 1 unchanged.
    void update(float t) override { target_->setRotation(t == 1.0f ? to_ : from_ + turn_ * t); }

private:
    float from_ = 0, to_, turn_ = 0;
};

// Unlike RotateTo, the angle is not reduced: 720 makes two full turns, and the node's rotation
// keeps the whole sum.
class RotateBy final : public TimedAction {
public:
    RotateBy(float seconds, float degrees) : TimedAction(seconds), by_(degrees) {}
    void start(Node* target) override {
        TimedAction::start(target);
        from_ = target->rotation();
    }
    void update(float t) override { target_->setRotation(from_ + by_ * t); }

private:
    float from_ = 0, by_;
};

class FadeTo final : public TimedAction {
public:
    FadeTo(float seconds, std::uint8_t to) : TimedAction(seconds), to_(to) {}
    void start(Node* target) override {
        TimedAction::start(target);
        from_ = target->opacity();
    }
    // Rounds toward the start value, so the end opacity is reached only when the fade
    // ends: games test "exactly 255" as a state (a 254 fading back in stays pressed).
    void update(float t) override {
        // The clamp is needed because an overshooting easing can push the value outside 0 to 255,
        // where the cast to uint8_t would be undefined.
        const float v = std::clamp(lerp(from_, to_, t), 0.0f, 255.0f);
        // Fading 0 to 255, 254.7 is held at 254; fading 255 to 0, 0.3 is held at 1.
        const float held = to_ > from_ ? std::floor(v) : std::ceil(v);
        target_->setOpacity(static_cast<std::uint8_t>(held));
    }

private:
    float from_ = 255, to_;
};

// The base class does the counting; this only fills time, and a sequence passes whatever is left
// over to its next step.
class Delay final : public TimedAction {
public:
    using TimedAction::TimedAction;
    void update(float) override {}
};

// Frame k of n shows from k * secondsPerFrame on; the last frame stays after the end.
class Animate final : public TimedAction {
public:
    Animate(std::vector<std::string> frames, float secondsPerFrame)
        : TimedAction(secondsPerFrame * static_cast<float>(frames.size())),
          frames_(std::move(frames)), perFrame_(secondsPerFrame) {
        // The frames' pictures decode from now on (held, so the cache keeps them), rather
        // than each in the frame that first shows it: an animation made with its scene and
        // run after a delay shows even its first frame without waiting for a decode.
        if (Engine::exists())
            for (const std::string& frame : frames_) later_.push_back(Sprite::pictureLater(frame));
    }
    void start(Node* target) override {
        TimedAction::start(target);
        sprite_ = dynamic_cast<Sprite*>(target);
        shown_ = -1;
        show(0);
    }
    void update(float t) override {
        if (frames_.empty()) return;
        const int last = static_cast<int>(frames_.size()) - 1;
        int k = last;
        if (perFrame_ > 0.0f && t < 1.0f) {
            const double elapsed = static_cast<double>(t) * duration();
            k = static_cast<int>(std::floor((elapsed + kActionTimeEpsilon) / perFrame_));
        }
        show(std::clamp(k, 0, last));
    }

private:
    void show(int k) {
        // Sets the texture only when the picture changes, not on every frame.
        if (!sprite_ || frames_.empty() || k == shown_) return;
        shown_ = k;
        sprite_->setTexture(frames_[static_cast<size_t>(k)]);
    }

    std::vector<std::string> frames_;
    std::vector<std::shared_ptr<Texture>> later_;
    float perFrame_;
    Sprite* sprite_ = nullptr;
    int shown_ = -1;
};

} // namespace

namespace act {

ActionPtr moveTo(float seconds, Vec2 to) { return std::make_unique<MoveTo>(seconds, to); }
ActionPtr moveBy(float seconds, Vec2 by) { return std::make_unique<MoveBy>(seconds, by); }
ActionPtr jumpTo(float seconds, Vec2 to, float height, int jumps) {
    return std::make_unique<JumpTo>(seconds, to, height, jumps);
}
ActionPtr scaleTo(float seconds, float s) { return std::make_unique<ScaleTo>(seconds, s, s); }
ActionPtr scaleTo(float seconds, float sx, float sy) {
    return std::make_unique<ScaleTo>(seconds, sx, sy);
}
ActionPtr rotateTo(float seconds, float degrees) { return std::make_unique<RotateTo>(seconds, degrees); }
ActionPtr rotateBy(float seconds, float degrees) { return std::make_unique<RotateBy>(seconds, degrees); }
// Fades from the node's current opacity, not from 0, so a node meant to appear must be made
// transparent beforehand.
ActionPtr fadeIn(float seconds) { return std::make_unique<FadeTo>(seconds, 255); }
ActionPtr fadeOut(float seconds) { return std::make_unique<FadeTo>(seconds, 0); }
ActionPtr fadeTo(float seconds, std::uint8_t opacity) { return std::make_unique<FadeTo>(seconds, opacity); }
ActionPtr delay(float seconds) { return std::make_unique<Delay>(seconds); }
ActionPtr animate(std::vector<std::string> frames, float secondsPerFrame) {
    return std::make_unique<Animate>(std::move(frames), secondsPerFrame);
}

} // namespace act
} // namespace kite
