// The completion rule.
#include "common/completion.h"

#include "kite.h"

#include <algorithm>

// Keeps one flag per step and runs the callback from the mark that sets the last one. A negative
// step count is treated as 0, which leaves no step in range.
Completion::Completion(int steps, std::function<void()> onComplete)
    : done_(static_cast<size_t>(std::max(steps, 0)), false), onComplete_(std::move(onComplete)) {}

bool Completion::inRange(ToolId step) const {
    if (!step.none() && step.index() < steps()) return true;
    kite::log("no step %d of %d", step.index(), steps());
    return false;
}

bool Completion::mark(ToolId step) {
    if (!inRange(step)) return false;
    done_[static_cast<size_t>(step.index())] = true;
    if (complete_ || std::find(done_.begin(), done_.end(), false) != done_.end()) return false;
    // Set before the callback, so a mark made from inside it returns false and cannot run it
    // again.
    complete_ = true;
    if (onComplete_) onComplete_();
    return true;
}

bool Completion::marked(ToolId step) const {
    return !step.none() && step.index() < steps() && done_[static_cast<size_t>(step.index())];
}
