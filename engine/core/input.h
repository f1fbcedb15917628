// Touch and key input: listeners that nodes register, and the dispatcher that feeds them.
//
// A device (the SDL window, the headless runner) reports raw events to the engine with
// Engine::input() (the InputQueue); at the start of each frame the queue's events are
// dispatched in order. Touch listeners are one-by-one: each touch is offered to the
// listeners front-most first (scene-graph priority: the node drawn last is asked first);
// the first whose began callback returns true claims it, and only that listener gets the
// touch's moves, end and cancel. Listeners are switched on and off one by one, and the
// whole dispatch can be switched off; during a scene transition nothing is dispatched.
// A listener belongs to its node: it works only while the node is in the running scene
// and goes away with the node.
#pragma once

#include "core/geometry.h"

#include <functional>
#include <memory>
#include <vector>

namespace kite {

class Node;

// Locations are in view coordinates: window pixels, origin at the top left.
struct Touch {
    int id = 0;
    Vec2 location;
    Vec2 previousLocation;
    Vec2 startLocation;
};

inline constexpr int kBackKey = 6;

class TouchListener {
public:
    std::function<bool(const Touch&)> onBegan;
    std::function<void(const Touch&)> onMoved;
    std::function<void(const Touch&)> onEnded;
    std::function<void(const Touch&)> onCancelled;

    void setEnabled(bool on) { enabled_ = on; }
    bool enabled() const { return enabled_; }

private:
    bool enabled_ = true;
};

class KeyListener {
public:
    std::function<void(int keyCode)> onKeyReleased;

    void setEnabled(bool on) { enabled_ = on; }
    bool enabled() const { return enabled_; }

private:
    bool enabled_ = true;
};

enum class TouchPhase { Down, Move, Up, Cancel };

struct InputEvent {
    enum class Type { Touch, KeyReleased } type = Type::Touch;
    TouchPhase phase = TouchPhase::Down;
    int id = 0;          // touch id
    Vec2 location;       // view pixels
    int keyCode = 0;
};

class EventDispatcher {
public:
    EventDispatcher();
    ~EventDispatcher();

    // Registers a listener owned by the dispatcher on behalf of `owner`.
    TouchListener* addTouchListener(Node* owner);
    KeyListener* addKeyListener(Node* owner);
    void removeListenersOf(Node* owner);   // called when a node is destroyed
    // For checks of what is left: the owners of the listeners not removed (once per
    // listener), and how many touch listeners would be offered a touch now.
    std::vector<const Node*> listenerOwners() const;
    int liveTouchListeners() const;

    // The whole dispatch on or off (the game's "hold all input").
    void setEnabled(bool on) { enabled_ = on; }
    bool enabled() const { return enabled_; }

    // Delivers one event now (the engine calls this for each queued event).
    // `blocked` is true while a transition runs: the event is dropped.
    void dispatch(const InputEvent& event, bool blocked);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    bool enabled_ = true;
};

} // namespace kite
