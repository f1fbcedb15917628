// The scheduler: one-shot callbacks per node, keyed by name.
//
// Node::scheduleOnce / unschedule / isScheduled go through it; the engine owns the one
// instance (Engine::scheduler()) and calls tick(dt) once per frame while it is not
// paused. The instance must outlive every node (a node's destructor drops its callbacks).
//
// A callback's time runs only while its node is running. A callback scheduled with delay
// d fires on the first tick at which the time accumulated since scheduling reaches d
// (within 1e-4 s, so float frame steps do not cost a frame). Callbacks due in the same
// tick fire in the order they were scheduled; one scheduled during a tick starts counting
// on the next. A callback may schedule or unschedule anything, its own key included, and
// may remove its node.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace kite {

class Node;

class Scheduler {
public:
    Scheduler();
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // Scheduling a key of `node` that is still pending replaces the pending run.
    void scheduleOnce(Node* node, const std::string& key, float delay, std::function<void()> fn);
    void unschedule(const Node* node, const std::string& key);
    void unscheduleAllFor(const Node* node);
    bool isScheduled(const Node* node, const std::string& key) const;
    // Pending callbacks of every node (for diagnostics and tests).
    int size() const;
    // The nodes of the pending callbacks, once per callback.
    std::vector<const Node*> nodes() const;

    // Advances the callbacks of running nodes by dt seconds and fires those that are due.
    void tick(float dt);

    static constexpr double kEpsilon = 1e-4;

private:
    struct Entry {
        Node* node = nullptr;
        std::string key;
        double delay = 0.0;
        double elapsed = 0.0;
        std::function<void()> fn;
        bool cancelled = false;
    };
    void compact();

    std::vector<Entry> entries_;
    bool ticking_ = false;
    bool needsCompact_ = false;
};

} // namespace kite
