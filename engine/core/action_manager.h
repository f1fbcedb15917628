// The action manager: owns every running action, keyed by the node it animates.
//
// Node::runAction / stopAllActions / runningActionCount go through it; the engine owns
// the one instance (Engine::actionManager()) and calls tick(dt) once per frame while it
// is not paused. The instance must outlive every node (a node's destructor removes its
// actions here).
//
// A node's actions advance only while the node is running. Actions are stepped in the
// order they were added. Actions added during a tick start stepping on the next tick.
// A callback inside a step may stop or add actions of any node, or remove nodes: stopped
// actions halt at once and are destroyed after the tick.
#pragma once

#include "core/actions.h"

#include <vector>

namespace kite {

class Node;

class ActionManager {
public:
    ActionManager();
    ~ActionManager();
    ActionManager(const ActionManager&) = delete;
    ActionManager& operator=(const ActionManager&) = delete;

    // Starts `action` on `node` (it takes its start values now) and keeps it.
    Action* add(Node* node, ActionPtr action);
    // Stops and drops every action of `node`.
    void removeAllFor(const Node* node);
    // Actions of `node` that have not finished (the busy test).
    int runningCount(const Node* node) const;
    // Every action the manager holds, running or not (for diagnostics and tests).
    int size() const;
    // The nodes of the actions not stopped, once per action (for checks of what is left).
    std::vector<const Node*> nodes() const;

    // Advances the actions of running nodes by dt seconds.
    void tick(float dt);

private:
    struct Entry {
        Node* node = nullptr;
        ActionPtr action;
        bool stopped = false;
    };
    void compact();

    std::vector<Entry> entries_;
    bool ticking_ = false;
    bool needsCompact_ = false;
};

} // namespace kite
