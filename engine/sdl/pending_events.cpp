// The window's bounded wait for events (see pending_events.h).
#include "sdl/pending_events.h"

#include <algorithm>

namespace kite {
namespace {

bool isTouch(const WindowEvent& e, TouchPhase phase) {
    return e.kind == WindowEvent::Kind::Input && e.input.type == InputEvent::Type::Touch && e.input.phase == phase;
}

bool isLift(const WindowEvent& e) { return isTouch(e, TouchPhase::Up) || isTouch(e, TouchPhase::Cancel); }

bool sameFinger(const WindowEvent& a, const WindowEvent& b) {
    return a.kind == WindowEvent::Kind::Input && a.input.type == InputEvent::Type::Touch && a.input.id == b.input.id;
}

} // namespace

void PendingEvents::add(const WindowEvent& e) {
    if (!queue_.empty() && isTouch(e, TouchPhase::Move) && isTouch(queue_.back(), TouchPhase::Move) &&
        queue_.back().input.id == e.input.id) {
        queue_.back() = e;
        return;
    }
    // Hidden and shown again before the game ran a frame (a window being mapped does this
    // at start-up): the game never was in the background, so it hears of neither.
    if (e.kind == WindowEvent::Kind::Foreground && !queue_.empty() &&
        queue_.back().kind == WindowEvent::Kind::Background) {
        queue_.pop_back();
        return;
    }
    queue_.push_back(e);
    while (queue_.size() > kMostWaiting && dropOldestTap()) {}
}

std::optional<WindowEvent> PendingEvents::take() {
    if (queue_.empty()) return std::nullopt;
    WindowEvent e = queue_.front();
    queue_.pop_front();
    return e;
}

// Drops the first press whose lift is waiting too, with that finger's moves in between.
bool PendingEvents::dropOldestTap() {
    for (auto press = queue_.begin(); press != queue_.end(); ++press) {
        if (!isTouch(*press, TouchPhase::Down)) continue;
        const auto lift = std::find_if(press + 1, queue_.end(),
                                       [&](const WindowEvent& e) { return sameFinger(e, *press) && isLift(e); });
        if (lift == queue_.end()) continue;
        const WindowEvent finger = *press;
        const auto last = lift + 1;
        queue_.erase(std::remove_if(press, last, [&](const WindowEvent& e) { return sameFinger(e, finger); }), last);
        return true;
    }
    return false;
}

} // namespace kite
