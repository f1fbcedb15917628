// The scheduler: keyed one-shot callbacks that count time only while their node runs.
#include "core/scheduler.h"

#include "core/node.h"

namespace kite {

Scheduler::Scheduler() = default;
Scheduler::~Scheduler() = default;

void Scheduler::scheduleOnce(Node* node, const std::string& key, float delay,
                             std::function<void()> fn) {
    if (!node || !fn) return;
    unschedule(node, key);
    entries_.push_back({node, key, static_cast<double>(delay), 0.0, std::move(fn), false});
}

void Scheduler::unschedule(const Node* node, const std::string& key) {
    for (Entry& e : entries_) {
        if (e.node == node && !e.cancelled && e.key == key) {
            e.cancelled = true;
            needsCompact_ = true;
        }
    }
    if (!ticking_) compact();
}

void Scheduler::unscheduleAllFor(const Node* node) {
    for (Entry& e : entries_) {
        if (e.node == node && !e.cancelled) {
            e.cancelled = true;
            needsCompact_ = true;
        }
    }
    if (!ticking_) compact();
}

bool Scheduler::isScheduled(const Node* node, const std::string& key) const {
    for (const Entry& e : entries_)
        if (e.node == node && !e.cancelled && e.key == key) return true;
    return false;
}

std::vector<const Node*> Scheduler::nodes() const {
    std::vector<const Node*> out;
    for (const Entry& e : entries_)
        if (!e.cancelled) out.push_back(e.node);
    return out;
}

int Scheduler::size() const {
    int n = 0;
    for (const Entry& e : entries_)
        if (!e.cancelled) ++n;
    return n;
}

void Scheduler::tick(float dt) {
    if (ticking_) return;
    ticking_ = true;
    // Only what was pending when the tick began: callbacks scheduled now wait a tick.
    const size_t count = entries_.size();
    for (size_t i = 0; i < count; ++i) {
        Entry& e = entries_[i];
        if (e.cancelled || !e.node->running()) continue;
        e.elapsed += dt;
        if (e.elapsed + kEpsilon < e.delay) continue;
        // Done before the call, so the callback can schedule the same key again.
        std::function<void()> fn = std::move(e.fn);
        e.cancelled = true;
        needsCompact_ = true;
        fn();   // may append to entries_: `e` is not used after this
    }
    ticking_ = false;
    compact();
}

void Scheduler::compact() {
    if (!needsCompact_) return;
    needsCompact_ = false;
    std::vector<std::function<void()>> gone;
    auto keep = entries_.begin();
    for (auto it = entries_.begin(); it != entries_.end(); ++it) {
        if (it->cancelled) gone.push_back(std::move(it->fn));
        else *keep++ = std::move(*it);
    }
    entries_.erase(keep, entries_.end());
    gone.clear();
}

} // namespace kite
