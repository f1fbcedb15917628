// The action manager: steps the actions of running nodes in the order they were added.
#include "core/action_manager.h"

#include "core/node.h"

#include <algorithm>

namespace kite {

ActionManager::ActionManager() = default;
ActionManager::~ActionManager() = default;

Action* ActionManager::add(Node* node, ActionPtr action) {
    if (!node || !action) return nullptr;
    Action* raw = action.get();
    raw->start(node);
    entries_.push_back({node, std::move(action), false});
    return raw;
}

void ActionManager::removeAllFor(const Node* node) {
    bool any = false;
    for (Entry& e : entries_) {
        if (e.node != node || e.stopped) continue;
        // The action may be in the middle of a step (a callback stopping its own node):
        // halt it so it steps no further, and destroy it only after the tick.
        e.action->halt();
        e.stopped = true;
        any = true;
    }
    if (any) {
        needsCompact_ = true;
        if (!ticking_) compact();
    }
}

int ActionManager::runningCount(const Node* node) const {
    int n = 0;
    for (const Entry& e : entries_)
        if (e.node == node && !e.stopped && !e.action->finished()) ++n;
    return n;
}

int ActionManager::size() const { return static_cast<int>(entries_.size()); }

std::vector<const Node*> ActionManager::nodes() const {
    std::vector<const Node*> out;
    for (const Entry& e : entries_)
        if (!e.stopped) out.push_back(e.node);
    return out;
}

void ActionManager::tick(float dt) {
    if (ticking_) return;
    ticking_ = true;
    // Only what was there when the tick began: actions added by callbacks wait a tick.
    const size_t count = entries_.size();
    for (size_t i = 0; i < count; ++i) {
        // No reference is held across step(): a callback may append and reallocate.
        if (entries_[i].stopped || !entries_[i].node->running()) continue;
        Action* action = entries_[i].action.get();
        if (action->finished()) continue;
        if (action->step(dt) >= 0.0f) needsCompact_ = true;
    }
    ticking_ = false;
    compact();
}

void ActionManager::compact() {
    if (!needsCompact_) return;
    needsCompact_ = false;
    // Taken out first: destroying an action's callbacks must not see a half-edited list.
    std::vector<ActionPtr> gone;
    auto keep = entries_.begin();
    for (auto it = entries_.begin(); it != entries_.end(); ++it) {
        if (it->stopped || it->action->finished()) gone.push_back(std::move(it->action));
        else *keep++ = std::move(*it);
    }
    entries_.erase(keep, entries_.end());
    gone.clear();
}

} // namespace kite
