// Actions made of actions: sequence, spawn (parallel) and repeat forever. Each hands the
// time its parts leave over to what comes next within the same frame, and stops stepping
// its parts at once when it is halted or its node stops running during the step (a part
// that removed its own node).
#include "core/actions.h"

#include "core/node.h"
#include "core/timed_action.h"

#include <algorithm>
#include <limits>

namespace kite {
namespace {

// True when the step must go no further: halted, or the node left the running scene
// during this step.
bool interrupted(const Action& a, bool wasRunning) {
    return a.halted() || (wasRunning && !(a.target() && a.target()->running()));
}

bool runningNow(const Action& a) { return a.target() && a.target()->running(); }

// What a sequence and a spawn share: their parts (empty ones dropped), whether they are
// done, and a halt that reaches every part.
class ActionGroup : public Action {
public:
    explicit ActionGroup(std::vector<ActionPtr> parts) : parts_(std::move(parts)) {
        std::erase(parts_, nullptr);
    }
    bool finished() const override { return done_; }
    void halt() override {
        Action::halt();
        for (auto& p : parts_) p->halt();
    }

protected:
    std::vector<ActionPtr> parts_;
    bool done_ = false;
};

class Sequence final : public ActionGroup {
public:
    using ActionGroup::ActionGroup;
    void start(Node* target) override {
        Action::start(target);
        index_ = 0;
        currentStarted_ = false;
        done_ = false;
    }
    float step(float dt) override {
        if (done_) return dt;
        if (halted_) return -1.0f;
        const bool wasRunning = runningNow(*this);
        float left = dt;
        while (index_ < parts_.size()) {
            Action& current = *parts_[index_];
            if (!currentStarted_) {
                current.start(target_);
                currentStarted_ = true;
            }
            const float rest = current.step(left);
            if (rest < 0.0f) return -1.0f;
            left = rest;
            ++index_;
            currentStarted_ = false;
            if (interrupted(*this, wasRunning)) return -1.0f;
        }
        done_ = true;
        return left;
    }
    float duration() const override {
        float total = 0.0f;
        for (const auto& s : parts_) total += s->duration();
        return total;
    }

private:
    size_t index_ = 0;
    bool currentStarted_ = false;
};

class Spawn final : public ActionGroup {
public:
    using ActionGroup::ActionGroup;
    void start(Node* target) override {
        Action::start(target);
        for (auto& p : parts_) p->start(target);
        done_ = false;
    }
    float step(float dt) override {
        if (done_) return dt;
        if (halted_) return -1.0f;
        const bool wasRunning = runningNow(*this);
        // The spawn ends with its longest part: what that part leaves over is the least.
        float left = dt;
        bool allDone = true;
        for (auto& p : parts_) {
            if (p->finished()) continue;
            const float rest = p->step(dt);
            if (interrupted(*this, wasRunning)) return -1.0f;
            if (rest < 0.0f) allDone = false;
            else left = std::min(left, rest);
        }
        if (!allDone) return -1.0f;
        done_ = true;
        return left;
    }
    float duration() const override {
        float longest = 0.0f;
        for (const auto& p : parts_) longest = std::max(longest, p->duration());
        return longest;
    }
};

class RepeatForever final : public Action {
public:
    explicit RepeatForever(ActionPtr inner) : inner_(std::move(inner)) {}
    void start(Node* target) override {
        Action::start(target);
        if (inner_) inner_->start(target);
    }
    float step(float dt) override {
        if (!inner_ || halted_) return -1.0f;
        const bool wasRunning = runningNow(*this);
        float left = dt;
        for (;;) {
            const float rest = inner_->step(left);
            if (rest < 0.0f) return -1.0f;
            if (interrupted(*this, wasRunning)) return -1.0f;
            inner_->start(target_);
            // An inner that takes no time runs once per frame, never round and round.
            if (inner_->duration() <= kActionTimeEpsilon || rest >= left) return -1.0f;
            left = rest;
        }
    }
    bool finished() const override { return false; }
    float duration() const override { return std::numeric_limits<float>::infinity(); }
    void halt() override {
        Action::halt();
        if (inner_) inner_->halt();
    }

private:
    ActionPtr inner_;
};

} // namespace

namespace act {

ActionPtr sequence(std::vector<ActionPtr> steps) { return std::make_unique<Sequence>(std::move(steps)); }
ActionPtr spawn(std::vector<ActionPtr> parallel) { return std::make_unique<Spawn>(std::move(parallel)); }
ActionPtr repeatForever(ActionPtr inner) { return std::make_unique<RepeatForever>(std::move(inner)); }

} // namespace act
} // namespace kite
