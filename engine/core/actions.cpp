// The action base, timed-action stepping, and the instant actions (call, remove self).
#include "core/actions.h"

#include "core/node.h"
#include "core/timed_action.h"

#include <algorithm>

namespace kite {

void Action::start(Node* target) { target_ = target; }

void TimedAction::start(Node* target) {
    Action::start(target);
    elapsed_ = 0.0;
    done_ = false;
}

float TimedAction::step(float dt) {
    if (done_) return dt;
    if (halted_) return -1.0f;
    elapsed_ += dt;
    if (duration_ <= 0.0f || elapsed_ + kActionTimeEpsilon >= duration_) {
        update(1.0f);
        done_ = true;
        return static_cast<float>(std::max(0.0, elapsed_ - duration_));
    }
    update(static_cast<float>(elapsed_ / duration_));
    return -1.0f;
}

namespace {

// An action that does its work at once and finishes in the step it is reached.
class InstantAction : public Action {
public:
    void start(Node* target) override {
        Action::start(target);
        done_ = false;
    }
    float step(float dt) override {
        if (done_) return dt;
        if (halted_) return -1.0f;
        done_ = true;   // before run(): the work may stop or remove this very action
        run();
        return dt;
    }
    bool finished() const override { return done_; }
    float duration() const override { return 0.0f; }

protected:
    virtual void run() = 0;

private:
    bool done_ = false;
};

class CallFunc final : public InstantAction {
public:
    explicit CallFunc(std::function<void()> fn) : fn_(std::move(fn)) {}

private:
    void run() override {
        if (fn_) fn_();
    }
    std::function<void()> fn_;
};

class RemoveSelf final : public InstantAction {
    void run() override {
        if (target_) target_->removeFromParent();   // destroyed at the end of the frame
    }
};

} // namespace

namespace act {

ActionPtr callFunc(std::function<void()> fn) { return std::make_unique<CallFunc>(std::move(fn)); }
ActionPtr removeSelf() { return std::make_unique<RemoveSelf>(); }

} // namespace act
} // namespace kite
