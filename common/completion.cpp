// The completion rule.
#include "common/completion.h"

#include "kite.h"

#include <algorithm>

// Keeps one flag per step and runs the callback when the last false one is gone; a negative step
// count is clamped to 0.
Completion::Completion(int steps, std::function<void()> onComplete)
    : done_(static_cast<size_t>(std::max(steps, 0)), false), onComplete_(std::move(onComplete)) {}

bool Completion::inRange(int step) const {
    if (step >= 0 && step < steps()) return true;
    kite::log("no step %d of %d", step, steps());
    return false;
}

bool Completion::mark(int step) {
    if (!inRange(step)) return false;
    done_[static_cast<size_t>(step)] = true;
    if (complete_ || std::find(done_.begin(), done_.end(), false) != done_.end()) return false;
    // Set before the callback, so a mark() made from inside it returns false instead of completing
    // again.
    complete_ = true;
    if (onComplete_) onComplete_();
    return true;
}

bool Completion::marked(int step) const {
    return step >= 0 && step < steps() && done_[static_cast<size_t>(step)];
}
